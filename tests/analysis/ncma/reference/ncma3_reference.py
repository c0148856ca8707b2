#!/usr/bin/env python3
"""Hand computation of the NCMA 3rd edition worked examples.

Written from the design method's formulas, independently of the engine's
C++ code, to give the expected values of tests/analysis/ncma/ncma3_expected.h.
Run it by hand (python3 ncma3_reference.py > ../ncma3_expected.h); it is
documentation, not part of the build or of CI.
"""
import math

D = math.pi / 180


def fos(v):
    """A factor of safety: a negative quotient is no factor, a failing 0."""
    return 0.0 if v < 0 else v


def ratio(capacity, demand):
    """A capacity over its demand: a demand the statics make 0 or less is no
    demand and passes on infinity."""
    return math.inf if demand <= 0 else fos(capacity / demand)


def nearly(v, c, op):
    if math.isnan(v):
        return False
    if abs(v - c) <= 1e-4 or v == c:
        return True
    return v < c if op == "<=" else v > c


CRIT = {  # (analysis type, category, term) -> (value, op)
    ("atCommon", "", "Hemb"): (0.1, ">="),
    ("atReinforced", "", "L/H Ratio"): (0.6, ">="),
    ("atReinforced", "", "L"): (1.219, ">="),
    ("atReinforced", "", "La"): (0.30478, ">="),
    ("atReinforced", "", "Rs"): (0.8128, "<="),
}
for at, fs in (("atConventional", (1.5, 1.5, 2.0)), ("atReinforced", (1.5, 1.5, 1.5))):
    CRIT[(at, "External", "FSsl")] = (fs[0], ">=")
    CRIT[(at, "External", "FSbc")] = (fs[1], ">=")
    CRIT[(at, "External", "FSot")] = (fs[2], ">=")
    for t in ("FSslseismic", "FSbcseismic", "FSotseismic"):
        CRIT[(at, "External", t)] = (1.1, ">=")
CRIT[("atConventional", "Internal", "FSsc")] = (1.5, ">=")
CRIT[("atConventional", "Internal", "FSscseismic")] = (1.1, ">=")
for t, v in (("FSto", 1.5), ("FSpo", 1.5), ("FSsl", 1.5)):
    CRIT[("atReinforced", "Internal", t)] = (v, ">=")
    CRIT[("atReinforced", "Internal", t + "seismic")] = (1.1, ">=")
CRIT[("atReinforced", "Local", "FScs")] = (1.5, ">=")
CRIT[("atReinforced", "Local", "FScsseismic")] = (1.1, ">=")
CRIT[("atReinforced", "External", "FSct")] = (1.5, ">=")
CRIT[("atReinforced", "External", "FSctseismic")] = (1.1, ">=")


class Rec:
    def __init__(self):
        self.lines = []
        self.results = []
        self.status = "PEND"

    def line(self, eq, v, seismic=False, layer=0, course=0):
        self.lines.append((eq, v, layer, course, seismic))

    def result(self, at, cat, term, v, seismic=False, layer=0, course=0):
        c, op = CRIT[(at, cat, term)]
        ok = nearly(v, c, op)
        self.results.append((term, cat, at, layer, course, v, seismic, ok))
        if self.status != "FAIL":
            self.status = "PASS" if ok else "FAIL"


# Facing unit, soils and reinforcement shared by the examples.
UNIT = dict(H=0.2, D=0.3, W=0.45, cop=0.1, cg=0.15, mass=59.4, au=5.0, amax=30.0, lam=30)
GAMMA_U = UNIT["mass"] / (UNIT["W"] * UNIT["H"] * UNIT["D"]) * 9.8 / 1000
SOIL = dict(phi_i=34, g_i=20.5, phi_r=28, g_r=18.5, c_r=2.0, phi_f=26, g_f=19.0, c_f=5.0, phi_d=40, mu_b=0.8)
REIN = dict(Tult=40.0, RFcr=1.6, RFd=1.1, RFid=1.05, Cds=0.8, Ci=0.85, cmin=5.0, cmid=8.0, ip1=10.0,
            cmax=12.0, ip2=20.0, vmax=15.0)


def K(phi, delta, b, w):
    r = math.sqrt(math.sin(phi + delta) * math.sin(phi - b) / (math.cos(w - delta) * math.cos(w + b)))
    return math.cos(phi + w) ** 2 / (math.cos(w) ** 2 * math.cos(w - delta) * (1 + r) ** 2)


def KE(phi, delta, b, theta, w, guard=False):
    p = math.sin(phi + delta) * math.sin(phi - b - theta)
    if guard and p < 0:
        p = 0.0
    r = math.sqrt(p / (math.cos(delta - w + theta) * math.cos(w + b)))
    return math.cos(phi + w - theta) ** 2 / (
        math.cos(theta) * math.cos(w) ** 2 * math.cos(delta - w + theta) * (1 + r) ** 2)


def past_switch(KaE, phi, delta, b, theta, w):
    """The wedge's coefficient never below level ground's closed form (where
    it exists) nor below the closed form on the slope b it reads, taken no
    steeper than phi - theta, where its root vanishes."""
    if phi >= theta:
        KaE = max(KaE, KE(phi, delta, 0.0, theta, w))
    at_limit = math.cos(phi + w - theta) ** 2 / (math.cos(theta) * math.cos(w) ** 2 * math.cos(delta - w + theta))
    KaE = max(KaE, KE(phi, delta, b, theta, w) if b < phi - theta else at_limit)
    # Past the limit the increment on the static coefficient of b never
    # falls below the one at the limit.
    if b > phi - theta:
        KaE = max(KaE, at_limit + K(phi, delta, b, w) - K(phi, delta, phi - theta, w))
    return KaE


def plane(phi, delta, b, w):
    t = math.tan(phi - b)
    k = 1 / math.tan(phi + w)
    g = math.tan(delta - w)
    return phi + math.atan((-t + math.sqrt(t * (t + k) * (1 + g * k))) / (1 + g * (t + k)))


def tconn(Hp, E):
    N = (Hp - E) * GAMMA_U * UNIT["D"]
    r = REIN
    if N <= r["ip1"]:
        c = r["cmin"] + N * (r["cmid"] - r["cmin"]) / r["ip1"]
    elif N >= r["ip2"]:
        c = r["cmax"]
    else:
        c = r["cmid"] + (N - r["ip1"]) * (r["cmax"] - r["cmid"]) / (r["ip2"] - r["ip1"])
    return min(c, r["cmax"])


