// The local database as the programs use it: keys assigned on insert and carried as
// text, natural keys, umlauts, the display channel's procedures with their events, the
// standings, "Daten Löschen", the content of a new database, and failing connections.
#include "datenbank.h"
#include "testhilfe.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTest>

#include <memory>
#include <unistd.h>

namespace {

// Runs a test body; a database error ends it as a failure with the error's text instead
// of ending the whole test program.
template <class F>
void alsTestfehler(F&& koerper)
{
    try {
        koerper();
    } catch (const TFehler& e) {
        QFAIL(qPrintable(e.Text()));
    }
}

// Text parameters of a statement; a null QString leaves the parameter unset, so it is
// bound as NULL.
using Parameter = QList<QPair<QString, QString>>;

void setzen(TIBQuery& q, const Parameter& p)
{
    for (const auto& [name, wert] : p)
        if (!wert.isNull())
            q.ParamText(name, wert);
}


// One row of the standings as the test expects it.
struct Platz {
    int platz, punkte1, punkte2, tore1, tore2, tordifferenz, anzspiele;
};

// A text as an SQL literal; a null QString is NULL.
QString sqlText(const QString& s)
{
    return s.isNull() ? QStringLiteral("null") : "'" + QString(s).replace('\'', "''") + "'";
}

// A value of a goal column as the generated competitions hold it: mostly a number, also
// absent ("*"), empty, NULL and texts that are no number of goals.
QString zufallsTore(QRandomGenerator& z)
{
    const int r = int(z.bounded(100));
    if (r < 60)
        return QString::number(z.bounded(6));
    if (r < 68)
        return QString::number(6 + z.bounded(10));
    if (r < 76)
        return "*";
    if (r < 80)
        return "";
    if (r < 83)
        return QString();
    const QStringList seltsam{" 3", "4 ", " ", "007", "123456789", "1234567890", "1a", "+2", "-1", "٣", "１", "**",
                              "0*", "2.0"};
    return seltsam[int(z.bounded(quint32(seltsam.size())))];
}

// The names of the generated teams: some that only the collation orders.
const QStringList Namen{"Adler",      "adler",     "Äpfel",   "Apfel",       "Öhringen",    "Ohringen",
                        "ohringen",   "Zell",      "Zürich",  "Zurich",      "Großweier",   "Grossweier",
                        "Élan",       "Elan",      "Biber",   "Möhringen 1", "Möhringen 2", "möhringen 10"};

// A competition generated from a seed, for comparing the standings with the reference:
// `teams` teams of competition `praefix` (some hors concours, names that only the
// collation orders, with an odd seed one team without a name), three teams of competition
// `praefix`x, `spiele` games of both with every kind of value that the team, goal,
// played and kind columns can hold (absent sides, draws, games of a team against
// itself, lower-case "j", running marks, inserted games, keys with a trailing blank,
// unknown keys), the row of anzeige of areas "0" (this competition) and "1" (the other
// one; area "2" has none) and a scoreboard row of area "0" chosen by the seed. All keys
// begin with `praefix`. Returns the statements.
QStringList vergleichsdaten(quint32 saat, int teams, int spiele, const QString& praefix)
{
    QRandomGenerator z(saat);
    const auto wahl = [&](const QStringList& l) { return l[int(z.bounded(quint32(l.size())))]; };
    const auto prozent = [&] { return int(z.bounded(100)); };
    const auto text = sqlText;
    const QString w = praefix, anderer = praefix + "x";
    QStringList sql;
    for (const QString& id : {w, anderer})
        sql << QStringLiteral("insert into wettbewerb (id, wettbewerbsname) values (%1, %2)")
                   .arg(text(id), text("Vergleich " + id));

    const QStringList& namen = Namen;
    QStringList eigene, fremde;
    for (int i = 0; i < teams; ++i) {
        const QString id = QStringLiteral("%1m%2").arg(praefix).arg(i);
        QString name = namen[i % namen.size()];
        if (i >= namen.size())
            name += " " + QString::number(i / namen.size());
        if (i == 0 && saat % 2 == 1)
            name = QString();
        const int r = prozent();
        const QString ak = r < 35 ? QString() : r < 80 ? "0" : r < 88 ? "1" : r < 94 ? "" : "x";
        sql << QStringLiteral("insert into mannschaften (mannschaften_id, name, ausserkonkurrenz, wettbewerb_id) "
                              "values (%1, %2, %3, %4)")
                   .arg(text(id), text(name), text(ak), text(w));
        eigene << id;
    }
    for (int i = 0; i < 3; ++i) {
        const QString id = QStringLiteral("%1x%2").arg(praefix).arg(i);
        sql << QStringLiteral("insert into mannschaften (mannschaften_id, name, ausserkonkurrenz, wettbewerb_id) "
                              "values (%1, %2, '0', %3)")
                   .arg(text(id), text(namen[i]), text(anderer));
        fremde << id;
    }

    const auto seite = [&]() -> QString {
        const int r = prozent();
        if (r < 90)
            return wahl(eigene);
        if (r < 93)
            return wahl(fremde);
        if (r < 95)
            return "-1";
        if (r < 97)
            return QString();
        return wahl(eigene) + " ";
    };
    const auto tore = [&] { return zufallsTore(z); };
    struct Spiel {
        QString id, w, m1, m2, t1, t2, art;
    };
    QList<Spiel> alle;
    for (int i = 0; i < spiele; ++i) {
        Spiel s{QStringLiteral("%1s%2").arg(praefix).arg(i), prozent() < 95 ? w : anderer, seite(), seite(),
                tore(), tore(), QString()};
        const int selbst = prozent();
        if (selbst < 3)
            s.m2 = s.m1;
        else if (selbst < 4)
            s.m2 = s.m1 + " ";
        if (prozent() < 10)
            s.t2 = s.t1; // a draw, or both absent
        int r = prozent();
        const QString gespielt = r < 65   ? "J"
                                 : r < 73 ? "j"
                                 : r < 85 ? "N"
                                 : r < 89 ? QString()
                                 : r < 93 ? "1"
                                 : r < 96 ? "J "
                                          : " J";
        r = prozent();
        s.art = r < 85 ? "r" : r < 92 ? "e" : r < 96 ? QString() : r < 98 ? "E" : "";
        sql << QStringLiteral("insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1_id, "
                              "mannschaft2_id, tore1, tore2, gespielt, art) values (%1, %2, %3, %4, %5, %6, %7, "
                              "%8, %9)")
                   .arg(text(s.id), text(s.w))
                   .arg(i + 1)
                   .arg(text(s.m1), text(s.m2), text(s.t1), text(s.t2), text(gespielt), text(s.art));
        alle << s;
    }

    sql << "delete from anzeige" << "delete from anzeigetore"
        << QStringLiteral("insert into anzeige (flaeche, art, wettbewerb_id) values ('0', 'TabelleSpiel', %1)")
               .arg(text(w))
        << QStringLiteral("insert into anzeige (flaeche, art, wettbewerb_id) values ('1', 'TabelleSpiel', %1)")
               .arg(text(anderer));
    // The game on the screen: none, one of this competition (also an inserted one or one of
    // the other competition), its teams or others, with a running score of any kind.
    const int schirm = int(z.bounded(6));
    if (schirm > 0 && !alle.isEmpty()) {
        Spiel s = alle[int(z.bounded(quint32(alle.size())))];
        if (schirm == 2)
            s.id = QString();
        if (schirm == 3)
            s.m1 = seite();
        sql << QStringLiteral("insert into anzeigetore (flaeche, mannschaftlinks, mannschaftrechts, torelinks, "
                              "torerechts, spiel_id) values ('0', %1, %2, %3, %4, %5)")
                   .arg(text(s.m1), text(s.m2), text(tore()), text(tore()), text(s.id));
    }
    return sql;
}

} // namespace

class TstDatenbank : public QObject {
    Q_OBJECT

    std::unique_ptr<Testhilfe::TestOrdner> m_ordner;
    std::unique_ptr<TIBDatabase> m_db;
    std::unique_ptr<TIBDatabase> m_hoerer; // a connection that only listens for events
    QStringList m_ereignisse;

    QString adresse() const
    {
        return LokaleDatenbankAdresse(Testhilfe::Programmordner(), m_ordner->Datenbank());
    }

    void ausfuehren(const QString& sql, const Parameter& p = {}) { ausfuehren(*m_db, sql, p); }
    static void ausfuehren(TIBDatabase& db, const QString& sql, const Parameter& p = {})
    {
        TIBQuery q(db, sql);
        setzen(q, p);
        q.ExecSQL();
    }

    // For clean-up: a failure here must not end the test program.
    void leise(const QString& sql) noexcept
    {
        try {
            ausfuehren(sql);
        } catch (const TFehler& e) {
            qWarning("%s", qPrintable(e.Text()));
        }
    }

