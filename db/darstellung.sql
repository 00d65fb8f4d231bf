-- The scoreboard layout of a new local database: every element of the scoreboard for
-- a 1920 x 1080 screen. It is master data like the classes and card kinds: no download
-- brings a layout, and "Daten Löschen" leaves it.
-- Runs after tabellen.sql on a new database. Keys are given explicitly here; the
-- generator is moved above them at the end.

-- Positions and sizes in pixels, font heights as character heights; colours as names
-- or $00BBGGRR.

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

-- Keys assigned from here on lie above the layout's.
alter sequence g_darstellung restart with 1000;
commit;
