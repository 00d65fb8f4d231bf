// The time corrections: the dialog's checks against the competition's length of a half,
// and the three commands of the game screen with what they change on screen, in the
// database and in the next countdown.
//
// Sample match day, game 3: 7 minutes per half; the injury time is set to 2 and the
// break to 1 minute by init().
#include "anwendung.h"
#include "dialoghilfe.h"
#include "dmtarvelspiel.h"
#include "formspielkorrekturen.h"
#include "formspielen.h"
#include "tst_formspielen_hilfe.h"
#include "stil/stil.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace SpielTest;
using Testhilfe::TAntworter;

namespace {

using Liste = QStringList;

const QString Maximum = QStringLiteral("Spielzeit Meldung | Spielzeit überschreitet das Maximum!!!");
const QString Minuten = QStringLiteral("Spielzeit Meldung | Minuten sind NICHT korrekt!!!");
const QString Sekunden = QStringLiteral("Spielzeit Meldung | Sekunden sind NICHT korrekt!!!");
const QString Waechter =
    QStringLiteral("Fehler-Meldung | Korrekturen können NUR vorgenommen werden, wenn die Zeit angehalten wurde !!!");

void doppelklick(QWidget* w)
{
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Types a text into an edit as the operator does.
void tippen(QLineEdit* e, const QString& text)
{
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
}

// The rows of a button's picture that carry a glyph, top to bottom, each as the number of
// its pixels that stand out clearly from the face beside the glyph (the border left out).
QList<int> pfeilZeilen(const QImage& bild)
{
    const int rand = 2;
    const int flaeche = QColor(bild.pixel(rand, bild.height() / 2)).lightness();
    QList<int> breiten;
    for (int y = rand; y < bild.height() - rand; ++y) {
        int n = 0;
        for (int x = rand; x < bild.width() - rand; ++x)
            n += std::abs(QColor(bild.pixel(x, y)).lightness() - flaeche) > 60 ? 1 : 0;
        if (n > 0)
            breiten << n;
    }
    return breiten;
}

} // namespace

class TstFormspielkorrekturen : public TSpielTestBasis {
    Q_OBJECT

    std::unique_ptr<TSpielenMitProtokoll> oeffnen()
    {
        auto f = SpielOeffnen<TSpielenMitProtokoll>(QStringLiteral("3"));
        m_db->ProtokollLeeren();
        return f;
    }

    // A dialog as the command shows it, with S from the competition, shown without a
    // loop of its own so that the test can type into it.
    std::unique_ptr<TFormspielkorrekturen> dialog(int m, int s)
    {
        m_dm->IBQSpielzeit.ParamText("Wettbewerb", "1");
        m_dm->IBQSpielzeit.Open();
        auto d = std::make_unique<TFormspielkorrekturen>();
        d->UpDownMinuten->SetPosition(m);
        d->UpDownSekunden->SetPosition(s);
        d->show();
        return d;
    }

    // Runs a command; when the correction dialog opens, types the value and presses the
    // button. The captions of the correction dialogs that opened are returned.
    QStringList befehl(const std::function<void()>& ausloesen, const QString& m, const QString& s,
                       const QString& knopf = "OK")
    {
        auto titel = std::make_shared<QStringList>();
        Testhilfe::ImDialog<TFormspielkorrekturen>([=](TFormspielkorrekturen* d) {
            *titel << d->windowTitle();
            tippen(d->EMinuten, m);
            tippen(d->ESekunden, s);
            (knopf == "OK" ? d->BitBtnOK : d->BitBtnAbbrechen)->click();
        });
        ausloesen();
        QTest::qWait(20);
        return *titel;
    }

private slots:
    void initTestCase() { SpielDatenbankAnlegen(); }

    void cleanupTestCase() { DatenbankSchliessen(); }

