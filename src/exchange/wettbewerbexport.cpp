/*
 * Builds the competition exchange file for one competition from the database and stores it.
 * Dokument runs a fixed set of queries and writes the elements through Schreiber, a libxml2 text
 * writer into a memory buffer. It returns the finished bytes, or nothing when the competition is
 * not found. Rosters, halls and match-day officials each come from one query for the whole
 * competition, are grouped by their owner's key into row numbers, and are reached by jumping to
 * those rows inside the outer loop. All text passes OhneSteuerzeichen, and any writer failure
 * throws TFehler.
 */
#include "wettbewerbexport.h"

#include "beschnitten.h"
#include "datenbank.h"
#include "wettbewerbsdatei.h"

#include <QHash>
#include <QSaveFile>
#include <QVector>

#include <libxml/xmlwriter.h>

#include <memory>

using namespace Wettbewerbsdatei;

// Drops the characters XML 1.0 does not allow: C0 controls other than tab, line feed and carriage
// return, plus U+FFFE and U+FFFF. For example "A", U+0001, "B" becomes "AB", while surrogate code
// units pass unchanged.
QString WettbewerbExportText::OhneSteuerzeichen(const QString& text)
{
    QString t;
    t.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF)
            continue;
        t.append(c);
    }
    return t;
}

// Writes the date and time as the QDateTime holds them, to the millisecond, with a literal Z
// appended; no time zone conversion takes place here.
QString WettbewerbExportText::DatumZeit(const QDateTime& zeit)
{
    return zeit.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + QLatin1Char('Z');
}

