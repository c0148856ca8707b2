#!/usr/bin/env python3
"""Hand values of the AASHTO engine's class functions for the table tests:
connection capacity along the three-segment curve (with the hinge height of a
battered column and the facing load clamped at zero), failure-plane angles
and seismic coefficients. Not run by CI."""
import math

d = math.radians
gamma_u = 59.5 / (0.45 * 0.2 * 0.3) * 9.8 / 1000
Wu, Gu, Ht = 0.3, 0.15, 4.0


def curve(N, ip1, ip2, cmin, c, cmax):
    N = max(N, 0.0)
    if N <= ip1:
        t = cmin if ip1 <= 0 else cmin + N * (c - cmin) / ip1
    elif N < ip2:
        t = c + (N - ip1) * (cmax - c) / (ip2 - ip1)
    else:
        t = cmax
    return min(t, cmax)


def tconn(batter, elev, ip1=15, ip2=60, cmin=10, c=20, cmax=26):
    H = Ht
    if batter > 10:
        H = 2 * (Wu - Gu) / math.tan(d(batter))
    return curve((H - elev) * gamma_u * Wu, ip1, ip2, cmin, c, cmax)


cases = [
    ("first segment", 0, 3.2, {}),
    ("second segment", 0, 0.2, {}),
    ("third segment", 0, 0.2, dict(ip2=20)),
    ("capped", 0, 2.4, dict(cmax=15)),
    ("hinge of a 12 degree batter", 12, 0.8, {}),
    ("above the hinge: no facing load", 12, 3.2, {}),
    ("no first segment", 12, 3.2, dict(ip1=0)),
    ("9 degrees: no hinge", 9, 0.8, {}),
]
for name, b, e, kw in cases:
    print(f'{name}: {tconn(b, e, **kw)!r}')


def plane(phi, b, w):
    t, k, s = math.tan(phi - b), 1 / math.tan(phi + w), math.tan(b - w)
    return phi + math.atan((-t + math.sqrt(t * (t + k) * (1 + s * k))) / (1 + s * (t + k)))


print("internal 12 deg batter, phi 34, level:", repr(plane(d(34), 0, d(12))))
print("external 10 deg slope without crest, phi 34, vertical:", repr(plane(d(34), d(10), 0)))
print("conventional level, retained 30:", repr(plane(d(30), 0, 0)), repr(d(60)))
print("khext d=0.05 A=0.3:", repr(0.74 * 0.3 * (0.3 / (0.05 * 39.37)) ** 0.25))
