// The yes/no dialog: results of its buttons and keys, design, label position.
#include "formloeschabfrage.h"
#include "testhilfe.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Tests the yes/no dialog through its static Fragen call and a directly built instance: return
// values, layout, initial focus and where the question label sits.
class TstFormLoeschAbfrage : public QObject {
    Q_OBJECT
private slots:
    void ergebnisse_data()
    {
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<int>("ergebnis");
        // Fragen returns 6 for Ja; Nein, Esc and Enter (focus starts on Nein) return 7; the close
        // box returns 2.
        QTest::newRow("Ja") << "&Ja" << 6;
        QTest::newRow("Nein") << "&Nein" << 7;
        QTest::newRow("Esc") << "<Esc>" << 7;
        QTest::newRow("Enter, Fokus auf Nein") << "<Enter>" << 7;
        QTest::newRow("Schliessfeld") << "<Schliessen>" << 2;
    }
    void ergebnisse()
    {
        QFETCH(QString, aktion);
        QFETCH(int, ergebnis);
        QList<Testhilfe::Dialog> protokoll;
        Testhilfe::DialogBeantworten(&protokoll, aktion);
        QCOMPARE(TFormLoeschAbfrage::Fragen(nullptr, "Daten Löschen", "Wollen Sie die Daten wirklich löschen?"),
                 ergebnis);
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Caption, QString("Daten Löschen"));
        QCOMPARE(protokoll[0].Text, QString("Wollen Sie die Daten wirklich löschen?"));
        // After Fragen returns, the global FormLoeschAbfrage is null again, so no instance is left
        // behind.
        QCOMPARE(FormLoeschAbfrage, nullptr);
    }

    void enterNachFokusAufJa()
    {
        TFormLoeschAbfrage f;
        f.LLoeschAbfrage->setText("Frage?");
        // The zero-delay timer runs once exec has started its event loop and moves focus to Ja.
        // The result 6 shows that Enter presses the focused button.
        QTimer::singleShot(0, &f, [&f] { f.BitBtnJa->setFocus(); });
        QList<Testhilfe::Dialog> protokoll;
        Testhilfe::DialogBeantworten(&protokoll, "<Enter>");
        QCOMPARE(f.exec(), 6);
    }

    void vorgaben()
    {
        TFormLoeschAbfrage f;
        QCOMPARE(f.windowTitle(), QString(" "));
        QCOMPARE(f.size(), QSize(698, 237));
        QCOMPARE(f.BitBtnJa->text(), QString("&Ja"));
        QCOMPARE(f.BitBtnJa->geometry(), QRect(216, 192, 120, 25));
        QVERIFY(f.BitBtnJa->isDefault());
        QCOMPARE(f.BitBtnNein->text(), QString("&Nein"));
        QCOMPARE(f.BitBtnNein->geometry(), QRect(366, 192, 120, 27));
        QCOMPARE(f.LLoeschAbfrage->geometry(), QRect(72, 67, 577, 49));
        QVERIFY(f.LLoeschAbfrage->wordWrap());
        QVERIFY(!f.TeamViewer);
        f.show();
        QVERIFY(!f.SBTeamViewer->isVisible());
        // On showing, focus starts on Nein, although Ja is the default button.
        QCOMPARE(f.focusWidget(), f.BitBtnNein);
        f.hide();
        f.TeamViewer = true;
        f.show();
        // TeamViewer is read when the dialog is shown, hence the hide and show around changing it.
        QVERIFY(f.SBTeamViewer->isVisible());
    }

    void frageOben_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("oben");
        QTest::newRow("leer") << 0 << 67;
        QTest::newRow("527 passt") << 527 << 67;
        // At 527 the text fits and the label keeps top 67; one more, 528, wraps and moves it up to
        // 62.
        QTest::newRow("528 bricht um") << 528 << 62;
    }
    void frageOben()
    {
        QFETCH(int, breite);
        QFETCH(int, oben);
        QCOMPARE(TFormLoeschAbfrage::FrageOben(breite), oben);
    }

    void frageLageBeimZeigen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lang");
        QTest::newRow("kurz") << "Wollen Sie den Live-Upload starten?" << false;
        QTest::newRow("lang") << "Wollen Sie den Kommissär wirklich löschen? Die Person bleibt erhalten, "
                                 "nur ihre Zuordnung zum Wettbewerb geht verloren."
                              << true;
    }
    void frageLageBeimZeigen()
    {
        QFETCH(QString, text);
        QFETCH(bool, lang);
        QCOMPARE(TFormLoeschAbfrage::TextBreite(text) > 527, lang);
        TFormLoeschAbfrage f;
        f.LLoeschAbfrage->setText(text);
        f.show();
        // Showing the dialog applies the width rule: a text measured wider than 527 moves the
        // label to 62.
        QCOMPARE(f.LLoeschAbfrage->y(), lang ? 62 : 67);
    }
};

QTEST_MAIN(TstFormLoeschAbfrage)
#include "tst_formloeschabfrage.moc"
