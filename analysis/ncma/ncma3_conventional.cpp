// The gravity wall: stacked facing units, optionally backed by a zone of
// concrete-reinforced fill. With the fill the external checks read their
// own criteria rows and the fill's weight and geometry enter every check;
// without it the joints between courses are checked for shear.

#include <cmath>
#include <numbers>

#include "analysis/nan_safe.h"
#include "analysis/surcharge_cover.h"
#include "analysis/ncma/ncma3.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"

namespace kelto {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
// The coefficient of direct sliding over the fill zone.
constexpr double kCds = 1.0;

} // namespace

// The column of units and, with the fill, the fill zone behind it: its
// geometry and the weights on it, as every check of the wall reads them.
struct TNCMA3Analysis::TGravityColumn {
    bool conc = false;
    EAnalysisType at = atConventional;
    double Dc = 0, Wc = 0, gc = 0, tb = 0, tw = 0;
    double ext = 0, hbc = 0, Hef = 0, Hs = 0, Hgl = 0, Hgd = 0;
    double WLFL = 0, WDLF = 0, WbA = 0, WbB = 0, WbC = 0, WbD = 0, SumW = 0;
    // The vertical thrust that counts against sliding and bearing.
    double vert = 0;
    // The reduced mass of the seismic checks.
    double dWw0 = 0, Wb2P = 0, WbP = 0;
    // The lever arm of the column's weight.
    double Xw = 0;
};

void TNCMA3Analysis::DoAnalyzeConventional(TWallPanel& apnl) {
    Initialize(apnl);
    TWallPanel& panel = *Panel();
    AddCalc(127, true, V.theta_i / kDeg);
    AddCalc(133, true, V.Khint);
    AddCalc(134, true, V.Khext);
    AddCalc(136, true, V.theta_e / kDeg);

    TGravityColumn col = GravityColumn(panel);
    RequireSlopeTheSoilsHold();
    FillWeights(col);
    const bool conc = col.conc;
    AddCalc(conc ? 36 : 4, false, V.delta_c / kDeg);
    AddCalc(conc ? 40 : 5, false, V.hmaxint);
    AddCalc(conc ? 43 : 6, false, V.bcon / kDeg);

    AddTestResult(atCommon, "", "Hemb", RatioOverLength(V.Hemb, ZeroWhenRounding(V.Ht - V.Hemb)), false, -1, 0);
    if (conc) {
        AddTestResult(atQuarrimesh, "", "Quarrimesh L/H Ratio", panel.BaseHeightRatio(), false, -1, 0);
        AddTestResult(atQuarrimesh, "", "Quarrimesh Depth", col.Dc, false, -1, 0);
    }

    V.bext = V.bcon;
    if (conc)
        CalcKaRein();
    else
        CalcKaExternal();
    V.Alpha_i = CriticalFailurePlane(cfpConventional, panel);
    AddCalc(2, false, V.Alpha_i / kDeg);

    GravityForces(col);
    const double R = CheckGravitySliding(col);
    CalcReducedMass(col);
    if (V.seismic) CheckSeismicGravitySliding(col, R);
    CheckGravityOverturning(col);
    CheckGravityBearing(col);
    if (V.seismic) CheckSeismicGravity(col);
    if (!conc) CheckJointShear(col);
    EndAnalysis();
}

// A slope steeper than the soil it stands on leaves the pressure on the
// wall no value: the retained soil's under the slope the wall reads, the
// fill's under the internal slope. Without the fill the seismic pressure
// is the closed form alone, which has none once the slope is steeper than
// the soil less the seismic angle.
void TNCMA3Analysis::RequireSlopeTheSoilsHold() const {
    RequireSlopeNotSteeperThan(V.phi_r, V.bcon);
    if (Panel()->UseConcreteRein())
        RequireSlopeNotSteeperThan(V.phi_i, V.bint);
    else if (V.seismic && V.phi_r - V.bcon < V.theta_e)
        throw TInputRefused(kSeismicSlopeSteeperThanSoil);
}

