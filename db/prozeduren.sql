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

-- The bookings of the games that count for the standings of an area's competition: one
-- row per side of each game, with the team key, the points taken and given and the goals
-- scored and conceded of that side. A game counts once both its goal columns are set and
-- not both "*"; a game of a team against itself counts once, as its first side.
-- spiel_am_schirm 0 leaves the area's anzeigetore row out of account.
create procedure tabelle_buchungen (flaeche varchar(10), wid varchar(20), spiel_am_schirm smallint)
returns (mid varchar(20), p1 integer, p2 integer, g1 integer, g2 integer)
as
  declare sid varchar(20);
  declare blitz varchar(10);
  declare schirm smallint;
  declare sm1 varchar(20);
  declare sm2 varchar(20);
  declare st1 varchar(10);
  declare st2 varchar(10);
  declare m1 varchar(20);
  declare m2 varchar(20);
  declare t1 varchar(10);
  declare t2 varchar(10);
  declare ab1 smallint;
  declare ab2 smallint;
  declare h integer;
begin
  sid = null;
  if (spiel_am_schirm = 1) then
    select first 1 spiel_id, mannschaftlinks, mannschaftrechts, trim(torelinks), trim(torerechts)
      from anzeigetore where flaeche = :flaeche
      into :sid, :sm1, :sm2, :st1, :st2;

  -- the game on the screen, with its running score, only with "Blitztabelle"
  schirm = 0;
  if (sid is not null) then
  begin
    blitz = null;
    select first 1 blitztabelle from optionen into :blitz;
    if (blitz = '1' and exists (select 1 from spiele
                                 where spiel_id = :sid and wettbewerb_id = :wid
                                   and coalesce(art, '') <> 'e')) then
      schirm = 1;
  end

  -- that game and every other finished game, with its stored result
  for select :sm1, :sm2, :st1, :st2 from rdb$database where :schirm = 1
      union all
      select mannschaft1_id, mannschaft2_id, trim(tore1), trim(tore2) from spiele
        where wettbewerb_id = :wid
          and upper(gespielt) = 'J'
          and coalesce(art, '') <> 'e'
          and spiel_id is distinct from :sid
      into :m1, :m2, :t1, :t2
  do
  begin
    if (coalesce(t1, '') <> '' and coalesce(t2, '') <> '') then
    begin
      ab1 = iif(t1 = '*', 1, 0);
      ab2 = iif(t2 = '*', 1, 0);
      if (ab1 = 0 or ab2 = 0) then
      begin
        -- goals as a number of up to nine digits, otherwise 0; one digit, the common
        -- case, without the pattern
        g1 = iif(char_length(t1) = 1, iif(t1 between '0' and '9', ascii_val(t1) - 48, 0),
                 iif(t1 similar to '[0-9]{1,9}', cast(t1 as integer), 0));
        g2 = iif(char_length(t2) = 1, iif(t2 between '0' and '9', ascii_val(t2) - 48, 0),
                 iif(t2 similar to '[0-9]{1,9}', cast(t2 as integer), 0));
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
        mid = m1;
        suspend;
        if (m2 is distinct from m1) then
        begin
          mid = m2;
          h = p1; p1 = p2; p2 = h;
          h = g1; g1 = g2; g2 = h;
          suspend;
        end
      end
    end
  end
end^

create procedure tabelle_berechnen (flaeche varchar(10), spiel_am_schirm smallint = 1)
as
  declare wid varchar(20);
  declare mid varchar(20);
  declare p1 integer;
  declare p2 integer;
  declare g1 integer;
  declare g2 integer;
  declare anzahl integer;
  declare platz integer;
begin
  delete from tabellenanzeige where flaeche = :flaeche;
  wid = null;
  select first 1 wettbewerb_id from anzeige
    where flaeche = :flaeche and art = 'TabelleSpiel'
    into :wid;
  if (wid is null) then
    exit;

  -- Every ranked team with an empty row (also one that has not played yet) and the
  -- bookings of the games, summed per team key in one pass over the games; each sum then
  -- finds its team through the key (the left join keeps the sums as the outer side),
  -- and the sums of a team not ranked find none. The rows are written in the order of
  -- the places.
  platz = 0;
  for select t.mid, sum(t.p1), sum(t.p2), sum(t.g1), sum(t.g2), sum(t.anzahl)
      from (select m.mannschaften_id as mid, m.name, 0 as p1, 0 as p2, 0 as g1, 0 as g2, 0 as anzahl
              from mannschaften m
              where m.wettbewerb_id = :wid
                and (m.ausserkonkurrenz is null or m.ausserkonkurrenz = '0')
            union all
            select m.mannschaften_id, m.name, b.p1, b.p2, b.g1, b.g2, b.anzahl
              from (select mid, sum(p1) as p1, sum(p2) as p2, sum(g1) as g1, sum(g2) as g2, count(*) as anzahl
                      from tabelle_buchungen(:flaeche, :wid, :spiel_am_schirm)
                      group by mid) b
              left join mannschaften m on m.mannschaften_id = b.mid
                and m.wettbewerb_id = :wid
                and (m.ausserkonkurrenz is null or m.ausserkonkurrenz = '0')
              where m.mannschaften_id is not null) t
      group by t.mid, t.name
      order by sum(t.p1) desc, sum(t.g1) - sum(t.g2) desc, sum(t.g1) desc, t.name collate unicode
      into :mid, :p1, :p2, :g1, :g2, :anzahl
  do
  begin
    platz = platz + 1;
    insert into tabellenanzeige (platz, punkte1, punkte2, tore1, tore2, tordifferenz, anzspiele,
                                 wettbewerb_id, mannschaften_id, flaeche)
      values (:platz, :p1, :p2, :g1, :g2, :g1 - :g2, :anzahl, :wid, :mid, :flaeche);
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
