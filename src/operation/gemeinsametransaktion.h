#pragma once
// Statements that must stand or fall together: while an object of this class lives,
// every query on the connection runs in its one transaction. Commit() makes the work
// lasting; without it (an error left the block) everything is rolled back.
#include "datenbank.h"

#include <QSqlError>

class TGemeinsameTransaktion {
public:
    explicit TGemeinsameTransaktion(TIBDatabase& db) : m_db(db.Db())
    {
        if (!db.Connected())
            throw EDatenbankFehler(QStringLiteral("Die Datenbank ist nicht geöffnet."));
        if (!m_db.transaction())
            throw EDatenbankFehler(m_db.lastError().text());
    }
    ~TGemeinsameTransaktion()
    {
        if (!m_fertig)
            m_db.rollback();
    }
    TGemeinsameTransaktion(const TGemeinsameTransaktion&) = delete;
    TGemeinsameTransaktion& operator=(const TGemeinsameTransaktion&) = delete;

    void Commit()
    {
        if (!m_db.commit())
            throw EDatenbankFehler(m_db.lastError().text());
        m_fertig = true;
    }

private:
    QSqlDatabase m_db;
    bool m_fertig = false;
};
