#include "tst_formspielen_hilfe.h"

#include "anwendung.h"
#include "tick.h"

#include <QApplication>
#include <QTest>

namespace SpielTest {

TPruefDb* Pruefung = nullptr;

// The script is one isql run and must come after the sample content exists, since its triggers and
// procedure copies refer to the tables anzeigetore, anzeige, kartevergeben, spiele and
// tabellenanzeige.
QString ProtokollSql()
{
    QString sql = QStringLiteral(
        "create sequence g_protokoll;\n"
        "create table protokoll (nr integer, eintrag varchar(300));\n"
        "create table tabellenstand (lauf integer, prozedur varchar(63), mannschaften_id varchar(20), "
        "platz integer, punkte1 integer, punkte2 integer, tore1 integer, tore2 integer, tordifferenz integer, "
        "anzspiele integer);\n"
        "commit;\n"
        "set term ^ ;\n"
        "create trigger protokoll_nr for protokoll active before insert position 0 as\n"
        "begin\n  new.nr = gen_id(g_protokoll, 1);\nend^\n"
        "create trigger anzeigetore_neu for anzeigetore active after insert position 0 as\n"
        "begin\n  insert into protokoll (eintrag) values ('anzeigetore+ ' || coalesce(new.halbzeit, '') || ' ' ||\n"
        "    coalesce(new.minuten, '') || ':' || coalesce(new.sekunden, '') || ' ' ||\n"
        "    coalesce(new.mannschaftlinks, '') || '-' || coalesce(new.mannschaftrechts, '') || ' ' ||\n"
        "    coalesce(new.torelinks, '') || ':' || coalesce(new.torerechts, ''));\nend^\n"
        "create trigger anzeigetore_weg for anzeigetore active after delete position 0 as\n"
        "begin\n  insert into protokoll (eintrag) values ('anzeigetore-');\nend^\n"
        "create trigger anzeige_neu for anzeige active after insert position 0 as\n"
        "begin\n  insert into protokoll (eintrag) values ('anzeige+ ' || coalesce(new.art, '') || ' ' ||\n"
        "    coalesce(new.wettbewerb_id, ''));\nend^\n"
        "create trigger anzeige_weg for anzeige active after delete position 0 as\n"
        "begin\n  insert into protokoll (eintrag) values ('anzeige-');\nend^\n"
        "create trigger karte_neu for kartevergeben active after insert position 0 as\n"
        "begin\n  insert into protokoll (eintrag) values ('karte+ ' || coalesce(new.mannschaft_id, '') || '/' ||\n"
        "    coalesce(new.person_id, ''));\nend^\n"
        "create trigger spiele_neu for spiele active after update position 0 as\n"
        "begin\n  insert into protokoll (eintrag) values ('spiele ' || coalesce(new.tore1, '') || ':' ||\n"
        "    coalesce(new.tore2, '') || ' ' || coalesce(new.gespielt, '') || ' ' ||\n"
        "    coalesce(new.halbzeittore1, '') || ':' || coalesce(new.halbzeittore2, ''));\nend^\n");
    // The database's own procedures, kept under a second name ...
    const QStringList prozeduren{QStringLiteral("TABELLESPIEL1"), QStringLiteral("TOR1"),
                                 QStringLiteral("SPIELSTART1"),   QStringLiteral("STARTZEIT1"),
                                 QStringLiteral("STOPZEIT1"),     QStringLiteral("SPIELENDE1")};
    // Each original body is copied into a procedure named with the suffix _ECHT before the
    // original is altered; swapping the two loops would copy the wrapper into itself.
    for (const QString& p : prozeduren)
        sql += QStringLiteral("execute block as\n  declare s varchar(8000);\nbegin\n"
                              "  select rdb$procedure_source from rdb$procedures where rdb$procedure_name = '%1'\n"
                              "    into :s;\n"
                              "  execute statement 'create procedure %1_ECHT as ' || s;\nend^\n")
                   .arg(p);
    // The term switch and commit in between make the _ECHT procedures exist before the altered
    // bodies that call them are compiled.
    sql += QStringLiteral("set term ; ^\ncommit;\nset term ^ ;\n");
    // ... and called by their names: the log entry first, the standings of area "0" after.
    for (const QString& p : prozeduren)
        sql += QStringLiteral("alter procedure %1 as\nbegin\n"
                              "  insert into protokoll (eintrag) values ('%1');\n"
                              "  execute procedure %1_ECHT;\n"
                              "  insert into tabellenstand select gen_id(g_protokoll, 0), '%1', mannschaften_id, platz,\n"
                              "    punkte1, punkte2, tore1, tore2, tordifferenz, anzspiele from tabellenanzeige\n"
                              "    where flaeche = '0';\n"
                              "end^\n")
                   .arg(p);
    sql += QStringLiteral("set term ; ^\ncommit;\n");
    return sql;
}

// Opened under its own name "Pruefung", apart from the program's data module, so the test reads
// the log through a connection the screen under test does not use.
TPruefDb::TPruefDb(const QString& datei) : m_db(QStringLiteral("Pruefung"))
{
    LokalAnmelden(m_db, Testhilfe::Adresse(datei));
    // The test's look survives a server the test stops and starts again.
    m_db.Wiederherstellen = true;
    m_db.Open();
    // The latest constructed instance wins; the overrides below write through whichever one this
    // points to.
    Pruefung = this;
}

TPruefDb::~TPruefDb()
{
    // Clears the pointer only if it still names this instance, so a newer TPruefDb stays
    // reachable.
    if (Pruefung == this)
        Pruefung = nullptr;
    m_db.Close();
}

void TPruefDb::Sql(const QStringList& anweisungen)
{
    // Each statement runs as its own query in list order, so a delete placed before an insert in
    // the list takes effect first.
    for (const QString& a : anweisungen) {
        TIBQuery q(m_db, a);
        q.ExecSQL();
    }
}

QStringList TPruefDb::Werte(const QString& sql)
{
    return Testhilfe::Werte(m_db, sql);
}

QStringList TPruefDb::Protokoll()
{
    // The protocol_nr trigger numbers rows from the sequence, so ordering by nr gives the order of
    // the writes.
    return Werte(QStringLiteral("select eintrag from protokoll order by nr"));
}

QStringList TPruefDb::Arten()
{
    QStringList arten;
    // The first space-separated word of each entry: "anzeigetore+ 1 7:0 1-5 0:0" gives
    // "anzeigetore+", and an entry without a space, such as "SPIELSTART1", stays whole.
    for (const QString& e : Protokoll())
        arten << e.section(QLatin1Char(' '), 0, 0);
    return arten;
}

void TPruefDb::ProtokollLeeren()
{
    Sql({QStringLiteral("delete from protokoll")});
}

void TPruefDb::Eintragen(const QString& eintrag)
{
    TIBQuery q(m_db, QStringLiteral("insert into protokoll (eintrag) values (:Eintrag)"));
    // Bound as a parameter, so a Spielseite or text with quotes needs no escaping.
    q.ParamText(QStringLiteral("Eintrag"), eintrag);
    q.ExecSQL();
}

void TSpielenLive::SetzeBlitzdaten(bool Aktuell)
{
    Pruefung->Eintragen(QStringLiteral("SetzeBlitzdaten ") + (Aktuell ? "true" : "false"));
}

void TSpielenLive::XMLLiveStandard()
{
    Pruefung->Eintragen(QStringLiteral("XMLLiveStandard"));
}

void TSpielenMitProtokoll::ToreProtokollieren(bool VierMeter, const QString& Spielseite)
{
    Pruefung->Eintragen(QStringLiteral("ToreProtokollieren %1 <%2>").arg(VierMeter ? "true" : "false", Spielseite));
}

QStringList TorZeile(const QString& inhalt)
{
    // The two log entries a rewrite of the goal row leaves, the delete first and then the insert
    // with its contents.
    return {QStringLiteral("anzeigetore-"), QStringLiteral("anzeigetore+ ") + inhalt};
}

TTonDienste TTonAufnahme::Dienste()
{
    TTonDienste d;
    // Each lambda captures this, so the TTonAufnahme must outlive the services handed out;
    // TestAbschliessen swaps the program's services back for that reason.
    d.StreamErzeugen = [this](const QByteArray& wav) {
        Aufrufe << QStringLiteral("Stream %1").arg(wav.size());
        return NaechsterStream;
    };
    d.PositionSetzen = [this](Audio::Stream s, uint64_t p) {
        Aufrufe << QStringLiteral("Position %1 %2").arg(s).arg(p);
        // Stream 0 stands for no stream, so positioning and playing report failure exactly when
        // NaechsterStream is 0.
        return s != 0;
    };
    d.Abspielen = [this](Audio::Stream s, bool vonVorn) {
        Aufrufe << QStringLiteral("Abspielen %1 %2").arg(s).arg(vonVorn ? "true" : "false");
        return s != 0;
    };
    d.StreamFreigeben = [this](Audio::Stream s) { Aufrufe << QStringLiteral("Freigeben %1").arg(s); };
    d.Lautstaerke = [this] {
        Aufrufe << QStringLiteral("Lautstaerke");
        return Wert;
    };
    d.LautstaerkeSetzen = [this](float w) {
        Aufrufe << QStringLiteral("Lautstaerke %1").arg(double(w));
        Wert = w;
        return true;
    };
    return d;
}

int TTonAufnahme::Anzahl(const QString& anfang) const
{
    int n = 0;
    for (const QString& a : Aufrufe)
        if (a == anfang || a.startsWith(anfang + QLatin1Char(' ')))
            ++n;
    return n;
}

void AufZeit(const TFormSpielen& form, uint32_t ms)
{
    // Unsigned subtraction stays correct across a tick wrap. Example: start 1000, now 5000 gives
    // 4000 elapsed; for ms 430000 the clock moves on by 426000. If ms is already past, the clock
    // is never turned back.
    const uint32_t vergangen = Tick::GetTickCount() - form.LaufStartzeit();
    if (ms > vergangen)
        Tick::Vorstellen(ms - vergangen);
}

void TSpielTestBasis::SpielDatenbankAnlegen(Testhilfe::Server server)
{
    DatenbankAnlegen({}, true, server);
    // Area "0" is the one the wrapped procedures snapshot into tabellenstand.
    Spielflaeche = QStringLiteral("0");
}

void TSpielTestBasis::SpielZuruecksetzen(const QStringList& weitere)
{
    m_db->Sql(QStringList{"delete from kartevergeben", "delete from anzeigetore", "delete from anzeige"} + weitere);
}

void TSpielTestBasis::DatenbankAnlegen(const QString& zusatzSql, bool protokoll, Testhilfe::Server server)
{
    m_ordner = std::make_unique<Testhilfe::TestOrdner>(Testhilfe::Inhalt::Beispiel, server);
    // A failing QVERIFY returns from this helper only, leaving m_db and m_dm unset for the test
    // that follows.
    QVERIFY(m_ordner->Ok());
    if (protokoll) {
        bool ok = false;
        const QString ausgabe = Testhilfe::Isql(m_ordner->Datenbank(), ProtokollSql() + zusatzSql, &ok);
        QVERIFY2(ok, qPrintable(ausgabe));
    }
    m_db = std::make_unique<TPruefDb>(m_ordner->Datenbank());
    m_dm = std::make_unique<TDMTarvelSpiel>();
    // Set before Open so forms created later find the data module through the global.
    DMTarvelSpiel = m_dm.get();
    m_dm->IBDBTarvel.Open();
}

void TSpielTestBasis::DatenbankSchliessen()
{
    m_dm.reset();
    // The data module goes first and the global is cleared with it; the folder holding the
    // database is released only after both connections are closed.
    DMTarvelSpiel = nullptr;
    m_db.reset();
    m_ordner.reset();
}

void TSpielTestBasis::TestVorbereiten(bool tonAufnehmen)
{
    if (tonAufnehmen) {
        m_ton = TTonAufnahme{};
        SpielTon = m_ton.Dienste();
    }
    // Runs before the test's own settings, so a test that sets SpielTon or SoundVorhanden after
    // this call keeps its values.
    SoundVorhanden = false;
    Testhilfe::UeberwachungBeginnen(m_fehler, m_waechter);
}

void TSpielTestBasis::TestAbschliessen()
{
    SpielTon = TTonDienste::Programm();
    Testhilfe::UeberwachungBeenden(m_waechter);
}

} // namespace SpielTest