TNCMA3Analysis::TGravityColumn TNCMA3Analysis::GravityColumn(const TWallPanel& panel) {
    TGravityColumn col;
    const bool conc = col.conc = panel.UseConcreteRein();
    col.at = conc ? atQuarrimesh : atConventional;
    // A plain wall has no fill zone, whatever depth an earlier edit stored.
    const double Dc = col.Dc = conc ? panel.ConcreteDepth() : 0.0;
    const double Wc = col.Wc = V.Wu + Dc;
    const double gc = col.gc = panel.ConcreteUnitWeight();
    V.Gu = Wc / 2;
    if (conc) V.Ww = V.Ht * gc * Wc;
    const double tb = col.tb = std::tan(V.beta);
    const double tw = col.tw = std::tan(V.omega);

    const double L11 = tb * Dc * tw / (1 - tw * tb);
    const double ext = col.ext = Dc + L11 < V.boffset ? L11 : tw * V.hs;
    V.Lbeta = Dc + ext;
    const double hbc = col.hbc = tb * V.Lbeta;
    const double Hef = col.Hef = V.hs > hbc ? V.Ht + hbc : V.Ht + V.hs;
    col.Hs = conc ? Hef : V.Ht;
    if (conc) {
        AddCalc(245, false, V.Ww);
        AddCalc(41, false, V.hs);
        AddCalc(45, false, V.Lbeta);
    } else {
        AddCalc(16, false, V.Ww);
    }

    V.bcon = V.hs >= V.hmaxint ? V.beta : std::atan(V.hs / (2 * V.Ht));
    if (conc) {
        if (hbc >= V.hs)
            V.bcon = 0;
        else if (V.Lbeta + Hef > V.boffset)
            V.bcon = std::atan((V.hs - hbc) / Hef);
        else
            V.bcon = V.beta;
    }
    return col;
}

// The heights the surcharges act over and, with the fill, the weights of
// the surcharges and of the sloping backfill on the fill zone.
void TNCMA3Analysis::FillWeights(TGravityColumn& col) {
    const double Dc = col.Dc, tb = col.tb, tw = col.tw, hbc = col.hbc, Hef = col.Hef;
    const double LO = V.liveOffset, DO = V.deadOffset;
    // A load's offset counts from the back of the facing units, as in every
    // other check: it pushes over the fill's whole height while it stands
    // on the fill zone or within the reach behind the zone's back.
    const double reach = (V.Ht + V.hs) / 2;
    const auto pushes = [&](double offset) { return CoveredLength(Dc, offset) > 0 || reach > LoadStart(offset) - Dc; };
    col.Hgl = pushes(LO) ? Hef : 0.0;
    col.Hgd = pushes(DO) ? Hef : 0.0;

    if (col.conc) {
        // The live load on the fill zone weighs over the part it covers.
        col.WLFL = V.ql * CoveredLength(V.Lbeta, LO);
        col.WDLF = DO < V.Lbeta ? (V.Lbeta - DO) * V.qd : 0.0;
        if (hbc > V.hs) {
            col.WbA = 0.5 * V.gamma_r * V.boffset * V.hs;
            col.WbB = (Dc - V.boffset) * V.gamma_r * V.hs;
            col.WbC = 0.5 * V.gamma_r * V.hs * V.hs * tw;
        } else {
            col.WbD = tb * Dc * V.Lbeta / 2 * V.gamma_r;
        }
        AddCalc(224, false, col.ext);
        AddCalc(243, false, col.Hgl);
        AddCalc(244, false, col.Hgd);
        AddCalc(44, false, Hef);
        AddCalc(226, false, col.WLFL);
        AddCalc(227, false, col.WDLF);
        AddCalc(229, false, col.WbA);
        AddCalc(230, false, col.WbB);
        AddCalc(231, false, col.WbC);
        AddCalc(232, false, col.WbD);
    }
    col.SumW = col.WDLF + col.WbA + col.WbB + col.WbC + col.WbD;
}

