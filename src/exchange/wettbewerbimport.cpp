/*
 * Imports a competition exchange file into the local database inside a single transaction, so that
 * either all of its rows are stored or none are. TWettbewerbImport::Importieren first loads and
 * recognises the file, refuses a competition already stored, finds its class and runs pruefen;
 * only after these checks does a Lauf write anything. The Lauf loads the lookup tables into
 * hashes, then inserts the competition, its teams with their players, its games, its officials and
 * its match days, reusing or creating clubs, halls and persons along the way. Anweisung wraps each
 * prepared statement, raising EDatenbankFehler on failure and restarting the shared guard before
 * each call. Any failure rolls everything back and reports the step held in Wo; a connection lost
 * during the commit is resolved by reading the competition row again.
 */
#include "wettbewerbimport.h"

#include "aufrufwache.h"
#include "datenbank.h"
#include "fehler.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <limits>

using namespace Wettbewerbsdatei;

namespace {

// A value taken from the file: bound as text exactly as read ("" for a missing element).
QVariant text(const QString& s)
{
    // A null QString, from an element missing in the file, becomes an empty text, so a value taken
    // from the file is always bound as text and never as NULL; in this file a NULL is bound only
    // through nullWert.
    return s.isNull() ? QVariant(QString("")) : QVariant(s);
}

QVariant nullWert()
{
    // A variant of type QString holding no value, so the column receives NULL rather than an empty
    // text.
    return QVariant(QMetaType(QMetaType::QString));
}

// A team is hors concours only with a value: an empty or missing element (the export
// writes a ranked team's NULL that way) is stored as NULL, so the team stays ranked.
QVariant ausserKonkurrenz(const QString& s)
{
    // For example, "" or "  " is stored as NULL, while " X" is stored unchanged, because the test
    // trims but the bound text does not.
    return s.trimmed().isEmpty() ? nullWert() : text(s);
}

// The import's connection, and the guard of its calls (aufrufwache.h): each call gets the
// connection's time for its answer, counted from its own start.
struct Zugang {
    QSqlDatabase db;
    // Held by reference, so every copy of Zugang, one inside each Anweisung, works on the same
    // guard; the TWache must outlive every statement built from it, which is why Importieren
    // declares it before the Lauf.
    Aufrufwache::TWache& wache;
    // Called before each prepare, each execution and each fetched row.
    void Weiter() const { wache.Weiter(); }
};

// A statement prepared once for the whole import (all of it runs in one transaction).
class Anweisung {
public:
    // Preparing in the constructor makes a faulty statement fail as soon as the object is built;
    // for Lauf's member statements that is during Lauf's construction, before its Wo can be read.
    Anweisung(const Zugang& zugang, const char* sql) : m_zugang(zugang), m_q(zugang.db)
    {
        // Rows are only read once in order, so the query does not need to keep them for scrolling
        // back.
        m_q.setForwardOnly(true);
        m_zugang.Weiter();
        if (!m_q.prepare(QString::fromUtf8(sql)))
            throw EDatenbankFehler(DatenbankFehlertext(m_q.lastError()));
    }
    // Binds the placeholder ":name" and returns the statement, so calls chain as s("A", x)("B",
    // y). A bound value stays on the prepared query until it is bound again.
    Anweisung& operator()(const char* name, const QVariant& wert)
    {
        m_q.bindValue(QLatin1Char(':') + QLatin1String(name), wert);
        return *this;
    }
    void Ausfuehren()
    {
        m_zugang.Weiter();
        // A failed execution raises EDatenbankFehler with the driver's error text; nothing is
        // retried.
        if (!m_q.exec())
            throw EDatenbankFehler(DatenbankFehlertext(m_q.lastError()));
    }
    // Runs an insert with "returning <key>" and gives the key the database assigned.
    QString Schluessel()
    {
        // The key is the first column of the first returned row; an insert that returns no row
        // raises EDatenbankFehler.
        Ausfuehren();
        if (!m_q.next())
            throw EDatenbankFehler(QStringLiteral("Die Datenbank hat keinen Schlüssel vergeben."));
        const QString s = m_q.value(0).toString();
        // Releases the returned row so that the same prepared insert can run again for the next
        // record.
        m_q.finish();
        return s;
    }
    // Runs a select; calls zeile for every row.
    template <class F>
    void Lesen(F zeile)
    {
        Ausfuehren();
        // zeile receives the query positioned on the current row and reads its columns by index.
        while (m_q.next()) {
            m_zugang.Weiter();
            zeile(m_q);
        }
    }

private:
    Zugang m_zugang;
    QSqlQuery m_q;
};

// Field value of a lookup row; a NULL never equals a text from the file.
bool feld(const QSqlQuery& q, int i, QString& wert)
{
    // Returns false for NULL, so callers skip rows with a NULL in a key column. Such rows never
    // enter the lookup hashes, and matching texts from the file lead to a new record instead.
    const QVariant v = q.value(i);
    if (v.isNull())
        return false;
    wert = v.toString();
    return true;
}

// A running number: a whole number (blanks around it allowed) or empty.
bool ganzeZahl(const QString& s, QVariant& wert)
{
    // For example, " 7 " gives 7, "+12" gives 12, and "" gives NULL with true; "1.5" and "abc"
    // give false, and "2147483648" matches the ten-digit pattern but is above the qint32 maximum,
    // so it also gives false.
    const QString t = s.trimmed();
    if (t.isEmpty()) {
        wert = nullWert();
        return true;
    }
    // At most ten digits keeps the text within what toLongLong reads without overflow; the range
    // check below then narrows the value to 32 bits.
    static const QRegularExpression zahl(QStringLiteral("^[+-]?\\d{1,10}$"));
    if (!zahl.match(t).hasMatch())
        return false;
    const qint64 n = t.toLongLong();
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return false;
    // Held in the QVariant as a qint64, though its value fits into 32 bits.
    wert = n;
    return true;
}

QString leer(const QString& s)
{
    // Used in messages so that a quoted name is never shown as just "".
    return s.isEmpty() ? QStringLiteral("(leer)") : s;
}

// One run of the import inside its transaction.
class Lauf {
public:
    // Members are initialised in declaration order, not in the order written here: m_daten is
    // declared before m_art, which reads from it, and m_db before the four statement members,
    // which are prepared with it while the Lauf is built.
    Lauf(const Zugang& db, const TElement& wurzel, const QString& wettbewerbsname, const QString& disziId)
        : m_db(db), m_wurzel(wurzel), m_name(wettbewerbsname), m_disziId(disziId),
          m_daten(wurzel.Kind(W::Wettbewerbsdaten)), m_art(m_daten.Text(Wb::Art))
    {
    }

