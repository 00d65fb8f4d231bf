// XMLCheck and HoleXSDDatei of the data module against a real HTTPS server with a
// self-signed certificate: the schema replaced on 200 and kept on every failure, redirects
// (with their pages, or to a file), a silent, a dripping and an oversized answer, no
// network, and files that are refused.
#include "dmtarvelspiel.h"
#include "plattform.h"
#include "testhilfe.h"
#include "testserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using Testhilfe::Antwort;

namespace {
const QString Unerreichbar = QStringLiteral("name.die.es.nicht.gibt.invalid");
const QString Schema = QStringLiteral("tarvelwettbewerb.xsd");

QByteArray lesen(const QString& pfad) { return Testhilfe::DateiLesen(pfad); }
void schreiben(const QString& pfad, const QByteArray& daten)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("nicht schreibbar: %s", qPrintable(pfad));
    f.write(daten);
}
// The schema with a mark, so that the copy in the folder tells which one it is.
QByteArray schema(const QByteArray& marke)
{
    return lesen(Testhilfe::Quellordner() + "/db/tarvelwettbewerb.xsd")
        .replace("<xs:schema ", "<!-- " + marke + " -->\n<xs:schema ");
}
// A schema of exactly `groesse` bytes: the marked schema followed by a long comment.
QByteArray aufgefuellt(const QByteArray& marke, qint64 groesse)
{
    QByteArray s = schema(marke);
    const qint64 rest = groesse - s.size() - 8;
    return s + "<!--" + QByteArray(rest, 'x') + "-->\n";
}
// A small schema that compiles, sent slowly.
QByteArray kleinesSchema(const QByteArray& marke)
{
    return "<!-- " + marke + " -->\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>\n";
}
QByteArray gueltig()
{
    return lesen(Testhilfe::Testdaten("gueltig.xml"));
}

// Answers every modal dialog with its button and records caption and text.
class Dialoge {
public:
    QStringList Liste;

private:
    Testhilfe::TJederDialog m_jeder{[this](QWidget* w) {
        const auto* l = w->findChild<QLabel*>(QStringLiteral("LFehler"));
        Liste << w->windowTitle() + " | " + (l ? l->text() : QString());
        if (auto* b = w->findChild<QPushButton*>(QStringLiteral("BitBtnAbbrechen")))
            b->click();
        else
            w->close();
    }};
};

const QString Download = QStringLiteral("Download Meldung | Keine Internetverbindung vorhanden oder fehlerhafte "
                                        "Updatedatei!!!");
const QString Fehlt = QStringLiteral("XML Validierung - Meldung | XSD-Datei ist NICHT vorhanden !!!");
const QString Ungueltig = QStringLiteral("XML Validierung - Meldung | keine Korrekte XML-Datei laut aktueller "
                                         "Definition: tarvelwettbewerb.xsd !!!");

QList<Antwort> kette(const Testhilfe::TestServer& s, int anzahl, const Antwort& ende)
{
    QList<Antwort> a;
    for (int i = 1; i <= anzahl; ++i)
        a << Antwort::Umleitung(i % 2 ? 302 : 301, s.Url(QStringLiteral("/weiter%1/%2").arg(i).arg(Schema)).toUtf8());
    a << ende;
    return a;
}
} // namespace

class TstXmlCheck : public QObject {
    Q_OBJECT
private:
    Testhilfe::TestServer m_server{Testhilfe::TestServer::Art::Https};
    // The program folder: no database is needed here.
    struct Ordner {
        Ordner() { Plattform::SetzeProgrammOrdner(Pfad()); }
        ~Ordner() { Plattform::SetzeProgrammOrdner({}); }
        QString Pfad() const { return dir.path() + "/"; }
        QTemporaryDir dir;
    };
    // The idle bound of these tests: short enough for the silent server.
    static constexpr int OhneDatenMs = 300;
    std::unique_ptr<Ordner> m_ordner;
    std::unique_ptr<TDMTarvelSpiel> m_dm;
    // A schema on the local disk, the target of a redirect to a file: address.
    QTemporaryDir m_fremd;
    QString fremdesSchema() const { return m_fremd.filePath(Schema); }

