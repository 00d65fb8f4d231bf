-- Demonstration data: match day 3 of the 2. Bundesliga Süd (Radball), as the
-- download would leave it, with the first two games already played, plus a
-- complete scoreboard layout for a 1920 x 1080 screen.
-- Runs after tabellen.sql, prozeduren.sql and stammdaten.sql on a new database.
-- Keys are given explicitly here; the generators are moved above them at the end.

-- Hall of the match day (owned by the host club, RV Möhringen).
insert into austragungsorte (austragungsorte_id, hallenname, strasse, plz, ort, telnr, lkz, vereine_id) values ('1', 'Körschtalhalle', 'Filderbahnstraße 12', '70567', 'Stuttgart-Möhringen', '', '', '1');

-- The competition.
insert into wettbewerb (id, wettbewerbsname, datum, beginn, veranstalter, ausrichter, ort, spielsystem_id, ligasystem_id, spielzeit, verletzungszeit, pausenzeit, diszi_id, aktuell, art, live, downloadzeitpunkt, anzeigeinspiel, berichtdrucken, nameanzeige) values ('1', '2. Bundesliga Süd Radball', '13.12.2026', '10:00', 'Bund Deutscher Radfahrer e.V.', 'RV Möhringen', '1', '', '', '7', '2', '1', '1', '0', 'Liga', '1', current_timestamp, '1', '0', '2. Bundesliga Süd');

-- The match day.
insert into spieltage (spieltage_id, wettbewerb_id, spieltag, spieltag2, datum, beginn, austragungsorte_id, gruppe1, gruppe2, token, verantwortlich) values ('1', '1', '3', '1', '13.12.2026', '10:00', '1', '', '', 'DEMO-2026', 'Sabine Würthner');

-- Clubs.
insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('1', 'RV Möhringen', 'Möhringen', '2');
insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('2', 'RSV Ehrenberg 1904', 'Ehrenberg', '3');
insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('3', 'RKV Öhringen', 'Öhringen', '2');
insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('4', 'RSG Lützelbach', 'Lützelbach', '4');
insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('5', 'RMV Großweier', 'Großweier', '1');

-- Teams, in seed order.
insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id, aktiv) values ('1', 'Möhringen 1', '1', '0', '1', '1', '0');
insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id, aktiv) values ('2', 'Ehrenberg', '2', '0', '1', '2', '0');
insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id, aktiv) values ('3', 'Öhringen 2', '3', '0', '1', '3', '0');
insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id, aktiv) values ('4', 'Lützelbach', '4', '0', '1', '4', '0');
insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id, aktiv) values ('5', 'Großweier', '5', null, '1', '5', '0');

