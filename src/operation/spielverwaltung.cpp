/*
 * Prepares the game-list statements once in the constructor and reuses them. Each operation closes
 * its query first and then binds its parameters. Inserting a game and resetting a result run
 * inside a TDbTransaktion that is committed only after every statement has run. The reset
 * statement and the check whether a reset took effect are both built from the OhneErgebnis table,
 * so they stay in step.
 */
#include "spielverwaltung.h"

#include "datenbank.h"

#include <QStringList>

#include <utility>

namespace {

// An unplayed game's row as the reset of a result leaves it: column and SQL value.
const std::pair<const char*, const char*> OhneErgebnis[] = {
    {"tore1", "''"},          {"tore2", "''"},         {"halbzeittore1", "null"}, {"halbzeittore2", "null"},
    {"gespielt", "'N'"},      {"spielleiter_id", "null"}, {"spielleiter2_id", "null"}, {"chief_id", "null"},
    {"spielende", "null"},    {"spielleiter", "null"}, {"anspiel", "null"},       {"bemerkung", "null"},
    {"nichtanwesend1", "'0'"}, {"nichtanwesend2", "'0'"},
};

// Builds one assignment for each entry of OhneErgebnis, e.g. "tore1 = ''", joins them with commas,
// and binds the game as :spiel.
QString ergebnisLoeschenSql()
{
    QStringList setzen;
    for (const auto& [spalte, wert] : OhneErgebnis)
        setzen << QStringLiteral("%1 = %2").arg(QLatin1String(spalte), QLatin1String(wert));
    return QStringLiteral("update spiele set ") + setzen.join(QStringLiteral(", ")) +
           QStringLiteral(" where spiel_id = :spiel");
}

// Counts the game when its row is as the reset leaves it and it has no cards.
QString ergebnisGeloeschtSql()
{
    // Mirrors the reset: a null entry has to be tested with "is null", because "= null" never
    // holds in SQL; every other entry is compared by value, and the card check uses :spiel again.
    QStringList bedingungen;
    for (const auto& [spalte, wert] : OhneErgebnis)
        bedingungen << (qstrcmp(wert, "null") == 0
                            ? QStringLiteral("%1 is null").arg(QLatin1String(spalte))
                            : QStringLiteral("%1 = %2").arg(QLatin1String(spalte), QLatin1String(wert)));
    return QStringLiteral("select count(*) as geloescht from spiele where spiel_id = :spiel and ") +
           bedingungen.join(QStringLiteral(" and ")) +
           QStringLiteral(" and not exists (select 1 from kartevergeben where spiel_id = :spiel)");
}

} // namespace

// The reset statement is generated from OhneErgebnis; m_db is kept for the transactions and for
// the check query.
TSpielVerwaltung::TSpielVerwaltung(TIBDatabase& db)
    : IBQHoechsteNummer(db, QStringLiteral("select max(reihenfolge) as hoechste from spiele "
                                           "where wettbewerb_id = :Wettbewerb")),
      IBQSpielEinfuegen(db, QStringLiteral(
                                "insert into spiele (wettbewerb_id, art, gespielt, mannschaft1, mannschaft1_id, "
                                "anzeige1, mannschaft2, mannschaft2_id, anzeige2, spielname, spieltag2, reihenfolge) "
                                "values (:Wettbewerb, 'e', 'N', :Mannschaft1, :Mannschaft1_Id, :Anzeige1, "
                                ":Mannschaft2, :Mannschaft2_Id, :Anzeige2, :Spielname, '1', :Reihenfolge)")),
      IBQSpielAendern(db, QStringLiteral("update spiele set mannschaft1 = :Mannschaft1, "
                                         "mannschaft1_id = :Mannschaft1_Id, anzeige1 = :Anzeige1, "
                                         "mannschaft2 = :Mannschaft2, mannschaft2_id = :Mannschaft2_Id, "
                                         "anzeige2 = :Anzeige2, spielname = :Spielname where spiel_id = :Spiel")),
      IBQSpielLoeschen(db, QStringLiteral("delete from spiele where spiel_id = :Spiel")),
      IBQKartenLoeschen(db, QStringLiteral("delete from kartevergeben where spiel_id = :spiel")),
      IBQErgebnisLoeschen(db, ergebnisLoeschenSql()),
      m_db(db)
{
}

