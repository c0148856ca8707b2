#!/usr/bin/env python3
"""Hand-worked BS 8006 examples, computed step by step from the design
formulas with plain double-precision Python. Writes the expected results and
calculation lines that tests/analysis/bs8006/bs8006_worked_example_test.cpp checks:

    python3 tests/analysis/bs8006/reference/bs8006_reference.py > tests/analysis/bs8006/bs8006_reference_values.h

Documentation only: the tests never run it.
"""

import math

DEG = 57.295779513082320877
RAD = math.pi / 180

# Default partial factors (A, B, C), the values a wall starts with.
F = dict(
    fn3=1.1,
    fmsPhiA=1, fmsPhiB=1, fmsPhiC=1, fmscA=1.6, fmscB=1.6, fmscC=1,
    fmscuA=1, fmscuB=1, fsA=1.3, fsB=1.3, fpA=1.3, fpB=1.3,
    fmsbcA=1.35, fmsbcB=1.35,
    ffsrA=1.5, ffsrB=1, ffsrC=1, ffsbA=1.5, ffsbB=1, ffsbC=1,
    ffseA=1.5, ffseB=1.5, ffseC=1, fqoA=1.5, fqoB=0, fqoC=0,
    fqbA=1.5, fqbB=1.5, fqbC=0, fdoA=1.2, fdoB=0, fdoC=0, fdbA=1.2, fdbB=1.2, fdbC=0,
    ffbr1A=1.2, ffbr1B=1, ffbr1C=1, ffEQ=1, fmsbcEQ=1.3, ffscombEQ=1.2,
)


def example_inputs():
    """The block-unit wall shared by the examples (see the C++ fixture)."""
    return dict(
        unit=dict(height=0.2, depth=0.3, width=0.45, mass=40.0, batter=5.0, coping=0.1,
                  shear=10.0, maxshear=11.0, shearangle=25),
        soils=dict(reinforced=(32, 19.0, 2.0, 20.0), retained=(28, 18.0, 0.0, 0.0),
                   foundation=(30, 20.0, 3.0, 40.0), base=(34, 21.0, 0.0, 0.0)),
        panel=dict(top=3.1, bottom=0.0, baseLeft=0.4, baseRight=0.5, slope=15.0, crest=1.0,
                   live=10.0, liveOffset=1.5, dead=5.0, deadOffset=0.5),
        # elevation, width, course
        layers=[(0.4, 2.4, 2), (1.2, 2.4, 6), (2.2, 1.5, 11)],
        rein=dict(tult=40.0, rfw=1.05, rfd=1.1, rfid=1.15, rfcr=1.6, fs=1.0, sliding=0.8, pullout=0.85,
                  a1=8.0, n1=10.0, n2=30.0, c=14.0, cmax=20.0),
        baseRein=None,  # sliding coefficient of a reinforcement marked for the base
        shortTerm=True, copingInHeight=False, baseThickness=0.15,
        seismic=False, accel=0.0, deflect=0.0,
    )


class Recorder:
    def __init__(self):
        self.results = []  # (term, layer, course, seismic, value)
        self.lines = []    # (eq, term, layer, course, seismic, value)

    def r(self, term, value, layer=-1, course=0, seismic=False):
        self.results.append((term, layer, course, seismic, value))

    def c(self, eq, term, value, layer=-1, course=0, seismic=False):
        self.lines.append((eq, term, layer, course, seismic, value))


def common(x, rec, layers_present):
    u = x["unit"]; p = x["panel"]
    g = {}
    g["Wu"] = u["depth"]
    g["gamma_c"] = u["mass"] / (u["width"] * u["height"] * u["depth"]) * 9.8 / 1000
    g["omegaface"] = u["batter"] * RAD
    g["omega"] = g["omegaface"] if u["batter"] > 20 else 0.0
    g["theta"] = math.pi / 2 + g["omega"]
    pr, gr, cr, ur = x["soils"]["reinforced"]
    pb, gb, cb, ub = x["soils"]["retained"]
    pf, gf, cf, uf = x["soils"]["foundation"]
    pl = x["soils"]["base"][0]
    g.update(phi_r=pr * RAD, phi_b=pb * RAD, phi_f=pf * RAD, phi_l=pl * RAD,
             gamma_r=gr, gamma_b=gb, gamma_f=gf, cPr=cr, cPf=cf, cur=ur, cuf=uf)
    g["au"] = u["shear"]; g["amax"] = u["maxshear"]; g["lamda_u"] = u["shearangle"] * RAD
    t = math.tan(g["phi_f"])
    g["Nq"] = math.exp(math.pi * t) * math.tan(math.pi / 4 + g["phi_f"] / 2) ** 2
    g["Nc"] = (g["Nq"] - 1) / t if g["phi_f"] != 0 else math.pi + 2
    g["Ngamma"] = 2 * (g["Nq"] + 1) * t
    height = p["top"] - p["bottom"]
    g["height"] = height
    g["H1"] = height if x["copingInHeight"] else height - u["coping"]
    H1 = g["H1"]
    g["beta"] = p["slope"] * RAD
    g["boffset"] = p["crest"] if g["beta"] > 0 else 0.0
    g["hmaxint"] = 2 * H1 * math.tan(g["beta"])
    if g["beta"] != 0:
        g["hs"] = math.tan(g["beta"]) * g["boffset"] if p["crest"] != 0 else 2 * H1 * math.tan(g["beta"])
    else:
        g["hs"] = 0.0
    g["betaI"] = g["beta"] if g["hs"] >= g["hmaxint"] else math.atan(g["hs"] / (2 * H1))
    g["Ww"] = H1 * g["gamma_c"] * g["Wu"]
    g["qd"] = 0.0 if p["deadOffset"] > 2 * H1 else p["dead"]
    g["ql"] = 0.0 if p["liveOffset"] > 2 * H1 else p["live"]
    A = x["accel"]; d = x["deflect"] * 39.37
    g["Khext"] = 0.74 * A * (A / d) ** 0.25 if d > 0 else A / 2
    g["delta_e"] = min(g["phi_r"], g["phi_b"])
    g["p"] = 2 / 3 * g["phi_r"]
    g["L"] = x["layers"][0][1] if layers_present else g["Wu"]
    L = g["L"]
    # The ground and any slope start at the back of the facing units (Wu
    # behind the face at the top), and the crest distance counts from there:
    # the slope's rise at the block's back is over the block's top behind
    # the units only.
    g["hh"] = math.tan(g["beta"]) * max(0.0, L - g["Wu"])
    # The block weighs over its own length, however short.
    g["B"] = L
    # The live load on the level ground behind a crest over the block; none
    # on the block when the crest is beyond it, nor under an endless slope,
    # which has no level ground: it stands behind the block, as the
    # farthest crest puts it.
    if g["beta"] > 0:
        g["L1"] = 0.0 if g["boffset"] == 0 else max(0.0, (L - g["Wu"]) - g["boffset"])
    else:
        g["L1"] = L
    th, pb_, de, be = g["theta"], g["phi_b"], g["delta_e"], g["betaI"]
    gam = (1 + math.sqrt(math.sin(pb_ + de) * math.sin(pb_ - be) / (math.sin(th - de) * math.sin(th + be)))) ** 2
    level = math.tan(math.pi / 4 - pb_ / 2) ** 2
    if g["beta"] == 0:
        g["Kab"] = level
    else:
        # A slope never pushes less than level ground (Rankine).
        g["Kab"] = max(math.sin(th + pb_) ** 2 / (math.sin(th) ** 2 * math.sin(th - de) * gam), level)
    g["Ht"] = min(H1 + g["hh"], H1 + g["hs"])
    for eq, v in [(19, g["phi_r"] * F["fmsPhiA"] * DEG), (20, g["phi_b"] * F["fmsPhiA"] * DEG),
                  (21, g["phi_f"] * F["fmsPhiA"] * DEG), (5, H1), (10, g["hh"]), (8, g["hs"]),
                  (9, g["hmaxint"]), (11, g["B"]), (12, g["betaI"] * DEG), (13, g["ql"]), (14, g["qd"]),
                  (17, g["delta_e"] * DEG), (18, g["p"] * DEG), (22, g["betaI"] * DEG), (23, g["Kab"]),
                  (6, g["Ht"])]:
        rec.c(eq, "", v)
    hemb = abs(min(p["baseLeft"], p["baseRight"]) - p["bottom"])
    g["hembRatio"] = hemb / (g["H1"] - hemb)
    return g


