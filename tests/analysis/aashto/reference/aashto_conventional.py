#!/usr/bin/env python3
"""Hand calculation of the gravity (unreinforced) example of the AASHTO engine
tests: the column of 0.45 x 0.2 x 0.6 m units of 110 kg with a 12 deg batter, design
height 1.0 m (panel 1.1 m less a 0.1 m coping), 0.2 m embedment, level
backfill with a 5 kPa live load, levelling pad 0.15 m, seismic on with A = 0.3 and no
deflection; unit shear 4 kN/m, at most 6 kN/m, 30 deg.
Also the trial-wedge coefficient of the same panel under a 15 deg slope
without crest. Prints C++ initialisers. Not run by CI."""
import math

d, deg = math.radians, math.degrees
tan, sin, cos, atan, sqrt = math.tan, math.sin, math.cos, math.atan, math.sqrt
pi = math.pi

Hu, Wu, Gu = 0.2, 0.6, 0.3
gamma_u = 110 / (0.45 * 0.2 * 0.6) * 9.8 / 1000
Ht = 1.1 - 0.1
omega = Pomega = d(12)
tpo = tan(Pomega)
hemb = 0.2
phi_r, gamma_r = d(34), 20.0
phi_b, gamma_b = d(30), 19.0
phi_f, gamma_f, coh = d(30), 18.5, 5.0
phi_d, ff = d(40), 0.8
ql = 5.0
A = 0.3
au, maxau, lam = 4.0, 6.0, d(30)
tpad = 0.15
EVMin, EVMax, EHMin, EHMax, LFLL, LFLS, LFEQ = 1.0, 1.35, 0.9, 1.5, 1.75, 1.75, 1.0
RFSliding, RFBconv = 1.0, 0.55

lines, results = [], []


def L(eq, v, seis=False):
    lines.append((eq, seis, v))


def R(at, cat, term, v, seis=False, lim=1.0):
    results.append((at, cat, term, seis, v, v >= lim or abs(v - lim) < 1e-4))


for eq, v in [(68, EVMax), (69, EVMin), (55, EHMax), (56, EHMin), (57, LFLS)]:
    L(eq, v)
L(158, LFEQ, True)
Nq = math.exp(pi * tan(phi_f)) * tan(pi / 4 + phi_f / 2) ** 2
Nc = (Nq - 1) / tan(phi_f)
Ng = 2 * (Nq + 1) * tan(phi_f)
kh = (1.45 - A) * A
xi = atan(kh)
L(42, Wu); L(2, Ht); L(82, Nq); L(81, Nc); L(83, Ng); L(141, deg(xi), True)

de = phi_b
L(39, deg(de))
L(6, 0.0); L(7, 0.0)
th = pi / 2 + d(12)
Kaext = tan(pi / 4 - phi_b / 2) ** 2
L(4, Kaext)
di = 2 / 3 * phi_r


def mo(phi, delta_top, beta):
    root = sqrt(sin(phi + de) * sin(phi - xi - beta) / (cos(de + pi / 2 - th + xi) * cos(beta - pi / 2 + th)))
    return cos(phi - xi - pi / 2 + th) ** 2 / (
        cos(xi) * cos(pi / 2 - th) ** 2 * cos(delta_top + pi / 2 - th + xi) * (1 + root) ** 2)


KaEint = mo(phi_r, di, 0.0)
KaEext = mo(phi_b, de, 0.0)
L(139, KaEext, True); L(140, KaEint, True)
R("atCommon", "", "MinHemb", hemb, lim=0.6096)
R("atCommon", "", "Hemb", hemb / (Ht - hemb), lim=0.1)
t, k, s = tan(phi_r), 1 / tan(phi_r + omega), tan(-omega)
Psi = phi_r + atan((-t + sqrt(t * (t + k) * (1 + s * k))) / (1 + s * (t + k)))
L(142, 0.0, True); L(143, Ht / tan(Psi) - tpo * Ht, True); L(144, Ht / tan(Psi) - tpo * Ht, True)

F1 = 0.5 * Kaext * gamma_b * Ht ** 2
F2 = ql * Kaext * Ht
Pd = EHMax * F1 + LFLL * F2
for eq, v in [(8, F1), (9, F2), (49, F1), (52, 0.0), (50, F2), (53, 0.0), (11, Pd)]:
    L(eq, v)
