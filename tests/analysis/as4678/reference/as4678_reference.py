#!/usr/bin/env python3
"""Independent reference values for the AS 4678 engine tests.

Written from the published formulas of the method, not from the program:
each function below works one panel through, step by step, and prints the
calculation lines and check results the test expects, as C++ initialisers.
Run by hand (python3 as4678_reference.py); never part of the build.
"""
import math

pi = math.pi
rad = lambda d: d * pi / 180
deg = lambda r: r * 180 / pi

# Default criteria values (the registered ones).
FACTORS = dict(Glo=1.5, Gdo=1.25, Gdos=1.5, Glr=0.0, Gdr=0.8,
               phietaA=1.1, phietaB=1.0, phietaC=0.9,
               phitanphi1=0.95, phitanphi2=0.9, phitanphi3=0.75, phitanphi4=0.85,
               phic1=0.9, phic2=0.75, phic3=0.5, phic4=0.7, RC=1.0)
LIMITS = {"Hemb": (0.1, ">="), "L/H Ratio": (0.7, ">="), "L": (1.219, ">="), "La": (0.3, ">="),
          "Rs": (0.8128, "<=")}


def passes(value, term, limits):
    limit, op = limits.get(term, (1.0, ">="))
    if math.isnan(value):
        return False
    if abs(value - limit) <= 1e-4:
        return True
    return value <= limit if op == "<=" else value >= limit


class Recorder:
    def __init__(self, courses):
        self.lines, self.results, self.courses = [], [], courses

    def line(self, eq, value, layer=-1):
        self.lines.append((eq, layer + 1, self.courses[layer] if layer >= 0 else 0, value))

    def result(self, at, cat, term, value, layer=-1, limits=LIMITS):
        self.results.append((at, cat, term, layer + 1, self.courses[layer] if layer >= 0 else 0, value,
                             passes(value, term, limits)))


def coulomb(phi, delta, beta, w):
    root = math.sqrt(math.sin(phi + delta) * math.sin(phi - beta) / (math.cos(w - delta) * math.cos(w + beta)))
    return math.cos(phi + w) ** 2 / (math.cos(w) ** 2 * math.cos(w - delta) * (1 + root) ** 2)


def plane(phi, delta, beta, w):
    t = math.tan(phi - beta)
    cot = 1 / math.tan(phi + w)
    td = math.tan(delta - w)
    return phi + math.atan((-t + math.sqrt(t * (t + cot) * (1 + td * cot))) / (1 + td * (t + cot)))


