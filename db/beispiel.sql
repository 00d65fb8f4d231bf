-- Demonstration data: match day 3 of the 2. Bundesliga Süd (Radball), as the
-- download would leave it, with the first two games already played (the scoreboard
-- layout comes with every new database: darstellung.sql).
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
commit;
