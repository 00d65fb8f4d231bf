/*
 * Watches modal dialogs by polling QApplication::activeModalWidget from Qt timers, which keep
 * firing while the code under test blocks in a dialog's own event loop. Aufnehmen reads what a
 * dialog shows and Druecken answers it. BeiModal handles one dialog; TJederDialog, TAntworter and
 * TWaechter keep watching for as long as they live.
 */
#include "dialoghilfe.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>

#include <memory>

namespace Testhilfe {

QPointer<QTimer> BeiModal(std::function<bool(QWidget*)> passt, std::function<void(QWidget*)> aktion)
{
    // Parented to qApp, so a timer whose watch never ends is still deleted with the application.
    auto* timer = new QTimer(qApp);
    // Shared because the lambda captures by value; 500 misses at 10 ms give the five seconds.
    auto versuche = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !passt(w)) {
            if (++*versuche > 500) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        // Stopped before aktion runs, since aktion may open a nested event loop in which the timer
        // would fire again on the same dialog.
        timer->stop();
        timer->deleteLater();
        aktion(w);
    });
    timer->start(10);
    return timer;
}

Dialog Aufnehmen(QWidget* w)
{
    Dialog d{w->windowTitle(), {}, QString::fromLatin1(w->metaObject()->className())};
    // The first named label that exists wins, and a filled d.Text skips the later sources.
    for (const char* name : {"LFehler", "LLoeschAbfrage"})
        if (auto* l = w->findChild<QLabel*>(QString::fromLatin1(name)); l && d.Text.isEmpty()) {
            d.Text = l->text();
            // The message windows have a label of fixed size: a text that needs more lines
            // than it holds is cut off on the screen.
            if (l->wordWrap() && l->heightForWidth(l->width()) > l->height())
                d.Text += QStringLiteral(" <abgeschnitten>");
        }
    if (auto* box = qobject_cast<QMessageBox*>(w); box && d.Text.isEmpty())
        d.Text = box->text();
    if (d.Text.isEmpty())
        if (auto* l = w->findChild<QLabel*>())
            d.Text = l->text();
    return d;
}

void Druecken(QWidget* w, const QString& knopf)
{
    if (knopf == "<Esc>" || knopf == "<Enter>") {
        const int taste = knopf == "<Esc>" ? Qt::Key_Escape : Qt::Key_Return;
        // The key goes to the focused child if it lies inside the dialog, as a user's key press
        // would; otherwise it goes to the dialog itself.
        QWidget* ziel = QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget())
                            ? QApplication::focusWidget()
                            : w;
        QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier);
        QApplication::sendEvent(ziel, &druck);
        return;
    }
    if (knopf == "<Schliessen>") {
        w->close();
        return;
    }
    QString gesucht = knopf;
    // Mnemonic '&' is dropped on both sides, so "Ja" matches "&Ja". Hidden buttons never match.
    gesucht.remove('&');
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        QString t = b->text();
        if (t.remove('&') == gesucht && b->isVisible()) {
            b->click();
            return;
        }
    }
    w->close(); // no such button: do not hang the test
}

void DialogBeantworten(QList<Dialog>* protokoll, const QString& knopf)
{
    BeiModal([](QWidget*) { return true; },
             [=](QWidget* w) {
                 if (protokoll)
                     protokoll->append(Aufnehmen(w));
                 Druecken(w, knopf);
             });
}

TJederDialog::TJederDialog(std::function<void(QWidget*)> handlung)
{
    // A dialog that handlung leaves open is handed to it again every 10 ms, and only destruction
    // stops the timer.
    QObject::connect(&m_timer, &QTimer::timeout, [handlung = std::move(handlung)] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible())
            handlung(w);
    });
    m_timer.start(10);
}

TAntworter::TAntworter()
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, [this] { pruefen(); });
    m_timer.start();
}

QStringList TAntworter::Texte() const
{
    QStringList t;
    for (const Dialog& d : Dialoge)
        t << d.Caption + " | " + d.Text;
    return t;
}

void TAntworter::pruefen()
{
    QWidget* w = QApplication::activeModalWidget();
    if (w && w->inherits("TFormFehler")) {
        // The timer is paused while it answers, so a loop nested in click() cannot call pruefen
        // again for the same dialog.
        m_timer.stop();
        Dialoge.append(Aufnehmen(w));
        auto* knopf = w->findChild<QAbstractButton*>(QStringLiteral("BitBtnAbbrechen"));
        Knoepfe << knopf->text();
        knopf->click();
        m_timer.start();
    } else if (w && w->inherits("TFormLoeschAbfrage")) {
        m_timer.stop();
        Dialoge.append(Aufnehmen(w));
        QString antwort = Antworten.isEmpty() ? QStringLiteral("&Nein") : Antworten.takeFirst();
        // Any other entry becomes "&Nein", so an unexpected answer never clicks a different
        // button.
        if (antwort != QLatin1String("&Ja") && antwort != QLatin1String("<Esc>") &&
            antwort != QLatin1String("<Schliessen>"))
            antwort = QStringLiteral("&Nein");
        Druecken(w, antwort);
        m_timer.start();
    }
}

TWaechter::TWaechter(const char* ausser) : m_ausser(ausser)
{
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && m_ausser && w->inherits(m_ausser))
            w = nullptr;
        // A changed window or no window restarts the count; m_letztes is a QPointer, so a deleted
        // window reads as null.
        if (!w || w != m_letztes) {
            m_letztes = w;
            m_mal = 0;
            return;
        }
        // 30 ticks of 50 ms: a window unchanged for 1.5 s is recorded and closed, and the count
        // restarts in case it stays open.
        if (++m_mal >= 30) {
            Ungebeten << w->windowTitle();
            w->close();
            m_mal = 0;
        }
    });
    m_timer.start();
}

} // namespace Testhilfe
