#include "ibevents.h"

#include "datenbank.h"

#include <QSqlDriver>
#include <QSqlError>

TIBEvents::TIBEvents(TIBDatabase& db, QObject* owner) : QObject(owner), m_db(db) {}

TIBEvents::~TIBEvents()
{
    UnRegisterEvents();
}

bool TIBEvents::RegisterEvents()
{
    UnRegisterEvents();
    FehlerText.clear();
    QSqlDatabase db = m_db.Db();
    if (!db.isOpen()) {
        FehlerText = QStringLiteral("Die Datenbank ist nicht geöffnet.");
        return false;
    }
    QSqlDriver* treiber = db.driver();
    // The driver takes the alert from the client library's thread to the main thread.
    m_verbindung = connect(treiber, &QSqlDriver::notification, this, [this](const QString& name) {
        if (m_registriert && m_namen.contains(name) && OnEventAlert)
            OnEventAlert(name);
    });
    for (const QString& name : Events) {
        if (treiber->subscribedToNotifications().contains(name)) {
            m_namen << name;
            continue;
        }
        if (!treiber->subscribeToNotification(name)) {
            FehlerText = treiber->lastError().text();
            if (FehlerText.trimmed().isEmpty())
                FehlerText = QStringLiteral("Das Ereignis %1 kann nicht registriert werden.").arg(name);
            m_registriert = true; // so that the names registered so far are given back
            UnRegisterEvents();
            return false;
        }
        m_namen << name;
    }
    m_registriert = true;
    return true;
}

void TIBEvents::UnRegisterEvents()
{
    if (m_verbindung)
        disconnect(m_verbindung);
    m_verbindung = {};
    if (m_registriert) {
        QSqlDatabase db = m_db.Db();
        if (db.isOpen()) {
            QSqlDriver* treiber = db.driver();
            for (const QString& name : std::as_const(m_namen))
                if (treiber->subscribedToNotifications().contains(name))
                    treiber->unsubscribeFromNotification(name);
        }
    }
    m_namen.clear();
    m_registriert = false;
}
