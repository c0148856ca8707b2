#!/usr/bin/env python3
"""Seismic active coefficient of the retained soil by the trial wedge, for
reinforced panels of the example wall (design height 4.0 m, bottom layer
3.3 m long, retained soil 30 deg / 19 kN/m3, reinforced soil 34 deg, peak
acceleration 0.3 without deflection) whose slope is too steep for
Mononobe-Okabe. A slope never lowers the coefficient below level ground's
Mononobe-Okabe one (retained soil, wall friction delta_e = phi_b as phi_r
>= phi_b, vertical back), where that one exists, nor below the closed form
on the slope the panel reads (betaib), taken no steeper than phi_b - xi.
An endless slope runs to the wedge's cap, as the farthest crest it reads.
Also whether the slope
note is due: phi_r - arctan(kh_int) < equivalent internal slope. Not run
by CI."""
import math

d = math.radians
tan, sin, cos, atan = math.tan, math.sin, math.cos, math.atan
pi = math.pi
Ht, B, Wu = 4.0, 3.3, 0.3
L = B - Wu
phib, phir, gb = d(30), d(34), 19.0
A = 0.3
kh = (1.45 - A) * A
xi = atan(kh)


def level_mononobe_okabe():
    de = phib
    root = math.sqrt(sin(phib + de) * sin(phib - xi) / cos(de + xi))
    return cos(phib - xi) ** 2 / (cos(xi) * cos(de + xi) * (1 + root) ** 2)


def mononobe_okabe(b):
    """The closed form behind a slope b, no steeper than phib - xi (where the
    root vanishes)."""
    de = phib
    if b >= phib - xi:
        return cos(phib - xi) ** 2 / (cos(xi) * cos(de + xi))
    root = math.sqrt(sin(phib + de) * sin(phib - xi - b) / (cos(de + xi) * cos(b)))
    return cos(phib - xi) ** 2 / (cos(xi) * cos(de + xi) * (1 + root) ** 2)


def wedge(beta_deg, crest, Ht=Ht):
    beta = d(beta_deg)
    boff = crest
    hmaxint = tan(beta) * 2 * Ht
    hs = tan(beta) * 2 * Ht if crest == 0 else tan(beta) * boff
    hh = tan(beta) * L
    if crest == 0:
        hext = Ht + hh
    elif hs <= hh:
        hext = Ht + hs
    else:
        hext = Ht + hh
    bint = beta if (hs >= hmaxint or boff <= 0) else min(atan(hs / (2 * Ht)), beta)
    note = phir - atan(kh) < bint
    # An endless slope reaches the cap, as the farthest crest the wedge
    # reads does: the crest where the slope stands Hw high.
    cap = min(3 * Ht, 35.052)
    Hw = cap if crest == 0 else min(cap, Ht + hs)
    crest_at = (Hw - Ht) / tan(beta) if crest == 0 else boff
    xs = (Hw - hext) / tan(beta)
    rholim = pi / 2 if B >= crest_at else atan(Hw / xs)
    best, found = 0.0, False
    for i in range(1, 901):
        rho = d(i / 10.0)
        if rho > rholim:
            Aw = sin(pi / 2 - rho) * 0.5 * hext ** 2 * cos(beta) / sin(rho - beta)
        else:
            Aw = 0.5 * (Hw / tan(rho)) * Hw - 0.5 * (Hw - hext) * xs
        W = max(0.0, Aw * gb)
        P = W * sin(rho + xi - phib) / cos(xi) / sin((pi / 2 - rho) + phib + beta)
        if math.isnan(P):
            continue
        best = max(best, P) if found else max(0.0, P)
        found = True
    k = best / (0.5 * gb * hext ** 2)
    if phib >= xi:
        k = max(k, level_mononobe_okabe())
    # Nor below the closed form on the slope it reads, betaib, held at most
    # at the limit phib - xi.
    betaib = min(atan(hs / (2 * Ht)), beta) if crest > 0 else beta
    k = max(k, mononobe_okabe(betaib))
    return k, note, math.degrees(rholim)


for beta, crest in [(15, 0.0), (15, 5.0), (12, 2.0)]:
    k, note, rl = wedge(beta, crest)
    print(f"{{{beta}, {crest}, {k!r}, {'true' if note else 'false'}}},  // limit angle {rl:.3f} deg")

# An 18 m panel under a 27 deg slope: the wedge height is capped at 115 ft (35.052 m).
k, note, rl = wedge(27, 0.0, Ht=18.0)
print("capped:", repr(k), note)
