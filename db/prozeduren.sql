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

-- The games that count for the standings with their stored result: finished (played flag
-- "J" in any case) and not inserted on site. The base of the standings sums them; the
-- triggers of spiele look a changed game up here before and after its change.
create view tabelle_spiele (spiel_id, wettbewerb_id, mannschaft1_id, mannschaft2_id, tore1, tore2) as
  select spiel_id, wettbewerb_id, mannschaft1_id, mannschaft2_id, tore1, tore2 from spiele
    where upper(gespielt) = 'J' and coalesce(art, '') <> 'e'^

-- Bookings of games of competition wid: one row per side of each game that counts, with
-- the team key, the points taken and given, the goals scored and conceded of that side
-- and the game (n), each times the game's sign. A game counts once both its goal columns
-- are set and not both "*"; a game of a team against itself counts once, as its first
-- side. The games: with alle 1 every game of tabelle_spiele (sign 1); game abzug, when it
-- is one of them, with sign -1 (it leaves the base); with schirm 1 the running score of
-- the game on the screen, teams sm1 and sm2 with goals st1 and st2 (sign 1).
create procedure tabelle_buchungen (wid varchar(20), alle smallint, abzug varchar(20), schirm smallint,
                                    sm1 varchar(20), sm2 varchar(20), st1 varchar(10), st2 varchar(10))
returns (mid varchar(20), p1 integer, p2 integer, g1 integer, g2 integer, n integer)
as
  declare m1 varchar(20);
  declare m2 varchar(20);
  declare t1 varchar(10);
  declare t2 varchar(10);
  declare ab1 smallint;
  declare ab2 smallint;
  declare h integer;
begin
  for select :sm1, :sm2, :st1, :st2, 1 from rdb$database where :schirm = 1
      union all
      select mannschaft1_id, mannschaft2_id, trim(tore1), trim(tore2), -1 from tabelle_spiele
        where spiel_id = :abzug and wettbewerb_id = :wid
      union all
      select mannschaft1_id, mannschaft2_id, trim(tore1), trim(tore2), 1 from tabelle_spiele
        where wettbewerb_id = iif(:alle = 1, :wid, null)
      into :m1, :m2, :t1, :t2, :n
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
        p1 = p1 * n; p2 = p2 * n; g1 = g1 * n; g2 = g2 * n;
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

-- A change of a game that counts (before or after the change) or of a team of
-- competition wid: this attachment's base of it is stale at once, the other
-- attachments' when this transaction commits (its one row in tabelle_aenderungen).
-- Everything here belongs to the transaction and goes with a rollback.
create procedure tabelle_geaendert (wid varchar(20))
as
begin
  if (wid is null) then
    exit;
  delete from tabelle_basis_stand where wettbewerb_id = :wid;
  if (not exists (select 1 from tabelle_aenderungen
                   where wettbewerb_id = :wid and transaktion = current_transaction)) then
    insert into tabelle_aenderungen (wettbewerb_id, transaktion) values (:wid, current_transaction);
end^

-- The base of competition wid in this attachment, built anew when a change has come
-- since: every ranked team with the bookings of tabelle_spiele summed under its key (a
-- team not ranked has none) and the rank of its name.
create procedure tabelle_basis_pruefen (wid varchar(20))
as
  declare stand bigint;
