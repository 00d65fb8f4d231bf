#pragma once
// Listener for the database events of a connection: registers a list of event names with
// the server and hands each alert, with its name, to the main thread.
#include "aufrufwache.h"

#include <QMetaObject>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class TIBDatabase;

class TIBEvents : public QObject {
    Q_OBJECT
public:
    explicit TIBEvents(TIBDatabase& db, QObject* owner = nullptr);
    ~TIBEvents() override;

    QStringList Events;
    // Runs on the main thread for each alert; one alert may stand for several posts.
    std::function<void(const QString& EventName)> OnEventAlert;

    // Registers every name of Events. False when the connection is closed or a name cannot
    // be registered; then none stays registered and FehlerText says why.
    bool RegisterEvents();
    // Unregisters them; on a broken connection the registrations are simply dropped.
    void UnRegisterEvents();
    bool Registered() const { return m_registriert; }
    QString FehlerText;

protected:
    // The driver takes up an event again on the main thread after its alert (a call to the
    // server): that call runs under the connection's guard like every other.
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    TIBDatabase& m_db;
    QObject* m_treiber = nullptr;
    std::optional<Aufrufwache::TWache> m_wache; // while the driver hands an alert over
    QMetaObject::Connection m_verbindung;
    QStringList m_namen;
    bool m_registriert = false;
};