    // Set before each step; Importieren reads it when the run throws, to name that step in its
    // error message.
    QString Wo; // the step in progress, for the error message

    // The lookups are loaded first, then the competition row is inserted, because every later
    // insert needs its key. Teams come before games because games find their team keys by name in
    // m_mannschaften. Returns the new competition key.
    QString Ausfuehren()
    {
        nachschlagenLaden();

        Wo = QStringLiteral("Austragungsort des Wettbewerbs");
        // The competition's own hall; a club created for it gets regional association "1".
        const QString halle = halleFinden(m_daten.Kind(Wb::Austragungsort), QStringLiteral("1"));

        Wo = QStringLiteral("Wettbewerb \"%1\"").arg(m_name);
        // Every import stores Spielsystem and Ligasystem as empty text, aktuell as '0' and live as
        // '1'. Downloadzeitpunkt is the time of the import, bound as a date-time rather than as
        // text.
        Anweisung wettbewerb(m_db, "insert into wettbewerb (wettbewerbsname, datum, ort, veranstalter, ausrichter, "
                                   "beginn, spielsystem_id, ligasystem_id, verletzungszeit, pausenzeit, spielzeit, "
                                   "aktuell, diszi_id, art, live, downloadzeitpunkt) "
                                   "values (:Wettbewerbsname, :Datum, :Ort, :Veranstalter, :Ausrichter, :Beginn, "
                                   ":Spielsystem_Id, :Ligasystem_Id, :Verletzungszeit, :Pausenzeit, :Spielzeit, "
                                   "'0', :Disziplin, :Art, '1', :Downloadzeitpunkt) returning id");
        m_wettbewerb = wettbewerb("Wettbewerbsname", text(m_name))
                           ("Datum", text(m_daten.Text(Wb::Datum)))("Ort", text(halle))
                           ("Veranstalter", text(m_daten.Text(Wb::Veranstalter)))
                           ("Ausrichter", text(m_daten.Text(Wb::Ausrichter)))
                           ("Beginn", text(m_daten.Text(Wb::Beginn)))("Spielsystem_Id", text(""))
                           ("Ligasystem_Id", text(""))("Verletzungszeit", text(m_daten.Text(Wb::Verletzungszeit)))
                           ("Pausenzeit", text(m_daten.Text(Wb::Pausenzeit)))
                           ("Spielzeit", text(m_daten.Text(Wb::Spielzeit)))("Disziplin", text(m_disziId))
                           ("Art", text(m_art))("Downloadzeitpunkt", QDateTime::currentDateTime())
                           .Schluessel();

        mannschaften();
        spiele();
        kommissaere();
        spieltage();
        return m_wettbewerb;
    }

private:
    // ------------------------------------------------------------ lookups
    void nachschlagenLaden()
    {
        // Each lookup keeps only the first row it meets for a key and ignores later rows with the
        // same key, so which key is kept depends on the order in which the server returns rows.
        Wo = QStringLiteral("Lesen der Stammdaten");
        Anweisung(m_db, "select austragungsorte_id, hallenname, plz, ort, strasse, vereine_id from austragungsorte")
            .Lesen([this](const QSqlQuery& q) {
                QString h, p, o, s;
                if (!feld(q, 1, h) || !feld(q, 2, p) || !feld(q, 3, o) || !feld(q, 4, s))
                    return;
                // A hall matches only when name, postcode, town and street all equal the file's
                // texts exactly; a row with any of the four NULL was skipped above.
                const QStringList schluessel{h, p, o, s};
                if (!m_hallen.contains(schluessel))
                    m_hallen.insert(schluessel, {q.value(0).toString(), q.value(5).toString()});
            });
        Anweisung(m_db, "select vereine_id, vereinsname from vereine").Lesen([this](const QSqlQuery& q) {
            // Every club key goes into m_vereinIds, even one whose name is NULL, so that
            // halleFinden can tell whether a hall's club still exists.
            m_vereinIds.insert(q.value(0).toString());
            QString n;
            if (feld(q, 1, n) && !m_vereine.contains(n))
                m_vereine.insert(n, q.value(0).toString());
        });
        Anweisung(m_db, "select person_id, name, vorname from person").Lesen([this](const QSqlQuery& q) {
            QString n, v;
            // Persons are identified only by surname and first name, so two people with the same
            // name share the first stored key.
            if (feld(q, 1, n) && feld(q, 2, v) && !m_personen.contains({n, v}))
                m_personen.insert({n, v}, q.value(0).toString());
        });
        Anweisung(m_db, "select kommissaer_id, typ from kommissaer").Lesen([this](const QSqlQuery& q) {
            QString t;
            if (feld(q, 1, t) && !m_rollen.contains(t))
                m_rollen.insert(t, q.value(0).toString());
        });
    }