-- Players (two per team).
insert into person (person_id, name, vorname, gebdat, lkz, plz, ort, splizenz, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter, disziplin_id, vereine_id) values ('1', 'Müller', 'Lukas', '14.03.1996', 'D', '70567', 'Stuttgart', '10045120331', '0', '1', '0', '0', '', '1');
insert into person (person_id, name, vorname, gebdat, lkz, plz, ort, splizenz, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter, disziplin_id, vereine_id) values ('2', 'Schäfer', 'Jonas', '02.09.1998', 'D', '70771', 'Leinfelden-Echterdingen', '10045120442', '0', '1', '0', '0', '', '1');
insert into person (person_id, name, vorname, gebdat, lkz, plz, ort, splizenz, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter, disziplin_id, vereine_id) values ('3', 'Böhm', 'Tobias', '21.11.1993', 'D', '91126', 'Schwabach', '10038876120', '0', '1', '0', '0', '', '2');
insert into person (person_id, name, vorname, gebdat, lkz, plz, ort, splizenz, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter, disziplin_id, vereine_id) values ('4', 'Weiß', 'Florian', '07.06.1995', 'D', '91126', 'Schwabach', '10038876231', '0', '1', '0', '0', '', '2');
insert into person (person_id, name, vorname, gebdat, lkz, plz, ort, splizenz, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter, disziplin_id, vereine_id) values ('5', 'Krüger', 'Matthias', '30.01.1991', 'D', '74613', 'Öhringen', '10029954017', '0', '1', '0', '0', '', '3');
insert into person (person_id, name, vorname, gebdat, lkz, plz, ort, splizenz, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter, disziplin_id, vereine_id) values ('6', 'Groß', 'Sebastian', '18.08.1997', 'D', '74613', 'Öhringen', '10029954128', '0', '1', '0', '0', '', '3');
insert into person (person_id, name, vorname, gebdat, lkz, plz, ort, splizenz, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter, disziplin_id, vereine_id) values ('7', 'Hölzle', 'Tim', '11.04.2000', 'D', '64750', 'Lützelbach', '10051230776', '0', '1', '0', '0', '', '4');
insert into person (person_id, name, vorname, gebdat, lkz, plz, ort, splizenz, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter, disziplin_id, vereine_id) values ('8', 'Bäuerle', 'Niklas', '25.12.1999', 'D', '64750', 'Lützelbach', '10051230887', '0', '1', '0', '0', '', '4');
insert into person (person_id, name, vorname, gebdat, lkz, plz, ort, splizenz, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter, disziplin_id, vereine_id) values ('9', 'Fröhlich', 'Dominik', '09.07.1994', 'D', '77731', 'Willstätt', '10033417562', '0', '1', '0', '0', '', '5');
insert into person (person_id, name, vorname, gebdat, lkz, plz, ort, splizenz, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter, disziplin_id, vereine_id) values ('10', 'Schüle', 'Marco', '16.02.1992', 'D', '77731', 'Willstätt', '10033417673', '0', '1', '0', '0', '', '5');

-- Referees of the match day and the league's commissioner.
insert into person (person_id, name, vorname, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter) values ('11', 'Kößler', 'Günter', '1', '0', '0', '0');
insert into person (person_id, name, vorname, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter) values ('12', 'Dörr', 'Andreas', '1', '0', '0', '0');
insert into person (person_id, name, vorname, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter) values ('13', 'Maier-Lüdtke', 'Stefan', '1', '0', '0', '0');
insert into person (person_id, name, vorname, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter) values ('14', 'Strähle', 'Jörg', '1', '0', '0', '0');

-- Rosters.
insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv, stamm) values ('1', '1', '1', 'ja', 'ja');
insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv, stamm) values ('2', '1', '2', 'ja', 'ja');
insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv, stamm) values ('3', '2', '3', 'ja', 'ja');
insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv, stamm) values ('4', '2', '4', 'ja', 'ja');
insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv, stamm) values ('5', '3', '5', 'ja', 'ja');
insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv, stamm) values ('6', '3', '6', 'ja', 'ja');
insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv, stamm) values ('7', '4', '7', 'ja', 'ja');
insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv, stamm) values ('8', '4', '8', 'ja', 'ja');
insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv, stamm) values ('9', '5', '9', 'ja', 'ja');
insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv, stamm) values ('10', '5', '10', 'ja', 'ja');

-- Officials: the commissioner belongs to the competition; the referees to the
-- match day and, as in a league download, to the list of officials on site.
insert into wettbewerb_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('1', '14', '1');
insert into spielleiter_spieltage (spielleiter_spieltage_id, spieltage_id, person_id, kommissaer_id) values ('1', '1', '11', '2');
insert into spielleiter_spieltage (spielleiter_spieltage_id, spieltage_id, person_id, kommissaer_id) values ('2', '1', '12', '2');
insert into spielleiter_spieltage (spielleiter_spieltage_id, spieltage_id, person_id, kommissaer_id) values ('3', '1', '13', '2');
insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('1', '11', '2');
insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('1', '12', '2');
insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('1', '13', '2');