def reinforced(batter, A=0.0, defl=0.0, seismic=False, slope=10.0, crest=3.0, vertical=True, dead_offset=0.5):
    """Panel 3.0 m high (coping counted), courses of 0.2 m, embedment 0.4,
    slope 10 deg with its crest 3.0 m back unless given, dead load 5 kPa at 0.5 m, live
    load 10 kPa at 1.0 m, vertical forces on, layers (course, elevation,
    width): (2, 0.4, 2.2), (6, 1.2, 2.2), (11, 2.2, 2.0)."""
    R = Rec()
    layers = [(2, 0.4, 2.2), (6, 1.2, 2.2), (11, 2.2, 2.0)]
    Hu, Wu, Gu = UNIT["H"], UNIT["D"], UNIT["cg"]
    w = batter * D
    tw = math.tan(w)
    gu = GAMMA_U
    phi_i, phi_r, phi_f, phi_d = SOIL["phi_i"] * D, SOIL["phi_r"] * D, SOIL["phi_f"] * D, SOIL["phi_d"] * D
    delta_e = min(phi_i, phi_r)
    delta_i = 2 / 3 * phi_i
    delta_u = tw * Hu
    g_i, g_r, g_f = SOIL["g_i"], SOIL["g_r"], SOIL["g_f"]
    au, lam = UNIT["au"], UNIT["lam"] * D
    Nq = math.exp(math.pi * math.tan(phi_f)) * math.tan(math.pi / 4 + phi_f / 2) ** 2
    Nc = (Nq - 1) / math.tan(phi_f)
    Ng = 2 * (Nq + 1) * math.tan(phi_f)
    Ht = 3.0
    Ww = Ht * gu * Wu
    beta = slope * D
    tb = math.tan(beta)
    hmaxint = 2 * Ht * tb
    qd = qdr = 5.0
    ql = 10.0
    DO, LO = dead_offset, 1.0
    boffset = crest if crest != 0 else 2 * Ht
    hs = tb * boffset
    LsDP = tw * hs
    W0 = layers[0][2]
    LP = W0 - Wu + tw * Hu
    LDP = tb * LP * tw / (1 - tw * tb)
    hbeta = tb * (LP + LDP)
    hbetamax = tb * (LP + LDP + Ht + hbeta)
    bint = beta if (hs >= hmaxint or boffset <= 0) else min(math.atan(hs / (2 * Ht)), beta)
    if A == 0:
        khext = khint = 0.0
    else:
        d = defl * 39.37
        khext = 0.74 * A * (A / d) ** 0.25 if d > 0 else A / 2
        khint = (1.45 - A) * A
    th_i, th_e = math.atan(khint), math.atan(khext)
    DFRc = 1.0
    if DO > 2 * Ht:
        qd = 0
    if LO > 2 * Ht:
        ql = 0
    hinfl = 2 * (tb * Ht / 2 - tw * Ht * tb) / (2 - tb)
    hdofs, hlofs = tb * DO, tb * LO
    # The 1:2 line leaves each load's front edge, the units' depth behind
    # the face at the top (offsets count from the back of the units).
    eqlinf = max(0.0, Ht - (2 * ((Wu if ql > 0 else 0.0) + LO) - hlofs) / (1 - 2 * tw))
    eqdinf = max(0.0, Ht - (2 * ((Wu if qd > 0 else 0.0) + DO) - hdofs) / (1 - 2 * tw))
    cf = SOIL["c_f"]
    Hemb = 0.4

    # Seismic lines whether or not the wall includes seismic loading.
    R.line(127, th_i / D, True)
    R.line(133, khint, True)
    R.line(134, khext, True)
    R.line(136, th_e / D, True)
    R.line(124, eqlinf)
    R.line(125, eqdinf)
    R.line(36, delta_e / D)
    R.line(85, delta_i / D)
    # External plane and back slope by slope case.
    if crest == 0:
        b_ext_plane, bext, hext, Lbeta = beta, beta, Ht + hbeta, LP + LDP
    elif hs <= hbeta:
        b_ext_plane, bext, hext, Lbeta = 0.0, 0.0, Ht + hs, LP + LsDP
    elif hs <= hbetamax:
        b_ext_plane = bext = math.atan((hs - hbeta) / (Ht + hbeta))
        hext, Lbeta = Ht + hbeta, LP + LDP
    else:
        b_ext_plane, bext, hext, Lbeta = beta, beta, Ht + hbeta, LP + LDP
    Ae = plane(phi_r, delta_e, b_ext_plane, w)
    R.line(2, Ae / D)
    Ai = plane(phi_i, 2 / 3 * phi_i, bint, w)
    R.line(88, Ai / D)
    for eq, v in ((37, LP), (38, LDP), (39, hbeta), (40, hbetamax), (86, hmaxint)):
        R.line(eq, v)

    R.result("atCommon", "", "Hemb", Hemb / (Ht - Hemb))
    R.result("atReinforced", "", "L/H Ratio", min(l[2] for l in layers) / Ht)
    R.result("atReinforced", "", "L", min(l[2] for l in layers))
    cot = math.tan(math.pi / 2 - Ai)
    La = 999.0
    for _, E, W in layers:
        La = min(La, max(0.0, W - (E * cot - E * tw + Wu)))
    R.result("atReinforced", "", "La", La)
    Rs = layers[0][1]
    for i in range(len(layers) - 1):
        Rs = max(Rs, layers[i + 1][1] - layers[i][1])
    R.result("atReinforced", "", "Rs", Rs)

    for eq, v in ((41, hs), (42, LsDP), (43, bext / D), (44, hext), (45, Lbeta), (87, bint / D)):
        R.line(eq, v)
    ta = math.tan(Ai)
    hint = (1 - ta * tw) * Ht / (ta - tb) * tb
    # An endless slope runs on past where the plane meets it.
    dint = (Ht + (hint if crest == 0 or hs > hint else hs)) / ta - tw * Ht
    if DO > dint and DO > Lbeta:
        qdr = 0
        Lbetaq = Lbeta
    else:
        # A dead load beyond the zone but inside the wedge loads no length.
        Lbetaq = max(0.0, Lbeta - DO)
    R.line(60, hint)
    R.line(61, dint)
    R.line(62, Lbetaq)

    Kaext = K(phi_r, delta_e, bext, w)
    Kaint = K(phi_i, delta_i, bint, w)
    R.line(35, Kaext)
    R.line(84, Kaint)
    if seismic:
        bintmax = phi_i - th_i
        if phi_r - beta >= th_e:
            KaEext = KE(phi_r, delta_e, bext, th_e, w)
        else:
            _, KaEext, wlines = wedge(Ht, W0, slope, crest, A, defl, batter=batter)
            for eq, v in wlines:
                R.line(eq, v, True)
            KaEext = past_switch(KaEext, phi_r, delta_e, bext, th_e, w)
        KaEint = KE(phi_i, delta_i, bint, th_i, w, guard=True)
        R.line(158, KaEext, True)
        R.line(191, KaEint, True)

    H = hext
    c, s = math.cos(delta_e - w), math.sin(delta_e - w)
    ps = 0.5 * Kaext * g_r * H * H
    pq = (ql + qd) * Kaext * H
    psh = c * ps
    pqdh = c * qd * Kaext * H
    pqlh = c * ql * Kaext * H
    Pah = psh + pqdh + pqlh
    ys, yq = H / 3, H / 2
    psv = s * ps
    pqdv = s * qd * Kaext * H
    pqlv = s * ql * Kaext * H
    Pav = psv + pqdv + pqlv
    Xs = tw * H / 3 + W0
    Xq = tw * H / 2 + W0
    for eq, v in enumerate((ps, pq, psh, pqdh, pqlh, Pah, ys, yq, psv, pqdv, pqlv, Pav, Xs, Xq), 46):
        R.line(eq, v)

    # Base sliding (hs > hbeta: one triangle of slope over L').
    wri = W0 * g_i * Ht
    if hs > hbeta:
        Wrbeta = hbeta * g_i * LP / 2
    else:
        Wrb1 = g_i * hs * boffset / 2
        Wrb2 = g_i * hs * (LP - boffset)
        Wrb3 = g_i * hs * hs * tw / 2
        R.line(64, Wrb1)
        R.line(65, Wrb2)
        R.line(66, Wrb3)
        Wrbeta = Wrb1 + Wrb2 + Wrb3
    N = qdr * Lbetaq + wri + Wrbeta + ((psv + pqdv) if vertical else 0.0)
    Rsl = min(N * math.tan(phi_i), N * math.tan(phi_d), cf * W0 + N * math.tan(phi_f))
    R.line(63, wri)
    R.line(67, Wrbeta)
    R.line(68, Rsl)
    R.line(69, ratio(Rsl, Pah))
    R.result("atReinforced", "External", "FSsl", ratio(Rsl, Pah))

    xri = (tw * Ht + W0) / 2 - delta_u / 2
    xqb = tw * hext + W0 - Lbetaq / 2
    R.line(71, xri)
    R.line(76, xqb)
    if hs > hbeta:
        Xrbeta = tw * Ht + Wu + 2 / 3 * LP
        R.line(75, Xrbeta)
        # The dead load resists only where it stands on the zone (qdr).
        Mr = wri * xri + Wrbeta * Xrbeta + qdr * Lbetaq * xqb + ((pqdv * Xq + psv * Xs) if vertical else 0.0)
    else:
        Xrb1 = tw * Ht + Wu + 2 / 3 * boffset
        Xrb2 = tw * Ht + Wu + boffset + (LP - boffset) / 2
        Xrb3 = tw * Ht + Wu + LP + tw * hs / 3
        Mr = (wri * xri + Wrb1 * Xrb1 + Wrb2 * Xrb2 + Wrb3 * Xrb3 + qdr * Lbetaq * xqb
              + ((pqdv * Xq + psv * Xs) if vertical else 0.0))
        R.line(72, Xrb1)
        R.line(73, Xrb2)
        R.line(74, Xrb3)
    Mo = psh * ys + (pqdh + pqlh) * yq
    R.line(70, Mr)
    R.line(77, Mo)
    R.line(78, ratio(Mr, Mo))
    R.result("atReinforced", "External", "FSot", ratio(Mr, Mo))

    # Each load bears over the part of the zone it covers: the dead load as
    # sliding and overturning count it, the live load (in the pressure
    # only) from its offset to the zone's back.
    N = wri + Wrbeta + qdr * Lbetaq + ((psv + pqdv) if vertical else 0.0)
    e = max(0.0, W0 / 2 - (Mr - Mo) / N)
    B = W0 - 2 * e
    Qa = (wri + Wrbeta + ql * max(0.0, Lbeta - LO) + qdr * Lbetaq + (Pav if vertical else 0.0)) / B
    Qult = cf * Nc + 0.5 * g_f * B * Ng + Hemb * g_f * Nq
    for eq, v in ((80, e), (79, B), (81, Qa), (82, Qult), (83, ratio(Qult, Qa))):
        R.line(eq, v)
    R.result("atReinforced", "External", "FSbc", ratio(Qult, Qa))

    r = REIN
    Tal = r["Tult"] / (r["RFcr"] * r["RFd"] * r["RFid"])
    n_l = len(layers)

    def contributory(n, TA):
        E = [l[1] for l in layers]
        if n_l <= 1:
            return Ht, Ht / 2
        if n == 0:
            a = (E[1] + E[0]) / 2
            return a, Ht - a / 2
        if n == n_l - 1:
            a = Ht - (E[n - 1] + E[n]) / 2
            return a, a / 2
        a = (E[n + 1] - E[n - 1]) / 2
        return a, Ht - (a / 2 + TA)

    def Le_of(n):
        E, W = layers[n][1], layers[n][2]
        return W - Wu - math.tan(math.pi / 2 - Ai) * E + tw * E

    def held(n, Le, q):
        """q over the part of layer n's anchorage Le the dead load covers."""
        E, W = layers[n][1], layers[n][2]
        end = W + tw * E - tw * Ht - Wu
        covered = max(0.0, end - max(end - Le, DO))
        return q if covered >= Le else q * covered / Le

    TA = 0.0
    for n, (crs, E, W) in enumerate(layers):
        L = n + 1
        Ac, Dn = contributory(n, TA)
        R.line(89, Ac, False, L, crs)
        R.line(90, Dn, False, L, crs)
        R.line(126, E, False, L, crs)
        Fg = math.cos(delta_i - w) * (g_i * Dn + ql + qd) * Kaint * Ac / DFRc
        R.line(1, Tal, False, L, crs)
        R.line(91, Fg, False, L, crs)
        R.line(92, ratio(Tal, Fg), False, L, crs)
        R.result("atReinforced", "Internal", "FSto", ratio(Tal, Fg), False, L, crs)
        TA += Ac
        # A layer ending in front of the failure plane has no anchorage:
        # Le, the capacity and the factor are 0.
        Le = max(0.0, Le_of(n))
        # An endless slope stands over the anchorage wherever it lies.
        hsp = (Le / 2 + E / math.tan(Ai) - tw * Ht) * tb
        if crest != 0:
            hsp = min(hsp, hs)
        d = Ht - E + hsp
        AC = 2 * Le * r["Ci"] * (d * g_i + held(n, Le, qdr)) * math.tan(phi_i) if Le > 0 else 0.0
        fs = ratio(AC, Fg)
        for eq, v in ((93, AC), (94, Le), (95, d), (96, fs)):
            R.line(eq, v, False, L, crs)
        R.result("atReinforced", "Internal", "FSpo", fs, False, L, crs)
        h = hext - E
        i_psh = c * 0.5 * Kaext * g_r * h * h
        i_pqdh = c * qd * Kaext * h
        i_pqlh = c * ql * Kaext * h
        i_psv = s * 0.5 * Kaext * g_r * h * h
        i_pqlv = s * ql * Kaext * h
        i_pqdv = s * qd * Kaext * h
        i_Pah = i_psh + i_pqlh + i_pqdh
        i_Pav = i_psv + i_pqlv + i_pqdv
        Wri = (Ht - E) * LP * g_i
        Ni = Wri + qdr * Lbetaq + Wrbeta + ((i_psv + i_pqdv) if vertical else 0.0)
        Rsi = math.tan(phi_i) * r["Cds"] * Ni
        Vu = min(math.tan(lam) * (Ht - E) * gu * Wu + au, r["vmax"])
        f = ratio(Rsi + Vu, i_Pah)
        for eq, v in enumerate((i_psh, i_pqdh, i_pqlh, i_psv, i_pqdv, i_pqlv, i_Pah, i_Pav, Rsi, Wri, Vu, f), 97):
            R.line(eq, v, False, L, crs)
        R.result("atReinforced", "Internal", "FSsl", f, False, L, crs)
        Tc = tconn(Ht, E)
        qdp = 0 if E >= eqdinf else qd
        qlp = 0 if E >= eqlinf else ql
        # Per metre of reinforcement, as the connection capacity is.
        Fgp = math.cos(delta_i - w) * (g_i * Dn + qlp + qdp) * Kaint * Ac / DFRc
        for eq, v in ((123, hinfl), (109, Fgp), (110, Tc), (111, ratio(Tc, Fgp))):
            R.line(eq, v, False, L, crs)
        R.result("atReinforced", "Local", "FScs", ratio(Tc, Fgp), False, L, crs)

    crs = layers[-1][0]
    e = 0.2 * crs
    z = Ht - e
    # The surcharge rule of the facing above the top layer is this check's
    # own: the seismic pass keeps the dead load.
    t_qd = 0 if e >= eqdinf else qd
    t_ql = 0 if e > eqlinf else ql
    ci, si = math.cos(delta_i - w), math.sin(delta_i - w)
    Ps = 0.5 * Kaint * g_i * z * z
    Pq = z * Kaint * (t_ql + t_qd)
    t_psh, t_pqh, t_psv = ci * Ps, ci * Pq, si * Ps
    t_pqdv, t_pqlv = si * z * t_qd * Kaint, si * z * t_ql * Kaint
    Xw = tw * z / 2 + Gu - delta_u / 2
    Wz = z * gu * Wu
    Mrz = Wz * Xw
    if vertical:
        Mrz += (tw * z / 3 + Wu) * t_psv + (tw * z / 2 + Wu) * t_pqdv
    Moz = z / 3 * t_psh + z / 2 * t_pqh
    fct = ratio(Mrz, Moz)
    for eq, v in enumerate((Ps, Pq, t_psh, t_pqh, t_psv, t_pqdv, t_pqlv, fct, Mrz, Xw, Moz), 112):
        R.line(eq, v, False, 0, crs)
    R.result("atReinforced", "External", "FSct", fct, False, 0, crs)

    if seismic:
        # Seismic forces from the static H = hext.
        Kdyn = KaEext - Kaext
        KaH, KaV = c * Kaext, s * Kaext
        pqdh = c * qd * Kaext * H
        pqdv = s * qd * Kaext * H
        psh = 0.5 * KaH * g_r * H * H
        psv = 0.5 * KaV * g_r * H * H
        KaEHext = c * KaEext
        KdynHext = c * (KaEext - Kaext)
        KdynHint = ci * (KaEint - Kaint)
        PaEH = 0.5 * KaEHext * g_r * H * H
        PdynH = 0.5 * KdynHext * g_r * H * H
        PaEHext = psh + pqdh + 0.5 * PdynH
        KaEV = s * KaEext
        KdynVext = s * (KaEext - Kaext)
        KdynVint = si * (KaEint - Kaint)
        PaEV = 0.5 * KaEV * g_r * H * H
        PDynV = 0.5 * KdynVext * g_r * H * H if vertical else 0.0
        PaEVext = psv + pqdv + 0.5 * PDynV
        for eq, v in ((128, Kdyn), (129, KaH), (130, KaV), (131, psh), (132, psv)):
            R.line(eq, v, True)
        for eq, v in enumerate((KaEHext, KdynHext, PaEH, PdynH, PaEHext, KaEV, KdynVext, PaEV, PDynV, PaEVext), 160):
            R.line(eq, v, True)
        half = max(0.0, 0.5 * Ht - Wu)
        WiP = Ht * half * g_i
        LDP5 = tb * half * tw / (1 - tw * tb)
        HP = tb * (half + LDP5)
        R.line(171, WiP, True)
        R.line(172, LDP5, True)
        R.line(173, HP, True)
        if hs >= HP:
            WbP = HP * half / 2 * g_i
            Yb1 = HP / 3 + Ht
            R.line(174, WbP, True)
            R.line(179, Yb1, True)
            Mbeta = WbP * Yb1
        else:
            Wrb1 = g_i * hs * boffset / 2
            # Negative where the crest lies behind the mass's base: it takes
            # off the part of the crest's triangle beyond the mass.
            wrb2P = g_i * hs * (half - boffset)
            Wrb3 = hs * hs * tw / 2 * g_i
            WbP = Wrb1 + wrb2P + Wrb3
            Yb1, Yb2, Yb3 = Ht + hs / 3, Ht + hs / 2, Ht + 2 / 3 * hs
            for eq, v in ((175, wrb2P), (174, WbP), (176, Yb1), (177, Yb2), (178, Yb3)):
                R.line(eq, v, True)
            Mbeta = Wrb1 * Yb1 + wrb2P * Yb2 + Wrb3 * Yb3
        Pir = (Ww + WiP + WbP) * khext
        R.line(170, Pir, True)
        wri = W0 * g_i * Ht
        N = qdr * Lbetaq + wri + Wrbeta + ((psv + pqdv) if vertical else 0.0) + 0.5 * PDynV
        Rss = min(math.tan(phi_i) * N, math.tan(phi_d) * N, cf * W0 + math.tan(phi_f) * N)
        f = ratio(Rss, Pir + psh + pqdh + 0.5 * PdynH)
        R.line(180, Rss, True)
        R.line(181, f, True)
        R.result("atReinforced", "External", "FSslseismic", f, True)
        if vertical:
            Mr = Mr + (tw * hext / 2 + W0) * 0.5 * PDynV
        ys, yq = hext / 3, hext / 2
        hir = (khext * Ww * Ht / 2 + khext * WiP * Ht / 2 + khext * Mbeta) / Pir
        Mo = psh * ys + pqdh * yq + 0.5 * PdynH * yq + Pir * hir
        for eq, v in ((184, Mbeta), (185, hir), (182, Mr), (183, Mo), (186, ratio(Mr, Mo))):
            R.line(eq, v, True)
        R.result("atReinforced", "External", "FSotseismic", ratio(Mr, Mo), True)
        ex = wri + Wrbeta + qdr * Lbetaq + ((psv + pqdv + 0.5 * PDynV) if vertical else 0.0)
        ec = max(0.0, W0 / 2 - (Mr - Mo) / ex)
        bf = min(W0 - 2 * ec, W0)
        Qs = ex / bf
        # The capacity of the seismic width.
        Qult_s = cf * Nc + 0.5 * g_f * bf * Ng + Hemb * g_f * Nq
        R.line(187, ec, True)
        R.line(188, bf, True)
        R.line(82, Qult_s, True)
        R.line(189, Qs, True)
        R.result("atReinforced", "External", "FSbcseismic", ratio(Qult_s, Qs), True)
        TA = 0.0
        Tal_s = Tal
        for n, (crs_n, E, W) in enumerate(layers):
            L = n + 1
            Ac, Dn = contributory(n, TA)
            Fgstat = ci * (g_i * Dn * Kaint * Ac + qd * Kaint * Ac) / DFRc
            dWw = Ac * Wu * gu
            # Inertia per metre of wall, spread over the coverage.
            Fdyn = 0.5 * KdynHint * Ac * g_i * Ht / DFRc
            if bint > bintmax:
                cotA = math.tan(math.pi / 2 - Ai)
                Wa = 0.5 * g_i * Ht * Ht * (cotA - tw) + Ww
                if beta != 0:
                    # An endless slope covers the whole wedge.
                    if crest == 0 or hs >= hint:
                        Wa += (cotA - tw) * Ht * 0.5 * hint * g_r
                    else:
                        Wa += g_r * (hint ** 2 / (2 * tb) - hint ** 2 / (2 * math.tan(Ai))
                                     - ((hint - hs) ** 2 / (2 * tb) - (hint - hs) ** 2 / (2 * math.tan(Ai))))
                Pi = khint * Wa
                # Shared by anchorage length; a layer without takes none.
                S = sum(max(0.0, Le_of(j)) for j in range(n_l))
                share = max(0.0, Le_of(n)) / S if S > 0 else 1 / n_l
                # Never less than the Mononobe-Okabe increment with the
                # slope at its limit bintmax, where the two methods meet.
                KdynHlim = ci * (KE(phi_i, delta_i, bintmax, th_i, w, guard=True) - K(phi_i, delta_i, bintmax, w))
                Fdyn = max(Pi * share / DFRc, 0.5 * KdynHlim * Ac * g_i * Ht / DFRc)
                R.line(222, Wa, True, L, crs_n)
                R.line(223, Pi, True, L, crs_n)
            finto = khint * dWw / DFRc + Fgstat * r["RFcr"] + Fdyn
            Fin = khint * dWw / DFRc + Fgstat + Fdyn
            for eq, v in ((192, Fin), (193, finto), (194, Fgstat), (195, dWw), (196, Fdyn), (198, Tal_s),
                          (197, ratio(Tal_s, finto))):
                R.line(eq, v, True, L, crs_n)
            R.result("atReinforced", "Internal", "FStoseismic", ratio(Tal_s, finto), True, L, crs_n)
            TA += Ac
            Le = max(0.0, Le_of(n))
            hsp = (Le / 2 + E / math.tan(Ai) - tw * Ht) * tb
            if crest != 0:
                hsp = min(hsp, hs)
            AC = 2 * Le * r["Ci"] * ((Ht - E + hsp) * g_i + held(n, Le, qdr)) * math.tan(phi_i) if Le > 0 else 0.0
            fs = ratio(AC, Fin)
            R.line(199, fs, True, L, crs_n)
            R.result("atReinforced", "Internal", "FSposeismic", fs, True, L, crs_n)
            Tc = tconn(Ht, E)
            R.line(207, ratio(Tc, Fin), True, L, crs_n)
            R.result("atReinforced", "Local", "FScsseismic", ratio(Tc, Fin), True, L, crs_n)
            h = hext - E
            s_psh = c * 0.5 * Kaext * g_r * h * h
            s_pqdh = c * qd * Kaext * h
            s_psv = s * 0.5 * Kaext * g_r * h * h
            s_pqdv = s * qd * Kaext * h
            dH = 0.5 * KdynHext * g_r * h * h
            dV = 0.5 * KdynVext * g_r * h * h
            Wri = (Ht - E) * LP * g_i
            Ni = Wri + qdr * Lbetaq + Wrbeta + ((s_psv + s_pqdv + 0.5 * dV) if vertical else 0.0)
            Rsw = math.tan(phi_i) * r["Cds"] * Ni
            dWw2 = h * gu * Wu
            dWi = (0.5 * Ht - Wu) * h * g_i
            dPIR = (dWw2 + dWi + WbP) * khext
            Pahs = s_psh + s_pqdh + 0.5 * dH + dPIR
            # The facing above the layer is Ht - E high, as in the static check.
            Vu = min(math.tan(lam) * (Ht - E) * gu * Wu + au, r["vmax"])
            f = ratio(Rsw + Vu, Pahs)
            for eq, v in ((200, dH), (201, dV), (202, Rsw), (203, dPIR), (204, dWw2), (205, dWi), (157, Vu),
                          (206, f)):
                R.line(eq, v, True, L, crs_n)
            R.result("atReinforced", "Internal", "FSslseismic", f, True, L, crs_n)
        crs = layers[-1][0]
        e = 0.2 * crs
        z = Ht - e
        c_qd = 0 if e >= eqdinf else qd
        c_pqdh = ci * z * c_qd * Kaint
        c_pqdv = si * z * c_qd * Kaint
        c_psh = ci * 0.5 * z * z * Kaint * g_i
        c_psv = si * 0.5 * z * z * Kaint * g_i
        # Past the internal limit the units carry the increment at the limit.
        KdynHlim = ci * (KE(phi_i, delta_i, bintmax, th_i, w, guard=True) - K(phi_i, delta_i, bintmax, w))
        dH = 0.5 * (max(KdynHint, KdynHlim) if bint > bintmax else KdynHint) * g_i * z * z
        dV = 0.5 * KdynVint * g_i * z * z
        Wz = z * gu * Wu
        Xw = tw * z / 2 + Gu - delta_u / 2
        Mrz = Wz * Xw + (tw * z / 3 + Wu) * c_psv
        if vertical:
            Mrz += (tw * z / 2 + Wu) * (0.5 * dV + c_pqdv)
        Moz = Wz * khint * z / 2 + z / 3 * c_psh + z / 2 * c_pqdh + z / 2 * 0.5 * dH
        for eq, v in ((208, dH), (209, dV), (210, Mrz), (211, Moz), (212, ratio(Mrz, Moz))):
            R.line(eq, v, True, 0, crs)
        R.result("atReinforced", "External", "FSctseismic", ratio(Mrz, Moz), True, 0, crs)
    if R.status != "FAIL":
        R.status = "PASS"
    return R