    // A name not yet known is inserted with that name as both Vereinsname and Anzeigename and with
    // association lv. It is then cached in m_vereine and m_vereinIds, so a second team of the same
    // club reuses the new key.
    QString vereinFinden(const QString& name, const QString& lv)
    {
        const auto it = m_vereine.constFind(name);
        if (it != m_vereine.constEnd())
            return *it;
        m_vereinEinfueg("Vereinsname", text(name))("Anzeigename", text(name))("LV_Id", text(lv));
        const QString id = m_vereinEinfueg.Schluessel();
        m_vereine.insert(name, id);
        m_vereinIds.insert(id);
        return id;
    }

    // The hall of an Austragungsort element, found by its four address texts or created
    // with its club; lv is the regional association of a club created for it.
    QString halleFinden(const TElement& ort, const QString& lv)
    {
        // The key order is name, postcode, town, street, the same order nachschlagenLaden uses;
        // the hash only matches lists in that order.
        const QStringList schluessel{ort.Text(Ao::Hallenname), ort.Text(Ao::PLZ), ort.Text(Ao::Ort),
                                     ort.Text(Ao::Strasse)};
        auto it = m_hallen.find(schluessel);
        if (it != m_hallen.end()) {
            // A hall whose club was deleted since ("Daten Löschen" keeps halls) gets the
            // club of this file, so that it is not lost from the competition's data.
            if (!m_vereinIds.contains(it->verein)) {
                const QString verein = vereinFinden(ort.Text(Ao::Verein), lv);
                Anweisung(m_db, "update austragungsorte set vereine_id = :Verein where austragungsorte_id = :Halle")
                    ("Verein", text(verein))("Halle", text(it->id))
                    .Ausfuehren();
                // Updating the cached entry stops a later element for the same hall from repeating
                // the update.
                it->verein = verein;
            }
            return it->id;
        }
        // For a new hall the club is found or created first, because the hall's insert needs the
        // club key.
        const QString verein = vereinFinden(ort.Text(Ao::Verein), lv);
        m_halleEinfueg("Hallenname", text(schluessel[0]))("Strasse", text(schluessel[3]))("PLZ", text(schluessel[1]))
            ("Ort", text(schluessel[2]))("Verein", text(verein));
        const QString id = m_halleEinfueg.Schluessel();
        // Cached so that a later match day with the same address reuses this hall.
        m_hallen.insert(schluessel, {id, verein});
        return id;
    }

