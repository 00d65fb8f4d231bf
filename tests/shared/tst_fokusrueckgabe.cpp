// The keyboard goes back to the window below when a modal dialog closes and nobody else
// takes it (a bare X server has no window manager that would).
#include "anwendung.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

class TstFokusRueckgabe : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qApp->installEventFilter(new TFokusRueckgabe(qApp)); }

    // A dialog over the window, one over that dialog, and each closed in turn: the
    // keyboard lands on the window still open below.
    void nachDemDialog_data()
    {
        QTest::addColumn<int>("tiefe");
        QTest::newRow("ein Dialog") << 1;
        QTest::newRow("Dialog über Dialog") << 2;
    }
    void nachDemDialog()
    {
        QFETCH(int, tiefe);
        QWidget fenster;
        auto* feld = new QLineEdit(&fenster);
        fenster.show();
        fenster.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        feld->setFocus();

        QDialog aussen(&fenster);
        QDialog innen(&aussen);
        QWidget* erwartetNachInnen = nullptr;
        QTimer::singleShot(0, &aussen, [&] {
            if (tiefe == 2) {
                QTimer::singleShot(0, &innen, [&] {
                    innen.hide();
                    QApplication::setActiveWindow(nullptr);
                    QTRY_VERIFY(QApplication::activeWindow() != nullptr);
                    erwartetNachInnen = QApplication::activeWindow();
                    aussen.reject();
                });
                innen.exec();
            } else {
                aussen.reject();
            }
        });
        aussen.exec();
        // What a bare X server does: nobody is active once the dialog is gone.
        QApplication::setActiveWindow(nullptr);
        if (tiefe == 2)
            QCOMPARE(erwartetNachInnen, &aussen);
        QTRY_COMPARE(QApplication::activeWindow(), &fenster);
        QCOMPARE(QApplication::focusWidget(), feld);
    }

    // A window someone else made active keeps the keyboard.
    void andererFensterBleibt()
    {
        QWidget fenster;
        fenster.show();
        QWidget anderes;
        anderes.show();
        QDialog dialog(&fenster);
        QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
        dialog.exec();
        anderes.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&anderes));
        QTest::qWait(20);
        QCOMPARE(QApplication::activeWindow(), &anderes);
    }
};

QTEST_MAIN(TstFokusRueckgabe)
#include "tst_fokusrueckgabe.moc"