// Forces on the back of the wall (with the fill, of the fill zone).
void TNCMA3Analysis::GravityForces(TGravityColumn& col) {
    const bool conc = col.conc;
    const double Hef = col.Hef, Hs = col.Hs;
    const double delta = conc ? V.delta_e : V.delta_c;
    const double c = std::cos(delta - V.omega);
    const double s = std::sin(delta - V.omega);
    const double Hd = conc ? col.Hgd : V.Ht;
    const double Hl = conc ? col.Hgl : V.Ht;
    V.ps = 0.5 * V.Kaext * V.gamma_r * Hef * Hef;
    V.pq = (V.ql + V.qd) * V.Kaext * V.Ht;
    V.psh = c * V.ps;
    V.psv = s * V.ps;
    V.pqh = c * (V.qd + V.ql) * V.Kaext * V.Ht;
    V.pqdh = c * V.qd * V.Kaext * Hd;
    V.pqlh = c * V.ql * V.Kaext * Hl;
    V.pqdv = s * V.qd * V.Kaext * Hd;
    V.pqlv = s * V.ql * V.Kaext * Hl;
    V.Pah = V.psh + V.pqdh + V.pqlh;
    V.Pav = V.psv + V.pqdv + V.pqlv;
    {
        const double values[] = {V.ps, V.psh, V.pqdh, V.pqlh, V.Pah, V.psv, V.pqdv, V.pqlv, V.Pav};
        const int concEq[] = {46, 48, 237, 238, 51, 54, 239, 240, 57};
        for (std::size_t i = 0; i < std::size(values); ++i)
            AddCalc(conc ? concEq[i] : static_cast<int>(7 + i), false, values[i]);
    }

    V.KaEHext = c * V.KaEext;
    V.KdynHext = c * (V.KaEext - V.Kaext);
    V.KaEV = s * V.KaEext;
    V.KdynVext = s * (V.KaEext - V.Kaext);
    const double full = 0.5 * V.KaEHext * V.gamma_r * Hs * Hs;
    V.PdynH = 0.5 * V.KdynHext * V.gamma_r * Hs * Hs;
    V.PaEH = V.psh + V.pqdh + 0.5 * V.PdynH;
    V.PaEV = 0.5 * V.KaEV * V.gamma_r * Hs * Hs;
    V.PDynV = V.vertical ? 0.5 * V.KdynVext * V.gamma_r * Hs * Hs : 0.0;
    {
        const double values[] = {V.KaEHext, V.KdynHext, full, V.PdynH, V.PaEH, V.KaEV, V.KdynVext, V.PaEV, V.PDynV};
        int eq = 137;
        for (double v : values) AddCalc(eq++, true, v);
    }
    col.vert = V.vertical ? V.psv + V.pqdv : 0.0;
}

// Base sliding; returns the resistance, which the seismic check adds to.
double TNCMA3Analysis::CheckGravitySliding(const TGravityColumn& col) {
    const double N = V.Ww + col.SumW + col.vert;
    double R;
    if (col.conc) {
        R = SmallestOf(std::tan(V.phi_d) * N * kCds, (std::tan(V.phi_f) * N + V.cf * col.Wc) * kCds);
        AddCalc(68, false, R);
    } else {
        R = SmallestOf(std::tan(V.phi_d) * N * V.muB, std::tan(V.phi_f) * N + V.cf * col.Wc);
        AddCalc(18, false, V.muB);
        AddCalc(17, false, R);
    }
    const double fsl = CapacityOverDemand(R, V.Pah);
    AddCalc(col.conc ? 69 : 19, false, fsl);
    AddTestResult(col.at, "External", "FSsl", fsl, false, -1, 0);
    return R;
}