def inputs(p, F):
    """The working values of one panel, straight from the input table."""
    v = {}
    u = p["unit"]
    v["Wu"] = u["Depth"]
    v["w"] = rad(u["Batter"])
    v["gu"] = u["Mass"] / (u["Width"] * u["Height"] * u["Depth"]) * 9.8 / 1000
    v["au"] = u["ShearCapacity"]
    v["lu"] = rad(u["ShearAngle"])
    tanfac = [F["phitanphi1"], F["phitanphi2"], F["phitanphi3"], F["phitanphi4"]]
    cfac = [F["phic1"], F["phic2"], F["phic3"], F["phic4"]]
    eta = [F["phietaA"], F["phietaB"], F["phietaC"]][p["StructureClass"]]
    v["eta"] = eta
    s = p["soils"]
    for key, name in (("i", "REINFORCED"), ("r", "RETAINED"), ("f", "FOUNDATION"), ("d", "BASE")):
        soil = s[name]
        v["phi_" + key] = rad(soil["phi"])
        v["phi_" + key + "d"] = math.atan(tanfac[soil["cls"]] * math.tan(rad(soil["phi"])))
    v["cid"] = cfac[s["REINFORCED"]["cls"]] * s["REINFORCED"]["c"]
    v["cfdb"] = cfac[s["FOUNDATION"]["cls"]] * s["FOUNDATION"]["c"]
    v["cbase"] = s["BASE"]["c"]
    v["cfdsl"] = 0.0
    v["delta_i"] = 2 / 3 * v["phi_id"]
    v["delta_e"] = v["delta_r"] = v["phi_rd"]
    v["gi"], v["gr"], v["gf"] = s["REINFORCED"]["g"], s["RETAINED"]["g"], s["FOUNDATION"]["g"]
    tf = math.tan(v["phi_fd"])
    v["Nq"] = math.exp(pi * tf) * math.tan(v["phi_fd"] / 2 + pi / 4) ** 2
    v["Nc"] = (v["Nq"] - 1) / tf if tf != 0 else pi + 2
    v["Ngamma"] = 2 * (v["Nq"] + 1) * tf
    H = p["Height"]
    v["Ht"] = H if p["CopingInHeight"] else H - u["CopingHeight"]
    Ht = v["Ht"]
    v["He"] = p["Hemb"]
    b = rad(p["Slope"])
    v["beta"] = b
    v["hmaxint"] = math.tan(b) * 2 * Ht
    v["qd"] = v["qdr"] = p["Dead"]
    v["ql"] = p["Live"]
    if p["DeadOffset"] > 2 * Ht:
        v["qd"] = 0.0
    if p["LiveOffset"] > 2 * Ht:
        v["ql"] = 0.0
    crest = p["Crest"]
    v["boffset"] = crest if b > 0 else 0.0
    if b == 0:
        hs = 0.0
    elif crest != 0:
        hs = math.tan(b) * v["boffset"]
    else:
        hs = math.tan(b) * 2 * Ht
    v["hs"] = hs
    tw = math.tan(v["w"])
    v["LsDP"] = tw * hs
    layers = p.get("layers", [])
    if layers:
        v["LPrime"] = layers[0][1] - v["Wu"]
        v["LDPrime"] = math.tan(b) * v["LPrime"] * tw / (1 - tw * math.tan(b))
        v["hbeta"] = math.tan(b) * (v["LPrime"] + v["LDPrime"])
        v["hbetamax"] = math.tan(b) * (v["LPrime"] + v["LDPrime"] + Ht + v["hbeta"])
    else:
        v["LPrime"] = v["LDPrime"] = 0.0
        v["hbeta"] = v["boffset"]
        v["hbetamax"] = v["hmaxint"]
    # back slope cases, in order
    if b == 0:
        v["bext"], v["hext"], v["Lbeta"] = 0.0, Ht, v["LPrime"]
    elif crest == 0:
        v["bext"], v["hext"], v["Lbeta"] = b, Ht + v["hbeta"], v["LPrime"] + v["LDPrime"]
    elif hs <= v["hbeta"]:
        v["bext"], v["hext"], v["Lbeta"] = 0.0, Ht + hs, v["LPrime"] + v["LsDP"]
    elif hs <= v["hbetamax"]:
        v["bext"] = math.atan((hs - v["hbeta"]) / (Ht + v["hbeta"]))
        v["hext"], v["Lbeta"] = Ht + v["hbeta"], v["LPrime"] + v["LDPrime"]
    else:
        v["bext"], v["hext"], v["Lbeta"] = b, Ht + v["hbeta"], v["LPrime"] + v["LDPrime"]
    v["hh"] = math.tan(b) * v["Lbeta"]
    eqv = math.atan(hs / (2 * Ht))
    v["bint"] = b if (hs >= v["hmaxint"] or v["boffset"] <= 0) else min(eqv, b)
    v["bcon"] = b if hs >= v["hmaxint"] else min(eqv, b)
    F2 = dict(F)
    if p.get("SeismicCategory", 0) == 1:
        F2["Gdo"] = 1.5
    return v, F2


def ratio(capacity, demand):
    """A capacity over its demand. A demand the statics make 0 or less is no
    demand: the check holds, +infinity. A negative quotient is no factor."""
    if math.isnan(capacity) or math.isnan(demand):
        return math.nan
    if demand <= 0:
        return math.inf
    return max(0.0, capacity / demand)


def inclination(h, vload, b, c, tf, nc):
    if tf == 0:
        return 1.0, max(0.0, 1 - 2 * h / (b * c * nc)), 1.0, c == 0
    r = 1 - h / (vload + b * c / tf)
    if r <= 0:  # a horizontal load the soil cannot take: no strength
        return 0.0, 0.0, 0.0, True
    zq = r * r
    # Cohesion never takes strength away: the cohesion factor is not below 0.
    return zq, max(0.0, zq - (1 - zq) / (tf * nc)), r ** 3, False


def covered(zone, offset):
    """How much of a zone reaching `zone` behind the facing a surcharge that
    starts `offset` behind the face stands on. The offset is counted from the
    back of the facing, which never overstates the part."""
    return max(0.0, zone - max(0.0, offset))


def ltds(r):
    prod = 1.0
    for k in ("up", "rc", "ue", "rt", "rs", "rst", "ud"):
        prod *= r["phi" + k]
    prod *= r["InstallDamage"]
    return prod * r["Tult"] if prod != 0 else r["Tult"]


def tconn(r, unit, Ht, E, eta):
    gu = unit["Mass"] / (unit["Width"] * unit["Height"] * unit["Depth"]) * 9.8 / 1000
    N = unit["Depth"] * (Ht - E) * gu
    if r["IP1"] >= N:
        T = r["Min"] if r["IP1"] <= 0 else r["Min"] + N * (r["Conn"] - r["Min"]) / r["IP1"]
    elif N >= r["IP2"]:
        T = r["Max"]
    else:
        T = r["Conn"] + (N - r["IP1"]) * (r["Max"] - r["Conn"]) / (r["IP2"] - r["IP1"])
    return min(r["phiconn"] * T * eta, r["Max"])


