#pragma once
// Support for the scoreboard tests: a program folder with a database, the scoreboard's
// data module, and the operation program's side that writes the display channel's rows
// and runs its procedures.
#include "anwendung.h"
#include "dmglimmtafel.h"
#include "formanzeige.h"
#include "testhilfe.h"

#include <QBuffer>
#include <QImage>
#include <QSqlDriver>
#include <QTest>

#include <memory>

namespace Anzeigehilfe {

using namespace Glimmtafel;

// The game row of area "0" as the operation program writes it.
struct Spielzeile {
    QString namelanglinks = "Großweier", namelangrechts = "Möhringen 1";
    QString namekurzlinks = "Großweier", namekurzrechts = "Möhringen";
    QString torelinks = "2", torerechts = "1";
    QString minuten = "7", sekunden = "0", halbzeit = "1";
    QString mannschaftlinks = "5", mannschaftrechts = "1";
    QString ausblenden = "n", spielname = "Spiel 3", spielId = "3";
};

// Start of a scoreboard test: errors go to the test's list, no message window opens, and
// the private server runs.
inline void TestBeginnen(QStringList& fehler)
{
    TAnwendung::SetzeFehlerProtokoll(&fehler);
    TFormTarvelSpiel::MeldungZeigen = [](const QString&) {};
    Testhilfe::ServerStarten();
}

inline QByteArray bildDaten(const char* format, QSize groesse = QSize(16, 8))
{
    QImage bild(groesse, QImage::Format_RGB32);
    bild.fill(Qt::green);
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, format);
    return daten;
}

inline QByteArray gifDaten()
{
    return QByteArray::fromHex("47494638396101000100f00000ffffff00000021f90400000000002c00000000010001000002024401003b");
}

inline QColor textFarbe(const QLabel* l)
{
    return l->palette().color(QPalette::WindowText);
}

// A program folder with a database, the scoreboard's data module, and a connection of
// the operation program's side that writes the rows and runs the procedures.
struct Umgebung {
    Testhilfe::TestOrdner ordner;
    TDMGlimmtafel dm;
    TIBDatabase tarvel{"TarvelSpiel"};
    int ereignisse = 0; // events the scoreboard has handled

    // With a server of its own the writing connection attaches anew by itself after the
    // server was away.
    explicit Umgebung(Testhilfe::Inhalt inhalt = Testhilfe::Inhalt::Beispiel,
                      Testhilfe::Server server = Testhilfe::Server::Gemeinsam)
        : ordner(inhalt, server)
    {
        DMGlimmtafel = &dm;
        dm.IBDBTarvel.Open();
        tarvel.DatabaseName = LokaleDatenbankAdresse(ordner.Pfad(), ordner.Datenbank());
        tarvel.UserName = "sysdba";
        tarvel.Password = LokalesPasswort;
        tarvel.Wiederherstellen = server == Testhilfe::Server::Eigener;
        tarvel.Open();
    }
    ~Umgebung() { DMGlimmtafel = nullptr; }

    void Sql(const QString& sql)
    {
        TIBQuery q(tarvel, sql);
        q.ExecSQL();
    }
    void Blob(const QString& sql, const QByteArray& daten)
    {
        TIBQuery q(tarvel, sql);
        q.ParamBlob("daten", daten);
        q.ExecSQL();
    }
    QString Wert(const QString& sql)
    {
        TIBQuery q(tarvel, sql);
        q.Open();
        return q.IsEmpty() ? QString() : q.Zeilen().first().value(0).toString();
    }
    void Proc(const QString& name) { TIBStoredProc(tarvel, name).ExecProc(); }
    void Ereignis(const QString& name) { Sql(QString("execute block as begin post_event '%1'; end").arg(name)); }

    // The game screen's row of the display channel (delete and insert, each committed).
    void Spiel(const Spielzeile& z)
    {
        Sql("delete from anzeigetore where flaeche='0'");
        TIBQuery q(tarvel, "insert into anzeigetore (flaeche, namelanglinks, namelangrechts, namekurzlinks, "
                           "namekurzrechts, torelinks, torerechts, minuten, sekunden, halbzeit, mannschaftlinks, "
                           "mannschaftrechts, ausblenden, spielname, spiel_id) values ('0', :nll, :nlr, :nkl, :nkr, "
                           ":tl, :tr, :mi, :se, :hz, :ml, :mr, :au, :sn, :id)");
        q.ParamText("nll", z.namelanglinks);
        q.ParamText("nlr", z.namelangrechts);
        q.ParamText("nkl", z.namekurzlinks);
        q.ParamText("nkr", z.namekurzrechts);
        q.ParamText("tl", z.torelinks);
        q.ParamText("tr", z.torerechts);
        q.ParamText("mi", z.minuten);
        q.ParamText("se", z.sekunden);
        q.ParamText("hz", z.halbzeit);
        q.ParamText("ml", z.mannschaftlinks);
        q.ParamText("mr", z.mannschaftrechts);
        q.ParamText("au", z.ausblenden);
        q.ParamText("sn", z.spielname);
        q.ParamText("id", z.spielId);
        q.ExecSQL();
    }
    // The competition whose standings are shown, and the standings computed.
    void Tabelle()
    {
        Sql("delete from anzeige where flaeche='0' and art='TabelleSpiel'");
        Sql("insert into anzeige (flaeche, art, wettbewerb_id) values ('0', 'TabelleSpiel', '1')");
        Proc("TABELLESPIEL1");
    }

    // The scoreboard, reading its rows as it does (vorbereitet) or each select prepared
    // anew in a transaction of its own, as before.
    std::unique_ptr<TFormTarvelSpiel> Oeffnen(bool vorbereitet = true)
    {
        auto f = std::make_unique<TFormTarvelSpiel>();
        f->SetzeVorbereitetLesen(vorbereitet);
        f->show();
        if (!QTest::qWaitFor([&] { return f->VerbindungSteht(); }, 10000))
            return f;
        // Counted when the scoreboard has done its work (a start it holds back included).
        QObject::connect(f.get(), &TFormTarvelSpiel::EreignisBehandelt, f.get(), [this] { ++ereignisse; });
        return f;
    }
    // Posts an event through a procedure and waits until the scoreboard has handled it.
    bool ProcUndWarten(const QString& name)
    {
        const int vorher = ereignisse;
        Proc(name);
        return QTest::qWaitFor([&] { return ereignisse > vorher; }, 5000);
    }
    bool EreignisUndWarten(const QString& name)
    {
        const int vorher = ereignisse;
        Ereignis(name);
        return QTest::qWaitFor([&] { return ereignisse > vorher; }, 5000);
    }
};

} // namespace Anzeigehilfe
