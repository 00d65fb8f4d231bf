#include "spielablauf.h"

#include "anzeigeereignisse.h"
#include "anzeigekanal.h"
#include "fehler.h"
#include "ibevents.h"
#include "schreibpruefung.h"

#include <QSqlDatabase>
#include <QTimer>

#include <map>
#include <utility>
#include <vector>

namespace {

// The query's value in its current row; a missing query reads as empty text.
QString feld(const TIBQuery* q, const char* name)
{
    return q ? Feld(*q, QString::fromLatin1(name)) : QString();
}

// A whole number of a text column; an empty column counts 0.
int zahl(const QString& text)
{
    return text.trimmed().isEmpty() ? 0 : Spieluhr::Ganzzahl(text);
}

// The game's key and a score into a statement's parameters Spiel, Tore1 and Tore2.
void spielToreBinden(TIBQuery& q, const QString& spiel, const QString& tore1, const QString& tore2)
{
    q.ParamText(QStringLiteral("Spiel"), spiel);
    q.ParamText(QStringLiteral("Tore1"), tore1);
    q.ParamText(QStringLiteral("Tore2"), tore2);
}

// The same as the parameters of a statement of the display channel's change.
std::map<QString, QString> spielTore(const QString& spiel, const Spieluhr::TErgebnis& e)
{
    return {{QStringLiteral("Spiel"), spiel}, {QStringLiteral("Tore1"), e.Tore1}, {QStringLiteral("Tore2"), e.Tore2}};
}

} // namespace

const char* const TSpielAblauf::ViermeterEinfuegenSql =
    "insert into viermeter (spiel_id, reihenfolge, person_id, getroffen, mannschaften_id, zeit, art) "
    "values (:spiel, :reihenfolge, :person, :getroffen, :mannschaften_id, :zeit, :art)";

// The running mark or the played flag, with the score.
const char* const BlitzSql = "update spiele set gespielt = :Gespielt, tore1 = :Tore1, tore2 = :Tore2 "
                             "where spiel_id = :Spiel";

TSpielAblauf::TSpielAblauf(QObject* parent) : QObject(parent)
{
    m_nachholen = new QTimer(this);
    m_nachholen->setSingleShot(true);
    connect(m_nachholen, &QTimer::timeout, this, [this] {
        // Any other failure of an attempt drops nothing either: it is told, and tried again.
        try {
            Nachholen();
        } catch (const TFehler& e) {
            gestoert(e.Text(), false);
        }
    });
    m_nachschlagen = new QTimer(this);
    m_nachschlagen->setSingleShot(true);
    connect(m_nachschlagen, &QTimer::timeout, this, &TSpielAblauf::nachschlagenVersuch);
}

// The listener for the scoreboard's call on an attachment of its own (the events go before
// the attachment). A lost attachment is reported, not made anew by itself (that would close
// the driver's connection with the events registered, see the top of spielablauf.h).
struct TSpielAblauf::TBereit {
    TIBDatabase Db{QStringLiteral("AnzeigeBereit")};
    TIBEvents Hoerer{Db};
};

TSpielAblauf::~TSpielAblauf() = default;

