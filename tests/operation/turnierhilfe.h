#pragma once
// Support for the tests of result entry and game list editing: a test program folder
// holding the tournament fixture (tests/operation/daten/turnier.sql) or the sample league
// match day, the data module on it and a connection of the test's own to look at the rows.
#include "datenbank.h"
#include "dmtarvelspiel.h"
#include "testhilfe.h"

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

} // namespace Turnier