def plane(phi, delta, beta, omega):
    t = math.tan(phi - beta); k = 1 / math.tan(phi + omega); m = math.tan(delta - omega)
    return phi + math.atan((-t + math.sqrt(t * (t + k) * (1 + m * k))) / (1 + m * (t + k)))


def bearing(q, width):
    return 0.0 if width <= 0 else q


def width_of(w):
    """An effective width: a resultant outside the base leaves none."""
    return max(w, 0.0)


def bearing_ratio(capacity, pressure, width):
    """No width is no pressure, no capacity and a failing ratio of 0."""
    return 0.0 if width <= 0 else capacity / pressure


def fos(ratio, none=False):
    """A factor of safety: none, or a negative quotient, is a failing 0."""
    return 0.0 if none or ratio < 0 else ratio


def reinforced(x):
    rec = Recorder()
    g = common(x, rec, True)
    H1, L, B, L1 = g["H1"], g["L"], g["B"], g["L1"]
    Wu, Kab, cosI, sinI = g["Wu"], g["Kab"], math.cos(g["betaI"]), math.sin(g["betaI"])
    layers = x["layers"]; n = len(layers); rn = x["rein"]; p = x["panel"]
    rec.r("Hemb", g["hembRatio"])
    rec.r("L/H Ratio", min(w for _, w, _ in layers) / H1)
    rec.r("L", min(w for _, w, _ in layers))
    ai = plane(g["phi_r"], 2 / 3 * g["phi_r"], g["betaI"], g["omegaface"])
    rec.c(2, "", ai * DEG)
    la = 999
    for e, w, _ in layers:
        la = min(la, w - (e * math.tan(math.pi / 2 - ai) - e * math.tan(g["omegaface"]) + Wu))
    rec.r("La", la)
    if n > 1:
        s = max(layers[0][0], g["height"] - x["unit"]["coping"] - layers[-1][0])
        for j in range(1, n):
            s = max(s, layers[j][0] - layers[j - 1][0])
        rec.r("Rs", s)
    Ht, gb, gr = g["Ht"], g["gamma_b"], g["gamma_r"]
    ph = 0.5 * Kab * gb * Ht ** 2 * cosI
    pqlh = Kab * g["ql"] * Ht * cosI
    pqdh = Kab * g["qd"] * Ht * cosI
    V1 = gr * H1 * B
    hs, hh, bo = g["hs"], g["hh"], g["boffset"]
    # The slope's soil on the block, with its levers from the base centre
    # (positive behind it). The slope starts at xs = Wu behind the face, its
    # crest at xs + bo: a crest beyond the block or none leaves a triangle
    # from xs rising to hh at the back (centroid two thirds of the way); a
    # crest over the block a triangle from xs to hs at the crest and a level
    # strip hs high from the crest to the back.
    xs = min(Wu, L)
    if bo <= 0 or hs > hh:
        V2, V3 = 0.5 * gr * (L - xs) * hh, 0.0
        arm2, arm3 = xs + 2 / 3 * (L - xs) - L / 2, 0.0
    else:
        xc = xs + bo
        V2, V3 = 0.5 * gr * bo * hs, gr * (L - xc) * hs
        arm2, arm3 = xs + 2 / 3 * bo - L / 2, (xc + L) / 2 - L / 2
    phi_p = min(g["phi_r"], g["phi_f"]); cP = min(g["cPr"], g["cPf"]); cu = min(g["cur"], g["cuf"])
    aP = x["baseRein"] or 0.0
    # A dead load that starts on the block bears on it from there to the
    # back; its thrust behind the block acts wherever it starts.
    # Every offset counts from the back of the facing units at the top.
    start = max(0.0, p["deadOffset"])
    Ld = max(0.0, L - g["Wu"] - start) if g["qd"] > 0 else 0.0
    # The live load likewise, from where it starts or from the crest.
    Ll = min(L1, max(0.0, L - g["Wu"] - max(0.0, p["liveOffset"]))) if g["ql"] > 0 else 0.0
    # A bridge abutment: the part of its pad (b wide, centred d behind the
    # facing units) over the block weighs there, at its lever from the base
    # centre; its shear pushes at the pad's level: the ground under its
    # centre, the slope's rise d behind the units' back (an endless slope or
    # a crest beyond d) or hs behind a crest nearer than d.
    ab = x.get("abutment")
    Wpad = armPad = FL = levPad = 0.0
    if ab:
        b, d, SL, FL = ab
        c = g["Wu"] + d
        if b > 0:
            front = min(max(c - b / 2, 0.0), L); back = min(max(c + b / 2, 0.0), L)
            Wpad = SL * (back - front) / b if back > front else 0.0
            armPad = (front + back) / 2 - L / 2
        else:
            Wpad = SL if 0 <= c <= L else 0.0
            armPad = c - L / 2
        endless = g["beta"] > 0 and bo == 0
        levPad = H1 + (math.tan(g["beta"]) * max(0.0, d) if endless or bo > d else hs)
    Pd = {}; Rv = {}; Rr = {}; R = {}; Rv0 = {}
    for X in "ABC":
        Pd[X] = ph * F["ffse" + X] + pqlh * F["fqb" + X] + pqdh * F["fdb" + X]
        Rv[X] = (V1 * F["ffsr" + X] + (V2 + V3) * F["ffsb" + X] + g["ql"] * F["fqo" + X] * Ll
                 + g["qd"] * F["fdo" + X] * Ld)
        Rv0[X] = Rv[X]
        # The shear never acts without the bank seat's weight: both with the
        # bank seat's factor.
        Pd[X] += FL * F["ffbr1" + X]
        Rv[X] += Wpad * F["ffbr1" + X]
        Rr[1, X] = math.tan(phi_p) / F["fmsPhi" + X] * Rv[X] + cP * L / F["fmsc" + X]
        Rr[2, X] = math.tan(phi_p) * aP / F["fmsPhi" + X] * Rv[X] + 1.0 * cP * L / F["fmsc" + X]
        Rr[3, X] = cu / F["fmsPhi" + X] * L
        Rr[4, X] = aP * 1.0 * cu / F["fmsPhi" + X] * L
        for i in range(1, 5):
            R[i, X] = Rr[i, X] / Pd[X]
    used = [1] + ([2] if aP != 0 else []) + ([3] + ([4] if aP != 0 else []) if x["shortTerm"] else [])
    for i in used:
        rec.r("CDRsl%dA" % i, R[i, "A"]); rec.r("CDRsl%dB" % i, R[i, "B"])
    for eq, v in [(62, ph), (63, pqlh), (64, pqdh), (65, V1), (66, V2), (67, V3)]:
        rec.c(eq, "", v)

    def loads(i):
        for k, X in enumerate("ABC"):
            rec.c(68 + k, "CDRsl%d%s" % (i, X), Pd[X])
        for k, X in enumerate("ABC"):
            rec.c(71 + k, "CDRsl%d%s" % (i, X), Rv[X])

    def resist(i, first, ratio):
        rec.c(first, "CDRsl%dA" % i, Rr[i, "A"]); rec.c(ratio, "CDRsl%dA" % i, R[i, "A"])
        rec.c(first + 1, "CDRsl%dB" % i, Rr[i, "B"]); rec.c(ratio + 1, "CDRsl%dB" % i, R[i, "B"])
        rec.c(first + 2, "CDRsl%dC" % i, Rr[i, "C"])
    loads(1)
    if aP: loads(2)
    resist(1, 75, 87)
    if aP: resist(2, 78, 89)
    if x["shortTerm"]:
        loads(3)
        if aP: loads(4)
        resist(3, 81, 91)
        if aP: resist(4, 84, 93)
    e = {}; ot = {}; M0 = {}; V0 = {}

    def pads(X):
        """The factors the pad may weigh with: the bank seat's, and the larger of it and
        that of a load on the block."""
        return (max(F["fqo" + X], F["ffbr1" + X]), F["ffbr1" + X])

    def ecc(X, f, shear):
        """The eccentricity with the pad's weight at factor f (0: not there yet) and its
        shear, which acts only with the pad."""
        w = Wpad * f
        m = FL * F["ffbr1" + X] * levPad if shear else 0.0
        return (M0[X] + m - w * armPad) / (V0[X] + w)

    def cases(X):
        """The cases that can occur: the pad with and without its shear, at each of its
        factors, and neither (the wall before the bank seat)."""
        return [(f, shear) for f in pads(X) for shear in (True, False)] + [(0.0, False)]
    for X in "ABC":
        M0[X] = (ph * F["ffse" + X] * H1 / 3 + pqlh * F["fqb" + X] * H1 / 2 + pqdh * F["fdb" + X] * H1 / 2
                 - F["ffsb" + X] * (V2 * arm2 + V3 * arm3))
        V0[X] = (V1 + V2 + V3) * F["ffsr" + X] + F["fqo" + X] * Ll * g["ql"] + F["fdo" + X] * Ld * g["qd"]
        e[X] = M0[X] / V0[X]
        if ab:
            # The case that puts the resultant farthest from the centre
            # governs (the first of equals).
            es = [ecc(X, f, shear) for f, shear in cases(X)]
            e[X] = es[0]
            for c in es[1:]:
                if abs(c) > abs(e[X]):
                    e[X] = c
        ot[X] = (L / 4) / abs(e[X])  # the size counts, on either side of the centre
    rec.c(95, "", L / 4)
    for k, X in enumerate("ABC"):
        rec.c(96 + 2 * k, "CDRot" + X, e[X]); rec.c(97 + 2 * k, "CDRot" + X, ot[X])
    for X in "ABC":
        rec.r("CDRot" + X, ot[X])
    for kind, coh in (("lt", g["cPf"]), ("st", g["cuf"])):
        if kind == "st" and not x["shortTerm"]:
            continue
        # Each case: (effective width, capacity, ratio). With an abutment its
        # weight and its shear may each be absent: the least ratio governs.
        def case(X, ex, rv):
            lp = width_of(L - 2 * abs(ex))
            qu = 0.0 if lp <= 0 else coh * g["Nc"] + 0.5 * lp * g["gamma_f"] * g["Ngamma"]
            qrx = 0.0 if lp <= 0 else rv / lp
            return (lp, qu, bearing_ratio(qu, qrx * F["fmsbc" + X], lp))
        LP = {}; q = {}; r = {}
        for X in "AB":
            if ab:
                each = [case(X, ecc(X, f, shear), Rv0[X] + Wpad * f) for f, shear in cases(X)]
            else:
                each = [case(X, e[X], Rv[X])]
            least = each[0]
            for c in each[1:]:
                if c[2] < least[2]:
                    least = c
            LP[X], q[X], r[X] = least
        base = 114 if kind == "lt" else 110
        rec.c(105, "CDRbc%sA" % kind, LP["A"]); rec.c(106, "CDRbc%sB" % kind, LP["B"])
        if kind == "st":
            pass
        rec.c(base, "CDRbc%sA" % kind, q["A"]); rec.c(base + 1, "CDRbc%sA" % kind, r["A"])
        rec.c(base + 2, "CDRbc%sB" % kind, q["B"]); rec.c(base + 3, "CDRbc%sB" % kind, r["B"])
        rec.r("CDRbc%sA" % kind, r["A"]); rec.r("CDRbc%sB" % kind, r["B"])
    th, pr = g["theta"], g["phi_r"]
    if th * DEG == 90:
        Kaint = math.tan(math.pi / 4 - pr / 2) ** 2
    else:
        Kaint = math.sin(th + pr) ** 2 / (math.sin(th) ** 3 * (1 + math.sin(pr) / math.sin(th)) ** 2)
    rec.c(174, "", Kaint)

    ql, qd = g["ql"], g["qd"]
    Lej = []; TA = []; TB = []; tcA = []; tcB = []; nwA = []; nwB = []; qdas = []
    T0A = []; T0B = []; pads = []
    for j, (E, W, _) in enumerate(layers):
        z = H1 - E
        if n == 1:
            Sv = H1
        elif j == 0:
            Sv = (E + layers[1][0]) / 2
        elif j == n - 1:
            Sv = (E - layers[j - 1][0]) / 2 + z
        else:
            Sv = (layers[j + 1][0] - layers[j - 1][0]) / 2
        rec.c(118, "", E, j); rec.c(119, "", Sv, j)
        # How far the layer reaches behind the back of the units at the top.
        reach = W - g["Wu"] - math.tan(g["omega"]) * (H1 - E)
        qdl = qd if reach > max(0.0, p["deadOffset"]) else 0.0
        # The vertical stress takes each load over the part of the layer
        # behind the units it covers, spread over all of that part.
        def spread(q, offset):
            if reach <= 0:
                return 0.0
            covered = max(0.0, reach - max(0.0, offset))
            return q if covered >= reach else q * covered / reach
        qls, qds = spread(ql, p["liveOffset"]), spread(qd, p["deadOffset"])
        Tp = {}; nw = {}
        # The slope's fill on the block, as its average over the block: it
        # weighs with ffsb and pushes as a surcharge with ffse.
        qs = (V2 + V3) / L
        for X in "AB":
            sig = F["ffsr" + X] * gr * z + F["fqo" + X] * qls + F["fdo" + X] * qds + F["ffsb" + X] * qs
            h = F["ffse" + X] * gb * z + 3 * (F["fqb" + X] * ql + F["fdb" + X] * qd) + 3 * F["ffse" + X] * qs
            # (L - 2e) / L: none left is no width, no stress, and the
            # layer's checks under X fail with 0.
            share = 1 - (z / L) ** 2 * Kab * h / (3 * sig)
            nw[X] = share <= 0
            Tp[X] = 0.0 if nw[X] else Kaint * Sv * sig / share
        nwA.append(nw["A"]); nwB.append(nw["B"])
        rec.c(120, "CDRtoA", Tp["A"], j); rec.c(121, "CDRtoB", Tp["B"], j)
        Ts = {"A": 0.0, "B": 0.0}; Tf = {"A": 0.0, "B": 0.0}
        if ab:
            b, d, SL, FL = ab
            d = Wu + d  # the pad's centre from the face: d counts from the units' back
            t = math.tan(math.pi / 4 - pr / 2)
            # A 2:1 spread from the pad's own width b, centred d behind the
            # face: z + b until it meets the face at z = 2d - b, then
            # (z + b)/2 + d; the shear reaches (d + b/2) tan(45 + phi/2). The
            # form with b and d exchanged gives more for a pad nearer the face
            # than its width: each combination takes the larger force.
            # The pad's weight comes with its shear, at its worse factor here:
            # the larger of the bank seat's and a load on the block's.
            def spread(D, Q):
                ts = {X: Kaint * Sv * max(F["fqo" + X], F["ffbr1" + X]) * SL / D for X in "AB"}
                tf = {X: max(0.0, 2 * Sv * F["ffbr1" + X] * FL * Q * (1 - z * Q)) for X in "AB"}
                return D, Q, ts, tf
            own = spread(z + b if z <= 2 * d - b else (z + b) / 2 + d, t / (d + b / 2))
            swapped = spread(z + d if z <= 2 * b - d else (z + d) / 2 + b, t / (d / 2 + b))
            pick = {X: swapped if swapped[2][X] + swapped[3][X] > own[2][X] + own[3][X] else own for X in "AB"}
            Ts = {X: pick[X][2][X] for X in "AB"}
            Tf = {X: pick[X][3][X] for X in "AB"}
            rec.c(124, "", pick["A"][0], j)
            rec.c(125, "CDRtoA", Ts["A"], j); rec.c(126, "CDRtoB", Ts["B"], j)
            rec.c(127, "", pick["A"][1], j)
            rec.c(128, "CDRtoA", Tf["A"], j); rec.c(129, "CDRtoB", Tf["B"], j)
        # No cohesion term: the fill's cohesion is a strength, not a load.
        T = {X: (Tp[X] + Ts[X] + Tf[X]) / x.get("RC", 1.0) for X in "AB"}
        TA.append(T["A"]); TB.append(T["B"])
        # The wall before the bank seat: no strip load, no shear.
        T0 = {X: Tp[X] / x.get("RC", 1.0) for X in "AB"}
        T0A.append(T0["A"]); T0B.append(T0["B"])
        rec.c(132, "CDRtoA", T["A"], j); rec.c(133, "CDRtoB", T["B"], j)
        f = rn["rfw"] * rn["rfd"] * rn["rfid"] * rn["rfcr"] * rn["fs"]
        TD = rn["tult"] / f if f != 0 else rn["tult"]
        to = {X: fos(TD / (T[X] * F["fn3"]), nw[X]) for X in "AB"}
        rec.c(135, "", rn["tult"], j); rec.c(134, "", TD, j)
        rec.c(136, "CDRtoA", to["A"], j); rec.c(137, "CDRtoB", to["B"], j)
        rec.r("CDRtoA", to["A"], j); rec.r("CDRtoB", to["B"], j)
        # The inertia share takes the length as it is; the pullout none in
        # front of the failure plane.
        Lej.append(W - E * math.tan(math.pi / 4 - pr / 2) + E * math.tan(g["omega"]))
        le = max(0.0, Lej[-1])  # no anchorage in front of the failure plane
        rec.c(138, "", le, j)
        mu = math.tan(pr) * rn["pullout"] / F["fmsPhiA"]
        # The dead load holds down only the part of the anchored length
        # (the layer's last le) that it covers.
        covered = max(0.0, reach - max(reach - le, max(0.0, p["deadOffset"])))
        qda = 0.0 if le <= 0 else (qdl if covered >= le else qdl * covered / le)
        qdas.append(qda)
        # An abutment's pad over the anchored length (the pad centred d
        # behind the units' back, b wide), at the bank seat's factor.
        pad = 0.0
        if ab and le > 0:
            b, d, SL, _ = ab
            lo, hi = reach - le, reach
            if b > 0:
                pad = SL * max(0.0, min(hi, d + b / 2) - max(lo, d - b / 2)) / b
            else:
                pad = SL if lo <= d <= hi else 0.0
        pads.append(pad)
        qp = pad / le if le > 0 else 0.0
        soil = {X: F["ffsr" + X] * gr * z + F["fdo" + X] * qda for X in "AB"}
        Ap = {X: mu * le * (soil[X] + F["ffbr1" + X] * qp) / (F["fp" + X] * F["fn3"]) * 2 for X in "AB"}
        po = {X: fos(Ap[X] / T[X], le <= 0 or nw[X]) for X in "AB"}
        Td = dict(T)
        if ab and le > 0:
            # The wall before the bank seat governs where it leaves less.
            for X in "AB":
                if nw[X]:
                    continue
                A0 = mu * le * soil[X] / (F["fp" + X] * F["fn3"]) * 2
                r0 = fos(A0 / T0[X])
                if r0 < po[X]:
                    Ap[X], Td[X], po[X] = A0, T0[X], r0
        rec.c(132, "CDRpoA", Td["A"], j); rec.c(133, "CDRpoB", Td["B"], j)
        rec.c(139, "CDRpoA", Ap["A"], j); rec.c(141, "CDRpoB", Ap["B"], j)
        rec.c(140, "CDRpoA", po["A"], j); rec.c(142, "CDRpoB", po["B"], j)
        rec.r("CDRpoA", po["A"], j); rec.r("CDRpoB", po["B"], j)
        l1 = math.atan((rn["c"] - rn["a1"]) / rn["n1"])
        l2 = math.atan((rn["cmax"] - rn["c"]) / (rn["n2"] - rn["n1"])) if rn["n1"] != rn["n2"] else 0.0
        a2 = rn["c"] - math.tan(l2) * rn["n1"]
        Wwj = z * Wu * g["gamma_c"]
        lam, acs = (l1, rn["a1"]) if Wwj <= rn["n1"] else (l2, a2)
        cap = math.tan(lam) * Wwj + acs
        tcA.append(cap / F["fsA"]); tcB.append(cap / F["fsB"])
        rec.c(143, "", Wwj, j); rec.c(145, "", acs, j)
        rec.c(146, "CDRcsA", tcA[j], j); rec.c(147, "CDRcsB", tcB[j], j)
        cs = {"A": fos(tcA[j] / T["A"], nw["A"]), "B": fos(tcB[j] / T["B"], nw["B"])}
        rec.c(148, "CDRcsA", cs["A"], j); rec.c(149, "CDRcsB", cs["B"], j)
        rec.r("CDRcsA", cs["A"], j); rec.r("CDRcsB", cs["B"], j)
        hj = Ht - E
        Psh = 0.5 * Kab * gb * hj ** 2 * cosI
        Pqlh = Kab * ql * hj * cosI
        Pqdh = Kab * qd * hj * cosI
        # The dead thrust with the dead load's factor behind the block; each
        # surcharge weighs where it stands on the block, with its own factor.
        Ps = {X: Psh * F["ffse" + X] + Pqlh * F["fqb" + X] + Pqdh * F["fdb" + X] for X in "AB"}
        Rvs = {X: gr * z * B * F["ffsr" + X] + (V2 + V3) * F["ffsb" + X] + ql * F["fqo" + X] * Ll
               + qd * F["fdo" + X] * Ld for X in "AB"}
        if ab:
            # The shear on the top of the block loads every plane under it;
            # the pad it comes through weighs with it, at the bank seat's factor.
            Ps = {X: Ps[X] + FL * F["ffbr1" + X] for X in "AB"}
            Rvs = {X: Rvs[X] + Wpad * F["ffbr1" + X] for X in "AB"}
        Rrs = {X: math.tan(phi_p) * Rvs[X] * rn["sliding"] / F["fmsPhi" + X] + cP / F["fmsc" + X] * L for X in "AB"}
        for eq, t, v in [(150, "", Psh), (151, "", Pqlh), (152, "", Pqdh), (153, "CDRintslA", Ps["A"]),
                         (154, "CDRintslB", Ps["B"]), (155, "CDRintslA", Rvs["A"]), (157, "CDRintslB", Rvs["B"]),
                         (156, "CDRintslA", Rrs["A"]), (158, "CDRintslB", Rrs["B"]),
                         (159, "CDRintslA", Rrs["A"] / Ps["A"]), (160, "CDRintslB", Rrs["B"] / Ps["B"])]:
            rec.c(eq, t, v, j)
        rec.r("CDRintslA", Rrs["A"] / Ps["A"], j); rec.r("CDRintslB", Rrs["B"] / Ps["B"], j)
    # Crest toppling above the top layer.
    topE, _, topCourse = layers[-1]
    hto = H1 - topE
    # Kaint is level ground's coefficient; ground sloping up behind the units
    # pushes them no less, so its horizontal thrust keeps the whole of it.
    # Behind a slope: Coulomb's coefficient of the reinforced fill on the
    # slope the external checks read, no friction on the units' back, never
    # below Kaint. The slope starts at the units' back, level with their top,
    # so no fill stands over the units to press on them as a surcharge.
    k = Kaint
    if g["beta"] > 0:
        k = max(topple_coefficient(pr, g["omega"], g["beta"], g["boffset"], hto), Kaint)
    Pto = 0.5 * k * gr * hto ** 2
    # A load's spread meets the units' back its offset below their top.
    qlto = ql if max(0.0, p["liveOffset"]) < hto else 0.0
    qdto = qd if max(0.0, p["deadOffset"]) < hto else 0.0
    Pqlto = k * qlto * hto
    Pqdto = k * qdto * hto
    Mot = {X: Pto * F["ffse" + X] * hto / 3 + Pqlto * F["fqb" + X] * hto / 2
           + Pqdto * F["fdb" + X] * hto / 2 for X in "AB"}
    Wwto = hto * Wu * g["gamma_c"]
    Mres = {X: Wwto * Wu / 2 * F["ffsr" + X] for X in "AB"}
    for eq, t, v in [(161, "", hto), (251, "", k), (162, "", Pto), (169, "", Wwto), (163, "", qlto), (164, "", qdto), (165, "", Pqlto), (166, "", Pqdto),
                     (167, "CDRctA", Mot["A"]), (168, "CDRctB", Mot["B"]), (170, "CDRctA", Mres["A"]),
                     (171, "CDRctB", Mres["B"]), (172, "CDRctA", Mres["A"] / Mot["A"]),
                     (173, "CDRctB", Mres["B"] / Mot["B"])]:
        rec.c(eq, t, v, -1, topCourse)
    rec.r("CDRctA", Mres["A"] / Mot["A"], -1, topCourse)
    rec.r("CDRctB", Mres["B"] / Mot["B"], -1, topCourse)
    if x["seismic"]:
        seismic_reinforced(x, g, rec, dict(ph=ph, pqdh=pqdh, V1=V1, V2=V2, V3=V3, arm2=arm2, arm3=arm3, phi_p=phi_p,
                                           cP=cP, aP=aP, Lej=Lej, TA=TA, TB=TB, tcA=tcA, tcB=tcB, Ld=Ld, qdas=qdas,
                                           T0A=T0A, T0B=T0B, pads=pads,
                                           nwA=nwA, nwB=nwB, Wpad=Wpad, armPad=armPad, FL=FL, levPad=levPad))
    return rec


