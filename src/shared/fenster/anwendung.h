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
    // `meldungstitel`: the caption of an error whose command names none.
    TAnwendung(int& argc, char** argv, const QString& meldungstitel = QString::fromUtf8(TarvelSpielMeldung));
    bool notify(QObject* empfaenger, QEvent* ereignis) override;

    // The program's caption of its own messages, for errors whose command names none.
    static constexpr const char* TarvelSpielMeldung = "TarvelSpiel   ---   Meldung";
    static constexpr const char* GlimmtafelMeldung = "Glimmtafel   ---   Meldung";
    // A window that names the caption of the errors of its commands carries it in this
    // property; an error without a caption of its own takes that of the active window (or
    // of the first window it lies in that names one), else the program's.
    static constexpr const char* MeldungstitelEigenschaft = "Meldungstitel";

    // Shows an error of a command: `was` says what did not happen (see Fehlermeldung), under
    // the caption `titel` (see above when empty); also for callers that catch it themselves.
    static void FehlerZeigen(const TFehler& fehler, const QString& was, const QString& titel = {});
    static void FehlerZeigen(const TFehlermeldung& meldung, const QString& titel = {});
    // Runs `arbeit`; an error it raises ends it where it stands and is shown as above,
    // under `was` and `titel`.
    static void FehlerAbfangen(const std::function<void()>& arbeit, const QString& was = {},
                               const QString& titel = {});
    // The caption an error without one of its own is shown under now.
    static QString Meldungstitel();
    // Tests record the texts (and, with `titel`, the captions) instead of showing a box.
    static void SetzeFehlerProtokoll(QStringList* protokoll, QStringList* titel = nullptr);
};