-- Games: single round robin of the five teams, no team plays twice in a row.
-- Games 1 and 2 are already played.
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, halbzeittore1, halbzeittore2, gespielt, spielleiter_id, spielleiter2_id, anspiel, spielende, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2, liga) values ('1', '1', 1, 'Möhringen 1', 'Ehrenberg', '1', '2', 'Möhringen', 'Ehrenberg', '4', '3', '2', '1', 'J', '11', '12', 'Möhringen 1', '10:14:30', 'r', 'Spiel 1', '0', '0', '3', '1', '2. BL Süd');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, halbzeittore1, halbzeittore2, gespielt, spielleiter_id, spielleiter2_id, anspiel, spielende, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2, liga) values ('2', '1', 2, 'Öhringen 2', 'Lützelbach', '3', '4', 'Öhringen', 'Lützelbach', '2', '2', '1', '2', 'J', '12', '13', 'Lützelbach', '10:31:05', 'r', 'Spiel 2', '0', '0', '3', '1', '2. BL Süd');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2, liga) values ('3', '1', 3, 'Großweier', 'Möhringen 1', '5', '1', 'Großweier', 'Möhringen', '', '', 'N', 'r', 'Spiel 3', '0', '0', '3', '1', '2. BL Süd');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2, liga) values ('4', '1', 4, 'Ehrenberg', 'Öhringen 2', '2', '3', 'Ehrenberg', 'Öhringen', '', '', 'N', 'r', 'Spiel 4', '0', '0', '3', '1', '2. BL Süd');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2, liga) values ('5', '1', 5, 'Lützelbach', 'Großweier', '4', '5', 'Lützelbach', 'Großweier', '', '', 'N', 'r', 'Spiel 5', '0', '0', '3', '1', '2. BL Süd');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2, liga) values ('6', '1', 6, 'Möhringen 1', 'Öhringen 2', '1', '3', 'Möhringen', 'Öhringen', '', '', 'N', 'r', 'Spiel 6', '0', '0', '3', '1', '2. BL Süd');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2, liga) values ('7', '1', 7, 'Ehrenberg', 'Lützelbach', '2', '4', 'Ehrenberg', 'Lützelbach', '', '', 'N', 'r', 'Spiel 7', '0', '0', '3', '1', '2. BL Süd');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2, liga) values ('8', '1', 8, 'Öhringen 2', 'Großweier', '3', '5', 'Öhringen', 'Großweier', '', '', 'N', 'r', 'Spiel 8', '0', '0', '3', '1', '2. BL Süd');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2, liga) values ('9', '1', 9, 'Lützelbach', 'Möhringen 1', '4', '1', 'Lützelbach', 'Möhringen', '', '', 'N', 'r', 'Spiel 9', '0', '0', '3', '1', '2. BL Süd');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2, liga) values ('10', '1', 10, 'Großweier', 'Ehrenberg', '5', '2', 'Großweier', 'Ehrenberg', '', '', 'N', 'r', 'Spiel 10', '0', '0', '3', '1', '2. BL Süd');

-- Program state after the download: access code, no live upload.
insert into tarvelspiel (token, apilink, liveupload) values ('DEMO-2026', '', '0');

-- Scoreboard layout (1920 x 1080). Positions and sizes in pixels, font heights
-- as character heights; colours as names or $00BBGGRR.

-- Background of the whole screen (only the colour counts): dark blue.
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('1', 'Hintergrund-Spiel', '0', '0', '1920', '1080', '$00401A00', null, null, '1', '0', null, null);

