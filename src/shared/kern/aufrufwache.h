#pragma once
// No database call waits without bound.
//
// Every call on an attachment runs under a guard (TWache). A watchdog thread cuts a call
// that has had no answer within its time: it ends both directions of the attachment's
// connection (known from Angemeldet), the call returns at once with a network error, and
// its caller treats the attachment as lost, as after a server stop. The connection is not
// closed under the waiting call: a closed descriptor's number is handed to the next file
// any thread opens, and the call would then wait on that one. Only for an attachment whose
// connection is not known is fb_cancel_operation with fb_cancel_abort used, which closes it.
// The server of a cut call is then marked as not answering: while it is marked, every
// guarded call to it is cut at once and no attachment to it is tried on the caller's
// thread; a probe on a thread of its own tries to attach until the server answers again,
// and the mark goes.
//
// An attachment made on the caller's thread is preceded by AnmeldungMoeglich: a probe
// attachment on a thread of its own that must succeed within the time, so that a server
// that accepts connections but does not answer (a frozen process) costs the caller that
// time once, never more.
#include "plattform.h"

#include <ibase.h>

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

namespace Aufrufwache {

// The time a call gets when its owner names none: a few seconds, far above what any
// single call of the programs takes.
inline constexpr int StandardFristMs = 2500;
// The wait for an attachment that its owner asks for (at the program's start, for a
// command): a slow server that answers within it is not taken as hanging.
inline constexpr int AnmeldefristMs = 5000;
// Pause between two probe attachments to a server that does not answer.
inline constexpr int ProbeAbstandMs = 200;

class TWache {
public:
    // Guards the calls on attachment `db` of the database at `adresse` (as given to
    // attach) made while the object lives: the time runs from construction and from every
    // Weiter(). A zero handle guards nothing.
    TWache(isc_db_handle db, const QString& adresse, int fristMs);
    ~TWache();
    TWache(const TWache&) = delete;
    TWache& operator=(const TWache&) = delete;

    // A sign of progress (a row arrived, the next call begins): the time starts anew.
    void Weiter();
    // No call runs for a while (the caller does other work, which may even let the
    // attachment go): the time stands and nothing is cut until Weiter.
    void Anhalten();
    // The watchdog cut the call: the attachment is gone.
    bool Abgebrochen() const;

    struct TEintrag;

private:
    std::unique_ptr<TEintrag> m_eintrag;
};

// To be called right after an attachment is made on the caller's thread: finds the
// connection of the attachment (the server names the port of its client end), for the
// watchdog to end it. Asks the server within fristMs; without an answer the attachment is
// cut, as any call. Forgotten when the attachment is let go (VorDemTrennen). Returns the
// server's number of the attachment (current_connection), 0 when it did not answer.
qint64 Angemeldet(isc_db_handle db, const QString& adresse, int fristMs);
// Whether the attachment with the server's number `nummer`, let go without the server's
// word, has ended on the server; asked on attachment `db`. Until it has, what it sent last
// may still be at work there (a commit whose answer was lost may yet go through), and
// nothing read tells what it leaves. Waited for within fristMs; then it is ended (its
// uncommitted work rolled back) and waited for once more. False when it is still there, or
// the server did not answer.
bool AnbindungBeendet(isc_db_handle db, const QString& adresse, qint64 nummer, int fristMs);
// The connection of the attachment as far as it is known (fd -1 otherwise).
Plattform::TSocket Verbindung(isc_db_handle db);

// Whether the server of `adresse` is taken as answering (not marked).
bool Antwortet(const QString& adresse);

// Before an attachment is let go (detached) on the caller's thread. A detach is never cut:
// the client library tears the connection down in it, and a cut from the watchdog at the
// same moment would act on what is being freed. Instead the detach is made sure to need no
// answer that may not come: unless the attachment is known lost, the server is asked once
// within fristMs; without an answer, or when it is known lost, the connection is closed
// here and the detach only frees what is left. Nothing else may use the attachment
// meanwhile. True when the server answered: then the detach ends the attachment on the
// server too; otherwise it may live on there for a while (AnbindungBeendet).
bool VorDemTrennen(isc_db_handle db, const QString& adresse, int fristMs, bool verloren);

// Closes the connection of an attachment known to be lost, on the thread that uses it:
// every later call on it fails at once, without a word to the server. (An attachment the
// server shut down may still take a request and never answer it.)
void Kappen(isc_db_handle db);

// Whether an attachment to `adresse` with these credentials can be made now: a probe
// attaches on a thread of its own and must succeed within fristMs. False at once while the
// server is marked; a probe that gets no answer in time marks it. `fehler` receives the
// reason of a failure. The credentials are kept for the probes that wait for a marked
// server to answer again.
bool AnmeldungMoeglich(const QString& adresse, const QString& benutzer, const QString& passwort, int fristMs,
                       QString* fehler);

// For tests: the calls cut so far.
int Abbrueche();

namespace Texte {
inline const QString AntwortetNicht = QStringLiteral("Der Datenbankserver antwortet nicht.");
}

} // namespace Aufrufwache
