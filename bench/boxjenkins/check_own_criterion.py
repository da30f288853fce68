#!/usr/bin/env python3
"""Checks two outputs of bench_boxjenkins_dump for the fits that changed:
a fit of the same model (the same orders, S, lambda and constant) must
have its own sum of squares (css) lower than or equal to the old one's
(within a relative 1e-12, the rounding of the sum); fits whose chosen
model changed are listed apart, as are new and gone refusals.

    check_own_criterion.py OLD NEW [--list N]
"""
import re
import sys
import collections


def load(path):
    d = collections.OrderedDict()
    for line in open(path):
        parts = line.rstrip('\n').split(' ', 2)
        if len(parts) == 3:
            d[(parts[0], parts[1])] = parts[2]
    return d


def model_of(rest):
    """The model's identity: orders, S, lambda and whether it has a mean."""
    m = re.match(r'(\([^)]*\)\([^)]*\)\S*) lam (\S+)', rest)
    if not m:
        return None
    return m.group(1), m.group(2), ' mu ' in rest


def css_of(rest):
    m = re.search(r' css (\S+)', rest)
    return float(m.group(1)) if m else None


old, new = load(sys.argv[1]), load(sys.argv[2])
limit = int(sys.argv[sys.argv.index('--list') + 1]) if '--list' in sys.argv else 10
counts = collections.Counter()
worse, models, refusals = [], [], []
ratios = collections.defaultdict(list)
for key, o in old.items():
    kind = key[1]
    if kind not in ('bj', 'ar1s', 'arma1s'):
        continue
    n = new.get(key)
    if n is None:
        continue
    counts[kind, 'lines'] += 1
    if o == n:
        continue
    counts[kind, 'changed'] += 1
    if o.startswith('E') or n.startswith('E'):
        refusals.append((key, o[:60], n[:60]))
        continue
    if model_of(o) != model_of(n):
        counts[kind, 'model'] += 1
        models.append((key, model_of(o), model_of(n), css_of(o), css_of(n)))
        continue
    co, cn = css_of(o), css_of(n)
    ratios[kind].append(cn / co if co else 1.0)
    if cn > co * (1 + 1e-12) + 1e-300:
        worse.append((key, co, cn))
        counts[kind, 'worse'] += 1
    elif cn < co:
        counts[kind, 'better'] += 1
    else:
        counts[kind, 'equal'] += 1
for kind in ('bj', 'ar1s', 'arma1s'):
    r = sorted(ratios[kind])
    med = r[len(r) // 2] if r else 1.0
    print('%-7s lines %5d changed %5d: same model %5d (css lower %5d, equal %4d, higher %3d; median new/old %.6f, '
          'lowest %.4f), another model %4d' % (
              kind, counts[kind, 'lines'], counts[kind, 'changed'], len(r), counts[kind, 'better'],
              counts[kind, 'equal'], counts[kind, 'worse'], med, r[0] if r else 1.0, counts[kind, 'model']))
print('fits of the same model whose own sum of squares rose:', len(worse))
for w in worse[:limit]:
    print('  ', *w)
print('changed refusals:', len(refusals))
for r in refusals[:limit]:
    print('  ', *r)
print('changed chosen models:', len(models))
for m in models[:limit]:
    print('  ', *m)