void TSpielAblauf::Verbinden(const TSpielUmgebung& umgebung)
{
    if (IBQWettb)
        return;
    if (!umgebung.Db)
        throw TFehler(QStringLiteral("Das Datenmodul ist nicht angelegt."));
    m_umgebung = umgebung;
    TIBDatabase& db = *umgebung.Db;
    // The connection stands again: an open result is looked up at once.
    connect(&db, &TIBDatabase::Wiederverbunden, this, &TSpielAblauf::nachschlagenVersuch);
    const auto neu = [this, &db](const char* sql) { return m_abfragen.Neu(db, sql); };
    IBQWettb = neu("select wettbewerbsname, id, turniergruppe, ort, live, eventcode, disziplin.text, eventname, "
                   "verletzungszeit, pausenzeit, berichtdrucken, anzeigeinspiel, disziplin.geschlecht, datum "
                   "from wettbewerb, disziplin "
                   "where id = :Wettbewerb and wettbewerb.diszi_id = disziplin.diszi_id");
    IBQSpiel = neu("select mannschaft1, mannschaft2, anzeige1, anzeige2, mannschaft1_id, mannschaft2_id, reihenfolge, "
                   "tore1, tore2, halbzeittore1, halbzeittore2, gespielt, spielleiter_id, spielleiter, bemerkung, "
                   "anspiel, spieltag, spieltag2, spiel_id, wettbewerb_id, liga, spielende, art, Nichtanwesend1, "
                   "Nichtanwesend2, spielname "
                   "from spiele where spiel_id = :Spiel");
    IBQOptionen = neu("select * from optionen");
    IBQSportlerSpiel = neu("select * from kartevergeben where spiel_id = :Spiel");
    IBUSportlerSpiel = neu("insert into kartevergeben (KARTEVERGEBEN_ID, PERSON_ID, MANNSCHAFT_ID, WETTBEWERB_ID, "
                           "SPIEL_ID) values (:KARTEVERGEBEN_ID, :PERSON_ID, :MANNSCHAFT_ID, :WETTBEWERB_ID, :SPIEL_ID)");
    IBQSportlerSpielNichtVorhanden =
        neu("select person.vollname, spiele.spiel_id, mannschaft_person.mannschaft_id, mannschaft_person.person_id "
            "from spiele, mannschaft_person, person "
            "where spiele.spiel_id = :Spiel and mannschaft_person.mannschaft_id = spiele.mannschaft1_id "
            "and mannschaft_person.aktiv = 'ja' and mannschaft_person.person_id = person.person_id");
    IBQSportlerSpielNichtVorhanden2 =
        neu("select person.vollname, spiele.spiel_id, mannschaft_person.mannschaft_id, mannschaft_person.person_id "
            "from spiele, mannschaft_person, person "
            "where spiele.spiel_id = :Spiel and mannschaft_person.mannschaft_id = spiele.mannschaft2_id "
            "and mannschaft_person.aktiv = 'ja' and mannschaft_person.person_id = person.person_id");
    IBQAnzeigeTabelleSpielLoeschen = neu("delete from anzeige where flaeche = :Flaeche and art = 'TabelleSpiel'");
    IBQAnzeigeTabelleSpiel = neu("insert into anzeige (Flaeche, Art, Wettbewerb_Id, Seite, Blaettern) "
                                 "values (:Flaeche, 'TabelleSpiel', :Wettbewerb, :Seite, :Blaettern)");
    IBQAnzeigeTore = neu("insert into anzeigetore (flaeche, namelanglinks, namelangrechts, namekurzlinks, "
                         "namekurzrechts, torelinks, torerechts, minuten, sekunden, halbzeit, mannschaftlinks, "
                         "mannschaftrechts, ausblenden, spielname, spiel_id) "
                         "values (:Flaeche, :NLLinks, :NLRechts, :NKLinks, :NKRechts, :ToreLinks, :Torerechts, "
                         ":Minuten, :Sekunden, :Halbzeit, :Mannschaftlinks, :Mannschaftrechts, :Ausblenden, "
                         ":Spielname, :Spiel_Id)");
    IBQAnzeigeToreLoeschen = neu("delete from anzeigetore where flaeche = :Flaeche");
    IBQHalbzeitergebnis =
        neu("update spiele set halbzeittore1 = :Tore1, halbzeittore2 = :Tore2 where spiel_id = :Spiel");
    IBQToreUpdate = neu("update spiele set tore1 = :Tore1, tore2 = :Tore2 where spiel_id = :Spiel");
}

QString TSpielAblauf::SpielFeld(const char* name) const
{
    return feld(IBQSpiel, name);
}

QString TSpielAblauf::WettbewerbFeld(const char* name) const
{
    return feld(IBQWettb, name);
}

QString TSpielAblauf::Option(const char* name) const
{
    return IBQOptionen ? IBQOptionen->Text(QString::fromLatin1(name)) : QString();
}

int TSpielAblauf::MinutenProHalbzeit() const
{
    return static_cast<int>(m_umgebung.Spielzeit->Int(QStringLiteral("spielzeit")));
}

QString TSpielAblauf::Flaeche() const
{
    return m_umgebung.Flaeche ? m_umgebung.Flaeche() : QStringLiteral("0");
}

// ---------------------------------------------------------------------------------------
// Opening and closing

void TSpielAblauf::SpielLesen()
{
    m_aufgestellt = false;
    IBQWettb->ParamText(QStringLiteral("Wettbewerb"), Schluessel.Wettbewerb);
    IBQWettb->NeuOeffnen();
    IBQSpiel->ParamText(QStringLiteral("Spiel"), Schluessel.Spiel);
    IBQSpiel->NeuOeffnen();
    AnspielSetzen(SpielFeld("anspiel"));
    Bereitsgespielt = SpielFeld("gespielt").toUpper() == QLatin1String("J");
    Tore1Alt = SpielFeld("tore1");
    Tore2Alt = SpielFeld("tore2");
    BerichtDrucken = WettbewerbFeld("berichtdrucken");
    IBQOptionen->NeuOeffnen();
}

void TSpielAblauf::Aufstellen()
{
    int teile = 0;
    try {
        TIBQuery& spielzeit = *m_umgebung.Spielzeit;
        spielzeit.ParamText(QStringLiteral("Wettbewerb"), Schluessel.Wettbewerb);
        spielzeit.NeuOeffnen();
        MRest = MinutenProHalbzeit();
        SRest = 0;
        MVLRechts = zahl(WettbewerbFeld("verletzungszeit"));
        SVLRechts = 0;
        MPausenZeit = zahl(WettbewerbFeld("pausenzeit"));
        SPausenZeit = 0;
        Verletzungszeit = MVLRechts;
        MLinksId = SpielFeld("mannschaft1_id");
        MRechtsId = SpielFeld("mannschaft2_id");
        const bool kurz = WettbewerbFeld("anzeigeinspiel") == QLatin1String("0");
        NameLinks = SpielFeld(kurz ? "anzeige1" : "mannschaft1");
        NameRechts = SpielFeld(kurz ? "anzeige2" : "mannschaft2");
        teile |= TeilNamen;
        SeitenTausch = false;
        Uhr = TUhr::Steht;
        teile |= TeilUhr;
        TLinks = Spieluhr::Tore(SpielFeld("tore1"));
        TRechts = Spieluhr::Tore(SpielFeld("tore2"));
        teile |= TeilTore;
        HalbzeitText = QStringLiteral("1");
        teile |= TeilSpielzeit | TeilVLZeit | TeilPausenZeit | TeilHalbzeit;
        // Only a game whose row was found has anything to store or to put back.
        m_aufgestellt = !IBQSpiel->IsEmpty();
        // From now on the scoreboard's call is answered; with the server away now the
        // listener is registered by the next catch-up.
        m_bereitHoeren = m_aufgestellt;
        bereitHoeren();
    } catch (...) {
        // The view shows the state the failed step reached. A second error from the view
        // must not replace the first one, which goes to the caller.
        if (teile) {
            try {
                zeigen(teile);
            } catch (...) {
            }
        }
        throw;
    }
    zeigen(teile);
}

