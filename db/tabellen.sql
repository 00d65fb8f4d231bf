-- Tables of the local database "tarvelspiel.gdb".
-- Keys and the columns that refer to them are text: the programs carry every key as
-- text, several references may hold the empty text or "-1", and so no comparison ever
-- converts between text and numbers. The database assigns each key on insert (also
-- when the insert names the key with NULL or the empty text) from a generator of its
-- own; no constraint ties tables together, since the match-day data arrives with gaps.
create table wettbewerb (
  id varchar(20) not null primary key,
  wettbewerbsname varchar(100),
  datum varchar(100), beginn varchar(100), veranstalter varchar(100), ausrichter varchar(100),
  ort varchar(20),
  spielsystem_id varchar(20), ligasystem_id varchar(20),
  spielzeit varchar(10), verletzungszeit varchar(10), pausenzeit varchar(10),
  diszi_id varchar(20),
  aktuell varchar(10), art varchar(10), live varchar(10),
  downloadzeitpunkt timestamp,
  anzeigeinspiel varchar(10), berichtdrucken varchar(10),
  turniergruppe varchar(100), eventcode varchar(100), eventname varchar(100),
  nameanzeige varchar(100),
  token varchar(40), dateinamelive varchar(200),
  bemerkungen blob sub_type text
);
create table disziplin (
  diszi_id varchar(20) not null primary key,
  text varchar(100),
  spielzeit integer,
  geschlecht varchar(10)
);
create table spieltage (
  spieltage_id varchar(20) not null primary key,
  wettbewerb_id varchar(20),
  spieltag varchar(100), spieltag2 varchar(100),
  datum varchar(100), beginn varchar(100),
  austragungsorte_id varchar(20),
  gruppe1 varchar(100), gruppe2 varchar(100), token varchar(40), verantwortlich varchar(100),
  bemerkungen blob sub_type text
);
create table austragungsorte (
  austragungsorte_id varchar(20) not null primary key,
  hallenname varchar(100), strasse varchar(100), plz varchar(10), ort varchar(100),
  telnr varchar(100), lkz varchar(10),
  vereine_id varchar(20),
  vollname computed by (trim(coalesce(hallenname, '') || ', ' || coalesce(strasse, '') || ', ' ||
                              coalesce(plz, '') || ' ' || coalesce(ort, '')))
);
create table vereine (
  vereine_id varchar(20) not null primary key,
  vereinsname varchar(100), anzeigename varchar(100),
  lv_id varchar(20),
  grafik varchar(100), grafikblob blob sub_type binary
);
create table lv (
  lv_id varchar(20) not null primary key,
  name varchar(100), name_kurz varchar(100),
  bildblob blob sub_type binary
);
create table nation (
  nation_id varchar(20) not null primary key,
  name varchar(100), kurz varchar(10)
);
create table mannschaften (
  mannschaften_id varchar(20) not null primary key,
  name varchar(100),
  gesetzt varchar(10),
  ausserkonkurrenz varchar(10),
  wettbewerb_id varchar(20), vereine_id varchar(20),
  aktiv varchar(10),
  grafik varchar(100),
  pruefanzahl varchar(10)
);
create table mannschaft_person (
  mannschaft_person_id varchar(20) not null primary key,
  mannschaft_id varchar(20), person_id varchar(20),
  aktiv varchar(10), stamm varchar(10),
  spieltage_id varchar(20), spiel_id varchar(20)
);
create table person (
  person_id varchar(20) not null primary key,
  name varchar(100), vorname varchar(100),
  gebdat varchar(100), strasse varchar(100), lkz varchar(10), plz varchar(10), ort varchar(100),
  telefon varchar(100), fax varchar(100), mobil varchar(100), email varchar(100),
  krlizenz varchar(100), splizenz varchar(100), bdrlizenz varchar(100),
  istkampfrichter varchar(10), istsportler varchar(10), istvereinsadresse varchar(10), iststaffelleiter varchar(10),
  art varchar(100), disziplin_id varchar(20), vereine_id varchar(20),
  vollname computed by (trim(coalesce(name, '') ||
                             iif(coalesce(vorname, '') = '', '', ', ' || vorname))),
  vollname2 computed by (trim(coalesce(vorname, '') || ' ' || coalesce(name, '')))
);
create table kommissaer (
  kommissaer_id varchar(20) not null primary key,
  typ varchar(100)
);
create table wettbewerb_spielleiter (
  wettbewerb_id varchar(20), person_id varchar(20), kommissaer_id varchar(20)
);
create table spielleiter_spieltage (
  spielleiter_spieltage_id varchar(20) not null primary key,
  spieltage_id varchar(20), person_id varchar(20), kommissaer_id varchar(20)
);
create table tarvelspiel_spielleiter (
  wettbewerb_id varchar(20), person_id varchar(20), kommissaer_id varchar(20)
);
create table spiele (
  spiel_id varchar(20) not null primary key,
  wettbewerb_id varchar(20),
  reihenfolge integer,
  mannschaft1 varchar(100), mannschaft2 varchar(100),
  mannschaft1_id varchar(20), mannschaft2_id varchar(20),
  anzeige1 varchar(100), anzeige2 varchar(100),
  tore1 varchar(10), tore2 varchar(10),
  halbzeittore1 varchar(10), halbzeittore2 varchar(10),
  gespielt varchar(100),
  spielleiter_id varchar(20), spielleiter2_id varchar(20), chief_id varchar(20),
  spielleiter varchar(100),
  bemerkung varchar(100),
  anspiel varchar(100),
  spielende varchar(100),
  art varchar(10),
  spielname varchar(40),
  nichtanwesend1 varchar(10), nichtanwesend2 varchar(10),
  spieltag varchar(100), spieltag2 varchar(100),
  liga varchar(100),
  datum varchar(100), uhrzeit varchar(100)
);
create table kartevergeben (
  kartevergeben_id varchar(20) not null primary key,
  person_id varchar(20), mannschaft_id varchar(20), wettbewerb_id varchar(20), spiel_id varchar(20),
  gelb varchar(10), gelbrot varchar(10), rot varchar(10),
  grundgelb_id varchar(20), grundgelbrot_id varchar(20), grundrot_id varchar(20),
  zeitgelb varchar(5), zeitgelbrot varchar(5), zeitrot varchar(5)
);
create table kartetyp (
  kartetyp_id varchar(20) not null primary key,
  typ varchar(100)
);
create table kartegrund (
  kartegrund_id varchar(20) not null primary key,
  grund varchar(100),
  kartetyp_id varchar(20)
);
create table viermeter (
  viermeter_id varchar(20) not null primary key,
  spiel_id varchar(20),
  reihenfolge integer,
  person_id varchar(20), mannschaften_id varchar(20),
  getroffen varchar(10),
  zeit varchar(10),
  art varchar(10)
);
create table optionen (
  blitztabelle varchar(10), protokolltore varchar(10),
  spielendetonblob blob sub_type binary, spielendetonblob2 blob sub_type binary,
  spielendetonblob3 blob sub_type binary,
  gedreht1 integer default 0 not null, gedreht2 integer default 0 not null,
  gedreht3 integer default 0 not null,
  lvinbild varchar(10)
);
create table tarvelspiel (
  token varchar(40), apilink varchar(250), liveupload varchar(10)
);
create table softwareversion (
  application varchar(100), datenbank varchar(10)
);
create table anzeigetore (
  flaeche varchar(10),
  namelanglinks varchar(100), namelangrechts varchar(100),
  namekurzlinks varchar(100), namekurzrechts varchar(100),
  torelinks varchar(10), torerechts varchar(10),
  minuten varchar(10), sekunden varchar(10),
  halbzeit varchar(10),
  mannschaftlinks varchar(20), mannschaftrechts varchar(20),
  ausblenden varchar(10),
  spielname varchar(40),
  spiel_id varchar(20)
);
create table anzeige (
  flaeche varchar(10), art varchar(100), wettbewerb_id varchar(20), seite varchar(10), blaettern varchar(10)
);
create table tabellenanzeige (
  platz integer, punkte1 integer, punkte2 integer,
  tore1 integer, tore2 integer, tordifferenz integer, anzspiele integer,
  wettbewerb_id varchar(20), mannschaften_id varchar(20), flaeche varchar(10)
);
-- The standings' base (db/prozeduren.sql, tabelle_berechnen), kept per attachment: per
-- competition every ranked team with the sums of the finished games that count and the
-- rank of its name, and the number of changes the base was built at. A transaction that
-- changes a counting game or a team of a competition adds one row of that competition
-- to tabelle_aenderungen; the rows are never changed or deleted, so their number grows
-- with each commit that brings such a change, and a base is valid while the number it
-- was built at is the current one.
create table tabelle_aenderungen (
  wettbewerb_id varchar(20), transaktion bigint
);
create global temporary table tabelle_basis (
  wettbewerb_id varchar(20), mannschaften_id varchar(20), namensrang integer,
  punkte1 bigint, punkte2 bigint, tore1 bigint, tore2 bigint, anzspiele bigint
) on commit preserve rows;
create global temporary table tabelle_basis_stand (
  wettbewerb_id varchar(20), stand bigint
) on commit preserve rows;
-- The bookings of the game on the screen that one call of tabelle_berechnen lays on the
-- base.
create global temporary table tabelle_zusatz (
  mannschaften_id varchar(20),
  punkte1 bigint, punkte2 bigint, tore1 bigint, tore2 bigint, anzspiele bigint
) on commit delete rows;
create table darstellung (
  darstellung_id varchar(20) not null primary key,
  name varchar(100),
  links varchar(10), oben varchar(10), breite varchar(10), hoehe varchar(10),
  farbe varchar(100), farbeblitztabelle varchar(100),
  groesse varchar(10), sichtbar varchar(10), ausblenden varchar(10), ausrichtung varchar(10),
  text varchar(100), bild varchar(100),
  bildblob blob sub_type binary,
  einblenden varchar(10)
);

