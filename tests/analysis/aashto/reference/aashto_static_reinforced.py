#!/usr/bin/env python3
"""Hand calculation of the static reinforced example panel of the AASHTO 2010
LRFD engine tests, worked from the published formulas step by step.

Prints the expected calculation lines and results as C++ initialisers; the
test file holds the printed values as literals. Not run by CI.

Panel: block facing (0.45 x 0.2 x 0.3 m, 59.5 kg, no batter, 0.1 m coping
outside the design height), panel height 4.1 m (design height 4.0 m),
embedment 0.8 m, level backfill, live load 12 kPa, Heq 0.61 m, barrier impact
on; five layers at 0.2, 0.8, 1.6, 2.4, 3.2 m on courses 1, 4, 8, 12, 16,
lengths 3.3, 3.3, 3.3, 3.6, 3.6 m; soils reinforced 34 deg / 20, retained
30 deg / 19, foundation 30 deg / 18.5 with cohesion 5; peak acceleration 0.3,
seismic off.
"""
import math
import sys

d = math.radians
deg = math.degrees
tan, sin, cos, atan, sqrt = math.tan, math.sin, math.cos, math.atan, math.sqrt

# ---- inputs
Hu, Wunit, Wu, mass, Gu, cop = 0.2, 0.45, 0.3, 59.5, 0.15, 0.1
gamma_u = mass / (Wunit * Hu * Wu) * 9.8 / 1000
height = 4.1
Ht = height - cop
hemb = 0.8
phi_r, gamma_r = d(34), 20.0
phi_b, gamma_b = d(30), 19.0
phi_f, gamma_f, coh = d(30), 18.5, 5.0
ql, Heq = 12.0, 0.61
A = 0.3
E = [0.2, 0.8, 1.6, 2.4, 3.2]
Wd = [3.3, 3.3, 3.3, 3.6, 3.6]
course = [1, 4, 8, 12, 16]
Tult, Creep, Dur, ID = 60.0, 1.6, 1.1, 1.1
Fcoef, Scoef, alpha = 0.8, 0.85, 0.8
Tlot0, TlotRed, RFcr = 50.0, 0.9, 1.2
IP1, IP2, Cmin, C, Cmax = 15.0, 60.0, 10.0, 20.0, 26.0

# ---- factors (registered defaults)
EVMin, EVMax, EHMin, EHMax, LFLS, LFEQ, LFCT = 1.0, 1.35, 0.9, 1.5, 1.75, 1.0, 1.0
RFSliding, RFBearing, RFTal, RFPullout = 1.0, 0.65, 0.9, 0.9
# The wall holds the registered impact tension row (1.0), so the code default 1.2 does not apply.
RFtoComb, RFpoComb, DFRc, C_ = 1.0, 1.0, 1.0, 2.0

lines = []   # (eq, layer index or -1, course, seismic, value)
results = [] # (atype, category, term, layer, course, seismic, value, op, limit)


def L(eq, v, layer=-1, crs=0, seis=False):
    if layer >= 0:
        crs = course[layer]
    lines.append((eq, layer + 1, crs, seis, v))


def R(at, cat, term, v, limit, op=">=", layer=-1, crs=0, seis=False):
    if layer >= 0 and crs <= 0:
        crs = course[layer]
    results.append((at, cat, term, layer + 1, crs, seis, v, op, limit))


for eq, v in [(68, EVMax), (69, EVMin), (55, EHMax), (56, EHMin), (57, LFLS)]:
    L(eq, v)
L(158, LFEQ, seis=True)

Nq = math.exp(math.pi * tan(phi_f)) * tan(math.pi / 4 + phi_f / 2) ** 2
Nc = (Nq - 1) / tan(phi_f)
Ng = 2 * (Nq + 1) * tan(phi_f)
Khext = (1.45 - A) * A
Xi = atan(Khext)
hs, hmaxint = 0.0, 0.0
L(42, Wu); L(2, Ht); L(82, Nq); L(81, Nc); L(83, Ng); L(44, hs); L(89, hmaxint)
L(141, deg(Xi), seis=True)

gridB = Wd[0]
gridL = gridB - Wu
delta_e = phi_b  # the smaller of the two soils
L(41, gridB)
L(39, deg(delta_e))
Psi = math.pi / 4 + phi_r / 2  # vertical face: Rankine plane
t, k, s = tan(phi_r), 1 / tan(phi_r), 0.0
Psi_e = phi_r + atan((-t + sqrt(t * (t + k) * (1 + s * k))) / (1 + s * (t + k)))
hh = 0.0
L(3, deg(Psi_e)); L(40, gridL); L(110, deg(Psi)); L(43, hh)