void TSpielAblauf::AnzeigeVorbereiten()
{
    const QString flaeche = Flaeche();
    const QString& spiel = Schluessel.Spiel;
    const QString& wettbewerb = Schluessel.Wettbewerb;

    // The card rows, once per game, for the active players of team 1, then of team 2.
    // They are kept and written in one transaction that commits after the area's anzeige
    // row.
    struct TKarte {
        QString Mannschaft, Person, Spiel;
    };
    std::vector<TKarte> karten;
    IBQSportlerSpiel->ParamText(QStringLiteral("Spiel"), spiel);
    IBQSportlerSpiel->NeuOeffnen();
    if (IBQSportlerSpiel->IsEmpty()) {
        for (TIBQuery* spieler : {IBQSportlerSpielNichtVorhanden, IBQSportlerSpielNichtVorhanden2}) {
            spieler->ParamText(QStringLiteral("Spiel"), spiel);
            spieler->NeuOeffnen();
            for (spieler->First(); !spieler->Eof(); spieler->Next())
                karten.push_back({spieler->Text(QStringLiteral("mannschaft_id")),
                                  spieler->Text(QStringLiteral("person_id")),
                                  spieler->Text(QStringLiteral("spiel_id"))});
        }
    }

    // The area's standings row (its delete and insert stand or fall together, so that the
    // area never stays without one) and the card rows, in one transaction.
    {
        TDbTransaktion t(*m_umgebung.Db);
        IBQAnzeigeTabelleSpielLoeschen->ParamText(QStringLiteral("Flaeche"), flaeche);
        IBQAnzeigeTabelleSpielLoeschen->ExecSQL();
        IBQAnzeigeTabelleSpiel->Close();
        IBQAnzeigeTabelleSpiel->ParamText(QStringLiteral("Flaeche"), flaeche);
        IBQAnzeigeTabelleSpiel->ParamText(QStringLiteral("Wettbewerb"), wettbewerb);
        IBQAnzeigeTabelleSpiel->ExecSQL();
        for (const TKarte& k : karten) {
            IBUSportlerSpiel->ParamText(QStringLiteral("MANNSCHAFT_ID"), k.Mannschaft);
            IBUSportlerSpiel->ParamText(QStringLiteral("PERSON_ID"), k.Person);
            IBUSportlerSpiel->ParamText(QStringLiteral("SPIEL_ID"), k.Spiel);
            IBUSportlerSpiel->ParamText(QStringLiteral("WETTBEWERB_ID"), wettbewerb);
            IBUSportlerSpiel->ExecSQL();
        }
        t.Commit();
    }

    // The area's standings procedure.
    TIBStoredProc tabelle(*m_umgebung.Db, QStringLiteral("TABELLESPIEL%1").arg(flaeche.toInt() + 1));
    tabelle.ExecProc();
}

void TSpielAblauf::AnzeigeSchliessen()
{
    AusstehendVerwerfen();
    TAnzeigeKanal& k = kanal();
    TAnzeigeKanal::TAenderung aenderung(k);
    const QString flaeche = Flaeche();
    k.ZeileLoeschen(flaeche);
    if (flaeche == QLatin1String("0"))
        k.Prozedur(QStringLiteral("SPIELENDE1"));
    aenderung.Festschreiben();
}

void TSpielAblauf::AnspielSetzen(const QString& recht)
{
    Anspiel = QStringLiteral("Anspiel:\r\n") + recht;
    zeigen(TeilAnspiel);
}

// ---------------------------------------------------------------------------------------
// Goals

void TSpielAblauf::Tor(bool links)
{
    ++(links ? TLinks : TRechts);
    zeigen(TeilTore);
}

bool TSpielAblauf::TorZurueck(bool links)
{
    int& tore = links ? TLinks : TRechts;
    if (tore <= 0)
        return false;
    --tore;
    zeigen(TeilTore);
    return true;
}

void TSpielAblauf::ToreSetzen(int links, int rechts)
{
    TLinks = links;
    TRechts = rechts;
    zeigen(TeilTore);
}

void TSpielAblauf::RoteKarteWerten(bool links)
{
    ToreSetzen(links ? 5 : 0, links ? 0 : 5);
    if (Blitztabelle())
        ToreSchreiben();
    AnzeigeAendern(QStringLiteral("TOR1"));
}

Spieluhr::TErgebnis TSpielAblauf::Ergebnis() const
{
    return Spieluhr::ToreNachMannschaft(QString::number(TLinks), QString::number(TRechts), SeitenTausch);
}