def reinforced(p, F=FACTORS):
    v, F = inputs(p, F)
    layers = p["layers"]  # (elevation, width, course)
    n = len(layers)
    rec = Recorder([c for _, _, c in layers])
    w, Ht, Wu, eta = v["w"], v["Ht"], v["Wu"], v["eta"]
    tw = math.tan(w)
    Gdo, Glo, Gdr, Glr = F["Gdo"], F["Glo"], F["Gdr"], F["Glr"]
    ae = plane(v["phi_rd"], v["delta_e"], v["bext"], w)
    ai = plane(v["phi_id"], 2 / 3 * v["phi_id"], v["bint"], w)
    rec.line(73, deg(ae))
    rec.line(72, deg(ai))
    rec.line(50, deg(v["delta_r"]))
    rec.line(51, deg(v["delta_i"]))
    for eq, key in ((52, "LPrime"), (53, "LDPrime"), (54, "hh"), (55, "hs"), (116, "LsDP"), (57, "Lbeta")):
        rec.line(eq, v[key])
    rec.line(58, deg(v["bint"]))
    rec.result("atCommon", "", "Hemb", v["He"] / (Ht - v["He"]))
    widths = [wd for _, wd, _ in layers]
    rec.result("atReinforced", "", "L/H Ratio", min(widths) / Ht)
    rec.result("atReinforced", "", "L", min(widths))
    la = 999.0
    for E, wd, _ in layers:
        la = min(la, wd - (E / math.tan(ai) - E * tw + Wu))
    rec.result("atReinforced", "", "La", la)
    rs = layers[0][0]
    for j in range(n - 1):
        rs = max(rs, layers[j + 1][0] - layers[j][0])
    rec.result("atReinforced", "", "Rs", rs)
    Kaext = coulomb(v["phi_rd"], v["delta_r"], v["bext"], w)
    Kaint = coulomb(v["phi_id"], v["delta_i"], v["bint"], w)
    rec.line(48, Kaext)
    rec.line(49, Kaint)
    cr = math.cos(v["delta_r"] - w)
    pqh = cr * (Gdo * v["qd"] + Glo * v["ql"]) * Kaext * v["hext"]
    psh = cr * v["hext"] ** 2 * Gdo * v["gr"] * Kaext / 2
    PH = pqh + psh
    rec.line(59, psh)
    rec.line(60, pqh)
    rec.line(61, PH)
    # base sliding
    L0 = layers[0][1]
    gi, hs, LP, bo = v["gi"], v["hs"], v["LPrime"], v["boffset"]
    if hs > v["hbeta"]:
        Wrb1 = v["hbeta"] * LP * gi / 2
        Wrb2 = Wrb3 = 0.0
        Wrbeta = Wrb1
    else:
        Wrb1 = gi * hs * bo / 2
        Wrb2 = gi * hs * (LP - bo)
        Wrb3 = hs * hs * tw / 2 * gi
        rec.line(62, Wrb1)
        rec.line(63, Wrb2)
        rec.line(64, Wrb3)
        Wrbeta = Wrb1 + Wrb2 + Wrb3
    Lb = v["Lbeta"]
    # Each surcharge weighs on the block only over the back part of Lbeta it
    # stands on, and bears at the middle of that part.
    cd, cl = covered(Lb, p["DeadOffset"]), covered(Lb, p["LiveOffset"])
    yd = tw * Ht + Wu + Lb - cd / 2
    yl = tw * Ht + Wu + Lb - cl / 2
    PqvMin = Gdr * v["qd"] * cd + Glr * v["ql"] * cl
    PqvMax = Gdo * v["qd"] * cd + Glo * v["ql"] * cl
    MqMin = Gdr * v["qd"] * cd * yd + Glr * v["ql"] * cl * yl
    MqMax = Gdo * v["qd"] * cd * yd + Glo * v["ql"] * cl * yl
    Ps1vMin = L0 * Gdr * gi * Ht
    Ps1vMax = L0 * Gdo * gi * Ht
    Ps2vMin = Gdr * Wrbeta
    Ps2vMax = Gdo * Wrbeta
    Vmin = PqvMin + Ps1vMin + Ps2vMin
    Rsi = (L0 * v["cid"] + math.tan(v["phi_id"]) * Vmin) * eta
    Rsf = (L0 * v["cfdsl"] + math.tan(v["phi_fd"]) * Vmin) * eta
    sl = ratio(min(Rsi, Rsf), PH)
    for eq, val in zip(range(65, 71), (PqvMin, PqvMax, Ps1vMin, Ps1vMax, Ps2vMin, Ps2vMax)):
        rec.line(eq, val)
    rec.line(75, Rsi)
    rec.line(76, Rsf)
    rec.line(77, sl)
    rec.result("atReinforced", "External", "CDRsl", sl)
    # overturning
    ysh, yqh = v["hext"] / 3, v["hext"] / 2
    Mo = pqh * yqh + psh * ysh
    # The lever printed: that of the surcharges' resultant at the larger
    # load; of the one load there is; of the whole Lbeta without a load.
    if v["qd"] != 0 and v["ql"] != 0:
        yqv = MqMax / PqvMax if PqvMax > 0 else yd
    elif v["qd"] != 0:
        yqv = yd
    elif v["ql"] != 0:
        yqv = yl
    else:
        yqv = tw * Ht + Wu + Lb / 2
    ys1v = L0 / 2 + tw * Ht / 2
    if hs > v["hh"] or bo <= 0:
        y1, y2, y3 = tw * Ht + Wu + 2 / 3 * LP, 0.0, 0.0
    else:
        y1 = tw * Ht + Wu + 2 / 3 * bo
        y2 = tw * Ht + Wu + bo + (LP - bo) / 2
        y3 = tw * Ht + Wu + LP + tw * hs / 3
    Mr = Wrb1 * y1 + Wrb2 * y2 + Wrb3 * y3
    MrMin = (MqMin + Ps1vMin * ys1v + Mr * Gdr) * eta
    MrMax = (MqMax + Ps1vMax * ys1v + Mr * Gdo) * eta
    ot = ratio(MrMin, Mo)
    for eq, val in zip(range(78, 89), (yqh, ysh, Mo, yqv, ys1v, y1, y2, y3, MrMin, MrMax, ot)):
        rec.line(eq, val)
    rec.result("atReinforced", "External", "CDRot", ot)
    # bearing
    tf = math.tan(v["phi_fd"])
    cs = []
    for Pv, MrK in ((Vmin, MrMin), (PqvMax + Ps1vMax + Ps2vMax, MrMax)):
        no_load = Pv <= 0 and PH <= 0
        # No load at all has no resultant: nothing eccentric, no inclination.
        e = 0.0 if no_load else max(0.0, L0 / 2 - (MrK - Mo) / Pv)
        # A resultant outside the base leaves no width, no capacity and no
        # factors of one.
        B = max(0.0, L0 - 2 * e)
        if no_load:
            zq, zc, zg, none = 1.0, 1.0, 1.0, False
        else:
            zq, zc, zg, none = (0.0, 0.0, 0.0, True) if B <= 0 else inclination(PH, Pv, B, v["cfdb"], tf, v["Nc"])
        # The self-weight term of the foundation acts over the effective
        # width B, as it does for a gravity wall.
        cap = 0.0 if (none or B <= 0) else max(0.0, (
            v["gf"] * B * v["Ngamma"] * zg / 2 + v["cfdb"] * v["Nc"] * zc + v["gf"] * v["He"] * v["Nq"] * zq) * B * eta)
        cs.append((Pv, e, B, zq, zc, zg, cap, no_load))
    for k, eq in enumerate(range(89, 103, 2)):
        rec.line(eq, cs[0][k])
        rec.line(eq + 1, cs[1][k])
    for k, term in enumerate(("CDRbc1", "CDRbc2")):
        r = math.inf if cs[k][7] else (0.0 if cs[k][2] <= 0 else cs[k][6] / cs[k][0])
        rec.line(103 + k, r)
        rec.result("atReinforced", "External", term, r)
    # layers
    ci = math.cos(v["delta_i"] - w)
    tbi = math.tan(v["bint"])
    tpi = math.tan(v["phi_id"])
    Fg = [0.0] * n
    TA = 0.0
    E = [e for e, _, _ in layers]
    for j in range(n):
        r = p["reins"][j]
        if n == 1:
            Ac = Ht
            D = Ac / 2
        elif j == 0:
            Ac = (E[1] + E[0]) / 2
            D = Ht - Ac / 2
        elif j == n - 1:
            Ac = Ht - (E[j - 1] + E[j]) / 2
            D = Ac / 2
        else:
            Ac = (E[j + 1] + E[j]) / 2 - (E[j - 1] + E[j]) / 2
            D = Ht - (Ac / 2 + TA)
        Td = ltds(r)
        Fg[j] = ci * (Gdo * gi * D + Glo * v["ql"] + Gdo * v["qd"]) * Kaint * Ac / F["RC"]
        to = ratio(Td, Fg[j])
        for eq, val in ((106, Ac), (107, D), (74, E[j]), (105, Td), (108, Fg[j]), (109, to)):
            rec.line(eq, val, j)
        rec.result("atReinforced", "Internal", "CDRto", to, j)
        TA += Ac
        # Ending in front of the failure plane: no anchorage, no capacity.
        La = max(0.0, layers[j][1] - Wu - E[j] / math.tan(ai) + E[j] * tw)
        x = (E[j] / math.tan(ai) - tw * Ht + La / 2) * math.tan(v["beta"])
        hsp = x if x < hs else hs
        d = Ht - E[j] + hsp
        f = r["phipull2"] if p["soils"]["REINFORCED"]["cls"] > 1 else r["phipull1"]
        # The dead load holds the layer down over the part of the anchored
        # length it stands on: from the offset behind the back of the units
        # at the top to the layer's end, which a battered face leaves (Ht -
        # E) tan w in front of the layer's length.
        held = min(La, covered(layers[j][1] - (Ht - E[j]) * tw - Wu, p["DeadOffset"]))
        AC = eta * tpi * r["Pullout"] * 2 * Gdr * f * (v["qd"] * held + gi * d * La) if La > 0 else 0.0
        po = ratio(AC, Fg[j])
        for eq, val in ((112, AC), (110, La), (111, d), (113, po)):
            rec.line(eq, val, j)
        rec.result("atReinforced", "Internal", "CDRpo", po, j)
        if j < n - 1:
            dL = (E[j + 1] - E[j]) / math.tan(ae)
            # A layer that does not reach the wedge above it has nothing to
            # slide on: no length, never a negative one.
            Ls = max(0.0, L0 - Wu - dL)
            Lss = tbi * Ls * tw / (1 - tw * tbi)
            Lb1 = Ls + Lss
            h1 = tbi * Lb1
            # Only a load that acts (qd, within twice the height) drives; a
            # load standing on the sliding block holds it down over its part.
            PqH1 = ci * (Gdo * v["qd"] + Glo * v["ql"]) * Kaext * (Ht - E[j] + h1)
            PsH1 = cr * (h1 + Ht - E[j]) ** 2 * Kaext / 2 * Gdo * v["gr"]
            PaH1 = PqH1 + PsH1
            Wr = Ls * Gdr * gi * (Ht - E[j])
            Qr = Gdr * v["qdr"] * covered(Lb1, p["DeadOffset"]) + Glr * v["ql"] * covered(Lb1, p["LiveOffset"])
            Rs_ = r["Sliding"] * r["phislide"] * (Wrbeta * Gdr + Wr + Qr) * tpi * eta
            Ww1 = (Ht - E[j]) * v["gu"] * Wu
            Vv1 = (math.tan(v["lu"]) * Ww1 + v["au"]) * r["phislide"] * eta
            RT1 = Rs_ + Vv1
            isl = ratio(RT1, PaH1)
            for eq, val in ((114, dL), (115, Ls), (116, Lss), (117, Lb1), (118, h1), (119, Wr), (121, Qr),
                            (122, Rs_), (123, Ww1), (124, Vv1), (125, RT1), (126, PqH1), (127, PsH1), (128, PaH1),
                            (129, isl)):
                rec.line(eq, val, j)
            rec.result("atReinforced", "Internal", "CDRis", isl, j)
        if p["unit"]["UnitType"] == 0:
            T = tconn(r, p["unit"], Ht, E[j], eta)
            Pcon = ((Ht - E[j]) / Ht * 0.25 + 0.75) * Fg[j]
            cs_ = ratio(T, Pcon)
            for eq, val in ((130, (Ht - E[j]) * v["gu"] * Wu), (131, T), (132, Pcon), (133, cs_)):
                rec.line(eq, val, j)
            rec.result("atReinforced", "Local", "CDRconn", cs_, j)
    PqHb = ci * (Gdo * v["qd"] + Glo * v["ql"]) * Kaint * (Ht - E[0])
    PsHb = ci * (Ht - E[0]) ** 2 * Kaint / 2 * Gdo * gi
    # Fg is per metre of reinforcement (divided by the coverage RC); the face
    # pressure is per metre of wall: the layers above take RC x Fg of it.
    # What they take beyond it leaves no demand on the face, not a negative one.
    PaHb = max(0.0, PqHb + PsHb - F["RC"] * sum(Fg[1:]))
    bulg = ratio((math.tan(v["lu"]) * (Ht - E[0]) * v["gu"] * Wu + v["au"]) * p["reins"][0]["phislide"] * eta, PaHb)
    for eq, val in ((134, PqHb), (135, PsHb), (136, PaHb), (138, bulg)):
        rec.line(eq, val, 0)
    rec.result("atReinforced", "Local", "CDRbulg", bulg, 0)
    return rec, v


