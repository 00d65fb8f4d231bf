#pragma once
// TarvelSpiel's use of the Firebird client library beyond the shared pieces (fbklient.h):
// a write transaction that waits for a row lock only so long.
#include "aufrufwache.h"
#include "fbklient.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>

class TIBDatabase;

// Another transaction held the row lock longer than the transaction would wait.
class ESperreBelegt : public EDatenbankFehler {
public:
    using EDatenbankFehler::EDatenbankFehler;
};

// A read-committed write transaction of its own on an open connection of Qt's driver
// (the same attachment, beside the driver's transactions) that waits for a row lock held
// by another transaction at most a given number of seconds; the driver's transactions
// wait without limit. Rolled back unless committed.
class TSperrfristTransaktion {
public:
    TSperrfristTransaktion(TIBDatabase& db, int sperrfristSekunden);
    ~TSperrfristTransaktion();
    TSperrfristTransaktion(const TSperrfristTransaktion&) = delete;
    TSperrfristTransaktion& operator=(const TSperrfristTransaktion&) = delete;

    // Runs a statement with named parameters (":Name", without regard to case; unset ones
    // NULL). A blob parameter takes the bytes of its value (a text as UTF-8), every other
    // one its value as text, a date-time as "yyyy-MM-dd hh:mm:ss.zzz". Returns the number
    // of rows the statement changed. A lock not granted in time raises ESperreBelegt, as
    // does a conflict with a change committed meanwhile; any other failure
    // EDatenbankFehler.
    int Ausfuehren(const QString& sql, const QMap<QString, QVariant>& parameter);
    void Commit();

private:
    void zuruecknehmen() noexcept;
    Aufrufwache::TWache wache() const;

    isc_db_handle m_db = 0;
    isc_tr_handle m_tr = 0;
    QString m_adresse;
    int m_fristMs = 0;
};

// One statement in a TSperrfristTransaktion, committed when `annehmen` accepts the number
// of rows it changed and rolled back otherwise; returns that number. A row held by another
// transaction is waited for at most sperrfristSekunden in all: when that transaction ends
// within the time, the engine reports the row as changed meanwhile (also after a rollback),
// and the statement runs again in a new transaction. ESperreBelegt when the time is spent.
int MitSperrfristAusfuehren(TIBDatabase& db, int sperrfristSekunden, const QString& sql,
                            const QMap<QString, QVariant>& parameter, const std::function<bool(int)>& annehmen);
