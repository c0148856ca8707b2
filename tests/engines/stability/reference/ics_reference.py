#!/usr/bin/env python3
"""Internal compound stability worked out from the formulas, independently of
the C++ code, for the panel of tests/engines/stability/ics_test.cpp: a 3.0 m wall of 15
courses of 0.2 m, batter 4 degrees, a 10 degree slope whose crest is 3.0 m
behind the top units, dead load 5 kPa from 0.5 m, live load 10 kPa from 1.0 m
(each from the back of the top course's units), layers on
courses 2, 6 and 11 (0.4, 1.2 and 2.2 m; 2.2, 2.2 and 2.0 m long).

Prints the values the test compares against. Not run by the test suite.
The case without layers or facing shear: set layers = [] and SHEAR = 0 and
evaluate circles (1, 2, 1), (2, 2, 3), (3, 3, 6) at 1.4 and (2, 2, 3) seismic
at 1.2."""
import math

D = 0.017453292519943295769
# inputs
Ht, Hu, Wu = 3.0, 0.2, 0.3
omega, beta = 4.0 * D, 10.0 * D
crest = 3.0
phi_i, gam_i = 34 * D, 20.5          # reinforced soil
phi_r, gam_r = 28 * D, 18.5          # retained soil
phi_b, f_b = 40, 0.8                 # base soil
Wt = 59.4 / (0.45 * 0.2 * 0.3) * 9.8 / 1000
unit_theta, unit_a, unit_c = 30, 5.0, 30.0
rein = dict(pc=0.85, ltds=40.0 / (1.6 * 1.1 * 1.05), theta=0.0, a=0.0, c=15.0)
layers = [(2, 2.2, 0.4), (6, 2.2, 1.2), (11, 2.0, 2.2)]   # course, width, elevation
dead, dead_off, live, live_off = 5.0, 0.5, 10.0, 1.0
NC = 15
EP, WEDGES, SEARCH, RP = 3, 5, 9, 3
SHEAR = 100
# seismic: peak acceleration 0.3 with no deflection gives kh = A / 2
KH = 0.3 / 2
GOVERN = []

tb, to = math.tan(beta), math.tan(omega)
LP = layers[0][1] - Wu if layers else 0.0
LDP = tb * LP * to / (1 - to * tb)
hbeta = tb * (LP + LDP)
betamax = tb * (LP + LDP + Ht + hbeta)
TBX, TBY = to * (Ht - Hu), Ht
boff = crest if beta > 0 else 0.0
if beta > 0 and boff == 0:
    boff = 2 * Ht
# The ground behind the wall starts at the back of the top course's units
# (where the section drawing starts it and the loads stand from): level over
# the units, up the slope for boff behind that point, level past the crest.
XS = TBX + Wu
CREST = XS + boff if beta > 0 else TBX
Hoff = tb * boff
if not Hoff > 0:
    Hoff = betamax
hs = tb * boff
if hs == 0:
    hs = tb * 2 * Ht
if hs == 0:
    hs = hbeta
LsDP = to * hs
lbeta = min(LP + LDP, LP + LsDP)
hint = min(hbeta, hs)
XEB = lbeta + TBX
XEE = 2 * Ht + TBX


def rise(x):
    """Height of the ground above the wall's top at x."""
    if x <= XS:
        return 0.0
    return (x - XS) * tb if x < CREST else Hoff


# The entry points lie on the ground, from XEB to XEE.
YEB = Ht + rise(XEB)
YMax = Ht + rise(XEE)
DivX = (XEE - XEB) / EP


def y0(c): return (c - 1) * 0.2
def x0(c): return to * y0(c)
def xe(e): return XEB + e * DivX
def ye(e): return Ht + rise(xe(e))