    void init()
    {
        m_db->Sql({
            "delete from anzeigetore",
            "update spiele set tore1 = '', tore2 = '', gespielt = 'N' where spiel_id = '3'",
            "update optionen set blitztabelle = '0', protokolltore = '0', gedreht1 = 0",
            "update tarvelspiel set liveupload = '0'",
            "update wettbewerb set anzeigeinspiel = '1', verletzungszeit = '2', pausenzeit = '1'",
            "update disziplin set spielzeit = 7",
            "delete from protokoll",
        });
        SoundGesetzt = false;
        TestVorbereiten();
    }

    void cleanup() { TestAbschliessen(); }

    // --- The dialog ---

    void aufbau()
    {
        auto d = dialog(4, 9);
        QCOMPARE(d->LMinuten->text(), QString("Minuten:"));
        QCOMPARE(d->LSekunden->text(), QString("Sekunden:"));
        QCOMPARE(d->LMinuten->buddy(), static_cast<QWidget*>(d->EMinuten));
        QCOMPARE(d->EMinuten->text(), QString("4"));
        QCOMPARE(d->ESekunden->text(), QString("9"));
        QCOMPARE(d->UpDownMinuten->Max(), 7);
        QCOMPARE(d->UpDownSekunden->Max(), 59);
        QCOMPARE(d->BitBtnOK->text(), QString("OK"));
        QVERIFY(d->BitBtnOK->isDefault());
        QCOMPARE(d->BitBtnAbbrechen->text(), QString("&Abbrechen"));
        // Only digits can be typed, one for the minutes, two for the seconds.
        tippen(d->EMinuten, "a12");
        QCOMPARE(d->EMinuten->text(), QString("1"));
        tippen(d->ESekunden, "x4-56");
        QCOMPARE(d->ESekunden->text(), QString("45"));
        d->close();
    }

    // S = 7: the check, in its order, and the positions handed back.
    void pruefung_data()
    {
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("s");
        QTest::addColumn<QStringList>("meldungen");
        QTest::addColumn<int>("minuten");
        QTest::addColumn<int>("sekunden");
        QTest::newRow("7:00 the largest") << "7" << "00" << Liste{} << 7 << 0;
        QTest::newRow("7:01") << "7" << "01" << Liste{Maximum} << -1 << -1;
        QTest::newRow("8:00") << "8" << "00" << Liste{Maximum} << -1 << -1;
        QTest::newRow("6:59") << "6" << "59" << Liste{} << 6 << 59;
        QTest::newRow("0:00") << "0" << "0" << Liste{} << 0 << 0;
        QTest::newRow("3:5") << "3" << "5" << Liste{} << 3 << 5;
        QTest::newRow("seconds above 59 refused") << "2" << "75" << Liste{Sekunden} << -1 << -1;
        QTest::newRow("2:60") << "2" << "60" << Liste{Sekunden} << -1 << -1;
        QTest::newRow("0:99") << "0" << "99" << Liste{Sekunden} << -1 << -1;
        QTest::newRow("0:59 the largest seconds") << "0" << "59" << Liste{} << 0 << 59;
        QTest::newRow("7:75") << "7" << "75" << Liste{Maximum} << -1 << -1;
        // The edits take only digits, one for the minutes and two for the seconds.
        QTest::newRow("99:00 typed, 9:00") << "99" << "00" << Liste{Maximum} << -1 << -1;
        QTest::newRow("minus typed, 3:05") << "3" << "-5" << Liste{} << 3 << 5;
        QTest::newRow("letters typed, no seconds") << "3" << "ab" << Liste{Sekunden} << -1 << -1;
        QTest::newRow("both empty") << "" << "" << Liste{Minuten} << -1 << -1;
        QTest::newRow("minutes empty") << "" << "30" << Liste{Minuten} << -1 << -1;
        QTest::newRow("seconds empty") << "3" << "" << Liste{Sekunden} << -1 << -1;
        QTest::newRow("9 minutes empty seconds") << "9" << "" << Liste{Sekunden} << -1 << -1;
    }
    void pruefung()
    {
        QFETCH(QString, m);
        QFETCH(QString, s);
        QFETCH(QStringList, meldungen);
        QFETCH(int, minuten);
        QFETCH(int, sekunden);
        TAntworter antworter;
        auto d = dialog(1, 0);
        tippen(d->EMinuten, m);
        tippen(d->ESekunden, s);
        const QString getippt = d->EMinuten->text() + ":" + d->ESekunden->text();
        d->BitBtnOK->click();
        QCOMPARE(antworter.Texte(), meldungen);
        if (minuten < 0) {
            QVERIFY(d->isVisible());
            QCOMPARE(d->result(), 0);
            // A refused value stays as typed.
            QCOMPARE(d->EMinuten->text() + ":" + d->ESekunden->text(), getippt);
            d->close();
            return;
        }
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(TFormspielkorrekturen::mrOk));
        QCOMPARE(d->UpDownMinuten->Position(), minuten);
        QCOMPARE(d->UpDownSekunden->Position(), sekunden);
    }