def coulomb_no_friction(phi, theta, b):
    root = math.sqrt(math.sin(phi) * math.sin(phi - b) / (math.sin(theta) * math.sin(theta + b)))
    return math.sin(theta + phi) ** 2 / (math.sin(theta) ** 3 * (1 + root) ** 2)


def topple_coefficient(phi, om, beta, crest, hto):
    """The units' own wedge, hto deep, behind ground rising at beta from their
    back to a crest (0: endless) and level beyond: the trial wedge through the
    units' heel that pushes hardest, Coulomb's on the slope once the endless
    slope's wedge stands whole. A slope steeper than the fill has no endless wedge: only
    its crest bounds the soil over the wedges."""
    stands = beta < phi
    if hto <= 0:
        return coulomb_no_friction(phi, math.pi / 2 + om, beta) if stands else 0.0
    if crest <= 0:
        return coulomb_no_friction(phi, math.pi / 2 + om, beta)
    tb, tw = math.tan(beta), math.tan(om)

    def run(ta):
        return hto * (1 / ta - tw)

    def meets(ta):
        return run(ta) * ta / (ta - tb) if ta > tb else math.inf
    if stands:
        t, k, m = math.tan(phi - beta), 1 / math.tan(phi + om), -tw
        crit = phi + math.atan((-t + math.sqrt(t * (t + k) * (1 + m * k))) / (1 + m * (t + k)))
        if not crest < meets(math.tan(crit)):
            return coulomb_no_friction(phi, math.pi / 2 + om, beta)
    hs = tb * crest

    def coef(a):
        ta = math.tan(a)
        top = run(ta)
        if top <= 0:
            return 0.0
        x = meets(ta)
        above = top * tb * x / 2 if x <= crest else (2 * top + hs / ta - crest) * hs / 2
        return (top * hto / 2 + above) * math.sin(a - phi) / math.cos(a - phi + om) * 2 / hto ** 2
    n = 200
    step = (math.pi / 2 - om - phi) / n
    best = 1
    for i in range(2, n):
        if coef(phi + i * step) > coef(phi + best * step):
            best = i
    lo, hi = phi + (best - 1) * step, phi + (best + 1) * step
    gold = (math.sqrt(5.0) - 1) / 2
    for _ in range(80):
        a, b = hi - gold * (hi - lo), lo + gold * (hi - lo)
        if coef(a) < coef(b):
            lo = a
        else:
            hi = b
    return max(coef((lo + hi) / 2), coef(phi + best * step))


