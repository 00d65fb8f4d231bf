/*
 * Builds the environment for tournament tests: a program folder with a database, a second
 * connection named Pruefung for checking results, and a data module set as the global
 * DMTarvelSpiel. For a tournament day the database is filled from turnier.sql. Any failing step
 * clears m_ok, and the later opens are skipped. Sql, Werte and Spiel run on the check connection.
 */
#include "turnierhilfe.h"

#include <QFile>

namespace Turnier {

TUmgebung::TUmgebung(Spieltag art)
    : m_ordner(art == Spieltag::Turnier ? Testhilfe::Inhalt::Leer : Testhilfe::Inhalt::Beispiel)
{
    m_ok = m_ordner.Ok();
    if (m_ok && art == Spieltag::Turnier) {
        QFile f(Testhilfe::Quellordner() + "/tests/operation/daten/turnier.sql");
        m_ok = f.open(QIODevice::ReadOnly);
        if (m_ok) {
            Testhilfe::Isql(Datenbank(), QString::fromUtf8(f.readAll()), &m_ok);
        }
    }
    m_pruef = std::make_unique<TIBDatabase>(QStringLiteral("Pruefung"));
    LokalAnmelden(*m_pruef, LokaleDatenbankAdresse(Testhilfe::Programmordner(), Datenbank()));
    if (m_ok)
        m_pruef->Open();
    m_dm = std::make_unique<TDMTarvelSpiel>();
    DMTarvelSpiel = m_dm.get();
    if (m_ok) {
        m_dm->IBDBTarvel.Open();
        m_dm->IBQTarvelSpiel.Open();
    }
}

TUmgebung::~TUmgebung()
{
    m_dm.reset();
    DMTarvelSpiel = nullptr;
    m_pruef->Close();
}

void TUmgebung::Sql(const QStringList& anweisungen)
{
    for (const QString& a : anweisungen) {
        TIBQuery q(*m_pruef, a);
        q.ExecSQL();
    }
}

QStringList TUmgebung::Werte(const QString& sql)
{
    return Testhilfe::Werte(*m_pruef, sql);
}

QString TUmgebung::Spiel(const QString& spielId, const QString& spalten)
{
    TIBQuery q(*m_pruef, QStringLiteral("select %1 from spiele where spiel_id = '%2'").arg(spalten, spielId));
    q.Open();
    // A missing game yields a marker text instead of an error.
    if (q.IsEmpty())
        return QStringLiteral("<kein Spiel>");
    QStringList werte;
    const QSqlRecord& z = q.Zeilen()[0];
    for (int i = 0; i < z.count(); ++i)
        werte << (z.isNull(i) ? QStringLiteral("<null>") : z.value(i).toString());
    return werte.join('|');
}

} // namespace Turnier
