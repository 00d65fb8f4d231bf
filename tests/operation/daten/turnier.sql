-- Test fixture: a one-day tournament (art "Turnier") of 12 teams with 12 scheduled games,
-- the first three of them played. Runs on a new database without match-day data.
-- Seeds are not in key order, and seeds 10 to 12 exist, so a list ordered by seed
-- differs from one ordered by key or by the seed's text.
-- Game 2 has three card rows and a 4 m row; game 5 one card row.

insert into austragungsorte (austragungsorte_id, hallenname, strasse, plz, ort, vereine_id) values ('1', 'Sporthalle am Rötenbach', 'Bahnhofstraße 4', '71083', 'Herrenberg', '1');
insert into wettbewerb (id, wettbewerbsname, datum, beginn, veranstalter, ausrichter, ort, spielzeit, verletzungszeit, pausenzeit, diszi_id, aktuell, art, live, downloadzeitpunkt, anzeigeinspiel, berichtdrucken, nameanzeige) values ('1', 'Pokal der Regionen U17', '20.03.2027', '09:00', 'Bund Deutscher Radfahrer e.V.', 'RV Herrenberg', '1', '6', '2', '1', '5', '0', 'Turnier', '1', current_timestamp, '1', '0', 'Pokal U17');
insert into spieltage (spieltage_id, wettbewerb_id, spieltag, spieltag2, datum, beginn, austragungsorte_id, token, verantwortlich) values ('1', '1', '1', '1', '20.03.2027', '09:00', '1', 'POKAL-U17', 'Rita Häberle');

insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('1', 'RV Herrenberg', 'Herrenberg', '2');
insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('2', 'RSV Öschelbronn', 'Öschelbronn', '2');
insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('3', 'RV Gärtringen', 'Gärtringen', '2');
insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('4', 'RMC Ehningen', 'Ehningen', '2');
insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('5', 'RV Nufringen', 'Nufringen', '2');
insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('6', 'RSG Bondorf', 'Bondorf', '2');
insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('7', 'RV Mötzingen', 'Mötzingen', '2');
insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('8', 'RSV Jettingen', 'Jettingen', '2');
insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('9', 'RKV Gültstein', 'Gültstein', '2');
insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('10', 'RV Kayh', 'Kayh', '2');
insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('11', 'RSC Affstätt', 'Affstätt', '2');
insert into vereine (vereine_id, vereinsname, anzeigename, lv_id) values ('12', 'RV Haslach', 'Haslach', '2');
insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id, aktiv) values ('1', 'Herrenberg U17', '3', '0', '1', '1', '0');
insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id, aktiv) values ('2', 'Öschelbronn U17', '11', '0', '1', '2', '0');
insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id, aktiv) values ('3', 'Gärtringen U17', '1', '0', '1', '3', '0');
insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id, aktiv) values ('4', 'Ehningen U17', '7', '0', '1', '4', '0');
insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id, aktiv) values ('5', 'Nufringen U17', '12', '0', '1', '5', '0');
insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id, aktiv) values ('6', 'Bondorf U17', '5', '0', '1', '6', '0');
insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id, aktiv) values ('7', 'Mötzingen U17', '10', '0', '1', '7', '0');
insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id, aktiv) values ('8', 'Jettingen U17', '2', '0', '1', '8', '0');
insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id, aktiv) values ('9', 'Gültstein U17', '9', '0', '1', '9', '0');
insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id, aktiv) values ('10', 'Kayh U17', '4', '0', '1', '10', '0');
insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id, aktiv) values ('11', 'Affstätt U17', '6', '0', '1', '11', '0');
insert into mannschaften (mannschaften_id, name, gesetzt, ausserkonkurrenz, wettbewerb_id, vereine_id, aktiv) values ('12', 'Haslach U17', '8', '0', '1', '12', '0');

