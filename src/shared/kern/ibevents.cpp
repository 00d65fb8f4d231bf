#include "ibevents.h"

#include "datenbank.h"
#include "fbklient.h"

#include <QEvent>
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
        if (!(m_registriert && m_namen.contains(name) && OnEventAlert))
            return;
        // The handler's statements have guards of their own; the time of the driver's call
        // that follows starts when the handler is done, on the attachment it began on.
        const isc_db_handle anbindung = FbDirekt::TreiberAnbindung(m_db.Db());
        if (m_wache)
            m_wache->Anhalten();
        OnEventAlert(name);
        if (m_wache && FbDirekt::TreiberAnbindung(m_db.Db()) == anbindung && anbindung)
            m_wache->Weiter();
    });
    if (m_treiber != treiber) {
        if (m_treiber)
            m_treiber->removeEventFilter(this);
        m_treiber = treiber;
        m_treiber->installEventFilter(this);
        connect(m_treiber, &QObject::destroyed, this, [this](QObject* o) {
            if (m_treiber == o)
                m_treiber = nullptr;
        });
    }
    auto wache = m_db.Wache();
    for (const QString& name : Events) {
        wache.Weiter();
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
            const auto wache = m_db.Wache();
            QSqlDriver* treiber = db.driver();
            for (const QString& name : std::as_const(m_namen))
                if (treiber->subscribedToNotifications().contains(name))
                    treiber->unsubscribeFromNotification(name);
        }
    }
    m_namen.clear();
    m_registriert = false;
}

bool TIBEvents::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt != m_treiber || ereignis->type() != QEvent::MetaCall || m_wache)
        return QObject::eventFilter(objekt, ereignis);
    // The queued call that hands an alert over: the alert is handled inside it, and then the
    // driver asks the server for the next one, a call that must not wait without bound.
    m_wache.emplace(FbDirekt::TreiberAnbindung(m_db.Db()), m_db.DatabaseName, m_db.AntwortfristMs);
    objekt->event(ereignis);
    m_wache.reset();
    return true;
}
