-- The display channel's procedures. TarvelSpiel executes them without parameters after
-- it has committed the rows they announce; each posts its event, which Firebird delivers
-- when the calling transaction commits.
--
-- Standings (tabellenanzeige) of a playing area, for the competition named in that
-- area's "TabelleSpiel" row of table anzeige:
--   * ranked are all teams of the competition except hors-concours teams
--     (ausserkonkurrenz neither NULL nor "0"), also those that have not played yet;
--   * a game counts when both goal columns are set (so with "Blitztabelle" the running
--     score of the current game counts at once); games inserted on site (art "e") are
--     decision games and do not count;
--   * a win gives 3 points, a draw 1, a defeat 0 (punkte1); punkte2 holds the points the
--     opponents took from the same games;
--   * a team marked absent ("*") loses; its goals count 0, the other side's goals as
--     entered (0 when not a number); when both are absent the game does not count;
--   * places 1, 2, 3 ... by points, then goal difference, then goals scored (all
--     descending), then team name.

set term ^ ;

create procedure tabelle_berechnen (flaeche varchar(10))
as
  declare wid varchar(20);
  declare mid varchar(20);
  declare m1 varchar(20);
  declare m2 varchar(20);
  declare t1 varchar(10);
  declare t2 varchar(10);
  declare eigene integer;
  declare fremde integer;
  declare eigen_ab smallint;
  declare fremd_ab smallint;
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

  for select mannschaften_id from mannschaften
      where wettbewerb_id = :wid
        and (ausserkonkurrenz is null or ausserkonkurrenz = '0')
      into :mid
  do
  begin
    p1 = 0; p2 = 0; g1 = 0; g2 = 0; anzahl = 0;
    for select mannschaft1_id, mannschaft2_id, trim(tore1), trim(tore2) from spiele
        where wettbewerb_id = :wid
          and (mannschaft1_id = :mid or mannschaft2_id = :mid)
          and coalesce(art, '') <> 'e'
          and coalesce(trim(tore1), '') <> '' and coalesce(trim(tore2), '') <> ''
        into :m1, :m2, :t1, :t2
    do
    begin
      if (m1 <> mid) then
      begin
        -- the team played on the second side
        m1 = t1; t1 = t2; t2 = m1;
      end
      eigen_ab = iif(t1 = '*', 1, 0);
      fremd_ab = iif(t2 = '*', 1, 0);
      if (eigen_ab = 0 or fremd_ab = 0) then
      begin
        eigene = iif(t1 similar to '[0-9]{1,9}', cast(t1 as integer), 0);
        fremde = iif(t2 similar to '[0-9]{1,9}', cast(t2 as integer), 0);
        if (fremd_ab = 1) then fremde = 0;
        anzahl = anzahl + 1;
        g1 = g1 + eigene;
        g2 = g2 + fremde;
        if (fremd_ab = 1 or (eigen_ab = 0 and eigene > fremde)) then
          p1 = p1 + 3;
        else if (eigen_ab = 1 or eigene < fremde) then
          p2 = p2 + 3;
        else
        begin
          p1 = p1 + 1;
          p2 = p2 + 1;
        end
      end
    end
    insert into tabellenanzeige (platz, punkte1, punkte2, tore1, tore2, tordifferenz, anzspiele,
                                 wettbewerb_id, mannschaften_id, flaeche)
      values (0, :p1, :p2, :g1, :g2, :g1 - :g2, :anzahl, :wid, :mid, :flaeche);
  end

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

create procedure tabellespiel1
as
begin
  execute procedure tabelle_berechnen('0');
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

create procedure spielende1
as
begin
  post_event 'Spielende1';
end^

set term ; ^
commit;
