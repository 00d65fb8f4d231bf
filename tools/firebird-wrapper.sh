#!/bin/sh
# The program folder's database server: the system's Firebird server binary with this
# folder as its root (configuration, security database, lock and temp files).
d=$(cd "$(dirname "$0")" && pwd)
export FIREBIRD="$d" FIREBIRD_LOCK="$d/lock" FIREBIRD_TMP="$d/tmp"
mkdir -p "$d/lock" "$d/tmp"
# Lock files of a server that is gone would keep this one from starting.
alt=$(cat "$d/firebird.pid" 2>/dev/null)
if [ -z "$alt" ] || ! kill -0 "$alt" 2>/dev/null; then
  rm -rf "$d/lock/"* 2>/dev/null
fi
echo $$ > "$d/firebird.pid"
exec /usr/sbin/firebird "$@"