R("R", "", "L/H Ratio", min(Wd) / Ht, 0.7)
R("R", "", "L", min(Wd), 2.4384)
R("C", "", "MinHemb", hemb, 0.6096)
R("C", "", "Hemb", hemb / (Ht - hemb), 0.1)
R("R", "", "RSAMin", 34.0, 34.0)
R("R", "", "RSAMax", 34.0, 40.0, "<=")
La = min(Wd[i] - (E[i] * tan(math.pi / 2 - Psi) + Wu) for i in range(5))
R("R", "", "La", La, 1.0)
R("R", "", "Rs", max(E[i + 1] - E[i] for i in range(4)), 0.813, "<=")

hext = Ht
L(46, hext)
hint = 0.0
dint = Ht / tan(Psi)
L(142, hint, seis=True); L(143, dint, seis=True); L(144, dint, seis=True)
Kaext = tan(math.pi / 4 - phi_b / 2) ** 2
Kaint = tan(math.pi / 4 - phi_r / 2) ** 2
Kr = Kaint
L(45, 0.0); L(38, Kaext); L(85, Kaint); L(86, 1.0); L(87, Kr)

F1 = 0.5 * Kaext * gamma_b * hext ** 2
F2 = ql * Kaext * hext
Pd = EHMax * F1 + LFLS * F2
for eq, v in [(47, F1), (48, F2), (49, F1), (52, 0.0), (50, F2), (53, 0.0), (59, Pd),
              (60, hext / 3), (61, hext / 2), (63, gridB), (64, gridB)]:
    L(eq, v)

V1 = gridB * gamma_r * Ht
mu = min(tan(phi_f), tan(phi_r))
RR = V1 * EVMin * RFSliding * mu
for eq, v in [(120, RFSliding), (65, V1), (66, 0.0), (67, 0.0), (71, mu), (70, RR), (72, RR / Pd)]:
    L(eq, v)
R("R", "External", "CDRsl", RR / Pd, 1.0)

ec = (EHMax * F1 * Ht / 3 + LFLS * F2 * Ht / 2) / (EVMin * V1)
L(73, ec); L(74, gridB / 4); L(75, gridB / 4 / abs(ec))
R("R", "External", "CDRot", gridB / 4 / abs(ec), 1.0)

load = EVMax * V1 + LFLS * F2
eb = (EHMax * F1 * Ht / 3 + LFLS * F2 * Ht / 2) / load
lp = gridB - 2 * abs(eb)  # a resultant behind the centre narrows it too
sigma = load / lp
Qn = coh * Nc + 0.5 * lp * Ng * gamma_f
L(78, RFBearing); L(76, eb); L(77, sigma); L(80, Qn * RFBearing); L(84, Qn * RFBearing / sigma)
R("R", "External", "CDRbc", Qn * RFBearing / sigma, 1.0)

