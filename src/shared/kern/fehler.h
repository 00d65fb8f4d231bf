#pragma once
// Exceptions of the programs. Database, conversion and version errors end the operation
// where they stand; the application shows their text (see anwendung.h).
#include <QString>
#include <stdexcept>

class TFehler : public std::runtime_error {
public:
    explicit TFehler(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};

// The database components' error (connection, statement, procedure). Its text is the
// engine's; a window shows it under a sentence of its own (see anwendung.h).
class EDatenbankFehler : public TFehler {
public:
    using TFehler::TFehler;
};

// The connection to the database server is gone: the server stopped or restarted, or it
// shut the database or the attachment down. What the failed statement would have changed
// was not committed, unless the loss came while it was being committed.
class EVerbindungVerloren : public EDatenbankFehler {
public:
    using EDatenbankFehler::EDatenbankFehler;
};

// A text that should have been a number.
class EKonvertierungsFehler : public TFehler {
public:
    using TFehler::TFehler;
};
