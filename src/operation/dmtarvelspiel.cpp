#include "dmtarvelspiel.h"

#include "adressen.h"
#include "ping.h"
#include "versionen.h"

#include "formfehler.h"
#include "schemapruefung.h"

#include <QApplication>

TDMTarvelSpiel* DMTarvelSpiel = nullptr;
QString Spielflaeche;
bool SoundVorhanden = false;

TDMTarvelSpiel::TDMTarvelSpiel(QObject* owner) : QObject(owner)
{
    IBDBTarvel.UserName = QStringLiteral("sysdba");
    IBDBTarvel.Password = QString::fromLatin1(LokalesPasswort);
    IBDBTarvel.BeforeConnect = [this](TIBDatabase& db) { IBDBTarvelBeforeConnect(db); };
    IBDBExtern.UserName = QString::fromLatin1(Adressen::ExternBenutzer);
    IBDBExtern.Password = QString::fromLatin1(Adressen::ExternPasswort);
    IBDBExtern.BeforeConnect = [this](TIBDatabase& db) { IBDBExternBeforeConnect(db); };
    // A server away for a moment costs no restart: the local connection attaches anew as
    // soon as its server answers again (a refused connection on this machine answers at
    // once). The exchange server far away is attached anew only by the next command that
    // opens it (the download and the upload do), never inside a failed statement or in the
    // background, where an attempt without answer would hold the program.
    IBDBTarvel.Wiederherstellen = true;
}

TDMTarvelSpiel::~TDMTarvelSpiel()
{
    if (DMTarvelSpiel == this)
        DMTarvelSpiel = nullptr;
}

void TDMTarvelSpiel::IBDBTarvelBeforeConnect(TIBDatabase& db)
{
    db.DatabaseName = LokaleDatenbankRegel();
}

void TDMTarvelSpiel::IBDBExternBeforeConnect(TIBDatabase& db)
{
    db.DatabaseName = Adressen::ExternServerAdresse() + QLatin1Char(':') + Adressen::ExternDateiPfad();
}

bool TDMTarvelSpiel::InternetOK(const QString& Ziel)
{
    const QString name = Ziel == QLatin1String(Adressen::InternetZiel) ? Adressen::PingServerName() : Ziel;
    return Ping::EchoName(name, 1000) > 0;
}

void TDMTarvelSpiel::TarvelSpielNeuLesen()
{
    IBQTarvelSpiel.NeuOeffnen();
}

QString TDMTarvelSpiel::FileVersionToString(const QString& Dateiname)
{
    return ::FileVersionToString(Dateiname);
}

int TDMTarvelSpiel::CompareFileVersion(const QString& A, const QString& B)
{
    return ::CompareFileVersion(A, B);
}


namespace {
void meldung(const QString& caption, const QString& text)
{
    TFormFehler::Zeigen(QApplication::activeWindow(), caption, text);
}
} // namespace

bool TDMTarvelSpiel::XMLCheck(const QString& XMLDatei, const QString& XSDDatei, QByteArray* gepruefteDaten)
{
    if (gepruefteDaten)
        gepruefteDaten->clear();
    if (InternetOK(QString::fromLatin1(Adressen::InternetZiel)))
        HoleXSDDatei(Adressen::XsdServerAdresse() + XSDDatei);

    const QString caption = QStringLiteral("XML Validierung - Meldung");
    const SchemaPruefung::DateiBefund d = SchemaPruefung::DateiPruefen(XMLDatei, Plattform::ProgrammOrdner() + XSDDatei);
    if (!d.SchemaVorhanden) {
        meldung(caption, QStringLiteral("XSD-Datei ist NICHT vorhanden !!!"));
        return false;
    }
    switch (d.Pruefung.Ausgang) {
    case SchemaPruefung::Ergebnis::Gueltig:
        if (gepruefteDaten)
            *gepruefteDaten = d.Daten;
        return true;
    case SchemaPruefung::Ergebnis::SchemaFehlerhaft:
        meldung(caption, QStringLiteral("XSD-Datei ist fehlerhaft: ") + d.Pruefung.Meldung);
        return false;
    case SchemaPruefung::Ergebnis::DateiFehlerhaft:
    case SchemaPruefung::Ergebnis::Ungueltig:
        break;
    }
    meldung(caption, QStringLiteral("keine Korrekte XML-Datei laut aktueller Definition: ") + XSDDatei +
                         QStringLiteral(" !!!"));
    return false;
}

void TDMTarvelSpiel::HoleXSDDatei(const QString& Adresse)
{
    const HttpsAbruf::Grenzen grenzen{XsdZeitlimitOhneDatenMs, XsdGesamtzeitMs, XsdHoechstgroesse};
    if (SchemaPruefung::SchemaHolen(Adresse, Plattform::ProgrammOrdner(), grenzen) ==
        SchemaPruefung::Abruf::Fehlgeschlagen)
        meldung(QStringLiteral("Download Meldung"),
                QStringLiteral("Keine Internetverbindung vorhanden oder fehlerhafte Updatedatei!!!"));
}