L(60, Ht / 3, True); L(61, Ht / 2, True)
V1 = Wu * gamma_u * Ht
mu = ff * tan(phi_d)
RR = EVMin * V1 * RFSliding * mu
L(15, V1); L(16, mu); L(17, RR); L(19, RR / Pd)
R("atConventional", "External", "CDRsl", RR / Pd)
PIR = Ht * Wu * gamma_u * kh
PaE = 0.5 * KaEext * gamma_b * Ht ** 2 * LFEQ
thf = 0.5 * PaE + PIR + F1
Rs = V1 * mu
L(153, PIR, True); L(156, PaE, True); L(157, thf, True); L(159, Rs, True); L(72, Rs / thf, True)
R("atConventional", "External", "CDRslseismic", Rs / thf, True)
ec = (EHMax * F1 * Ht / 3 + LFLL * F2 * Ht / 2 - tpo * (Ht / 2) * EVMin * V1) / (EVMin * V1)
# An eccentricity is judged by its size: a resultant behind the centre too.
L(20, ec); L(74, Wu / 4); L(22, Wu / 4 / abs(ec))
R("atConventional", "External", "CDRot", Wu / 4 / abs(ec))
X = 0.5 * PaE * 0.6 * Ht + Ht / 3 * F1 + Ht / 2 * PIR
ecs = (X - tpo * Ht / 2 * V1) / V1
L(161, ecs, True); L(162, Wu / 3, True); L(22, Wu / 3 / abs(ecs), True)
R("atConventional", "External", "CDRotseismic", Wu / 3 / abs(ecs), True)
load = EVMax * V1
eb = (EHMax * F1 * Ht / 3 + LFLL * F2 * Ht / 2 - tpo * (Ht / 2) * EVMin * V1) / load
# Both widths narrow by 2 |eb|: a resultant behind the centre too.
sigma = load / (Wu - 2 * abs(eb))
lp = tpad + Wu - 2 * abs(eb)
Qn = coh * Nc + 0.5 * lp * gamma_f * Ng
ratio = Qn * RFBconv / sigma if (Wu - 2 * abs(eb) > 0 and lp > 0) else 0.0
for eq, v in [(78, RFBconv), (23, eb), (77, sigma), (25, lp), (26, Qn), (24, Qn * RFBconv), (27, ratio)]:
    L(eq, v)
R("atConventional", "External", "CDRbc", ratio)
# Under shaking the pressure is the vertical load of the resultant whose
# eccentricity sets the width: V1, F1v and the vertical part of the seismic
# thrust, without the live load; level ground leaves both thrusts horizontal.
sumV = V1
ws = tpad + Wu - 2 * abs(ecs)
# Under shaking the capacity stands on the width the pressure stands on.
Qns = coh * Nc + 0.5 * ws * gamma_f * Ng
rs = Qns * RFBconv / (sumV / ws) if ws > 0 else 0.0
L(164, sumV, True); L(27, rs, True)
R("atConventional", "External", "CDRbcseismic", rs, True)
hj = Ht - Hu
F1 = 0.5 * Kaext * gamma_b * hj ** 2
F2 = ql * Kaext * hj
Pd = EHMax * F1 + LFLL * F2
V1 = Wu * gamma_u * hj
Vu = min((tan(lam) * EVMin * V1 + au) * RFSliding, maxau)
for eq, v in [(29, F1), (30, F2), (31, F1), (32, 0.0), (33, F2), (34, 0.0), (36, V1), (35, Pd), (28, Vu),
              (37, Vu / Pd)]:
    L(eq, v)
R("atConventional", "Internal", "CDRsl", Vu / Pd)

print("// lines")
for eq, s, v in lines:
    print(f"    {{{eq}, 0, 0, {'true' if s else 'false'}, {v!r}}},")
print("// results")
st = "PASS"
for at, cat, term, s, v, p in results:
    st = st if p else "FAIL"
    print(f'    {{{at}, "{cat}", "{term}", 0, 0, {"true" if s else "false"}, {v!r}, {"true" if p else "false"}}},')
print("// status", st)

# Trial wedge under a 15 deg slope without crest: this panel's pressure height.
beta = d(15)
hh = tan(beta) * Wu
hext = Ht + hh
# Without a crest the slope runs to the wedge's cap, as the farthest crest
# the wedge reads.
Hw = min(3 * Ht, 35.052)
xs = (Hw - hext) / tan(beta)
rholim = pi / 2  # no layers
pmax, anyp = 0.0, False
for i in range(1, 901):
    rho = d(i / 10.0)
    if rho > rholim:
        Ar = sin(pi / 2 - rho) * 0.5 * hext ** 2 * cos(beta) / sin(rho - beta)
    else:
        Ar = 0.5 * (Hw / tan(rho)) * Hw - 0.5 * (Hw - hext) * xs
    W = max(0.0, Ar * gamma_b)
    P = W * sin(rho + xi - phi_b) / cos(xi) / sin((pi / 2 - rho) + phi_b + beta)
    if math.isnan(P):
        continue
    pmax = max(pmax, P) if anyp else max(0.0, P)
    anyp = True
kwedge = pmax / (0.5 * gamma_b * hext ** 2)
print("// wedge", repr(kwedge), "hext", repr(hext))
# Never below level ground's closed form (where it exists), nor below the
# closed form on this endless slope held at the limit phi_b - xi, where the
# root vanishes.
at_limit = cos(phi_b - xi - pi / 2 + th) ** 2 / (cos(xi) * cos(pi / 2 - th) ** 2 * cos(de + pi / 2 - th + xi))
kfloor = max(kwedge, at_limit)
if phi_b >= xi:
    kfloor = max(kfloor, mo(phi_b, de, 0.0))
print("// wedge KaEext", repr(kfloor))
