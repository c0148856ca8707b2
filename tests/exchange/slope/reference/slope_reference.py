#!/usr/bin/env python3
"""Expected GSlope and ReSSA input files, worked out from the file layouts
and the NCMA strength formulas alone (no program output is read).

The panels here are the ones slope_export_fixture.h builds. Run from this
folder to rewrite the *.gsl and *.rsa files:  python3 slope_reference.py

Rounding: the files print with correct rounding, exact binary ties away from
zero, and a value that rounds to zero carries no sign.
"""
import math
from decimal import Decimal, ROUND_HALF_UP

METRE = {"m": 1.0, "ft": 3.28083989501}
PER3 = {"m": 1.0, "ft": 6.36588}
PER = {"m": 1.0, "ft": 68.521789}
PER2 = {"m": 1.0, "ft": 20.885547}


def fx(v, d, sep, width=0):
    q = Decimal(v).quantize(Decimal(1).scaleb(-d), rounding=ROUND_HALF_UP)
    s = format(q, "f")
    if q == 0:
        s = s.lstrip("-")
    s = s.replace(".", sep)
    return s.rjust(width)


def tan_deg(a):
    return math.tan(a * (math.pi / 180.0))


UNIT = dict(height=0.2, width=0.45, depth=0.3, mass=59.4, batter=6.0)
GRID_A = dict(name="Grid A", tult=40.0, creep=1.6, dur=1.1, id=1.05, slide=0.8, pull=0.85, alpha=0.8,
              cmin=5.0, cmid=8.0, cmax=12.0, ip1=10.0, ip2=20.0)
GRID_B = dict(name="Grid B", tult=60.0, creep=1.5, dur=1.15, id=1.1, slide=0.75, pull=0.9, alpha=1.0,
              cmin=6.0, cmid=9.0, cmax=14.0, ip1=8.0, ip2=16.0)
SOILS = dict(reinforced=("GRAVEL", 34, 0.67, 20.5, 0.0), retained=("SILT", 28, 0.5, 18.5, 2.0),
             foundation=("CLAY", 26, 0.45, 19.0, 5.0), base=("CRUSHED", 40, 0.8, 22.0, 0.0))
PROJECT = dict(number=1234, name="North Wall", client="M\u00fcller \u03a9 Bau", site="Riverside",
               designer="J. Smith", comments="First line\r\nsecond line\nthird line")

# The metric panel: a battered unit, two layers of two products, an upper
# slope whose crest (1.0) is shorter than L' (1.9), station toe input with a
# toe offset, a bench.
SLOPED = dict(title="North/West", bottom=100.0, top=103.0, left_base=100.4, right_base=100.6, slope=20.0,
              crest=1.0, toe_elev=99.2, toe_ofs=0.5, toe_input=True, bench=0.25, left_side=12.5, dead=5.0, dead_offset=0.5,
              seismic=False, accel=0.15, concrete=False, concrete_depth=0.0, concrete_weight=0.0,
              layers=[(0.4, 2.2, GRID_A), (1.6, 2.0, GRID_B)])
# No layers, no concrete, level crest, no toe input, no bench.
PLAIN = dict(SLOPED, title="W", slope=0.0, crest=0.0, toe_ofs=0.0, toe_input=False, bench=0.0, layers=[],
             dead_offset=0.0)
# SLOPED with a level crest (c = 0) behind its 20 degree slope.
LEVEL_CREST = dict(SLOPED, crest=0.0)
# Concrete reinforcement with seismic on.
CONCRETE = dict(PLAIN, concrete=True, concrete_depth=0.6, concrete_weight=23.0, seismic=True, accel=0.3,
                slope=15.0, crest=2.0)


def weight():
    u = UNIT
    return u["mass"] / (u["width"] * u["height"] * u["depth"]) * 9.8 / 1000


def ltds(g):
    # NCMA: Tult / (RFcr * RFd * RFid)
    return g["tult"] / (g["creep"] * g["dur"] * g["id"])


