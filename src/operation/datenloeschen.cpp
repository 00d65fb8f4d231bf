/*
 * Empties a fixed list of tables inside one transaction, and afterwards checks with a single count
 * query whether all of them are empty.
 */
#include "datenloeschen.h"

#include "dmtarvelspiel.h"
#include "datenbank.h"

QStringList DatenLoeschenTabellen()
{
    return {QStringLiteral("wettbewerb_spielleiter"), QStringLiteral("tarvelspiel_spielleiter"),
            QStringLiteral("spiele"),                 QStringLiteral("spieltage"),
            QStringLiteral("mannschaften"),           QStringLiteral("wettbewerb"),
            QStringLiteral("spielleiter_spieltage"),  QStringLiteral("vereine"),
            QStringLiteral("tarvelspiel"),            QStringLiteral("mannschaft_person"),
            QStringLiteral("person")};
}

void DatenLoeschen(TDMTarvelSpiel& dm)
{
    TDbTransaktion transaktion(dm.IBDBTarvel);
    for (const QString& tabelle : DatenLoeschenTabellen()) {
        // The program-state row goes through the data module's prepared statement, closed first,
        // instead of a new query.
        if (tabelle == QLatin1String("tarvelspiel")) {
            // The program-state row through the data module's own statement.
            dm.IBQTarvelSpielLoeschen.Close();
            dm.IBQTarvelSpielLoeschen.ExecSQL();
            continue;
        }
        // The table name is placed into the statement text; it comes only from the fixed list.
        TIBQuery q(dm.IBDBTarvel, QStringLiteral("delete from ") + tabelle);
        q.ExecSQL();
    }
    // Without this commit the transaction object rolls every deletion back when it leaves scope.
    transaktion.Commit();
}

bool DatenGeloescht(TDMTarvelSpiel& dm)
{
    QStringList zaehlen;
    for (const QString& tabelle : DatenLoeschenTabellen())
        zaehlen << QStringLiteral("(select count(*) from %1)").arg(tabelle);
    // Sums one subquery per table against rdb$database, which has one row, e.g. "select (select
    // count(*) from spiele) + ... as zeilen from rdb$database", so one value answers for all
    // tables.
    TIBQuery q(dm.IBDBTarvel, QStringLiteral("select ") + zaehlen.join(QStringLiteral(" + ")) +
                                  QStringLiteral(" as zeilen from rdb$database"));
    q.Open();
    return q.Int(QStringLiteral("zeilen")) == 0;
}