namespace {


// The statements of the export (fixed columns, so that joined tables never shadow each
// other). Orders that the file leaves open follow the keys, so that equal data gives an
// equal file.
constexpr const char* SqlWettbewerb =
    "select wettbewerb.id, wettbewerb.wettbewerbsname, wettbewerb.dateinamelive, wettbewerb.token, "
    "wettbewerb.datum, wettbewerb.beginn, wettbewerb.veranstalter, wettbewerb.ausrichter, disziplin.text, "
    "wettbewerb.art, wettbewerb.bemerkungen "
    "from wettbewerb, disziplin where wettbewerb.id = :Wettbewerb and wettbewerb.diszi_id = disziplin.diszi_id";
constexpr const char* SqlHalleWettbewerb =
    "select hallenname, strasse, plz, vereinsname, austragungsorte.ort, telnr "
    "from wettbewerb, austragungsorte, vereine where wettbewerb.id = :Wettbewerb "
    "and wettbewerb.ort = austragungsorte.austragungsorte_id and austragungsorte.vereine_id = vereine.vereine_id";
// Keys sort by length first and then by value, so numeric text keys come in numeric order: "9"
// precedes "10" because its length is 1.
constexpr const char* SqlMannschaften =
    "select mannschaften.mannschaften_id, mannschaften.name, mannschaften.gesetzt, vereine.vereinsname, "
    "mannschaften.ausserkonkurrenz, lv.name as lvname "
    "from mannschaften, vereine, lv where mannschaften.wettbewerb_id = :Wettbewerb "
    "and mannschaften.vereine_id = vereine.vereine_id and vereine.lv_id = lv.lv_id "
    "order by mannschaften.gesetzt, char_length(mannschaften.mannschaften_id), mannschaften.mannschaften_id";
// The rosters, halls and officials of all teams and match days come with one statement
// each and are grouped by their owner's key here.
constexpr const char* SqlSportler =
    "select mannschaft_person.mannschaft_id, person.name, person.vorname, person.gebdat, person.strasse, person.plz, person.lkz, person.ort, "
    "person.telefon, person.fax, person.mobil, person.email, person.krlizenz, person.splizenz, "
    "person.istkampfrichter, person.istsportler, person.art, person.istvereinsadresse, person.iststaffelleiter, "
    "person.bdrlizenz "
    "from mannschaften, mannschaft_person, person where mannschaften.wettbewerb_id = :Wettbewerb "
    "and mannschaft_person.mannschaft_id = mannschaften.mannschaften_id "
    "and mannschaft_person.person_id = person.person_id "
    "order by char_length(mannschaft_person.mannschaft_person_id), mannschaft_person.mannschaft_person_id";
// Games follow their stored order, with ties broken by key in the same length-then-value way.
constexpr const char* SqlSpiele =
    "select spielname, reihenfolge, mannschaft1, mannschaft2, tore1, tore2, gespielt, art, spieltag, spieltag2, "
    "nichtanwesend1, nichtanwesend2 from spiele where wettbewerb_id = :Wettbewerb "
    "order by reihenfolge, char_length(spiel_id), spiel_id";
constexpr const char* SqlKommissaere =
    "select person.name, person.vorname, kommissaer.typ "
    "from wettbewerb_spielleiter, person, kommissaer where wettbewerb_spielleiter.wettbewerb_id = :Wettbewerb "
    "and wettbewerb_spielleiter.person_id = person.person_id "
    "and wettbewerb_spielleiter.kommissaer_id = kommissaer.kommissaer_id "
    "order by wettbewerb_spielleiter.rdb$db_key";
constexpr const char* SqlSpieltage =
    "select spieltage_id, spieltag, spieltag2, datum, beginn, gruppe1, gruppe2, token, verantwortlich, bemerkungen "
    "from spieltage where wettbewerb_id = :Wettbewerb order by char_length(spieltage_id), spieltage_id";
// No order is given here. gruppieren keeps whatever order comes, and a match day uses only its
// first hall row.
constexpr const char* SqlHalleSpieltag =
    "select spieltage.spieltage_id, hallenname, strasse, plz, vereinsname, austragungsorte.ort, telnr "
    "from spieltage, austragungsorte, vereine where spieltage.wettbewerb_id = :Wettbewerb "
    "and spieltage.austragungsorte_id = austragungsorte.austragungsorte_id "
    "and austragungsorte.vereine_id = vereine.vereine_id";
// Officials of a match day come sorted by type and then by full name, and that order survives
// grouping.
constexpr const char* SqlKommissaereSpieltag =
    "select spieltage.spieltage_id, person.name, person.vorname, kommissaer.typ "
    "from spieltage, spielleiter_spieltage, person, kommissaer where spieltage.wettbewerb_id = :Wettbewerb "
    "and spielleiter_spieltage.spieltage_id = spieltage.spieltage_id "
    "and spielleiter_spieltage.person_id = person.person_id "
    "and spielleiter_spieltage.kommissaer_id = kommissaer.kommissaer_id "
    "order by kommissaer.typ, person.vollname";

struct PufferFrei {
    void operator()(xmlBuffer* b) const { xmlBufferFree(b); }
};
struct SchreiberFrei {
    void operator()(xmlTextWriter* w) const { xmlFreeTextWriter(w); }
};

// The document under construction: one element per line, two blanks per level.
class Schreiber {
public:
    // A failed allocation of buffer or writer throws TFehler, as every writer call does through
    // pruefen. The declaration names version 1.0 and UTF-8, with no standalone attribute.
    Schreiber() : m_puffer(xmlBufferCreate())
    {
        if (!m_puffer)
            throw TFehler(QStringLiteral("Kein Speicher für die Exportdatei."));
        m_w.reset(xmlNewTextWriterMemory(m_puffer.get(), 0));
        if (!m_w)
            throw TFehler(QStringLiteral("Kein Speicher für die Exportdatei."));
        xmlTextWriterSetIndent(m_w.get(), 1);
        xmlTextWriterSetIndentString(m_w.get(), BAD_CAST "  ");
        pruefen(xmlTextWriterStartDocument(m_w.get(), "1.0", "UTF-8", nullptr));
    }

    void Anfang(const char* name) { pruefen(xmlTextWriterStartElement(m_w.get(), BAD_CAST name)); }
    void Ende() { pruefen(xmlTextWriterEndElement(m_w.get())); }
    // The temporary UTF-8 array lives until the call returns, so the pointer passed stays valid
    // during it.
    void Attribut(const char* name, const QString& wert)
    {
        pruefen(xmlTextWriterWriteAttribute(m_w.get(), BAD_CAST name,
                                            BAD_CAST WettbewerbExportText::OhneSteuerzeichen(wert).toUtf8().constData()));
    }
    // A leaf with its text; an empty text gives an empty element.
    void Blatt(const char* name, const QString& text)
    {
        const QByteArray t = WettbewerbExportText::OhneSteuerzeichen(text).toUtf8();
        Anfang(name);
        if (!t.isEmpty())
            pruefen(xmlTextWriterWriteString(m_w.get(), BAD_CAST t.constData()));
        Ende();
    }

