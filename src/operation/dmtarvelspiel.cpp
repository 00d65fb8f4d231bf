#include "dmtarvelspiel.h"

#include "adressen.h"
#include "ping.h"
#include "versionen.h"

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
    IBQTarvelSpiel.Close();
    IBQTarvelSpiel.Open();
    IBQTarvelSpiel.Last();
    IBQTarvelSpiel.First();
}

QString TDMTarvelSpiel::FileVersionToString(const QString& Dateiname)
{
    return ::FileVersionToString(Dateiname);
}

int TDMTarvelSpiel::CompareFileVersion(const QString& A, const QString& B)
{
    return ::CompareFileVersion(A, B);
}

