#pragma once
// Statements that stand or fall together. While a TIBTransaktion lives, every TIBQuery
// on its connection runs inside it instead of committing on its own; Commit makes all
// of them durable, leaving the scope without Commit (an error on the way) undoes them.
#include "datenbank.h"
#include "fehler.h"

#include <QSqlDatabase>
#include <QSqlError>

class TIBTransaktion {
public:
    explicit TIBTransaktion(TIBDatabase& db) : m_db(db.Db())
    {
        if (!m_db.isOpen())
            throw EDatenbankFehler(QStringLiteral("Die Datenbank ist nicht geöffnet."));
        if (!m_db.transaction())
            throw EDatenbankFehler(m_db.lastError().text());
    }
    ~TIBTransaktion()
    {
        if (!m_fertig)
            m_db.rollback();
    }
    TIBTransaktion(const TIBTransaktion&) = delete;
    TIBTransaktion& operator=(const TIBTransaktion&) = delete;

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