n = len(E)
Tal = Tult / (Creep * Dur * ID)
TA = 0.0
for i in range(n):
    if i == 0:
        Sv = (E[1] + E[0]) / 2; Z = Ht - Sv / 2
    elif i == n - 1:
        Sv = Ht - (E[n - 2] + E[n - 1]) / 2; Z = Sv / 2
    else:
        Sv = (E[i] + E[i + 1]) / 2 - (E[i - 1] + E[i]) / 2; Z = Ht - (Sv / 2 + TA)
    Tmax = (Heq + Z) * gamma_r * EVMax * Kr * Sv / DFRc
    Tr = RFTal * Tal
    for eq, v in [(93, Sv), (94, Z), (98, Tr), (97, RFTal), (96, Tal), (95, Tmax), (91, Heq), (92, 0.0),
                  (99, Tr / Tmax)]:
        L(eq, v, i)
    R("R", "Internal", "CDRto", Tr / Tmax, 1.0, layer=i)
    timp = Tmax + (LFCT * 33.5 if i == n - 1 else LFCT * 8.8 if i == n - 2 else 0.0)
    L(100, timp, i); L(101, Tal * RFtoComb / timp, i)
    R("R", "Internal", "CDRtoIMP", Tal * RFtoComb / timp, 1.0, layer=i)
    TA += Sv

    Le = max(0.0, Wd[i] - Wu - E[i] * tan(math.pi / 2 - Psi))  # none in front of the plane
    Zp = Ht - E[i]  # level: no slope rise
    Fs = Fcoef * tan(phi_r)
    TPO = Sv * Kr * EVMax * Z * gamma_r / DFRc
    Pr = Le * alpha * RFPullout * Fs * Zp * gamma_r * C_
    for eq, v in [(106, Fs), (105, Zp), (102, TPO), (110, deg(Psi)), (108, DFRc), (109, RFPullout),
                  (107, alpha), (103, Pr), (104, Le), (112, Pr / TPO if Le > 0 else 0.0), (111, Le)]:
        L(eq, v, i)
    R("R", "Internal", "CDRpo", Pr / TPO if Le > 0 else 0.0, 1.0, layer=i)
    dem = Tmax + 19.0 * LFCT if i == n - 1 else Tmax + 8.8 * LFCT if i == n - 2 else TPO
    PrI = Le * alpha * RFpoComb * Fs * (Heq + Zp) * gamma_r * C_
    L(113, dem, i); L(114, PrI, i); L(115, PrI / dem if Le > 0 else 0.0, i)
    R("R", "Internal", "CDRpoIMP", PrI / dem if Le > 0 else 0.0, 1.0, layer=i)

    N = (Ht - E[i]) * gamma_u * Wu
    if N <= IP1:
        T = Cmin + N * (C - Cmin) / IP1
    elif N < IP2:
        T = C + (N - IP1) * (Cmax - C) / (IP2 - IP1)
    else:
        T = Cmax
    T = min(T, Cmax)
    Tlot = Tlot0 * TlotRed
    CRcr = T / (Tlot * RFcr)
    Talc = Tult * CRcr / Dur
    for eq, v in [(126, Tult), (130, RFcr), (132, Ht), (129, CRcr), (125, Talc), (127, Tlot), (128, T / Tlot),
                  (124, T), (131, RFTal * Talc / Tmax)]:
        L(eq, v, i)
    R("R", "Local", "CDRcs", RFTal * Talc / Tmax, 1.0, layer=i)
    sys.stderr.write(f"layer {i}: N={N:.4f} T={T:.4f}\n")

a = E[0]
FH = 0.5 * Kaext * gamma_b * (hext - a) ** 2
FH2 = ql * Kaext * (hext - a)
Pdn = FH * EHMax + FH2 * LFLS
mun = Scoef * tan(phi_r)
Rr = (V1 * EVMin - a * EVMin * gridB * gamma_r) * RFSliding * mun
for eq, v in [(117, FH), (118, FH2), (119, 0.0), (121, Pdn), (122, Rr), (71, mun), (120, RFSliding),
              (123, Rr / Pdn)]:
    L(eq, v, -1, course[0])
R("R", "Internal", "CDRsl", Rr / Pdn, 1.0, crs=course[0])

a = Ht - E[-1]
eps = 2 / 3 * phi_r
F1h = cos(eps) * 0.5 * Kr * gamma_r * a * a
pqh = cos(eps) * a * ql * Kr
F1v = sin(eps) * 0.5 * Kr * gamma_r * a * a
Ww = a * gamma_u * Wu
Mr = Wu * F1v + Ww * Gu
Mo = a / 3 * F1h + a / 2 * pqh
L(135, Mr, -1, course[-1]); L(136, Mo, -1, course[-1]); L(137, Mr / Mo, -1, course[-1])
R("R", "External", "CDRct", Mr / Mo, 1.0, crs=course[-1])


def passes(v, op, lim):
    if abs(v - lim) < 1e-4:
        return True
    return v <= lim if op == "<=" else v >= lim


AT = {"R": "atReinforced", "C": "atCommon"}
print("// lines: eq, layer number, course, seismic, value")
for eq, ln, crs, seis, v in lines:
    print(f"    {{{eq}, {ln}, {crs}, {'true' if seis else 'false'}, {v!r}}},")
print("// results: type, category, term, layer number, course, seismic, value, pass")
status = "PASS"
for at, cat, term, ln, crs, seis, v, op, lim in results:
    p = passes(v, op, lim)
    if not p:
        status = "FAIL"
    print(f'    {{{AT[at]}, "{cat}", "{term}", {ln}, {crs}, {"true" if seis else "false"}, {v!r}, '
          f'{"true" if p else "false"}}},')
print("// status", status)
