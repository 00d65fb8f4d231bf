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
    // `ungewiss`: the connection broke while the change was being committed, so whether it
    // is stored is not known; it is never repeated by itself.
    explicit EVerbindungVerloren(const QString& text, bool ungewiss = false)
        : EDatenbankFehler(text), m_ungewiss(ungewiss)
    {
    }
    bool Ungewiss() const { return m_ungewiss; }

private:
    bool m_ungewiss = false;
};

// A text that should have been a number.
class EKonvertierungsFehler : public TFehler {
public:
    using TFehler::TFehler;
};

// What the operator reads of a failed command: a sentence saying what did not happen and,
// for a database error, the engine's text as a detail line below it (never the engine's
// text alone). A lost connection says so and that the command can be repeated.
struct TFehlermeldung {
    QString Satz;
    QString Detail;
    // The sentence, and the detail after a blank line.
    QString Text() const { return Detail.isEmpty() ? Satz : Satz + QStringLiteral("\n\n") + Detail; }
};

namespace Fehlertexte {
inline const QString BefehlNichtAusgefuehrt = QStringLiteral("Der Befehl wurde nicht ausgeführt.");
inline const QString DatenbankAntwortetNicht =
    QStringLiteral("Die Datenbank antwortet nicht. Der Befehl kann wiederholt werden, sobald sie wieder erreichbar ist.");
inline const QString MeldungDerDatenbank = QStringLiteral("Meldung der Datenbank: ");
// A write whose commit's answer was lost while the server has not answered since: `ob`
// names what is not known ("das Ergebnis gespeichert ist"), `dann` what follows.
inline QString NochNichtBekannt(const QString& ob,
                                const QString& dann = QStringLiteral("Es wird geprüft, sobald sie antwortet."))
{
    return QStringLiteral("Noch nicht bekannt, ob ") + ob + QStringLiteral(": die Datenbank antwortet nicht. ") + dann;
}
inline const QString Ungewiss = QStringLiteral(
    "Die Verbindung zur Datenbank brach ab, während die Änderung gespeichert wurde: ob sie gespeichert ist, "
    "ist ungewiss. Bitte die Daten prüfen, bevor der Befehl wiederholt wird.");
} // namespace Fehlertexte

// `was` is the command's sentence of what did not happen ("Das Ergebnis wurde nicht
// gespeichert."); without one, a sentence for any command. The programs' own errors
// (conversions, checks) are German sentences already and stand alone.
inline TFehlermeldung Fehlermeldung(const TFehler& fehler, const QString& was = {})
{
    const QString satz = was.isEmpty() ? Fehlertexte::BefehlNichtAusgefuehrt : was;
    if (const auto* verloren = dynamic_cast<const EVerbindungVerloren*>(&fehler)) {
        // Whether it happened is not known: no sentence may say it did not.
        if (verloren->Ungewiss())
            return {Fehlertexte::Ungewiss, Fehlertexte::MeldungDerDatenbank + fehler.Text()};
        return {satz + QLatin1Char(' ') + Fehlertexte::DatenbankAntwortetNicht,
                Fehlertexte::MeldungDerDatenbank + fehler.Text()};
    }
    if (dynamic_cast<const EDatenbankFehler*>(&fehler))
        return {satz, Fehlertexte::MeldungDerDatenbank + fehler.Text()};
    return {fehler.Text(), {}};
}