    QString kopie() const { return m_ordner->Pfad() + Schema; }
    QString datei() const { return m_ordner->Pfad() + "export.xml"; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.Ok());
        qputenv("TARVEL_XSD_SERVER", m_server.Url("/").toUtf8());
        schreiben(fremdesSchema(), schema("DATEI"));
    }
    void init()
    {
        m_ordner = std::make_unique<Ordner>();
        m_dm = std::make_unique<TDMTarvelSpiel>();
        // The bound of the whole fetch is set by each row of herunterladen.
        m_dm->XsdZeitlimitOhneDatenMs = OhneDatenMs;
        qputenv("TARVEL_PING_HOST", "127.0.0.1");
        m_server.Vergessen();
        schreiben(datei(), gueltig());
    }
    void cleanup()
    {
        m_dm.reset();
        m_ordner.reset();
    }

    void herunterladen_data()
    {
        QTest::addColumn<QList<Antwort>>("antworten");
        // The bound of the whole fetch. Answers that end on their own keep the program's and
        // are not raced against a short one.
        QTest::addColumn<int>("gesamtMs");
        QTest::addColumn<bool>("alteKopie");
        QTest::addColumn<QByteArray>("kopieDanach"); // mark of the copy afterwards, empty: none
        QTest::addColumn<QStringList>("meldungen");
        QTest::addColumn<bool>("ergebnis");
        const int programm = HttpsAbruf::GesamtzeitMs;
        const int tropfen = 600; // for the dripping answers below, which the idle bound never ends
        const Antwort neu = Antwort::Mit(200, schema("NEU"));
        QTest::newRow("200 ersetzt die alte Kopie") << QList<Antwort>{neu} << programm << true << QByteArray("NEU")
                                                    << QStringList{} << true;
        QTest::newRow("200 ohne alte Kopie") << QList<Antwort>{neu} << programm << false << QByteArray("NEU")
                                             << QStringList{} << true;
        QTest::newRow("404 behaelt die alte Kopie") << QList<Antwort>{Antwort::Mit(404, "<html>weg</html>")} << programm
                                                    << true << QByteArray("ALT") << QStringList{Download} << true;
        QTest::newRow("404 ohne Kopie") << QList<Antwort>{Antwort::Mit(404)} << programm << false << QByteArray()
                                        << QStringList{Download, Fehlt} << false;
        QTest::newRow("500 behaelt die alte Kopie") << QList<Antwort>{Antwort::Mit(500, "kaputt")} << programm << true
                                                    << QByteArray("ALT") << QStringList{Download} << true;
        QTest::newRow("204 ohne Meldung") << QList<Antwort>{Antwort::Mit(204)} << programm << true << QByteArray("ALT")
                                          << QStringList{} << true;
        QTest::newRow("204 ohne Kopie") << QList<Antwort>{Antwort::Mit(204)} << programm << false << QByteArray()
                                        << QStringList{Fehlt} << false;
        QTest::newRow("401 ohne Meldung") << QList<Antwort>{Antwort::Mit(401, "anmelden")} << programm << true
                                          << QByteArray("ALT") << QStringList{} << true;
        QTest::newRow("407 ohne Kopie") << QList<Antwort>{Antwort::Mit(407)} << programm << false << QByteArray()
                                        << QStringList{Fehlt} << false;
        QTest::newRow("200 mit kaputtem Schema")
            << QList<Antwort>{Antwort::Mit(200, "<html>Wartung</html>")} << programm << true << QByteArray("ALT")
            << QStringList{Download} << true;
        QTest::newRow("200 leer") << QList<Antwort>{Antwort::Mit(200)} << programm << true << QByteArray("ALT")
                                  << QStringList{Download} << true;
        QTest::newRow("Abbruch ohne Antwort") << QList<Antwort>{Antwort::Abbruch()} << programm << true
                                              << QByteArray("ALT") << QStringList{Download} << true;
        QTest::newRow("stiller Server") << QList<Antwort>{Antwort::Stille()} << programm << true << QByteArray("ALT")
                                        << QStringList{Download} << true;
        QTest::newRow("langsam aber unter der Frist") << QList<Antwort>{Antwort::Verzoegert(150, 200, schema("NEU"))}
                                                      << programm << true << QByteArray("NEU") << QStringList{} << true;
        // A server that sends a byte now and then is never idle; the whole fetch is bounded.
        QTest::newRow("tropfender Server") << QList<Antwort>{Antwort::Tropfen(25, kleinesSchema("TROPFEN"))} << tropfen
                                           << true << QByteArray("ALT") << QStringList{Download} << true;
        QTest::newRow("tropfender Server ohne Kopie") << QList<Antwort>{Antwort::Tropfen(25, kleinesSchema("TROPFEN"))}
                                                      << tropfen << false << QByteArray() << QStringList{Download, Fehlt}
                                                      << false;
        // Data resets the idle bound: a schema that comes in pieces, each well within it, is
        // fetched although it takes more than twice the idle bound in all; one pause beyond it
        // ends the fetch. The bound of the whole fetch stays far from both.
        const Antwort stetig = Antwort::Stuecke(12, OhneDatenMs / 5, schema("NEU"));
        Antwort mitLuecke = stetig;
        mitLuecke.LueckeVorStueck = 6;
        mitLuecke.LueckeMs = 2 * OhneDatenMs;
        QTest::newRow("stetig laenger als die Leerlaufgrenze") << QList<Antwort>{stetig} << 10 * OhneDatenMs << true
                                                               << QByteArray("NEU") << QStringList{} << true;
        QTest::newRow("stetig mit einer Luecke ueber der Leerlaufgrenze")
            << QList<Antwort>{mitLuecke} << 10 * OhneDatenMs << true << QByteArray("ALT") << QStringList{Download}
            << true;
        // A schema is a few kilobytes; a body beyond 1 MiB is refused, also without a length.
        const qint64 grenze = 1024 * 1024;
        Antwort ohneLaenge = Antwort::Mit(200, aufgefuellt("NEU", grenze + 1));
        ohneLaenge.OhneLaenge = true;
        QTest::newRow("Rumpf an der Groessengrenze") << QList<Antwort>{Antwort::Mit(200, aufgefuellt("NEU", grenze))}
                                                     << programm << true << QByteArray("NEU") << QStringList{} << true;
        QTest::newRow("Rumpf ueber der Groessengrenze")
            << QList<Antwort>{Antwort::Mit(200, aufgefuellt("NEU", grenze + 1))} << programm << true
            << QByteArray("ALT") << QStringList{Download} << true;
        QTest::newRow("Rumpf ueber der Groessengrenze ohne Laenge") << QList<Antwort>{ohneLaenge} << programm << true
                                                                    << QByteArray("ALT") << QStringList{Download} << true;
        QTest::newRow("riesiger Rumpf") << QList<Antwort>{Antwort::Masse(qint64(256) << 20)} << programm << true
                                        << QByteArray("ALT") << QStringList{Download} << true;
        // Redirects: the page a redirect carries is not part of the schema; a redirect to
        // anything but a web address is refused.
        const QByteArray seite = "<html><head><title>301 Moved Permanently</title></head><body>"
                                 "<h1>Moved Permanently</h1><p>The document has moved.</p></body></html>\n";
        QTest::newRow("Umleitungen mit Seite")
            << QList<Antwort>{Antwort::Umleitung(301, m_server.Url("/a/" + Schema).toUtf8(), seite),
                              Antwort::Umleitung(302, m_server.Url("/b/" + Schema).toUtf8(), seite),
                              Antwort::Mit(200, schema("NEU"))}
            << programm << true << QByteArray("NEU") << QStringList{} << true;
        QTest::newRow("Umleitung auf eine Datei")
            << QList<Antwort>{Antwort::Umleitung(302, QUrl::fromLocalFile(fremdesSchema()).toEncoded(), seite)}
            << programm << true << QByteArray("ALT") << QStringList{Download} << true;
    }
    void herunterladen()
    {
        QFETCH(QList<Antwort>, antworten);
        QFETCH(int, gesamtMs);
        QFETCH(bool, alteKopie);
        QFETCH(QByteArray, kopieDanach);
        QFETCH(QStringList, meldungen);
        QFETCH(bool, ergebnis);
        if (alteKopie)
            schreiben(kopie(), schema("ALT"));
        m_dm->XsdGesamtzeitMs = gesamtMs;
        m_server.Antworten(antworten);
        Dialoge d;
        QElapsedTimer t;
        t.start();
        QCOMPARE(m_dm->XMLCheck(datei(), Schema), ergebnis);
        QVERIFY(t.elapsed() < 1500);
        QCOMPARE(d.Liste, meldungen);
        if (kopieDanach.isEmpty())
            QVERIFY(!QFile::exists(kopie()));
        else
            QVERIFY(lesen(kopie()).contains("<!-- " + kopieDanach + " -->"));
        // Nothing is left behind but the copy itself.
        QCOMPARE(QDir(m_ordner->Pfad()).entryList({"tarvelwettbewerb*"}, QDir::Files | QDir::Hidden).size(),
                 kopieDanach.isEmpty() ? 0 : 1);
    }

    // The request: GET over HTTP 1.0 and TLS 1.2 or newer, with the fixed headers.
    void anfrage()
    {
        m_server.Antworten({Antwort::Mit(200, schema("NEU"))});
        Dialoge d;
        QVERIFY(m_dm->XMLCheck(datei(), Schema));
        QCOMPARE(m_server.Anfragen().size(), 1);
        const Testhilfe::Anfrage a = m_server.Anfragen().at(0);
        QCOMPARE(a.Methode, QByteArray("GET"));
        QCOMPARE(a.Pfad, QByteArray("/tarvelwettbewerb.xsd"));
        QCOMPARE(a.Version, QByteArray("HTTP/1.0"));
        QCOMPARE(a.Kopfwert("User-Agent"), QByteArray("Mozilla/4.0"));
        QCOMPARE(a.Kopfwert("Accept"), QByteArray("image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*"));
        QVERIFY2(a.TlsVersion == "TLSv1.2" || a.TlsVersion == "TLSv1.3", a.TlsVersion.constData());
    }

    // Up to five redirects are followed; the sixth is an error and the old copy stays.
    void umleitungen_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QByteArray>("kopieDanach");
        QTest::addColumn<QStringList>("meldungen");
        QTest::newRow("eine") << 1 << QByteArray("NEU") << QStringList{};
        QTest::newRow("fuenf") << 5 << QByteArray("NEU") << QStringList{};
        QTest::newRow("sechs") << 6 << QByteArray("ALT") << QStringList{Download};
    }
    void umleitungen()
    {
        QFETCH(int, anzahl);
        QFETCH(QByteArray, kopieDanach);
        QFETCH(QStringList, meldungen);
        schreiben(kopie(), schema("ALT"));
        m_server.Antworten(kette(m_server, anzahl, Antwort::Mit(200, schema("NEU"))));
        Dialoge d;
        QVERIFY(m_dm->XMLCheck(datei(), Schema));
        QCOMPARE(d.Liste, meldungen);
        QVERIFY(lesen(kopie()).contains("<!-- " + kopieDanach + " -->"));
        // The copy is named after the address asked for, not after the last redirect.
        QCOMPARE(QDir(m_ordner->Pfad()).entryList({"*.xsd"}, QDir::Files), QStringList{Schema});
    }

    // Without a network nothing is fetched and the last copy is used.
    void keinNetz_data()
    {
        QTest::addColumn<bool>("alteKopie");
        QTest::addColumn<QStringList>("meldungen");
        QTest::addColumn<bool>("ergebnis");
        QTest::newRow("mit Kopie") << true << QStringList{} << true;
        QTest::newRow("ohne Kopie") << false << QStringList{Fehlt} << false;
    }
    void keinNetz()
    {
        QFETCH(bool, alteKopie);
        QFETCH(QStringList, meldungen);
        QFETCH(bool, ergebnis);
        qputenv("TARVEL_PING_HOST", Unerreichbar.toLatin1());
        if (alteKopie)
            schreiben(kopie(), schema("ALT"));
        m_server.Antworten({Antwort::Mit(200, schema("NEU"))});
        Dialoge d;
        QCOMPARE(m_dm->XMLCheck(datei(), Schema), ergebnis);
        QCOMPARE(d.Liste, meldungen);
        QCOMPARE(m_server.Anfragen().size(), 0);
        QCOMPARE(QFile::exists(kopie()), alteKopie);
    }

    // Files that are not valid, not well-formed or missing end in false with the message,
    // never in a crash; a valid file hands back exactly its bytes.
    void dateien_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<bool>("vorhanden");
        QTest::addColumn<bool>("ergebnis");
        QTest::newRow("gueltig") << gueltig() << true << true;
        QTest::newRow("Element fehlt") << QByteArray(gueltig()).replace("<Spielt>0</Spielt>", "") << true << false;
        QTest::newRow("falsche Wurzel") << QByteArray(gueltig()).replace("TarvelWettbewerb", "Wettbewerb") << true << false;
        QTest::newRow("nicht wohlgeformt") << gueltig().left(500) << true << false;
        QTest::newRow("leer") << QByteArray() << true << false;
        QTest::newRow("Binaerdaten") << QByteArray("\x00\xff\xfe<\x01", 5) << true << false;
        QTest::newRow("fehlt") << QByteArray() << false << false;
    }
    void dateien()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, vorhanden);
        QFETCH(bool, ergebnis);
        qputenv("TARVEL_PING_HOST", Unerreichbar.toLatin1());
        schreiben(kopie(), schema("ALT"));
        QFile::remove(datei());
        if (vorhanden)
            schreiben(datei(), inhalt);
        Dialoge d;
        QByteArray geprueft("vorher");
        QCOMPARE(m_dm->XMLCheck(datei(), Schema, &geprueft), ergebnis);
        QCOMPARE(d.Liste, ergebnis ? QStringList{} : QStringList{Ungueltig});
        QCOMPARE(geprueft, ergebnis ? inhalt : QByteArray());
    }
};

QTEST_MAIN(TstXmlCheck)
#include "tst_xmlcheck.moc"
