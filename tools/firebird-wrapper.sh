#!/bin/sh
# The program folder's database server: the system's Firebird server binary with this
# folder as its root (configuration, security database, lock and temp files).
d=$(cd "$(dirname "$0")" && pwd)
export FIREBIRD="$d" FIREBIRD_LOCK="$d/lock" FIREBIRD_TMP="$d/tmp"
mkdir -p "$d/lock" "$d/tmp"
# One server per folder: when one runs already, there is nothing to start (and its lock
# files must stay); lock files of a server that is gone would keep this one from starting.
for p in /proc/[0-9]*; do
  if [ "$(readlink "$p/exe" 2>/dev/null)" = /usr/sbin/firebird ] &&
     tr '\0' '\n' < "$p/environ" 2>/dev/null | grep -qx "FIREBIRD=$d"; then
    exit 0
  fi
done
rm -rf "$d/lock/"* 2>/dev/null
exec /usr/sbin/firebird "$@"