def tconn(p, elev, g):
    # NCMA: the connection curve at N = (H - elevation) * unit weight * depth
    n = (p["top"] - p["bottom"] - elev) * weight() * UNIT["depth"]
    if n <= g["ip1"]:
        c = g["cmin"] + n * (g["cmid"] - g["cmin"]) / g["ip1"]
    elif n >= g["ip2"]:
        c = g["cmax"]
    else:
        c = g["cmid"] + (n - g["ip1"]) * (g["cmax"] - g["cmid"]) / (g["ip2"] - g["ip1"])
    return min(c, g["cmax"])


def gslope(p, units, sep, path):
    L = lambda v: v * METRE[units]
    f = lambda v: fx(v, 2, sep)
    layers = p["layers"]
    H = L(p["top"] - p["bottom"])
    E = L(abs(min(p["right_base"], p["left_base"]) - p["bottom"]))
    X = H - E
    U = L(UNIT["depth"])
    Lp = L(layers[0][1]) - U if layers else (L(p["concrete_depth"]) if p["concrete"] else 0.0)
    tw = tan_deg(UNIT["batter"])
    tb = tan_deg(p["slope"])
    c = L(p["crest"])
    rc = tb * c
    rL = tb * Lp if (c == 0 or c >= Lp) else tb * c
    rE = tb * c if c != 0 else tb * 2 * H
    G = L(p["bottom"]) + E
    O = L(p["toe_ofs"])
    T = L(p["toe_elev"]) if O != 0 else G
    B = L(p["bench"])
    out = ["Filename " + path, "Project Number: %d" % PROJECT["number"], "Project: " + PROJECT["name"],
           "Client: " + PROJECT["client"], "Site: " + PROJECT["site"], "Designer: " + PROJECT["designer"],
           "1", " 0", " 5" if (layers or p["concrete"]) else " 4", " 0", " 0", " 0", " 0",
           " 62.4" if units == "ft" else " 9.81"]
    q = 9999.0 if layers else SOILS["base"][2]
    for _, _, g in layers:
        q = min(q, g["slide"])
    qline = " %s   0   0" % f(q)

    def soil(name, first):
        out.extend([name, first, " 0    0   0", qline, " "])

    soil("Facing", " %s   0   0" % f(weight() * PER3[units]))
    if layers:
        s = SOILS["reinforced"]
        soil("Reinforced Soil", " %s   0   %d" % (f(s[3] * PER3[units]), s[1]))
    elif p["concrete"]:
        soil("Concrete Reinforcement", " %s   0   0" % f(p["concrete_weight"] * PER3[units]))
    for name, key in (("Retained Soil", "retained"), ("Foundation", "foundation")):
        s = SOILS[key]
        soil(name, " %s   0   %d" % (f(s[3] * PER3[units]), s[1]))
    out.extend(["Bedrock", " -1    0   0", " 0    0   0", qline, " "])

    def region(name, pts):
        out.append(name)
        out.append("%d" % len(pts))
        out.extend("%s    %s" % (f(x), f(y)) for x, y in pts)

    far = X * tw + U + 2 * H
    crest = [(c + X * tw + U, X + G + rc)] if c > 0 else []
    facing = [(-50, T)] + ([(-B - O, T)] if O != 0 else []) + [(-E * tw - B - 0.01, G), (0, G), (X * tw, X + G),
                                                               (X * tw + U, X + G)] + crest + [(far, X + G + rE)]
    region("Facing", facing)
    toe = [(-50, T)] + ([(-B - O, T)] if O != 0 else []) + [(-E * tw - B - 0.01, G)] + \
        ([(-E * tw - 0.01, G)] if B > 0 else []) + [(-E * tw, G - E)]
    if layers or p["concrete"]:
        region("Reinforced Soil" if layers else "Concrete Reinforcement",
               toe + [(-E * tw + U, G - E), (X * tw + U, X + G)] + crest + [(far, X + G + rE)])
    region("Retained Soil", toe + [(-E * tw + U + Lp, G - E), (X * tw + U + Lp, X + G + rL)] + crest +
           [(far, X + G + rE)])
    region("Foundation", [(-50, T), (-B - O, T), (-E * tw - B - 0.01, G)] + ([(-E * tw - 0.01, G)] if B > 0 else []) +
           [(-E * tw, G - E), (far, G - E)])
    yb = (min(G - E, L(p["toe_elev"])) if O != 0 else G - E) - L(0.3028)
    region("Bedrock", [(-50, yb), (far, yb)])
    region("Top Surface of", [(0, 0), (0, 0)])
    out.extend(["95.1", ".8", "10", "775.", ".9", "10", "755", "1", "",
                "80" + " " * 12 + "0" + " " * 13 + "73" + " " * 12 + "0" + " " * 13 + "5" + " " * 13 + "0" +
                " " * 13 + "0" + " " * 13 + "0"])
    out.append("%d reinforcement layers" % len(layers))
    for elev, width, g in layers:
        x1 = (L(elev) - E) * tw
        out.append("%s  %s  %s  %s  0 %s" % (f(x1), f(x1 + L(width)), f(L(elev) + G - E), f(ltds(g) * PER[units]),
                                             f(g["tult"] * PER[units])))
    return out