void TSpielAblauf::ProtokollNachtragen(const TProtokollEintrag& eintrag)
{
    m_ausstehend.Protokoll.push_back(eintrag);
}

void TSpielAblauf::SchuetzenMerken(const QString& mannschaft, const QVector<TSchuetze>& schuetzen)
{
    m_schuetzen[mannschaft] = schuetzen;
}

const QVector<TSchuetze>* TSpielAblauf::GemerkteSchuetzen(const QString& mannschaft) const
{
    const auto it = m_schuetzen.find(mannschaft);
    return it == m_schuetzen.end() ? nullptr : &it->second;
}

bool TSpielAblauf::Blitztabelle() const
{
    return Option("Blitztabelle") == QLatin1String("1");
}

void TSpielAblauf::ToreSchreiben()
{
    schreiben(
        [this] {
            const Spieluhr::TErgebnis e = Ergebnis();
            IBQToreUpdate->Close();
            spielToreBinden(*IBQToreUpdate, Schluessel.Spiel, e.Tore1, e.Tore2);
            IBQToreUpdate->ExecSQL();
        },
        [](TAusstehend& a) { a.Tore = true; });
}

void TSpielAblauf::TorMelden()
{
    // With "Blitztabelle" 1 the game row's score goes first, in the same change as the
    // display row and TOR1: one commit for the goal.
    AnzeigeAendern(QStringLiteral("TOR1"), Blitztabelle());
}

// ---------------------------------------------------------------------------------------
// Sides and halves

void TSpielAblauf::SeitenTauschen()
{
    std::swap(NameLinks, NameRechts);
    std::swap(TLinks, TRechts);
    const QString id1 = SpielFeld("mannschaft1_id");
    const QString id2 = SpielFeld("mannschaft2_id");
    MLinksId = MLinksId != id1 ? id1 : id2;
    MRechtsId = MRechtsId != id1 ? id1 : id2;
    SeitenTausch = !SeitenTausch;
    zeigen(TeilNamen | TeilTore);
}

QString TSpielAblauf::HalbzeitKennung() const
{
    return Spieluhr::HalbzeitKennung(HalbzeitText);
}

void TSpielAblauf::HalbzeitSetzen(const QString& halbzeit)
{
    HalbzeitText = halbzeit;
    zeigen(TeilHalbzeit);
}

