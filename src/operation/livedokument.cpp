/*
 * Builds the live XML document of a competition. Lesen reads the competition's name, the active
 * teams, and all games ordered by reihenfolge. Erzeugen turns that data into a TarvelSpiel
 * document that holds a Mannschaften section of Live marks and a Spiele section. Standard chains
 * the two. Only mode "2" takes the teams' marks from their games; in any other mode every team
 * keeps "0".
 */
#include "livedokument.h"

#include "datenbank.h"

#include <QXmlStreamWriter>

namespace LiveDokument {

namespace {

// Characters that XML 1.0 does not allow in a document (a stray control character in a
// name) are left out by the writer, so the document stays readable.
void element(QXmlStreamWriter& w, const char* name, const QString& wert)
{
    w.writeTextElement(QString::fromLatin1(name), wert);
}

} // namespace

QString DatumZeit(const QDateTime& lokal)
{
    // The time is formatted as given and a literal Z is appended, with no conversion to UTC: local
    // 14:05:09.007 becomes T14:05:09.007Z.
    return lokal.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

QByteArray Erzeugen(const TLiveDaten& daten, const QString& modus, const QDateTime& jetzt)
{
    // The teams' marks first: the document lists the teams before the games.
    QStringList namen;
    // aktiv runs in step with namen by index, and every team starts at "0".
    QStringList aktiv;
    for (const QString& name : daten.Mannschaften) {
        namen << name.trimmed();
        aktiv << QStringLiteral("0");
    }
    // In mode "2" each game marked "1" or "2" gives that mark to both of its teams. A later game
    // overwrites an earlier one, so a team that has "2" in its third game and "1" in its fifth
    // ends with "1". Every entry with a matching name is marked.
    if (modus == QLatin1String("2")) {
        for (const TLiveSpiel& s : daten.Spiele) {
            const QString marke = s.Gespielt.trimmed();
            if (marke != QLatin1String("1") && marke != QLatin1String("2"))
                continue;
            for (int i = 0; i < namen.size(); ++i) {
                if (namen[i] == s.Mannschaft1.trimmed())
                    aktiv[i] = marke;
                if (namen[i] == s.Mannschaft2.trimmed())
                    aktiv[i] = marke;
            }
        }
    }

    QByteArray text;
    QXmlStreamWriter w(&text);
    // Indenting by 2 spaces only affects the layout; the content is the same without it.
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("TarvelSpiel"));
    w.writeAttribute(QStringLiteral("xsi:noNamespaceSchemaLocation"), QString::fromLatin1(SchemaOrt));
    w.writeAttribute(QStringLiteral("xmlns:xsi"), QString::fromLatin1(XsiNamensraum));
    // The version is fixed at 1.1 whatever the data holds.
    element(w, "Hauptversion", QStringLiteral("1"));
    element(w, "Nebenversion", QStringLiteral("1"));
    element(w, "DatumZeit", DatumZeit(jetzt));
    element(w, "Wettbewerbsname", daten.Wettbewerbsname);

    w.writeStartElement(QStringLiteral("Mannschaften"));
    // Each team gets one empty Live element, with its trimmed name and its mark as attributes.
    for (int i = 0; i < namen.size(); ++i) {
        w.writeEmptyElement(QStringLiteral("Live"));
        w.writeAttribute(QStringLiteral("Mannschaft"), namen[i]);
        w.writeAttribute(QStringLiteral("Aktiv"), aktiv[i]);
    }
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("Spiele"));
    for (const TLiveSpiel& s : daten.Spiele) {
        w.writeStartElement(QStringLiteral("Spiel"));
        // Reihenfolge is written untrimmed; every other game field is trimmed.
        element(w, "Reihenfolge", s.Reihenfolge);
        element(w, "Mannschaft1", s.Mannschaft1.trimmed());
        element(w, "Mannschaft2", s.Mannschaft2.trimmed());
        element(w, "Tore1", s.Tore1.trimmed());
        element(w, "Tore2", s.Tore2.trimmed());
        element(w, "Nichtanwesend1", s.Nichtanwesend1.trimmed());
        element(w, "Nichtanwesend2", s.Nichtanwesend2.trimmed());
        element(w, "Gespielt", s.Gespielt.trimmed());
        element(w, "Art", s.Art.trimmed());
        element(w, "Spielname", s.Spielname.trimmed());
        w.writeEndElement();
    }
    w.writeEndElement();

    w.writeEndElement();
    w.writeEndDocument();
    return text;
}

TLiveDaten Lesen(TIBDatabase& db, const QString& wettbewerb)
{
    TLiveDaten d;
    // The join leaves the name empty when the competition id or its discipline is not found. The
    // document is still built, with an empty Wettbewerbsname.
    TIBQuery wettb(db, QStringLiteral("select wettbewerbsname from wettbewerb, disziplin "
                                      "where id = :Wettbewerb and wettbewerb.diszi_id = disziplin.diszi_id"));
    wettb.ParamText(QStringLiteral("Wettbewerb"), wettbewerb);
    wettb.Open();
    if (!wettb.IsEmpty())
        d.Wettbewerbsname = wettb.Text(QStringLiteral("wettbewerbsname"));

    // Only teams with aktiv '1' are read, in whatever order the database returns them, since there
    // is no order clause.
    TIBQuery mannschaften(db, QStringLiteral("select name, mannschaften_id from mannschaften where aktiv = '1'"));
    mannschaften.Open();
    for (mannschaften.First(); !mannschaften.Eof(); mannschaften.Next())
        d.Mannschaften << mannschaften.Text(QStringLiteral("name"));

    TIBQuery spiele(db, QStringLiteral("select reihenfolge, mannschaft1, mannschaft2, tore1, tore2, gespielt, spiel_id, "
                                       "nichtanwesend1, nichtanwesend2, art, spielname from spiele order by reihenfolge"));
    spiele.Open();
    for (spiele.First(); !spiele.Eof(); spiele.Next()) {
        // Reads one column of the current row as text.
        const auto t = [&spiele](const char* feld) { return spiele.Text(QString::fromLatin1(feld)); };
        d.Spiele.append({t("reihenfolge"), t("mannschaft1"), t("mannschaft2"), t("tore1"), t("tore2"),
                         t("nichtanwesend1"), t("nichtanwesend2"), t("gespielt"), t("art"), t("spielname")});
    }
    return d;
}

QByteArray Standard(TIBDatabase& db, const QString& wettbewerb, const QString& modus, const QDateTime& jetzt)
{
    // jetzt is used only for the DatumZeit element.
    return Erzeugen(Lesen(db, wettbewerb), modus, jetzt);
}

} // namespace LiveDokument