def conventional(p, passive_on, F=FACTORS, quarrimesh_limits=None):
    v, F = inputs(p, F)
    rec = Recorder([])
    limits = dict(LIMITS)
    if quarrimesh_limits:
        limits.update(quarrimesh_limits)
    w, Ht, Wu, eta = v["w"], v["Ht"], v["Wu"], v["eta"]
    tw = math.tan(w)
    Gdo, Glo, Gdr = F["Gdo"], F["Glo"], F["Gdr"]
    dr = 2 / 3 * v["phi_rd"]
    concrete = p["UseConcreteRein"]
    cd = p["ConcreteDepth"]
    d = Wu + cd
    gc = v["gu"] * Wu / d + p["ConcreteUnitWeight"] * cd / d
    at = "atQuarrimesh" if concrete else "atConventional"
    Karc = coulomb(v["phi_rd"], dr, v["bcon"], w)
    for eq, val in ((1, Karc), (2, cd), (9, d / 6), (3, d), (4, Ht), (5, v["hs"]), (6, v["hmaxint"]),
                    (7, deg(v["bcon"]))):
        rec.line(eq, val)
    if concrete:
        rec.line(8, gc)
    rec.result("atCommon", "", "Hemb", v["He"] / (Ht - v["He"]), limits=limits)
    if concrete:
        rec.result("atQuarrimesh", "", "Quarrimesh L/H Ratio", (Wu + cd) / Ht, limits=limits)
        rec.result("atQuarrimesh", "", "Quarrimesh Depth", cd, limits=limits)
    c = math.cos(dr - w)
    t = math.tan(dr - w)
    PqH = c * (Gdo * v["qd"] + Glo * v["ql"]) * Karc * Ht
    PsH = c * Ht ** 2 * Gdo * v["gr"] * Karc / 2
    PbH = PqH + PsH
    PqV, PsV = t * PqH, t * PsH
    PVa = PqV + PsV
    PuV = d * Gdr * Ht * gc
    PV = PVa + PuV
    Pfr = math.tan(v["phi_dd"]) * PV * eta
    Pba = v["cbase"] * Wu * eta
    Kpf = (1 + math.sin(v["phi_fd"])) / (1 - math.sin(v["phi_fd"]))
    passive = v["He"] ** 2 * Kpf / 2 * Gdo * v["gf"] if passive_on else 0.0
    PsR = Pfr + Pba + passive
    sl = ratio(PsR, PbH)
    for eq, val in ((15, PqH), (14, PsH), (10, PbH), (11, PqV), (12, PsV), (13, PVa), (16, PuV), (17, PV),
                    (18, Pfr), (19, Pba), (20, Kpf), (21, PsR), (22, sl)):
        rec.line(eq, val)
    rec.result(at, "External", "CDRbsc", sl, limits=limits)
    yqh, ysh = Ht / 2, Ht / 3
    Mo = PqH * yqh + PsH * ysh
    XuV = tw * Ht / 2 + d / 2 - d / 6
    XsV = d + tw * Ht / 3 - d / 6
    XqV = d + tw * Ht / 2 - d / 6
    MuvR = PuV * XuV
    Mr = (PqV * XqV + MuvR + PsV * XsV) * eta
    ot = ratio(Mr, Mo)
    for eq, val in ((28, yqh), (29, ysh), (23, XuV), (24, MuvR), (25, XsV), (26, XqV), (30, Mo), (27, Mr), (31, ot)):
        rec.line(eq, val)
    rec.result(at, "External", "CDRot", ot, limits=limits)
    xu = d / 2 + tw * Ht / 2
    mu = PuV * xu
    xs = d + tw * Ht / 3
    xq = d + tw * Ht / 2
    Mrbc = (PqV * xq + mu + PsV * xs) * eta
    no_load = PV <= 0 and PbH <= 0
    econ = 0.0 if no_load else max(0.0, d / 2 - (Mrbc - Mo) / PV)
    Rhv = 0.0 if no_load else PbH / PV
    BT = p["BaseThickness"]
    # A resultant outside the unit's base leaves no width under it and none
    # for the pad to spread: both widths 0, no capacity.
    no_width = d - 2 * econ <= 0 or BT + d - 2 * econ <= 0
    LB1 = 0.0 if no_width else d - 2 * econ
    LB = 0.0 if no_width else BT + LB1
    B = d + 2 * BT
    Bg = min(LB, B)
    if no_load:
        zq, zc, zg, none = 1.0, 1.0, 1.0, False
    else:
        zq, zc, zg, none = (0.0, 0.0, 0.0, True) if no_width else inclination(PbH, PV, LB, v["cfdb"],
                                                                                 math.tan(v["phi_fd"]), v["Nc"])
    cap = 0.0 if (none or LB <= 0) else max(0.0, (BT * v["gf"] * v["Nq"] * zq + v["cfdb"] * v["Nc"] * zc +
                                                  v["Ngamma"] * v["gf"] * Bg / 2 * zg) * eta * LB)
    bc = math.inf if no_load else (0.0 if LB <= 0 else cap / PV)
    for eq, val in ((39, xu), (40, mu), (41, xs), (42, xq), (43, Mrbc), (32, B), (33, Rhv), (34, econ), (35, LB1),
                    (36, LB), (45, zq), (46, zc), (47, zg), (37, cap), (38, bc)):
        rec.line(eq, val)
    rec.result(at, "External", "CDRbc", bc, limits=limits)
    return rec, v


