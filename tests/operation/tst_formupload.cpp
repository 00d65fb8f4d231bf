// The results upload against a real exchange database on the private server and a real
// HTTPS server for the schema: the lookup by code, the refusals, and that only a
// validated file, byte for byte, ever reaches the remote row.
#include "adressen.h"
#include "anwendung.h"
#include "austausch.h"
#include "datenbank.h"
#include "dmtarvelspiel.h"
#include "fbdirekt.h"
#include "formtarvelspiel.h"
#include "formupload.h"
#include "plattform.h"
#include "stilledienste.h"
#include "testhilfe.h"
#include "testserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

using Testhilfe::Antwort;

namespace {
const QString Unerreichbar = QStringLiteral("name.die.es.nicht.gibt.invalid");
const QString Caption = QString::fromUtf8(UploadTexte::Caption);

QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers every modal dialog: questions with the given answer, messages with their button.
// Records "caption | text", and "rot" when the message text is red.
class Dialoge {
public:
    explicit Dialoge(QString frageAntwort = QStringLiteral("BitBtnJa")) : m_antwort(std::move(frageAntwort)) {}
    QStringList Liste;

private:
    QString m_antwort;
    Testhilfe::TJederDialog m_jeder{[this](QWidget* w) {
        if (w->objectName() == QLatin1String("FormUpload"))
            return;
        // A text its label cannot hold whole ends in " <abgeschnitten>".
        QString text = Testhilfe::Aufnehmen(w).Text;
        for (const char* name : {"LFehler", "LLoeschAbfrage"})
            if (auto* l = w->findChild<QLabel*>(QString::fromLatin1(name)))
                if (l->palette().color(QPalette::WindowText) == QColor(255, 0, 0))
                    text += " (rot)";
        Liste << w->windowTitle() + " | " + text;
        QPushButton* b = w->findChild<QPushButton*>(m_antwort);
        if (!b)
            b = w->findChild<QPushButton*>(QStringLiteral("BitBtnAbbrechen"));
        if (b)
            b->click();
        else
            w->close();
    }};
};

// Another client of the exchange database, in a thread of its own: it changes the row of
// a code and holds it uncommitted; then it rolls back, or commits when told to. It watches
// the server's monitoring tables for another client's statement on the exchange rows that
// runs, that is, waits for the row: with `biszumWarten` it lets go as soon as it sees one,
// otherwise only when released. Either way it holds 20 seconds at most.
class Sperrer {
public:
    Sperrer(const QString& adresse, const QString& token, bool biszumWarten, bool festschreiben)
    {
        std::promise<QString> bereit;
        m_bereit = bereit.get_future();
        m_thread = std::thread([this, adresse, token, biszumWarten, festschreiben, b = std::move(bereit)]() mutable {
            TIBDatabase db(QStringLiteral("Sperrer"));
            TIBDatabase beobachter(QStringLiteral("SperrerBeobachter"));
            LokalAnmelden(db, adresse);
            LokalAnmelden(beobachter, adresse);
            try {
                db.Open();
                beobachter.Open();
                TDbTransaktion tr(db);
                TIBQuery q(db, QStringLiteral("update wettbewerbextern set xmldateiergebnis = 'vom Sperrer' "
                                              "where token = :t"));
                q.ParamText("t", token);
                q.ExecSQL();
                b.set_value(QString());
                // Each query runs in a transaction of its own, so each sees the server anew.
                TIBQuery wartend(beobachter,
                                 QStringLiteral("select count(*) as anzahl from mon$statements "
                                                "where mon$state = 1 and mon$attachment_id <> current_connection "
                                                "and mon$sql_text containing 'wettbewerbextern' "
                                                "and mon$sql_text not containing 'vom Sperrer'"));
                const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                std::unique_lock<std::mutex> lock(m_mutex);
                while (!m_frei && std::chrono::steady_clock::now() < ende) {
                    if (!m_gewartet) {
                        lock.unlock();
                        wartend.Open();
                        const bool gesehen = wartend.Text(QStringLiteral("anzahl")).toInt() > 0;
                        wartend.Close();
                        lock.lock();
                        m_gewartet = gesehen;
                        if (gesehen && biszumWarten)
                            break;
                    }
                    m_cv.wait_for(lock, std::chrono::milliseconds(m_gewartet ? 100 : 10), [this] { return m_frei; });
                }
                lock.unlock();
                if (festschreiben)
                    tr.Commit();
            } catch (const TFehler& e) {
                try {
                    b.set_value(e.Text());
                } catch (const std::future_error&) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_fehler = e.Text();
                }
            }
        });
    }
    ~Sperrer() { Beenden(); }
    // Empty once the row is held; the error otherwise.
    QString Gehalten() { return m_bereit.get(); }
    // Whether another client's statement was seen waiting for the row.
    bool Gewartet()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_gewartet;
    }
    // An error after the row was held (the watch or the end of the transaction).
    QString Fehler()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_fehler;
    }
    void Freigeben()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_frei = true;
        m_cv.notify_all();
    }
    // Releases the row and waits until the thread has ended its transaction.
    void Beenden()
    {
        Freigeben();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::future<QString> m_bereit;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_frei = false;
    bool m_gewartet = false;
    QString m_fehler;
    std::thread m_thread;
};