    // Both empty: the minutes first; once they are filled, the seconds.
    void leereFelderNacheinander()
    {
        TAntworter antworter;
        auto d = dialog(5, 0);
        tippen(d->EMinuten, "");
        tippen(d->ESekunden, "");
        d->BitBtnOK->click();
        QCOMPARE(antworter.Texte(), Liste{Minuten});
        tippen(d->EMinuten, "5");
        d->BitBtnOK->click();
        QCOMPARE(antworter.Texte(), (Liste{Minuten, Sekunden}));
        tippen(d->ESekunden, "0");
        d->BitBtnOK->click();
        QCOMPARE(antworter.Dialoge.size(), 2);
        QCOMPARE(d->result(), int(TFormspielkorrekturen::mrOk));
    }

    // A break of 10:00 with S = 7 shows whole, cannot be confirmed unchanged, and the
    // down arrow brings it within the range.
    void ueberDemMaximum()
    {
        TAntworter antworter;
        auto d = dialog(10, 0);
        QCOMPARE(d->EMinuten->text(), QString("10"));
        d->BitBtnOK->click();
        QCOMPARE(antworter.Texte(), Liste{Maximum});
        QVERIFY(d->isVisible());
        d->UpDownMinuten->Runter->click();
        QCOMPARE(d->EMinuten->text(), QString("7"));
        d->UpDownMinuten->Hoch->click();
        QCOMPARE(d->EMinuten->text(), QString("7"));
        d->BitBtnOK->click();
        QCOMPARE(antworter.Dialoge.size(), 1);
        QCOMPARE(d->UpDownMinuten->Position(), 7);
        // The seconds step within 0..59, also with the arrow keys.
        auto e = dialog(0, 59);
        e->UpDownSekunden->Hoch->click();
        QCOMPARE(e->ESekunden->text(), QString("59"));
        QTest::keyClick(e->ESekunden, Qt::Key_Down);
        QCOMPARE(e->ESekunden->text(), QString("58"));
        e->UpDownMinuten->Runter->click();
        QCOMPARE(e->EMinuten->text(), QString("0"));
        QCOMPARE(e->UpDownSekunden->Position(), 58);
        e->close();
    }

    // The length of a half is the competition's.
    void andereSpielzeit()
    {
        m_db->Sql({"update disziplin set spielzeit = 5"});
        TAntworter antworter;
        auto d = dialog(5, 0);
        QCOMPARE(d->Spielzeit(), 5);
        tippen(d->EMinuten, "6");
        tippen(d->ESekunden, "0");
        d->BitBtnOK->click();
        QCOMPARE(antworter.Texte(), Liste{Maximum});
        tippen(d->EMinuten, "5");
        d->BitBtnOK->click();
        QCOMPARE(d->result(), int(TFormspielkorrekturen::mrOk));
    }

    // --- The commands of the game screen ---