def conventional(vertical=True):
    """Plain gravity wall: 4 courses of 0.2 m (Ht 0.8, coping counted),
    embedment 0.2, batter 6 deg, slope 10 deg with its crest 1.0 m back,
    dead load 2 kPa at 0.5 m, live load 3 kPa at 0.4 m, base thickness
    0.15, concrete unit weight 23 (unused without fill), seismic A = 0.3
    with 0.05 m deflection, vertical forces on."""
    R = Rec()
    Hu, Wu = UNIT["H"], UNIT["D"]
    w = 6 * D
    tw = math.tan(w)
    gu = GAMMA_U
    phi_r, phi_f, phi_d = SOIL["phi_r"] * D, SOIL["phi_f"] * D, SOIL["phi_d"] * D
    phi_i = SOIL["phi_i"] * D
    delta_e = min(phi_i, phi_r)
    delta_c = 2 / 3 * phi_r
    delta_u = tw * Hu
    g_r, g_f = SOIL["g_r"], SOIL["g_f"]
    au, lam = UNIT["au"], UNIT["lam"] * D
    Nq = math.exp(math.pi * math.tan(phi_f)) * math.tan(math.pi / 4 + phi_f / 2) ** 2
    Nc = (Nq - 1) / math.tan(phi_f)
    Ng = 2 * (Nq + 1) * math.tan(phi_f)
    Ht = 0.8
    Ww = Ht * gu * Wu
    beta = 10 * D
    tb = math.tan(beta)
    hmaxint = 2 * Ht * tb
    qd, ql = 2.0, 3.0
    DO, LO = 0.5, 0.4
    crest = 1.0
    boffset = crest
    hs = tb * boffset
    A, defl = 0.3, 0.05
    d = defl * 39.37
    khext = 0.74 * A * (A / d) ** 0.25
    khint = (1.45 - A) * A
    th_i, th_e = math.atan(khint), math.atan(khext)
    cf = SOIL["c_f"]
    Hemb = 0.2
    gc = 23.0
    Bt = 0.15
    R.line(127, th_i / D, True)
    R.line(133, khint, True)
    R.line(134, khext, True)
    R.line(136, th_e / D, True)
    Dc = 0.0
    Wc = Wu + Dc
    L11 = tb * Dc * tw / (1 - tw * tb)
    ext = L11 if Dc + L11 < boffset else tw * hs
    Lbeta = Dc + ext
    hbc = tb * Lbeta
    Hef = Ht + hbc if hs > hbc else Ht + hs
    R.line(16, Ww)
    bcon = beta if hs >= hmaxint else math.atan(hs / (2 * Ht))
    R.line(4, delta_c / D)
    R.line(5, hmaxint)
    R.line(6, bcon / D)
    R.result("atCommon", "", "Hemb", Hemb / (Ht - Hemb))
    Kaext = K(phi_r, delta_c, bcon, w)
    R.line(3, Kaext)
    KaEext = KE(phi_r, delta_c, bcon, th_e, w)
    R.line(135, KaEext, True)
    # Conventional failure plane: average slope within twice the height.
    b = beta
    T = 2 * Ht * tb
    f = crest
    if math.tan(b) * f < T:
        b = math.atan(math.tan(b) * f / (2 * Ht))
    Ai = plane(phi_r, 2 / 3 * phi_r, b, w)
    R.line(2, Ai / D)
    c, s = math.cos(delta_c - w), math.sin(delta_c - w)
    ps = 0.5 * Kaext * g_r * Hef * Hef
    psh, psv = c * ps, s * ps
    pqdh = c * qd * Kaext * Ht
    pqlh = c * ql * Kaext * Ht
    pqdv = s * qd * Kaext * Ht
    pqlv = s * ql * Kaext * Ht
    Pah = psh + pqdh + pqlh
    Pav = psv + pqdv + pqlv
    for eq, v in enumerate((ps, psh, pqdh, pqlh, Pah, psv, pqdv, pqlv, Pav), 7):
        R.line(eq, v)
    KaEHext = c * KaEext
    KdynHext = c * (KaEext - Kaext)
    KaEV = s * KaEext
    KdynVext = s * (KaEext - Kaext)
    Hs = Ht
    full = 0.5 * KaEHext * g_r * Hs * Hs
    PdynH = 0.5 * KdynHext * g_r * Hs * Hs
    PaEH = psh + pqdh + 0.5 * PdynH
    PaEV = 0.5 * KaEV * g_r * Hs * Hs
    PDynV = 0.5 * KdynVext * g_r * Hs * Hs if vertical else 0.0
    for eq, v in enumerate((KaEHext, KdynHext, full, PdynH, PaEH, KaEV, KdynVext, PaEV, PDynV), 137):
        R.line(eq, v, True)
    V = (psv + pqdv) if vertical else 0.0
    N = Ww + V
    mub = SOIL["mu_b"]
    Rb = min(math.tan(phi_d) * N * mub, math.tan(phi_f) * N + cf * Wc)
    R.line(18, mub)
    R.line(17, Rb)
    R.line(19, ratio(Rb, Pah))
    R.result("atConventional", "External", "FSsl", ratio(Rb, Pah))
    half = max(0.0, 0.5 * Ht - Wu)
    dWw0 = Ht * gu * Wu
    WiP = half * Ht * gc
    tbs = math.tan(bcon)
    LDP5 = tbs * half * tw / (1 - tw * tbs)
    HP = tbs * (half + LDP5)
    Wb2P = max(0.0, (half - boffset) * hs * g_r)
    WbP = 0 + Wb2P + 0 if hs < HP else half * HP / 2 * g_r
    Pir = (dWw0 + WiP + WbP) * khext
    Rs = Rb + (math.tan(phi_d) * mub * 0.5 * PDynV if vertical else 0.0)
    fs = ratio(Rs, psh + pqdh + 0.5 * PdynH + khext * Ww)
    R.line(146, Rs, True)
    R.line(147, fs, True)
    R.result("atConventional", "External", "FSslseismic", fs, True)
    ys, yq = Hs / 3, Hs / 2
    Mo = psh * ys + pqlh * yq + pqdh * yq
    Xw = 0.5 * (tw * Ht + Wc) - 0.5 * delta_u
    Xs = tw * ys + Wu
    Xq = tw * yq + Wu
    Mr = Ww * Xw + ((psv * Xs + pqdv * Xq) if vertical else 0.0)
    for eq, v in ((21, Xw), (23, ys), (24, yq), (20, Mr), (22, Mo), (25, ratio(Mr, Mo))):
        R.line(eq, v)
    R.result("atConventional", "External", "FSot", ratio(Mr, Mo))
    Nb = Ww + V
    ew = Xw - 0.5 * Wc
    ec = max(0.0, (Mo - Ww * ew) / Nb)
    bf = Bt + Wc - 2 * ec
    Qa = (Nb + 0 + pqlv) / bf
    Qult = cf * Nc + 0.5 * g_f * bf * Ng + Hemb * g_f * Nq
    # A resultant outside the base leaves no bearing width: the check fails.
    fb = ratio(Qult, Qa) if bf > 0 else 0.0
    for eq, v in ((26, Qa), (27, bf), (28, ec), (29, ew), (30, Qult), (31, fb)):
        R.line(eq, v)
    R.result("atConventional", "External", "FSbc", fb)
    Mr = Mr + (tw * yq + Wc) * 0.5 * PDynV
    Mo = khext * Ww * yq + psh * ys + pqdh * yq + 0.5 * PdynH * yq
    R.line(148, Mr, True)
    R.line(149, Mo, True)
    R.line(150, ratio(Mr, Mo), True)
    R.result("atConventional", "External", "FSotseismic", ratio(Mr, Mo), True)
    # About the base centre as the static check, under the load the pressure
    # is taken over, one behind the centre counting 0; the capacity of the
    # width left.
    Ns = Ww + psv + pqdv + 0.5 * PDynV
    ec = max(0.0, (Mo - Ww * ew) / Ns)
    bf = Bt + Wc - 2 * ec
    Qa = Ns / bf
    Qult = cf * Nc + 0.5 * g_f * bf * Ng + Hemb * g_f * Nq
    fb = ratio(Qult, Qa) if bf > 0 else 0.0
    for eq, v in ((82, Qult), (151, Qa), (152, bf), (153, ec), (154, fb)):
        R.line(eq, v, True)
    R.result("atConventional", "External", "FSbcseismic", fb, True)
    cd = math.cos(delta_c - w)
    for k in range(0, 4 - 1):
        h = Ht - 0.2 * k
        Wwk = h * gu * Wu
        Vu = au + math.tan(lam) * Wwk
        p_psh = 0.5 * Kaext * g_r * h * h * cd
        p_pqdh = cd * qd * Kaext * h
        p_pqlh = cd * ql * Kaext * h
        P = p_psh + p_pqdh + p_pqlh
        f = ratio(Vu, P)
        R.line(33, Wwk, False, 0, k + 1)
        R.line(32, Vu, False, 0, k + 1)
        R.line(34, f, False, 0, k + 1)
        R.result("atConventional", "Internal", "FSsc", f, False, 0, k + 1)
        s_psh = 0.5 * KaEext * g_r * h * h * cd
        s_PdynH = 0.5 * KdynHext * g_r * h * h
        # The dead load's thrust stays, as in the static check.
        s_PaEH = 0.5 * s_PdynH + s_psh + p_pqdh
        fss = ratio(Vu, khext * Wwk + s_PaEH)
        R.line(156, s_PaEH, True, 0, k + 1)
        R.line(157, Vu, True, 0, k + 1)
        R.line(155, fss, True, 0, k + 1)
        R.result("atConventional", "Internal", "FSscseismic", fss, True, 0, k + 1)
    if R.status != "FAIL":
        R.status = "PASS"
    return R


