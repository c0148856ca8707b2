#!/usr/bin/env python3
"""General hand model of the AASHTO 2010 LRFD reinforced analysis, written
from the code's formulas, for the worked examples of the engine tests
(static, battered and seismic variants of the example wall). Prints the
expected calculation lines and results as C++ initialisers. Not run by CI.

usage: aashto_reinforced.py static|battered|seismic|batter10
"""
import math
import sys

d, deg = math.radians, math.degrees
tan, sin, cos, atan, sqrt, pi = math.tan, math.sin, math.cos, math.atan, math.sqrt, math.pi


def example(name):
    p = dict(
        Hu=0.2, Wunit=0.45, Wu=0.3, mass=59.5, Gu=0.15, cop=0.1, batter=0.0, height=4.1, hemb=0.8,
        phir=34, gr=20.0, phib=30, gb=19.0, phif=30, gf=18.5, coh=5.0,
        beta=0.0, crest=0.0, ql=12.0, Heq=0.61, impact=True,
        A=0.3, defl=0.0, seismic=False, liveload=False, omega_in_wa=False,
        E=[0.2, 0.8, 1.6, 2.4, 3.2], W=[3.3, 3.3, 3.3, 3.6, 3.6], course=[1, 4, 8, 12, 16],
        Tult=60.0, Creep=1.6, Dur=1.1, ID=1.1, Fcoef=0.8, Scoef=0.85, alpha=0.8,
        Tlot=50.0, TlotRed=0.9, RFcr=1.2, IP1=15.0, IP2=60.0, Cmin=10.0, C=20.0, Cmax=26.0)
    if name == "battered":
        # The top layer lies above the hinge height 2 (Wu - Gu) / tan 12 = 1.41 m.
        p.update(batter=12.0)
    elif name == "batter10":
        p.update(batter=10.0)
    elif name == "seismic":
        # Broken-back slope with its crest within half of H2; live load in the seismic pass.
        p.update(seismic=True, liveload=True, beta=10.0, crest=1.0)
    return p


