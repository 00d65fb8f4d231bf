#!/bin/bash
# Starts the program folder's database server unless it already runs; returns when it
# accepts connections (at most 15 s).
d=$(cd "$(dirname "$0")" && pwd)
port=$(sed -n 's/^[[:space:]]*RemoteServicePort[[:space:]]*=[[:space:]]*\([0-9]*\).*/\1/p' "$d/firebird.conf")
bereit() { (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null; }
pid=$(cat "$d/firebird.pid" 2>/dev/null)
if [ -n "$pid" ] && [ "$(readlink /proc/$pid/exe 2>/dev/null)" = /usr/sbin/firebird ] && bereit; then
  exit 0
fi
if bereit; then
  echo "Port $port ist bereits belegt." >&2
  exit 1
fi
setsid "$d/firebird" </dev/null >/dev/null 2>&1 &
for _ in $(seq 150); do
  bereit && exit 0
  sleep 0.1
done
echo "Der Datenbankserver in $d startet nicht." >&2
exit 1
