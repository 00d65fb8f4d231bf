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

// The database components' error (connection, statement, procedure).
class EDatenbankFehler : public TFehler {
public:
    using TFehler::TFehler;
};

// A text that should have been a number.
class EKonvertierungsFehler : public TFehler {
public:
    using TFehler::TFehler;
};