    // Each clock by its menu entry and by a double-click on its label: caption, label,
    // fields, and what reaches the database (only the remaining time, with SPIELSTART1).
    void befehle_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<QString>("uhr");
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("anzeige");
        QTest::addColumn<QStringList>("protokoll");
        const Liste neu = TorZeile("1 3:5 5-1 0:0") + Liste{"SPIELSTART1"};
        for (const char* weg : {"Menü", "Doppelklick"}) {
            const QString w = QString::fromLatin1(weg);
            QTest::newRow(qPrintable(w + " Restspielzeit"))
                << w << "Restspielzeit" << "OK" << "Korrektur Restspielzeit" << "3:05" << neu;
            QTest::newRow(qPrintable(w + " Verletzungszeit"))
                << w << "VLZeitrechts" << "OK" << "Korrektur Verletzungszeit" << "3:05" << Liste{};
            QTest::newRow(qPrintable(w + " Pausenzeit"))
                << w << "Pausenzeit" << "OK" << "Korrektur Pausenzeit" << "3:05" << Liste{};
        }
        QTest::newRow("Restspielzeit abgebrochen")
            << "Menü" << "Restspielzeit" << "Abbrechen" << "Korrektur Restspielzeit" << "7:00" << Liste{};
        QTest::newRow("Verletzungszeit abgebrochen")
            << "Menü" << "VLZeitrechts" << "Abbrechen" << "Korrektur Verletzungszeit" << "2:00" << Liste{};
        QTest::newRow("Pausenzeit abgebrochen")
            << "Doppelklick" << "Pausenzeit" << "Abbrechen" << "Korrektur Pausenzeit" << "1:00" << Liste{};
    }
    void befehle()
    {
        QFETCH(QString, weg);
        QFETCH(QString, uhr);
        QFETCH(QString, knopf);
        QFETCH(QString, titel);
        QFETCH(QString, anzeige);
        QFETCH(QStringList, protokoll);
        auto f = oeffnen();
        QLabel* label = uhr == "Restspielzeit" ? f->STSpielzeit
                        : uhr == "VLZeitrechts" ? f->STVLZeitrechts
                                                : f->STPausenZeit;
        const QStringList titel2 = befehl(
            [&] {
                if (weg == "Menü")
                    f->findChild<QAction*>(uhr)->trigger();
                else
                    doppelklick(label);
            },
            "3", "5", knopf);
        QCOMPARE(titel2, QStringList{titel});
        QCOMPARE(label->text(), anzeige);
        QCOMPARE(m_db->Protokoll(), protokoll);
        const bool ok = knopf == "OK";
        QCOMPARE(f->MVLRechts, uhr == "VLZeitrechts" && ok ? 3 : 2);
        QCOMPARE(f->SVLRechts, uhr == "VLZeitrechts" && ok ? 5 : 0);
        QCOMPARE(f->MPausenZeit, uhr == "Pausenzeit" && ok ? 3 : 1);
        QCOMPARE(f->SPausenZeit, uhr == "Pausenzeit" && ok ? 5 : 0);
        // The other clocks' labels stay.
        if (uhr != "Restspielzeit")
            QCOMPARE(f->STSpielzeit->text(), QString("7:00"));
        QVERIFY(f->SBAnhalten->isChecked());
        QCOMPARE(m_fehler, QStringList());
    }

    // A value beyond the range is refused for every clock: the message, the dialog stays
    // open with the value as typed, and after Abbrechen the clock is as it was.
    void ausserhalbDesBereichs_data()
    {
        QTest::addColumn<QString>("uhr");
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("meldung");
        for (const char* uhr : {"Restspielzeit", "VLZeitrechts", "Pausenzeit"}) {
            QTest::addRow("%s 2:60", uhr) << uhr << "2" << "60" << Sekunden;
            QTest::addRow("%s 6:99", uhr) << uhr << "6" << "99" << Sekunden;
            QTest::addRow("%s 8:00", uhr) << uhr << "8" << "00" << Maximum;
            QTest::addRow("%s no minutes", uhr) << uhr << "" << "10" << Minuten;
        }
    }
    void ausserhalbDesBereichs()
    {
        QFETCH(QString, uhr);
        QFETCH(QString, m);
        QFETCH(QString, s);
        QFETCH(QString, meldung);
        auto f = oeffnen();
        const auto uhren = [&] {
            return QStringList{f->STSpielzeit->text(), f->STVLZeitrechts->text(), f->STPausenZeit->text(),
                               QString("%1:%2 %3:%4").arg(f->MVLRechts).arg(f->SVLRechts).arg(f->MPausenZeit)
                                   .arg(f->SPausenZeit)};
        };
        const QStringList vorher = uhren();
        TAntworter antworter;
        auto gesehen = std::make_shared<QStringList>();
        Testhilfe::ImDialog<TFormspielkorrekturen>([=](TFormspielkorrekturen* d) {
            tippen(d->EMinuten, m);
            tippen(d->ESekunden, s);
            d->BitBtnOK->click();
            *gesehen << (d->isVisible() ? "offen" : "zu") << d->EMinuten->text() + ":" + d->ESekunden->text();
            if (d->isVisible())
                d->BitBtnAbbrechen->click();
        });
        f->findChild<QAction*>(uhr)->trigger();
        QTest::qWait(20);
        QCOMPARE(antworter.Texte(), Liste{meldung});
        QCOMPARE(*gesehen, (Liste{"offen", m + ":" + s}));
        QCOMPARE(uhren(), vorher);
        QCOMPARE(m_db->Protokoll(), Liste{});
        QCOMPARE(m_fehler, QStringList());
    }

    // While any clock runs, every correction is refused with the guard and no dialog.
    void nurBeiStillstand_data()
    {
        QTest::addColumn<QString>("laeuft");
        QTest::addColumn<QString>("befehl");
        for (const char* laeuft : {"SBStarten", "SBVLZeitrechts", "SBHalbzeit"})
            for (const char* befehl : {"Restspielzeit", "VLZeitrechts", "Pausenzeit"})
                QTest::newRow(qPrintable(QString("%1 %2").arg(laeuft, befehl))) << laeuft << befehl;
    }
    void nurBeiStillstand()
    {
        QFETCH(QString, laeuft);
        QFETCH(QString, befehl);
        auto f = oeffnen();
        f->findChild<QToolButton*>(laeuft)->click();
        m_db->ProtokollLeeren();
        const QString vorher = f->STSpielzeit->text() + f->STVLZeitrechts->text() + f->STPausenZeit->text();
        TAntworter antworter;
        // A correction dialog would be left unanswered and fail the test.
        f->findChild<QAction*>(befehl)->trigger();
        QCOMPARE(antworter.Texte(), Liste{Waechter});
        QCOMPARE(f->STSpielzeit->text() + f->STVLZeitrechts->text() + f->STPausenZeit->text(), vorher);
        QCOMPARE(m_db->Protokoll(), Liste{});
        QVERIFY(f->findChild<QToolButton*>(laeuft)->isChecked());
        f->AnhaltenClick();
    }

    // The next start counts down from the corrected remaining time.
    void korrigierteRestzeitLaeuft()
    {
        auto f = oeffnen();
        befehl([&] { f->RestspielzeitClick(); }, "3", "05");
        m_db->ProtokollLeeren();
        f->SBStarten->click();
        QCOMPARE(f->LaufLaenge(), 186'000u);
        AufZeit(*f, 300);
        f->TimerEvent();
        QCOMPARE(f->STSpielzeit->text(), QString("3:05"));
        AufZeit(*f, 1'300);
        f->TimerEvent();
        QCOMPARE(f->STSpielzeit->text(), QString("3:04"));
        f->SBAnhalten->click();
        QCOMPARE(m_db->Protokoll(), Liste{"STARTZEIT1"} + TorZeile("1 3:4 5-1 0:0") + Liste{"STOPZEIT1"});
    }

    // A remaining time corrected to 0:00 and started ends at the next tick with the sound.
    void nullNullGibtEndton()
    {
        SoundVorhanden = true;
        auto f = oeffnen();
        befehl([&] { f->RestspielzeitClick(); }, "0", "00");
        QCOMPARE(f->STSpielzeit->text(), QString("0:00"));
        m_db->ProtokollLeeren();
        m_ton.Aufrufe.clear();
        f->SBStarten->click();
        QCOMPARE(f->LaufLaenge(), 1'000u);
        QCOMPARE(m_ton.Anzahl("Abspielen"), 0);
        // The start adds a second, shown rounded down: the first tick ends the clock.
        AufZeit(*f, 300);
        f->TimerEvent();
        QCOMPARE(f->STSpielzeit->text(), QString("0:00"));
        QCOMPARE(m_ton.Anzahl("Abspielen"), 1);
        QVERIFY(f->SBAnhalten->isChecked());
        QCOMPARE(m_db->Protokoll(), Liste{"STARTZEIT1"} + TorZeile("1 0:0 5-1 0:0") + Liste{"STOPZEIT1"});
    }

    // The injury correction writes nothing and times the next injury clock; the game
    // clock's next start sets the competition's injury time again.
    void verletzungszeitBisZumSpielstart()
    {
        auto f = oeffnen();
        befehl([&] { f->VLZeitClick(); }, "0", "30");
        QCOMPARE(f->STVLZeitrechts->text(), QString("0:30"));
        QCOMPARE(m_db->Protokoll(), Liste{});
        f->SBVLZeitrechts->click();
        QCOMPARE(f->LaufLaenge(), 30'000u);
        f->SBAnhalten->click();
        QCOMPARE(f->STVLZeitrechts->text(), QString("0:30"));
        f->SBStarten->click();
        QCOMPARE(f->STVLZeitrechts->text(), QString("2:00"));
        QCOMPARE(f->MVLRechts, 2);
        f->SBAnhalten->click();
    }

    // The break clock's next start counts from the corrected break (plus the added second).
    void pausenzeitNaechsterStart()
    {
        auto f = oeffnen();
        befehl([&] { f->PausenzeitClick(); }, "0", "45");
        m_db->ProtokollLeeren();
        f->SBHalbzeit->click();
        QCOMPARE(f->LaufLaenge(), 46'000u);
        AufZeit(*f, 1'500);
        f->TimerEvent();
        QCOMPARE(f->STPausenZeit->text(), QString("0:44"));
        f->SBAnhalten->click();
    }

    // Last: it leaves the program's style on the application. Under the style each arrow
    // button shows its arrow: a glyph that stands out from the button's face, wide at
    // the bottom for up and at the top for down.
    void pfeileImStil()
    {
        QVERIFY(Stil::Anwenden(*qApp, Stil::AmethystKamri));
        auto d = dialog(3, 5);
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        for (auto* u : {d->UpDownMinuten, d->UpDownSekunden}) {
            for (QToolButton* b : {u->Hoch, u->Runter}) {
                const QList<int> breiten = pfeilZeilen(b->grab().toImage());
                const QString wer = u->objectName() + " " + b->objectName();
                QVERIFY2(breiten.size() >= 2, qPrintable(wer + ": no arrow to be seen"));
                if (b == u->Hoch)
                    QVERIFY2(breiten.first() < breiten.last(), qPrintable(wer + ": not an up arrow"));
                else
                    QVERIFY2(breiten.first() > breiten.last(), qPrintable(wer + ": not a down arrow"));
            }
        }
        d->close();
    }
};

QTEST_MAIN(TstFormspielkorrekturen)

#include "tst_formspielkorrekturen.moc"