const QString Frage = QStringLiteral("TarvelSpiel-Meldung | Wollen Sie die Ergebnisse von \"2. Bundesliga Süd "
                                     "Radball\" wirklich hochladen?");
const QString Erfolg = Caption + QStringLiteral(" | Ergebnisse/Protokolle zu 2. Bundesliga Süd Radball erfolgreich "
                                                "hochgeladen!");
const QString KeinWettbewerb = Caption + " | " + QString::fromUtf8(UploadTexte::KeinWettbewerb);
const QString Mehrmals = Caption + " | " + QString::fromUtf8(UploadTexte::CodeMehrmals) + " (rot)";
const QString Abgelaufen = Caption + " | " + QString::fromUtf8(UploadTexte::Abgelaufen);
const QString Belegt = Caption + " | " + QString::fromUtf8(UploadTexte::Belegt);
} // namespace

class TstFormUpload : public QObject {
    Q_OBJECT
private:
    Testhilfe::TestServer m_server{Testhilfe::TestServer::Art::Https};
    std::unique_ptr<Testhilfe::TestOrdner> m_ordner;
    std::unique_ptr<TDMTarvelSpiel> m_dm;
    std::unique_ptr<TIBDatabase> m_extern;
    QStringList m_fehler;

    QString ergebnisDatei() const { return Austausch::Pfad(Austausch::ExportDatei); }

    void sql(const QString& s)
    {
        TIBQuery q(*m_extern, s);
        q.ExecSQL();
    }
    // The remote rows of a code: results file and upload time.
    struct Zeile {
        QByteArray Ergebnis;
        QDateTime Zeitpunkt;
        bool ErgebnisNull = true;
    };
    QList<Zeile> zeilen(const QString& token)
    {
        TIBQuery q(*m_extern, QStringLiteral("select xmldateiergebnis, uploadzeitpunkt from wettbewerbextern "
                                             "where token = :t order by wettbewerbextern_id"));
        q.ParamText("t", token);
        q.Open();
        QList<Zeile> z;
        for (q.First(); !q.Eof(); q.Next())
            z << Zeile{q.Wert("xmldateiergebnis").toByteArray(), q.Wert("uploadzeitpunkt").toDateTime(),
                       q.IstNull("xmldateiergebnis")};
        return z;
    }
    void zeileAnlegen(const QString& token, const QString& abgelaufen = QString(), const QString& art = "Spieltag",
                      const QString& gueltigbis = "current_date + 30")
    {
        TIBQuery q(*m_extern, QStringLiteral("insert into wettbewerbextern (wettbewerbsname, token, tokenabgelaufen, "
                                             "art, gueltigbis, xmldateiergebnis) values ('Fern', :t, :a, :art, ") +
                                  gueltigbis + QStringLiteral(", 'alt')"));
        q.ParamText("t", token);
        if (abgelaufen.isNull())
            q.ParamNull("a");
        else
            q.ParamText("a", abgelaufen);
        q.ParamText("art", art);
        q.ExecSQL();
    }

