#pragma once
// A write whose commit's answer was lost with the connection to the server may be stored
// or not. It is never simply run again: what it leaves in the database is read, and only
// what is known is told.
//
// Qt Core and Sql only.
#include "datenbank.h"

#include <QMap>
#include <QString>

#include <functional>

// What is known of a write.
enum class TGewissheit {
    Gespeichert,      // committed, or found in the database after its answer was lost
    NichtGespeichert, // its answer was lost, and the database does not hold it
    Unbekannt         // its answer was lost, and the server has not answered the lookup yet
};

// Runs `schreiben`. When the answer to its commit is lost (EVerbindungVerloren with
// Ungewiss()), `nachschlagen` tells at once whether it is stored (see Nachschlagen). Every
// other failure propagates, the loss of the server before the commit included: then
// nothing was stored, and the caller says so as before.
TGewissheit PruefendSchreiben(const std::function<void()>& schreiben, const std::function<bool()>& nachschlagen);

// `nachschlagen` reads whether the write is stored (true). Unbekannt while the server is
// away (EVerbindungVerloren); any other failure propagates.
TGewissheit Nachschlagen(const std::function<bool()>& nachschlagen);

// Whether the one row that the select `sql` (its parameters `parameter`, set as text) finds
// holds the values `erwartet` (column -> text; NULL reads as the empty text), as a write
// left them. False without that row.
bool ZeileWieGeschrieben(TIBDatabase& db, const QString& sql, const QMap<QString, QString>& parameter,
                         const QMap<QString, QString>& erwartet);
