#!/bin/bash
# Stops the program folder's database server: politely first, after 3 s by force.
d=$(cd "$(dirname "$0")" && pwd)
pid=$(cat "$d/firebird.pid" 2>/dev/null)
[ -n "$pid" ] && [ "$(readlink /proc/$pid/exe 2>/dev/null)" = /usr/sbin/firebird ] || exit 0
kill -TERM "$pid" 2>/dev/null
for _ in $(seq 30); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -KILL "$pid" 2>/dev/null
for _ in $(seq 30); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
rm -f "$d/firebird.pid"
exit 0