-- Players of the teams of game 2 (teams 3 and 4), referees and a timekeeper.
insert into person (person_id, name, vorname, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter) values ('1', 'Wälde', 'Jan', '0', '1', '0', '0');
insert into person (person_id, name, vorname, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter) values ('2', 'Knöll', 'Felix', '0', '1', '0', '0');
insert into person (person_id, name, vorname, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter) values ('3', 'Bürkle', 'Paul', '0', '1', '0', '0');
insert into person (person_id, name, vorname, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter) values ('4', 'Sautter', 'Ben', '0', '1', '0', '0');
insert into person (person_id, name, vorname, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter) values ('11', 'Kübler', 'Horst', '1', '0', '0', '0');
insert into person (person_id, name, vorname, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter) values ('12', 'Ade', 'Margit', '1', '0', '0', '0');
insert into person (person_id, name, vorname, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter) values ('13', 'Zeller', 'Björn', '1', '0', '0', '0');
insert into person (person_id, name, vorname, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter) values ('14', 'Nüssle', 'Otto', '0', '0', '0', '0');
insert into person (person_id, name, vorname, istkampfrichter, istsportler, istvereinsadresse, iststaffelleiter) values ('15', 'Ströhle', 'Ute', '1', '0', '0', '0');
insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv, stamm) values ('1', '3', '1', 'ja', 'ja');
insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv, stamm) values ('2', '3', '2', 'ja', 'ja');
insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv, stamm) values ('3', '4', '3', 'ja', 'ja');
insert into mannschaft_person (mannschaft_person_id, mannschaft_id, person_id, aktiv, stamm) values ('4', '4', '4', 'ja', 'ja');
-- Referees of the match day (14 is a timekeeper, not a referee); 15 is on site only.
insert into spielleiter_spieltage (spielleiter_spieltage_id, spieltage_id, person_id, kommissaer_id) values ('1', '1', '11', '2');
insert into spielleiter_spieltage (spielleiter_spieltage_id, spieltage_id, person_id, kommissaer_id) values ('2', '1', '12', '2');
insert into spielleiter_spieltage (spielleiter_spieltage_id, spieltage_id, person_id, kommissaer_id) values ('3', '1', '13', '2');
insert into spielleiter_spieltage (spielleiter_spieltage_id, spieltage_id, person_id, kommissaer_id) values ('4', '1', '14', '3');
insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('1', '11', '2');
insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('1', '12', '2');
insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('1', '13', '2');
insert into tarvelspiel_spielleiter (wettbewerb_id, person_id, kommissaer_id) values ('1', '15', '2');