def run(p):
    lines, results = [], []
    course = p["course"]

    def L(eq, v, layer=-1, crs=0, seis=False):
        if layer >= 0:
            crs = course[layer]
        lines.append((eq, layer + 1, crs, seis, v))

    def R(at, cat, term, v, lim, op=">=", layer=-1, crs=0, seis=False):
        if layer >= 0 and crs <= 0:
            crs = course[layer]
        results.append((at, cat, term, layer + 1, crs, seis, v, op, lim))

    Hu, Wu, Gu = p["Hu"], p["Wu"], p["Gu"]
    gu = p["mass"] / (p["Wunit"] * Hu * Wu) * 9.8 / 1000
    bat = p["batter"]
    omega = d(bat)
    Pom = omega if bat > 10 else 0.0
    theta = d(bat + 90 if bat >= 10 else 90)
    phir, phib, phif = d(p["phir"]), d(p["phib"]), d(p["phif"])
    gr, gb, gf, coh = p["gr"], p["gb"], p["gf"], p["coh"]
    di = 2 / 3 * phir
    du = tan(Pom) * Hu
    Ht = p["height"] - p["cop"]
    beta = d(p["beta"])
    hmaxint = tan(beta) * 2 * Ht
    ql = p["ql"]
    boff = p["crest"] if beta > 0 else 0.0
    if 2 * Ht < boff:
        ql = 0.0
    E, Wd = p["E"], p["W"]
    n = len(E)
    B = Wd[0]
    Lg = B - Wu
    if beta == 0:
        hs = 0.0
    elif p["crest"] == 0:
        hs = tan(beta) * 2 * Ht
    else:
        hs = tan(beta) * boff
    if hs >= hmaxint or boff <= 0:
        bint = beta
    else:
        bint = min(atan(hs / (2 * Ht)), beta)
    betaib = min(atan(hs / (2 * Ht)), beta) if (beta > 0 and boff > 0) else beta
    A = p["A"]
    dd = p["defl"] * 39.37
    khext = 0.74 * A * (A / dd) ** 0.25 if dd > 0 else (1.45 - A) * A
    khint = (1.45 - A) * A
    xi = atan(khext)
    Nq = math.exp(pi * tan(phif)) * tan(pi / 4 + phif / 2) ** 2
    Nc = (Nq - 1) / tan(phif) if tan(phif) != 0 else pi + 2
    Ng = 2 * (Nq + 1) * tan(phif)
    # Factors: registered rows of the wall (impact tension row holds 1.0).
    EVMin, EVMax, EHMin, EHMax, LFLS, LFEQ, LFCT = 1.0, 1.35, 0.9, 1.5, 1.75, 1.0, 1.0
    RFS, RFB, RFTal, RFPo, RFPoEQ, RFCD, DFRf, DFRc = 1.0, 0.65, 0.9, 0.9, 1.2, 1.2, 0.8, 1.0
    RFtoC, RFpoC, CF = 1.0, 1.0, 2.0
    for eq, v in [(68, EVMax), (69, EVMin), (55, EHMax), (56, EHMin), (57, LFLS)]:
        L(eq, v)
    L(158, LFEQ, seis=True)
    L(42, Wu); L(2, Ht); L(82, Nq); L(81, Nc); L(83, Ng); L(44, hs); L(89, hmaxint)
    L(141, deg(xi), seis=True)

    L(41, B)
    de = phib if phir >= phib else phir
    L(39, deg(de))
    LP = Lg
    LDP = tan(beta) * LP * tan(Pom) / (1 - tan(Pom) * tan(beta))
    hh = tan(beta) * Lg
    hbmax = tan(beta) * (LP + LDP + Ht + hh)

    def plane(phi, b, w):
        t, k, s = tan(phi - b), 1 / tan(phi + w), tan(b - w)
        return phi + atan((-t + sqrt(t * (t + k) * (1 + s * k))) / (1 + s * (t + k)))

    Psi = pi / 4 + phir / 2 if bat <= 10 else plane(phir, beta, omega)
    if beta == 0 or p["crest"] == 0:
        be = beta
    elif hs <= hh:
        be = 0.0
    elif hs <= hbmax:
        be = atan((hs - hh) / (Ht + hh))
    else:
        be = beta
    assert phir >= be
    Psie = plane(phir, be, omega)
    L(3, deg(Psie)); L(40, Lg); L(110, deg(Psi)); L(43, hh)

    Hc = Ht  # coping outside the design height
    R("R", "", "L/H Ratio", min(Wd) / Hc, 0.7)
    R("R", "", "L", min(Wd), 2.4384)
    R("C", "", "MinHemb", p["hemb"], 0.6096)
    R("C", "", "Hemb", p["hemb"] / (Hc - p["hemb"]), 0.1)
    R("R", "", "RSAMin", float(p["phir"]), 34.0)
    R("R", "", "RSAMax", float(p["phir"]), 40.0, "<=")
    La = 999.0
    for i in range(n):
        v = Wd[i] - (E[i] * tan(pi / 2 - Psi) - E[i] * tan(omega) + Wu)
        if v < La:
            La = v
    R("R", "", "La", La, 1.0)
    if n >= 2:
        R("R", "", "Rs", max(0.0, max(E[i + 1] - E[i] for i in range(n - 1))), 0.813, "<=")

    if beta == 0:
        hext = Ht
    elif p["crest"] == 0:
        hext = Ht + hh
    elif hs <= hh:
        hext = Ht + hs
    else:
        hext = Ht + hh
    L(46, hext)
    tP, tb, to = tan(Psi), tan(beta), tan(Pom)
    hint = Ht * (1 - tP * to) / (tP - tb) * tb
    # An endless slope runs on past where the plane meets it.
    endless = beta != 0 and p["crest"] == 0
    dint = (Ht + hint) / tP - to * Ht if endless or hs > hint else (Ht + hs) / tP - to * Ht
    L(142, hint, seis=True); L(143, dint, seis=True); L(144, Ht / tP - to * Ht, seis=True)

    th = theta
    if beta == 0:
        Kaext = tan(pi / 4 - phib / 2) ** 2
    else:
        dl = betaib
        root = sqrt(sin(phib + dl) * sin(phib - betaib) / (sin(th - dl) * sin(th + betaib)))
        Kaext = sin(th + phib) ** 2 / (sin(th) ** 2 * sin(th - dl) * (1 + root) ** 2)
    if bat < 10:
        Kaint = tan(pi / 4 - phir / 2) ** 2
    else:
        Kaint = sin(th + phir) ** 2 / (sin(th) ** 3 * (1 + sin(phir) / sin(th)) ** 2)
    Kr = Kaint
    L(45, deg(betaib)); L(38, Kaext); L(85, Kaint); L(86, 1.0); L(87, Kr)
    if p["seismic"]:
        def mo(phi, dtop, slope):
            root = sqrt(sin(phi + de) * sin(phi - xi - slope) /
                        (cos(de + pi / 2 - th + xi) * cos(slope - pi / 2 + th)))
            return cos(phi - xi - pi / 2 + th) ** 2 / (
                cos(xi) * cos(pi / 2 - th) ** 2 * cos(dtop + pi / 2 - th + xi) * (1 + root) ** 2)
        KaEint = mo(phir, di, beta)
        assert phib - beta >= xi, "this model covers the Mononobe-Okabe path only"
        KaEext = mo(phib, de, betaib)
        L(139, KaEext, seis=True); L(140, KaEint, seis=True)

    F1 = 0.5 * Kaext * gb * hext ** 2
    F2 = ql * Kaext * hext
    F1h, F1v, F2h, F2v = cos(betaib) * F1, sin(betaib) * F1, cos(betaib) * F2, sin(betaib) * F2
    # The traffic pushes behind any slope (a crest beyond 2 Ht has taken it
    # away: ql = 0 there).
    if beta == 0:
        Pd = EHMax * F1 + LFLS * F2
    else:
        Pd = EHMax * F1h + LFLS * F2h
    for eq, v in [(47, F1), (48, F2), (49, F1h), (52, F1v), (50, F2h), (53, F2v), (59, Pd), (60, hext / 3),
                  (61, hext / 2), (63, to * hext / 3 + B), (64, to * hext / 2 + B)]:
        L(eq, v)

    V1 = B * gr * Ht
    if beta == 0:
        V2 = V3 = 0.0
    elif p["crest"] == 0 or hs > hh:
        V2, V3 = 0.5 * (hext - Ht) * Lg * gb, 0.0
    else:
        V2, V3 = 0.5 * hs * boff * gb, (Lg - boff) * hs * gb
    mu = min(tan(phif), tan(phir))
    RR = ((V1 + V2 + V3) * EVMin + EHMin * F1v) * RFS * mu
    for eq, v in [(120, RFS), (65, V1), (66, V2), (67, V3), (71, mu), (70, RR), (72, RR / Pd)]:
        L(eq, v)
    R("R", "External", "CDRsl", RR / Pd, 1.0)

    Aa = EHMax * F1h * hext / 3 + LFLS * F2h * hext / 2

    def ecc(EV, bearing):
        sv3 = (V1 + V2 + V3) * EV
        if beta == 0:
            return (EHMax * F1 * Ht / 3 + LFLS * F2 * Ht / 2) / (EV * V1 + (LFLS * F2 if bearing else 0.0))
        sv2 = (V1 + V2) * EV if bearing else sv3
        # Behind a slope the bearing load counts the traffic as on level
        # ground (LFLS F2) besides the vertical part of its thrust.
        q = LFLS * F2 if bearing else 0.0
        if p["crest"] == 0:
            return (Aa - EHMax * F1v * B / 2 - EV * V2 * (Wu / 2 + Lg / 6)) / (sv2 + EHMax * F1v + q)
        if hs > hh:
            return (Aa - EHMax * F1v * B / 2 - LFLS * F2v * B / 2 - EV * V2 * (Wu / 2 + Lg / 6)) / (
                sv2 + EHMax * F1v + LFLS * F2v + q)
        # The slope rises from the back of the units: the triangle's centroid
        # stands 2/3 of the crest offset behind them.
        return (Aa - EHMax * F1v * B / 2 - LFLS * F2v * B / 2 - EV * V2 * (Wu / 2 - Lg / 2 + 2 / 3 * boff)
                - EV * V3 * (Wu / 2 + Lg / 2 - (Lg - boff) / 2)) / (sv3 + EHMax * F1v + LFLS * F2v + q)

    ec = ecc(EVMin, False)
    L(73, ec); L(74, B * 0.25); L(75, B * 0.25 / abs(ec))
    R("R", "External", "CDRot", B * 0.25 / abs(ec), 1.0)
    eb = ecc(EVMax, True)
    # A resultant behind the centre narrows the width as one in front does.
    lp = B - 2 * abs(eb)
    if beta == 0:
        sig = (EVMax * V1 + LFLS * F2) / lp
    elif p["crest"] == 0:
        sig = ((V1 + V2) * EVMax + EHMax * F1v + LFLS * F2) / lp
    else:
        sig = ((V1 + V2 + V3) * EVMax + EHMax * F1v + LFLS * F2v + LFLS * F2) / lp
    Qn = coh * Nc + 0.5 * lp * Ng * gf
    bc = Qn * RFB / sig if lp > 0 else 0.0
    L(78, RFB); L(76, eb); L(77, sig); L(80, Qn * RFB); L(84, bc)
    R("R", "External", "CDRbc", bc, 1.0)

    Seq = tan(betaib) * 0.7 * Ht / 2

    def contrib(i, TA):
        if n < 2:
            return Ht, Ht / 2
        if i == 0:
            Sv = (E[1] + E[0]) / 2
            return Sv, Ht - Sv / 2
        if i == n - 1:
            Sv = Ht - (E[n - 2] + E[n - 1]) / 2
            return Sv, Sv / 2
        Sv = (E[i] + E[i + 1]) / 2 - (E[i - 1] + E[i]) / 2
        return Sv, Ht - (Sv / 2 + TA)

    def curve(N):
        N = max(N, 0.0)
        if N <= p["IP1"]:
            t = p["Cmin"] if p["IP1"] <= 0 else p["Cmin"] + N * (p["C"] - p["Cmin"]) / p["IP1"]
        elif N < p["IP2"]:
            t = p["C"] + (N - p["IP1"]) * (p["Cmax"] - p["C"]) / (p["IP2"] - p["IP1"])
        else:
            t = p["Cmax"]
        return min(t, p["Cmax"])

    def anchored(i):
        return Wd[i] - Wu - E[i] * tan(pi / 2 - Psi) + E[i] * tan(omega)

    def zp(i, Le):
        e = (E[i] / tan(Psi) - tan(omega) * Ht + Le / 2) * tan(beta)
        return (Ht - E[i]) + (hs if e >= hs else e)

    Tal = p["Tult"] / (p["Creep"] * p["Dur"] * p["ID"])
    Fs = p["Fcoef"] * tan(phir)
    Tlot = p["Tlot"] * p["TlotRed"] if p["TlotRed"] > 0 else p["Tlot"]
    TA = 0.0
    for i in range(n):
        Sv, Z = contrib(i, TA)
        D = p["Heq"] + Z if beta == 0 else p["Heq"] + Seq + Z
        Tmax = D * gr * EVMax * Kr * Sv / DFRc
        Tr = RFTal * Tal
        for eq, v in [(93, Sv), (94, Z), (98, Tr), (97, RFTal), (96, Tal), (95, Tmax), (91, p["Heq"]), (92, Seq),
                      (99, Tr / Tmax)]:
            L(eq, v, i)
        R("R", "Internal", "CDRto", Tr / Tmax, 1.0, layer=i)
        if p["impact"]:
            ti = Tmax + (LFCT * 33.5 if i == n - 1 else LFCT * 8.8 if i == n - 2 else 0.0)
            L(100, ti, i); L(101, Tal * RFtoC / ti, i)
            R("R", "Internal", "CDRtoIMP", Tal * RFtoC / ti, 1.0, layer=i)
        TA += Sv
        # A layer ending in front of the failure plane has no anchorage:
        # Le, the capacity and the factor are 0.
        Le = max(0.0, anchored(i))
        Zp = zp(i, Le)
        sv = Z * gr if beta == 0 else (Z + Seq) * gr
        TPO = Sv * Kr * EVMax * sv / DFRc
        Pr = Le * p["alpha"] * RFPo * Fs * Zp * gr * CF
        for eq, v in [(106, Fs), (105, Zp), (102, TPO), (110, deg(Psi)), (108, DFRc), (109, RFPo),
                      (107, p["alpha"]), (103, Pr), (104, Le), (112, Pr / TPO if Le > 0 else 0.0), (111, Le)]:
            L(eq, v, i)
        R("R", "Internal", "CDRpo", Pr / TPO if Le > 0 else 0.0, 1.0, layer=i)
        if p["impact"]:
            dem = Tmax + 19.0 * LFCT if i == n - 1 else Tmax + 8.8 * LFCT if i == n - 2 else TPO
            PrI = Le * p["alpha"] * RFpoC * Fs * (p["Heq"] + Zp) * gr * CF
            L(113, dem, i); L(114, PrI, i); L(115, PrI / dem if Le > 0 else 0.0, i)
            R("R", "Internal", "CDRpoIMP", PrI / dem if Le > 0 else 0.0, 1.0, layer=i)
        Hh = 2 * (Wu - Gu) / tan(Pom) if Pom > d(8) else Ht
        Hc2 = 2 * (Wu - Gu) / tan(d(bat)) if bat > 10 else Ht
        T = curve((Hc2 - E[i]) * gu * Wu)
        prod = Tlot * p["RFcr"]
        CRcr = T / prod if prod != 0 else 0.0
        Talc = p["Tult"] * CRcr / p["Dur"]
        for eq, v in [(126, p["Tult"]), (130, p["RFcr"]), (132, Hh), (129, CRcr), (125, Talc), (127, Tlot),
                      (128, T / Tlot), (124, T), (131, RFTal * Talc / Tmax)]:
            L(eq, v, i)
        R("R", "Local", "CDRcs", RFTal * Talc / Tmax, 1.0, layer=i)

    a = E[0]
    FH = cos(betaib) * 0.5 * Kaext * gb * (hext - a) ** 2
    FV = sin(betaib) * 0.5 * Kaext * gb * (hext - a) ** 2
    FH2 = cos(betaib) * ql * Kaext * (hext - a)
    Pdn = FH * EHMax + FH2 * LFLS
    mun = p["Scoef"] * tan(phir)
    Rr = ((V1 + V2 + V3) * EVMin - a * EVMin * B * gr + EHMin * FV) * RFS * mun
    for eq, v in [(117, FH), (118, FH2), (119, FV), (121, Pdn), (122, Rr), (71, mun), (120, RFS), (123, Rr / Pdn)]:
        L(eq, v, -1, course[0])
    R("R", "Internal", "CDRsl", Rr / Pdn, 1.0, crs=course[0])

    a = Ht - E[-1]
    eps = di - Pom
    cF1h = cos(eps) * 0.5 * Kr * gr * a * a
    pqh = cos(eps) * a * ql * Kr
    cF1v = sin(eps) * 0.5 * Kr * gr * a * a
    Ww = a * gu * Wu
    Mr = (to * a / 3 + Wu) * cF1v + Ww * (to * a / 2 + Gu - 0.5 * du)
    Mo = a / 3 * cF1h + a / 2 * pqh
    L(135, Mr, -1, course[-1]); L(136, Mo, -1, course[-1]); L(137, Mr / Mo, -1, course[-1])
    R("R", "External", "CDRct", Mr / Mo, 1.0, crs=course[-1])

    if p["seismic"]:
        H2 = Ht + tb * 0.5 * Ht / (1 - 0.5 * tb)
        if Ht + hs <= H2:
            H2 = Ht + hs
        Am = (1.45 - khext) * khext
        Pir2 = 0.5 * Am * gr * Ht * H2 * LFEQ
        if beta == 0:
            Pis = Pis2 = 0.0
        else:
            Pis = LFEQ * Am * gb * (0.5 * boff * hs if tb * 0.5 * H2 >= hs else H2 * (H2 - Ht) / 4)
            Pis2 = LFEQ * Am * gb * hs * (0.5 * H2 - boff) if (p["crest"] != 0 and 0.5 * H2 >= boff) else 0.0
        PIR = Pir2 + Pis + Pis2
        mu = min(tan(phif), tan(phir))
        V1 = B * gr * Ht
        L(147, khext, seis=True); L(148, khint, seis=True); L(154, H2, seis=True); L(152, PIR, seis=True)
        L(146, Am, seis=True); L(150, Pis, seis=True); L(151, Pis2, seis=True)
        sF1h, sF1v = cos(betaib) * F1, sin(betaib) * F1  # the static F1 again
        KaEH = cos(betaib) * KaEext if betaib != 0 else KaEext
        PaEH = 0.5 * KaEH * gb * H2 ** 2
        PaE = LFEQ * (cos(betaib) * 0.5 * KaEext * gb * H2 ** 2 if beta != 0 else 0.5 * KaEext * gb * Ht ** 2)
        thf = 0.5 * PaEH + PIR + sF1h
        L(156, PaE, seis=True); L(157, thf, seis=True)
        sb, cb = sin(betaib), cos(betaib)
        SumV = sb * 0.5 * PaE + V1 + V2 + V3 + sF1v
        Rt = SumV * mu
        L(164, SumV, seis=True); L(159, Rt, seis=True); L(72, Rt / thf, seis=True)
        R("R", "External", "CDRslseismic", Rt / thf, 1.0, seis=True)
        crest_over_block = beta != 0 and p["crest"] != 0 and not hs > hh
        # The slope's soil resists at the levers of the static check.
        if crest_over_block:
            Mw = V2 * (Wu / 2 - Lg / 2 + 2 / 3 * boff) + V3 * (Wu / 2 + Lg / 2 - (Lg - boff) / 2)
        else:
            Mw = V2 * (Wu / 2 + Lg / 6)
        M = cb * F1 * hext / 3 - sb * F1 * B / 2
        P = cb * 0.5 * PaE * 0.6 * Ht
        # The vertical load whose resultant the eccentricity places: on level
        # ground the block alone, under a slope with the thrusts' vertical parts.
        Vs = V1 if beta == 0 else sb * F1 + V1 + V2 + V3 + sb * 0.5 * PaE
        if beta == 0:
            ecs = (F1 * Ht / 3 + Pir2 * Ht / 2 + 0.5 * PaE * 3 * Ht / 5) / Vs
        elif p["crest"] != 0 and tb * 0.5 * H2 >= hs:
            ecs = (M + Ht / 2 * Pir2 + (hs / 3 + Ht) * Pis + (hs / 2 + Ht) * Pis2 + P - Mw) / Vs
        else:
            ecs = (M + Ht / 2 * Pir2 + ((H2 - Ht) / 3 + Ht) * Pis + P - Mw) / Vs
        L(161, ecs, seis=True); L(162, 0.33 * B, seis=True)
        R("R", "External", "CDRotseismic", 0.33 * B / abs(ecs), 1.0, seis=True)
        Bp = max(0.0, B - 2 * abs(ecs))
        # The pressure is that same vertical load over the width it leaves.
        sg = Vs / Bp
        # The resistance on the effective width B', as the static check takes it.
        qr = (coh * Nc + 0.5 * gf * Bp * Ng) * RFB
        r = qr / sg if Bp > 0 else 0.0
        L(163, sg, seis=True); L(165, qr, seis=True); L(167, r, seis=True)
        R("R", "External", "CDRbcseismic", r, 1.0, seis=True)
        Nw = omega if p["omega_in_wa"] else Pom
        Ww = gu * Ht * Wu
        c = tan(pi / 2 - Psi) - tan(Nw)
        if beta == 0:
            Wa = Ww + c * Ht * 0.5 * gr * Ht
        elif p["crest"] == 0 or hs >= hint:
            Wa = c * 0.5 * Ht ** 2 * gr + Ww + c * Ht * 0.5 * hint * gb
        else:
            Wa = c * 0.5 * Ht ** 2 * gr + Ww + (hint ** 2 / (2 * tb) - hint ** 2 / (2 * tP) -
                                                ((hint - hs) ** 2 / (2 * tb) - (hint - hs) ** 2 / (2 * tP))) * gb
        Pix = khint * Wa
        L(169, Wa, seis=True); L(149, p["defl"], seis=True); L(170, Pix, seis=True); L(168, RFCD, seis=True)
        # A layer without anchorage takes no share.
        Les = [max(0.0, anchored(j)) for j in range(n)]
        SumLe = sum(Les)
        TA = 0.0
        heq = p["Heq"] if p["liveload"] else 0.0
        for j in range(n):
            tmd = LFEQ * Pix * Les[j] / SumLe
            L(171, Les[j], j, seis=True); L(176, tmd, j, seis=True)
            Sv, Z = contrib(j, TA)
            D = Z + heq if beta == 0 else Seq + Z + heq
            Tmax = Sv * Kr * EVMax * gr * D / DFRc
            # Per metre of reinforcement: Tmax is, the share tmd goes over
            # the coverage once.
            TT = Tmax + tmd / DFRc
            RFd = max(p["Dur"], 1.15)
            Srs = p["Creep"] * Tmax * RFd * p["ID"] / RFCD
            Srt = p["ID"] * tmd * RFd / (RFCD * DFRc)
            for eq, v in [(95, Tmax), (172, TT), (173, Srs), (174, Srt), (175, Srs + Srt),
                          (177, p["Tult"] / (Srs + Srt))]:
                L(eq, v, j, seis=True)
            R("R", "Internal", "CDRtoseismic", p["Tult"] / (Srs + Srt), 1.0, layer=j, seis=True)
            TA += Sv
            Le = Les[j]
            Zp = zp(j, Le)
            Pr = Le * p["alpha"] * RFPoEQ * Fs * Zp * gr * CF
            po = Pr / TT if Le > 0 else 0.0
            for eq, v in [(106, Fs), (103, Pr), (104, Le), (105, Zp), (178, Zp * gr), (180, po)]:
                L(eq, v, j, seis=True)
            R("R", "Internal", "CDRposeismic", po, 1.0, layer=j, seis=True)
            T = curve((Ht - E[j]) * gu * Wu)
            Dp = (Z + Seq + heq) * gr if beta != 0 else gr * (Z + heq)
            Tm = Sv * Kr * EVMax * Dp / DFRc
            CRu = T / Tlot
            CRcr = CRu / p["RFcr"]
            TT2 = Tm + tmd / DFRc
            Talc = p["Tult"] * CRcr / RFd
            Srs = Tm * RFd / (CRcr * RFCD * DFRf)
            Srt = tmd * RFd / (DFRf * DFRc * RFCD * CRu)
            for eq, v in [(129, CRcr), (128, CRu), (125, Talc), (183, Srs + Srt), (181, Srs), (182, Srt),
                          (185, RFTal * Talc / TT2)]:
                L(eq, v, j, seis=True)
            R("R", "Local", "CDRcsseismic", RFTal * Talc / TT2, 1.0, layer=j, seis=True)
    return lines, results


def passes(v, op, lim):
    if abs(v - lim) < 1e-4:
        return True
    return v <= lim if op == "<=" else v >= lim


if __name__ == "__main__":
    lines, results = run(example(sys.argv[1] if len(sys.argv) > 1 else "static"))
    AT = {"R": "atReinforced", "C": "atCommon"}
    print("// lines")
    for eq, ln, crs, seis, v in lines:
        print(f"    {{{eq}, {ln}, {crs}, {'true' if seis else 'false'}, {v!r}}},")
    print("// results")
    status = "PASS"
    for at, cat, term, ln, crs, seis, v, op, lim in results:
        ok = passes(v, op, lim)
        status = status if ok else "FAIL"
        print(f'    {{{AT[at]}, "{cat}", "{term}", {ln}, {crs}, {"true" if seis else "false"}, {v!r}, '
              f'{"true" if ok else "false"}}},')
    print("// status", status)