    // The values of the first column of a select, in the order returned.
    QStringList spalte(const QString& sql, const Parameter& p = {}) { return spalte(*m_db, sql, p); }
    static QStringList spalte(TIBDatabase& db, const QString& sql, const Parameter& p = {})
    {
        TIBQuery q(db, sql);
        setzen(q, p);
        q.Open();
        QStringList werte;
        for (q.First(); !q.Eof(); q.Next())
            werte << q.Zeilen()[q.RecNo()].value(0).toString();
        return werte;
    }

    QString einWert(const QString& sql, const Parameter& p = {})
    {
        const QStringList w = spalte(sql, p);
        return w.isEmpty() ? QString() : w.first();
    }

    // Inserts a row and finds its key again the way the programs do: reopen the table,
    // exact match on the natural key.
    QString einfuegen(const QString& tabelle, const QString& schluessel, const Parameter& werte,
                      const QString& natuerlich)
    {
        QStringList spalten, platzhalter;
        QString gesucht;
        for (const auto& [spalte, wert] : werte) {
            spalten << spalte;
            platzhalter << ":" + spalte;
            if (spalte == natuerlich)
                gesucht = wert;
        }
        ausfuehren(QStringLiteral("insert into %1 (%2) values (%3)")
                       .arg(tabelle, spalten.join(", "), platzhalter.join(", ")),
                   werte);
        TIBQuery q(*m_db, QStringLiteral("select * from %1").arg(tabelle));
        q.Open();
        if (!q.Locate(natuerlich, gesucht))
            return {};
        return q.Text(schluessel);
    }

    // A small competition for the standings: eight ranked teams, one hors concours, one
    // that played nothing, and games that must not count. Returns the competition key
    // and the team keys by name.
    QString wettbewerbAnlegen(QMap<QString, QString>& mannschaft, const QString& name)
    {
        const QString w = einfuegen("wettbewerb", "id", {{"wettbewerbsname", name}}, "wettbewerbsname");
        const QString anderer = einfuegen("wettbewerb", "id", {{"wettbewerbsname", name + " (andere)"}},
                                          "wettbewerbsname");
        // Inserted out of alphabetical order, so that key order is not name order.
        const QList<QPair<QString, QString>> teams{
            {"Gans", "0"}, {"Eule", "0"}, {"Adler", "0"}, {"Falke", "0"},
            {"Dachs", QString()}, {"Elch", "0"}, {"Biber", QString()}, {"Hecht", "1"},
            {"Kauz", "0"}, {"Igel", "0"},
        };
        for (const auto& [n, ak] : teams) {
            ausfuehren("insert into mannschaften (name, ausserkonkurrenz, wettbewerb_id) values (:N, :Ak, :W)",
                       {{"N", n}, {"Ak", ak}, {"W", w}});
            mannschaft[n] = einWert("select mannschaften_id from mannschaften where name = :N and wettbewerb_id = :W",
                                    {{"N", n}, {"W", w}});
        }
        // A team of the other competition with the same name must stay out.
        ausfuehren("insert into mannschaften (name, wettbewerb_id) values ('Adler', :W)", {{"W", anderer}});

        struct Spiel {
            const char* m1;
            const char* m2;
            QString t1, t2;
            const char* art;
            bool andererWettbewerb;
            const char* gespielt;
        };
        const QList<Spiel> spiele{
            {"Adler", "Hecht", "5", "0", "r", false, "J"},
            {"Adler", "Biber", "4", "3", "r", false, "J"},
            {"Dachs", "Adler", "2", "0", "r", false, "j"},     // played, in lower case
            {"Dachs", "Gans", "4", "1", "r", false, "J"},
            {"Gans", "Biber", "0", "0", "r", false, "J"},      // draw
            {"Gans", "Hecht", "5", "1", "r", false, "J"},
            {"Falke", "Biber", "*", "2", "r", false, "J"},     // Falke absent
            {"Elch", "Eule", "*", "*", "r", false, "J"},       // both absent: does not count
            {"Dachs", "Adler", "", "", "r", false, "N"},       // not played yet
            {"Gans", "Dachs", "3", QString(), "r", false, "J"}, // only one side entered
            {"Adler", "Biber", "9", "0", "e", false, "J"},     // decision game
            {"Adler", "Biber", "0", "7", "r", true, "J"},      // other competition
            {"Eule", "Adler", "6", "0", "r", false, "N"},      // broken off: its running score does not count
            {"Biber", "Gans", "3", "0", "r", false, "1"},      // running mark of the live upload: not finished
            {"Igel", "Hecht", "*", "0", "r", false, "J"},      // Igel absent, the other side without a goal
            {"Kauz", "Kauz", "0", "3", "r", false, "J"},       // a team against itself
        };
        int reihenfolge = 0;
        for (const Spiel& s : spiele) {
            TIBQuery q(*m_db, "insert into spiele (wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, "
                              "mannschaft1_id, mannschaft2_id, tore1, tore2, art, gespielt) "
                              "values (:W, :R, :M1, :M2, :Id1, :Id2, :T1, :T2, :Art, :G)");
            setzen(q, {{"W", s.andererWettbewerb ? anderer : w}, {"M1", s.m1}, {"M2", s.m2},
                       {"Id1", mannschaft[s.m1]}, {"Id2", mannschaft[s.m2]}, {"T1", s.t1}, {"T2", s.t2},
                       {"Art", s.art}, {"G", s.gespielt}});
            q.ParamInt("R", ++reihenfolge);
            q.ExecSQL();
        }
        ausfuehren("delete from anzeige");
        ausfuehren("insert into anzeige (flaeche, art, wettbewerb_id) values ('0', 'TabelleSpiel', :W)", {{"W", w}});
        ausfuehren("insert into anzeige (flaeche, art, wettbewerb_id) values ('1', 'TabelleSpiel', :W)",
                   {{"W", anderer}});
        return w;
    }

    // The reference procedures (tests/shared/tabelle_vergleich.sql), installed once.
    void vergleichEinrichten()
    {
        if (einWert("select count(*) from rdb$procedures where rdb$procedure_name = 'VERGLEICH_BERECHNEN'") != "0")
            return;
        const QByteArray vergleich =
            Testhilfe::DateiLesen(Testhilfe::Quellordner() + "/tests/shared/tabelle_vergleich.sql");
        QVERIFY(!vergleich.isEmpty());
        Testhilfe::Sql(m_ordner->Datenbank(), QString::fromUtf8(vergleich));
    }

    // The standings of area "0" by team key.
    QMap<QString, Platz> tabelleLesen()
    {
        TIBQuery q(*m_db, "select * from tabellenanzeige where flaeche = '0'");
        q.Open();
        QMap<QString, Platz> t;
        for (q.First(); !q.Eof(); q.Next())
            t[q.Text("mannschaften_id")] = Platz{int(q.Int("platz")),  int(q.Int("punkte1")),
                                                 int(q.Int("punkte2")), int(q.Int("tore1")),
                                                 int(q.Int("tore2")),   int(q.Int("tordifferenz")),
                                                 int(q.Int("anzspiele"))};
        return t;
    }

    // One change of the data between two rankings: what it does, its statements, and
    // whether it writes tabellenanzeige itself.
    struct Aenderung {
        QString was;
        QStringList sql;
        bool tabellenanzeige = false;
    };

