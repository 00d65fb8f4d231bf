#pragma once
// The Firebird client library's status vectors: their text, the errors that mean the
// attachment is gone, and a check of an attachment of Qt's driver.
#include <ibase.h>

#include <QString>

class QSqlDatabase;

namespace FbStatus {

// The text of a failed call's status vector, one line per message.
QString Text(const ISC_STATUS* status);
bool Fehlgeschlagen(const ISC_STATUS* status);
// Whether the status vector carries the error code (anywhere in its chain).
bool Enthaelt(const ISC_STATUS* status, ISC_STATUS code);
// Whether the failure means the attachment is gone: a network error (no connection, the
// connection broken while reading or writing) or a shutdown (of the server, the database
// or the attachment). Any other failure leaves the attachment usable.
bool VerbindungVerloren(const ISC_STATUS* status);
// Whether a text of a failure (as the client library words it, for example in the
// message of Qt's driver) carries the message of one of the failures above.
bool TextVerloren(const QString& text);
// The sentence of an exception raised by the database's own code (a trigger or a
// procedure); empty when the failure is none.
QString Ausnahmesatz(const ISC_STATUS* status);
// What the failure says to the operator: that sentence, else the text.
QString Meldung(const ISC_STATUS* status);
// Raises EVerbindungVerloren or EDatenbankFehler with Meldung when the call failed.
void Pruefen(const ISC_STATUS* status);
// The same for a failed commit: a lost attachment leaves unknown whether it committed.
void FestschreibenPruefen(const ISC_STATUS* status);

// Asks the server about the driver's attachment of an open connection: true when the
// answer is one of the failures above (the attachment is gone). `text` receives the
// failure's text. A connection that is not open, or whose driver gives no handle, is not
// judged: false.
bool AnbindungVerloren(const QSqlDatabase& db, QString* text = nullptr);

} // namespace FbStatus
