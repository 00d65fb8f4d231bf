-- Master data, options and the layout start values of a new database.

insert into disziplin (diszi_id, text, spielzeit, geschlecht) values ('1', 'Elite Männer', 7, 'm');
insert into disziplin (diszi_id, text, spielzeit, geschlecht) values ('2', 'Frauen', 7, 'w');
insert into disziplin (diszi_id, text, spielzeit, geschlecht) values ('3', 'U23', 7, 'm');
insert into disziplin (diszi_id, text, spielzeit, geschlecht) values ('4', 'U19', 6, 'm');
insert into disziplin (diszi_id, text, spielzeit, geschlecht) values ('5', 'U17', 6, 'm');
insert into disziplin (diszi_id, text, spielzeit, geschlecht) values ('6', 'U15', 5, 'm');
insert into disziplin (diszi_id, text, spielzeit, geschlecht) values ('7', 'U13', 5, 'm');
insert into disziplin (diszi_id, text, spielzeit, geschlecht) values ('8', 'Senioren', 6, 'm');

insert into lv (lv_id, name, name_kurz) values ('1', 'Bund Deutscher Radfahrer', 'BDR');
insert into lv (lv_id, name, name_kurz) values ('2', 'Radsportverband Baden-Württemberg', 'BWRSV');
insert into lv (lv_id, name, name_kurz) values ('3', 'Bayerischer Radsportverband', 'BRV');
insert into lv (lv_id, name, name_kurz) values ('4', 'Hessischer Radfahrer-Verband', 'HRV');
insert into lv (lv_id, name, name_kurz) values ('5', 'Radsportverband Nordrhein-Westfalen', 'RSV NRW');
insert into lv (lv_id, name, name_kurz) values ('6', 'Sächsischer Radfahrer-Bund', 'SRB');

insert into nation (nation_id, name, kurz) values ('1', 'Deutschland', 'GER');
insert into nation (nation_id, name, kurz) values ('2', 'Österreich', 'AUT');
insert into nation (nation_id, name, kurz) values ('3', 'Schweiz', 'SUI');

insert into kommissaer (kommissaer_id, typ) values ('1', 'Kommissär');
insert into kommissaer (kommissaer_id, typ) values ('2', 'Schiedsrichter');
insert into kommissaer (kommissaer_id, typ) values ('3', 'Zeitnehmer');
insert into kommissaer (kommissaer_id, typ) values ('4', 'Staffelleiter');

insert into kartetyp (kartetyp_id, typ) values ('1', 'gelb');
insert into kartetyp (kartetyp_id, typ) values ('2', 'gelb-rot');
insert into kartetyp (kartetyp_id, typ) values ('3', 'rot');

insert into kartegrund (kartegrund_id, grund, kartetyp_id) values ('1', 'Unsportliches Verhalten', '1');
insert into kartegrund (kartegrund_id, grund, kartetyp_id) values ('2', 'Verzögerung des Spiels', '1');
insert into kartegrund (kartegrund_id, grund, kartetyp_id) values ('3', 'Reklamieren', '1');
insert into kartegrund (kartegrund_id, grund, kartetyp_id) values ('4', 'Wiederholtes Foulspiel', '2');
insert into kartegrund (kartegrund_id, grund, kartetyp_id) values ('5', 'Zweite Verwarnung', '2');
insert into kartegrund (kartegrund_id, grund, kartetyp_id) values ('6', 'Grobes Foulspiel', '3');
insert into kartegrund (kartegrund_id, grund, kartetyp_id) values ('7', 'Tätlichkeit', '3');
insert into kartegrund (kartegrund_id, grund, kartetyp_id) values ('8', 'Beleidigung', '3');

insert into optionen (blitztabelle, protokolltore, gedreht1, gedreht2, gedreht3, lvinbild)
  values ('1', '0', 0, 0, 0, '0');

commit;

-- Keys assigned from here on lie above the master data's.
alter sequence g_disziplin restart with 100;
alter sequence g_lv restart with 100;
alter sequence g_nation restart with 100;
alter sequence g_kommissaer restart with 100;
alter sequence g_kartetyp restart with 100;
alter sequence g_kartegrund restart with 100;
commit;
