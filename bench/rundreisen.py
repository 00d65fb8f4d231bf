#!/usr/bin/env python3
# The round trips a process makes to the database server while it handles each database
# event, with the packets of each named (Firebird's wire protocol).
#
# The wire must be unencrypted on both ends: add "WireCrypt = Disabled" to
# build/prog/firebird/firebird.conf, restart the server (build/prog/firebird/stop, start)
# and take the line out again afterwards. Then, for example:
#
#   strace -ff -ttt -T -e trace=sendto,recvfrom -s 65535 -x -o /tmp/rt/tr \
#       build/bench/anzeige_latenz --runden 5 --reihen 2
#   bench/rundreisen.py /tmp/rt/tr.PID      (PID: the measuring process, the lowest one)
#
# An event's handling runs from the moment its packet (op_event) has arrived on the event
# thread until the driver queues the events again (op_que_events, sent after the handler).
# A round trip is what the process sends before it waits for the answer; several packets
# in one are those the client library holds back and sends along with the next.
import glob
import re
import sys

OPS = {29: 'transaction', 30: 'commit', 31: 'rollback', 34: 'create_blob', 35: 'open_blob', 36: 'get_segment',
       37: 'put_segment', 38: 'cancel_blob', 39: 'close_blob', 40: 'info_database', 42: 'info_transaction',
       43: 'info_blob', 44: 'batch_segments', 48: 'que_events', 49: 'cancel_events', 56: 'open_blob2',
       57: 'create_blob2', 62: 'allocate_statement', 63: 'execute', 64: 'exec_immediate', 65: 'fetch',
       67: 'free_statement', 68: 'prepare_statement', 69: 'set_cursor', 70: 'info_sql', 76: 'execute2'}
FREI = {1: 'close', 2: 'drop', 4: 'unprepare'}
OP_EVENT = 52
OP_QUE_EVENTS = 48


def aufrufe(datei):
    """(end of the call, sendto/recvfrom, bytes) of each call in one strace file."""
    for zeile in open(datei, errors='replace'):
        m = re.match(r'([\d.]+) (sendto|recvfrom)\(\d+, "((?:\\x[0-9a-f]{2})*)".*<([\d.]+)>$', zeile.strip())
        if m:
            beginn, art, daten, dauer = m.groups()
            yield float(beginn) + float(dauer), art, bytes(int(h, 16) for h in re.findall(r'\\x([0-9a-f]{2})', daten))


def wort(b, i):
    return int.from_bytes(b[i:i + 4], 'big') if i + 4 <= len(b) else None


def text(b, i):
    """A counted string at i, and the position after it (padded to four bytes)."""
    n = wort(b, i) or 0
    return b[i + 4:i + 4 + n], i + 4 + ((n + 3) // 4) * 4


def pakete(b):
    """The names of the client's packets in one send."""
    namen, i = [], 0
    while i + 4 <= len(b):
        op = wort(b, i)
        if op not in OPS:
            i += 4
            continue
        name = OPS[op]
        if op == 67:
            name += '(%s)' % FREI.get(wort(b, i + 8), wort(b, i + 8))
            i += 12
        elif op in (30, 31, 39, 62):
            i += 8
        elif op == 29:
            _, i = text(b, i + 8)
        elif op == 68:
            sql, j = text(b, i + 16)
            _, j = text(b, j)
            i = j + 4
            name += ' "%s"' % sql.decode('utf8', 'replace')[:48]
        elif op in (63, 76):
            _, j = text(b, i + 12)
            i = j + 8
        elif op == 65:
            _, j = text(b, i + 8)
            i = j + 8
        elif op in (40, 70):
            _, j = text(b, i + 12)
            i = j + 4
        elif op == 56:
            _, j = text(b, i + 4)
            i = j + 12
        elif op == 36:
            _, i = text(b, i + 12)
        elif op == OP_QUE_EVENTS:
            _, j = text(b, i + 8)
            i = j + 12
        else:
            i += 4
        namen.append('op_' + name)
    return namen


def main(datei):
    praefix = datei.rsplit('.', 1)[0]
    ankunft = sorted(t for f in glob.glob(praefix + '.*') for t, art, b in aufrufe(f)
                     if art == 'recvfrom' and wort(b, 0) == OP_EVENT)
    haupt = list(aufrufe(datei))
    for k, t0 in enumerate(ankunft):
        danach = [a for a in haupt if a[0] >= t0]
        ende = next((j for j, a in enumerate(danach) if a[1] == 'sendto' and wort(a[2], 0) == OP_QUE_EVENTS), None)
        if ende is None:
            continue
        runden, gesendet, zeilen = 0, [], []
        for _, art, b in danach[:ende]:
            if art == 'sendto':
                gesendet += pakete(b)
            elif gesendet:
                runden += 1
                zeilen.append('  %2d. %s' % (runden, ' + '.join(gesendet)))
                gesendet = []
        print('Ereignis %d: %d Rundreisen' % (k + 1, runden))
        for z in zeilen:
            print(z)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('Aufruf: rundreisen.py STRACE-DATEI.PID')
    main(sys.argv[1])