def emit_results(name, rec):
    print(f"// {name}: the checks")
    print("const TResult kResults[] = {")
    for at, cat, term, layer, course, val, ok in rec.results:
        print(f'    {{{at}, "{cat}", "{term}", {layer}, {course}, {val!r}, {"true" if ok else "false"}}},')
    print("};\n")


def emit(name, rec):
    print(f"// {name}")
    print("const TLine kLines[] = {")
    for eq, layer, course, val in rec.lines:
        print(f"    {{{eq}, {layer}, {course}, {val!r}}},")
    print("};")
    print("const TResult kResults[] = {")
    for at, cat, term, layer, course, val, ok in rec.results:
        print(f'    {{{at}, "{cat}", "{term}", {layer}, {course}, {val!r}, {"true" if ok else "false"}}},')
    print("};")
    status = "PASS" if all(r[6] for r in rec.results) else "FAIL"
    print(f"// status {status}\n")


UNIT = dict(UnitType=0, Depth=0.3, Width=0.4, Height=0.2, Mass=48.0, Batter=4.0, CopingHeight=0.1,
            ShearCapacity=5.0, ShearAngle=30)
REIN = dict(Tult=50.0, phiup=0.9, phirc=0.6, phiue=0.95, phirt=1.0, phirs=0.9, phirst=1.0, phiud=0.95,
            InstallDamage=0.9, phislide=0.8, phipull1=0.85, phipull2=0.75, phiconn=0.9, Sliding=0.8, Pullout=0.7,
            Min=8.0, Conn=14.0, Max=20.0, IP1=10.0, IP2=30.0)
