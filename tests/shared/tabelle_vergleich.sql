-- The standings computed the plain way, as a reference for tabelle_berechnen
-- (db/prozeduren.sql): the same rules, each game booked with one UPDATE per side on the
-- rows of tabellenanzeige. It takes time in proportion to games times teams, which is
-- fine for the test's competitions. tst_datenbank installs it beside the database's own
-- procedures and compares the standings of both on generated competitions.

set term ^ ;

-- The results that count for the standings of an area's competition, one row per game:
-- team keys and goals of both sides as stored (not yet checked for being set).
-- spiel_am_schirm 0 leaves the area's anzeigetore row out of account.
create procedure vergleich_ergebnisse (flaeche varchar(10), wid varchar(20), spiel_am_schirm smallint)
returns (m1 varchar(20), m2 varchar(20), t1 varchar(10), t2 varchar(10))
as
  declare sid varchar(20);
  declare blitz varchar(10);
begin
  sid = null;
  if (spiel_am_schirm = 1) then
    select first 1 spiel_id, mannschaftlinks, mannschaftrechts, trim(torelinks), trim(torerechts)
      from anzeigetore where flaeche = :flaeche
      into :sid, :m1, :m2, :t1, :t2;

  -- the game on the screen, with its running score, only with "Blitztabelle"
  if (sid is not null) then
  begin
    blitz = null;
    select first 1 blitztabelle from optionen into :blitz;
    if (blitz = '1' and exists (select 1 from spiele
                                 where spiel_id = :sid and wettbewerb_id = :wid
                                   and coalesce(art, '') <> 'e')) then
      suspend;
  end

  -- every other finished game, with its stored result
  for select mannschaft1_id, mannschaft2_id, trim(tore1), trim(tore2) from spiele
      where wettbewerb_id = :wid
        and upper(gespielt) = 'J'
        and coalesce(art, '') <> 'e'
        and spiel_id is distinct from :sid
      into :m1, :m2, :t1, :t2
  do
    suspend;
end^

create procedure vergleich_berechnen (flaeche varchar(10), spiel_am_schirm smallint = 1)
as
  declare wid varchar(20);
  declare mid varchar(20);
  declare m1 varchar(20);
  declare m2 varchar(20);
  declare t1 varchar(10);
  declare t2 varchar(10);
  declare ab1 smallint;
  declare ab2 smallint;
  declare g1 integer;
  declare g2 integer;
  declare p1 integer;
  declare p2 integer;
  declare platz integer;
begin
  delete from tabellenanzeige where flaeche = :flaeche;
  wid = null;
  select first 1 wettbewerb_id from anzeige
    where flaeche = :flaeche and art = 'TabelleSpiel'
    into :wid;
  if (wid is null) then
    exit;

  -- every ranked team, also one that has not played yet
  insert into tabellenanzeige (platz, punkte1, punkte2, tore1, tore2, tordifferenz, anzspiele,
                               wettbewerb_id, mannschaften_id, flaeche)
    select 0, 0, 0, 0, 0, 0, 0, :wid, mannschaften_id, :flaeche from mannschaften
      where wettbewerb_id = :wid
        and (ausserkonkurrenz is null or ausserkonkurrenz = '0');

  -- each game that counts, read once and booked for both its teams (a team not ranked
  -- has no row to book on)
  for select m1, m2, t1, t2 from vergleich_ergebnisse(:flaeche, :wid, :spiel_am_schirm)
      where coalesce(t1, '') <> '' and coalesce(t2, '') <> ''
      into :m1, :m2, :t1, :t2
  do
  begin
    ab1 = iif(t1 = '*', 1, 0);
    ab2 = iif(t2 = '*', 1, 0);
    if (ab1 = 0 or ab2 = 0) then
    begin
      g1 = iif(t1 similar to '[0-9]{1,9}', cast(t1 as integer), 0);
      g2 = iif(t2 similar to '[0-9]{1,9}', cast(t2 as integer), 0);
      -- the points of the first and of the second side
      if (ab2 = 1 or (ab1 = 0 and g1 > g2)) then
      begin
        p1 = 3; p2 = 0;
      end
      else if (ab1 = 1 or g1 < g2) then
      begin
        p1 = 0; p2 = 3;
      end
      else
      begin
        p1 = 1; p2 = 1;
      end
      update tabellenanzeige
        set punkte1 = punkte1 + :p1, punkte2 = punkte2 + :p2,
            tore1 = tore1 + :g1, tore2 = tore2 + :g2, anzspiele = anzspiele + 1
        where flaeche = :flaeche and mannschaften_id = :m1;
      -- a game of a team against itself counts once, as its first side
      if (m2 is distinct from m1) then
        update tabellenanzeige
          set punkte1 = punkte1 + :p2, punkte2 = punkte2 + :p1,
              tore1 = tore1 + :g2, tore2 = tore2 + :g1, anzspiele = anzspiele + 1
          where flaeche = :flaeche and mannschaften_id = :m2;
    end
  end
  update tabellenanzeige set tordifferenz = tore1 - tore2 where flaeche = :flaeche;

  platz = 0;
  for select t.mannschaften_id from tabellenanzeige t
      join mannschaften m on m.mannschaften_id = t.mannschaften_id
      where t.flaeche = :flaeche
      order by t.punkte1 desc, t.tordifferenz desc, t.tore1 desc, m.name collate unicode
      into :mid
  do
  begin
    platz = platz + 1;
    update tabellenanzeige set platz = :platz
      where flaeche = :flaeche and mannschaften_id = :mid;
  end
end^

set term ; ^
commit;