    // The person of an official, found by name and first name or created as a referee.
    QString kommissaerPerson(const TElement& k)
    {
        const QString name = k.Text(Ko::Nachname);
        const QString vorname = k.Text(Ko::Vorname);
        // An existing person of that name is used as stored, whatever their flags; only a newly
        // created person is marked as a referee and nothing else.
        const auto it = m_personen.constFind({name, vorname});
        if (it != m_personen.constEnd())
            return *it;
        QHash<QString, QString> werte{{"name", name},
                                      {"vorname", vorname},
                                      {"istkampfrichter", "1"},
                                      {"istsportler", "0"},
                                      {"istvereinsadresse", "0"},
                                      {"iststaffelleiter", "0"}};
        // A newly created official gets no club: vereine_id is bound as an empty text.
        return personEinfuegen(werte, QString(""));
    }

    QString personEinfuegen(const QHash<QString, QString>& werte, const QString& verein)
    {
        // Every column in Sp::Spalten is bound each time, with "" for the ones werte lacks,
        // because a value left over from the previous person would otherwise stay bound on the
        // prepared insert.
        for (const char* spalte : Sp::Spalten)
            m_personEinfueg(spalte, text(werte.value(QLatin1String(spalte), QString(""))));
        m_personEinfueg("disziplin_id", text(""))("vereine_id", text(verein));
        const QString id = m_personEinfueg.Schluessel();
        // Cached under the name and first name from werte, so a later player or official with that
        // name is linked to this person rather than creating another.
        m_personen.insert({werte.value("name"), werte.value("vorname")}, id);
        return id;
    }

    // An Eingesetzt text that is not among the role types gives an empty role key.
    QString rolle(const TElement& k) const { return m_rollen.value(k.Text(Ko::Eingesetzt), QString("")); }

    // ------------------------------------------------------------ records
    void mannschaften()
    {
        Anweisung mannschaft(m_db, "insert into mannschaften (name, gesetzt, ausserkonkurrenz, wettbewerb_id, "
                                   "vereine_id) values (:Name, :Gesetzt, :AusserKonkurrenz, :Wettbewerb_Id, "
                                   ":Vereine_Id) returning mannschaften_id");
        Anweisung sportler(m_db, "insert into mannschaft_person (mannschaft_id, person_id, stamm, aktiv) "
                                 "values (:Mannschaft, :Person, 'ja', 'ja')");
        for (const TElement& m : m_wurzel.Kind(W::Mannschaften).Kinder()) {
            const QString name = m.Text(Ms::Mannschaftsname);
            Wo = QStringLiteral("Mannschaft \"%1\"").arg(name);
            // A club created for a team gets association "1".
            const QString verein = vereinFinden(m.Text(Ms::Verein), QStringLiteral("1"));
            mannschaft("Name", text(name))("Gesetzt", text(m.Text(Ms::Gesetzt)))
                ("AusserKonkurrenz", ausserKonkurrenz(m.Text(Ms::Ausserkonkurrenz)))("Wettbewerb_Id", text(m_wettbewerb))
                ("Vereine_Id", text(verein));
            const QString id = mannschaft.Schluessel();
            // pruefen has refused duplicate team names, so no entry is overwritten here.
            m_mannschaften.insert(name, id);

            for (const TElement& s : m.Kinder(Ms::Sportler)) {
                const QString nachname = s.Text(Sp::Nachname);
                const QString vorname = s.Text(Sp::Vorname);
                Wo = QStringLiteral("Sportler \"%1, %2\" der Mannschaft \"%3\"").arg(nachname, vorname, name);
                // An empty result means no stored person has this name; QHash returns an empty
                // string for a missing key.
                QString person = m_personen.value({nachname, vorname});
                if (person.isEmpty()) {
                    QHash<QString, QString> werte;
                    // Sp::Elemente and Sp::Spalten are parallel lists: the text of element i goes
                    // into column i, so Spalten must have at least as many entries as Elemente, in
                    // the same order.
                    for (size_t i = 0; i < Sp::Elemente.size(); ++i)
                        werte.insert(QLatin1String(Sp::Spalten[i]), s.Text(Sp::Elemente[i]));
                    // A newly created player belongs to the team's club.
                    person = personEinfuegen(werte, verein);
                }
                // Every player is linked to the team as a regular ('stamm') and active ('aktiv')
                // member.
                sportler("Mannschaft", text(id))("Person", text(person)).Ausfuehren();
            }
        }
    }

