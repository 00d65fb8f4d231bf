#!/bin/bash
# Stops the program folder's database server (every server process of this folder):
# politely first, after 3 s by force; with --sofort by force at once (as a crash would).
d=$(cd "$(dirname "$0")" && pwd)
pids=()
for p in /proc/[0-9]*; do
  [ "$(readlink "$p/exe" 2>/dev/null)" = /usr/sbin/firebird ] &&
    tr '\0' '\n' < "$p/environ" 2>/dev/null | grep -qx "FIREBIRD=$d" && pids+=("${p#/proc/}")
done
lebt() { for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && return 0; done; return 1; }
[ ${#pids[@]} -gt 0 ] || exit 0
if [ "${1:-}" != --sofort ]; then
  kill -TERM "${pids[@]}" 2>/dev/null
  for _ in $(seq 30); do
    lebt || exit 0
    sleep 0.1
  done
fi
kill -KILL "${pids[@]}" 2>/dev/null
for _ in $(seq 30); do
  lebt || break
  sleep 0.1
done
exit 0
