// How the scoreboard reads: its selects kept prepared and all that one event reads in one
// read-only transaction. The board looks the same after every step as when it reads each
// select prepared anew in a transaction of its own; a goal's select is prepared once for
// many goals, and anew after the server was away or cut the attachment, when the next
// goal is shown all the same; each event's reads are one transaction.
#include "anwendung.h"
#include "anzeigehilfe.h"
#include "dmglimmtafel.h"
#include "formanzeige.h"
#include "testhilfe.h"

#include <QCryptographicHash>
#include <QTest>

using namespace Glimmtafel;
using namespace Anzeigehilfe;

namespace {

// Everything the board shows: each element's name, whether it is shown, its place, and its
// text, font and colour, its picture, or its colour.
QStringList bild(const TFormTarvelSpiel& f)
{
    QStringList zeilen{QStringLiteral("Fenster ") + f.palette().color(QPalette::Window).name()};
    for (const QWidget* w : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QString z = QStringLiteral("%1 %2 %3,%4 %5x%6")
                        .arg(w->objectName(), w->isHidden() ? QStringLiteral("verborgen") : QStringLiteral("gezeigt"))
                        .arg(w->x())
                        .arg(w->y())
                        .arg(w->width())
                        .arg(w->height());
        if (const auto* l = qobject_cast<const TAnzeigeLabel*>(w)) {
            z += QStringLiteral(" '%1' %2px %3 %4")
                     .arg(l->text())
                     .arg(l->font().pixelSize())
                     .arg(textFarbe(l).name())
                     .arg(int(l->alignment()));
        } else if (const auto* b = qobject_cast<const TAnzeigeBild*>(w)) {
            const QImage i = b->pixmap().toImage();
            z += b->HatBild() ? QStringLiteral(" Bild ") +
                                    QString::fromLatin1(QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(
                                                                                                i.constBits()),
                                                                                            i.sizeInBytes()),
                                                                                 QCryptographicHash::Md5)
                                                            .toHex())
                              : QStringLiteral(" ohne Bild");
        } else if (const auto* linie = qobject_cast<const TAnzeigeLinie*>(w)) {
            z += QLatin1Char(' ') + linie->Farbe().name();
        }
        zeilen << z;
    }
    return zeilen;
}

// The board's transactions since the last call: the database's transaction counter read
// before and after, less the two reads' own transactions and the one posting the event.
class Transaktionszaehler {
public:
    explicit Transaktionszaehler(Umgebung& u) : m_u(u) { m_stand = stand(); }
    qint64 SeitherOhne(int eigene)
    {
        const qint64 neu = stand();
        const qint64 anzahl = neu - m_stand - 1 - eigene;
        m_stand = neu;
        return anzahl;
    }

private:
    qint64 stand() { return m_u.Wert("select mon$next_transaction from mon$database").toLongLong(); }
    Umgebung& m_u;
    qint64 m_stand = 0;
};

} // namespace

class TstAnzeigeLesen : public QObject {
    Q_OBJECT
private:
    QStringList m_fehler;

private slots:
    void initTestCase()
    {
        Anzeigehilfe::TestBeginnen(m_fehler);
    }
    void init() { m_fehler.clear(); }
    void cleanup()
    {
        TFormTarvelSpiel::PruefIntervallMs = 2000;
        TFormTarvelSpiel::WiederholIntervallMs = 500;
        QVERIFY2(m_fehler.isEmpty(), qPrintable(m_fehler.join('\n')));
    }

    // One match-day sequence (opening, start, goals, stop, a decision game, the end, the
    // next game) read both ways: after each step the board is the same to the pixel, with
    // umlauts, logos and standings.
    void gleichesBild_data()
    {
        QTest::addColumn<QString>("blitztabelle");
        QTest::addColumn<QString>("lvinbild");
        QTest::newRow("Blitztabelle, Vereinsbild") << "1" << "0";
        QTest::newRow("ohne Blitztabelle, Landesverband") << "0" << "1";
    }