CRIT[("atQuarrimesh", "", "Quarrimesh L/H Ratio")] = (0.3, ">=")
CRIT[("atQuarrimesh", "", "Quarrimesh Depth")] = (0.1, ">=")
CRIT[("atQuarrimesh", "External", "FSsl")] = (1.5, ">=")
CRIT[("atQuarrimesh", "External", "FSot")] = (2.0, ">=")
CRIT[("atQuarrimesh", "External", "FSbc")] = (2.0, ">=")
for t in ("FSslseismic", "FSotseismic", "FSbcseismic"):
    CRIT[("atQuarrimesh", "External", t)] = (1.1, ">=")


def fill_wall(crest, slope=10.0, Ht=0.8, LO=0.4):
    """The gravity wall of conventional() backed by 0.5 m of concrete-
    reinforced fill of unit weight 23, with the slope crest at crest; a
    lower wall (Ht) and the live load moved back (LO) on request."""
    R = Rec()
    at = "atQuarrimesh"
    Hu, Wu = UNIT["H"], UNIT["D"]
    w = 6 * D
    tw = math.tan(w)
    gu = GAMMA_U
    phi_i, phi_r, phi_f, phi_d = (SOIL["phi_i"] * D, SOIL["phi_r"] * D, SOIL["phi_f"] * D, SOIL["phi_d"] * D)
    delta_e = min(phi_i, phi_r)
    delta_i = 2 / 3 * phi_i
    delta_c = phi_r
    delta_u = tw * Hu
    g_r, g_f = SOIL["g_r"], SOIL["g_f"]
    Nq = math.exp(math.pi * math.tan(phi_f)) * math.tan(math.pi / 4 + phi_f / 2) ** 2
    Nc = (Nq - 1) / math.tan(phi_f)
    Ng = 2 * (Nq + 1) * math.tan(phi_f)
    beta = slope * D
    tb = math.tan(beta)
    hmaxint = 2 * Ht * tb
    qd, ql = 2.0, 3.0
    DO = 0.5
    boffset = crest
    hs = tb * boffset
    bint = beta if hs >= hmaxint else min(math.atan(hs / (2 * Ht)), beta)
    A, defl = 0.3, 0.05
    d = defl * 39.37
    khext = 0.74 * A * (A / d) ** 0.25
    khint = (1.45 - A) * A
    th_i, th_e = math.atan(khint), math.atan(khext)
    cf = SOIL["c_f"]
    Hemb = 0.2
    gc = 23.0
    Cds = 1.0
    R.line(127, th_i / D, True)
    R.line(133, khint, True)
    R.line(134, khext, True)
    R.line(136, th_e / D, True)
    Dc = 0.5
    Wc = Wu + Dc
    Ww = Ht * gc * Wc
    L11 = tb * Dc * tw / (1 - tw * tb)
    ext = L11 if Dc + L11 < boffset else tw * hs
    Lbeta = Dc + ext
    hbc = tb * Lbeta
    Hef = Ht + hbc if hs > hbc else Ht + hs
    R.line(245, Ww)
    R.line(41, hs)
    R.line(45, Lbeta)
    if hbc >= hs:
        bcon = 0.0
    elif Lbeta + Hef > boffset:
        bcon = math.atan((hs - hbc) / Hef)
    else:
        bcon = beta
    reach = (Ht + hs) / 2
    # Offsets count from the back of the facing units: a load pushes over
    # the fill's height while it stands on the fill zone (less than Dc back)
    # or within the reach behind the zone.
    Hgl = Hef if (LO < Dc or reach > LO - Dc) else 0.0
    Hgd = Hef if (DO < Dc or reach > DO - Dc) else 0.0
    WLFL = ql * max(0.0, Lbeta - LO)  # over the part of the fill zone it covers
    WDLF = (Lbeta - DO) * qd if DO < Lbeta else 0.0
    if hbc > hs:
        WA = 0.5 * g_r * boffset * hs
        WB = (Dc - boffset) * g_r * hs
        WC = 0.5 * g_r * hs * hs * tw
        WD = 0.0
    else:
        WA = WB = WC = 0.0
        WD = tb * Dc * Lbeta / 2 * g_r
    for eq, v in ((224, ext), (243, Hgl), (244, Hgd), (44, Hef), (226, WLFL), (227, WDLF), (229, WA), (230, WB),
                  (231, WC), (232, WD)):
        R.line(eq, v)
    SW = WDLF + WA + WB + WC + WD
    R.line(36, delta_c / D)
    R.line(40, hmaxint)
    R.line(43, bcon / D)
    R.result("atCommon", "", "Hemb", Hemb / (Ht - Hemb))
    R.result(at, "", "Quarrimesh L/H Ratio", (Wu + Dc) / Ht)
    R.result(at, "", "Quarrimesh Depth", Dc)
    bext = bcon
    Kaext = K(phi_r, delta_e, bext, w)
    Kaint = K(phi_i, delta_i, bint, w)
    R.line(35, Kaext)
    R.line(84, Kaint)
    if phi_r - beta >= th_e:
        KaEext = KE(phi_r, delta_e, bext, th_e, w)
    else:
        _, KaEext, wlines = wedge(Ht, 0.0, slope, crest, A, defl, layers=False)
        for eq, v in wlines:
            R.line(eq, v, True)
        KaEext = past_switch(KaEext, phi_r, delta_e, bext, th_e, w)
    KaEint = KE(phi_i, delta_i, bint, th_i, w, guard=True)
    R.line(158, KaEext, True)
    R.line(191, KaEint, True)
    b = beta
    T = 2 * Ht * tb
    if math.tan(b) * crest < T:
        b = math.atan(math.tan(b) * crest / (2 * Ht))
    Ai = plane(phi_r, 2 / 3 * phi_r, b, w)
    R.line(2, Ai / D)
    c, s = math.cos(delta_e - w), math.sin(delta_e - w)
    ps = 0.5 * Kaext * g_r * Hef * Hef
    psh, psv = c * ps, s * ps
    pqdh = c * qd * Kaext * Hgd
    pqlh = c * ql * Kaext * Hgl
    pqdv = s * qd * Kaext * Hgd
    pqlv = s * ql * Kaext * Hgl
    Pah = psh + pqdh + pqlh
    Pav = psv + pqdv + pqlv
    for eq, v in ((46, ps), (48, psh), (237, pqdh), (238, pqlh), (51, Pah), (54, psv), (239, pqdv), (240, pqlv),
                  (57, Pav)):
        R.line(eq, v)
    Hs = Hef
    KaEHext = c * KaEext
    KdynHext = c * (KaEext - Kaext)
    KaEV = s * KaEext
    KdynVext = s * (KaEext - Kaext)
    full = 0.5 * KaEHext * g_r * Hs * Hs
    PdynH = 0.5 * KdynHext * g_r * Hs * Hs
    PaEH = psh + pqdh + 0.5 * PdynH
    PaEV = 0.5 * KaEV * g_r * Hs * Hs
    PDynV = 0.5 * KdynVext * g_r * Hs * Hs
    for eq, v in enumerate((KaEHext, KdynHext, full, PdynH, PaEH, KaEV, KdynVext, PaEV, PDynV), 137):
        R.line(eq, v, True)
    V = psv + pqdv
    N = Ww + SW + V
    Rb = min(math.tan(phi_d) * N * Cds, (math.tan(phi_f) * N + cf * Wc) * Cds)
    R.line(68, Rb)
    R.line(69, ratio(Rb, Pah))
    R.result(at, "External", "FSsl", ratio(Rb, Pah))
    half = max(0.0, 0.5 * Ht - Wu)
    dWw0 = Ht * gu * Wu
    WiP = half * Ht * gc
    LDP5 = tb * half * tw / (1 - tw * tb)
    HP = tb * (half + LDP5)
    Wb2P = max(0.0, (half - boffset) * hs * g_r)
    WbP = WA + Wb2P + WC if hs < HP else half * HP / 2 * g_r
    Pir = (dWw0 + WiP + WbP) * khext
    Np = Ww + SW + V + 0.5 * PDynV
    Rs = min(math.tan(phi_f) * Np + cf * Wc * Cds, math.tan(phi_d) * Np * Cds)
    fs = ratio(Rs, Pir + psh + pqdh + 0.5 * PdynH)
    R.line(146, Rs, True)
    R.line(147, fs, True)
    R.result(at, "External", "FSslseismic", fs, True)
    ys, yq = Hs / 3, Hs / 2
    Mo = psh * ys + pqlh * yq + pqdh * yq
    Xw = 0.5 * (tw * Ht + Wc) - 0.5 * delta_u
    XA = tw * Ht + Wu + 2 / 3 * boffset
    XB = tw * Ht + Wu + boffset + (Dc - boffset) / 2
    XC = tw * Ht + Wu + Dc + tw * hs / 3
    XD = tw * Ht + Wu + 2 / 3 * Dc
    XDLF = tw * Hef + Wc - (Lbeta - DO) / 2
    Xs = tw * Hef / 3 + Wc
    Xq = tw * Hgd / 2 + Wc
    Mb = WA * XA + WB * XB + WC * XC + WD * XD + WDLF * XDLF
    for eq, v in ((233, XA), (234, XB), (235, XC), (236, XD)):
        R.line(eq, v)
    Mr = Ww * Xw + Mb + psv * Xs + pqdv * Xq
    for eq, v in ((71, Xw), (52, ys), (53, yq), (70, Mr), (77, Mo), (78, ratio(Mr, Mo))):
        R.line(eq, v)
    R.result(at, "External", "FSot", ratio(Mr, Mo))
    Nb = SW + Ww + V
    ec = max(0.0, Wc / 2 - (Mr - Mo) / Nb)
    bf = Wc - 2 * ec
    Qa = (Nb + WLFL + pqlv) / bf
    Qult = cf * Nc + 0.5 * g_f * bf * Ng + Hemb * g_f * Nq
    fb = ratio(Qult, Qa) if bf > 0 else 0.0
    for eq, v in ((241, Qa), (79, bf), (80, ec), (82, Qult), (31, fb)):
        R.line(eq, v)
    R.result(at, "External", "FSbc", fb)
    Mr = Mr + (tw * yq + Wc) * 0.5 * PDynV
    Y1, Y2, Y3 = hs / 3 + Ht, hs / 2 + Ht, 2 / 3 * hs + Ht
    YP = HP / 3 + Ht
    MbP = WA * Y1 + Wb2P * Y2 + WC * Y3 if hs < HP else WbP * YP
    # The inertia moment, Pir x hir without the division: 0 at no shaking.
    Mi = khext * (dWw0 * Ht / 2 + WiP * Ht / 2 + MbP)
    Mo = psh * ys + pqdh * yq + 0.5 * PdynH * yq + Mi
    R.line(148, Mr, True)
    R.line(149, Mo, True)
    R.line(150, ratio(Mr, Mo), True)
    R.result(at, "External", "FSotseismic", ratio(Mr, Mo), True)
    Ns = Ww + WA + WB + WC + WD + WDLF + psv + pqdv + 0.5 * PDynV
    # One behind the centre counts 0, as in the static check.
    ec = max(0.0, Wc / 2 - (Mr - Mo) / Ns)
    bf = Wc - 2 * ec
    Qa = Ns / bf
    Qult = cf * Nc + 0.5 * g_f * bf * Ng + Hemb * g_f * Nq
    fb = ratio(Qult, Qa) if bf > 0 else 0.0
    for eq, v in ((242, Qult), (151, Qa), (152, bf), (153, ec), (154, fb)):
        R.line(eq, v, True)
    R.result(at, "External", "FSbcseismic", fb, True)
    if R.status != "FAIL":
        R.status = "PASS"
    return R


