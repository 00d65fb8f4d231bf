#!/bin/bash
# Creates a database through the program folder's running server:
#   neue-datenbank.sh PROGRAMMORDNER DATEI SQLORDNER [--beispiel | --extern | --extern-beispiel]
# A local database always gets the master data and the scoreboard layout; --beispiel adds
# the sample match day. An existing file of that name is replaced. --extern-beispiel is
# the exchange database with the sample match day (beispiel-spieltag.xml) published under
# the code "DEMO-2026".
set -euo pipefail
ordner=$(realpath -m "$1"); datei=$(realpath -m "$2"); sql=$(realpath "$3"); art=${4:-}
fb="$ordner/firebird"
port=$(sed -n 's/^[[:space:]]*RemoteServicePort[[:space:]]*=[[:space:]]*\([0-9]*\).*/\1/p' "$fb/firebird.conf")
adresse="localhost/$port:$datei"
export FIREBIRD="$fb"
if [ -f "$datei" ]; then
  echo "drop database;" | isql-fb -q -user SYSDBA -password t "$adresse" >/dev/null 2>&1 || rm -f "$datei"
fi
mkdir -p "$(dirname "$datei")"
{
  echo "set bail on;"
  echo "create database '$adresse' user 'SYSDBA' password 't' page_size 8192 default character set UTF8;"
  if [ "$art" = --extern ] || [ "$art" = --extern-beispiel ]; then
    cat "$sql/extern.sql"
    if [ "$art" = --extern-beispiel ]; then
      xml=$(cat "$sql/beispiel-spieltag.xml")
      q="'"
      printf "insert into wettbewerbextern (wettbewerbsname, token, art, xmldatei, apilink)\n"
      printf "  values ('2. Bundesliga Süd Radball', 'DEMO-2026', 'Spieltag', '%s', '');\ncommit;\n" "${xml//$q/$q$q}"
    fi
  else
    cat "$sql/tabellen.sql" "$sql/prozeduren.sql" "$sql/stammdaten.sql" "$sql/darstellung.sql" "$sql/ton.sql" \
      "$sql/softwareversion.sql"
    if [ "$art" = --beispiel ]; then cat "$sql/beispiel.sql"; fi
  fi
} | isql-fb -q -b -user SYSDBA -password t >/dev/null || {
  echo "Die Datenbank $datei konnte nicht angelegt werden." >&2
  echo "drop database;" | isql-fb -q -user SYSDBA -password t "$adresse" >/dev/null 2>&1 || rm -f "$datei"
  exit 1
}
