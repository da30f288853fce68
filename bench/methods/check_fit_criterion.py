#!/usr/bin/env python3
"""Checks two folders of results-digest dumps (bench_methods_digest --dump,
kept by bench/compare-results.sh with KEEP=1) for the fits that changed:
per (method line, series) whose results differ in any way, the fit's own
sum of squared errors over its range (the result "sse") must be lower than
or equal to the old one (within a relative 1e-12, the rounding of the sum).
Prints per method line how many fits changed, how many of them have a
lower, an equal or a higher sum, and lists the higher ones and the changed
refusals.

    check_fit_criterion.py OLD_DIR NEW_DIR [--name sse] [--list N]
"""
import collections
import glob
import os
import sys


def load(folder):
    """{(method, series): {name: payload}} over every dump file."""
    fits = collections.defaultdict(dict)
    for path in sorted(glob.glob(os.path.join(folder, '*.dump'))):
        for line in open(path):
            if line.startswith('#'):
                continue
            parts = line.rstrip('\n').split(' ', 3)
            if len(parts) < 4:
                continue
            fits[parts[0], parts[1]][parts[2]] = parts[3]
    return fits


def first_number(payload):
    tokens = payload.split()
    if len(tokens) < 2 or tokens[0] != '=':
        return None
    try:
        return float(tokens[1])
    except ValueError:
        return None


def main():
    args = sys.argv[1:]
    name = args[args.index('--name') + 1] if '--name' in args else 'sse'
    limit = int(args[args.index('--list') + 1]) if '--list' in args else 10
    old, new = load(args[0]), load(args[1])
    counts = collections.Counter()
    higher, refusals, ratios = [], [], collections.defaultdict(list)
    for key in sorted(old):
        method = key[0]
        if key not in new:
            continue
        counts[method, 'fits'] += 1
        if old[key] == new[key]:
            continue
        counts[method, 'changed'] += 1
        so, sn = first_number(old[key].get(name, '')), first_number(new[key].get(name, ''))
        if so is None or sn is None:
            refusals.append((key, old[key].get(name, '-')[:40], new[key].get(name, '-')[:40]))
            counts[method, 'refusal'] += 1
            continue
        ratios[method].append(sn / so if so else 1.0)
        if sn > so * (1 + 1e-12) + 1e-300:
            higher.append((key, so, sn))
            counts[method, 'higher'] += 1
        elif sn < so:
            counts[method, 'lower'] += 1
        else:
            counts[method, 'equal'] += 1
    for method in sorted({k[0] for k in counts}):
        r = sorted(ratios[method])
        print('%-16s fits %5d changed %5d: %s lower %5d, equal %4d, higher %3d (new/old median %.6f, lowest %.4f, '
              'highest %.6f); changed refusals %d' % (
                  method, counts[method, 'fits'], counts[method, 'changed'], name, counts[method, 'lower'],
                  counts[method, 'equal'], counts[method, 'higher'], r[len(r) // 2] if r else 1.0,
                  r[0] if r else 1.0, r[-1] if r else 1.0, counts[method, 'refusal']))
    print('changed fits whose %s rose: %d' % (name, len(higher)))
    for h in higher[:limit]:
        print('  ', *h)
    print('changed refusals: %d' % len(refusals))
    for r in refusals[:limit]:
        print('  ', *r)
    return 1 if higher else 0


if __name__ == '__main__':
    sys.exit(main())
