#pragma once
// TarvelSpiel's data module: the local and the remote connection, the display
// channel's procedures, the statements several windows share, and the helpers.
#include "datenbank.h"
#include "httpsabruf.h"
#include "plattform.h"
#include "prozesshelfer.h"
#include "versionen.h"

#include <QObject>

class TDMTarvelSpiel : public QObject {
    Q_OBJECT
public:
    explicit TDMTarvelSpiel(QObject* owner = nullptr);
    ~TDMTarvelSpiel() override;

    TIBDatabase IBDBTarvel{QStringLiteral("IBDBTarvel")};
    TIBQuery IBQSpielzeit{IBDBTarvel,
                          QStringLiteral("select disziplin.spielzeit from wettbewerb join disziplin "
                                         "on wettbewerb.diszi_id = disziplin.diszi_id "
                                         "where wettbewerb.id = :Wettbewerb")};
    TIBStoredProc IBStPTor1{IBDBTarvel, QStringLiteral("TOR1")};
    TIBStoredProc IBStPSpielende1{IBDBTarvel, QStringLiteral("SPIELENDE1")};
    TIBQuery IBQSpielErgebnis{IBDBTarvel,
                              QStringLiteral("update spiele set tore1 = :Tore1, tore2 = :Tore2, "
                                             "gespielt = :Gespielt, spielende = :Spielende "
                                             "where spiel_id = :Spiel")};
    TIBStoredProc IBStPStopZeit1{IBDBTarvel, QStringLiteral("STOPZEIT1")};
    TIBStoredProc IBStPStartZeit1{IBDBTarvel, QStringLiteral("STARTZEIT1")};
    TIBStoredProc IBStPSpiel1{IBDBTarvel, QStringLiteral("SPIELSTART1")};
    TIBStoredProc IBStPTabelleSpiel1{IBDBTarvel, QStringLiteral("TABELLESPIEL1")};

    TIBDatabase IBDBExtern{QStringLiteral("IBDBExtern")};
    TIBQuery IBQTarvelSpiel{IBDBTarvel, QStringLiteral("select * from tarvelspiel")};
    TIBQuery IBQTarvelSpielEinfueg{IBDBTarvel,
                                   QStringLiteral("insert into tarvelspiel (token, apilink, liveupload) "
                                                  "values (:Token, :apilink, '1')")};
    TIBQuery IBQTarvelSpielLoeschen{IBDBTarvel, QStringLiteral("delete from tarvelspiel")};
    TIBQuery IBQSoftwareVersionTarvelSpiel{
        IBDBExtern, QStringLiteral("select * from softwareversion where application = 'tarvelspiel'")};
    TIBQuery IBQSpieltagExternVorhanden{
        IBDBExtern, QStringLiteral("select * from wettbewerbextern where token = :Token and art = 'Spieltag'")};
    // Writes back a changed row of IBQSpieltagExternVorhanden.
    TIBQuery IBUSpieltagExternVorhanden{
        IBDBExtern, QStringLiteral("update wettbewerbextern set XMLDATEIERGEBNIS = :XMLDATEIERGEBNIS, "
                                   "UPLOADZEITPUNKT = :UPLOADZEITPUNKT "
                                   "where TOKEN = :OLD_TOKEN and ART = :OLD_ART")};

    void IBDBTarvelBeforeConnect(TIBDatabase& db);
    void IBDBExternBeforeConnect(TIBDatabase& db);

    int KillTask(const QString& ExeFileName) { return Plattform::KillTask(ExeFileName); }
    bool processExists(const QString& exeFileName) { return Plattform::processExists(exeFileName); }
    bool InternetOK(const QString& Ziel);
    // Reads the program-state row anew (close, open, last, first), so that everyone who
    // reads IBQTarvelSpiel sees what was written last. Run after every write of the row.
    void TarvelSpielNeuLesen();
    QString FileVersionToString(const QString& Dateiname);
    int CompareFileVersion(const QString& A, const QString& B);

    // Validates an exchange file against the schema XSDDatei (a bare file name in the
    // program folder), fetched anew from the exchange web server when the network is
    // reachable. Shows why on every failure. gepruefteDaten receives the bytes that were
    // found valid.
    bool XMLCheck(const QString& XMLDatei, const QString& XSDDatei, QByteArray* gepruefteDaten = nullptr);
    // Fetches the file at the address into the program folder (the last good copy stays
    // when the download fails or brings no usable schema).
    void HoleXSDDatei(const QString& Adresse);
    // Bounds of the schema download: time without data, time of the whole fetch, largest
    // body (see httpsabruf.h); a fetch beyond any of them fails like a lost connection.
    int XsdZeitlimitOhneDatenMs = HttpsAbruf::ZeitlimitOhneDatenMs;
    int XsdGesamtzeitMs = HttpsAbruf::GesamtzeitMs;
    qint64 XsdHoechstgroesse = HttpsAbruf::HoechstgroesseBytes;
};

extern TDMTarvelSpiel* DMTarvelSpiel;
// The playing area; "0" throughout.
extern QString Spielflaeche;
// The audio system was initialised.
extern bool SoundVorhanden;