def emit(name, R):
    print(f"// {name}: final status {R.status}")
    print(f"inline const char* const k{name}Status = \"{R.status}\";")
    print(f"inline const TExpectedResult k{name}Results[] = {{")
    for term, cat, at, layer, course, v, seismic, ok in R.results:
        print(f"    {{\"{term}\", \"{cat}\", {at}, {layer}, {course}, {v!r}, {str(seismic).lower()}, "
              f"{str(ok).lower()}}},")
    print("};")
    print(f"inline const TExpectedLine k{name}Lines[] = {{")
    for eq, v, layer, course, seismic in R.lines:
        print(f"    {{{eq}, {v!r}, {layer}, {course}, {str(seismic).lower()}}},")
    print("};")
    print()


def print_examples():
    print("#pragma once")
    print("// Expected values of the NCMA worked examples, computed by hand with")
    print("// tests/analysis/ncma/reference/ncma3_reference.py from the method's formulas.")
    print()
    print('#include "tests/analysis/ncma/ncma3_expected_types.h"')
    print()
    print("namespace kelto::test {")
    print("// Named apart from the other engines' examples: one test program links them all.")
    print("namespace ncma {")
    print()
    emit("Reinforced", reinforced(0.0))
    emit("Battered", reinforced(4.0))
    emit("Conventional", conventional())
    emit("Seismic", reinforced(0.0, A=0.2, defl=0.05, seismic=True))
    emit("NearCrest", reinforced(0.0, A=0.3, defl=0.05, seismic=True, slope=25.0, crest=1.0))
    emit("SteepSeismic", reinforced(0.0, A=0.3, defl=0.05, seismic=True, slope=25.0, crest=0.0))
    emit("NoVertical", reinforced(4.0, A=0.2, defl=0.05, seismic=True, vertical=False))
    emit("ConventionalNoVertical", conventional(vertical=False))
    emit("FarDeadLoad", reinforced(0.0, dead_offset=2.5))
    emit("StrongShaking", reinforced(0.0, A=0.6, defl=0.05, seismic=True, slope=25.0, crest=2.0))
    emit("Fill", fill_wall(1.0))
    emit("FillNearCrest", fill_wall(0.3))
    emit("FillSteep", fill_wall(1.0, slope=25.0))
    emit("FillLowFarLive", fill_wall(0.3, Ht=0.4, LO=0.75))
    print("} // namespace ncma")
    print("} // namespace kelto::test")