SOILS = {
    "REINFORCED": dict(phi=32, g=19.0, c=0.0, cls=0),
    "RETAINED": dict(phi=28, g=18.0, c=2.0, cls=1),
    "FOUNDATION": dict(phi=26, g=19.0, c=10.0, cls=3),
    "BASE": dict(phi=36, g=20.0, c=0.0, cls=0),
}
# A level, block-faced panel, 3.7 high with a 0.1 coping that does not count,
# four layers at unequal spacing, a live load and a dead load set back 8 m
# (beyond twice the design height).
STATIC = dict(unit=UNIT, soils=SOILS, StructureClass=1, CopingInHeight=False, Height=3.7, Hemb=0.4, Slope=0.0,
              Crest=0.0, Live=10.0, LiveOffset=0.0, Dead=15.0, DeadOffset=8.0,
              layers=[(0.2, 2.8, 1), (0.8, 2.8, 4), (1.6, 2.8, 8), (2.6, 3.0, 13)], reins=[REIN] * 4)

# The same block under a 20 degree slope whose crest lies 1.5 m behind the
# face: the slope ends above the reinforced block (hs <= hbeta).
SLOPE_ENDS = dict(STATIC, Slope=20.0, Crest=1.5)

# A gravity wall 0.7 high (0.6 without the coping) with 0.2 embedment under a
# 10 degree slope ending 1 m behind the face, a live load of 1 and a dead load
# of 2 set back 1 m (within twice the height).
GRAVITY = dict(unit=UNIT, soils=SOILS, StructureClass=1, CopingInHeight=False, Height=0.7, Hemb=0.2, Slope=10.0,
               Crest=1.0, Live=1.0, LiveOffset=0.0, Dead=2.0, DeadOffset=1.0, UseConcreteRein=False,
               ConcreteDepth=0.0, ConcreteUnitWeight=0.0, BaseThickness=0.15)