    std::unique_ptr<TFormUpload> fenster(const QString& code)
    {
        auto f = std::make_unique<TFormUpload>();
        f->EToken->setText(code);
        f->Wettbewerbsname = QStringLiteral("2. Bundesliga Süd Radball");
        f->Wettbewerb = QStringLiteral("1");
        return f;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.Ok());
        Testhilfe::ServerStarten();
        qputenv("TARVEL_XSD_SERVER", m_server.Url("/").toUtf8());
    }
    void init()
    {
        m_fehler.clear();
        TAnwendung::SetzeFehlerProtokoll(&m_fehler);
        m_ordner = std::make_unique<Testhilfe::TestOrdner>(Testhilfe::Inhalt::Beispiel);
        QVERIFY(m_ordner->Ok());
        const QString externDatei = m_ordner->Pfad() + "TARVEL.GDB";
        QVERIFY(Testhilfe::DatenbankAnlegen(externDatei, Testhilfe::Inhalt::Extern));
        qputenv("TARVEL_PING_HOST", "127.0.0.1");
        qputenv("TARVEL_EXTERN_SERVER",
                QStringLiteral("localhost/%1").arg(PrivaterServerPort(Testhilfe::Programmordner())).toLatin1());
        qputenv("TARVEL_EXTERN_DATEI", externDatei.toUtf8());
        m_dm = std::make_unique<TDMTarvelSpiel>();
        DMTarvelSpiel = m_dm.get();
        m_dm->XsdZeitlimitOhneDatenMs = 2000;
        m_dm->IBDBTarvel.Open();
        m_extern = std::make_unique<TIBDatabase>(QStringLiteral("TestExtern"));
        LokalAnmelden(*m_extern, LokaleDatenbankAdresse(Testhilfe::Programmordner(), externDatei));
        m_extern->Open();
        m_server.Vergessen();
        m_server.StandardAntwort(Antwort::Mit(200, lesen(Testhilfe::Quellordner() + "/db/tarvelwettbewerb.xsd")));
    }
    void cleanup()
    {
        m_extern.reset();
        DMTarvelSpiel = nullptr;
        m_dm.reset();
        m_ordner.reset();
        TAnwendung::SetzeFehlerProtokoll(nullptr);
        QVERIFY2(m_fehler.isEmpty(), qPrintable(m_fehler.join("\n")));
    }

    // The row is found by the code without blanks around it; only "1" refuses.
    void hochladen_data()
    {
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("abgelaufen"); // null: NULL
        QTest::addColumn<QString>("gueltigbis");
        QTest::addColumn<bool>("geschrieben");
        QTest::addColumn<QString>("meldung");
        // false: an exchange database without the rule of its own (the program itself
        // checks only for "1"); see regelDerAustauschdatenbank.
        QTest::addColumn<bool>("regel");
        QTest::newRow("Code wie gespeichert") << "DEMO-2026" << "DEMO-2026" << QString() << "current_date" << true << Erfolg
                                              << true;
        QTest::newRow("Blanks um den Code") << "DEMO-2026" << "  DEMO-2026 " << QString() << "current_date" << true
                                            << Erfolg << true;
        QTest::newRow("abgelaufen 0") << "X1" << "X1" << "0" << "current_date" << true << Erfolg << true;
        QTest::newRow("abgelaufen leer") << "X1" << "X1" << "" << "current_date" << true << Erfolg << true;
        QTest::newRow("abgelaufen x") << "X1" << "X1" << "x" << "current_date" << true << Erfolg << false;
        QTest::newRow("Gueltigkeit vorbei") << "X1" << "X1" << "0" << "current_date - 10" << true << Erfolg << false;
        QTest::newRow("abgelaufen 1") << "X1" << "X1" << "1" << "current_date" << false << Abgelaufen << true;
        QTest::newRow("anderer Code") << "X1" << "X2" << QString() << "current_date" << false << KeinWettbewerb << true;
        QTest::newRow("Gross und klein") << "x1" << "X1" << QString() << "current_date" << false << KeinWettbewerb
                                         << true;
    }
    void hochladen()
    {
        QFETCH(QString, gespeichert);
        QFETCH(QString, getippt);
        QFETCH(QString, abgelaufen);
        QFETCH(QString, gueltigbis);
        QFETCH(bool, geschrieben);
        QFETCH(QString, meldung);
        QFETCH(bool, regel);
        if (!regel)
            sql("alter trigger ergebnis_nur_gueltig inactive");
        zeileAnlegen(gespeichert, abgelaufen, "Spieltag", gueltigbis);
        zeileAnlegen(gespeichert, QString(), "Liga"); // another kind with the same code does not count
        auto f = fenster(getippt);
        f->EVerantwortlich->setText(QStringLiteral("Erna Kühn"));
        const QDateTime vorher = QDateTime::currentDateTime().addSecs(-1);
        Dialoge d;
        f->BitBtnUploadClick();
        QCOMPARE(d.Liste, (QStringList{Frage, meldung}));
        const QList<Zeile> z = zeilen(gespeichert);
        QCOMPARE(z.size(), 2);
        const QByteArray datei = lesen(ergebnisDatei());
        QVERIFY(datei.contains("<Verantwortlicher>Erna Kühn</Verantwortlicher>"));
        if (geschrieben) {
            QCOMPARE(z[0].Ergebnis, datei);
            QVERIFY(z[0].Zeitpunkt >= vorher && z[0].Zeitpunkt <= QDateTime::currentDateTime().addSecs(1));
        } else {
            QCOMPARE(z[0].Ergebnis, QByteArray("alt"));
            QVERIFY(z[0].Zeitpunkt.isNull());
        }
        QCOMPARE(z[1].Ergebnis, QByteArray("alt"));
        // The remote connection is closed at every end.
        QVERIFY(!m_dm->IBDBExtern.Connected());
        QVERIFY(f->isHidden());
    }

    // The exchange database itself takes results only for a code the download would find:
    // the programs' login cannot write the row of an expired code or one out of its days,
    // the publisher's own login can.
    void regelDerAustauschdatenbank_data()
    {
        QTest::addColumn<QString>("abgelaufen"); // SQL values
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<bool>("angenommen");
        QTest::newRow("offen") << "null" << "null" << "null" << true;
        QTest::newRow("abgelaufen 0") << "'0'" << "null" << "null" << true;
        QTest::newRow("abgelaufen leer") << "''" << "null" << "null" << true;
        QTest::newRow("abgelaufen 1") << "'1'" << "null" << "null" << false;
        QTest::newRow("abgelaufen x") << "'x'" << "null" << "null" << false;
        QTest::newRow("bis heute") << "'0'" << "null" << "current_date" << true;
        QTest::newRow("bis gestern") << "'0'" << "null" << "current_date - 1" << false;
        QTest::newRow("ab heute") << "null" << "current_date" << "null" << true;
        QTest::newRow("ab morgen") << "null" << "current_date + 1" << "null" << false;
        QTest::newRow("gestern bis morgen") << "null" << "current_date - 1" << "current_date + 1" << true;
    }
    void regelDerAustauschdatenbank()
    {
        QFETCH(QString, abgelaufen);
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(bool, angenommen);
        sql(QStringLiteral("insert into wettbewerbextern (token, art, tokenabgelaufen, gueltigvon, gueltigbis, "
                           "xmldateiergebnis) values ('R1', 'Spieltag', %1, %2, %3, 'alt')")
                .arg(abgelaufen, von, bis));
        TIBDatabase programm(QStringLiteral("Programmzugang"));
        programm.DatabaseName = m_extern->DatabaseName;
        programm.UserName = QString::fromLatin1(Adressen::ExternBenutzer);
        programm.Password = QString::fromLatin1(Adressen::ExternPasswort);
        programm.Open();
        QString fehler;
        try {
            TIBQuery(programm, "update wettbewerbextern set xmldateiergebnis = 'neu', "
                               "uploadzeitpunkt = current_timestamp where token = 'R1'")
                .ExecSQL();
        } catch (const EDatenbankFehler& e) {
            fehler = e.Text();
        }
        QCOMPARE(fehler.isEmpty(), angenommen);
        if (!angenommen)
            QVERIFY2(fehler.contains("Die Ergebnisse werden nicht angenommen: der Code ist abgelaufen oder nicht mehr "
                                     "gültig."),
                     qPrintable(fehler));
        QCOMPARE(zeilen("R1").at(0).Ergebnis, QByteArray(angenommen ? "neu" : "alt"));
        QCOMPARE(zeilen("R1").at(0).Zeitpunkt.isNull(), !angenommen);
        // The publisher's login is not bound by it.
        sql("update wettbewerbextern set xmldateiergebnis = 'vom Herausgeber' where token = 'R1'");
        QCOMPARE(zeilen("R1").at(0).Ergebnis, QByteArray("vom Herausgeber"));
    }

    // The answer to the remote write's commit lost with the connection: the row tells what
    // is known, at once or, while the exchange does not answer, at the next upload, which
    // then sends nothing again.
    void antwortVerloren_data()
    {
        QTest::addColumn<bool>("geschrieben"); // the write went through before its answer was lost
        QTest::addColumn<bool>("weg");         // and the exchange stops answering with it
        QTest::addColumn<QString>("meldung");
        const QString unbekannt =
            Caption + " | Noch nicht bekannt, ob die Ergebnisse hochgeladen sind: die Datenbank antwortet nicht. "
                      "Bitte später erneut hochladen.";
        QTest::newRow("gespeichert") << true << false << Erfolg;
        QTest::newRow("nicht gespeichert")
            << false << false
            << Caption + " | Die Ergebnisse wurden NICHT hochgeladen: die Verbindung brach ab. Bitte erneut "
                         "hochladen.";
        QTest::newRow("unbekannt, gespeichert") << true << true << unbekannt;
        QTest::newRow("unbekannt, nicht gespeichert") << false << true << unbekannt;
    }
    void antwortVerloren()
    {
        QFETCH(bool, geschrieben);
        QFETCH(bool, weg);
        QFETCH(QString, meldung);
        zeileAnlegen("V1");
        auto f = fenster("V1");
        const QByteArray server = qgetenv("TARVEL_EXTERN_SERVER");
        int schreibungen = 0;
        f->Schreiben = [&](TIBDatabase& db, int frist, const QString& sql, const QMap<QString, QVariant>& parameter,
                           const std::function<bool(int)>& annehmen) {
            ++schreibungen;
            if (schreibungen == 1) {
                if (geschrieben)
                    MitSperrfristAusfuehren(db, frist, sql, parameter, annehmen);
                if (weg)
                    qputenv("TARVEL_EXTERN_SERVER",
                            QStringLiteral("127.0.0.1/%1").arg(Testhilfe::FreierPort()).toLatin1());
                throw EVerbindungVerloren(QStringLiteral("Die Antwort ging verloren."), true);
            }
            return MitSperrfristAusfuehren(db, frist, sql, parameter, annehmen);
        };
        Dialoge d;
        f->BitBtnUploadClick();
        qputenv("TARVEL_EXTERN_SERVER", server);
        QCOMPARE(d.Liste, (QStringList{Frage, meldung}));
        QCOMPARE(zeilen("V1").at(0).Ergebnis == "alt", !geschrieben);
        QVERIFY(!m_dm->IBDBExtern.Connected());
        if (!weg)
            return;

        // The next upload, once the exchange answers: a file stored is not sent again.
        d.Liste.clear();
        f->BitBtnUploadClick();
        QCOMPARE(d.Liste, (QStringList{Frage, Erfolg}));
        QCOMPARE(schreibungen, geschrieben ? 1 : 2);
        QCOMPARE(zeilen("V1").at(0).Ergebnis, lesen(ergebnisDatei()));
        QVERIFY(!m_dm->IBDBExtern.Connected());
    }

    // Through the window: a code whose days are over is refused by the database; the
    // operator sees its text, nothing is written.
    void vonDerDatenbankAbgewiesen()
    {
        zeileAnlegen("D1", "0", "Spieltag", "current_date - 1");
        auto f = fenster("D1");
        Dialoge d;
        f->BitBtnUploadClick();
        QCOMPARE(d.Liste, QStringList{Frage});
        QCOMPARE(m_fehler.size(), 1);
        QVERIFY2(m_fehler[0].contains("Die Ergebnisse werden nicht angenommen"), qPrintable(m_fehler[0]));
        m_fehler.clear();
        QCOMPARE(zeilen("D1").at(0).Ergebnis, QByteArray("alt"));
        QVERIFY(zeilen("D1").at(0).Zeitpunkt.isNull());
        QVERIFY(!m_dm->IBDBExtern.Connected());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void zeileBelegt_data()
    {
        QTest::addColumn<bool>("bisZumWarten");  // the other client lets go once the upload waits
        QTest::addColumn<bool>("festschreiben"); // and whether it commits its change then
        QTest::addColumn<int>("frist");          // how long the upload waits for the row, in seconds
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QByteArray>("danach"); // the remote results afterwards ("<Datei>": ours)
        QTest::newRow("länger als die Frist") << false << false << 1 << Belegt << QByteArray("alt");
        QTest::newRow("länger als die Frist, dann festgeschrieben") << false << true << 1 << Belegt
                                                                   << QByteArray("vom Sperrer");
        QTest::newRow("innerhalb der Frist zurückgenommen") << true << false << 5 << Erfolg << QByteArray("<Datei>");
        // Written after the other client's change, as an upload a moment later would be.
        QTest::newRow("innerhalb der Frist festgeschrieben") << true << true << 5 << Erfolg << QByteArray("<Datei>");
    }
    // A row that another client of the exchange holds is waited for a short time only: then
    // the upload says so in its own words and writes nothing; the window stays usable. The
    // other client holds the row until the upload has given up, or lets go while the upload
    // waits for it.
    void zeileBelegt()
    {
        QFETCH(bool, bisZumWarten);
        QFETCH(bool, festschreiben);
        QFETCH(int, frist);
        QFETCH(QString, meldung);
        QFETCH(QByteArray, danach);
        zeileAnlegen("D1");
        auto f = fenster("D1");
        f->SperrfristSekunden = frist;
        QList<Zeile> z;
        {
            Sperrer sperrer(m_extern->DatabaseName, "D1", bisZumWarten, festschreiben);
            QCOMPARE(sperrer.Gehalten(), QString());
            Dialoge d;
            QElapsedTimer uhr;
            uhr.start();
            f->BitBtnUploadClick();
            QVERIFY2(uhr.elapsed() < 5000, qPrintable(QString::number(uhr.elapsed())));
            QCOMPARE(d.Liste, (QStringList{Frage, meldung}));
            sperrer.Beenden();
            QCOMPARE(sperrer.Fehler(), QString());
            QVERIFY2(sperrer.Gewartet(), "the upload was never seen waiting for the held row");
        }
        z = zeilen("D1");
        QCOMPARE(z.at(0).Ergebnis, danach == "<Datei>" ? lesen(ergebnisDatei()) : danach);
        QCOMPARE(z.at(0).Zeitpunkt.isNull(), danach != "<Datei>");
        QVERIFY(!m_dm->IBDBExtern.Connected());
        QVERIFY(QApplication::overrideCursor() == nullptr);

        // Once the row is free, the same window uploads.
        Dialoge d;
        f->BitBtnUploadClick();
        QCOMPARE(d.Liste, (QStringList{Frage, Erfolg}));
        QCOMPARE(zeilen("D1").at(0).Ergebnis, lesen(ergebnisDatei()));
    }

    void alteDateiNichtGesendet_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("kein Wettbewerb") << "Wettbewerb";
        QTest::newRow("Spielklasse fehlt") << "Spielklasse";
        QTest::newRow("alte Datei nicht löschbar") << "gesperrt";
    }
    // The results file of an earlier upload, valid as it is, is never sent again: when the
    // export writes nothing the check finds no file, and a file that cannot be removed
    // ends the attempt.
    void alteDateiNichtGesendet()
    {
        QFETCH(QString, fall);
        zeileAnlegen("D1");
        auto f = fenster("D1");
        {
            Dialoge d;
            f->BitBtnUploadClick();
            QCOMPARE(d.Liste, (QStringList{Frage, Erfolg}));
        }
        const QByteArray alt = lesen(ergebnisDatei());
        QVERIFY(!alt.isEmpty());
        sql("update wettbewerbextern set xmldateiergebnis = 'alt', uploadzeitpunkt = null where token = 'D1'");

        struct Entsperren {
            QString datei;
            bool aktiv = false;
            ~Entsperren()
            {
                if (aktiv)
                    QProcess::execute("chattr", {"-i", datei});
            }
        } entsperren{ergebnisDatei()};
        if (fall == "Spielklasse") {
            TIBQuery(m_dm->IBDBTarvel, "update wettbewerb set diszi_id = '999'").ExecSQL();
        } else {
            f->Wettbewerb = QStringLiteral("999");
            if (fall == "gesperrt") {
                if (QProcess::execute("chattr", {"+i", ergebnisDatei()}) != 0)
                    QSKIP("Dateien lassen sich hier nicht unlöschbar machen (chattr).");
                entsperren.aktiv = true;
                QVERIFY(!QFile(ergebnisDatei()).remove());
            }
        }
        Dialoge d;
        f->BitBtnUploadClick();
        if (fall == "gesperrt") {
            QCOMPARE(d.Liste, QStringList{Frage});
            QCOMPARE(m_fehler.size(), 1);
            QVERIFY2(m_fehler[0].contains(ergebnisDatei()), qPrintable(m_fehler[0]));
            m_fehler.clear();
        } else {
            QCOMPARE(d.Liste, (QStringList{Frage, "XML Validierung - Meldung | keine Korrekte XML-Datei laut aktueller "
                                                  "Definition: tarvelwettbewerb.xsd !!!"}));
            QVERIFY(!QFile::exists(ergebnisDatei()));
        }
        QCOMPARE(zeilen("D1").at(0).Ergebnis, QByteArray("alt"));
        QVERIFY(zeilen("D1").at(0).Zeitpunkt.isNull());
        QVERIFY(!m_dm->IBDBExtern.Connected());
    }

    void mehrereZeilen()
    {
        zeileAnlegen("D1");
        zeileAnlegen("D1", "0");
        auto f = fenster("D1");
        Dialoge d;
        f->BitBtnUploadClick();
        QCOMPARE(d.Liste, (QStringList{Frage, Mehrmals}));
        for (const Zeile& z : zeilen("D1"))
            QCOMPARE(z.Ergebnis, QByteArray("alt"));
    }

    // Declining the question leaves everything as it was, the old results file included.
    void abgelehnt_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::newRow("Nein") << "BitBtnNein";
        QTest::newRow("Schliessen") << "<zu>";
    }
    void abgelehnt()
    {
        QFETCH(QString, knopf);
        zeileAnlegen("D1");
        {
            QFile alt(ergebnisDatei());
            QVERIFY(alt.open(QIODevice::WriteOnly));
            alt.write("vorige Ergebnisse");
        }
        auto f = fenster("D1");
        Dialoge d(knopf);
        f->BitBtnUploadClick();
        QCOMPARE(d.Liste, QStringList{Frage});
        QCOMPARE(lesen(ergebnisDatei()), QByteArray("vorige Ergebnisse"));
        QCOMPARE(zeilen("D1").at(0).Ergebnis, QByteArray("alt"));
        QCOMPARE(m_server.Anfragen().size(), 0);
    }

    void keinNetz()
    {
        qputenv("TARVEL_PING_HOST", Unerreichbar.toLatin1());
        zeileAnlegen("D1");
        auto f = fenster("D1");
        Dialoge d;
        f->BitBtnUploadClick();
        QCOMPARE(d.Liste, QStringList{"TarvelSpiel   ---   Meldung | Keine Internetverbindung vorhanden!!!"});
        QVERIFY(!QFile::exists(ergebnisDatei()));
        QCOMPARE(zeilen("D1").at(0).Ergebnis, QByteArray("alt"));
    }

    // A second, shorter upload leaves exactly the new bytes, with an empty responsible person.
    void zweiterKuerzererUpload()
    {
        zeileAnlegen("D1");
        auto f = fenster("D1");
        f->EVerantwortlich->setText(QString(90, QLatin1Char('V')));
        {
            Dialoge d;
            f->BitBtnUploadClick();
            QCOMPARE(d.Liste.size(), 2);
        }
        const QByteArray erste = zeilen("D1").at(0).Ergebnis;
        QVERIFY(erste.contains(QByteArray(90, 'V')));
        f->EVerantwortlich->clear();
        {
            Dialoge d;
            f->BitBtnUploadClick();
            QCOMPARE(d.Liste, (QStringList{Frage, Erfolg}));
        }
        const QByteArray zweite = zeilen("D1").at(0).Ergebnis;
        QVERIFY(zweite.size() < erste.size());
        QCOMPARE(zweite, lesen(ergebnisDatei()));
        QVERIFY(zweite.contains("<Verantwortlicher/>"));
    }

    // A file the schema refuses never reaches the remote row; it stays in the folder.
    void ungueltigeDatei()
    {
        zeileAnlegen("D1");
        m_server.StandardAntwort(Antwort::Mit(
            200, lesen(Testhilfe::Quellordner() + "/db/tarvelwettbewerb.xsd")
                     .replace("<xs:element name=\"Hauptversion\" type=\"Text\"/>",
                              "<xs:element name=\"Hauptversion\" type=\"xs:date\"/>")));
        auto f = fenster("D1");
        Dialoge d;
        f->BitBtnUploadClick();
        QCOMPARE(d.Liste, (QStringList{Frage, "XML Validierung - Meldung | keine Korrekte XML-Datei laut aktueller "
                                              "Definition: tarvelwettbewerb.xsd !!!"}));
        QCOMPARE(zeilen("D1").at(0).Ergebnis, QByteArray("alt"));
        QVERIFY(QFile::exists(ergebnisDatei()));
        QVERIFY(!m_dm->IBDBExtern.Connected());
    }

    // The remote server cannot be reached: the platform's error, nothing written.
    void externNichtErreichbar()
    {
        zeileAnlegen("D1");
        qputenv("TARVEL_EXTERN_DATEI", (m_ordner->Pfad() + "gibt-es-nicht.gdb").toUtf8());
        auto f = fenster("D1");
        Dialoge d;
        f->BitBtnUploadClick();
        QCOMPARE(d.Liste, QStringList{Frage});
        QCOMPARE(m_fehler.size(), 1);
        m_fehler.clear();
        QCOMPARE(zeilen("D1").at(0).Ergebnis, QByteArray("alt"));
    }

    // The responsible person comes from the match day named in Spieltag, else stays empty.
    void verantwortlich_data()
    {
        QTest::addColumn<QString>("spieltag");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("Spieltag 1") << "1" << QString::fromUtf8("Sabine Würthner");
        QTest::newRow("kein Spieltag") << "" << "";
        QTest::newRow("unbekannt") << "999" << "";
    }
    void verantwortlich()
    {
        QFETCH(QString, spieltag);
        QFETCH(QString, erwartet);
        TFormUpload f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Upload Daten"));
        QCOMPARE(f.EVerantwortlich->text(), QString());
        f.Spieltag = spieltag;
        f.show();
        QCOMPARE(f.EVerantwortlich->text(), erwartet);
        QCOMPARE(f.EToken->maxLength(), 50);
        QCOMPARE(f.EVerantwortlich->maxLength(), 100);
        QVERIFY(f.BitBtnUpload->isDefault());
        f.BitBtnAbbrechen->click();
        QCOMPARE(f.result(), 2);
    }

    // "Ergebnisse zu Staffelleiter" opens the window with the stored code and the
    // competition's name and key.
    void hauptfenster()
    {
        const TStartDienste dienste = StilleStartDienste();
        TIBQuery(m_dm->IBDBTarvel, "delete from tarvelspiel").ExecSQL();
        TIBQuery(m_dm->IBDBTarvel, "insert into tarvelspiel (token, apilink, liveupload) values (' CODE-7 ', '', '1')")
            .ExecSQL();
        TFormTarvelSpiel haupt(dienste);
        haupt.DatenbankKomponentenAnlegen();
        haupt.IBQWettbewerb->Open();
        m_dm->IBQTarvelSpiel.Open();
        QStringList gesehen;
        QTimer::singleShot(50, [&] {
            auto* u = qobject_cast<TFormUpload*>(QApplication::activeModalWidget());
            if (!u)
                return;
            gesehen << u->EToken->text() << u->Wettbewerbsname << u->Wettbewerb << u->Spieltag
                    << u->EVerantwortlich->text();
            u->BitBtnAbbrechen->click();
        });
        haupt.ErgebnissezuStaffelleiter1->trigger();
        QCOMPARE(gesehen, (QStringList{" CODE-7 ", QString::fromUtf8("2. Bundesliga Süd Radball"), "1", "", ""}));
        QCOMPARE(haupt.findChildren<TFormUpload*>().size(), 1);
    }
};

QTEST_MAIN(TstFormUpload)
#include "tst_formupload.moc"
