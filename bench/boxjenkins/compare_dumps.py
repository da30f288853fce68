#!/usr/bin/env python3
"""Compares two outputs of bench_boxjenkins_dump line by line: per kind of
line (bj, t, lb, ses24, ...) how many lines changed; with kinds named after
the two files, the first changed lines of those kinds, old and new.

    compare_dumps.py OLD NEW [KIND ...]
"""
import sys, collections, re
def load(p):
    d = collections.OrderedDict()
    for line in open(p):
        sid, kind, rest = (line.rstrip('\n').split(' ', 2) + [''])[:3]
        d[(sid, kind)] = rest
    return d
old, new = load(sys.argv[1]), load(sys.argv[2])
keys = list(old.keys()) + [k for k in new if k not in old]
bykind = collections.Counter(); changed = collections.defaultdict(list)
for k in keys:
    bykind[k[1]] += 1
    if old.get(k) != new.get(k):
        changed[k[1]].append(k)
for kind in bykind:
    print(kind, 'lines', bykind[kind], 'changed', len(changed[kind]))
def summary(kind, n=8):
    for k in changed[kind][:n]:
        print(' ', k[0], kind, '\n    old:', old.get(k), '\n    new:', new.get(k))
if len(sys.argv) > 3:
    for kind in sys.argv[3:]:
        summary(kind, 12)