    void spiele()
    {
        Anweisung spiel(m_db, "insert into spiele (mannschaft1, mannschaft2, wettbewerb_id, reihenfolge, "
                              "mannschaft1_id, mannschaft2_id, spielname, tore1, tore2, art, spieltag, spieltag2, "
                              "anzeige1, anzeige2, gespielt) values (:Mannschaft1, :Mannschaft2, :Wettbewerb_id, "
                              ":Reihenfolge, :Mannschaft1_id, :Mannschaft2_Id, :Spielname, :Tore1, :Tore2, :Art, "
                              ":Spieltag, :Spieltag2, :Anzeige1, :Anzeige2, :Gespielt)");
        for (const TElement& s : m_wurzel.Kind(W::Spiele).Kinder()) {
            const QString m1 = s.Text(Sl::Mannschaft1);
            const QString m2 = s.Text(Sl::Mannschaft2);
            Wo = QStringLiteral("Spiel \"%1\" (Reihenfolge %2)").arg(s.Text(Sl::Spielname), s.Text(Sl::Reihenfolge));
            QVariant reihenfolge;
            // An empty Reihenfolge element gives NULL here.
            ganzeZahl(s.Text(Sl::Reihenfolge), reihenfolge); // checked before the transaction
            QString spieltag = s.Text(Sl::Spieltag);
            QString spielort = s.Text(Sl::Spielort);
            // For example, a game without Spieltag and Spielort is stored on match day "1" at
            // place "1".
            if (spieltag.isEmpty())
                spieltag = QStringLiteral("1");
            if (spielort.isEmpty())
                spielort = QStringLiteral("1");
            // A team name that is not one of this file's teams gets the key "-1". Both names are
            // also stored as Anzeige1 and Anzeige2.
            spiel("Mannschaft1", text(m1))("Mannschaft2", text(m2))("Wettbewerb_id", text(m_wettbewerb))
                ("Reihenfolge", reihenfolge)("Mannschaft1_id", text(m_mannschaften.value(m1, QStringLiteral("-1"))))
                ("Mannschaft2_Id", text(m_mannschaften.value(m2, QStringLiteral("-1"))))
                ("Spielname", text(s.Text(Sl::Spielname)))("Tore1", text(s.Text(Sl::Tore1)))
                ("Tore2", text(s.Text(Sl::Tore2)))("Art", text(s.Text(Sl::Art)))("Spieltag", text(spieltag))
                ("Spieltag2", text(spielort))("Anzeige1", text(m1))("Anzeige2", text(m2))
                ("Gespielt", text(s.Text(Sl::Gespielt)))
                .Ausfuehren();
        }
    }

    void vorOrt(const QString& person, const QString& rolle)
    {
        // Links the person and role to this competition in tarvelspiel_spielleiter.
        m_vorOrtEinfueg("Wettbewerb", text(m_wettbewerb))("Person", text(person))("Kommissaer", text(rolle))
            .Ausfuehren();
    }

    void kommissaere()
    {
        Anweisung spielleiter(m_db, "insert into wettbewerb_spielleiter (wettbewerb_id, person_id, kommissaer_id) "
                                    "values (:Wettbewerb, :Person, :Kommissaer)");
        // Each official of the competition gets a row in wettbewerb_spielleiter. For a tournament
        // (Art equal to Wb::ArtTurnier) the official also goes into tarvelspiel_spielleiter; for a
        // league it is the match-day officials that go there, in spieltage.
        for (const TElement& k : m_wurzel.Kind(W::Kommissaere).Kinder()) {
            Wo = QStringLiteral("Kommissär \"%1, %2\" des Wettbewerbs").arg(k.Text(Ko::Nachname), k.Text(Ko::Vorname));
            const QString person = kommissaerPerson(k);
            spielleiter("Wettbewerb", text(m_wettbewerb))("Person", text(person))("Kommissaer", text(rolle(k)))
                .Ausfuehren();
            if (m_art == QLatin1String(Wb::ArtTurnier))
                vorOrt(person, rolle(k));
        }
    }