def ressa(p, units, sep):
    L = lambda v: v * METRE[units]
    f9_3 = lambda v: fx(v, 3, sep, 9)
    f9_2 = lambda v: fx(v, 2, sep, 9)
    layers = p["layers"]
    H = L(p["top"] - p["bottom"])
    E = L(abs(min(p["right_base"], p["left_base"]) - p["bottom"]))
    U = L(UNIT["depth"])
    W = L(layers[0][1]) if layers else (U + L(p["concrete_depth"]) if p["concrete"] else U)
    tw = tan_deg(UNIT["batter"])
    tb = tan_deg(p["slope"])
    c = L(p["crest"])
    rc = tb * c
    rL = tb * (W - U)
    if rc > 0:
        rL = min(rc, rL)
    b = tb * 2 * H if c == 0 else rc
    avg = L((p["left_base"] + p["right_base"]) / 2)
    e, O = (L(p["toe_elev"]), L(p["toe_ofs"])) if p["toe_input"] else (avg, 0.0)
    l = E - (avg - e)
    x0 = -O if O != 0 else -0.02
    far = max(c, 2 * H) + H * tw + U
    rein = [(x0, l), (-0.01, E), (0, 0), (H * tw, H)] + ([(c + H * tw + U, rc + H)] if rc > 0 else []) + \
        [(far, H + b)]
    ret = [(x0, l - 0.01), (-0.01, E - 0.01), (0, -0.01), (W, -0.01), (W + tw * (H + rL), H + rL - 0.01)] + \
        ([(c + H * tw + U, rc + H - 0.01)] if rc > rL else []) + [(far, H + b - 0.01)]
    fnd = [(x0, l - 0.02), (-0.01, E - 0.02), (0, -0.02)]
    out = ["3%s    Number of Soils" % ("E" if units == "ft" else "S")]
    r = SOILS["reinforced"]

    def soil(n, uw, phi, coh, name):
        out.append("%-5d %s %s %s   %s" % (n, f9_3(uw * PER3[units]), f9_3(phi), f9_3(coh * PER2[units]), name))

    if layers:
        soil(len(rein), r[3], r[1], r[4], "Reinforced Soil (%s)" % r[0])
    elif p["concrete"]:
        soil(len(rein), p["concrete_weight"], r[1], r[4], "Reinforced Concrete (Concrete)")
    else:
        soil(len(rein), weight(), r[1], r[4], "Block (Block)")
    s = SOILS["retained"]
    soil(len(ret), s[3], s[1], s[4], "Retained Soil (%s)" % s[0])
    s = SOILS["foundation"]
    soil(len(fnd), s[3], s[1], s[4], "Foundation Soil (%s)" % s[0])
    for pts, label in ((rein, "Layer #1"), (ret, "Layer #2"), (fnd, "Layer #3")):
        for i, (x, y) in enumerate(pts):
            out.append(" %s %s  %s" % (f9_3(x), f9_3(y), label if i == 0 else ""))
    types = []
    for _, _, g in layers:
        if not any(t is g for t in types):
            types.append(g)
    out.append(" %3d %3d %3d  ReinfNum/Types/Material" % (len(layers), len(types), 1))
    for g in types:
        out.append(" %s %s %s %s %s  %s" % (f9_2(g["tult"] * PER[units]), f9_2(g["id"]), f9_2(g["dur"]),
                                            f9_2(g["creep"]), f9_2(1.0), g["name"]))
        out.append(" %s %s %s %s  %s" % (f9_2(g["slide"]), f9_2(0.0), f9_2(g["pull"]), f9_2(g["alpha"]), g["name"]))
    for i, (elev, width, g) in enumerate(layers):
        pct = min(100.0, tconn(p, elev, g) / ltds(g) * 100)
        idx = next(k for k, t in enumerate(types) if t is g) + 1
        out.append(" %s %s %9d %s %s    %s" % (f9_2(L(elev)), f9_2(L(width)), idx, f9_2(pct), f9_2(1.0),
                                              "Elevation, Length, Type, percent, Rc" if i == 0 else ""))
    out.append(" %9d %s  %s Seismicity" % (0 if p["seismic"] else 1, f9_3(p["accel"]),
                                           "YES" if p["seismic"] else "NO "))
    # The dead load starts its offset behind the back of the top unit.
    x_start = min(H * tw + U + L(p["dead_offset"]), 2 * H)
    out.append(" %s %s %s  Q1-dead, X-start, X-end" % (f9_3(p["dead"] * PER2[units]), f9_3(x_start), f9_3(2 * H)))
    out.append("         0  Strip Load: 1=Yes, 0=NO")
    for _ in range(3):
        out.append(" %s %s %s %s" % (f9_2(0.0), f9_3(0.0), f9_3(0.0), f9_3(0.0)))
    out.append("     1.000  ROR, 0=Demo/1=Comprehensive")
    comments = PROJECT["comments"].replace("\r\n", " ").replace("\r", " ").replace("\n", " ")[:100]
    out.extend(["1984", PROJECT["name"], "1985", "%d" % PROJECT["number"], " ", PROJECT["client"],
                "%s Station %s" % (p["title"], fx(L(p["left_side"]), 2, sep)), comments])
    return out


def write(name, lines):
    data = "".join(line + "\r\n" for line in lines).encode("cp1252", errors="replace")
    with open(name, "wb") as fh:
        fh.write(data)


if __name__ == "__main__":
    write("sloped_metric.gsl", gslope(SLOPED, "m", ".", "/out/North_West_Panel1.gsl"))
    write("sloped_metric.rsa", ressa(SLOPED, "m", "."))
    write("sloped_imperial_comma.gsl", gslope(SLOPED, "ft", ",", "/out/North_West_Panel1.gsl"))
    write("sloped_imperial_comma.rsa", ressa(SLOPED, "ft", ","))
    write("plain_metric.gsl", gslope(PLAIN, "m", ".", "/out/W_Panel1.gsl"))
    write("plain_metric.rsa", ressa(PLAIN, "m", "."))
    write("concrete_seismic.rsa", ressa(CONCRETE, "m", "."))
    write("concrete_seismic.gsl", gslope(CONCRETE, "m", ".", "/out/W_Panel1.gsl"))
    write("level_crest.gsl", gslope(LEVEL_CREST, "m", ".", "/out/North_West_Panel1.gsl"))
    write("level_crest.rsa", ressa(LEVEL_CREST, "m", "."))
