#pragma once
// Support for the tests of result entry and game list editing: a test program folder
// holding the tournament fixture (tests/operation/daten/turnier.sql) or the sample league
// match day, the data module on it, a connection of the test's own to look at the rows,
// and a driver for modal dialogs that the code under test opens.
#include "datenbank.h"
#include "dmtarvelspiel.h"
#include "testhilfe.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QTimer>

#include <functional>
#include <memory>

namespace Turnier {

enum class Spieltag { Turnier, Liga };

class TUmgebung {
public:
    explicit TUmgebung(Spieltag art = Spieltag::Turnier);
    ~TUmgebung();
    bool Ok() const { return m_ok; }
    QString Datenbank() const { return m_ordner.Datenbank(); }

    // Runs statements, one per entry, each committed.
    void Sql(const QStringList& anweisungen);
    // First column of a select; NULL as "<null>".
    QStringList Werte(const QString& sql);
    QString Wert(const QString& sql) { return Werte(sql).value(0); }
    // The columns of one game, joined by "|"; NULL as "<null>".
    QString Spiel(const QString& spielId, const QString& spalten);

    TDMTarvelSpiel& Dm() { return *m_dm; }

private:
    Testhilfe::TestOrdner m_ordner;
    bool m_ok = false;
    std::unique_ptr<TIBDatabase> m_pruef;
    std::unique_ptr<TDMTarvelSpiel> m_dm;
};

// Acts on the next modal dialog of class T once it shows (within a few seconds).
template <class T>
void Bedienen(std::function<void(T*)> aktion)
{
    auto* timer = new QTimer(qApp);
    auto versuche = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++*versuche > 500) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        aktion(dialog);
    });
    timer->start(10);
}

// Closes a modal window that nobody answers (after 1.5 s), so that a missing or extra
// dialog fails the test instead of hanging it.
class TWaechter : public QObject {
public:
    TWaechter();
    QStringList Ungebeten;

private:
    QTimer m_timer;
    QPointer<QWidget> m_letztes;
    int m_mal = 0;
};

} // namespace Turnier