    // A change of competition w (its other competition w + "x") chosen by the generator,
    // on the rows the connection sees: every column the standings read, of games, teams,
    // the options, the scoreboard row and tabellenanzeige itself.
    static Aenderung aenderungWaehlen(TIBDatabase& db, QRandomGenerator& z, const QString& w, int schritt)
    {
        const auto wahl = [&](const QStringList& l) {
            return l.isEmpty() ? QString() : l[int(z.bounded(quint32(l.size())))];
        };
        const QString x = w + "x";
        const Parameter wx{{"W", w}, {"X", x}};
        const QStringList gewertet = spalte(db,
                                            "select spiel_id from spiele where wettbewerb_id = :W and "
                                            "upper(gespielt) = 'J' and coalesce(art, '') <> 'e' order by spiel_id",
                                            wx);
        const QStringList offen =
            spalte(db,
                   "select spiel_id from spiele where wettbewerb_id = :W and upper(gespielt) is distinct from 'J' "
                   "order by spiel_id",
                   wx);
        const QStringList spiele =
            spalte(db, "select spiel_id from spiele where wettbewerb_id in (:W, :X) order by spiel_id", wx);
        const QStringList teams = spalte(db, "select mannschaften_id from mannschaften where wettbewerb_id in (:W, :X) "
                                             "order by mannschaften_id", wx);
        const QString schirm = spalte(db, "select spiel_id from anzeigetore where flaeche = '0'").value(0);
        const QString neu = QStringLiteral("%1n%2").arg(w).arg(schritt);
        // a team key as the game rows hold them: mostly one of the teams, also unknown
        // ones and one with a trailing blank
        const auto seite = [&]() -> QString {
            const int r = int(z.bounded(100));
            return r < 85 ? wahl(teams) : r < 90 ? "-1" : r < 95 ? QString() : wahl(teams) + " ";
        };
        const auto t = sqlText;
        Aenderung a;
        switch (z.bounded(18)) {
        case 0: {
            const QString s = wahl(gewertet), t1 = zufallsTore(z), t2 = zufallsTore(z);
            a = {"result of the finished game " + s + " changed to " + t1 + ":" + t2,
                 {QStringLiteral("update spiele set tore1 = %1, tore2 = %2 where spiel_id = %3")
                      .arg(t(t1), t(t2), t(s))}};
            break;
        }
        case 1: {
            const QString s = wahl(gewertet), g = wahl({"N", "1", QString(), "", " J"});
            a = {"finished game " + s + " open again (" + g + ")",
                 {QStringLiteral("update spiele set gespielt = %1 where spiel_id = %2").arg(t(g), t(s))}};
            break;
        }
        case 2: {
            const QString s = wahl(offen), g = wahl({"J", "j"}), t1 = zufallsTore(z), t2 = zufallsTore(z);
            a = {"open game " + s + " finished " + t1 + ":" + t2,
                 {QStringLiteral("update spiele set gespielt = %1, tore1 = %2, tore2 = %3 where spiel_id = %4")
                      .arg(t(g), t(t1), t(t2), t(s))}};
            break;
        }
        case 3:
        case 4: {
            const QString art = z.bounded(3) == 0 ? wahl({"r", QString(), "E"}) : "e";
            const QString m1 = seite(), m2 = seite(), t1 = zufallsTore(z), t2 = zufallsTore(z);
            a = {"game " + neu + " inserted, kind " + art,
                 {QStringLiteral("insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1_id, "
                                 "mannschaft2_id, tore1, tore2, gespielt, art) values (%1, %2, 9999, %3, %4, %5, %6, "
                                 "'J', %7)")
                      .arg(t(neu), t(w), t(m1), t(m2), t(t1), t(t2), t(art))}};
            break;
        }
        case 5: {
            const QString s = z.bounded(2) ? wahl(gewertet) : wahl(spiele);
            a = {"game " + s + " deleted", {QStringLiteral("delete from spiele where spiel_id = %1").arg(t(s))}};
            break;
        }
        case 6: {
            const QString s = wahl(spiele), art = wahl({"e", "r", QString(), "E", ""});
            a = {"kind of game " + s + " set to " + art,
                 {QStringLiteral("update spiele set art = %1 where spiel_id = %2").arg(t(art), t(s))}};
            break;
        }
        case 7: {
            // (mannschaft1_id: a game of a team against itself)
            const QString s = wahl(gewertet), feld = z.bounded(2) ? "mannschaft1_id" : "mannschaft2_id";
            const QString m = z.bounded(4) == 0 ? QStringLiteral("mannschaft1_id") : t(seite());
            a = {feld + " of the finished game " + s + " changed",
                 {QStringLiteral("update spiele set %1 = %2 where spiel_id = %3").arg(feld, m, t(s))}};
            break;
        }
        case 8: {
            const QString s = wahl(spiele);
            a = {"game " + s + " moved to the other competition",
                 {QStringLiteral("update spiele set wettbewerb_id = iif(wettbewerb_id = %1, %2, %1) "
                                 "where spiel_id = %3")
                      .arg(t(w), t(x), t(s))}};
            break;
        }
        case 9: {
            const QString s = wahl(gewertet);
            a = {"key of the finished game " + s + " changed",
                 {QStringLiteral("update spiele set spiel_id = %1 where spiel_id = %2").arg(t(neu), t(s))}};
            break;
        }
        case 10: {
            const QString m = wahl(teams), ak = wahl({QString(), "0", "1", "", "x"});
            a = {"hors-concours flag of team " + m + " set to " + ak,
                 {QStringLiteral("update mannschaften set ausserkonkurrenz = %1 where mannschaften_id = %2")
                      .arg(t(ak), t(m))}};
            break;
        }
        case 11: {
            // a new name of its own, so that no two teams tie on every criterion
            const QString m = wahl(teams), name = z.bounded(8) == 0 ? QString() : wahl(Namen) + " ~" + neu;
            a = {"team " + m + " renamed to " + name,
                 {QStringLiteral("update mannschaften set name = %1 where mannschaften_id = %2").arg(t(name), t(m))}};
            break;
        }
        case 12: {
            const QString m = wahl(teams);
            const int r = int(z.bounded(3));
            if (r == 0)
                a = {"team " + neu + " added",
                     {QStringLiteral("insert into mannschaften (mannschaften_id, name, ausserkonkurrenz, "
                                     "wettbewerb_id) values (%1, %2, '0', %3)")
                          .arg(t(neu), t(wahl(Namen) + " ~" + neu), t(w))}};
            else if (r == 1)
                a = {"team " + m + " deleted",
                     {QStringLiteral("delete from mannschaften where mannschaften_id = %1").arg(t(m))}};
            else
                a = {"team " + m + " moved to the other competition",
                     {QStringLiteral("update mannschaften set wettbewerb_id = iif(wettbewerb_id = %1, %2, %1) "
                                     "where mannschaften_id = %3")
                          .arg(t(w), t(x), t(m))}};
            break;
        }
        case 13:
            a = {"Blitztabelle switched",
                 {"update optionen set blitztabelle = iif(blitztabelle = '1', '0', '1')"}};
            break;
        case 14: {
            // the scoreboard row on another game (also one of the other competition or an
            // inserted one), with a running score; or none
            const QString s = wahl(spiele), t1 = zufallsTore(z), t2 = zufallsTore(z);
            a.was = "scoreboard row moved to game " + s + " at " + t1 + ":" + t2;
            a.sql << "delete from anzeigetore";
            if (z.bounded(6) == 0)
                a.was = "scoreboard row deleted";
            else
                a.sql << QStringLiteral("insert into anzeigetore (flaeche, mannschaftlinks, mannschaftrechts, "
                                        "torelinks, torerechts, spiel_id) select '0', mannschaft1_id, mannschaft2_id, "
                                        "%1, %2, spiel_id from spiele where spiel_id = %3")
                             .arg(t(t1), t(t2), t(s));
            break;
        }
        case 15:
        case 16: {
            // a goal on the game screen: the running score into the scoreboard row and,
            // as with Blitztabelle 1, into the game's row; a game played before that was
            // opened again keeps its "J"
            const QString t1 = QString::number(z.bounded(8)), t2 = QString::number(z.bounded(8));
            a.was = "goal on the screen, " + t1 + ":" + t2 + " in the rows of game " + schirm;
            a.sql << QStringLiteral("update anzeigetore set torelinks = %1, torerechts = %2 where flaeche = '0'")
                         .arg(t(t1), t(t2))
                  << QStringLiteral("update spiele set tore1 = %1, tore2 = %2 where spiel_id = %3")
                         .arg(t(t1), t(t2), t(schirm));
            if (z.bounded(3) == 0) {
                a.was += ", played before";
                a.sql << QStringLiteral("update spiele set gespielt = 'J' where spiel_id = %1").arg(t(schirm));
            }
            break;
        }
        default:
            // rows that the standings do not hold: of a team twice, of another team, and
            // one of another area, which stays
            a = {"rows added to tabellenanzeige",
                 {"insert into tabellenanzeige (platz, punkte1, wettbewerb_id, mannschaften_id, flaeche) "
                  "select first 2 platz, punkte1 + 1, wettbewerb_id, mannschaften_id, flaeche from tabellenanzeige "
                  "where flaeche = '0' order by platz desc",
                  QStringLiteral("insert into tabellenanzeige (platz, wettbewerb_id, mannschaften_id, flaeche) "
                                 "values (1, %1, 'fremd', '0')")
                      .arg(t(w)),
                  QStringLiteral("insert into tabellenanzeige (platz, wettbewerb_id, mannschaften_id, flaeche) "
                                 "values (%1, %2, %3, '1')")
                      .arg(schritt)
                      .arg(t(x), t(neu))},
                 true};
            break;
        }
        return a;
    }

    // The rows of tabellenanzeige that meet `bedingung`, one line each with every column,
    // by area and place.
    static QStringList stand(TIBDatabase& db, const QString& bedingung)
    {
        return spalte(db, QStringLiteral("select platz || ' ' || mannschaften_id || ' ' || punkte1 || ' ' || "
                                         "punkte2 || ' ' || tore1 || ' ' || tore2 || ' ' || tordifferenz || ' ' "
                                         "|| anzspiele || ' ' || wettbewerb_id || ' ' || flaeche || '|' from "
                                         "tabellenanzeige where %1 order by flaeche, platz, mannschaften_id")
                              .arg(bedingung));
    }