def wedge(Ht, W0, beta_deg, crest, A, defl, layers=True, batter=0.0):
    """Trial-wedge search behind a slope too steep for Mononobe-Okabe, for a
    panel with layers (bottom layer width W0) or without, retained soil of
    the examples."""
    phi_r, g_r = SOIL["phi_r"] * D, SOIL["g_r"]
    beta = beta_deg * D
    tb = math.tan(beta)
    d = defl * 39.37
    khext = 0.74 * A * (A / d) ** 0.25 if d > 0 else A / 2
    th = math.atan(khext)
    assert phi_r - beta < th
    boffset = crest if crest != 0 else 2 * Ht
    hs = tb * boffset
    # From the back of the units, as hext: the ground over the back of the
    # zone (L' + L'' back) or the crest, whichever is nearer.
    tw = math.tan(batter * D)
    LP = W0 - UNIT["D"] + tw * UNIT["H"]
    hbeta = tb * (LP + tb * LP * tw / (1 - tw * tb))
    Hb = Ht + min(hbeta, hs) if layers else Ht + tb * boffset
    # An endless slope has no crest to stop the wedge.
    OA = min(3 * Ht, 35.052) if crest == 0 else min(3 * Ht, 35.052, Ht + hs)
    OB = OA - Hb
    OC = OB / tb
    ach = math.atan(OA / OC) if layers and hbeta < hs else math.pi / 2
    best = (0.0, 0.0, 0.0, 0.0, 0.0)
    a = 0.1
    n = 0
    while a <= 90.0:
        n += 1
        ar = a * D
        OD = OA / math.tan(ar)
        if ar > ach:
            area = 0.5 * Hb * Hb * math.sin(math.pi / 2 - ar) * math.cos(beta) / math.sin(ar - beta)
        else:
            area = 0.5 * OD * OA - 0.5 * OB * OC
        W = max(0.0, area * g_r)
        P = W * (math.sin(ar + th - phi_r) / math.cos(th)) / math.sin(math.pi / 2 - ar + phi_r + beta)
        if P > best[0]:
            best = (P, a, OD, area, W)
        a += 0.1
    P, a, OD, area, W = best
    KaE = P / (0.5 * g_r * Hb * Hb)
    return n, KaE, [(213, OA), (214, OC), (215, OB), (216, math.degrees(ach)), (217, a), (218, OD), (219, area), (220, W),
                    (221, P)]