begin
  -- The changes are counted before the games are read: a change counted here is in the
  -- games read below, one that commits later finds a base built at a smaller number.
  select count(*) from tabelle_aenderungen where wettbewerb_id = :wid into :stand;
  if (exists (select 1 from tabelle_basis_stand where wettbewerb_id = :wid and stand = :stand)) then
    exit;
  delete from tabelle_basis_stand where wettbewerb_id = :wid;
  delete from tabelle_basis where wettbewerb_id = :wid;

  -- Every ranked team with an empty row (also one that has not played yet) and the
  -- bookings of the games, summed per team key in one pass over the games; each sum then
  -- finds its team through the key (the left join keeps the sums as the outer side),
  -- and the sums of a team not ranked find none.
  insert into tabelle_basis (wettbewerb_id, mannschaften_id, namensrang, punkte1, punkte2, tore1, tore2, anzspiele)
    select :wid, t.mid, dense_rank() over (order by t.name collate unicode),
           sum(t.p1), sum(t.p2), sum(t.g1), sum(t.g2), sum(t.anzahl)
      from (select m.mannschaften_id as mid, m.name, 0 as p1, 0 as p2, 0 as g1, 0 as g2, 0 as anzahl
              from mannschaften m
              where m.wettbewerb_id = :wid
                and (m.ausserkonkurrenz is null or m.ausserkonkurrenz = '0')
            union all
            select m.mannschaften_id, m.name, b.p1, b.p2, b.g1, b.g2, b.anzahl
              from (select mid, sum(p1) as p1, sum(p2) as p2, sum(g1) as g1, sum(g2) as g2, sum(n) as anzahl
                      from tabelle_buchungen(:wid, 1, null, 0, null, null, null, null)
                      group by mid) b
              left join mannschaften m on m.mannschaften_id = b.mid
                and m.wettbewerb_id = :wid
                and (m.ausserkonkurrenz is null or m.ausserkonkurrenz = '0')
              where m.mannschaften_id is not null) t
      group by t.mid, t.name;
  insert into tabelle_basis_stand (wettbewerb_id, stand) values (:wid, :stand);
end^

-- The bookings of tabelle_zusatz laid on the base of competition wid (vorzeichen 1) or
-- taken off it again (-1); those of a team not ranked find no row.
create procedure tabelle_basis_zusatz (wid varchar(20), vorzeichen smallint)
as
  declare mid varchar(20);
  declare p1 bigint;
  declare p2 bigint;
  declare g1 bigint;
  declare g2 bigint;
  declare n bigint;
begin
  for select mannschaften_id, punkte1, punkte2, tore1, tore2, anzspiele from tabelle_zusatz
      into :mid, :p1, :p2, :g1, :g2, :n
  do
    update tabelle_basis
      set punkte1 = punkte1 + :vorzeichen * :p1, punkte2 = punkte2 + :vorzeichen * :p2,
          tore1 = tore1 + :vorzeichen * :g1, tore2 = tore2 + :vorzeichen * :g2,
          anzspiele = anzspiele + :vorzeichen * :n
      where wettbewerb_id = :wid and mannschaften_id = :mid;
end^

create procedure tabelle_berechnen (flaeche varchar(10), spiel_am_schirm smallint = 1)
as
  declare wid varchar(20);
  declare sid varchar(20);
  declare blitz varchar(10);
  declare schirm smallint;
  declare sm1 varchar(20);
  declare sm2 varchar(20);
  declare st1 varchar(10);
  declare st2 varchar(10);
  declare mid varchar(20);
  declare p1 integer;
  declare p2 integer;
  declare g1 integer;
  declare g2 integer;
  declare anzahl integer;
  declare platz integer;
  declare alte smallint;
  declare zeile char(8) character set octets;
  declare a_platz integer;
  declare a_p1 integer;
  declare a_p2 integer;
  declare a_g1 integer;
  declare a_g2 integer;
  declare a_diff integer;
  declare a_anzahl integer;
  declare a_wid varchar(20);
  declare a_mid varchar(20);
  declare a_flaeche varchar(10);
  declare alt cursor for (
    select rdb$db_key as zeile, platz, punkte1, punkte2, tore1, tore2, tordifferenz, anzspiele,
           wettbewerb_id, mannschaften_id, flaeche
      from tabellenanzeige where flaeche = :flaeche
      order by platz);