    // This must be the last call. Ending the document closes any element still open and flushes
    // the output, and the writer is freed before the buffer's bytes are copied out.
    QByteArray Fertig()
    {
        pruefen(xmlTextWriterEndDocument(m_w.get()));
        m_w.reset();
        return QByteArray(reinterpret_cast<const char*>(xmlBufferContent(m_puffer.get())),
                          xmlBufferLength(m_puffer.get()));
    }

private:
    // libxml2 writer functions return a negative value on error; any such value aborts the export
    // with TFehler.
    static void pruefen(int rc)
    {
        if (rc < 0)
            throw TFehler(QStringLiteral("Die Exportdatei kann nicht aufgebaut werden."));
    }
    // Declared before m_w, so it is destroyed after it: the writer never outlives the buffer it
    // writes into.
    std::unique_ptr<xmlBuffer, PufferFrei> m_puffer;
    std::unique_ptr<xmlTextWriter, SchreiberFrei> m_w;
};

// Reopens a query with one text parameter.
TIBQuery& oeffnen(TIBQuery& q, const char* parameter, const QString& wert)
{
    // Closing first lets the same query run again with a new value. The query is returned so it
    // can be passed straight to gruppieren.
    q.Close();
    q.ParamText(QString::fromLatin1(parameter), wert);
    q.Open();
    q.First();
    return q;
}

// Row numbers of a query by the value of one field, in the query's order.
QHash<QString, QVector<int>> gruppieren(TIBQuery& q, const char* feld)
{
    // The field's value keys the hash and each row's RecNo is appended, so a key's rows keep the
    // query's order. The query is left past its last row, and callers move back with SetRecNo.
    QHash<QString, QVector<int>> gruppen;
    for (q.First(); !q.Eof(); q.Next())
        gruppen[q.Text(QString::fromLatin1(feld))].append(q.RecNo());
    return gruppen;
}

// The six elements of a hall, from the current row, as stored; all empty without a row.
void halle(Schreiber& s, const TIBQuery& q, bool da)
{
    // Without a row every element is written empty, so the hall element and its six children are
    // always present. The element order is set here, not by the select's column order.
    const auto wert = [&](const char* feld) { return da ? q.Text(QString::fromLatin1(feld)) : QString(); };
    s.Anfang(Wb::Austragungsort);
    s.Blatt(Ao::Hallenname, wert("hallenname"));
    s.Blatt(Ao::Strasse, wert("strasse"));
    s.Blatt(Ao::PLZ, wert("plz"));
    s.Blatt(Ao::Ort, wert("ort"));
    s.Blatt(Ao::TelNr, wert("telnr"));
    s.Blatt(Ao::Verein, wert("vereinsname"));
    s.Ende();
}

// Writes the official at the query's current row; both the competition's and the match days'
// queries supply the three fields it reads.
void kommissaer(Schreiber& s, const TIBQuery& q)
{
    s.Anfang(Ko::Satz);
    s.Blatt(Ko::Nachname, Beschnitten(q.Text("name")));
    s.Blatt(Ko::Vorname, Beschnitten(q.Text("vorname")));
    s.Blatt(Ko::Eingesetzt, Beschnitten(q.Text("typ")));
    s.Ende();
}

} // namespace

TWettbewerbExport::TWettbewerbExport(TIBDatabase& db) : m_db(db) {}