-- Key assignment
create sequence g_wettbewerb;
create sequence g_disziplin;
create sequence g_spieltage;
create sequence g_austragungsorte;
create sequence g_vereine;
create sequence g_lv;
create sequence g_nation;
create sequence g_mannschaften;
create sequence g_mannschaft_person;
create sequence g_person;
create sequence g_kommissaer;
create sequence g_spielleiter_spieltage;
create sequence g_spiele;
create sequence g_kartevergeben;
create sequence g_kartetyp;
create sequence g_kartegrund;
create sequence g_viermeter;
create sequence g_darstellung;

set term ^ ;
create trigger neu_wettbewerb for wettbewerb active before insert position 0 as
begin
  if (new.id is null or new.id = '') then
    new.id = gen_id(g_wettbewerb, 1);
end^
create trigger neu_disziplin for disziplin active before insert position 0 as
begin
  if (new.diszi_id is null or new.diszi_id = '') then
    new.diszi_id = gen_id(g_disziplin, 1);
end^
create trigger neu_spieltage for spieltage active before insert position 0 as
begin
  if (new.spieltage_id is null or new.spieltage_id = '') then
    new.spieltage_id = gen_id(g_spieltage, 1);
end^
create trigger neu_austragungsorte for austragungsorte active before insert position 0 as
begin
  if (new.austragungsorte_id is null or new.austragungsorte_id = '') then
    new.austragungsorte_id = gen_id(g_austragungsorte, 1);