    void gleichesBild()
    {
        QFETCH(QString, blitztabelle);
        QFETCH(QString, lvinbild);
        Umgebung u;
        u.Sql(QString("update optionen set blitztabelle='%1', lvinbild='%2'").arg(blitztabelle, lvinbild));
        u.Blob("update vereine set grafikblob=:daten where vereine_id='5'", bildDaten("PNG"));
        u.Blob("update vereine set grafikblob=:daten where vereine_id='1'", bildDaten("JPEG", QSize(20, 10)));
        u.Blob("update lv set bildblob=:daten where lv_id='2'", bildDaten("JPEG"));
        u.Blob("update darstellung set bildblob=:daten where name='Logo-Spiel'", bildDaten("PNG", QSize(30, 12)));

        // Each step: the rows as the game screen writes them, then its procedure.
        struct Schritt {
            const char* name;
            std::function<void()> schreiben;
            const char* prozedur;
        };
        Spielzeile spiel;
        spiel.namelanglinks = "Großweier Ölbach";
        spiel.namekurzrechts = "Möhr.";
        Spielzeile tor = spiel;
        tor.torelinks = "3";
        Spielzeile halt = tor;
        halt.minuten = "4";
        halt.sekunden = "9";
        Spielzeile entscheidung = halt;
        entscheidung.ausblenden = "j";
        entscheidung.halbzeit = "V";
        entscheidung.spielname = "Entscheidung Ä";
        Spielzeile naechstes;
        std::swap(naechstes.mannschaftlinks, naechstes.mannschaftrechts);
        naechstes.spielname = "";
        const QList<Schritt> schritte{
            {"Spielstart", [&] { u.Spiel(spiel); }, "SPIELSTART1"},
            {"Tor", [&] { u.Spiel(tor); }, "TOR1"},
            {"Stopp", [&] { u.Spiel(halt); }, "STOPZEIT1"},
            {"Entscheidungsspiel", [&] { u.Spiel(entscheidung); }, "SPIELSTART1"},
            {"Tor im Entscheidungsspiel", [&] { u.Spiel(entscheidung); }, "TOR1"},
            {"Spielende", [&] { u.Sql("delete from anzeigetore where flaeche='0'"); }, "SPIELENDE1"},
            {"nächstes Spiel", [&] { u.Spiel(naechstes); }, "SPIELSTART1"},
            {"Tor im nächsten Spiel", [&] { u.Spiel(naechstes); }, "TOR1"},
        };

        QList<QStringList> bilder[2];
        for (const bool vorbereitet : {false, true}) {
            u.Tabelle();
            u.Spiel(Spielzeile{});
            auto f = u.Oeffnen(vorbereitet);
            QVERIFY(f->VerbindungSteht());
            QCOMPARE(f->VorbereitetLesen(), vorbereitet);
            QCOMPARE(f->IBQTore.VorbereitetBehalten, vorbereitet);
            bilder[vorbereitet] << bild(*f);
            for (const Schritt& s : schritte) {
                s.schreiben();
                QVERIFY2(u.ProcUndWarten(s.prozedur), s.name);
                bilder[vorbereitet] << bild(*f);
            }
            f->close();
        }
        for (int i = 0; i <= schritte.size(); ++i) {
            const QString schritt = i == 0 ? QStringLiteral("Öffnen") : QString::fromUtf8(schritte[i - 1].name);
            QVERIFY2(bilder[1][i] == bilder[0][i],
                     qPrintable(schritt + ":\n" + QStringList(bilder[1][i]).join('\n') + "\ngegen\n" +
                                QStringList(bilder[0][i]).join('\n')));
        }
        // The sequence shows something: names, goals, logos and standings changed on the way.
        QVERIFY(bilder[1][1] != bilder[1][2]);
        QVERIFY(bilder[1][1].join('\n').contains(QStringLiteral("'Großweier Ölbach'")));
        QVERIFY(bilder[1][1].join('\n').contains(QStringLiteral(" Bild ")));
    }

    // A goal's select is prepared once for all goals when kept; the driver's way prepares it
    // for every reading (two at the opening, one a goal).
    void einmalVorbereitet_data()
    {
        QTest::addColumn<bool>("vorbereitet");
        QTest::addColumn<int>("vorbereitungen");
        QTest::newRow("behalten") << true << 1;
        QTest::newRow("Weg des Treibers") << false << 12;
    }

    void einmalVorbereitet()
    {
        QFETCH(bool, vorbereitet);
        QFETCH(int, vorbereitungen);
        Umgebung u;
        u.Tabelle();
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen(vorbereitet);
        QVERIFY(f->VerbindungSteht());
        for (int tore = 3; tore < 13; ++tore) {
            Spielzeile z;
            z.torelinks = QString::number(tore);
            u.Spiel(z);
            QVERIFY(u.ProcUndWarten("TOR1"));
            QCOMPARE(f->LToreRechts->text(), QString::number(tore));
        }
        QCOMPARE(f->IBQTore.Vorbereitungen(), vorbereitungen);
        if (vorbereitet)
            QCOMPARE(f->IBQTabellenAnzeige.Vorbereitungen(), 1);
    }