// The reduced mass whose inertia the seismic checks add.
void TNCMA3Analysis::CalcReducedMass(TGravityColumn& col) {
    // The reduced mass is 0.5 Ht wide with the facing: a facing deeper than
    // that leaves it no fill, never a negative width and weight.
    const double half = ZeroWhenNegative(0.5 * V.Ht - V.Wu);
    col.dWw0 = V.Ht * V.gamma_u * V.Wu;
    V.WiPrime = half * V.Ht * col.gc;
    const double tbs = std::tan(col.conc ? V.beta : V.bcon);
    const double tw = col.tw;
    V.LDPrime5 = tbs * half * tw / (1 - tw * tbs);
    V.HPrime = tbs * (half + V.LDPrime5);
    // The slope beyond the crest over the reduced mass: none, not a
    // negative weight, when the crest lies beyond it.
    col.Wb2P = ZeroWhenNegative((half - V.boffset) * V.hs * V.gamma_r);
    col.WbP = V.hs < V.HPrime ? col.WbA + col.Wb2P + col.WbC : half * V.HPrime / 2 * V.gamma_r;
    V.Pir = (col.dWw0 + V.WiPrime + col.WbP) * V.Khext;
}

void TNCMA3Analysis::CheckSeismicGravitySliding(const TGravityColumn& col, double R) {
    double Rs, fs;
    if (col.conc) {
        const double Np = V.Ww + col.SumW + col.vert + 0.5 * V.PDynV;
        Rs = SmallestOf(std::tan(V.phi_f) * Np + V.cf * col.Wc * kCds, std::tan(V.phi_d) * Np * kCds);
        fs = CapacityOverDemand(Rs, V.Pir + V.psh + V.pqdh + 0.5 * V.PdynH);
    } else {
        Rs = R + (V.vertical ? std::tan(V.phi_d) * V.muB * 0.5 * V.PDynV : 0.0);
        fs = CapacityOverDemand(Rs, V.psh + V.pqdh + 0.5 * V.PdynH + V.Khext * V.Ww);
    }
    AddCalc(146, true, Rs);
    AddCalc(147, true, fs);
    AddTestResult(col.at, "External", "FSslseismic", fs, true, -1, 0);
}

void TNCMA3Analysis::CheckGravityOverturning(TGravityColumn& col) {
    const bool conc = col.conc;
    const double Dc = col.Dc, Wc = col.Wc, tw = col.tw, Hef = col.Hef;
    V.ys = col.Hs / 3;
    V.yq = col.Hs / 2;
    V.Mo = V.psh * V.ys + V.pqlh * V.yq + V.pqdh * V.yq;
    const double Xw = col.Xw = 0.5 * (tw * V.Ht + Wc) - 0.5 * V.delta_u;
    double Mb = 0;
    if (conc) {
        const double base = tw * V.Ht + V.Wu;
        const double XA = base + 2.0 / 3.0 * V.boffset;
        const double XB = base + V.boffset + (Dc - V.boffset) / 2;
        const double XC = base + Dc + tw * V.hs / 3;
        const double XD = base + 2.0 / 3.0 * Dc;
        const double XDLF = tw * Hef + Wc - (V.Lbeta - V.deadOffset) / 2;
        V.Xs = tw * Hef / 3 + Wc;
        V.Xq = tw * col.Hgd / 2 + Wc;
        Mb = col.WbA * XA + col.WbB * XB + col.WbC * XC + col.WbD * XD + col.WDLF * XDLF;
        AddCalc(233, false, XA);
        AddCalc(234, false, XB);
        AddCalc(235, false, XC);
        AddCalc(236, false, XD);
    } else {
        V.Xs = tw * V.ys + V.Wu;
        V.Xq = tw * V.yq + V.Wu;
    }
    V.Mr = V.Ww * Xw + Mb;
    if (V.vertical) V.Mr += V.psv * V.Xs + V.pqdv * V.Xq;
    const double fot = CapacityOverDemand(V.Mr, V.Mo);
    {
        const double values[] = {Xw, V.ys, V.yq, V.Mr, V.Mo, fot};
        const int concEq[] = {71, 52, 53, 70, 77, 78};
        const int plainEq[] = {21, 23, 24, 20, 22, 25};
        for (std::size_t i = 0; i < std::size(values); ++i) AddCalc(conc ? concEq[i] : plainEq[i], false, values[i]);
    }
    AddTestResult(col.at, "External", "FSot", fot, false, -1, 0);
}