-- Games: two rounds of six; games 1 to 3 played.
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, halbzeittore1, halbzeittore2, gespielt, spielleiter_id, spielleiter2_id, chief_id, spielleiter, bemerkung, anspiel, spielende, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2) values ('1', '1', 1, 'Herrenberg U17', 'Öschelbronn U17', '1', '2', 'Herrenberg', 'Öschelbronn', '3', '2', '1', '1', 'J', '11', '12', '14', 'Kübler', 'ohne Vorkommnisse', 'Herrenberg U17', '09:22:00', 'r', 'Vorrunde 1', '0', '0', '1', '1');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, halbzeittore1, halbzeittore2, gespielt, spielleiter_id, spielleiter2_id, chief_id, spielleiter, bemerkung, anspiel, spielende, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2) values ('2', '1', 2, 'Gärtringen U17', 'Ehningen U17', '3', '4', 'Gärtringen', 'Ehningen', '1', '4', '0', '2', 'J', '12', '13', '14', 'Kübler', 'ohne Vorkommnisse', 'Gärtringen U17', '09:34:00', 'r', 'Vorrunde 2', '0', '0', '1', '1');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, halbzeittore1, halbzeittore2, gespielt, spielleiter_id, spielleiter2_id, chief_id, spielleiter, bemerkung, anspiel, spielende, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2) values ('3', '1', 3, 'Nufringen U17', 'Bondorf U17', '5', '6', 'Nufringen', 'Bondorf', '*', '*', null, null, 'J', '13', '11', '14', 'Kübler', 'ohne Vorkommnisse', 'Nufringen U17', '09:46:00', 'r', 'Vorrunde 3', '1', '1', '1', '1');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2) values ('4', '1', 4, 'Mötzingen U17', 'Jettingen U17', '7', '8', 'Mötzingen', 'Jettingen', '', '', 'N', 'r', 'Vorrunde 4', '0', '0', '1', '1');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2) values ('5', '1', 5, 'Gültstein U17', 'Kayh U17', '9', '10', 'Gültstein', 'Kayh', '', '', 'N', 'r', 'Vorrunde 5', '0', '0', '1', '1');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2) values ('6', '1', 6, 'Affstätt U17', 'Haslach U17', '11', '12', 'Affstätt', 'Haslach', '', '', 'N', 'r', 'Vorrunde 6', '0', '0', '1', '1');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2) values ('7', '1', 7, 'Herrenberg U17', 'Gärtringen U17', '1', '3', 'Herrenberg', 'Gärtringen', '', '', 'N', 'r', 'Vorrunde 7', '0', '0', '1', '1');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2) values ('8', '1', 8, 'Öschelbronn U17', 'Ehningen U17', '2', '4', 'Öschelbronn', 'Ehningen', '', '', 'N', 'r', 'Vorrunde 8', '0', '0', '1', '1');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2) values ('9', '1', 9, 'Nufringen U17', 'Mötzingen U17', '5', '7', 'Nufringen', 'Mötzingen', '', '', 'N', 'r', 'Vorrunde 9', '0', '0', '1', '1');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2) values ('10', '1', 10, 'Bondorf U17', 'Jettingen U17', '6', '8', 'Bondorf', 'Jettingen', '', '', 'N', 'r', 'Vorrunde 10', '0', '0', '1', '1');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2) values ('11', '1', 11, 'Gültstein U17', 'Affstätt U17', '9', '11', 'Gültstein', 'Affstätt', '', '', 'N', 'r', 'Vorrunde 11', '0', '0', '1', '1');
insert into spiele (spiel_id, wettbewerb_id, reihenfolge, mannschaft1, mannschaft2, mannschaft1_id, mannschaft2_id, anzeige1, anzeige2, tore1, tore2, gespielt, art, spielname, nichtanwesend1, nichtanwesend2, spieltag, spieltag2) values ('12', '1', 12, 'Kayh U17', 'Haslach U17', '10', '12', 'Kayh', 'Haslach', '', '', 'N', 'r', 'Vorrunde 12', '0', '0', '1', '1');

-- Cards of game 2 (one row per active player) and of game 5; a 4 m row of game 2.
insert into kartevergeben (kartevergeben_id, person_id, mannschaft_id, wettbewerb_id, spiel_id, gelb, gelbrot, rot, zeitgelb, zeitgelbrot) values ('1', '1', '3', '1', '2', '1', '0', '0', '3', '');
insert into kartevergeben (kartevergeben_id, person_id, mannschaft_id, wettbewerb_id, spiel_id, gelb, gelbrot, rot, zeitgelb, zeitgelbrot) values ('2', '2', '3', '1', '2', '0', '0', '0', '', '');
insert into kartevergeben (kartevergeben_id, person_id, mannschaft_id, wettbewerb_id, spiel_id, gelb, gelbrot, rot, zeitgelb, zeitgelbrot) values ('3', '3', '4', '1', '2', '1', '1', '0', '3', '5');
insert into kartevergeben (kartevergeben_id, person_id, mannschaft_id, wettbewerb_id, spiel_id, gelb, gelbrot, rot, zeitgelb, zeitgelbrot) values ('4', '4', '4', '1', '5', '0', '0', '0', '', '');
insert into viermeter (viermeter_id, spiel_id, reihenfolge, person_id, mannschaften_id, getroffen, zeit, art) values ('1', '2', 1, '3', '4', 'ja', '4', 't');

insert into tarvelspiel (token, apilink, liveupload) values ('POKAL-U17', '', '0');
commit;

-- Keys assigned from here on lie above the fixture's.
alter sequence g_wettbewerb restart with 1000;
alter sequence g_austragungsorte restart with 1000;
alter sequence g_spieltage restart with 1000;
alter sequence g_vereine restart with 1000;
alter sequence g_mannschaften restart with 1000;
alter sequence g_person restart with 1000;
alter sequence g_mannschaft_person restart with 1000;
alter sequence g_spielleiter_spieltage restart with 1000;
alter sequence g_spiele restart with 1000;
alter sequence g_kartevergeben restart with 1000;
alter sequence g_viermeter restart with 1000;
commit;