    // The ranking procedures run on db as the programs call them, each compared with the
    // reference run right after it in the same transaction (one of their own when db has
    // none open); the rows of the other areas stay as they were. Fails the test with `wo`
    // and the reference's and the found rows.
    void rangPruefen(TIBDatabase& db, const QStringList& prozeduren, const QString& wo)
    {
        const bool eigene = !db.InTransaktion();
        if (eigene)
            db.TransaktionBeginnen();
        auto ende = qScopeGuard([&] {
            if (eigene)
                db.TransaktionZuruecknehmen();
        });
        const QStringList andere = stand(db, "flaeche <> '0'");
        for (const QString& p : prozeduren) {
            ausfuehren(db, "execute procedure " + p);
            const QStringList ist = stand(db, "flaeche = '0'");
            ausfuehren(db, QStringLiteral("execute procedure vergleich_berechnen('0', %1)")
                               .arg(p == "TABELLESPIEL1" ? 0 : 1));
            const QStringList erwartet = stand(db, "flaeche = '0'");
            QVERIFY2(ist == erwartet, qPrintable(QStringLiteral("%1, %2:\nreference:\n  %3\nfound:\n  %4")
                                                     .arg(wo, p, erwartet.join("\n  "), ist.join("\n  "))));
        }
        QCOMPARE(stand(db, "flaeche <> '0'"), andere);
        if (eigene) {
            ende.dismiss();
            db.TransaktionFestschreiben();
        }
    }

private slots:
    void initTestCase()
    {
        alsTestfehler([&] {
            m_ordner = std::make_unique<Testhilfe::TestOrdner>(Testhilfe::Inhalt::Leer);
            QVERIFY2(m_ordner->Ok(), "the test database could not be created");
            m_db = std::make_unique<TIBDatabase>("Test");
            m_db->DatabaseName = adresse();
            m_db->UserName = "sysdba";
            m_db->Password = LokalesPasswort;
            m_db->Open();
            m_hoerer = std::make_unique<TIBDatabase>("Hoerer");
            m_hoerer->DatabaseName = adresse();
            m_hoerer->UserName = "sysdba";
            m_hoerer->Password = LokalesPasswort;
            m_hoerer->Open();
            QSqlDriver* treiber = m_hoerer->Db().driver();
            for (const char* e : {"Tor1", "Spielstart1", "StartZeit1", "StopZeit1", "Spielende1"})
                QVERIFY2(treiber->subscribeToNotification(e), e);
            connect(treiber, &QSqlDriver::notification, this, [this](const QString& name) { m_ereignisse << name; });
        });
    }

    void cleanupTestCase()
    {
        m_hoerer.reset();
        m_db.reset();
        m_ordner.reset();
    }

    // ---- A new database (these run first, on the database as created) -----------------

    void neueDatenbankStammdaten()
    {
        alsTestfehler([&] {
            TIBQuery d(*m_db, "select * from disziplin");
            d.Open();
            QVERIFY(d.RecordCount() > 0);
            QSet<QString> texte;
            for (d.First(); !d.Eof(); d.Next()) {
                QVERIFY2(d.Int("spielzeit") > 0, qPrintable(d.Text("text")));
                QVERIFY2(!d.Text("text").isEmpty(), "class without a name");
                texte << d.Text("text");
            }
            QCOMPARE(texte.size(), d.RecordCount()); // the import finds a class by its exact text

            QCOMPARE(einWert("select count(*) from lv where lv_id = '1'"), QString("1"));
            QCOMPARE(einWert("select count(*) from kommissaer where kommissaer_id = '2'"), QString("1"));
            QCOMPARE(einWert("select count(*) - count(distinct typ) from kommissaer"), QString("0"));
            for (const char* typ : {"gelb", "gelb-rot", "rot"}) {
                QCOMPARE(einWert("select count(*) from kartetyp where typ = :T", {{"T", typ}}) + " " + typ,
                         QString("1 ") + typ);
                QVERIFY2(einWert("select count(*) from kartegrund g join kartetyp t on t.kartetyp_id = g.kartetyp_id "
                                 "where t.typ = :T",
                                 {{"T", typ}})
                                 .toInt() > 0,
                         typ);
            }
        });
    }

    void neueDatenbankOptionen()
    {
        alsTestfehler([&] {
            TIBQuery o(*m_db, "select * from optionen");
            o.Open();
            QCOMPARE(o.RecordCount(), 1);
            const QByteArray ton = o.Blob("spielendetonblob");
            QVERIFY(ton.startsWith("RIFF"));
            QCOMPARE(ton.mid(8, 4), QByteArray("WAVE"));
            // The RIFF size covers the whole file: the sound arrived complete.
            const auto* b = reinterpret_cast<const uchar*>(ton.constData());
            const quint32 riff = b[4] | b[5] << 8 | b[6] << 16 | quint32(b[7]) << 24;
            QCOMPARE(qint64(riff) + 8, qint64(ton.size()));
            for (const char* g : {"gedreht1", "gedreht2", "gedreht3"})
                QCOMPARE(o.Int(g), 0);
        });
    }

    void neueDatenbankVersion()
    {
        alsTestfehler([&] {
            QCOMPARE(spalte("select datenbank from softwareversion where application = 'tarvelspiel'"),
                     QStringList{TARVEL_VERSION_KURZ});
        });
    }

    // ---- Keys ---------------------------------------------------------------------

    void schluesselVergabe_data()
    {
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("natuerlich");
        const QList<std::array<const char*, 3>> tabellen{
            {"wettbewerb", "id", "wettbewerbsname"},
            {"disziplin", "diszi_id", "text"},
            {"spieltage", "spieltage_id", "spieltag"},
            {"austragungsorte", "austragungsorte_id", "hallenname"},
            {"vereine", "vereine_id", "vereinsname"},
            {"lv", "lv_id", "name"},
            {"nation", "nation_id", "name"},
            {"mannschaften", "mannschaften_id", "name"},
            {"mannschaft_person", "mannschaft_person_id", "mannschaft_id"},
            {"person", "person_id", "name"},
            {"kommissaer", "kommissaer_id", "typ"},
            {"spielleiter_spieltage", "spielleiter_spieltage_id", "person_id"},
            {"spiele", "spiel_id", "spielname"},
            {"kartevergeben", "kartevergeben_id", "person_id"},
            {"kartetyp", "kartetyp_id", "typ"},
            {"kartegrund", "kartegrund_id", "grund"},
            {"viermeter", "viermeter_id", "person_id"},
            {"darstellung", "darstellung_id", "name"},
        };
        for (const auto& [t, k, n] : tabellen)
            QTest::newRow(t) << t << k << n;
    }
    // A row inserted with the key named as NULL, as the empty text, or left out gets a
    // new key of its own (also above the master data's keys) and is found again by its
    // natural key; a value that differs only in letter case is a different row.
    void schluesselVergabe()
    {
        alsTestfehler([&] {
            QFETCH(QString, tabelle);
            QFETCH(QString, schluessel);
            QFETCH(QString, natuerlich);
            static const QRegularExpression dezimal("^[1-9][0-9]*$");
            const QStringList arten{"NULL", "leer", "ohne"};
            auto aufraeumen = qScopeGuard([&] {
                leise(QStringLiteral(
                          "delete from %1 where %2 starting with 'Grün-Weiß' or %2 starting with 'GRÜN-WEISS'")
                          .arg(tabelle, natuerlich));
            });
            QSet<QString> vergeben;
            for (const QString& art : arten) {
                const QString wert = "Grün-Weiß " + art;
                const QString andererFall = wert.toUpper();
                for (const QString& w : {wert, andererFall}) {
                    const QString sql =
                        art == "ohne" ? QStringLiteral("insert into %1 (%2) values (:N)").arg(tabelle, natuerlich)
                                      : QStringLiteral("insert into %1 (%2, %3) values (:K, :N)")
                                            .arg(tabelle, schluessel, natuerlich);
                    TIBQuery q(*m_db, sql);
                    q.ParamText("N", w);
                    if (art == "NULL")
                        q.ParamNull("K");
                    else if (art == "leer")
                        q.ParamText("K", "");
                    q.ExecSQL();
                }
                TIBQuery q(*m_db, QStringLiteral("select * from %1").arg(tabelle));
                q.Open();
                QVERIFY2(q.Locate(natuerlich, wert), qPrintable(art));
                const QString k1 = q.Text(schluessel);
                QVERIFY2(q.Locate(natuerlich, andererFall), qPrintable(art));
                const QString k2 = q.Text(schluessel);
                QVERIFY2(!q.Locate(natuerlich, wert.toLower()), "Locate must compare case-sensitively");
                QVERIFY2(dezimal.match(k1).hasMatch(), qPrintable(art + ": key '" + k1 + "'"));
                QVERIFY2(dezimal.match(k2).hasMatch(), qPrintable(art + ": key '" + k2 + "'"));
                QVERIFY2(k1 != k2, qPrintable(art));
                QVERIFY(!vergeben.contains(k1) && !vergeben.contains(k2));
                vergeben << k1 << k2;

                // The key read as text finds exactly its own row again.
                const QStringList treffer = spalte(QStringLiteral("select %1 from %2 where %3 = :K")
                                                       .arg(natuerlich, tabelle, schluessel),
                                                   {{"K", k1}});
                QCOMPARE(treffer, QStringList{wert});
            }
            QCOMPARE(einWert(QStringLiteral("select count(distinct %1) - count(*) from %2").arg(schluessel, tabelle)),
                     QString("0"));
        });
    }