def mononobe_okabe(g):
    xi = math.atan(g["Khext"]); psi = math.pi / 2 - g["theta"]
    pb, de, bI = g["phi_b"], g["delta_e"], g["betaI"]
    return math.cos(pb - xi - psi) ** 2 / (
        math.cos(xi) * math.cos(psi) ** 2 * math.cos(xi + de + psi)
        * (1 + math.sqrt(math.sin(pb + de) * math.sin(pb - xi - bI) / (math.cos(xi + de + psi) * math.cos(bI - psi)))) ** 2)


def seismic_reinforced(x, g, rec, s):
    H1, L, B, L1, Kh = g["H1"], g["L"], g["B"], g["L1"], g["Khext"]
    beta, hs, bo, gr, gb = g["beta"], g["hs"], g["boffset"], g["gamma_r"], g["gamma_b"]
    cosI = math.cos(g["betaI"]); Kab = g["Kab"]; rn = x["rein"]; p = x["panel"]
    S = True
    # The ground's height above the face top, H1/2 behind the face: the
    # slope starts Wu behind the face (the units' back) and, where it crests
    # (at Wu + bo) nearer than H1/2, is level at its crest's height hs there.
    Wu = g["Wu"]
    hh2 = math.tan(beta) * max(0.0, H1 / 2 - Wu)
    if bo > 0:
        hh2 = min(hh2, hs)
    H2 = H1 + hh2
    rec.c(198, "", H2, seismic=S); rec.c(199, "", hh2, seismic=S)
    PIR = 0.5 * H1 * H2 * gr * Kh * F["ffEQ"]; rec.c(201, "", PIR, seismic=S)
    # The slope's soil over the zone: beyond the crest's reach a triangle of
    # height hh2 over H2/2 behind the face, starting at the units' back;
    # otherwise the triangle from the units' back up to the crest.
    w = 0.5 * hh2 * max(0.0, H2 / 2 - Wu) if hs > hh2 else hs * bo / 2
    Pis = F["ffEQ"] * Kh * gb * w; rec.c(202, "", Pis, seismic=S)
    # The level ground behind a crest (an endless slope has none), out to
    # H1/2 behind the face.
    Pis2 = F["ffEQ"] * Kh * gb * hs * (H1 / 2 - (Wu + bo)) if bo > 0 and H1 / 2 > Wu + bo else 0.0
    rec.c(203, "", Pis2, seismic=S)
    rec.c(204, "", math.atan(Kh) * DEG, seismic=S)
    Kae = mononobe_okabe(g); rec.c(205, "", Kae, seismic=S)
    PaE = 0.5 * Kae * gb * H2 ** 2 * F["ffEQ"]; rec.c(206, "", PaE, seismic=S)
    # An abutment's shear pushes as the static forces do, unfactored.
    Thf = 0.5 * PaE * cosI + s["ph"] + s["pqdh"] + PIR + Pis + Pis2 + s["FL"]; rec.c(207, "", Thf, seismic=S)
    V = s["V1"] + s["V2"] + s["V3"]
    # The pad's weight (unfactored) comes with its shear.
    Rr1 = math.tan(s["phi_p"]) * (V + s["Wpad"]) + s["cP"] * L
    Rr2 = math.tan(s["phi_p"]) * (V + s["Wpad"]) * s["aP"] + s["cP"] * L
    rec.c(208, "CDRslAseis", Rr1, seismic=S)
    if s["aP"]: rec.c(209, "CDRslBseis", Rr2, seismic=S)
    rec.c(210, "CDRslAseis", Rr1 / Thf, seismic=S)
    if s["aP"]: rec.c(211, "CDRslBseis", Rr2 / Thf, seismic=S)
    rec.r("CDRslAseis", Rr1 / Thf, seismic=S)
    if s["aP"]: rec.r("CDRslBseis", Rr2 / Thf, seismic=S)
    # The slope's rise H2/2 behind the face, on the slope from the units' back.
    hseis = hs if max(0.0, H2 / 2 - Wu) * math.tan(beta) > hs else H2 - H1; rec.c(200, "", hseis, seismic=S)
    Mot = (0.5 * PaE * cosI * 0.6 * H1 + s["ph"] * H1 / 3 + PIR * H1 / 2 + Pis * (hseis / 3 + H1)
           + Pis2 * (hseis / 2 + H1) + s["pqdh"] * H1 / 2)
    rec.c(212, "", Mot, seismic=S)
    Mres = s["V2"] * s["arm2"] + s["V3"] * s["arm3"]; rec.c(213, "", Mres, seismic=S)
    es = (Mot - Mres) / V
    if x.get("abutment"):
        # The pad (unfactored, the bank seat's dead load) with and without
        # its shear, or neither: the case farthest from the centre governs.
        def ecase(w, m):
            return (Mot + m - Mres - w * s["armPad"]) / (V + w)
        cs = [ecase(s["Wpad"], s["FL"] * s["levPad"]), ecase(s["Wpad"], 0.0), ecase(0.0, 0.0)]
        es = cs[0]
        for c in cs[1:]:
            if abs(c) > abs(es):
                es = c
    rec.c(214, "", es, seismic=S)
    rec.c(215, "", L / 4, seismic=S); rec.c(216, "", (L / 4) / abs(es), seismic=S)
    rec.r("CDRotseis", (L / 4) / abs(es), seismic=S)
    def seis_bearing(load, ex):
        Bw = width_of(B - 2 * abs(ex))
        Qf = 0.0 if Bw <= 0 else load / Bw
        Qn = 0.0 if Bw <= 0 else 0.5 * g["Ngamma"] * g["gamma_f"] * Bw + g["cPf"] * g["Nc"]
        Qr = Qn / F["fmsbcEQ"]
        return Qf, Qn, Qr, bearing_ratio(Qr, Qf, Bw)
    cases = [seis_bearing(V, es)]
    if x.get("abutment"):
        cases = [seis_bearing(V, (Mot - Mres) / V)]
        # The pad's weight bears where it stands, with its shear or without;
        # the shear never acts without it. The least ratio governs.
        for pad, shear in ((True, True), (True, False), (False, False)):
            w = s["Wpad"] if pad else 0.0
            m = s["FL"] * s["levPad"] if shear else 0.0
            cases.append(seis_bearing(V + w, (Mot + m - Mres - w * s["armPad"]) / (V + w)))
    least = cases[0]
    for c in cases[1:]:
        if c[3] < least[3]:
            least = c
    for eq, v in zip((217, 218, 219, 220), least):
        rec.c(eq, "", v, seismic=S)
    rec.r("CDRbcseis", least[3], seismic=S)
    pr, om = g["phi_r"], g["omega"]
    K = math.tan(math.pi / 4 + pr / 2)
    # The plane from the foot of the face meets the top dflat behind the
    # face. A slope starts at xs = Wu (level ground: none, xs = 0): the plane
    # x = dflat + y / K meets the ground y = tan(beta) (x - xs) at height
    # hint (none in front of xs); the crest stands at xs + bo, dx behind the
    # plane.
    dflat = H1 / K - math.tan(om) * H1
    xs = g["Wu"] if beta > 0 else 0.0
    tb = math.tan(beta)
    hint = tb * max(0.0, dflat - xs) / (1 - tb / K)
    dint = (H1 + hint) / K - math.tan(om) * H1
    dx = (xs + bo) - dflat
    for eq, v in [(221, hint), (222, dint), (223, dflat)]:
        rec.c(eq, "", v, seismic=S)
    # Without a crest (level ground, an endless slope) dx has no value.
    if bo > 0:
        rec.c(224, "", dx, seismic=S)
    T = math.tan(math.pi / 4 - pr / 2)
    W0 = (T - math.tan(om)) * gr * H1 ** 2 / 2 + H1 * g["Wu"] * g["gamma_c"]
    # The slope's soil over the wedge, in the frame of the slope's start:
    # the plane reaches the top a = dflat - xs behind it.
    a = dflat - xs
    if beta == 0:
        Wa = W0
    elif (bo == 0) or hs > hint:
        # The triangle between the top, the slope and the plane (an endless
        # slope runs on past the plane, as the farthest crest does).
        Wa = W0 + gb * max(0.0, a) * hint / 2
    elif hs == hint and bo >= a:
        Wa = W0 + gb * (a ** 2 / 2 * tb + tb * a * dx + dx ** 2 / (2 * tb) - dx ** 2 / (2 * K) - (hs - dx / K) ** 2 / 2 * T)
    else:
        # The slope to its crest, level ground at hs from the crest to the
        # plane, and the plane's own triangle above the top.
        Wa = W0 + gb * hs * (hs / K / 2 + bo / 2 + (a - bo))
    rec.c(225, "", Wa, seismic=S)
    Am = (1.45 - Kh) * Kh; rec.c(197, "", Am, seismic=S)
    Pi = Wa * Am; rec.c(226, "", Pi, seismic=S)
    # The anchored lengths share the inertia; a share is per metre of
    # reinforcement, as the static tension it is added to.
    SumLej = sum(max(0.0, le) for le in s["Lej"])
    for j, (E, W, _) in enumerate(x["layers"]):
        z = H1 - E
        fm = rn["fs"] * rn["rfw"] * rn["rfd"] * rn["rfid"] * rn["rfcr"]
        fmseis = rn["fs"] * rn["rfw"] * rn["rfid"] * rn["rfcr"]
        mu = math.tan(pr) * rn["pullout"] / F["fmsPhiA"]
        Tmd = F["ffEQ"] * Pi * max(0.0, s["Lej"][j]) / SumLej / x.get("RC", 1.0); rec.c(227, "", Tmd, j, seismic=S)
        TA = s["TA"][j] * fm / F["ffscombEQ"] + Tmd * fmseis / F["ffscombEQ"]
        TB = s["TB"][j] * fm / F["ffscombEQ"] + Tmd * fmseis / F["ffscombEQ"]
        rec.c(228, "CDRtoAseis", TA, j, seismic=S); rec.c(229, "CDRtoBseis", TB, j, seismic=S)
        nA, nB = s["nwA"][j], s["nwB"][j]
        toA, toB = fos(rn["tult"] / TA, nA), fos(rn["tult"] / TB, nB)
        rec.c(230, "CDRtoAseis", toA, j, seismic=S); rec.c(231, "CDRtoBseis", toB, j, seismic=S)
        rec.r("CDRtoAseis", toA, j, seismic=S); rec.r("CDRtoBseis", toB, j, seismic=S)
        le = max(0.0, s["Lej"][j])
        # The pad over the anchored length, unfactored; the wall before the
        # bank seat governs where it leaves less.
        qp = s["pads"][j] / le if le > 0 else 0.0
        As = F["ffscombEQ"] * 2 * mu * le * (gr * z + s["qdas"][j] + qp); rec.c(232, "", As, j, seismic=S)
        rA = fos(As / (Tmd + s["TA"][j]), le <= 0 or nA); rB = fos(As / (Tmd + s["TB"][j]), le <= 0 or nB)
        if x.get("abutment") and le > 0:
            A0 = F["ffscombEQ"] * 2 * mu * le * (gr * z + s["qdas"][j])
            if not nA:
                rA = min(rA, fos(A0 / (Tmd + s["T0A"][j])))
            if not nB:
                rB = min(rB, fos(A0 / (Tmd + s["T0B"][j])))
        rec.c(233, "CDRpoAseis", rA, j, seismic=S); rec.c(234, "CDRpoBseis", rB, j, seismic=S)
        rec.r("CDRpoAseis", rA, j, seismic=S); rec.r("CDRpoBseis", rB, j, seismic=S)
        ca = s["tcA"][j] * F["ffscombEQ"]; cb = s["tcB"][j] * F["ffscombEQ"]
        rec.c(235, "CDRcsAseis", ca, j, seismic=S); rec.c(236, "CDRcsBseis", cb, j, seismic=S)
        csA, csB = fos(ca / (Tmd + s["TA"][j]), nA), fos(cb / (Tmd + s["TB"][j]), nB)
        rec.c(237, "CDRcsAseis", csA, j, seismic=S)
        rec.c(238, "CDRcsBseis", csB, j, seismic=S)
        rec.r("CDRcsAseis", csA, j, seismic=S)
        rec.r("CDRcsBseis", csB, j, seismic=S)
        hj = g["Ht"] - E
        Psh = 0.5 * Kab * gb * hj ** 2 * cosI
        Pqlh = Kab * g["ql"] * hj * cosI
        Pqdh = Kab * g["qd"] * hj * cosI
        H2j = hh2 + H1 - E
        Pir = 0.5 * H1 * H2j * gr * Kh * F["ffEQ"]
        PaEj = 0.5 * Kae * gb * (H2 - E) ** 2 * F["ffEQ"]
        # An abutment's shear, unfactored, on every plane under the pad.
        THF = 0.5 * PaEj * cosI + Psh + Pqdh + Pis2 + Pir + Pis + s["FL"]
        for eq, v in [(239, Psh), (240, Pqlh), (241, Pqdh), (242, H2j), (244, Pis), (245, Pis2), (246, THF)]:
            rec.c(eq, "", v, j, seismic=S)
        Rrs = {X: math.tan(s["phi_p"]) * (gr * z * B * F["ffsr" + X] + (s["V2"] + s["V3"]) * F["ffsb" + X]
                                           + g["qd"] * F["fdo" + X] * s["Ld"] + s["Wpad"])
               * rn["sliding"] / F["fmsPhi" + X]
               + s["cP"] / F["fmsc" + X] * L for X in "AB"}
        rec.c(247, "CDRintslAseis", Rrs["A"], j, seismic=S); rec.c(248, "CDRintslBseis", Rrs["B"], j, seismic=S)
        rec.c(249, "CDRintslAseis", Rrs["A"] / THF, j, seismic=S)
        rec.c(250, "CDRintslBseis", Rrs["B"] / THF, j, seismic=S)
        rec.r("CDRintslAseis", Rrs["A"] / THF, j, seismic=S); rec.r("CDRintslBseis", Rrs["B"] / THF, j, seismic=S)