-- Headline: caption, game name and a gold bar under them.
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('2', 'Wettbewerb-Spiel', '260', '10', '1400', '62', 'clWhite', null, '50', '1', '0', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('3', 'Spielname', '260', '72', '1400', '46', '$0000D7FF', null, '36', '1', '0', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('4', 'Linie-Spiel', '60', '124', '1800', '6', '$0000D7FF', null, null, '1', '0', null, null);

-- The game: names above the goals, the clock between the two name blocks,
-- the half under the goals. All of it stays visible in a decision game.
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('5', 'Name-Lang-Links', '180', '136', '520', '48', '$00C0C0C0', null, '38', '1', '0', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('6', 'Name-Lang-Rechts', '1220', '136', '520', '48', '$00C0C0C0', null, '38', '1', '0', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('7', 'Name-Kurz-Links', '180', '186', '520', '90', 'clWhite', null, '76', '1', '0', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('8', 'Name-Kurz-Rechts', '1220', '186', '520', '90', 'clWhite', null, '76', '1', '0', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('9', 'Zeit', '700', '138', '520', '140', 'clWhite', null, '124', '1', '0', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('10', 'Tore-Links', '180', '280', '520', '300', '$0000FFFF', null, '260', '1', '0', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('11', 'Trennung-Tore', '860', '280', '200', '300', '$0000FFFF', null, '200', '1', '0', '1', ':');
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('12', 'Tore-Rechts', '1220', '280', '520', '300', '$0000FFFF', null, '260', '1', '0', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('13', 'Halbzeit', '790', '590', '60', '60', '$00C0C0C0', null, '46', '1', '0', '2', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('14', 'Text: Hälfte', '850', '590', '320', '60', '$00C0C0C0', null, '46', '1', '0', '0', '. Halbzeit');

-- Team logos. The scoreboard shows the row's left team on the right-hand side
-- (names and goals are exchanged, the logos are not), so "Grafik-Links" sits
-- on the right and "Grafik-Rechts" on the left, next to their names.
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('15', 'Grafik-Rechts', '40', '140', '130', '130', null, null, null, '1', '0', null, null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('16', 'Grafik-Links', '1750', '140', '130', '130', null, null, null, '1', '0', null, null);

-- Fixed pictures: a full-screen picture and four corner logos (sponsors).
-- No picture is stored yet, so they stay hidden until one is put into bildblob.
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('17', 'Bild-Spiel', '0', '0', '1920', '1080', null, null, null, '1', '0', null, null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('18', 'Logo-Spiel', '20', '10', '220', '110', null, null, null, '1', '0', null, null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('19', 'Logo2-Spiel', '1680', '10', '220', '110', null, null, null, '1', '0', null, null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('20', 'Logo3-Spiel', '20', '950', '200', '110', null, null, null, '1', '0', null, null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('21', 'Logo4-Spiel', '1700', '950', '200', '110', null, null, null, '1', '0', null, null);

-- Standings: column headers, then eight rows of 44 pixels (logo, place and
-- name, games, points, goals, difference); hidden during a decision game.
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('22', 'TextSpiele-Spiel', '1090', '668', '130', '40', '$0000D7FF', null, '30', '1', '1', '1', 'Sp.');
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('23', 'TextPunkte-Spiel', '1230', '668', '130', '40', '$0000D7FF', null, '30', '1', '1', '1', 'Pkt.');
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('24', 'TextTore-Spiel', '1370', '668', '130', '40', '$0000D7FF', null, '30', '1', '1', '1', 'Tore');
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('25', 'TextDifferenz-Spiel', '1510', '668', '150', '40', '$0000D7FF', null, '30', '1', '1', '1', 'Diff.');
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('26', 'Grafik1-Spiel', '262', '715', '46', '36', null, null, null, '1', '1', null, null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('27', 'Platz1-Spiel', '320', '712', '760', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '0', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('28', 'Anzahlspiele1-Spiel', '1090', '712', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('29', 'Punkte1-Spiel', '1230', '712', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('30', 'Tore1-Spiel', '1370', '712', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('31', 'Tordifferenz1-Spiel', '1510', '712', '150', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('32', 'Grafik2-Spiel', '262', '759', '46', '36', null, null, null, '1', '1', null, null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('33', 'Platz2-Spiel', '320', '756', '760', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '0', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('34', 'Anzahlspiele2-Spiel', '1090', '756', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('35', 'Punkte2-Spiel', '1230', '756', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('36', 'Tore2-Spiel', '1370', '756', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('37', 'Tordifferenz2-Spiel', '1510', '756', '150', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('38', 'Grafik3-Spiel', '262', '803', '46', '36', null, null, null, '1', '1', null, null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('39', 'Platz3-Spiel', '320', '800', '760', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '0', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('40', 'Anzahlspiele3-Spiel', '1090', '800', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('41', 'Punkte3-Spiel', '1230', '800', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('42', 'Tore3-Spiel', '1370', '800', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('43', 'Tordifferenz3-Spiel', '1510', '800', '150', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('44', 'Grafik4-Spiel', '262', '847', '46', '36', null, null, null, '1', '1', null, null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('45', 'Platz4-Spiel', '320', '844', '760', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '0', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('46', 'Anzahlspiele4-Spiel', '1090', '844', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('47', 'Punkte4-Spiel', '1230', '844', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('48', 'Tore4-Spiel', '1370', '844', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('49', 'Tordifferenz4-Spiel', '1510', '844', '150', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('50', 'Grafik5-Spiel', '262', '891', '46', '36', null, null, null, '1', '1', null, null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('51', 'Platz5-Spiel', '320', '888', '760', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '0', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('52', 'Anzahlspiele5-Spiel', '1090', '888', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('53', 'Punkte5-Spiel', '1230', '888', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('54', 'Tore5-Spiel', '1370', '888', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('55', 'Tordifferenz5-Spiel', '1510', '888', '150', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('56', 'Grafik6-Spiel', '262', '935', '46', '36', null, null, null, '1', '1', null, null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('57', 'Platz6-Spiel', '320', '932', '760', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '0', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('58', 'Anzahlspiele6-Spiel', '1090', '932', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('59', 'Punkte6-Spiel', '1230', '932', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('60', 'Tore6-Spiel', '1370', '932', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('61', 'Tordifferenz6-Spiel', '1510', '932', '150', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('62', 'Grafik7-Spiel', '262', '979', '46', '36', null, null, null, '1', '1', null, null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('63', 'Platz7-Spiel', '320', '976', '760', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '0', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('64', 'Anzahlspiele7-Spiel', '1090', '976', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('65', 'Punkte7-Spiel', '1230', '976', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('66', 'Tore7-Spiel', '1370', '976', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('67', 'Tordifferenz7-Spiel', '1510', '976', '150', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('68', 'Grafik8-Spiel', '262', '1023', '46', '36', null, null, null, '1', '1', null, null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('69', 'Platz8-Spiel', '320', '1020', '760', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '0', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('70', 'Anzahlspiele8-Spiel', '1090', '1020', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('71', 'Punkte8-Spiel', '1230', '1020', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('72', 'Tore8-Spiel', '1370', '1020', '130', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('73', 'Tordifferenz8-Spiel', '1510', '1020', '150', '42', 'clWhite', '$0000FFFF', '32', '1', '1', '1', null);

-- Headers of the second-display set: unused, stored hidden so that the
-- scoreboard finds its whole list at the first start.
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('74', 'Zweit:TextSpiele-Spiel', null, null, null, null, null, null, null, '0', '0', null, null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('75', 'Zweit:TextPunkte-Spiel', null, null, null, null, null, null, null, '0', '0', null, null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('76', 'Zweit:TextTore-Spiel', null, null, null, null, null, null, null, '0', '0', null, null);
insert into darstellung (darstellung_id, name, links, oben, breite, hoehe, farbe, farbeblitztabelle, groesse, sichtbar, ausblenden, ausrichtung, text) values ('77', 'Zweit:TextDifferenz-Spiel', null, null, null, null, null, null, null, '0', '0', null, null);

commit;

-- Keys assigned from here on lie above the demonstration data's.
alter sequence g_wettbewerb restart with 1000;
alter sequence g_austragungsorte restart with 1000;
alter sequence g_spieltage restart with 1000;
alter sequence g_vereine restart with 1000;
alter sequence g_mannschaften restart with 1000;
alter sequence g_person restart with 1000;
alter sequence g_mannschaft_person restart with 1000;
alter sequence g_spielleiter_spieltage restart with 1000;
alter sequence g_spiele restart with 1000;
alter sequence g_darstellung restart with 1000;
commit;