begin
  wid = null;
  select first 1 wettbewerb_id from anzeige
    where flaeche = :flaeche and art = 'TabelleSpiel'
    into :wid;
  if (wid is null) then
  begin
    delete from tabellenanzeige where flaeche = :flaeche;
    exit;
  end

  -- The game on the screen leaves the base; with "Blitztabelle" it comes back with its
  -- running score.
  sid = null;
  if (spiel_am_schirm = 1) then
    select first 1 spiel_id, mannschaftlinks, mannschaftrechts, trim(torelinks), trim(torerechts)
      from anzeigetore where flaeche = :flaeche
      into :sid, :sm1, :sm2, :st1, :st2;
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

  -- The bookings of the game on the screen lie on the base while the places are written
  -- and are taken off again after it (a failure takes the whole call back).
  execute procedure tabelle_basis_pruefen(:wid);
  delete from tabelle_zusatz;
  insert into tabelle_zusatz (mannschaften_id, punkte1, punkte2, tore1, tore2, anzspiele)
    select mid, p1, p2, g1, g2, n from tabelle_buchungen(:wid, 0, :sid, :schirm, :sm1, :sm2, :st1, :st2);
  execute procedure tabelle_basis_zusatz(:wid, 1);

  -- The places, 1, 2, 3 ... by points, goal difference, goals scored and name, laid
  -- over the area's rows in the order of their places: a row is written only where
  -- it differs (a goal moves few teams), missing ones are added, rows left over go.
  open alt;
  alte = 1;
  platz = 0;
  for select mannschaften_id, punkte1, punkte2, tore1, tore2, anzspiele from tabelle_basis
      where wettbewerb_id = :wid
      order by punkte1 desc, tore1 - tore2 desc, tore1 desc, namensrang
      into :mid, :p1, :p2, :g1, :g2, :anzahl
  do
  begin
    platz = platz + 1;
    if (alte = 1) then
    begin
      fetch alt into :zeile, :a_platz, :a_p1, :a_p2, :a_g1, :a_g2, :a_diff, :a_anzahl, :a_wid, :a_mid, :a_flaeche;
      if (row_count = 0) then
        alte = 0;
    end
    if (alte = 0) then
      insert into tabellenanzeige (platz, punkte1, punkte2, tore1, tore2, tordifferenz, anzspiele,
                                   wettbewerb_id, mannschaften_id, flaeche)
        values (:platz, :p1, :p2, :g1, :g2, :g1 - :g2, :anzahl, :wid, :mid, :flaeche);
    -- texts compared with a mark behind them, so that trailing blanks count
    else if (a_platz is distinct from platz or a_p1 is distinct from p1 or a_p2 is distinct from p2
             or a_g1 is distinct from g1 or a_g2 is distinct from g2 or a_diff is distinct from g1 - g2
             or a_anzahl is distinct from anzahl or a_wid || '.' is distinct from wid || '.'
             or a_mid || '.' is distinct from mid || '.'
             or a_flaeche || '.' is distinct from flaeche || '.') then
      update tabellenanzeige
        set platz = :platz, punkte1 = :p1, punkte2 = :p2, tore1 = :g1, tore2 = :g2,
            tordifferenz = :g1 - :g2, anzspiele = :anzahl,
            wettbewerb_id = :wid, mannschaften_id = :mid, flaeche = :flaeche
        where rdb$db_key = :zeile;
  end
  while (alte = 1) do
  begin
    fetch alt into :zeile, :a_platz, :a_p1, :a_p2, :a_g1, :a_g2, :a_diff, :a_anzahl, :a_wid, :a_mid, :a_flaeche;
    if (row_count = 0) then
      alte = 0;
    else
      delete from tabellenanzeige where rdb$db_key = :zeile;
  end
  close alt;
  execute procedure tabelle_basis_zusatz(:wid, -1);
end^

-- Every change of a game that counts for the standings, before or after it, marks the
-- base of its competition stale (tabelle_geaendert): the old row is looked up before
-- the change, the new one after it. So does every change of a team.
create trigger spiele_tabelle_vorher for spiele active before update or delete position 10 as
begin
  if (exists (select 1 from tabelle_spiele where spiel_id = old.spiel_id)) then
    execute procedure tabelle_geaendert(old.wettbewerb_id);
end^

create trigger spiele_tabelle_nachher for spiele active after insert or update position 10 as
begin
  if (exists (select 1 from tabelle_spiele where spiel_id = new.spiel_id)) then
    execute procedure tabelle_geaendert(new.wettbewerb_id);
end^

create trigger mannschaften_tabelle for mannschaften active after insert or update or delete position 10 as
begin
  if (not inserting) then
    execute procedure tabelle_geaendert(old.wettbewerb_id);
  if (not deleting) then
    execute procedure tabelle_geaendert(new.wettbewerb_id);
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