    void schluesselAlsText_data()
    {
        QTest::addColumn<QString>("wert");
        QTest::addColumn<bool>("alsSchluessel"); // ParamSchluessel instead of ParamText
        QTest::addColumn<bool>("fehler");
        QTest::addColumn<QStringList>("erlaubt"); // keys the statement may reach
        QTest::newRow("Text leer") << "" << false << false << QStringList{};
        QTest::newRow("Text 4x") << "4x" << false << false << QStringList{};
        QTest::newRow("Text 12.7") << "12.7" << false << false << QStringList{};
        QTest::newRow("Text Blank 7") << " 7" << false << false << QStringList{"7"};
        QTest::newRow("Text 7") << "7" << false << false << QStringList{"7"};
        QTest::newRow("Schluessel leer") << "" << true << false << QStringList{};
        QTest::newRow("Schluessel 4x") << "4x" << true << true << QStringList{};
        QTest::newRow("Schluessel 12.7") << "12.7" << true << true << QStringList{};
        QTest::newRow("Schluessel Blank 7") << " 7" << true << false << QStringList{"7"};
    }
    // Text that is no key must not silently become key 0 (or any other key): not in a
    // select, not in an update, and an insert never creates key "0".
    void schluesselAlsText()
    {
        alsTestfehler([&] {
            QFETCH(QString, wert);
            QFETCH(bool, alsSchluessel);
            QFETCH(bool, fehler);
            QFETCH(QStringList, erlaubt);
            const QStringList koeder{"0", "7", "12", "13"};
            for (const QString& k : koeder)
                ausfuehren(
                    "update or insert into spiele (spiel_id, spielname) values (:K, 'Köder') matching (spiel_id)",
                    {{"K", k}});
            auto aufraeumen =
                qScopeGuard([&] { leise("delete from spiele where spielname in ('Köder', 'Neu aus Text')"); });

            auto binden = [&](TIBQuery& q) {
                if (alsSchluessel)
                    q.ParamSchluessel("Spiel", wert);
                else
                    q.ParamText("Spiel", wert);
            };
            auto pruefen = [&](const QStringList& getroffen, const char* was) {
                for (const QString& k : getroffen)
                    QVERIFY2(erlaubt.contains(k), qPrintable(QString("%1 reached key '%2'").arg(was, k)));
            };

            TIBQuery auswahl(*m_db, "select spiel_id from spiele where spiel_id = :Spiel");
            TIBQuery aendern(*m_db, "update spiele set bemerkung = 'getroffen' where spiel_id = :Spiel");
            TIBQuery neu(*m_db, "insert into spiele (spiel_id, spielname) values (:Spiel, 'Neu aus Text')");
            if (fehler) {
                QVERIFY_THROWS_EXCEPTION(EKonvertierungsFehler, binden(auswahl));
                QVERIFY_THROWS_EXCEPTION(EKonvertierungsFehler, binden(aendern));
                QVERIFY_THROWS_EXCEPTION(EKonvertierungsFehler, binden(neu));
                return;
            }
            binden(auswahl);
            auswahl.Open();
            QStringList gefunden;
            for (auswahl.First(); !auswahl.Eof(); auswahl.Next())
                gefunden << auswahl.Text("spiel_id");
            pruefen(gefunden, "select");

            binden(aendern);
            aendern.ExecSQL();
            pruefen(spalte("select spiel_id from spiele where bemerkung = 'getroffen'"), "update");
            ausfuehren("update spiele set bemerkung = null where bemerkung = 'getroffen'");

            binden(neu);
            try {
                neu.ExecSQL();
            } catch (const EDatenbankFehler&) {
                // refusing the insert (a duplicate of a decoy key) is acceptable
            }
            QCOMPARE(einWert("select count(*) from spiele where spiel_id = '0'"), QString("1"));
            QCOMPARE(einWert("select count(*) from spiele where spiel_id = '0' and spielname = 'Köder'"),
                     QString("1"));
        });
    }

    // ---- Umlauts --------------------------------------------------------------------

