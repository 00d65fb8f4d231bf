#!/bin/bash
# Starts the program folder's database server unless it already runs; returns when it
# accepts connections (at most 15 s). Several callers at once start one server.
d=$(cd "$(dirname "$0")" && pwd)
port=$(sed -n 's/^[[:space:]]*RemoteServicePort[[:space:]]*=[[:space:]]*\([0-9]*\).*/\1/p' "$d/firebird.conf")
bereit() { (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null; }
exec 9>"$d/start.lock"
flock 9
laeuft() {
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = /usr/sbin/firebird ] &&
      tr '\0' '\n' < "$p/environ" 2>/dev/null | grep -qx "FIREBIRD=$d" && return 0
  done
  return 1
}
if laeuft; then
  for _ in $(seq 150); do
    bereit && exit 0
    sleep 0.1
  done
  echo "Der Datenbankserver in $d antwortet nicht." >&2
  exit 1
fi
if bereit; then
  echo "Port $port ist bereits belegt." >&2
  exit 1
fi
setsid "$d/firebird" </dev/null >/dev/null 2>&1 9>&- &
for _ in $(seq 150); do
  bereit && exit 0
  sleep 0.1
done
echo "Der Datenbankserver in $d startet nicht." >&2
exit 1
