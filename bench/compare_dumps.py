#!/usr/bin/env python3
"""Compares two folders of results-digest dumps (bench_methods_digest --dump),
one file per method line, and prints per (method line, result name) how many
results differ, how many newly fail, how many newly succeed, the largest
relative difference and a few examples. Exit status 1 when anything differs.

A dump line is  METHOD SERIES NAME = v1 v2 ...  or  METHOD SERIES NAME ! CODE;
lines starting with '#' are the digest lines and are not compared."""
import argparse
import filecmp
import math
import os
import sys
from collections import OrderedDict


def parse(line):
    """(key, kind, payload): kind '=' with the value tokens, '!' with the code."""
    parts = line.rstrip('\n').split(' ')
    if len(parts) < 4:
        return None
    return (parts[0], parts[1], parts[2]), parts[3], parts[4:]


def number(token):
    if token == '-':
        return None
    try:
        return float(token)
    except ValueError:
        return None


def relative(a, b):
    """Relative difference of two value tokens (inf when not comparable)."""
    x, y = number(a), number(b)
    if x is None or y is None:
        return math.inf
    if math.isnan(x) or math.isnan(y):
        return 0.0 if math.isnan(x) and math.isnan(y) else math.inf
    if x == y:
        return 0.0
    if math.isinf(x) or math.isinf(y):
        return math.inf
    return abs(x - y) / max(abs(x), abs(y))


class Group:
    def __init__(self):
        self.differ = 0
        self.newly_failing = 0
        self.newly_succeeding = 0
        self.code_changed = 0
        self.only_old = 0
        self.only_new = 0
        self.largest = 0.0
        self.examples = []


def shorten(tokens, position, width=3):
    lo = max(0, position - 1)
    text = ' '.join(tokens[lo:lo + width])
    return ('... ' if lo > 0 else '') + text + (' ...' if lo + width < len(tokens) else '')


def compare_entry(groups, key, old, new, examples):
    method, series, name = key
    group = groups.setdefault((method, name), Group())
    if old is None or new is None:
        if old is None:
            group.only_new += 1
        else:
            group.only_old += 1
        if len(group.examples) < examples:
            group.examples.append('%s: only in %s' % (series, 'new' if old is None else 'old'))
        return
    (okind, ovals), (nkind, nvals) = old, new
    if okind == nkind and ovals == nvals:
        return
    if okind == '=' and nkind == '!':
        group.newly_failing += 1
        note = '%s: now fails with %s' % (series, nvals[0] if nvals else '?')
    elif okind == '!' and nkind == '=':
        group.newly_succeeding += 1
        note = '%s: failed with %s, now %s' % (series, ovals[0] if ovals else '?', shorten(nvals, 0))
    elif okind == '!':
        group.code_changed += 1
        note = '%s: code %s -> %s' % (series, ' '.join(ovals), ' '.join(nvals))
    else:
        group.differ += 1
        worst, where = 0.0, 0
        if len(ovals) != len(nvals):
            worst = math.inf
            where = min(len(ovals), len(nvals))
        for i, (a, b) in enumerate(zip(ovals, nvals)):
            if a != b:
                r = relative(a, b)
                if r > worst or (worst == 0.0 and where == 0):
                    worst, where = r, i
        group.largest = max(group.largest, worst)
        note = '%s: [%d of %d] %s -> %s (rel %.3g)' % (series, where, len(ovals), shorten(ovals, where),
                                                      shorten(nvals, where), worst)
    if len(group.examples) < examples:
        group.examples.append(note)


def raw_lines(path):
    if path is None:
        return
    with open(path, encoding='utf-8', errors='replace') as f:
        yield from f


def compare_files(groups, old_path, new_path, examples):
    """Skips identical files whole, walks the others line by line, parses
    only the lines that differ, and matches by key what does not line up."""
    if old_path and new_path and filecmp.cmp(old_path, new_path, shallow=False):
        return
    pending_old, pending_new = OrderedDict(), OrderedDict()

    def take(line, mine, theirs, old_side):
        if line is None or line.startswith('#') or not line.strip():
            return
        parsed = parse(line)
        if parsed is None:
            return
        key, kind, payload = parsed
        if key in theirs:
            other = theirs.pop(key)
            pair = ((kind, payload), other) if old_side else (other, (kind, payload))
            compare_entry(groups, key, pair[0], pair[1], examples)
        else:
            mine[key] = (kind, payload)

    for a, b in zip_longest_pairs(raw_lines(old_path), raw_lines(new_path)):
        if a == b and not pending_old and not pending_new:
            continue
        take(a, pending_old, pending_new, True)
        take(b, pending_new, pending_old, False)
    for key, value in pending_old.items():
        compare_entry(groups, key, value, None, examples)
    for key, value in pending_new.items():
        compare_entry(groups, key, None, value, examples)


def zip_longest_pairs(a, b):
    sentinel = object()
    while True:
        x = next(a, sentinel)
        y = next(b, sentinel)
        if x is sentinel and y is sentinel:
            return
        yield (None if x is sentinel else x), (None if y is sentinel else y)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('old')
    parser.add_argument('new')
    parser.add_argument('--examples', type=int, default=3)
    args = parser.parse_args()
    names = lambda d: {f for f in os.listdir(d) if f.endswith('.dump')}
    old_files, new_files = names(args.old), names(args.new)
    groups = OrderedDict()
    compared = 0
    for f in sorted(old_files | new_files):
        compare_files(groups, os.path.join(args.old, f) if f in old_files else None,
                      os.path.join(args.new, f) if f in new_files else None, args.examples)
        compared += 1
    changed = [(k, g) for k, g in groups.items()
               if g.differ or g.newly_failing or g.newly_succeeding or g.code_changed or g.only_old or g.only_new]
    if not changed:
        print('no differences (%d dump files compared)' % compared)
        return 0
    print('%-28s %-40s %7s %7s %7s %7s %7s %10s' % ('method line', 'result', 'differ', 'newfail', 'newok',
                                                    'code', 'only', 'largest'))
    totals = [0, 0, 0, 0, 0]
    for (method, name), g in changed:
        only = g.only_old + g.only_new
        print('%-28s %-40s %7d %7d %7d %7d %7d %10.3g' % (method, name, g.differ, g.newly_failing,
                                                         g.newly_succeeding, g.code_changed, only, g.largest))
        for e in g.examples:
            print('      ' + e)
        for i, v in enumerate([g.differ, g.newly_failing, g.newly_succeeding, g.code_changed, only]):
            totals[i] += v
    print('total: %d differ, %d newly failing, %d newly succeeding, %d with another code, %d in one dump only '
          '(%d dump files compared)' % tuple(totals + [compared]))
    return 1


if __name__ == '__main__':
    sys.exit(main())