def emit_wedge(name, args):
    n, KaE, lines = wedge(*args)
    # The examples' endless slope, no batter: the closed form's floor at the
    # limit slope phi_r - theta.
    Ht, W0, beta_deg, crest, A, defl = args
    d = defl * 39.37
    th = math.atan(0.74 * A * (A / d) ** 0.25 if d > 0 else A / 2)
    phi_r = SOIL["phi_r"] * D
    delta_e = min(SOIL["phi_i"], SOIL["phi_r"]) * D
    print(f"// {name}: wedge{args}")
    print(f"inline constexpr int k{name}Trials = {n};")
    print(f"inline constexpr double k{name}KaE = {KaE!r};")
    print(f"inline constexpr double k{name}KaEext = {past_switch(KaE, phi_r, delta_e, beta_deg * D, th, 0.0)!r};")
    print(f"inline const TExpectedLine k{name}Lines[] = {{")
    for eq, v in lines:
        print(f"    {{{eq}, {v!r}, 0, 0, true}},")
    print("};")
    print()


if __name__ == "__main__":
    print_examples()
    print("namespace kelto::test {")
    print("// Named apart from the other engines' examples: one test program links them all.")
    print("namespace ncma {")
    print()
    emit_wedge("Wedge", (3.0, 2.2, 25.0, 0.0, 0.3, 0.05))
    emit_wedge("TallWedge", (20.0, 2.2, 25.0, 0.0, 0.3, 0.05))
    print("} // namespace ncma")
    print("} // namespace kelto::test")