namespace {
// Binds name, key and display name of one side; seite "1" gives the parameters Mannschaft1,
// Mannschaft1_Id and Anzeige1.
void mannschaftSetzen(TIBQuery& q, const char* seite, const TSpielMannschaft& m)
{
    const QString s = QString::fromLatin1(seite);
    q.ParamText(QStringLiteral("Mannschaft") + s, m.Name);
    q.ParamText(QStringLiteral("Mannschaft") + s + QStringLiteral("_Id"), m.Id);
    q.ParamText(QStringLiteral("Anzeige") + s, m.Anzeige);
}
} // namespace

int TSpielVerwaltung::SpielEinfuegen(const QString& wettbewerb, const TSpielMannschaft& m1,
                                     const TSpielMannschaft& m2, const QString& spielname)
{
    // The maximum lookup and the insert share this transaction; an exception thrown on the way
    // skips the Commit.
    TDbTransaktion tr(m_db);
    // The next number lies above every number in use, also after a deletion left a gap.
    IBQHoechsteNummer.Close();
    IBQHoechsteNummer.ParamText(QStringLiteral("Wettbewerb"), wettbewerb);
    IBQHoechsteNummer.Open();
    // Example: numbers 1, 2 and 5 in use, with 3 and 4 deleted, give 6.
    const int nummer = static_cast<int>(IBQHoechsteNummer.Int(QStringLiteral("hoechste"))) + 1;
    IBQHoechsteNummer.Close();

    IBQSpielEinfuegen.Close();
    // Drops the previous call's bindings before every parameter is bound anew.
    IBQSpielEinfuegen.ClearParams();
    IBQSpielEinfuegen.ParamText(QStringLiteral("Wettbewerb"), wettbewerb);
    mannschaftSetzen(IBQSpielEinfuegen, "1", m1);
    mannschaftSetzen(IBQSpielEinfuegen, "2", m2);
    // The game name is stored trimmed, here and in SpielAendern.
    IBQSpielEinfuegen.ParamText(QStringLiteral("Spielname"), spielname.trimmed());
    IBQSpielEinfuegen.ParamInt(QStringLiteral("Reihenfolge"), nummer);
    IBQSpielEinfuegen.ExecSQL();
    tr.Commit();
    return nummer;
}

bool TSpielVerwaltung::SpielAendern(const QString& spiel, const TSpielMannschaft& m1, const TSpielMannschaft& m2,
                                    const QString& spielname)
{
    IBQSpielAendern.Close();
    IBQSpielAendern.ClearParams();
    mannschaftSetzen(IBQSpielAendern, "1", m1);
    mannschaftSetzen(IBQSpielAendern, "2", m2);
    IBQSpielAendern.ParamText(QStringLiteral("Spielname"), spielname.trimmed());
    IBQSpielAendern.ParamText(QStringLiteral("Spiel"), spiel);
    IBQSpielAendern.ExecSQL();
    // A RowsAffected of 0 means that no row carries that spiel_id.
    return IBQSpielAendern.RowsAffected() > 0;
}

bool TSpielVerwaltung::SpielLoeschen(const QString& spiel)
{
    IBQSpielLoeschen.Close();
    IBQSpielLoeschen.ParamText(QStringLiteral("Spiel"), spiel);
    IBQSpielLoeschen.ExecSQL();
    return IBQSpielLoeschen.RowsAffected() > 0;
}

void TSpielVerwaltung::ErgebnisLoeschen(const QString& spiel)
{
    // The card deletion and the row reset share one transaction and one commit.
    TDbTransaktion tr(m_db);
    IBQKartenLoeschen.Close();
    IBQKartenLoeschen.ParamText(QStringLiteral("spiel"), spiel);
    IBQKartenLoeschen.ExecSQL();
    IBQErgebnisLoeschen.Close();
    IBQErgebnisLoeschen.ParamText(QStringLiteral("spiel"), spiel);
    IBQErgebnisLoeschen.ExecSQL();
    tr.Commit();
}

bool TSpielVerwaltung::ErgebnisGeloescht(const QString& spiel)
{
    TIBQuery q(m_db, ergebnisGeloeschtSql());
    q.ParamText(QStringLiteral("spiel"), spiel);
    q.Open();
    // Exactly 1 means the game's row met every reset condition; 0 covers both a row that still
    // holds data and a missing row.
    return q.Int(QStringLiteral("geloescht")) == 1;
}