    // All that one event makes the board read is one transaction; the driver's way needs
    // one for every select.
    void eineTransaktionJeEreignis_data()
    {
        QTest::addColumn<QString>("ereignis");
        QTest::addColumn<bool>("vorbereitet");
        QTest::addColumn<int>("transaktionen");
        for (const char* e : {"Tor1", "Spielstart1", "StopZeit1", "Spielende1"})
            QTest::addRow("%s", e) << e << true << 1;
        // The goal's row and the standings (Blitztabelle "1").
        QTest::newRow("Tor1, Weg des Treibers") << "Tor1" << false << 2;
        // Caption, row, two logos, standings.
        QTest::newRow("Spielstart1, Weg des Treibers") << "Spielstart1" << false << 5;
        QTest::newRow("StartZeit1 liest nichts") << "StartZeit1" << true << 0;
    }

    void eineTransaktionJeEreignis()
    {
        QFETCH(QString, ereignis);
        QFETCH(bool, vorbereitet);
        QFETCH(int, transaktionen);
        // No check of the connection in between.
        TFormTarvelSpiel::PruefIntervallMs = 600000;
        Umgebung u;
        u.Sql("update optionen set blitztabelle='1', lvinbild='0'");
        u.Blob("update vereine set grafikblob=:daten where vereine_id in ('1', '5')", bildDaten("PNG"));
        u.Tabelle();
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen(vorbereitet);
        QVERIFY(f->VerbindungSteht());
        Transaktionszaehler zaehler(u);
        QVERIFY(u.EreignisUndWarten(ereignis));
        QCOMPARE(zaehler.SeitherOhne(1), qint64(transaktionen));
        QCOMPARE(f->LToreRechts->text(), QString("2"));
    }

    // The server restarted, or the attachment cut by the server: the board attaches anew,
    // prepares its selects anew there, and shows the next goal.
    void naechstesTorNachNeuanmeldung_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::newRow("Server neu gestartet") << "neustart";
        QTest::newRow("Anbindung getrennt") << "trennen";
    }

    void naechstesTorNachNeuanmeldung()
    {
        QFETCH(QString, fall);
        TFormTarvelSpiel::PruefIntervallMs = 200;
        TFormTarvelSpiel::WiederholIntervallMs = 100;
        Umgebung u(Testhilfe::Inhalt::Beispiel, Testhilfe::Server::Eigener);
        QVERIFY(u.ordner.Ok());
        u.Tabelle();
        u.Spiel(Spielzeile{});
        auto f = u.Oeffnen();
        QVERIFY(f->VerbindungSteht());
        Spielzeile z;
        z.torelinks = "3";
        u.Spiel(z);
        QVERIFY(u.ProcUndWarten("TOR1"));
        QCOMPARE(f->LToreRechts->text(), QString("3"));
        QCOMPARE(f->IBQTore.Vorbereitungen(), 1);
        const quint64 anmeldungen = u.dm.IBDBTarvel.Anmeldungen();

        if (fall == "neustart") {
            QVERIFY(u.ordner.ServerAnhalten());
            QTRY_VERIFY_WITH_TIMEOUT(!f->VerbindungSteht(), 5000);
            QVERIFY(u.ordner.ServerStarten());
        } else {
            const QString anbindung =
                Testhilfe::Werte(u.dm.IBDBTarvel, "select current_connection from rdb$database").value(0);
            u.Sql("delete from mon$attachments where mon$attachment_id = " + anbindung);
        }
        // Noticed by the check of the connection, and attached anew.
        QTRY_COMPARE_WITH_TIMEOUT(u.dm.IBDBTarvel.Anmeldungen(), anmeldungen + 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(f->VerbindungSteht(), 10000);

        z.torelinks = "4";
        u.Spiel(z);
        QVERIFY(u.ProcUndWarten("TOR1"));
        QCOMPARE(f->LToreRechts->text(), QString("4"));
        QCOMPARE(f->IBQTore.Vorbereitungen(), 2);
        QVERIFY(f->IBQTore.VorbereitetBehalten);
        f->close();
    }
};

int main(int argc, char* argv[])
{
    TAnwendung app(argc, argv);
    TstAnzeigeLesen t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_anzeige_lesen.moc"