void TSpielAblauf::HalbzeitUmschalten()
{
    HalbzeitSetzen(HalbzeitText == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1"));
}

void TSpielAblauf::SpielzeitZuruecksetzen()
{
    MRest = MinutenProHalbzeit();
    SRest = 0;
    zeigen(TeilSpielzeit);
}

void TSpielAblauf::ZweiteHalbzeit()
{
    HalbzeitSetzen(QStringLiteral("2"));
    SpielzeitZuruecksetzen();
    SeitenTauschen();
    // The half-time score: team 1's goals always go to halbzeittore1.
    m_halbzeit = Ergebnis();
    schreiben(
        [this] {
            IBQHalbzeitergebnis->Close();
            spielToreBinden(*IBQHalbzeitergebnis, Schluessel.Spiel, m_halbzeit.Tore1, m_halbzeit.Tore2);
            IBQHalbzeitergebnis->ExecSQL();
        },
        [](TAusstehend& a) { a.Halbzeit = true; });
}

// ---------------------------------------------------------------------------------------
// Clocks

void TSpielAblauf::UhrSetzen(TUhr uhr)
{
    if (Uhr == uhr)
        return;
    Uhr = uhr;
    zeigen(TeilUhr);
}

void TSpielAblauf::UhrStarten(uint32_t jetzt)
{
    MVLRechts = Verletzungszeit;
    SVLRechts = 0;
    // The start adds a second to the time as last shown; the clock shows it at its tick.
    Spieluhr::SekundeZugeben(MRest, SRest);
    Radballzeit = Spieluhr::Laenge(MRest, SRest);
    Startzeit = jetzt;
    zeigen(TeilVLZeit);
}

void TSpielAblauf::VerletzungStarten(uint32_t jetzt)
{
    Radballzeit = Spieluhr::Laenge(MVLRechts, SVLRechts);
    Startzeit = jetzt;
    UhrSetzen(TUhr::Verletzung);
}

void TSpielAblauf::PauseStarten(uint32_t jetzt)
{
    Spieluhr::SekundeZugeben(MPausenZeit, SPausenZeit);
    Radballzeit = Spieluhr::Laenge(MPausenZeit, SPausenZeit);
    Startzeit = jetzt;
    UhrSetzen(TUhr::Pause);
}

QString TSpielAblauf::UhrAbwaerts(int& M, int& S, uint32_t jetzt)
{
    return Spieluhr::Abwaerts(M, S, Startzeit, Radballzeit, jetzt);
}

TSpielAblauf::TUhrFelder TSpielAblauf::UhrFelder(TUhr uhr)
{
    switch (uhr) {
    case TUhr::Spiel:
        return {&MRest, &SRest, TeilSpielzeit};
    case TUhr::Verletzung:
        return {&MVLRechts, &SVLRechts, TeilVLZeit};
    case TUhr::Pause:
        return {&MPausenZeit, &SPausenZeit, TeilPausenZeit};
    case TUhr::Steht:
        break;
    }
    return {};
}

bool TSpielAblauf::Takt(uint32_t jetzt)
{
    const TUhr uhr = Uhr;
    const TUhrFelder f = UhrFelder(uhr);
    if (!f.Minuten)
        return false;
    UhrAbwaerts(*f.Minuten, *f.Sekunden, jetzt);
    zeigen(f.Teil);
    const bool abgelaufen = *f.Minuten == 0 && *f.Sekunden == 0;
    // The game clock at 0:00 is stopped by the caller; the injury and the break clock
    // stop themselves.
    if (uhr == TUhr::Spiel)
        return abgelaufen;
    if (abgelaufen)
        UhrSetzen(TUhr::Steht);
    return false;
}

void TSpielAblauf::ZeitSetzen(TUhr uhr, int minuten, int sekunden)
{
    const TUhrFelder f = UhrFelder(uhr);
    if (!f.Minuten)
        return;
    *f.Minuten = minuten;
    *f.Sekunden = sekunden;
    zeigen(f.Teil);
}

// ---------------------------------------------------------------------------------------
// Display channel

TAnzeigeKanal& TSpielAblauf::kanal()
{
    if (!m_kanal)
        m_kanal = std::make_unique<TAnzeigeKanal>(*m_umgebung.Db, IBQAnzeigeToreLoeschen->SQL(), IBQAnzeigeTore->SQL());
    return *m_kanal;
}

// The row's delete, its insert and the procedure run in one transaction: the scoreboard's
// event comes with the commit, when the new row is visible with it. An error ends the
// change where it stands; what the steps before it did is committed.
void TSpielAblauf::AnzeigeAendern(const QString& prozedur, bool toreZuerst)
{
    schreiben(
        [this, &prozedur, toreZuerst] {
            const QString flaeche = Flaeche();
            TAnzeigeKanal& k = kanal();
            TAnzeigeKanal::TAenderung aenderung(k);
            if (toreZuerst)
                k.Schreiben(IBQToreUpdate->SQL(), spielTore(Schluessel.Spiel, Ergebnis()));
            zeileSchreiben(k, flaeche);
            if (!prozedur.isEmpty() && flaeche == QLatin1String("0"))
                k.Prozedur(prozedur);
            aenderung.Festschreiben();
        },
        [toreZuerst](TAusstehend& a) {
            a.Anzeige = true;
            a.Tore = a.Tore || toreZuerst;
        });
}

void TSpielAblauf::zeileSchreiben(TAnzeigeKanal& k, const QString& flaeche, bool sekundeWeniger)
{
    int minuten = MRest;
    int sekunden = SRest;
    if (sekundeWeniger && (minuten > 0 || sekunden > 0)) {
        const int rest = minuten * 60 + sekunden - 1;
        minuten = rest / 60;
        sekunden = rest % 60;
    }
    k.ZeileLoeschen(flaeche);
    k.ParamText(QStringLiteral("Flaeche"), flaeche);
    k.ParamText(QStringLiteral("Minuten"), QString::number(minuten));
    k.ParamText(QStringLiteral("Sekunden"), QString::number(sekunden));
    k.ParamText(QStringLiteral("Halbzeit"), HalbzeitKennung());
    k.ParamText(QStringLiteral("Ausblenden"),
                SpielFeld("art") == QLatin1String("e") ? QStringLiteral("j") : QStringLiteral("n"));
    SetzeAnzeige(k, QStringLiteral("gedreht%1").arg(flaeche.toInt() + 1));
    k.ParamText(QStringLiteral("Spielname"), SpielFeld("spielname"));
    k.ParamText(QStringLiteral("Spiel_Id"), SpielFeld("spiel_id"));
    k.ZeileEinfuegen();
}

// Names, team keys, goals and the game key of the row by the orientation of the area's
// options column S.
void TSpielAblauf::SetzeAnzeige(TAnzeigeKanal& k, const QString& S)
{
    const int gedreht = Spieluhr::Ganzzahl(IBQOptionen->Text(S));
    const Spieluhr::TOrientierung o = Spieluhr::Orientierung(gedreht, SeitenTausch);
    const auto seite = [this, &o](bool links, const char* spalte1, const char* spalte2) {
        return SpielFeld((o.Mannschaft1Links == links) ? spalte1 : spalte2);
    };
    k.ParamText(QStringLiteral("NLLinks"), seite(true, "mannschaft1", "mannschaft2"));
    k.ParamText(QStringLiteral("NLRechts"), seite(false, "mannschaft1", "mannschaft2"));
    k.ParamText(QStringLiteral("NKLinks"), seite(true, "anzeige1", "anzeige2"));
    k.ParamText(QStringLiteral("NKRechts"), seite(false, "anzeige1", "anzeige2"));
    k.ParamText(QStringLiteral("Mannschaftlinks"), seite(true, "mannschaft1_id", "mannschaft2_id"));
    k.ParamText(QStringLiteral("Mannschaftrechts"), seite(false, "mannschaft1_id", "mannschaft2_id"));
    k.ParamText(QStringLiteral("ToreLinks"), QString::number(o.ToreGetauscht ? TRechts : TLinks));
    k.ParamText(QStringLiteral("Torerechts"), QString::number(o.ToreGetauscht ? TLinks : TRechts));
    k.ParamText(QStringLiteral("Spiel_Id"), SpielFeld("spiel_id"));
}

void TSpielAblauf::AnzeigeProzedur(const QString& prozedur)
{
    if (Flaeche() != QLatin1String("0"))
        return;
    schreiben(
        [this, &prozedur] {
            TAnzeigeKanal& k = kanal();
            TAnzeigeKanal::TAenderung aenderung(k);
            k.Prozedur(prozedur);
            aenderung.Festschreiben();
        },
        [](TAusstehend& a) { a.Anzeige = true; });
}

// ---------------------------------------------------------------------------------------
// Writes left out while the server was away

bool TSpielAblauf::Ausstehend() const
{
    return m_ausstehend.Irgendwas();
}

bool TSpielAblauf::schreiben(const std::function<void()>& schritt, const std::function<void(TAusstehend&)>& merken)
{
    // Writes are left out since an earlier one: this one joins them first, so that nothing of
    // it is lost whatever happens, and one attempt makes good all of them (what is left out
    // is always written as the game stands now).
    if (Ausstehend()) {
        merken(m_ausstehend);
        return Nachholen();
    }
    const quint64 kanalAnmeldungen = m_kanal ? m_kanal->Anmeldungen() : 0;
    try {
        schritt();
    } catch (const EVerbindungVerloren& e) {
        merken(m_ausstehend);
        gestoert(e.Text(), true);
        return false;
    }
    if (kanalAnmeldungen > 0 && m_kanal->Anmeldungen() != kanalAnmeldungen)
        nachNeuanmeldungDesKanals();
    return true;
}

void TSpielAblauf::gestoert(const QString& text, bool verloren)
{
    m_stoerung = text;
    if (NachholenMs > 0)
        m_nachholen->start(NachholenMs);
    emit Datenbankstoerung(text, verloren);
}

void TSpielAblauf::StoerungMerken(const QString& text)
{
    m_ausstehend.Anzeige = true;
    gestoert(text, true);
}

void TSpielAblauf::AusstehendVerwerfen()
{
    m_ausstehend = {};
    m_nachholen->stop();
    // No game any more to give to the scoreboard.
    m_bereitHoeren = false;
    m_bereit.reset();
    m_bereitVerloren.clear();
}

QString TSpielAblauf::blitzGespielt(bool aktuell) const
{
    // The running mark is the game's playing place; afterwards the played flag.
    return aktuell ? SpielFeld("spieltag2") : (Bereitsgespielt ? QStringLiteral("J") : QStringLiteral("N"));
}

bool TSpielAblauf::Nachholen()
{
    if (!Ausstehend())
        return true;
    TAusstehend a = m_ausstehend;
    try {
        const QString flaeche = Flaeche();
        const std::map<QString, QString> tore = spielTore(Schluessel.Spiel, Ergebnis());
        TAnzeigeKanal& k = kanal();
        // The server first hears from the display channel: while it is away, nothing else
        // is asked of it.
        k.Beginnen();
        protokollSchreiben(k);
        // A scoreboard that attaches anew after this commit calls, and is heard; one that
        // called before the listener was registered anew gets the game with this change.
        if (bereitSichern())
            a.Anzeige = true;
        if (a.Halbzeit)
            k.Schreiben(IBQHalbzeitergebnis->SQL(), spielTore(Schluessel.Spiel, m_halbzeit));
        if (a.Blitz) {
            std::map<QString, QString> p = tore;
            p[QStringLiteral("Gespielt")] = blitzGespielt(a.BlitzAktuell);
            k.Schreiben(QString::fromLatin1(BlitzSql), p);
        } else if (a.Tore) {
            k.Schreiben(IBQToreUpdate->SQL(), tore);
        }
        // A game never read has no row to show.
        if (a.Anzeige && Aufgestellt())
            anzeigeStand(k, flaeche);
        // All of it or nothing: a change cut short is rolled back, and tried again whole.
        k.Festschreiben();
    } catch (const EVerbindungVerloren& e) {
        kanal().Zuruecknehmen();
        gestoert(e.Text(), true);
        return false;
    } catch (...) {
        // Kept for the next attempt, which the caller's error does not stop.
        kanal().Zuruecknehmen();
        if (NachholenMs > 0)
            m_nachholen->start(NachholenMs);
        throw;
    }
    m_ausstehend = {};
    m_nachholen->stop();
    emit Nachgeholt();
    return true;
}

std::map<QString, QString> TSpielAblauf::ViermeterParameter(const QString& spiel, const TProtokollEintrag& e)
{
    return {{QStringLiteral("spiel"), spiel},
            {QStringLiteral("reihenfolge"), QString::number(e.Nummer)},
            {QStringLiteral("person"), e.Person},
            {QStringLiteral("getroffen"), e.Getroffen},
            {QStringLiteral("mannschaften_id"), e.Mannschaft},
            {QStringLiteral("zeit"), e.Zeit},
            {QStringLiteral("art"), e.Art}};
}

void TSpielAblauf::protokollSchreiben(TAnzeigeKanal& k)
{
    std::vector<TProtokollEintrag>& eintraege = m_ausstehend.Protokoll;
    if (eintraege.empty())
        return;
    // Read on the program's connection. Nothing else writes the game's entries meanwhile:
    // the log leaves a new entry out as well while entries wait here.
    const QString& spiel = Schluessel.Spiel;
    TIBQuery gespeichert(*m_umgebung.Db,
                         QStringLiteral("select count(*) as anzahl from viermeter where spiel_id = :spiel "
                                        "and reihenfolge = :reihenfolge and person_id = :person "
                                        "and getroffen = :getroffen and mannschaften_id = :mannschaften_id "
                                        "and zeit = :zeit and art = :art"));
    TIBQuery letzte(*m_umgebung.Db, QStringLiteral("select coalesce(max(reihenfolge), 0) as nummer from viermeter "
                                                   "where spiel_id = :spiel"));
    letzte.ParamText(QStringLiteral("spiel"), spiel);
    letzte.Open();
    int nummer = static_cast<int>(letzte.Int(QStringLiteral("nummer")));
    for (TProtokollEintrag& e : eintraege) {
        // A write whose commit went unanswered may have stored the entry: it is looked up
        // under its number, never written twice.
        if (e.Nummer > 0) {
            for (const auto& [name, wert] : ViermeterParameter(spiel, e))
                gespeichert.ParamText(name, wert);
            gespeichert.ParamInt(QStringLiteral("reihenfolge"), e.Nummer);
            gespeichert.Open();
            if (gespeichert.Int(QStringLiteral("anzahl")) > 0)
                continue;
        }
        e.Nummer = ++nummer;
        k.Schreiben(QString::fromLatin1(ViermeterEinfuegenSql), ViermeterParameter(spiel, e));
    }
}

void TSpielAblauf::anzeigeStand(TAnzeigeKanal& k, const QString& flaeche)
{
    // A running clock: the scoreboard adds a second when it starts, as it does at every
    // start, so the row carries one second less than the screen shows.
    zeileSchreiben(k, flaeche, Uhr == TUhr::Spiel);
    if (flaeche == QLatin1String("0")) {
        // The whole game anew, then the scoreboard's clock as the game's runs. The
        // scoreboard handles the two events of one commit in this order, whichever arrives
        // first.
        k.Prozedur(QStringLiteral("SPIELSTART1"));
        k.Prozedur(Uhr == TUhr::Spiel ? QStringLiteral("STARTZEIT1") : QStringLiteral("STOPZEIT1"));
    }
}

// ---------------------------------------------------------------------------------------
// The scoreboard's call after it attached anew

void TSpielAblauf::bereitAnmelden()
{
    if (!m_bereit) {
        auto neu = std::make_unique<TBereit>();
        const TIBDatabase& db = *m_umgebung.Db;
        neu->Db.DatabaseName = db.DatabaseName;
        neu->Db.UserName = db.UserName;
        neu->Db.Password = db.Password;
        try {
            neu->Db.Open();
        } catch (const EDatenbankFehler& e) {
            throw EVerbindungVerloren(e.Text());
        }
        neu->Hoerer.OnEventAlert = [this](const QString&) { anzeigeBeantworten(); };
        m_bereit = std::move(neu);
        // The server answers: the lost ones can be let go now.
        m_bereitVerloren.clear();
    }
    if (m_bereit->Hoerer.Registered())
        return;
    m_bereit->Hoerer.Events = QStringList{Anzeigeereignisse::Bereit(Flaeche())};
    if (!m_bereit->Hoerer.RegisterEvents()) {
        const QString text = m_bereit->Hoerer.FehlerText;
        m_bereitVerloren.push_back(std::move(m_bereit));
        throw EVerbindungVerloren(text);
    }
}

void TSpielAblauf::bereitHoeren()
{
    if (!m_bereitHoeren || Flaeche() != QLatin1String("0"))
        return;
    try {
        bereitAnmelden();
    } catch (const TFehler&) {
    }
}

bool TSpielAblauf::bereitSichern()
{
    if (!m_bereitHoeren || Flaeche() != QLatin1String("0"))
        return false;
    if (m_bereit) {
        try {
            TIBQuery frage(m_bereit->Db, QStringLiteral("select 1 from rdb$database"));
            frage.Open();
            if (m_bereit->Hoerer.Registered())
                return false;
        } catch (const EVerbindungVerloren&) {
            m_bereitVerloren.push_back(std::move(m_bereit));
        }
    }
    bereitAnmelden();
    return true;
}

void TSpielAblauf::anzeigeBeantworten()
{
    if (!m_bereitHoeren || !Aufgestellt() || Flaeche() != QLatin1String("0"))
        return;
    try {
        schreiben(
            [this] {
                TAnzeigeKanal& k = kanal();
                k.Beginnen();
                try {
                    anzeigeStand(k, Flaeche());
                    k.Festschreiben();
                } catch (...) {
                    k.Zuruecknehmen();
                    throw;
                }
            },
            [](TAusstehend& a) { a.Anzeige = true; });
    } catch (const TFehler& e) {
        // Refused otherwise than for an absent server: no window over the game, the line
        // tells it, and the attempts go on until the database takes it.
        m_ausstehend.Anzeige = true;
        gestoert(e.Text(), false);
    }
}

void TSpielAblauf::nachNeuanmeldungDesKanals()
{
    try {
        if (bereitSichern())
            anzeigeBeantworten();
    } catch (const TFehler&) {
        // The server went again: the next catch-up registers the listener.
    }
}

// ---------------------------------------------------------------------------------------
// Result

bool TSpielAblauf::Gelesen() const
{
    return IBQSpiel && IBQSpiel->Active() && !IBQSpiel->IsEmpty();
}

void TSpielAblauf::ErgebnisSchreiben(const QString& spielende)
{
    // The scoreboard and the row as the game stands come first; while the server is away
    // the result is not stored.
    if (!Nachholen())
        throw EVerbindungVerloren(m_stoerung);
    const Spieluhr::TErgebnis e = Ergebnis();
    ergebnisSchreiben({TErgebnisArt::Ergebnis, e.Tore1, e.Tore2, QStringLiteral("J"), spielende, e});
    // Played only once the result is stored: a failed write followed by Abbrechen must
    // not mark an unplayed game as played.
    Bereitsgespielt = true;
    m_umgebung.Spielzeit->Close();
}

void TSpielAblauf::ErgebnisZuruecksetzen()
{
    if (!Nachholen())
        throw EVerbindungVerloren(m_stoerung);
    ergebnisSchreiben({TErgebnisArt::Zuruecksetzen, Tore1Alt, Tore2Alt,
                       Bereitsgespielt ? QStringLiteral("J") : QStringLiteral("N"), SpielFeld("spielende"),
                       Ergebnis()});
}

void TSpielAblauf::ergebnisSchreiben(const TGeschrieben& g)
{
    // The same write open: what the row holds decides. Its end time is the first one's.
    if (m_ungewiss && m_ungewiss->Art == g.Art && m_ungewiss->Tore1 == g.Tore1 && m_ungewiss->Tore2 == g.Tore2 &&
        m_ungewiss->Gespielt == g.Gespielt) {
        if (m_ungewiss->Gespeichert || ErgebnisNachschlagen())
            return;
    }
    m_ungewiss.reset();
    m_nachschlagen->stop();
    TIBQuery& q = *m_umgebung.Ergebnis;
    q.Close();
    spielToreBinden(q, Schluessel.Spiel, g.Tore1, g.Tore2);
    q.ParamText(QStringLiteral("Gespielt"), g.Gespielt);
    q.ParamText(QStringLiteral("Spielende"), g.Spielende);
    try {
        q.ExecSQL();
    } catch (const EVerbindungVerloren& e) {
        if (e.Ungewiss()) {
            m_ungewiss = g;
            if (NachschlagenMs > 0)
                m_nachschlagen->start(NachschlagenMs);
        }
        throw;
    }
}

bool TSpielAblauf::ErgebnisNachschlagen()
{
    if (!m_ungewiss)
        return false;
    const TGeschrieben g = *m_ungewiss;
    const bool gespeichert = ZeileWieGeschrieben(
        *m_umgebung.Db, QStringLiteral("select tore1, tore2, gespielt, spielende from spiele where spiel_id = :Spiel"),
        {{QStringLiteral("Spiel"), Schluessel.Spiel}},
        {{QStringLiteral("tore1"), g.Tore1},
         {QStringLiteral("tore2"), g.Tore2},
         {QStringLiteral("gespielt"), g.Gespielt},
         {QStringLiteral("spielende"), g.Spielende}});
    m_nachschlagen->stop();
    if (!gespeichert) {
        m_ungewiss.reset();
        return false;
    }
    m_ungewiss->Gespeichert = true;
    if (g.Art == TErgebnisArt::Ergebnis) {
        Bereitsgespielt = true;
        m_umgebung.Spielzeit->Close();
    }
    return true;
}

bool TSpielAblauf::WieGeschrieben() const
{
    return m_ungewiss && !UhrLaeuft() && m_ungewiss->Stand.Tore1 == Ergebnis().Tore1 &&
           m_ungewiss->Stand.Tore2 == Ergebnis().Tore2;
}

void TSpielAblauf::nachschlagenVersuch()
{
    if (!m_ungewiss || m_ungewiss->Gespeichert)
        return;
    const TErgebnisArt art = m_ungewiss->Art;
    bool gespeichert = false;
    try {
        gespeichert = ErgebnisNachschlagen();
    } catch (const TFehler&) {
        // Not answered (or refused): the next attempt asks again.
        if (NachschlagenMs > 0)
            m_nachschlagen->start(NachschlagenMs);
        return;
    }
    emit ErgebnisGeklaert(art, gespeichert);
}

void TSpielAblauf::BlitzdatenSchreiben(bool Aktuell)
{
    schreiben(
        [this, Aktuell] {
            const Spieluhr::TErgebnis e = Ergebnis();
            TIBQuery blitz(*m_umgebung.Db, QString::fromLatin1(BlitzSql));
            blitz.ParamText(QStringLiteral("Gespielt"), blitzGespielt(Aktuell));
            spielToreBinden(blitz, Schluessel.Spiel, e.Tore1, e.Tore2);
            blitz.ExecSQL();
        },
        [Aktuell](TAusstehend& a) {
            a.Blitz = true;
            a.BlitzAktuell = Aktuell;
        });
}