def circle(rp, ep, crs):
    X0, Y0 = x0(crs), y0(crs)
    dx, dy = xe(ep) - X0, ye(ep) - Y0
    chord = math.sqrt(dx * dx + dy * dy)
    slope = dy / dx
    ac = math.atan(slope)
    xm = X0 + chord / 2 * math.cos(ac)
    ym = Y0 + chord / 2 * math.sin(ac)
    rs = -1 / slope
    ra = math.atan(rs)
    inc = chord * (rp - 1) / SEARCH
    xi = abs(math.cos(ra) * inc)
    yi = math.sin(ra) * inc
    xc = X0 - xi
    yc = ym - (xm - X0) * rs - yi
    perp = abs((yc - ym) / math.sin(ra))
    r = math.sqrt(perp ** 2 + (chord / 2) ** 2)
    return dict(X0=X0, Y0=Y0, chord=chord, xi=xi, xc=xc, yc=yc, r=r, XE=xe(ep), YE=ye(ep))


def evaluate(rp, ep, crs, target, verbose=False, seismic=False):
    c = circle(rp, ep, crs)
    t = (c['XE'] - c['X0']) / WEDGES
    xs = [c['X0'] + w * t for w in range(WEDGES + 1)]

    def bot(w):
        if w == 0:
            return 0.0
        d = xs[w] - c['xc']
        return 0.0 if d * d >= c['r'] ** 2 else c['yc'] - math.sqrt(c['r'] ** 2 - d * d)

    def top(x):
        if x < to * Ht:
            return x * math.tan(math.pi / 2 - omega)
        return TBY + rise(x)

    def alpha(w):
        if w == 1:
            return math.atan((bot(1) - c['Y0']) / (xs[1] - c['X0']))
        return math.atan((bot(w) - bot(w - 1)) / (xs[w] - xs[w - 1]))

    FR = FS = DYN = 0.0
    for w in range(1, WEDGES + 1):
        if w == 1:
            area = (top(xs[1]) - bot(1)) / 2 * t
        else:
            area = ((top(xs[w]) - bot(w)) + (top(xs[w - 1]) - bot(w - 1))) / 2 * t
        W = area * (gam_r if xs[w] >= XEB else gam_i)
        # The loads start their offsets behind the top course's units.
        Dl = dead * t if xs[w] >= XS + dead_off else 0.0
        Ql = live * t if xs[w] >= XS + live_off else 0.0
        a = alpha(w)
        # The soil under the slice's base: the reinforced fill in front of
        # XEB, the retained soil behind it, for m-alpha and the resistance
        # alike, in both passes.
        phi = phi_i if xs[w] < XEB else phi_r
        # Bishop's m-alpha: cos(alpha) + sin(alpha) tan(phi) / F.
        m = math.cos(a) + math.sin(a) * math.tan(phi) / target
        if seismic:
            Ql = 0.0
        FR += (W + Ql + Dl) / m * math.tan(phi)
        FS += (W + Ql + Dl) * math.sin(a)
        # seismic moment of the slice about the centre
        if w < WEDGES:
            wh = ((top(xs[w]) - bot(w)) + (top(xs[w + 1]) - bot(w + 1))) / 2
            ym = bot(w) + (bot(w + 1) - bot(w)) / 2
        else:
            wh = top(xs[w]) - bot(w)
            ym = bot(w) + (c['YE'] - bot(w)) / 2
        DYN += (c['yc'] - (wh / 2 + ym)) / c['r'] * W * KH
        if verbose:
            print(f"  w={w} x={xs[w]!r} bot={bot(w)!r} top={top(xs[w])!r} alpha={a!r} W={W!r} Q={Ql} D={Dl}")
    FG = 0.0
    for (course, width, elev) in layers:
        if course < crs:
            continue
        z = 0.0
        if elev - c['Y0'] > 1e-4:
            aa = c['r'] ** 2 - (c['yc'] - elev) ** 2
            if aa > 0:
                z = math.sqrt(aa) - (elev - c['Y0']) * to - c['xi']
        anch = width - (z + Wu) if (z != 0 and width - Wu - z > 0 and c['Y0'] < elev) else 0.0
        ltds = rein['ltds'] if anch > 0 else 0.0
        mid = z + anch / 2 if anch != 0 else 0.0
        xa = mid + to * elev
        if to * Ht > mid:
            yo = xa * math.tan(math.pi / 2 - omega)
        elif mid >= CREST or mid == to * Ht:
            yo = TBY + Hoff
        else:
            yo = rise(xa) + (Ht - c['Y0'])
        po = 2 * rein['pc'] * anch * (yo * gam_i) * math.tan(phi_i)
        for w in range(1, WEDGES + 1):
            la = 0.0
            if not elev >= bot(w) and elev >= bot(w - 1):
                la = alpha(w)
            if la != 0:
                FG += min(ltds, po) * math.cos(la)
                if verbose:
                    print(f"  layer@{elev}: z={z!r} anch={anch!r} ltds={ltds!r} pullout={po!r} slice {w}")
                if anch > 0:
                    GOVERN.append((rp, ep, crs, 'pullout' if po < ltds else 'ltds'))
    if crs == 1:
        cap = math.tan(phi_b * D) * f_b * Ht * Wt * 0.30478512648582745
    else:
        th, a_, cc = unit_theta, unit_a, unit_c
        for (course, width, elev) in layers:
            if course == crs - 1:
                th, a_, cc = rein['theta'], rein['a'], rein['c']
                break
        cap = min(cc, (Ht - c['Y0']) * Wt * 0.30478512648582745 * math.tan(th * D) + a_)
    FF = cap * (c['yc'] - c['Y0']) / c['r']
    den = FS + DYN if seismic else FS
    fs = 0.0 if den == 0 else (FR + FG + SHEAR * FF / 100) / den
    return dict(c, FR=FR, FS=FS, FG=FG, FF=FF, DYN=DYN, fs=fs)