void TNCMA3Analysis::CheckGravityBearing(const TGravityColumn& col) {
    const bool conc = col.conc;
    const double Wc = col.Wc;
    double Nb = col.SumW + V.Ww;
    if (V.vertical) Nb += col.vert;
    // The eccentricity about the base centre; one behind the centre counts
    // as 0 (the full base bears), and without a load on the base there is
    // no resultant to place.
    double ec, bf, ew = 0;
    if (conc) {
        ec = Nb > 0 ? ZeroWhenNegative(Wc / 2 - (V.Mr - V.Mo) / Nb) : 0.0;
        bf = Wc - 2 * ec;
    } else {
        ew = col.Xw - 0.5 * Wc;
        ec = Nb > 0 ? ZeroWhenNegative((V.Mo - V.Ww * ew) / Nb) : 0.0;
        bf = Wall()->BaseThickness() + Wc - 2 * ec;
    }
    // No bearing width left: the resultant is outside the base, so there
    // is neither a pressure nor a capacity, and the check fails.
    const bool noWidth = bf <= 0;
    if (noWidth) bf = 0;
    const double Qa = noWidth ? 0.0 : (Nb + col.WLFL + V.pqlv) / bf;
    V.Qult = noWidth ? 0.0 : V.cf * V.Nc + 0.5 * V.gamma_f * bf * V.Ngamma + V.Hemb * V.gamma_f * V.Nq;
    const double fbc = noWidth ? 0.0 : CapacityOverDemand(V.Qult, Qa);
    if (conc) {
        AddCalc(241, false, Qa);
        AddCalc(79, false, bf);
        AddCalc(80, false, ec);
        AddCalc(82, false, V.Qult);
    } else {
        AddCalc(26, false, Qa);
        AddCalc(27, false, bf);
        AddCalc(28, false, ec);
        AddCalc(29, false, ew);
        AddCalc(30, false, V.Qult);
    }
    AddCalc(31, false, fbc);
    AddTestResult(col.at, "External", "FSbc", fbc, false, -1, 0);
}

// Seismic overturning and bearing.
void TNCMA3Analysis::CheckSeismicGravity(const TGravityColumn& col) {
    const bool conc = col.conc;
    const double Wc = col.Wc;
    V.Mr += (col.tw * V.yq + Wc) * 0.5 * V.PDynV;
    const double Y1 = V.hs / 3 + V.Ht, Y2 = V.hs / 2 + V.Ht, Y3 = 2.0 / 3.0 * V.hs + V.Ht;
    const double YP = V.HPrime / 3 + V.Ht;
    const double MbP = V.hs < V.HPrime ? col.WbA * Y1 + col.Wb2P * Y2 + col.WbC * Y3 : col.WbP * YP;
    // The moment of the reduced mass's inertia, Pir x hir without the
    // division: 0 without acceleration, when Pir has no arm.
    const double Mi = V.Khext * (col.dWw0 * V.Ht / 2 + V.WiPrime * V.Ht / 2 + MbP);
    V.hir = V.Pir != 0 ? Mi / V.Pir : 0.0;
    if (conc)
        V.Mo = V.psh * V.ys + V.pqdh * V.yq + 0.5 * V.PdynH * V.yq + Mi;
    else
        V.Mo = V.Khext * V.Ww * V.yq + V.psh * V.ys + V.pqdh * V.yq + 0.5 * V.PdynH * V.yq;
    const double fots = CapacityOverDemand(V.Mr, V.Mo);
    AddCalc(148, true, V.Mr);
    AddCalc(149, true, V.Mo);
    AddCalc(150, true, fots);
    AddTestResult(col.at, "External", "FSotseismic", fots, true, -1, 0);

    // The eccentricity about the base centre, as the static check takes it
    // (one behind the centre counts as 0), under the load the pressure is
    // taken over; the capacity is that of the width left.
    double ec, bf, load;
    if (conc) {
        load = V.Ww + col.WbA + col.WbB + col.WbC + col.WbD + col.WDLF + V.psv + V.pqdv + 0.5 * V.PDynV;
        ec = load > 0 ? ZeroWhenNegative(Wc / 2 - (V.Mr - V.Mo) / load) : 0.0;
        bf = Wc - 2 * ec;
    } else {
        load = V.Ww + V.psv + V.pqdv + 0.5 * V.PDynV;
        const double ew = col.Xw - 0.5 * Wc;
        ec = load > 0 ? ZeroWhenNegative((V.Mo - V.Ww * ew) / load) : 0.0;
        bf = Wall()->BaseThickness() + Wc - 2 * ec;
    }
    // As in the static check, no width is no pressure and no capacity.
    const bool noWidth = bf <= 0;
    if (noWidth) bf = 0;
    const double Qa = noWidth ? 0.0 : load / bf;
    V.Qult = noWidth ? 0.0 : V.cf * V.Nc + 0.5 * V.gamma_f * bf * V.Ngamma + V.Hemb * V.gamma_f * V.Nq;
    const double fbc = noWidth ? 0.0 : CapacityOverDemand(V.Qult, Qa);
    AddCalc(conc ? 242 : 82, true, V.Qult);
    AddCalc(151, true, Qa);
    AddCalc(152, true, bf);
    AddCalc(153, true, ec);
    AddCalc(154, true, fbc);
    AddTestResult(col.at, "External", "FSbcseismic", fbc, true, -1, 0);
}