# The gravity wall 1.3 high with a live load of 5 and a dead load of 10,
# backed by a 0.5 m concrete section of unit weight 23.5.
CONCRETE = dict(GRAVITY, Height=1.3, Live=5.0, Dead=10.0, UseConcreteRein=True, ConcreteDepth=0.5, ConcreteUnitWeight=23.5)
QUARRIMESH_LIMITS = {"Quarrimesh L/H Ratio": (0.5, ">="), "Quarrimesh Depth": (0.3, ">=")}

# One layer 0.4 above the base of a panel 1.3 high (1.2 without the coping),
# faced with precast panels (unit type 1): no connection check, no internal
# sliding, nothing above the bottom layer for bulging.
ONE_LAYER = dict(STATIC, unit=dict(UNIT, UnitType=1), Height=1.3, layers=[(0.4, 2.0, 2)], reins=[REIN])

# The gravity wall 1.3 high with loads of 5 and 10 and no concrete: the
# resultant leaves the base.
OUTSIDE = dict(GRAVITY, Height=1.3, Live=5.0, Dead=10.0)


# A taller panel (6.0 high, 5.9 without the coping) on a class A structure
# whose reinforced fill is cohesive uncontrolled fill (32 degrees, c = 3,
# class 3) over a 34 degree foundation, with Glr 0.5 and a coverage RC of
# 0.9, the dead load 3 m behind the face (inside twice the height) and a 15
# degree slope whose crest is 1.5 m back.
CLASS_A_FACTORS = dict(FACTORS, Glr=0.5, RC=0.9)
CLASS_A = dict(STATIC, soils=dict(SOILS, REINFORCED=dict(phi=32, g=19.0, c=3.0, cls=2),
                                  FOUNDATION=dict(phi=34, g=19.0, c=10.0, cls=3)),
               StructureClass=0, Height=6.0, DeadOffset=3.0, Slope=15.0, Crest=1.5,
               layers=[(0.2, 4.2, 1), (1.0, 4.2, 5), (2.0, 4.2, 10), (3.2, 4.5, 16), (4.6, 4.5, 23)],
               reins=[REIN] * 5)


