/*
 * Checks the error message dialog TFormFehler: the result each way of closing it returns, what Esc
 * does once the OK button is set, its default texts and size, where its label sits for short and
 * long text in both variants, and where it appears when its owner window was never shown. The
 * result tests hand Testhilfe::DialogBeantworten a log list and an action before calling
 * TFormFehler::Zeigen, then expect exactly one logged dialog carrying the caption and text that
 * were passed in.
 */
#include "formfehler.h"
#include "testhilfe.h"

#include <QLabel>
#include <QScreen>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

class TstFormFehler : public QObject {
    Q_OBJECT
private slots:
    void ergebnisseDerKnoepfe_data()
    {
        QTest::addColumn<bool>("okKnopf");
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<int>("ergebnis");
        // Every way out other than OK or Enter yields 2, while OK and Enter yield 1; the okKnopf
        // column selects which button the dialog shows.
        QTest::newRow("Abbrechen") << false << "Abbrechen" << 2;
        QTest::newRow("Esc beim Abbrechen-Knopf") << false << "<Esc>" << 2;
        QTest::newRow("Schliessfeld") << false << "<Schliessen>" << 2;
        QTest::newRow("OK") << true << "OK" << 1;
        QTest::newRow("Enter beim OK-Knopf") << true << "<Enter>" << 1;
        // The close box returns 2 even when the OK button is set, so closing the window never
        // counts as OK.
        QTest::newRow("Schliessfeld beim OK-Knopf") << true << "<Schliessen>" << 2;
    }
    void ergebnisseDerKnoepfe()
    {
        QFETCH(bool, okKnopf);
        QFETCH(QString, aktion);
        QFETCH(int, ergebnis);
        QList<Testhilfe::Dialog> protokoll;
        Testhilfe::DialogBeantworten(&protokoll, aktion);
        QCOMPARE(TFormFehler::Zeigen(nullptr, "Anzeige Starten   ---   Meldung", "Die Anzeige ist bereits gestartet !", okKnopf),
                 ergebnis);
        QCOMPARE(protokoll.size(), 1);
        QCOMPARE(protokoll[0].Caption, QString("Anzeige Starten   ---   Meldung"));
        QCOMPARE(protokoll[0].Text, QString("Die Anzeige ist bereits gestartet !"));
    }

    // With the OK button set, Esc leaves the dialog open, unlike the row at 129 where Esc on the
    // cancel button ends it with 2.
    void escBeimOkKnopfSchliesstNicht()
    {
        TFormFehler f;
        f.SetzeOkKnopf();
        f.show();
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(f.isVisible());
    }

    void vorgaben()
    {
        TFormFehler f;
        QCOMPARE(f.windowTitle(), QString("Fehler-Meldung"));
        QCOMPARE(f.LFehler->text(), QString("Diese Funktion ist mit diesen Daten   N I C H T   erlaubt"));
        QCOMPARE(f.BitBtnAbbrechen->text(), QString("Abbrechen"));
        // The dialog starts at a fixed 698 x 234 size.
        QCOMPARE(f.size(), QSize(698, 234));
        f.show();
        // The SBTeamViewer button stays hidden even after the dialog is shown.
        QVERIFY(!f.SBTeamViewer->isVisible());
    }

    void textlageNachBreite_data()
    {
        QTest::addColumn<int>("variante");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("oben");
        QTest::addColumn<int>("hoehe");
        const QString lang = "Der Tarvel Kalvoro muss erst neu heruntergeladen und das Setup ausgeführt werden !";
        // A short text puts the label at y 67 with height 52, and a long text that wraps to two
        // lines moves it up to 60 at the same height, while the Glimmtafel variant keeps 67 and a
        // one-line height of 20 even for the long text.
        QTest::newRow("kurz") << 0 << "Kurz." << 67 << 52;
        QTest::newRow("lang, zwei Zeilen") << 0 << lang << 60 << 52;
        QTest::newRow("Anzeigeprogramm misst nicht") << 1 << lang << 67 << 20;
    }
    void textlageNachBreite()
    {
        QFETCH(int, variante);
        QFETCH(QString, text);
        QFETCH(int, oben);
        QFETCH(int, hoehe);
        // Variant 1 selects Glimmtafel and 0 selects TarvelSpiel.
        TFormFehler f(nullptr, variante ? TFormFehler::Variante::Glimmtafel : TFormFehler::Variante::TarvelSpiel);
        f.LFehler->setText(text);
        f.show();
        QCOMPARE(f.LFehler->y(), oben);
        QCOMPARE(f.LFehler->height(), hoehe);
    }

    // A message whose owner was never shown (a holder window) stands over the nearest
    // shown window, or on the screen, never off it at the holder's origin.
    void besitzerNieGezeigt_data()
    {
        QTest::addColumn<bool>("sichtbarerVorfahr");
        QTest::newRow("über dem gezeigten Fenster") << true;
        QTest::newRow("auf dem Bildschirm") << false;
    }
    void besitzerNieGezeigt()
    {
        QFETCH(bool, sichtbarerVorfahr);
        QWidget fenster;
        fenster.setGeometry(300, 250, 400, 300);
        if (sichtbarerVorfahr) {
            fenster.show();
            QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        }
        // The holder is a separate top-level window parented to fenster, placed far off the screen
        // at (-900, -900) and never shown.
        QWidget halter(&fenster, Qt::Window); // never shown
        halter.setGeometry(-900, -900, 10, 10);
        TFormFehler f(&halter);
        f.show();
        const QRect bezug = sichtbarerVorfahr ? fenster.frameGeometry() : f.screen()->availableGeometry();
        // Centres may differ by up to 2 pixels, and the failure message carries the dialog's
        // actual coordinate.
        QVERIFY2(qAbs(f.geometry().center().x() - bezug.center().x()) <= 2, qPrintable(QString::number(f.x())));
        QVERIFY2(qAbs(f.geometry().center().y() - bezug.center().y()) <= 2, qPrintable(QString::number(f.y())));
    }
};

QTEST_MAIN(TstFormFehler)
#include "tst_formfehler.moc"
