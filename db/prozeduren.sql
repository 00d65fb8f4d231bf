-- The display channel's procedures. TarvelSpiel executes them without parameters after
-- it has committed the rows they announce; each posts its event, which Firebird delivers
-- when the calling transaction commits.
--
-- Standings (tabellenanzeige) of a playing area, for the competition named in that
-- area's "TabelleSpiel" row of table anzeige:
--   * ranked are all teams of the competition except hors-concours teams
--     (ausserkonkurrenz neither NULL nor "0"), also those that have not played yet;
--   * a game counts with its stored result once it is finished: played flag "J" (in any
--     case) and both goal columns set. A running score in the game row of a game that is
--     not finished (the running mark of the live upload, "N" after a game screen was
--     cancelled or the program ended mid-game) never counts;
--   * the game on the screen is the game of the area's anzeigetore row. With the option
--     "Blitztabelle" "1" it counts with the running score of that row (its team keys and
--     goals) in place of what its game row holds; otherwise it does not count until the
--     game screen has closed. TABELLESPIEL1 runs when a game screen opens, before that
--     screen writes its row: a row found then was left by a program that ended mid-game,
--     and its game counts like any other;
--   * games inserted on site (art "e") are decision games and do not count;
--   * a win gives 3 points, a draw 1, a defeat 0 (punkte1); punkte2 holds the points the
--     opponents took from the same games;
--   * a team marked absent ("*") loses; its goals count 0, the other side's goals as
--     entered (0 when not a number); when both are absent the game does not count;
--   * places 1, 2, 3 ... by points, then goal difference, then goals scored (all
--     descending), then team name.
-- TABELLESPIEL1, TOR1, SPIELSTART1, STOPZEIT1 and SPIELENDE1 rank anew; STARTZEIT1 only
-- starts the scoreboard's clock.

set term ^ ;

-- The results that count for the standings of an area's competition, one row per game:
-- team keys and goals of both sides as stored (not yet checked for being set).
-- spiel_am_schirm 0 leaves the area's anzeigetore row out of account.
create procedure tabelle_ergebnisse (flaeche varchar(10), wid varchar(20), spiel_am_schirm smallint)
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

create procedure tabelle_berechnen (flaeche varchar(10), spiel_am_schirm smallint = 1)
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
  for select m1, m2, t1, t2 from tabelle_ergebnisse(:flaeche, :wid, :spiel_am_schirm)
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

-- A game screen opens; its row is not written yet.
create procedure tabellespiel1
as
begin
  execute procedure tabelle_berechnen('0', 0);
end^

create procedure tor1
as
begin
  execute procedure tabelle_berechnen('0');
  post_event 'Tor1';
end^

create procedure spielstart1
as
begin
  execute procedure tabelle_berechnen('0');
  post_event 'Spielstart1';
end^

create procedure startzeit1
as
begin
  post_event 'StartZeit1';
end^

create procedure stopzeit1
as
begin
  execute procedure tabelle_berechnen('0');
  post_event 'StopZeit1';
end^

-- The game screen has closed and its row is gone: the finished games alone.
create procedure spielende1
as
begin
  execute procedure tabelle_berechnen('0');
  post_event 'Spielende1';
end^

set term ; ^
commit;