def slope_cases():
    print("// back-slope cases: crest, bext, hext, Lbeta, hh, bint, bcon (slope 20, bottom layer 2.8)")
    for slope, crest in ((0.0, 3.0), (20.0, 0.0), (20.0, 1.5), (20.0, 4.0), (20.0, 7.15)):
        v, _ = inputs(dict(STATIC, Slope=slope, Crest=crest), FACTORS)
        print(f"    {{{slope!r}, {crest!r}, {v['hs']!r}, {v['hbeta']!r}, {v['hbetamax']!r}, {v['bext']!r}, "
              f"{v['hext']!r}, {v['Lbeta']!r}, {v['hh']!r}, {v['bint']!r}, {v['bcon']!r}}},")


def frictionless_foundation():
    # A clay foundation: phi 0 with cohesion 10 in-situ, against the written
    # formula at a vanishing angle.
    soils = dict(SOILS, FOUNDATION=dict(phi=0, g=19.0, c=60.0, cls=3))
    rec0, _ = reinforced(dict(STATIC, soils=soils))
    soils_eps = dict(SOILS, FOUNDATION=dict(phi=1e-6, g=19.0, c=60.0, cls=3))
    rec1, _ = reinforced(dict(STATIC, soils=soils_eps))
    pick = lambda rec: [r[5] for r in rec.results if r[2] in ("CDRbc1", "CDRbc2")]
    print("// frictionless foundation: CDRbc1, CDRbc2 at phi 0 (limit) and at 1e-6 degrees")
    print("   ", pick(rec0), pick(rec1))
    g0, _ = conventional(dict(GRAVITY, soils=soils), False)
    g1, _ = conventional(dict(GRAVITY, soils=soils_eps), False)
    pickc = lambda rec: [r[5] for r in rec.results if r[2] == "CDRbc"]
    print("    gravity CDRbc", pickc(g0), pickc(g1))


if __name__ == "__main__":
    rec, v = reinforced(STATIC)
    emit("static reinforced panel", rec)
    rec, v = reinforced(SLOPE_ENDS)
    emit("slope ending above the block", rec)
    print("// hs", v["hs"], "hbeta", v["hbeta"], "hh", v["hh"])
    rec, v = conventional(GRAVITY, False)
    emit("gravity wall, passive off", rec)
    rec, v = conventional(GRAVITY, True)
    emit("gravity wall, passive on", rec)
    rec, v = conventional(CONCRETE, False, quarrimesh_limits=QUARRIMESH_LIMITS)
    emit("gravity wall with a concrete section", rec)
    rec, v = reinforced(ONE_LAYER)
    emit("one layer behind precast panels", rec)
    rec, v = conventional(OUTSIDE, False)
    emit("gravity wall, resultant outside the base", rec)
    rec, v = reinforced(CLASS_A, CLASS_A_FACTORS)
    emit_results("class A structure on cohesive fill under a slope", rec)
    slope_cases()
    frictionless_foundation()
