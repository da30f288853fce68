#!/usr/bin/env python3
"""Checks the searched ceilings of the new-product curve lines of a
results-digest dump folder (bench_methods_digest --dump, kept by
bench/compare-results.sh with KEEP=1) against the least squares of their
own criterion, computed independently of the engine's search: a dense scan
of the ceiling's interval (uniform, and geometric above every value inside
it) and a golden-section refinement of the scan's best points
(tests/SeriesCompute/curve_least_squares.py).

For each fit of the lines gompertz, logistic and probit (default settings:
floor and ceiling computed, the ceiling searched) the fit's own sum of
squared errors ("sse") is compared with the least squares of its curve; for
the optimised curve (new_product) with the least of the three curves'.
Prints per line how many fits lie more than 1e-6, 1e-4 and 1e-2 (relative)
above the least squares, the largest excess with its series, and how many
lie below the scan's least squares by more than 1e-9 (where the scan
missed).

    check_curve_least_squares.py DUMP_DIR [DUMP_DIR ...] [--jobs N] [--every K]
"""
import collections
import math
import multiprocessing
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tests', 'SeriesCompute'))
sys.path.insert(0, HERE)
from curve_least_squares import least_squares  # noqa: E402
from check_fit_criterion import load  # noqa: E402

CURVES = {'gompertz': (1,), 'logistic': (2,), 'probit': (3,), 'new_product': (1, 2, 3)}


def numbers(payload):
    tokens = payload.split()
    if not tokens or tokens[0] != '=':
        return None
    return [None if t == '-' else float(t) for t in tokens[1:]]


def task(item):
    (method, series), fields = item
    line = method.split('/')[0]
    values, origins, sse = (numbers(fields.get(k, '')) for k in ('values', 'origins', 'sse'))
    if values is None or origins is None or sse is None:
        return method, series, None, None
    data = [v for v, o in zip(values, origins) if o == 1]
    best = math.inf
    for curve in CURVES[line]:
        _, value = least_squares(data, curve, uniform=1000, depth=1e-9, ratio=1.06)
        best = min(best, value)
    return method, series, sse[0], best


def main():
    args = sys.argv[1:]
    jobs = int(args[args.index('--jobs') + 1]) if '--jobs' in args else 2
    every = int(args[args.index('--every') + 1]) if '--every' in args else 1
    folders = [a for i, a in enumerate(args) if not a.startswith('--') and (i == 0 or args[i - 1] not in ('--jobs', '--every'))]
    for folder in folders:
        fits = load(folder)
        items = [(k, v) for k, v in sorted(fits.items()) if k[0].split('/')[0] in CURVES]
        items = items[::every]
        with multiprocessing.Pool(jobs) as pool:
            results = pool.map(task, items, chunksize=8)
        per = collections.defaultdict(list)
        for method, series, sse, best in results:
            if sse is None or not math.isfinite(best):
                continue
            excess = (sse - best) / best if best > 0 else (0.0 if sse <= 1e-300 else math.inf)
            per[method].append((excess, series, sse, best))
        print(folder)
        for method in sorted(per):
            r = per[method]
            worst = max(r)
            print('  %-22s fits %4d  above by >1e-6 %4d  >1e-4 %4d  >1e-2 %4d  largest %.3g (%s: %.10g against %.10g)'
                  '  below the scan by >1e-9 %d' % (
                      method, len(r), sum(e > 1e-6 for e, *_ in r), sum(e > 1e-4 for e, *_ in r),
                      sum(e > 1e-2 for e, *_ in r), worst[0], worst[1], worst[2], worst[3],
                      sum(e < -1e-9 for e, *_ in r)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