std::optional<QByteArray> TWettbewerbExport::Dokument(const QString& Wettbewerb, const QString& Verantwortlich,
                                                      const QString& SchemaOrt, const QDateTime& Zeit)
{
    // A competition key with no row gives no document and no exception.
    TIBQuery wettb(m_db, QString::fromLatin1(SqlWettbewerb));
    oeffnen(wettb, "Wettbewerb", Wettbewerb);
    if (wettb.IsEmpty())
        return std::nullopt;
    // Most fields go through Beschnitten; Verantwortlich and Reihenfolge are written as given.
    const auto t = [](const TIBQuery& q, const char* feld) { return Beschnitten(q.Text(QString::fromLatin1(feld))); };

    Schreiber s;
    s.Anfang(Wettbewerbsdatei::Wurzel);
    s.Attribut(AttributSchemaOrt, SchemaOrt);
    s.Attribut(AttributXsi, QString::fromLatin1(XsiNamensraum));
    s.Blatt(W::Hauptversion, QString::fromLatin1(W::HauptversionWert));
    s.Blatt(W::Nebenversion, QString::fromLatin1(W::NebenversionWert));
    s.Blatt(W::DatumZeit, WettbewerbExportText::DatumZeit(Zeit));

    s.Anfang(W::Wettbewerbsdaten);
    s.Blatt(Wb::Wettbewerbsname, t(wettb, "wettbewerbsname"));
    s.Blatt(Wb::DateinameLive, t(wettb, "dateinamelive"));
    s.Blatt(Wb::Code, t(wettb, "token"));
    s.Blatt(Wb::Datum, t(wettb, "datum"));
    s.Blatt(Wb::Beginn, t(wettb, "beginn"));
    s.Blatt(Wb::Veranstalter, t(wettb, "veranstalter"));
    s.Blatt(Wb::Ausrichter, t(wettb, "ausrichter"));
    s.Blatt(Wb::Spielklasse, t(wettb, "text"));
    s.Blatt(Wb::Art, t(wettb, "art"));
    s.Blatt(Wb::Bemerkungen, t(wettb, "bemerkungen"));
    s.Blatt(Wb::Verantwortlicher, Verantwortlich);
    TIBQuery halleW(m_db, QString::fromLatin1(SqlHalleWettbewerb));
    // The hall query is keyed with the id read back from the competition row; an empty result
    // still writes an empty hall.
    oeffnen(halleW, "Wettbewerb", wettb.Text("id"));
    halle(s, halleW, !halleW.IsEmpty());
    s.Ende();

    s.Anfang(W::Mannschaften);
    TIBQuery ms(m_db, QString::fromLatin1(SqlMannschaften));
    TIBQuery sp(m_db, QString::fromLatin1(SqlSportler));
    // The roster of every team comes from one query, opened before the team loop and grouped by
    // team key.
    const QHash<QString, QVector<int>> kader = gruppieren(oeffnen(sp, "Wettbewerb", Wettbewerb), "mannschaft_id");
    for (oeffnen(ms, "Wettbewerb", Wettbewerb); !ms.Eof(); ms.Next()) {
        s.Anfang(Ms::Satz);
        s.Blatt(Ms::Mannschaftsname, t(ms, "name"));
        s.Blatt(Ms::Verein, t(ms, "vereinsname"));
        s.Blatt(Ms::LV, t(ms, "lvname"));
        s.Blatt(Ms::Gesetzt, t(ms, "gesetzt"));
        s.Blatt(Ms::Ausserkonkurrenz, t(ms, "ausserkonkurrenz"));
        s.Blatt(Ms::Spielt, QString::fromLatin1(Ms::SpieltWert));
        // A team without roster rows gets no Sportler element, because value() returns an empty
        // list for an unknown key.
        for (const int zeile : kader.value(ms.Text("mannschaften_id"))) {
            sp.SetRecNo(zeile);
            s.Anfang(Ms::Sportler);
            // Elemente and Spalten are parallel arrays: element i is filled from column i, so both
            // must keep the same length and order.
            for (size_t i = 0; i < Sp::Elemente.size(); ++i)
                s.Blatt(Sp::Elemente[i], t(sp, Sp::Spalten[i]));
            s.Ende();
        }
        s.Ende();
    }
    s.Ende();

    s.Anfang(W::Spiele);
    TIBQuery spiele(m_db, QString::fromLatin1(SqlSpiele));
    for (oeffnen(spiele, "Wettbewerb", Wettbewerb); !spiele.Eof(); spiele.Next()) {
        s.Anfang(Sl::Satz);
        s.Blatt(Sl::Spielname, t(spiele, "spielname"));
        s.Blatt(Sl::Reihenfolge, spiele.Text("reihenfolge"));
        s.Blatt(Sl::Mannschaft1, t(spiele, "mannschaft1"));
        s.Blatt(Sl::Mannschaft2, t(spiele, "mannschaft2"));
        s.Blatt(Sl::Tore1, t(spiele, "tore1"));
        s.Blatt(Sl::Tore2, t(spiele, "tore2"));
        s.Blatt(Sl::Gespielt, t(spiele, "gespielt"));
        s.Blatt(Sl::Art, t(spiele, "art"));
        s.Blatt(Sl::Spieltag, t(spiele, "spieltag"));
        s.Blatt(Sl::Spielort, t(spiele, "spieltag2"));
        s.Blatt(Sl::Nichtanwesend1, t(spiele, "nichtanwesend1"));
        s.Blatt(Sl::Nichtanwesend2, t(spiele, "nichtanwesend2"));
        s.Ende();
    }
    s.Ende();

    s.Anfang(W::Kommissaere);
    TIBQuery ko(m_db, QString::fromLatin1(SqlKommissaere));
    for (oeffnen(ko, "Wettbewerb", Wettbewerb); !ko.Eof(); ko.Next())
        kommissaer(s, ko);
    s.Ende();

    s.Anfang(W::Spieltage);
    TIBQuery st(m_db, QString::fromLatin1(SqlSpieltage));
    TIBQuery halleSt(m_db, QString::fromLatin1(SqlHalleSpieltag));
    TIBQuery koSt(m_db, QString::fromLatin1(SqlKommissaereSpieltag));
    // Halls and officials of all match days are grouped by match-day key before the loop, so each
    // match day costs only jumps to rows.
    const QHash<QString, QVector<int>> hallen = gruppieren(oeffnen(halleSt, "Wettbewerb", Wettbewerb), "spieltage_id");
    const QHash<QString, QVector<int>> offizielle =
        gruppieren(oeffnen(koSt, "Wettbewerb", Wettbewerb), "spieltage_id");
    for (oeffnen(st, "Wettbewerb", Wettbewerb); !st.Eof(); st.Next()) {
        const QString id = st.Text("spieltage_id");
        s.Anfang(St::Satz);
        s.Blatt(St::Tag, t(st, "spieltag"));
        s.Blatt(St::Ort, t(st, "spieltag2"));
        s.Blatt(St::Datum, t(st, "datum"));
        // A match day with several hall rows uses the first. Without one, halle writes empty
        // elements and the query is left where it was.
        const QVector<int> halleZeile = hallen.value(id);
        if (!halleZeile.isEmpty())
            halleSt.SetRecNo(halleZeile.first());
        halle(s, halleSt, !halleZeile.isEmpty());
        s.Blatt(St::Beginn, t(st, "beginn"));
        s.Blatt(St::Gruppe1, t(st, "gruppe1"));
        s.Blatt(St::Gruppe2, t(st, "gruppe2"));
        s.Blatt(St::Token, t(st, "token"));
        s.Blatt(St::Verantwortlich, t(st, "verantwortlich"));
        s.Blatt(St::Bemerkungen, t(st, "bemerkungen"));
        // The match day's officials follow its other fields, in the order of their query.
        for (const int zeile : offizielle.value(id)) {
            koSt.SetRecNo(zeile);
            kommissaer(s, koSt);
        }
        s.Ende();
    }
    s.Ende();

    // Closes the root opened at the top; each Anfang above has its Ende, so the writer sees a
    // balanced tree.
    s.Ende(); // root
    return s.Fertig();
}

bool TWettbewerbExport::Schreiben(const QString& Dateiname, const QString& Wettbewerb, const QString& Verantwortlich,
                                  const QString& SchemaOrt)
{
    const std::optional<QByteArray> dokument = Dokument(Wettbewerb, Verantwortlich, SchemaOrt);
    // An unknown competition returns false without touching the file; a failure to write throws
    // instead.
    if (!dokument)
        return false;
    QSaveFile datei(Dateiname);
    // QSaveFile writes a temporary file and renames it on commit, so a failed write leaves an
    // existing file as it was; a short write counts as a failure.
    if (!datei.open(QIODevice::WriteOnly) || datei.write(*dokument) != dokument->size() || !datei.commit())
        throw TFehler(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                          .arg(Dateiname, datei.errorString()));
    return true;
}