    void spieltage()
    {
        Anweisung spieltag(m_db, "insert into spieltage (wettbewerb_id, spieltag, spieltag2, datum, beginn, gruppe1, "
                                 "gruppe2, token, austragungsorte_id, verantwortlich, bemerkungen) values "
                                 "(:Wettbewerb, :Spieltag, :Spieltag2, :Datum, :Beginn, :Gruppe1, :Gruppe2, :Token, "
                                 ":Austragungsort, :Verantwortlich, :Bemerkungen) returning spieltage_id");
        Anweisung spielleiter(m_db, "insert into spielleiter_spieltage (spieltage_id, person_id, kommissaer_id) "
                                    "values (:Spieltag, :Person, :Kommissaer)");
        // For example, three Spieltag elements with Tag "2" and Ort "1" insert three rows, but the
        // officials of all three are linked to the first row's key.
        QHash<QStringList, QString> tage; // (Tag, Ort) -> the first match day of that key
        for (const TElement& t : m_wurzel.Kind(W::Spieltage).Kinder()) {
            const QString tag = t.Text(St::Tag);
            const QString ort = t.Text(St::Ort);
            Wo = QStringLiteral("Spieltag \"%1\" (Ort %2)").arg(tag, ort);
            // A club created for a match-day hall gets an empty association.
            const QString halle = halleFinden(t.Kind(St::Austragungsort), QString(""));
            spieltag("Wettbewerb", text(m_wettbewerb))("Spieltag", text(tag))("Spieltag2", text(ort))
                ("Datum", text(t.Text(St::Datum)))("Beginn", text(t.Text(St::Beginn)))
                ("Gruppe1", text(t.Text(St::Gruppe1)))("Gruppe2", text(t.Text(St::Gruppe2)))
                ("Token", text(t.Text(St::Token)))("Austragungsort", text(halle))
                ("Verantwortlich", text(t.Text(St::Verantwortlich)))("Bemerkungen", text(t.Text(St::Bemerkungen)));
            const QString id = spieltag.Schluessel();
            if (!tage.contains({tag, ort}))
                tage.insert({tag, ort}, id);
            // Officials go to the first match day of this Tag and Ort.
            const QString ziel = tage.value({tag, ort});
            for (const TElement& k : t.Kinder(St::Kommissaer)) {
                Wo = QStringLiteral("Kommissär \"%1, %2\" des Spieltags \"%3\"")
                         .arg(k.Text(Ko::Nachname), k.Text(Ko::Vorname), tag);
                const QString person = kommissaerPerson(k);
                spielleiter("Spieltag", text(ziel))("Person", text(person))("Kommissaer", text(rolle(k)))
                    .Ausfuehren();
                // For a league (Art equal to Wb::ArtLiga) each match-day official is also linked
                // to the competition in tarvelspiel_spielleiter.
                if (m_art == QLatin1String(Wb::ArtLiga))
                    vorOrt(person, rolle(k));
            }
        }
    }

    // A cached hall's key and its club's key; halleFinden may replace the club.
    struct Halle {
        QString id;
        QString verein;
    };

    // Declared before the statement members below, which are prepared with it.
    Zugang m_db;
    TElement m_wurzel;
    QString m_name;
    QString m_disziId;
    TElement m_daten;
    QString m_art;
    QString m_wettbewerb;

    QHash<QStringList, Halle> m_hallen;       // (Hallenname, PLZ, Ort, Strasse)
    QHash<QString, QString> m_vereine;        // Vereinsname -> key
    QSet<QString> m_vereinIds;                // every stored club key
    QHash<QStringList, QString> m_personen;   // (Name, Vorname) -> key
    QHash<QString, QString> m_rollen;         // Typ -> key
    QHash<QString, QString> m_mannschaften;   // team name -> key, this competition

    // Prepared once per Lauf and reused for every club, hall, person and on-site official the run
    // inserts.
    Anweisung m_vereinEinfueg{m_db, "insert into vereine (vereinsname, anzeigename, lv_id) "
                                    "values (:Vereinsname, :Anzeigename, :LV_Id) returning vereine_id"};
    Anweisung m_halleEinfueg{m_db, "insert into austragungsorte (hallenname, strasse, plz, ort, vereine_id) "
                                   "values (:Hallenname, :Strasse, :PLZ, :Ort, :Verein) returning austragungsorte_id"};
    Anweisung m_personEinfueg{m_db, "insert into person (name, vorname, gebdat, strasse, plz, lkz, ort, telefon, fax, "
                                    "mobil, email, krlizenz, splizenz, istkampfrichter, istsportler, art, "
                                    "istvereinsadresse, iststaffelleiter, bdrlizenz, disziplin_id, vereine_id) values "
                                    "(:name, :vorname, :gebdat, :strasse, :plz, :lkz, :ort, :telefon, :fax, :mobil, "
                                    ":email, :krlizenz, :splizenz, :istkampfrichter, :istsportler, :art, "
                                    ":istvereinsadresse, :iststaffelleiter, :bdrlizenz, :disziplin_id, :vereine_id) "
                                    "returning person_id"};
    Anweisung m_vorOrtEinfueg{m_db, "insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) "
                                    "values (:Wettbewerb, :Person, :Kommissaer)"};
};

// Contents the database would store differently from the file, refused before any write.
QString pruefen(const TElement& wurzel)
{
    // Runs before the Lauf, so a refused file writes nothing. Games are checked before teams, and
    // the first problem found is the one reported.
    for (const TElement& s : wurzel.Kind(W::Spiele).Kinder()) {
        QVariant n;
        if (!ganzeZahl(s.Text(Sl::Reihenfolge), n))
            return QStringLiteral("Die Reihenfolge \"%1\" des Spiels \"%2\" ist keine ganze Zahl - Kein Import möglich!")
                .arg(s.Text(Sl::Reihenfolge), leer(s.Text(Sl::Spielname)));
    }
    QSet<QString> namen;
    for (const TElement& m : wurzel.Kind(W::Mannschaften).Kinder()) {
        const QString name = m.Text(Ms::Mannschaftsname);
        // Two teams without a name also collide, since both have the name "".
        if (namen.contains(name))
            return QStringLiteral("Die Mannschaft \"%1\" steht mehrfach in der Datei - Kein Import möglich!")
                .arg(leer(name));
        namen.insert(name);
    }
    // An empty text means the file passed both checks.
    return {};
}

} // namespace

