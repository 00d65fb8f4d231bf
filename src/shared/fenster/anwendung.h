#pragma once
// The application object of both programs. An exception that leaves an event handler
// ends that operation where it stands; its text is shown in a modal message box and the
// program goes on, with everything committed before it kept.
#include "fehler.h"

#include <QApplication>

#include <functional>

// Gives the keyboard back when a modal dialog closes: without a window manager (a bare X
// server) nobody activates the window below again, and the next keys, a goal key among
// them, would go nowhere. Where a window manager has already done it, this does nothing.
class TFokusRueckgabe : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
};

class TAnwendung : public QApplication {
    Q_OBJECT
public:
    TAnwendung(int& argc, char** argv);
    bool notify(QObject* empfaenger, QEvent* ereignis) override;

    // Shows an error of a command: `was` says what did not happen (see Fehlermeldung); also
    // for callers that catch it themselves.
    static void FehlerZeigen(const TFehler& fehler, const QString& was);
    static void FehlerZeigen(const TFehlermeldung& meldung);
    // Runs `arbeit`; an error it raises ends it where it stands and is shown as above,
    // under `was`.
    static void FehlerAbfangen(const std::function<void()>& arbeit, const QString& was = {});
    // Tests record the texts instead of showing a box.
    static void SetzeFehlerProtokoll(QStringList* protokoll);
};
