#pragma once
// Driving the modal dialogs that the code under test opens: act once on the next dialog
// (of a class, or any), answer every message and yes/no question while it lives, and
// close a dialog that nobody answers so that a failed check never hangs a test.
#include "anwendung.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace Testhilfe {

// What a dialog showed: its caption, the text of its message label and its class.
struct Dialog {
    QString Caption;
    QString Text;
    QString Klasse;
};

// Runs `aktion` once on the first active modal window that `passt` accepts, looking every
// 10 ms for about five seconds. Deleting the returned timer ends the watch early.
QPointer<QTimer> BeiModal(std::function<bool(QWidget*)> passt, std::function<void(QWidget*)> aktion);

// The caption, message text ("LFehler", "LLoeschAbfrage", a message box's text or the first
// label) and class of a dialog; a message its label cannot hold whole ends in
// " <abgeschnitten>".
Dialog Aufnehmen(QWidget* w);

// Acts on a dialog: Knopf is the caption of a button to click ("&Ja", "OK" ...; '&' may be
// left out), or "<Esc>", "<Enter>" or "<Schliessen>". Without such a button the dialog is
// closed, so that the test does not hang.
void Druecken(QWidget* w, const QString& knopf);

// Answers the next modal dialog that opens (within a few seconds): records it in
// `protokoll` (may be null), then acts on it as Druecken does.
void DialogBeantworten(QList<Dialog>* protokoll, const QString& knopf);

// Runs `aktion` on the next modal dialog of class T as soon as it is shown (and its queued
// activation has run); a dialog the action left open is closed afterwards. `gefunden`
// (optional) tells whether the dialog came.
template <class T>
void ImDialog(std::function<void(T*)> aktion, bool* gefunden = nullptr)
{
    if (gefunden)
        *gefunden = false;
    BeiModal([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
             [=](QWidget* w) {
                 if (gefunden)
                     *gefunden = true;
                 QPointer<T> dialog(qobject_cast<T*>(w));
                 QApplication::processEvents();
                 if (dialog)
                     aktion(dialog);
                 if (dialog && dialog->isVisible())
                     dialog->done(0);
             });
}

// While it lives, hands every visible active modal window to `handlung` (looking every
// 10 ms, also while `handlung` waits in a nested dialog); `handlung` must end it.
class TJederDialog {
public:
    explicit TJederDialog(std::function<void(QWidget*)> handlung);

private:
    QTimer m_timer;
};

// While it lives, answers every message dialog (TFormFehler) with its button and every
// yes/no question (TFormLoeschAbfrage) with the next of Antworten ("&Ja", "&Nein", "<Esc>",
// "<Schliessen>"; "&Nein" when none is left).
class TAntworter : public QObject {
public:
    TAntworter();
    QList<Dialog> Dialoge;
    QStringList Knoepfe; // the button of each message dialog
    QStringList Antworten;
    // Each dialog as "caption | text".
    QStringList Texte() const;

private:
    void pruefen();
    QTimer m_timer;
};

// While it lives, closes a modal window that stays unanswered for 1.5 s and records its
// caption, so that a missing or extra dialog fails the test instead of hanging it. A window
// of class `ausser` (e.g. a screen the test itself shows modally) is left alone.
class TWaechter : public QObject {
public:
    explicit TWaechter(const char* ausser = nullptr);
    QStringList Ungebeten;

private:
    QTimer m_timer;
    QPointer<QWidget> m_letztes;
    int m_mal = 0;
    const char* m_ausser;
};

// For a window test's init: the program's error messages go to `fehler` (emptied) and a
// new watcher of class W closes unanswered dialogs.
template <class W>
void UeberwachungBeginnen(QStringList& fehler, std::unique_ptr<W>& waechter)
{
    fehler.clear();
    TAnwendung::SetzeFehlerProtokoll(&fehler);
    waechter = std::make_unique<W>();
}

// For its cleanup: ends the watcher and the error log; an unanswered dialog fails the test.
template <class W>
void UeberwachungBeenden(std::unique_ptr<W>& waechter)
{
    const QStringList ungebeten = waechter->Ungebeten;
    waechter.reset();
    TAnwendung::SetzeFehlerProtokoll(nullptr);
    QVERIFY2(ungebeten.isEmpty(), qPrintable("unanswered dialog: " + ungebeten.join(", ")));
}

} // namespace Testhilfe