    void umlautePerson_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vorname");
        QTest::addColumn<QString>("vollname");
        QTest::addColumn<QString>("vollname2");
        QTest::newRow("gemischt") << "Müßig" << "Jörg" << "Müßig, Jörg" << "Jörg Müßig";
        QTest::newRow("Grossbuchstaben") << "ÄÖÜ" << "Ärne" << "ÄÖÜ, Ärne" << "Ärne ÄÖÜ";
        QTest::newRow("ohne Vorname") << "Öztürk" << "" << "Öztürk" << "Öztürk";
        // 100 characters of two bytes each still fit the 100-character column.
        QTest::newRow("volle Länge") << QString(100, QChar(0xC4)) << "ß" << QString(100, QChar(0xC4)) + ", ß"
                                     << "ß " + QString(100, QChar(0xC4));
    }
    void umlautePerson()
    {
        alsTestfehler([&] {
            QFETCH(QString, name);
            QFETCH(QString, vorname);
            QFETCH(QString, vollname);
            QFETCH(QString, vollname2);
            ausfuehren("insert into person (name, vorname) values (:Name, :Vorname)",
                       {{"Name", name}, {"Vorname", vorname}});
            // Found by a parameter with umlauts, read back unchanged, computed columns included.
            TIBQuery q(*m_db, "select * from person where name = :Name and vorname = :Vorname");
            q.ParamText("Name", name);
            q.ParamText("Vorname", vorname);
            q.Open();
            QCOMPARE(q.RecordCount(), 1);
            QCOMPARE(q.Text("name"), name);
            QCOMPARE(q.Text("vorname"), vorname);
            QCOMPARE(q.Text("vollname"), vollname);
            QCOMPARE(q.Text("vollname2"), vollname2);
            TIBQuery alle(*m_db, "select * from person");
            alle.Open();
            QVERIFY(alle.Locate("name", name));
        });
    }

    void umlauteHalle()
    {
        alsTestfehler([&] {
            ausfuehren("insert into austragungsorte (hallenname, strasse, plz, ort) values (:H, :S, :P, :O)",
                       {{"H", "Sporthalle Süd"}, {"S", "Äußere Straße 5"}, {"P", "74613"}, {"O", "Öhringen"}});
            TIBQuery q(*m_db, "select * from austragungsorte where ort = :O");
            q.ParamText("O", "Öhringen");
            q.Open();
            QCOMPARE(q.RecordCount(), 1);
            QCOMPARE(q.Text("strasse"), QString("Äußere Straße 5"));
            QCOMPARE(q.Text("vollname"), QString("Sporthalle Süd, Äußere Straße 5, 74613 Öhringen"));
        });
    }

    // ---- Events -----------------------------------------------------------------------

    void ereignisse_data()
    {
        QTest::addColumn<QString>("prozedur");
        QTest::addColumn<QString>("ereignis");
        QTest::newRow("TOR1") << "TOR1" << "Tor1";
        QTest::newRow("SPIELSTART1") << "SPIELSTART1" << "Spielstart1";
        QTest::newRow("STARTZEIT1") << "STARTZEIT1" << "StartZeit1";
        QTest::newRow("STOPZEIT1") << "STOPZEIT1" << "StopZeit1";
        QTest::newRow("SPIELENDE1") << "SPIELENDE1" << "Spielende1";
    }
    // Another process executes the procedure and commits; this process, subscribed to
    // all five names, receives exactly the procedure's own event.
    void ereignisse()
    {
        alsTestfehler([&] {
            QFETCH(QString, prozedur);
            QFETCH(QString, ereignis);
            QTest::qWait(50);
            m_ereignisse.clear();
            bool ok = false;
            const QString ausgabe = Testhilfe::Isql(
                m_ordner->Datenbank(), QStringLiteral("execute procedure %1;\ncommit;\n").arg(prozedur), &ok);
            QVERIFY2(ok, qPrintable(ausgabe));
            QTRY_VERIFY_WITH_TIMEOUT(m_ereignisse.contains(ereignis), 3000);
            QTest::qWait(200);
            QCOMPARE(m_ereignisse, QStringList{ereignis});
        });
    }

    // ---- Standings ----------------------------------------------------------------------

    void tabelle_data()
    {
        QTest::addColumn<QString>("mannschaft");
        QTest::addColumn<int>("platz");
        QTest::addColumn<int>("punkte1");
        QTest::addColumn<int>("punkte2");
        QTest::addColumn<int>("tore1");
        QTest::addColumn<int>("tore2");
        QTest::addColumn<int>("tordifferenz");
        QTest::addColumn<int>("anzspiele");
        // Dachs and Adler: equal points, goal difference decides against more goals.
        QTest::newRow("Dachs") << "Dachs" << 1 << 6 << 0 << 6 << 1 << 5 << 2;
        QTest::newRow("Adler") << "Adler" << 2 << 6 << 3 << 9 << 5 << 4 << 3;
        // Gans and Biber: equal points and difference, goals decide against the name.
        QTest::newRow("Gans") << "Gans" << 3 << 4 << 4 << 6 << 5 << 1 << 3;
        QTest::newRow("Biber (ausserkonkurrenz NULL)") << "Biber" << 4 << 4 << 4 << 5 << 4 << 1 << 3;
        // Elch and Eule: both absent in their only game, which does not count; the name decides.
        QTest::newRow("Elch") << "Elch" << 5 << 0 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("Eule") << "Eule" << 6 << 0 << 0 << 0 << 0 << 0 << 0;
        // Absent against a side without a goal: lost all the same, 0:0 without a point;
        // its name puts it behind Elch and Eule.
        QTest::newRow("Igel (abwesend gegen 0 Tore)") << "Igel" << 7 << 0 << 3 << 0 << 0 << 0 << 1;
        // Absent in its game: lost 0:2.
        QTest::newRow("Falke (abwesend)") << "Falke" << 8 << 0 << 3 << 0 << 2 << -2 << 1;
        // A game against itself counts once, as its first side: lost 0:3.
        QTest::newRow("Kauz (gegen sich selbst)") << "Kauz" << 9 << 0 << 3 << 0 << 3 << -3 << 1;
    }
    void tabelle()
    {
        alsTestfehler([&] {
            QFETCH(QString, mannschaft);
            QFETCH(int, platz);
            QFETCH(int, punkte1);
            QFETCH(int, punkte2);
            QFETCH(int, tore1);
            QFETCH(int, tore2);
            QFETCH(int, tordifferenz);
            QFETCH(int, anzspiele);
            QMap<QString, QString> team;
            const QString w = wettbewerbAnlegen(team, QStringLiteral("Tabelle %1").arg(QTest::currentDataTag()));
            TIBStoredProc(*m_db, "TABELLESPIEL1").ExecProc();
            const QMap<QString, Platz> t = tabelleLesen();
            QVERIFY2(t.contains(team[mannschaft]), "team missing from the standings");
            const Platz p = t[team[mannschaft]];
            QCOMPARE(p.platz, platz);
            QCOMPARE(p.punkte1, punkte1);
            QCOMPARE(p.punkte2, punkte2);
            QCOMPARE(p.tore1, tore1);
            QCOMPARE(p.tore2, tore2);
            QCOMPARE(p.tordifferenz, tordifferenz);
            QCOMPARE(p.anzspiele, anzspiele);
            QCOMPARE(
                einWert(
                    "select count(*) from tabellenanzeige where flaeche = '0' and wettbewerb_id is distinct from :W",
                    {{"W", w}}),
                QString("0"));
        });
    }

    // Hors-concours teams are left out; the places run 1..n without gaps.
    void tabelleOhneAusserKonkurrenz()
    {
        alsTestfehler([&] {
            QMap<QString, QString> team;
            wettbewerbAnlegen(team, "Tabelle Plätze");
            TIBStoredProc(*m_db, "TABELLESPIEL1").ExecProc();
            const QMap<QString, Platz> t = tabelleLesen();
            QVERIFY(!t.contains(team["Hecht"]));
            QCOMPARE(t.size(), 9);
            QList<int> plaetze;
            for (const Platz& p : t)
                plaetze << p.platz;
            std::sort(plaetze.begin(), plaetze.end());
            QCOMPARE(plaetze, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        });
    }

    // With "Blitztabelle" TOR1 ranks the game on the screen (the area's scoreboard row,
    // written before TOR1) with its running score at once: Adler leads 1:0 in the game
    // not played yet and moves ahead of Dachs.
    void tor1AktualisiertTabelle()
    {
        alsTestfehler([&] {
            QMap<QString, QString> team;
            const QString w = wettbewerbAnlegen(team, "Tabelle Blitz");
            TIBStoredProc(*m_db, "TABELLESPIEL1").ExecProc();
            QCOMPARE(tabelleLesen()[team["Adler"]].platz, 2);
            const QString spiel = einWert("select spiel_id from spiele where wettbewerb_id = :W and mannschaft1 = "
                                          "'Dachs' and mannschaft2 = 'Adler' and tore1 = ''",
                                          {{"W", w}});
            ausfuehren(
                "update spiele set tore1 = '0', tore2 = '1' where wettbewerb_id = :W and mannschaft1 = 'Dachs' "
                "and mannschaft2 = 'Adler' and tore1 = ''",
                {{"W", w}});
            ausfuehren("update optionen set blitztabelle = '1'");
            ausfuehren("delete from anzeigetore");
            ausfuehren("insert into anzeigetore (flaeche, mannschaftlinks, mannschaftrechts, torelinks, torerechts, "
                       "spiel_id) values ('0', :L, :R, '0', '1', :S)",
                       {{"L", team["Dachs"]}, {"R", team["Adler"]}, {"S", spiel}});
            TIBStoredProc(*m_db, "TOR1").ExecProc();
            leise("delete from anzeigetore");
            const QMap<QString, Platz> t = tabelleLesen();
            QCOMPARE(t[team["Adler"]].platz, 1);
            QCOMPARE(t[team["Adler"]].punkte1, 9);
            QCOMPARE(t[team["Adler"]].anzspiele, 4);
            QCOMPARE(t[team["Dachs"]].platz, 2);
            QCOMPARE(t[team["Dachs"]].punkte2, 3);
        });
    }

    // A row of the standings is written again whenever one of its columns differs from
    // what the ranking computes, also when the scoreboard would show no change in place,
    // points or goals: Igel, absent against Hecht's "0", keeps those when that game comes
    // to count, and only its number of games (and the points its opponent took) grow. So is
    // a row of which one stored column went stale. The procedure ranks over the rows it
    // wrote itself before; the standings then equal the reference's.
    void tabelleZeileNeuGeschrieben_data()
    {
        QTest::addColumn<QString>("aenderung"); // between the two rankings; :I is Igel's key
        QTest::addColumn<bool>("gleichBleibend"); // Igel's place, points and goals stay
        QTest::newRow("abwesend gegen 0, das Spiel zaehlt")
            << "update spiele set gespielt = 'J' where mannschaft1_id = :I" << true;
        for (const char* spalte : {"platz", "punkte1", "punkte2", "tore1", "tore2", "tordifferenz", "anzspiele"})
            QTest::newRow(qPrintable(QStringLiteral("%1 veraltet").arg(spalte)))
                << QStringLiteral("update tabellenanzeige set %1 = %1 + 1 where mannschaften_id = :I").arg(spalte)
                << false;
        QTest::newRow("anzspiele leer") << "update tabellenanzeige set anzspiele = null where mannschaften_id = :I"
                                        << false;
        for (const char* spalte : {"mannschaften_id", "wettbewerb_id"})
            QTest::newRow(qPrintable(QStringLiteral("%1 mit Leerzeichen").arg(spalte)))
                << QStringLiteral("update tabellenanzeige set %1 = %1 || ' ' where mannschaften_id = :I").arg(spalte)
                << false;
    }
    void tabelleZeileNeuGeschrieben()
    {
        alsTestfehler([&] {
            QFETCH(QString, aenderung);
            QFETCH(bool, gleichBleibend);
            vergleichEinrichten();
            if (QTest::currentTestFailed())
                return;
            QMap<QString, QString> team;
            wettbewerbAnlegen(team, QStringLiteral("Tabelle neu %1").arg(QTest::currentDataTag()));
            const Parameter igel{{"I", team["Igel"]}};
            // Igel's game does not count yet.
            ausfuehren("update spiele set gespielt = 'N' where mannschaft1_id = :I", igel);
            TIBStoredProc(*m_db, "TABELLESPIEL1").ExecProc();
            const Platz vorher = tabelleLesen()[team["Igel"]];
            QCOMPARE(vorher.anzspiele, 0);

            ausfuehren(aenderung, igel);
            rangPruefen(*m_db, {"TABELLESPIEL1"}, QStringLiteral("after: ") + aenderung);
            if (QTest::currentTestFailed() || !gleichBleibend)
                return;
            const Platz nachher = tabelleLesen()[team["Igel"]];
            QCOMPARE(QList<int>({nachher.platz, nachher.punkte1, nachher.tore1, nachher.tore2}),
                     QList<int>({vorher.platz, vorher.punkte1, vorher.tore1, vorher.tore2}));
            QCOMPARE(nachher.anzspiele, 1);
        });
    }

    // ---- Standings against the reference ---------------------------------------------

    void tabelleWieVergleich_data()
    {
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("spiele");
        QTest::addColumn<int>("saaten");
        // Small competitions bring ties on every criterion and games of every kind
        // side by side; the larger ones many bookings of each team.
        QTest::newRow("3 Mannschaften, 6 Spiele") << 3 << 6 << 40;
        QTest::newRow("6 Mannschaften, 20 Spiele") << 6 << 20 << 20;
        QTest::newRow("16 Mannschaften, 80 Spiele") << 16 << 80 << 6;
        QTest::newRow("40 Mannschaften, 300 Spiele") << 40 << 300 << 2;
        QTest::newRow("64 Mannschaften, 400 Spiele") << 64 << 400 << 1;
    }
    // tabelle_berechnen gives the same standings as the reference (each game booked with
    // one UPDATE per side, tests/shared/tabelle_vergleich.sql) on generated competitions:
    // for each area (with its competition, the other one, none), with and without the
    // game on the screen, and with "Blitztabelle" 0 and 1.
    void tabelleWieVergleich()
    {
        alsTestfehler([&] {
            QFETCH(int, teams);
            QFETCH(int, spiele);
            QFETCH(int, saaten);
            vergleichEinrichten();
            if (QTest::currentTestFailed())
                return;
            int gerechnet = 0;
            for (int saat = 1; saat <= saaten; ++saat) {
                // Each competition in one transaction, rolled back: nothing of it stays.
                m_db->TransaktionBeginnen();
                auto zurueck = qScopeGuard([&] { m_db->TransaktionZuruecknehmen(); });
                for (const QString& sql :
                     vergleichsdaten(quint32(saat), teams, spiele, QStringLiteral("V%1.%2.").arg(teams).arg(saat)))
                    ausfuehren(sql);
                for (const char* blitz : {"0", "1"}) {
                    ausfuehren("update optionen set blitztabelle = :B", {{"B", blitz}});
                    for (const char* flaeche : {"0", "1", "2"})
                        for (const int schirm : {0, 1}) {
                            const QString aufruf = QStringLiteral("('%1', %2)").arg(flaeche).arg(schirm);
                            const QString bereich = QStringLiteral("flaeche = '%1'").arg(flaeche);
                            ausfuehren("execute procedure vergleich_berechnen" + aufruf);
                            const QStringList erwartet = stand(*m_db, bereich);
                            ausfuehren("delete from tabellenanzeige");
                            ausfuehren("execute procedure tabelle_berechnen" + aufruf);
                            const QStringList ist = stand(*m_db, bereich);
                            QVERIFY2(ist == erwartet,
                                     qPrintable(QStringLiteral("seed %1, Blitztabelle %2, tabelle_berechnen%3:\n"
                                                               "reference:\n  %4\nfound:\n  %5")
                                                    .arg(saat)
                                                    .arg(blitz, aufruf, erwartet.join("\n  "), ist.join("\n  "))));
                            if (QString(flaeche) == "0" && !ist.isEmpty())
                                ++gerechnet;
                        }
                }
            }
            QVERIFY(gerechnet >= saaten);
        });
    }

    void tabelleNachAenderungen_data()
    {
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("spiele");
        QTest::addColumn<int>("saaten");
        QTest::addColumn<int>("schritte");
        QTest::newRow("3 Mannschaften, 6 Spiele") << 3 << 6 << 8 << 25;
        QTest::newRow("6 Mannschaften, 20 Spiele") << 6 << 20 << 5 << 25;
        QTest::newRow("16 Mannschaften, 80 Spiele") << 16 << 80 << 2 << 30;
        QTest::newRow("64 Mannschaften, 400 Spiele") << 64 << 400 << 1 << 30;
    }
    // The standings stay those of the reference while the data change between rankings,
    // as on a match day: the game screen's display channel (a connection of its own) ranks
    // with TOR1, SPIELSTART1, STOPZEIT1 and SPIELENDE1 and writes the game on the screen;
    // the main connection writes results and teams and ranks with TABELLESPIEL1. Each step
    // changes the data in one transaction of either connection, which then commits or is
    // rolled back (now and then after a second change); the procedures rank on the other
    // connection while it is open, on its own connection inside it, and on both after it.
    void tabelleNachAenderungen()
    {
        alsTestfehler([&] {
            QFETCH(int, teams);
            QFETCH(int, spiele);
            QFETCH(int, saaten);
            QFETCH(int, schritte);
            vergleichEinrichten();
            if (QTest::currentTestFailed())
                return;
            TIBDatabase kanal("Kanal");
            m_ordner->Oeffnen(kanal);
            const QString blitzVorher = einWert("select blitztabelle from optionen");
            const QStringList alle{"TOR1", "SPIELSTART1", "STOPZEIT1", "SPIELENDE1", "TABELLESPIEL1"};
            for (int saat = 1; saat <= saaten; ++saat) {
                const QString w = QStringLiteral("N%1.%2.").arg(teams).arg(saat);
                // Nothing of the competition stays.
                auto aufraeumen = qScopeGuard([&] {
                    kanal.TransaktionZuruecknehmen();
                    m_db->TransaktionZuruecknehmen();
                    for (const char* tabelle : {"spiele", "mannschaften"})
                        leise(QStringLiteral("delete from %1 where wettbewerb_id starting with %2")
                                  .arg(tabelle, sqlText(w)));
                    leise(QStringLiteral("delete from wettbewerb where id starting with %1").arg(sqlText(w)));
                    for (const char* tabelle : {"anzeige", "anzeigetore", "tabellenanzeige"})
                        leise(QStringLiteral("delete from %1").arg(tabelle));
                    leise(QStringLiteral("update optionen set blitztabelle = %1").arg(sqlText(blitzVorher)));
                });
                QRandomGenerator z(quint32(saat * 7919 + teams));
                const auto eine = [&](const QStringList& l) { return l[int(z.bounded(quint32(l.size())))]; };
                m_db->TransaktionBeginnen();
                for (const QString& sql : vergleichsdaten(quint32(saat), teams, spiele, w))
                    ausfuehren(sql);
                ausfuehren("update optionen set blitztabelle = :B", {{"B", saat % 2 ? "1" : "0"}});
                m_db->TransaktionFestschreiben();

                QStringList verlauf;
                const auto wo = [&](const QString& wann) {
                    return QStringLiteral("seed %1, steps:\n  %2\nranked %3").arg(saat).arg(verlauf.join("\n  "), wann);
                };
                rangPruefen(kanal, alle, wo("at first on the display channel"));
                if (QTest::currentTestFailed())
                    return;
                rangPruefen(*m_db, alle, wo("at first on the main connection"));
                if (QTest::currentTestFailed())
                    return;
                for (int schritt = 1; schritt <= schritte; ++schritt) {
                    const bool imKanal = z.bounded(2) == 1;
                    TIBDatabase& schreiber = imKanal ? kanal : *m_db;
                    TIBDatabase& daneben = imKanal ? *m_db : kanal;
                    const int art = int(z.bounded(10));
                    const bool zurueck = art < 3, zweimal = art >= 8;
                    const QString wer = imKanal ? "display channel" : "main connection";

                    schreiber.TransaktionBeginnen();
                    const Aenderung a = aenderungWaehlen(schreiber, z, w, schritt);
                    for (const QString& sql : a.sql)
                        ausfuehren(schreiber, sql);
                    verlauf << QStringLiteral("%1: %2, on the %3").arg(schritt).arg(a.was, wer);
                    // Beside it the other connection keeps a base of what is committed, and
                    // ranks in a transaction of its own that it rolls back: the open one
                    // writes tabellenanzeige after it, and the connections' explicit
                    // transactions are snapshots (tabellenanzeige written in the open
                    // transaction would make the other one wait).
                    ausfuehren(daneben, QStringLiteral("execute procedure tabelle_basis_pruefen(%1)").arg(sqlText(w)));
                    if (!a.tabellenanzeige) {
                        daneben.TransaktionBeginnen();
                        rangPruefen(daneben, {eine(alle)}, wo("beside the open transaction"));
                        daneben.TransaktionZuruecknehmen();
                        if (QTest::currentTestFailed())
                            return;
                    }
                    rangPruefen(schreiber, {eine(alle)}, wo("in the open transaction"));
                    if (QTest::currentTestFailed())
                        return;
                    if (zweimal) {
                        const Aenderung b = aenderungWaehlen(schreiber, z, w, schritt + 1000);
                        for (const QString& sql : b.sql)
                            ausfuehren(schreiber, sql);
                        verlauf << QStringLiteral("%1: and %2 in the same transaction").arg(schritt).arg(b.was);
                        rangPruefen(schreiber, {eine(alle)}, wo("in the open transaction"));
                        if (QTest::currentTestFailed())
                            return;
                    }
                    if (zurueck) {
                        schreiber.TransaktionZuruecknehmen();
                        verlauf.last() += ", rolled back";
                    } else {
                        schreiber.TransaktionFestschreiben();
                    }
                    rangPruefen(kanal, alle, wo("on the display channel"));
                    if (QTest::currentTestFailed())
                        return;
                    rangPruefen(*m_db, {"TABELLESPIEL1", eine(alle)}, wo("on the main connection"));
                    if (QTest::currentTestFailed())
                        return;
                }
            }
        });
    }

    // ---- "Daten Löschen" -----------------------------------------------------------

    void datenLoeschen()
    {
        alsTestfehler([&] {
            const QStringList geleert{"wettbewerb_spielleiter", "tarvelspiel_spielleiter", "spiele", "spieltage",
                                      "mannschaften", "wettbewerb", "spielleiter_spieltage", "vereine",
                                      "tarvelspiel", "mannschaft_person", "person"};
            const QStringList bleibend{"austragungsorte", "kartevergeben", "viermeter", "darstellung", "disziplin",
                                       "lv", "nation", "kommissaer", "kartetyp", "kartegrund", "optionen",
                                       "softwareversion"};
            // One row in every table that the deletion touches or must leave alone.
            ausfuehren("insert into wettbewerb (wettbewerbsname) values ('Löschtest')");
            const QString w = einWert("select id from wettbewerb where wettbewerbsname = 'Löschtest'");
            const QString p = einfuegen("person", "person_id", {{"name", "Löschbar"}, {"vorname", "Paul"}}, "name");
            ausfuehren(
                "insert into wettbewerb_spielleiter (wettbewerb_id, person_id, kommissaer_id) values (:W, :P, '2')",
                {{"W", w}, {"P", p}});
            ausfuehren(
                "insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) values (:W, :P, '2')",
                {{"W", w}, {"P", p}});
            ausfuehren("insert into spieltage (wettbewerb_id, spieltag, spieltag2) values (:W, '1', '1')",
                       {{"W", w}});
            const QString s = einWert("select spieltage_id from spieltage where wettbewerb_id = :W", {{"W", w}});
            ausfuehren(
                "insert into spielleiter_spieltage (spieltage_id, person_id, kommissaer_id) values (:S, :P, '2')",
                {{"S", s}, {"P", p}});
            const QString v = einfuegen("vereine", "vereine_id", {{"vereinsname", "RV Löschhausen"}}, "vereinsname");
            const QString m = einfuegen("mannschaften", "mannschaften_id",
                                        {{"name", "Löschhausen 1"}, {"wettbewerb_id", w}, {"vereine_id", v}}, "name");
            ausfuehren(
                "insert into mannschaft_person (mannschaft_id, person_id, aktiv, stamm) values (:M, :P, 'ja', 'ja')",
                {{"M", m}, {"P", p}});
            const QString spiel =
                einfuegen("spiele", "spiel_id",
                          {{"wettbewerb_id", w}, {"mannschaft1_id", m}, {"spielname", "Löschspiel"}}, "spielname");
            ausfuehren("insert into tarvelspiel (token, apilink, liveupload) values ('T', 'https://x', '1')");
            const QString halle = einfuegen("austragungsorte", "austragungsorte_id",
                                            {{"hallenname", "Löschhalle"}, {"strasse", "Weg 1"}, {"plz", "12345"},
                                             {"ort", "Löschhausen"}},
                                            "hallenname");
            ausfuehren(
                "insert into kartevergeben (kartevergeben_id, person_id, mannschaft_id, wettbewerb_id, spiel_id) "
                "values (null, :P, :M, :W, :S)",
                {{"P", p}, {"M", m}, {"W", w}, {"S", spiel}});
            ausfuehren("insert into viermeter (spiel_id, reihenfolge, person_id, mannschaften_id, getroffen, art) "
                       "values (:S, 1, :P, :M, 'ja', 'v')",
                       {{"S", spiel}, {"P", p}, {"M", m}});
            ausfuehren("insert into darstellung (name, ausblenden, sichtbar) values ('Löschtest', '0', '0')");

            QMap<QString, QString> vorher;
            for (const QString& t : bleibend)
                vorher[t] = einWert(QStringLiteral("select count(*) from %1").arg(t));
            for (const QString& t : geleert)
                ausfuehren(QStringLiteral("delete from %1").arg(t));

            for (const QString& t : geleert)
                QCOMPARE(einWert(QStringLiteral("select count(*) from %1").arg(t)) + " " + t, "0 " + t);
            for (const QString& t : bleibend) {
                QVERIFY2(vorher[t] != "0", qPrintable(t));
                QCOMPARE(einWert(QStringLiteral("select count(*) from %1").arg(t)) + " " + t, vorher[t] + " " + t);
            }
            QCOMPARE(einWert("select count(*) from kartevergeben where spiel_id = :S", {{"S", spiel}}), QString("1"));
            // A later import finds the hall again by its natural key.
            QCOMPARE(spalte("select austragungsorte_id from austragungsorte where hallenname = 'Löschhalle' and "
                            "plz = '12345' and ort = 'Löschhausen' and strasse = 'Weg 1'"),
                     QStringList{halle});
        });
    }

    // ---- Failing connections -----------------------------------------------------------

    // A field of a result without rows reads as NULL, like one of a row; an unknown
    // field is an error.
    void leeresErgebnis()
    {
        alsTestfehler([&] {
            TIBQuery q(*m_db, "select spiel_id, tore1 from spiele where spiel_id = 'keins'");
            q.Open();
            QVERIFY(q.IsEmpty());
            QCOMPARE(q.Text("tore1"), QString(""));
            QVERIFY(q.IstNull("spiel_id"));
            QVERIFY_THROWS_EXCEPTION(EDatenbankFehler, q.Text("gibtsnicht"));
        });
    }

    // The windows read a value through Feld: the current row's text; no rows, or walked
    // past the last, read as empty text.
    void feldDerAktuellenZeile()
    {
        alsTestfehler([&] {
            TIBQuery q(*m_db, "select 'a' as x from rdb$database union all "
                              "select cast(null as varchar(1)) from rdb$database union all "
                              "select 'c' from rdb$database");
            q.Open();
            QStringList gelesen;
            for (q.First(); !q.Eof(); q.Next())
                gelesen << Feld(q, "x");
            QCOMPARE(gelesen, QStringList({"a", "", "c"}));
            QCOMPARE(Feld(q, "x"), QString());
            QCOMPARE(Feld(q, "gibtsnicht"), QString());

            TIBQuery leer(*m_db, "select 'a' as x from rdb$database where 1 = 0");
            leer.Open();
            QCOMPARE(Feld(leer, "x"), QString());
        });
    }

    void verbindungsfehler_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QString>("passwort");
        QTest::newRow("falsches Passwort") << adresse() << "x";
        QTest::newRow("fehlende Datei")
            << LokaleDatenbankAdresse(Testhilfe::Programmordner(), m_ordner->Pfad() + "fehlt/fehlt.gdb")
            << LokalesPasswort;
        QTest::newRow("kein Server") << QStringLiteral("localhost/%1:/tmp/x.gdb").arg(Testhilfe::FreierPort())
                                     << LokalesPasswort;
        QTest::newRow("leere Adresse") << "" << LokalesPasswort;
    }
    // Each raises the database error with a text, leaves the connection closed, and the
    // same component then connects normally.
    void verbindungsfehler()
    {
        alsTestfehler([&] {
            QFETCH(QString, adresse);
            QFETCH(QString, passwort);
            TIBDatabase db("Fehler");
            db.DatabaseName = adresse;
            db.UserName = "sysdba";
            db.Password = passwort;
            try {
                db.Open();
                QFAIL("connected");
            } catch (const EDatenbankFehler& e) {
                QVERIFY(!e.Text().trimmed().isEmpty());
            }
            QVERIFY(!db.Connected());
            QVERIFY_THROWS_EXCEPTION(EDatenbankFehler, TIBQuery(db, "select 1 from rdb$database").Open());

            db.DatabaseName = this->adresse();
            db.Password = LokalesPasswort;
            db.Open();
            QVERIFY(db.Connected());
            TIBQuery q(db, "select count(*) from disziplin");
            q.Open();
            QVERIFY(q.Zeilen().value(0).value(0).toInt() > 0);
        });
    }
};

QTEST_GUILESS_MAIN(TstDatenbank)
#include "tst_datenbank.moc"
