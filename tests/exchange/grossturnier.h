/*
 * Builds one fixed, large TarvelWettbewerb exchange document in memory with QXmlStreamWriter and
 * returns its bytes. Three local lambdas do the writing: blatt for a text leaf, halle for a venue
 * block and kommissaer for an official's block. The sections are written in a fixed order:
 * versions, Wettbewerbsdaten, Mannschaften, Spiele, Kommissaere and Spieltage. Every value comes
 * from loop counters, so each call yields the same bytes. The function is inline so several tests
 * can include the header.
 */
#pragma once
// A large tournament as an exchange file, made on the spot: 64 teams of 16 clubs with 6
// players each, 300 games, 20 match days in 5 halls with two officials each, and four
// officials of the competition. Shared by the round-trip test and the benchmark.
#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

namespace Grossturnier {

// Returns UTF-8 text indented by two spaces. The teams, games and match days refer to each other
// only through the names and numbers computed below.
inline QByteArray Datei()
{
    QByteArray daten;
    QXmlStreamWriter w(&daten);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("TarvelWettbewerb"));
    // Element names pass through fromLatin1, so they must be plain ASCII. Text values go in as
    // QString and may hold umlauts.
    const auto blatt = [&w](const char* name, const QString& text) {
        w.writeTextElement(QString::fromLatin1(name), text);
    };
    // Every field is numbered by h. PLZ is 7 followed by 1000 + h, so h = 3 gives 71003.
    const auto halle = [&](int h) {
        w.writeStartElement(QStringLiteral("Austragungsort"));
        blatt("Hallenname", QStringLiteral("Sporthalle %1").arg(h));
        blatt("Strasse", QStringLiteral("Hallenweg %1").arg(h));
        blatt("PLZ", QStringLiteral("7%1").arg(1000 + h));
        blatt("Ort", QStringLiteral("Großstadt %1").arg(h));
        blatt("TelNr", QStringLiteral("0711 %1").arg(h));
        blatt("Verein", QStringLiteral("RV Ausrichter %1").arg(h));
        w.writeEndElement();
    };
    // The role is converted from UTF-8 because role names contain ä.
    const auto kommissaer = [&](int p, const char* rolle) {
        w.writeStartElement(QStringLiteral("Kommissaer"));
        blatt("Nachname", QStringLiteral("Offiziell%1").arg(p));
        blatt("Vorname", QStringLiteral("Jürgen"));
        blatt("Eingesetzt", QString::fromUtf8(rolle));
        w.writeEndElement();
    };
    blatt("Hauptversion", "1");
    blatt("Nebenversion", "2");
    blatt("DatumZeit", "2026-12-13T09:00:00.000Z");
    w.writeStartElement(QStringLiteral("Wettbewerbsdaten"));
    blatt("Wettbewerbsname", QStringLiteral("Großes Turnier"));
    // Empty strings are still written, as empty elements, so each leaf is present.
    blatt("DateinameLive", QString());
    blatt("Code", QStringLiteral("GROSS-1"));
    blatt("Datum", QStringLiteral("13.12.2026"));
    blatt("Beginn", QStringLiteral("09:00"));
    blatt("Veranstalter", QStringLiteral("Bund Deutscher Radfahrer e.V."));
    blatt("Ausrichter", QStringLiteral("RV Ausrichter 1"));
    blatt("Spielklasse", QStringLiteral("Elite Männer"));
    blatt("Art", QStringLiteral("Turnier"));
    blatt("Bemerkungen", QString());
    blatt("Verantwortlicher", QStringLiteral("Turnierleitung"));
    // The competition's own venue is hall 1, written inside Wettbewerbsdaten before it closes.
    halle(1);
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("Mannschaften"));
    for (int m = 1; m <= 64; ++m) {
        w.writeStartElement(QStringLiteral("Mannschaft"));
        // The number is zero-padded to two digits: team 7 becomes "Mannschaft 07". The games use
        // the same padding, so their team references match these names.
        blatt("Mannschaftsname", QStringLiteral("Mannschaft %1").arg(m, 2, 10, QLatin1Char('0')));
        // The clubs cycle 1 to 16, so each club has four of the 64 teams.
        blatt("Verein", QStringLiteral("RV Verein %1").arg((m - 1) % 16 + 1));
        blatt("LV", QStringLiteral("Landesverband"));
        blatt("Gesetzt", QString::number(m));
        // Only team 64 is out of competition.
        blatt("Ausserkonkurrenz", m == 64 ? QStringLiteral("1") : QStringLiteral("0"));
        blatt("Spielt", QStringLiteral("0"));
        for (int s = 1; s <= 6; ++s) {
            w.writeStartElement(QStringLiteral("Sportler"));
            blatt("Nachname", QStringLiteral("Spielerin%1x%2").arg(m).arg(s));
            blatt("Vorname", QStringLiteral("Jörg"));
            // s = 3 and m = 12 give 03.03.1992. Since s stays between 1 and 6 and m % 10 between 0
            // and 9, every date is valid.
            blatt("Gebdat", QStringLiteral("0%1.0%2.199%3").arg(s).arg(s).arg(m % 10));
            blatt("Strasse", QStringLiteral("Straße %1").arg(s));
            blatt("PLZ", QStringLiteral("70%1").arg(100 + m));
            blatt("LKZ", QStringLiteral("D"));
            blatt("Ort", QStringLiteral("Ort %1").arg(m));
            blatt("Telefon", QString());
            blatt("Fax", QString());
            blatt("Mobil", QStringLiteral("0170 %1%2").arg(m).arg(s));
            blatt("EMail", QStringLiteral("s%1x%2@example.org").arg(m).arg(s));
            blatt("KRLizenz", QString());
            // m is padded to three digits and s added: m = 7, s = 2 gives 1000072. Each player
            // therefore has a distinct id.
            blatt("UCI-Id", QStringLiteral("100%1%2").arg(m, 3, 10, QLatin1Char('0')).arg(s));
            blatt("IstKampfrichter", QStringLiteral("0"));
            blatt("IstSportler", QStringLiteral("1"));
            blatt("Art", QString());
            blatt("IstVereinsAdresse", QStringLiteral("0"));
            blatt("IstStaffelleiter", QStringLiteral("0"));
            // m * 10 + s is distinct for each player, because s is a single digit: m = 7, s = 2
            // gives B72.
            blatt("BDRLizenz", QStringLiteral("B%1").arg(m * 10 + s));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("Spiele"));
    for (int g = 1; g <= 300; ++g) {
        // For game g the teams are a = 7g mod 64 + 1 and b = (13g + 5) mod 64 + 1. b falls back to
        // the team after a, wrapping 64 to 1, if the two were equal, so no team meets itself. For
        // example, g = 1 gives a = 8 and b = 19.
        const int a = (g * 7) % 64 + 1;
        const int b = (g * 13 + 5) % 64 + 1 == a ? a % 64 + 1 : (g * 13 + 5) % 64 + 1;
        // The first 200 games are played, with scores g % 7 and g % 5. The last 100 have empty
        // score elements and Gespielt N.
        const bool gespielt = g <= 200;
        w.writeStartElement(QStringLiteral("Spiel"));
        blatt("Spielname", QString::number(g));
        blatt("Reihenfolge", QString::number(g));
        blatt("Mannschaft1", QStringLiteral("Mannschaft %1").arg(a, 2, 10, QLatin1Char('0')));
        blatt("Mannschaft2", QStringLiteral("Mannschaft %1").arg(b, 2, 10, QLatin1Char('0')));
        blatt("Tore1", gespielt ? QString::number(g % 7) : QString());
        blatt("Tore2", gespielt ? QString::number(g % 5) : QString());
        blatt("Gespielt", gespielt ? QStringLiteral("J") : QStringLiteral("N"));
        blatt("Art", QStringLiteral("r"));
        // Fifteen games per day: game 16 falls on day 2, and game 300 on day 20, the last match
        // day written below.
        blatt("Spieltag", QString::number((g - 1) / 15 + 1));
        // The venue number cycles 1, 2, 3 from game to game.
        blatt("Spielort", QString::number((g - 1) % 3 + 1));
        blatt("Nichtanwesend1", QStringLiteral("0"));
        blatt("Nichtanwesend2", QStringLiteral("0"));
        w.writeEndElement();
    }
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("Kommissaere"));
    // Official 1 is the Kommissär, and officials 2 to 4 are Schiedsrichter.
    for (int p = 1; p <= 4; ++p)
        kommissaer(p, p == 1 ? "Kommissär" : "Schiedsrichter");
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("Spieltage"));
    // The day number is zero-padded into the date, and the halls cycle 1 to 5. The two officials
    // are t % 4 + 1 and (t + 1) % 4 + 1, which always differ and stay within 1 to 4: t = 1 gives 2
    // and 3, and t = 3 gives 4 and 1.
    for (int t = 1; t <= 20; ++t) {
        w.writeStartElement(QStringLiteral("Spieltag"));
        blatt("Tag", QString::number(t));
        blatt("Ort", QStringLiteral("1"));
        blatt("Datum", QStringLiteral("%1.12.2026").arg(t, 2, 10, QLatin1Char('0')));
        halle((t - 1) % 5 + 1);
        blatt("Beginn", QStringLiteral("09:00"));
        blatt("Gruppe1", QStringLiteral("Gruppe %1").arg(t));
        blatt("Gruppe2", QString());
        blatt("Token", QStringLiteral("GROSS-%1").arg(t));
        blatt("Verantwortlich", QStringLiteral("Leitung %1").arg(t));
        blatt("Bemerkungen", QString());
        kommissaer(t % 4 + 1, "Kommissär");
        kommissaer((t + 1) % 4 + 1, "Zeitnehmer");
        w.writeEndElement();
    }
    w.writeEndElement();

    // Closes the root element, and then the document.
    w.writeEndElement();
    w.writeEndDocument();
    return daten;
}

} // namespace Grossturnier
