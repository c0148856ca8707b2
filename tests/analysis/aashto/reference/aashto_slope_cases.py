#!/usr/bin/env python3
"""Back-slope cases of the AASHTO reinforced analysis on the example panel
(design height 4.0 m, B 3.3 m, L 3.0 m, unit depth 0.3 m, retained soil
30 deg / 19 kN/m3, reinforced soil 20 kN/m3, live load 12 kPa) with a 15 deg
slope: the slope height, equivalent slope, pressure height, weights and the
eccentricity of the form each case takes. Not run by CI."""
import math

d = math.radians
tan, sin, cos, atan, sqrt = math.tan, math.sin, math.cos, math.atan, math.sqrt
Ht, B, Wu = 4.0, 3.3, 0.3
L = B - Wu
gr, gb, phib = 20.0, 19.0, d(30)
EVMin, EHMax, LFLS = 1.0, 1.5, 1.75


def case(beta_deg, crest, ql=12.0):
    beta = d(beta_deg)
    boff = crest if beta > 0 else 0.0
    if 2 * Ht < boff:
        ql = 0.0
    hmaxint = tan(beta) * 2 * Ht
    hs = 0.0 if beta == 0 else (tan(beta) * 2 * Ht if crest == 0 else tan(beta) * boff)
    betaib = min(atan(hs / (2 * Ht)), beta) if (beta > 0 and boff > 0) else beta
    hh = tan(beta) * L
    if beta == 0:
        hext = Ht
    elif crest == 0:
        hext = Ht + hh
    elif hs <= hh:
        hext = Ht + hs
    else:
        hext = Ht + hh
    th = math.pi / 2
    if beta == 0:
        Ka = tan(math.pi / 4 - phib / 2) ** 2
    else:
        dl = betaib
        root = sqrt(sin(phib + dl) * sin(phib - betaib) / (sin(th - dl) * sin(th + betaib)))
        Ka = sin(th + phib) ** 2 / (sin(th) ** 2 * sin(th - dl) * (1 + root) ** 2)
    F1 = 0.5 * Ka * gb * hext ** 2
    F2 = ql * Ka * hext
    F1h, F1v, F2h, F2v = cos(betaib) * F1, sin(betaib) * F1, cos(betaib) * F2, sin(betaib) * F2
    V1 = B * gr * Ht
    if beta == 0:
        V2 = V3 = 0.0
    elif crest == 0 or hs > hh:
        V2, V3 = 0.5 * (hext - Ht) * L * gb, 0.0
    else:
        V2, V3 = 0.5 * hs * boff * gb, (L - boff) * hs * gb
    A = EHMax * F1h * hext / 3 + LFLS * F2h * hext / 2
    sv = (V1 + V2 + V3) * EVMin
    if beta == 0:
        form = "level"
        ec = (EHMax * F1 * Ht / 3 + LFLS * F2 * Ht / 2) / (EVMin * V1)
    elif crest == 0:
        form = "no crest"
        ec = (A - EHMax * F1v * B / 2 - EVMin * V2 * (Wu / 2 + L / 6)) / (sv + EHMax * F1v)
    elif hs > hh:
        form = "crest beyond L"
        ec = (A - EHMax * F1v * B / 2 - LFLS * F2v * B / 2 - EVMin * V2 * (Wu / 2 + L / 6)) / (
            sv + EHMax * F1v + LFLS * F2v)
    else:
        form = "crest within L"
        # The slope rises from the back of the units: the triangle's centroid
        # stands 2/3 of the crest offset behind them.
        ec = (A - EHMax * F1v * B / 2 - LFLS * F2v * B / 2 - EVMin * V2 * (Wu / 2 - L / 2 + 2 / 3 * boff)
              - EVMin * V3 * (Wu / 2 + L / 2 - (L - boff) / 2)) / (sv + EHMax * F1v + LFLS * F2v)
    return form, hs, math.degrees(betaib), hext, F2, V1, V2, V3, ec


for beta, crest in [(0, 0), (15, 0), (15, 2.0), (15, 5.0), (15, 9.0)]:
    form, *vals = case(beta, crest)
    print(f'{{"{form}", {beta}, {crest}, ' + ", ".join(repr(v) for v in vals) + "},")