def level_planes():
    """Failure planes of a level panel without batter, in degrees."""
    return {
        "internal": plane(34 * D, 2 / 3 * 34 * D, 0.0, 0.0) / D,
        "external": plane(28 * D, 28 * D, 0.0, 0.0) / D,
        "conventional": plane(28 * D, 2 / 3 * 28 * D, 0.0, 0.0) / D,
    }


def back_slope_cases(batter):
    """bext (deg), hext and Lbeta of the reinforced panel's layout (bottom
    layer 2.2 wide, Ht 3.0, slope 10 deg) for crest distances."""
    Ht, Wu, Hu = 3.0, UNIT["D"], UNIT["H"]
    tw = math.tan(batter * D)
    beta = 10 * D
    tb = math.tan(beta)
    LP = 2.2 - Wu + tw * Hu
    LDP = tb * LP * tw / (1 - tw * tb)
    hbeta = tb * (LP + LDP)
    hbetamax = tb * (LP + LDP + Ht + hbeta)
    out = []
    for crest in (0.0, LP + LDP, 1.0, 3.0, 30.0):
        boffset = crest if crest != 0 else 2 * Ht
        hs = tb * boffset
        LsDP = tw * hs
        if crest == 0:
            v = (beta, Ht + hbeta, LP + LDP)
        elif hs <= hbeta:
            v = (0.0, Ht + hs, LP + LsDP)
        elif hs <= hbetamax:
            v = (math.atan((hs - hbeta) / (Ht + hbeta)), Ht + hbeta, LP + LDP)
        else:
            v = (beta, Ht + hbeta, LP + LDP)
        out.append((crest, v[0] / D, v[1], v[2]))
    return out