end^
create trigger neu_vereine for vereine active before insert position 0 as
begin
  if (new.vereine_id is null or new.vereine_id = '') then
    new.vereine_id = gen_id(g_vereine, 1);
end^
create trigger neu_lv for lv active before insert position 0 as
begin
  if (new.lv_id is null or new.lv_id = '') then
    new.lv_id = gen_id(g_lv, 1);
end^
create trigger neu_nation for nation active before insert position 0 as
begin
  if (new.nation_id is null or new.nation_id = '') then
    new.nation_id = gen_id(g_nation, 1);
end^
create trigger neu_mannschaften for mannschaften active before insert position 0 as
begin
  if (new.mannschaften_id is null or new.mannschaften_id = '') then
    new.mannschaften_id = gen_id(g_mannschaften, 1);
end^
create trigger neu_mannschaft_person for mannschaft_person active before insert position 0 as
begin
  if (new.mannschaft_person_id is null or new.mannschaft_person_id = '') then
    new.mannschaft_person_id = gen_id(g_mannschaft_person, 1);
end^
create trigger neu_person for person active before insert position 0 as
begin
  if (new.person_id is null or new.person_id = '') then
    new.person_id = gen_id(g_person, 1);
end^
create trigger neu_kommissaer for kommissaer active before insert position 0 as
begin
  if (new.kommissaer_id is null or new.kommissaer_id = '') then
    new.kommissaer_id = gen_id(g_kommissaer, 1);
end^
create trigger neu_spielleiter_spieltage for spielleiter_spieltage active before insert position 0 as
begin
  if (new.spielleiter_spieltage_id is null or new.spielleiter_spieltage_id = '') then
    new.spielleiter_spieltage_id = gen_id(g_spielleiter_spieltage, 1);
end^
create trigger neu_spiele for spiele active before insert position 0 as
begin
  if (new.spiel_id is null or new.spiel_id = '') then
    new.spiel_id = gen_id(g_spiele, 1);
end^
create trigger neu_kartevergeben for kartevergeben active before insert position 0 as
begin
  if (new.kartevergeben_id is null or new.kartevergeben_id = '') then
    new.kartevergeben_id = gen_id(g_kartevergeben, 1);
end^
create trigger neu_kartetyp for kartetyp active before insert position 0 as
begin
  if (new.kartetyp_id is null or new.kartetyp_id = '') then
    new.kartetyp_id = gen_id(g_kartetyp, 1);
end^
create trigger neu_kartegrund for kartegrund active before insert position 0 as
begin
  if (new.kartegrund_id is null or new.kartegrund_id = '') then
    new.kartegrund_id = gen_id(g_kartegrund, 1);
end^
create trigger neu_viermeter for viermeter active before insert position 0 as
begin
  if (new.viermeter_id is null or new.viermeter_id = '') then
    new.viermeter_id = gen_id(g_viermeter, 1);
end^
create trigger neu_darstellung for darstellung active before insert position 0 as
begin
  if (new.darstellung_id is null or new.darstellung_id = '') then
    new.darstellung_id = gen_id(g_darstellung, 1);
end^
set term ; ^

commit;

create index spiele_wettbewerb on spiele (wettbewerb_id, reihenfolge);
create index mannschaften_wettbewerb on mannschaften (wettbewerb_id);
create index person_name on person (name, vorname);
create index kartevergeben_spiel on kartevergeben (spiel_id);
create index viermeter_spiel on viermeter (spiel_id);
create index darstellung_name on darstellung (name);
create index tabelle_aenderungen_wettbewerb on tabelle_aenderungen (wettbewerb_id, transaktion);
create index tabelle_basis_mannschaft on tabelle_basis (wettbewerb_id, mannschaften_id);
commit;
