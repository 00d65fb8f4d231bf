// The keyboard goes back to the window below when a modal dialog closes and nobody else
// takes it (a bare X server has no window manager that would).
#include "anwendung.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {
// Rejects the given dialogs should the step that ends them not come within the time: the
// test then fails instead of hanging in the dialog's loop.
class Notbremse {
public:
    explicit Notbremse(const QList<QDialog*>& dialoge, int ms = 20000)
    {
        m_uhr.setSingleShot(true);
        QObject::connect(&m_uhr, &QTimer::timeout, [this, dialoge] {
            m_gezogen = true;
            for (QDialog* d : dialoge)
                d->reject();
        });
        m_uhr.start(ms);
    }
    bool Gezogen() const { return m_gezogen; }

private:
    QTimer m_uhr;
    bool m_gezogen = false;
};
} // namespace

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
        const Notbremse notbremse({&innen, &aussen});
        QTimer::singleShot(0, &aussen, [&] {
            if (tiefe == 2) {
                // Inside the dialogs' loops a failed check would return before the outer
                // dialog is ended: the wait is bounded, the check comes after the loops.
                QTimer::singleShot(0, &innen, [&] {
                    innen.hide();
                    QApplication::setActiveWindow(nullptr);
                    QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; });
                    erwartetNachInnen = QApplication::activeWindow();
                    aussen.reject();
                });
                innen.exec();
            } else {
                aussen.reject();
            }
        });
        aussen.exec();
        QVERIFY(!notbremse.Gezogen());
        // What a bare X server does: nobody is active once the dialog is gone.
        QApplication::setActiveWindow(nullptr);
        if (tiefe == 2) {
            QVERIFY2(erwartetNachInnen != nullptr, "no window active after the inner dialog closed");
            QCOMPARE(erwartetNachInnen, &aussen);
        }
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
        const Notbremse notbremse({&dialog});
        QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
        dialog.exec();
        QVERIFY(!notbremse.Gezogen());
        anderes.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&anderes));
        QTest::qWait(20);
        QCOMPARE(QApplication::activeWindow(), &anderes);
    }
};

QTEST_MAIN(TstFokusRueckgabe)
#include "tst_fokusrueckgabe.moc"
