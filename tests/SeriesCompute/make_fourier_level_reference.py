#!/usr/bin/env python3
"""Writes FourierLevelReference.inc: the first harmonics of long series with
a large level, x(t) = level + cos(2 pi t / N) + 0.5 sin(6 pi t / N) rounded
to doubles, by direct cosine and sine sums over the rounded values at 40
digits (A(j) = 2/N sum x(t) cos(j w t), B(j) = 2/N sum x(t) sin(j w t)).
Run once by hand; the output is committed."""
import math
import os
from mpmath import mp, mpf, cos, sin, pi

mp.dps = 40

cases = [(2000, 1e9, 4), (20000, 1e6, 3)]
out = ['// Reference values computed with mpmath at 40 digits by make_fourier_level_reference.py.',
       '// Generated file: rerun the script instead of editing.', '',
       'struct FourierLevelCase { std::int32_t n; double level; double a[5]; double b[5]; };',
       'static const FourierLevelCase kFourierLevelCases[] = {']
for n, level, harmonics in cases:
    x = [level + math.cos(2 * math.pi * t / n) + 0.5 * math.sin(6 * math.pi * t / n) for t in range(1, n + 1)]
    A, B = [], []
    for j in range(harmonics + 1):
        w = 2 * pi * j / n
        a = sum(mpf(v) * cos(w * t) for t, v in enumerate(x, 1)) * 2 / n
        b = sum(mpf(v) * sin(w * t) for t, v in enumerate(x, 1)) * 2 / n
        if j == 0:
            a /= 2
            b = mpf(0)
        A.append(a)
        B.append(b)
    A += [mpf(0)] * (5 - len(A))
    B += [mpf(0)] * (5 - len(B))
    out.append('    {%d, %r, {%s}, {%s}},' % (n, level, ', '.join(repr(float(v)) for v in A),
                                             ', '.join(repr(float(v)) for v in B)))
out.append('};')
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, 'FourierLevelReference.inc'), 'w') as f:
    f.write('\n'.join(out) + '\n')