def search(seismic=False):
    target = 1.4
    while True:
        res = []
        for crs in range(1, NC + 1):
            best = (999.0, 0, 0, 0)
            for ep in range(1, EP + 1):
                for rp in range(1, RP + 1):
                    if crs == 1 and rp > 1:
                        continue
                    v = evaluate(rp, ep, crs, target, seismic=seismic)['fs']
                    if v < best[0]:
                        best = (v, crs, ep, rp)
            res.append(best)
        res.sort(key=lambda r: r[0])
        delta = abs(res[0][0] - target)
        used = target
        target = res[0][0]
        if delta <= 0.01:
            return res, used, target


if __name__ == "__main__":
    for (rp, ep, crs) in [(1, 2, 1), (3, 1, 2), (2, 3, 4), (2, 2, 3)]:
        print(f"circle rp={rp} ep={ep} crs={crs} at 1.4")
        v = evaluate(rp, ep, crs, 1.4, verbose=True)
        for k in ('xc', 'yc', 'r', 'FS', 'FR', 'FG', 'FF', 'fs'):
            print(f"  {k} = {v[k]!r}")
    print("pullout governs in", sorted({g[:3] for g in GOVERN if g[3] == 'pullout'})[:3])
    for (rp, ep, crs) in [(3, 3, 6)]:
        print(f"circle rp={rp} ep={ep} crs={crs} at 1.4")
        v = evaluate(rp, ep, crs, 1.4, verbose=True)
        for k in ('xc', 'yc', 'r', 'FS', 'FR', 'FG', 'FF', 'fs'):
            print(f"  {k} = {v[k]!r}")
    for (rp, ep, crs) in [(3, 1, 2)]:
        print(f"seismic circle rp={rp} ep={ep} crs={crs} at 1.2")
        v = evaluate(rp, ep, crs, 1.2, seismic=True)
        for k in ('FS', 'FR', 'FG', 'FF', 'DYN', 'fs'):
            print(f"  {k} = {v[k]!r}")
    for seismic in (False, True):
        res, used, final = search(seismic)
        print("seismic" if seismic else "static", "trial factor of the recorded repetition", repr(used),
              "FSTarget", repr(final))
        for r in res:
            print(f"  {{{r[0]!r}, {r[1]}, {r[2]}, {r[3]}}},")
    # A stronger reinforcement (Tult 400): pullout governs the layer of course 2.
    rein['ltds'] = 400.0 / (1.6 * 1.1 * 1.05)
    GOVERN.clear()
    v = evaluate(3, 1, 2, 1.4)
    print("Tult 400, circle 3,1,2: FG", repr(v['FG']), "fs", repr(v['fs']), GOVERN)