// Shear at each joint between courses of a plain wall.
void TNCMA3Analysis::CheckJointShear(const TGravityColumn& col) {
    const TWallPanel& panel = *Panel();
    const double cd = std::cos(V.delta_c - V.omega);
    const int joints = panel.TotalCourses() - 1;
    for (int k = 0; k < joints; ++k) {
        const int course = k + 1;
        V.hs = ZeroWhenRounding(V.Ht - panel.ElevationAt(k));
        if (AboveTheTop(V.hs)) continue;
        V.WwRein = col.gc * V.hs * col.Dc;
        V.Ww = V.hs * V.gamma_u * V.Wu + V.WwRein;
        const double Vu = V.au + std::tan(V.lamda_u) * V.Ww;
        V.psh = 0.5 * V.Kaext * V.gamma_r * V.hs * V.hs * cd;
        V.pqdh = cd * V.qd * V.Kaext * V.hs;
        V.pqlh = cd * V.ql * V.Kaext * V.hs;
        V.Pah = V.psh + V.pqdh + V.pqlh;
        // Nothing above the joint pushing on it: no demand.
        const double fs = CapacityOverDemand(Vu, V.Pah);
        AddCalc(33, false, V.Ww, -1, course);
        AddCalc(32, false, Vu, -1, course);
        AddCalc(34, false, fs, -1, course);
        AddTestResult(atConventional, "Internal", "FSsc", fs, false, -1, course);
        if (V.seismic) {
            V.psh = 0.5 * V.KaEext * V.gamma_r * V.hs * V.hs * cd;
            V.PdynH = 0.5 * V.KdynHext * V.gamma_r * V.hs * V.hs;
            // The dead load's thrust stays on, as in the static check and the
            // seismic sliding; the live load does not enter a seismic check.
            V.PaEH = 0.5 * V.PdynH + V.psh + V.pqdh;
            const double demand = V.Khext * V.Ww + V.PaEH;
            const double fss = CapacityOverDemand(Vu, demand);
            AddCalc(156, true, V.PaEH, -1, course);
            AddCalc(157, true, Vu, -1, course);
            AddCalc(155, true, fss, -1, course);
            AddTestResult(atConventional, "Internal", "FSscseismic", fss, true, -1, course);
        }
    }
}

} // namespace kelto