// Keeps a reference, so the database must outlive the importer.
TWettbewerbImport::TWettbewerbImport(TIBDatabase& db) : m_db(db) {}

TImportErgebnis TWettbewerbImport::Importieren(const QString& Dateiname, const QString& Wettbewerbsname)
{
    TDokument dokument;
    // A file that cannot be loaded ends as DateiFehler, with the loader's message after the file
    // name; the database is not touched.
    if (!dokument.Laden(Dateiname)) {
        TImportErgebnis e;
        e.ausgang = TImportErgebnis::Ausgang::DateiFehler;
        e.Meldung = QStringLiteral("Die Datei \"%1\" wurde NICHT importiert.\n%2").arg(Dateiname, dokument.Fehler());
        return e;
    }
    return Importieren(dokument, Wettbewerbsname);
}

TImportErgebnis TWettbewerbImport::Importieren(const TDokument& dokument, const QString& Wettbewerbsname)
{
    using A = TImportErgebnis::Ausgang;
    TImportErgebnis e;
    const TElement wurzel = dokument.Wurzel();
    const TElement daten = wurzel.Kind(W::Wettbewerbsdaten);
    // Art is read before any check so that every result carries it; the success message is chosen
    // by it, the tournament text for Wb::ArtTurnier and the match-day text otherwise.
    e.Art = daten.Text(Wb::Art);
    // Captures e by reference and returns a copy set to success. It is used on the normal path and
    // also when a commit whose outcome was unknown proves to have been stored.
    const auto importiert = [&e] {
        e.ausgang = A::Importiert;
        e.Meldung = QString::fromUtf8(e.Art == QLatin1String(Wb::ArtTurnier) ? WettbewerbImportTexte::TurnierImportiert
                                                                              : WettbewerbImportTexte::SpieltagImportiert);
        return e;
    };

    if (!dokument.IstWettbewerbsdatei()) {
        e.ausgang = A::KeineWettbewerbsdatei;
        e.Meldung = QString::fromUtf8(WettbewerbImportTexte::KeineWettbewerbsdatei);
        return e;
    }

    if (!m_db.Connected()) {
        e.ausgang = A::DatenbankFehler;
        e.Meldung = QStringLiteral("Der Wettbewerb wurde NICHT importiert: die Datenbank ist nicht geöffnet.");
        return e;
    }
    // The whole import is one transaction: it stands or falls together. Begun on an
    // attachment that is gone, it begins on a new one; lost later, nothing of it commits.
    try {
        // A TFehler while beginning ends as DatenbankFehler carrying its text; no transaction is
        // open then.
        m_db.TransaktionBeginnen();
    } catch (const TFehler& fehler) {
        e.ausgang = A::DatenbankFehler;
        e.Meldung = QStringLiteral("Der Wettbewerb wurde NICHT importiert: %1").arg(fehler.Text());
        return e;
    }
    // Taken after the transaction begins and kept until the function returns, so it outlives the
    // Lauf and its statements, which hold it by reference through Zugang.
    Aufrufwache::TWache wache = m_db.Wache();
    const Zugang db{m_db.Db(), wache};

    // wo names the step for the error message; it is advanced before each later stage.
    QString wo = QStringLiteral("Spielklasse");
    try {
        // Imported once: a second import of the same competition would store a second copy
        // of all its rows (an earlier one whose outcome was not known, a repeated download).
        if (const QString id = GespeicherterWettbewerb(m_db, Wettbewerbsname); !id.isEmpty()) {
            // Each early return inside the transaction rolls it back first, so no transaction is
            // left open.
            m_db.TransaktionZuruecknehmen();
            e.ausgang = A::Vorhanden;
            e.WettbewerbId = id;
            e.Meldung = QString::fromUtf8(WettbewerbImportTexte::Vorhanden);
            return e;
        }
        // The class, found by its exact text.
        QString disziId;
        bool gefunden = false;
        const QString klasse = daten.Text(Wb::Spielklasse);
        // The comparison is exact and case-sensitive, done in C++ rather than in SQL; the first
        // matching row wins.
        Anweisung(db, "select diszi_id, text from disziplin").Lesen([&](const QSqlQuery& q) {
            QString t;
            if (!gefunden && feld(q, 1, t) && t == klasse) {
                disziId = q.value(0).toString();
                gefunden = true;
            }
        });
        if (!gefunden) {
            m_db.TransaktionZuruecknehmen();
            e.ausgang = A::KeineSpielklasse;
            e.Meldung = QString::fromUtf8(WettbewerbImportTexte::KeineSpielklasse);
            return e;
        }
        if (const QString grund = pruefen(wurzel); !grund.isEmpty()) {
            m_db.TransaktionZuruecknehmen();
            e.ausgang = A::Abgewiesen;
            e.Meldung = grund;
            return e;
        }

        wo = QStringLiteral("Vorbereitung der Anweisungen");
        // Building the Lauf prepares its four member statements; a failure there is reported under
        // "Vorbereitung der Anweisungen", because lauf.Wo cannot be read yet.
        Lauf lauf(db, wurzel, Wettbewerbsname, disziId);
        try {
            e.WettbewerbId = lauf.Ausfuehren();
        } catch (...) {
            wo = lauf.Wo;
            throw;
        }
        wo = QStringLiteral("Abschluss");
        // From here on statements and the commit have guards of their own.
        wache.Anhalten();
        // The optional Abschluss callback runs inside the transaction, before the commit; a
        // std::exception it throws reaches the handler below and rolls back the whole import.
        if (Abschluss)
            Abschluss();
        m_db.TransaktionFestschreiben();
    } catch (const std::exception& fehler) {
        // Rolls back first, then lets the database record a lost connection, passing whether the
        // guard gave up waiting.
        m_db.TransaktionZuruecknehmen();
        // Any statement may have found the attachment gone (or got no answer in time): the
        // next command attaches anew.
        m_db.VerlustPruefen(wache.Abgebrochen());
        const auto* t = dynamic_cast<const TFehler*>(&fehler);
        const auto* verloren = dynamic_cast<const EVerbindungVerloren*>(&fehler);
        // Lost while committing: the server may have stored it all. Its competition row
        // tells, once the server answers; a second import must never follow a first.
        if (verloren && verloren->Ungewiss() && !e.WettbewerbId.isEmpty()) {
            QString id;
            try {
                id = GespeicherterWettbewerb(m_db, Wettbewerbsname);
            } catch (const EVerbindungVerloren&) {
                // If the server still does not answer, the outcome stays unknown and no key is
                // reported.
                e.ausgang = A::Ungewiss;
                e.WettbewerbId.clear();
                e.Meldung = WettbewerbImportTexte::Ungewiss();
                return e;
            }
            // A stored row means the commit reached the server, so the import counts as done with
            // that key; otherwise the outcome falls through to the error below.
            if (!id.isEmpty()) {
                e.WettbewerbId = id;
                return importiert();
            }
        }
        e.ausgang = A::DatenbankFehler;
        e.WettbewerbId.clear();
        // The message names the step held in wo and gives TFehler's text when the exception is
        // one, or else what() read as local 8-bit text.
        e.Meldung = QStringLiteral("Der Wettbewerb wurde NICHT importiert, die Datenbank ist unverändert.\n"
                                   "Fehler bei %1:\n%2")
                        .arg(wo, t ? t->Text() : QString::fromLocal8Bit(fehler.what()));
        return e;
    }

    return importiert();
}

// Returns the competition's key, or an empty string when no row has exactly that name; Importieren
// treats the empty string as "not stored".
QString TWettbewerbImport::GespeicherterWettbewerb(TIBDatabase& db, const QString& Wettbewerbsname)
{
    // Inside the import's transaction this reads in it, else in one of its own.
    TIBQuery q(db, QStringLiteral("select id, wettbewerbsname from wettbewerb where wettbewerbsname = :Name"));
    q.ParamText(QStringLiteral("Name"), Wettbewerbsname);
    // Among the rows the server's comparison returned, Locate picks the one whose name is exactly
    // equal.
    q.Open();
    // The exact name, trailing blanks included (the database's comparison ignores them).
    return q.Locate(QStringLiteral("wettbewerbsname"), Wettbewerbsname) ? q.Text(QStringLiteral("id")) : QString();
}