def conventional(x):
    rec = Recorder()
    g = common(x, rec, False)
    H1, Wu, Kab = g["H1"], g["Wu"], g["Kab"]
    cosI = math.cos(g["betaI"]); gb, gc = g["gamma_b"], g["gamma_c"]; p = x["panel"]
    ql, qd = g["ql"], g["qd"]
    rec.r("Hemb", g["hembRatio"])
    ph = 0.5 * Kab * gb * H1 ** 2 * cosI
    pqlh = Kab * ql * H1 * cosI
    pqdh = Kab * qd * H1 * cosI
    V1 = gc * H1 * Wu
    phi_p = min(g["phi_l"], g["phi_f"])
    Pd = {}; Rv = {}; Rr = {}
    for X in "ABC":
        Pd[X] = ph * F["ffse" + X] + pqlh * F["fqb" + X] + pqdh * F["fdb" + X]
        Rv[X] = V1 * F["ffsr" + X]
        Rr[X] = math.tan(phi_p) / F["fmsPhi" + X] * Rv[X] + g["cPf"] / F["fmsc" + X] * Wu
    for eq, v in [(24, ph), (25, pqlh), (26, pqdh), (27, V1)]:
        rec.c(eq, "", v)
    for k, X in enumerate("ABC"): rec.c(28 + k, "CDRslding1c" + X, Pd[X])
    for k, X in enumerate("ABC"): rec.c(31 + k, "CDRslding1c" + X, Rv[X])
    for k, X in enumerate("ABC"): rec.c(34 + k, "CDRslding1c" + X, Rr[X])
    for k, X in enumerate("AB"): rec.c(37 + k, "CDRslding1c" + X, Rr[X] / Pd[X])
    rec.r("CDRslding1cA", Rr["A"] / Pd["A"]); rec.r("CDRslding1cB", Rr["B"] / Pd["B"])
    # Every surcharge kept (within twice the height) pushes, wherever it starts.
    for k, X in enumerate("AB"):
        Mot = (ph * F["ffse" + X] * H1 / 3 + Kab * ql * H1 * cosI * F["fqb" + X] * H1 / 2
               + Kab * qd * H1 * cosI * F["fdb" + X] * H1 / 2)
        Mres = Wu / 2 * g["Ww"] * F["ffsr" + X]
        rec.c(40 + k, "CDRotc" + X, Mot); rec.c(43 + k, "CDRotc" + X, Mres); rec.c(45 + k, "CDRotc" + X, Mres / Mot)
        rec.r("CDRotc" + X, Mres / Mot)
    Bp = x["baseThickness"] + Wu
    e = {X: (ph * F["ffse" + X] * H1 / 3 + pqlh * F["fqb" + X] * H1 / 2 + pqdh * F["fdb" + X] * H1 / 2)
         / (V1 * F["ffsr" + X]) for X in "AB"}
    W = {X: width_of(Bp - 2 * e[X]) for X in "AB"}
    qr = {X: 0.0 if W[X] <= 0 else Rv[X] / W[X] for X in "AB"}

    def cap(X, q):
        return 0.0 if W[X] <= 0 else q + 0.5 * W[X] * g["gamma_f"] * g["Ngamma"]
    if x["shortTerm"]:
        for k, X in enumerate("AB"):
            q = cap(X, g["cuf"] * g["Nc"] / F["fmscu" + X])
            rec.c(47 + k, "CDRbc%sstc" % X, q)
            rec.c(49 + k, "CDRbc%sstc" % X, bearing_ratio(q, qr[X] * F["fmsbc" + X], W[X]))
        for X in "AB":
            q = cap(X, g["cuf"] * g["Nc"] / F["fmscu" + X])
            rec.r("CDRbc%sstc" % X, bearing_ratio(q, qr[X] * F["fmsbc" + X], W[X]))
    for k, X in enumerate("AB"):
        q = cap(X, g["cPf"] * g["Nc"] / F["fmsc" + X])
        rec.c(51 + k, "CDRbc%sltc" % X, q)
        rec.c(53 + k, "CDRbc%sltc" % X, bearing_ratio(q, qr[X] * F["fmsbc" + X], W[X]))
    for X in "AB":
        q = cap(X, g["cPf"] * g["Nc"] / F["fmsc" + X])
        rec.r("CDRbc%sltc" % X, bearing_ratio(q, qr[X] * F["fmsbc" + X], W[X]))
    courses = x["courses"]
    elev = [x["unit"]["height"] * c for c in range(len(courses) + 1)]
    for c in range(1, len(courses) + 1):
        z = H1 - elev[c]
        Pqlh = Kab * ql * z * cosI; Pqdh = Kab * qd * z * cosI; Psh = 0.5 * Kab * gb * z ** 2 * cosI
        rec.c(56, "", Pqlh, -1, c); rec.c(57, "", Pqdh, -1, c); rec.c(55, "", Psh, -1, c)
        N = z * gc * Wu
        ratio = {}
        for k, X in enumerate("AB"):
            Ps = Psh * F["ffse" + X] + Pqlh * F["fqb" + X] + Pqdh * F["fdb" + X]
            cap = min((math.tan(g["lamda_u"]) * N + g["au"]) / F["fmsPhi" + X], g["amax"] / F["fmsPhi" + X])
            ratio[X] = cap / Ps
            rec.c(58 + k, "CDRis%sci" % X, Ps, -1, c)
        rec.c(60, "CDRisAci", ratio["A"], -1, c); rec.c(61, "CDRisBci", ratio["B"], -1, c)
        rec.r("CDRisAci", ratio["A"], -1, c); rec.r("CDRisBci", ratio["B"], -1, c)
    if not x["seismic"]:
        return rec
    S = True; Kh = g["Khext"]
    PIRc = Kh * Wu * H1 * gc * F["ffEQ"]; rec.c(175, "", PIRc, seismic=S)
    rec.c(204, "", math.atan(Kh) * DEG, seismic=S)
    Kaec = mononobe_okabe(g); rec.c(176, "", Kaec, seismic=S)
    PaEc = 0.5 * Kaec * gb * H1 ** 2 * F["ffEQ"]; rec.c(177, "", PaEc, seismic=S)
    Thfc = 0.5 * PaEc * cosI + ph + pqdh + PIRc; rec.c(178, "", Thfc, seismic=S)
    RrA = math.tan(phi_p) / F["fmsPhiA"] * V1 + g["cPf"] / F["fmscA"] * Wu
    RrB = math.tan(phi_p) / F["fmsPhiB"] * V1 + g["cPf"] / F["fmscB"] * Wu
    rec.c(179, "CDRsl1csA", RrA, seismic=S); rec.c(180, "CDRsl1csB", RrB, seismic=S)
    rec.c(181, "CDRsl1csA", RrA / Thfc, seismic=S); rec.c(182, "CDRsl1csB", RrB / Thfc, seismic=S)
    rec.r("CDRsl1csA", RrA / Thfc, seismic=S); rec.r("CDRsl1csB", RrB / Thfc, seismic=S)
    Motcs = (0.5 * PaEc * cosI * 0.6 * H1 + H1 / 3 * ph + H1 / 2 * Kab * ql * H1 * cosI
             + H1 / 2 * Kab * qd * H1 * cosI + H1 / 2 * PIRc)
    Mrescs = Wu / 2 * g["Ww"]
    rec.c(183, "CDRotcs", Motcs, seismic=S); rec.c(184, "CDRotcs", Mrescs, seismic=S)
    rec.c(185, "CDRotcs", Mrescs / Motcs, seismic=S); rec.r("CDRotcs", Mrescs / Motcs, seismic=S)
    # The seismic eccentricity takes the seismic overturning moment.
    ec = Motcs / V1
    B2 = width_of(Bp - 2 * ec); qrc = 0.0 if B2 <= 0 else V1 / B2
    if x["shortTerm"]:
        q = 0.0 if B2 <= 0 else (g["cuf"] * g["Nc"] + 0.5 * B2 * g["gamma_f"] * g["Ngamma"]) / F["fmsbcEQ"]
        rec.c(188, "CDRbccseisst", q, seismic=S)
        rec.c(190, "CDRbccseisst", bearing_ratio(q, qrc, B2), seismic=S)
        rec.r("CDRbccseisst", bearing_ratio(q, qrc, B2), seismic=S)
    q = 0.0 if B2 <= 0 else g["cPf"] * g["Nc"] + 0.5 * B2 * g["gamma_f"] * g["Ngamma"]
    rec.c(189, "CDRbccseislt", q, seismic=S); rec.c(191, "CDRbccseislt", bearing_ratio(q, qrc, B2), seismic=S)
    rec.r("CDRbccseislt", bearing_ratio(q, qrc, B2), seismic=S)
    for c in range(1, len(courses) + 1):
        z = H1 - elev[c]
        PaE = 0.5 * Kaec * gb * z ** 2 * F["ffEQ"]
        Pqdh = Kab * qd * z * cosI; Psh = 0.5 * Kab * gb * z ** 2 * cosI
        Pir = z * Wu * gc * Kh * F["ffEQ"]
        THF = 0.5 * PaE * cosI + Psh + Pqdh + Pir
        cap = min(math.tan(g["lamda_u"]) * z * gc * Wu + g["au"], g["amax"])
        for eq, v in [(192, PaE), (57, Pqdh), (55, Psh), (193, Pir), (194, THF), (196, cap / THF)]:
            rec.c(eq, "CDRiscseisi", v, -1, c, seismic=S)
        rec.r("CDRiscseisi", cap / THF, -1, c, seismic=S)
    return rec


