#!/bin/bash
# Lays out the database server part of a program folder:
#   programmordner.sh ORDNER SQLORDNER [--neue-datenbank] [--ohne-beispiel]
# firebird/ with configuration, start and stop scripts and the security database (users
# SYSDBA and USER_UPDOWN); with --neue-datenbank (or when none exists) a new
# "tarvelspiel.gdb" with the sample match day, and "extern/TARVEL.GDB", the exchange
# database for tests and the demonstration, where the sample match day is published
# under the code "DEMO-2026". Port: TARVEL_FB_PORT, default 3053.
set -euo pipefail
ordner=$(realpath -m "$1"); sql=$(realpath "$2"); shift 2
neu=0; beispiel=1
for a in "$@"; do
  case "$a" in
    --neue-datenbank) neu=1 ;;
    --ohne-beispiel) beispiel=0 ;;
  esac
done
hier=$(cd "$(dirname "$0")" && pwd)
fb="$ordner/firebird"
port=${TARVEL_FB_PORT:-3053}
mkdir -p "$fb/lock" "$fb/tmp" "$ordner/extern"
install -m 755 "$hier/firebird-wrapper.sh" "$fb/firebird"
install -m 755 "$hier/firebird-start.sh" "$fb/start"
install -m 755 "$hier/firebird-stop.sh" "$fb/stop"
if [ ! -f "$fb/firebird.conf" ]; then
  cat > "$fb/firebird.conf" <<CONF
# Private database server of this program folder (loopback only).
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = \$(root)/security3.fdb
ServerMode = Super
CONF
fi
if [ ! -f "$fb/security3.fdb" ]; then
  "$fb/stop"
  export FIREBIRD="$fb" FIREBIRD_LOCK="$fb/lock" FIREBIRD_TMP="$fb/tmp"
  echo "create database '$fb/security3.fdb';" | isql-fb -q
  printf "create user SYSDBA password 't';\ncreate user USER_UPDOWN password 'FlugKuhe1984\$';\ncommit;\n" |
    isql-fb -q -user SYSDBA "$fb/security3.fdb"
  unset FIREBIRD FIREBIRD_LOCK FIREBIRD_TMP
fi
"$fb/start"
if [ "$neu" = 1 ] || [ ! -f "$ordner/tarvelspiel.gdb" ]; then
  opt=(); [ "$beispiel" = 1 ] && opt=(--beispiel)
  "$hier/neue-datenbank.sh" "$ordner" "$ordner/tarvelspiel.gdb" "$sql" "${opt[@]}"
fi
if [ "$neu" = 1 ] || [ ! -f "$ordner/extern/TARVEL.GDB" ]; then
  "$hier/neue-datenbank.sh" "$ordner" "$ordner/extern/TARVEL.GDB" "$sql" --extern-beispiel
fi
# The first copy of the exchange file's schema; the program fetches newer ones itself.
if [ -f "$sql/xsd/tarvelwettbewerb.xsd" ] && [ ! -f "$ordner/tarvelwettbewerb.xsd" ]; then
  install -m 644 "$sql/xsd/tarvelwettbewerb.xsd" "$ordner/tarvelwettbewerb.xsd"
fi
