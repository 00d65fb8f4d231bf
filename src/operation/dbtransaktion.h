#pragma once
// Several statements of one connection that stand or fall together: every statement run
// on the connection while the object lives belongs to one transaction, which Commit()
// ends; leaving the scope without Commit() (an error on the way) rolls it back.
#include "datenbank.h"
#include "fehler.h"

#include <QSqlDatabase>
#include <QSqlError>

class TDbTransaktion {
public:
    explicit TDbTransaktion(TIBDatabase& db) : m_db(db.Db())
    {
        if (!db.Connected())
            throw EDatenbankFehler(QStringLiteral("Die Datenbank ist nicht geöffnet."));
        if (!m_db.transaction())
            throw EDatenbankFehler(QStringLiteral("Die Transaktion startet nicht.\n") + m_db.lastError().text());
        m_offen = true;
    }
    ~TDbTransaktion()
    {
        if (m_offen)
            m_db.rollback();
    }
    TDbTransaktion(const TDbTransaktion&) = delete;
    TDbTransaktion& operator=(const TDbTransaktion&) = delete;

    void Commit()
    {
        m_offen = false;
        if (!m_db.commit()) {
            const QString text = m_db.lastError().text();
            m_db.rollback();
            throw EDatenbankFehler(QStringLiteral("Die Änderungen konnten nicht gespeichert werden.\n") + text);
        }
    }

private:
    QSqlDatabase m_db;
    bool m_offen = false;
};