def emit(name, rec, layers):
    # A row of a layer carries the layer's course.
    def crs(layer, course):
        return layers[layer][2] if layer >= 0 and course <= 0 else course

    def num(v):
        return repr(float(v)) if math.isfinite(v) else ("kInf" if v > 0 else "-kInf")
    print("inline const TExpectedResult %sResults[] = {" % name)
    for term, layer, course, seismic, v in rec.results:
        print('    {"%s", %d, %d, %s, %s},' % (term, layer + 1, crs(layer, course), "true" if seismic else "false", num(v)))
    print("};")
    print("inline const TExpectedLine %sLines[] = {" % name)
    for eq, term, layer, course, seismic, v in rec.lines:
        print('    {%d, "%s", %d, %d, %s, %s},' % (eq, term, layer + 1, crs(layer, course), "true" if seismic else "false", num(v)))
    print("};")


def main():
    print("#pragma once")
    print("// Expected values of the worked examples, computed by")
    print("// tests/analysis/bs8006/reference/bs8006_reference.py from the design formulas.")
    print('#include "tests/analysis/bs8006/bs8006_expected.h"')
    print("namespace kelto::test {")
    print("// Named apart from the other engines' examples: one test program links them all.")
    print("namespace bs8006 {")
    x = example_inputs()
    emit("kReinforcedNoBase", reinforced(x), x["layers"])
    x = example_inputs(); x["baseRein"] = 0.7
    emit("kReinforcedWithBase", reinforced(x), x["layers"])
    x = example_inputs(); x["baseRein"] = 0.7; x["seismic"] = True; x["accel"] = 0.3; x["deflect"] = 0.05
    emit("kReinforcedSeismic", reinforced(x), x["layers"])
    x = example_inputs(); x["seismic"] = True; x["accel"] = 0.3; x["deflect"] = 0.05
    x["unit"]["batter"] = 25.0; x["panel"].update(slope=0.0, crest=0.0)
    emit("kSeismicBatteredLevel", reinforced(x), x["layers"])
    x = example_inputs(); x["seismic"] = True; x["accel"] = 0.3; x["deflect"] = 0.05
    x["panel"].update(crest=0.0)
    emit("kSeismicInfiniteSlope", reinforced(x), x["layers"])
    x = example_inputs(); x["abutment"] = (1.0, 0.5, 30.0, 12.0); x["RC"] = 0.8
    emit("kReinforcedAbutment", reinforced(x), x["layers"])
    # A pad of 0.6 centred 1.5 behind the units, past the crest, on a seismic wall.
    x = example_inputs(); x["abutment"] = (0.6, 1.5, 150.0, 40.0)
    x["seismic"] = True; x["accel"] = 0.3; x["deflect"] = 0.05
    emit("kSeismicAbutment", reinforced(x), x["layers"])
    x = example_inputs()
    x["panel"].update(top=1.2, liveOffset=0.5, deadOffset=1.5)
    x["courses"] = [0.2] * 5
    x["seismic"] = True; x["accel"] = 0.3; x["deflect"] = 0.05
    emit("kConventional", conventional(x), [])
    print("} // namespace bs8006")
    print("} // namespace kelto::test")


if __name__ == "__main__":
    main()
