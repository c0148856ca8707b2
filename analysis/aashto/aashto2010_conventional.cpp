// The AASHTO conventional (gravity) wall: a column of facing units checked
// for sliding, overturning and bearing at its base, and for sliding at the
// joint above the bottom unit.

#include <cmath>

#include "analysis/aashto/aashto2010.h"
#include "analysis/aashto/aashto2010_formulas.h"
#include "analysis/nan_safe.h"
#include "domain/project/wall_panel.h"

namespace kelto {

using aashto::Deg;
using aashto::EffectiveWidth;

void TAASHTOAnalysis::DoAnalyzeConventional(TWallPanel& apnl) {
    Initialize(apnl);
    const TGeometry& g = W.g;
    TWallPanel& panel = *Panel();
    const double Ht = g.Ht;
    W.delta_e = g.phi_b;
    AddCalc(39, false, Deg(W.delta_e));
    const double bcon = g.hs >= g.hmaxint ? g.beta : std::atan(g.hs / (2 * Ht));
    AddCalc(6, false, g.hmaxint);
    AddCalc(7, false, Deg(bcon));
    // The seismic trial wedge needs this panel's pressure height.
    CalcBackSlope();
    CalcKaRein();

    const double hemb = panel.Hemb();
    Result(atCommon, "", "MinHemb", hemb, false);
    const double H = W.copingInHeight ? panel.Height() : panel.Height() - W.CopingHeight;
    Result(atCommon, "", "Hemb", RatioOverLength(hemb, ZeroWhenRounding(H - hemb)), false);

    W.Psi = CriticalFailurePlane(cfpInternal, apnl);
    CalcBackSlope();
    CalcInternalHeights();

    GravityThrusts(Ht);
    AddCalc(8, false, W.F1);
    AddCalc(9, false, W.F2);
    AddCalc(49, false, W.F1h);
    AddCalc(52, false, W.F1v);
    AddCalc(50, false, W.F2h);
    AddCalc(53, false, W.F2v);
    AddCalc(11, false, W.Pd);
    if (W.includeSeismic) {
        AddCalc(60, true, Ht / 3);
        AddCalc(61, true, Ht / 2);
    }

    CheckGravitySliding();
    CheckGravityBearing(CheckGravityOverturning());
    CheckJointSliding();
    EndAnalysis();
}

// The thrusts of the retained soil and of the surcharge on the top h of the
// column.
void TAASHTOAnalysis::GravityThrusts(double h) {
    const double sb = std::sin(W.betaib);
    const double cb = std::cos(W.betaib);
    W.F1 = 0.5 * W.Kaext * W.gamma_b * h * h;
    W.F2 = W.ql * W.Kaext * h;
    W.F1h = cb * W.F1;
    W.F1v = sb * W.F1;
    W.F2h = cb * W.F2;
    W.F2v = sb * W.F2;
    W.Pd = W.EHMax * W.F1h + W.LFLL * W.F2h;
}

void TAASHTOAnalysis::CheckGravitySliding() {
    const double Ht = W.g.Ht;
    W.V1 = W.Wu * W.gamma_u * Ht;
    const double mu = W.frictionFactorBase * std::tan(W.phi_d);
    const double rr = (W.EVMin * W.V1 + W.EHMin * W.F1v) * W.RFSliding * mu;
    const double slRatio = CapacityOverDemand(rr, W.Pd);
    AddCalc(15, false, W.V1);
    AddCalc(16, false, mu);
    AddCalc(17, false, rr);
    AddCalc(19, false, slRatio);
    Result(atConventional, "External", "CDRsl", slRatio, false);
    if (!W.includeSeismic) return;

    W.PIR = Ht * W.Wu * W.gamma_u * W.Khext;
    W.PaE = 0.5 * W.KaEext * W.gamma_b * Ht * Ht * W.LFEQ * std::cos(W.betaib);
    W.thf = 0.5 * W.PaE + W.PIR + W.F1h;
    const double R = (std::sin(W.betaib) * 0.5 * W.PaE + W.V1 + W.F1v) * mu;
    const double ratio = CapacityOverDemand(R, W.thf);
    AddCalc(153, true, W.PIR);
    AddCalc(156, true, W.PaE);
    AddCalc(157, true, W.thf);
    AddCalc(159, true, R);
    AddCalc(72, true, ratio);
    Result(atConventional, "External", "CDRslseismic", ratio, true);
}

// An eccentricity is judged by its size: a resultant behind the centre (the
// batter leans the column back) is as far from the middle third as one in
// front. The eccentricity itself is recorded with its sign. Returns the
// seismic resultant, which the seismic bearing check takes (0 without the
// seismic pass).
TAASHTOAnalysis::TResultant TAASHTOAnalysis::CheckGravityOverturning() {
    const double Ht = W.g.Ht;
    const double Wu = W.Wu;
    const double tpo = std::tan(W.g.Pomega);
    const double ec = (W.EHMax * W.F1h * Ht / 3 + W.LFLL * W.F2h * Ht / 2 - W.EHMax * W.F1v * Wu / 2 -
                       tpo * (Ht / 2) * W.EVMin * W.V1) /
                      (W.EVMin * W.V1 + W.EHMax * W.F1v + W.LFLL * W.F2v);
    const double emax = 0.25 * Wu;
    const double otRatio = RatioOverLength(emax, std::fabs(ec));
    AddCalc(20, false, ec);
    AddCalc(74, false, emax);
    AddCalc(22, false, otRatio);
    Result(atConventional, "External", "CDRot", otRatio, false);
    if (!W.includeSeismic) return {0, 0};

    const double sb = std::sin(W.betaib);
    const double X = std::cos(W.betaib) * 0.5 * W.PaE * 0.6 * Ht + Ht / 3 * W.F1h - Wu / 2 * W.F1v + Ht / 2 * W.PIR;
    const double sumV = sb * 0.5 * W.PaE + W.V1 + W.F1v;
    const double ecs = (X - tpo * Ht / 2 * W.V1) / sumV;
    const double ratio = RatioOverLength(Wu / 3, std::fabs(ecs));
    AddCalc(161, true, ecs);
    AddCalc(162, true, Wu / 3);
    AddCalc(22, true, ratio);
    Result(atConventional, "External", "CDRotseismic", ratio, true);
    return {ecs, sumV};
}

// The static pressure acts on the unit, the resistance on the spread of the
// pad; under shaking both stand on the pad, and the pressure is the vertical
// load whose resultant sets its width.
void TAASHTOAnalysis::CheckGravityBearing(const TResultant& seismic) {
    const double Ht = W.g.Ht;
    const double Wu = W.Wu;
    const double tpo = std::tan(W.g.Pomega);
    const double load = W.EVMax * W.V1 + W.EHMax * W.F1v + W.LFLL * W.F2v;
    const double eb = (W.EHMax * W.F1h * Ht / 3 + W.LFLL * W.F2h * Ht / 2 - W.EHMax * W.F1v * Wu / 2 -
                       W.LFLL * W.F2v * Wu / 2 - tpo * (Ht / 2) * W.EVMin * W.V1) /
                      load;
    // A resultant behind the centre narrows both widths as one in front
    // does. One outside the unit leaves no width to press on, one outside
    // the pad no width to bear: no pressure, no capacity, and the check
    // fails.
    const double width = EffectiveWidth(Wu, eb);
    const double sigma = width <= 0 ? 0.0 : load / width;
    const double lp = EffectiveWidth(W.baseThickness + Wu, eb);
    const double qn = lp <= 0 ? 0.0 : W.cohesion * W.Nc + 0.5 * lp * W.gamma_f * W.Ngamma;
    const double bcRatio = (width <= 0 || lp <= 0) ? 0.0 : CapacityOverDemand(qn * W.RFBearingConv, sigma);
    AddCalc(78, false, W.RFBearingConv);
    AddCalc(23, false, eb);
    AddCalc(77, false, sigma);
    AddCalc(25, false, lp);
    AddCalc(26, false, qn);
    AddCalc(24, false, qn * W.RFBearingConv);
    AddCalc(27, false, bcRatio);
    Result(atConventional, "External", "CDRbc", bcRatio, false);
    if (!W.includeSeismic) return;

    // The capacity stands on the width the pressure stands on, the pad
    // narrowed by the seismic eccentricity; one outside the pad leaves no
    // width and the check fails. The live load is no part of the seismic
    // resultant, as in seismic sliding and overturning.
    const double sumV = seismic.sumV;
    const double widthS = EffectiveWidth(W.baseThickness + Wu, seismic.e);
    const double qnS = W.cohesion * W.Nc + 0.5 * widthS * W.gamma_f * W.Ngamma;
    const double ratio = widthS <= 0 ? 0.0 : CapacityOverDemand(qnS * W.RFBearingConv, sumV / widthS);
    AddCalc(164, true, sumV);
    AddCalc(27, true, ratio);
    Result(atConventional, "External", "CDRbcseismic", ratio, true);
}

// Nothing above the joint (a wall of one course) drives nothing: no demand.
void TAASHTOAnalysis::CheckJointSliding() {
    const double hj = ZeroWhenNegative(ZeroWhenRounding(W.g.Ht - W.Hu));
    GravityThrusts(hj);
    W.V1 = W.Wu * W.gamma_u * hj;
    const double vu =
        NotMoreThan((std::tan(W.lamda_u) * (W.EVMin * W.V1 + W.EHMin * W.F1v) + W.au) * W.RFSliding, W.maxau);
    const double jRatio = CapacityOverDemand(vu, W.Pd);
    AddCalc(29, false, W.F1);
    AddCalc(30, false, W.F2);
    AddCalc(31, false, W.F1h);
    AddCalc(32, false, W.F1v);
    AddCalc(33, false, W.F2h);
    AddCalc(34, false, W.F2v);
    AddCalc(36, false, W.V1);
    AddCalc(35, false, W.Pd);
    AddCalc(28, false, vu);
    AddCalc(37, false, jRatio);
    Result(atConventional, "Internal", "CDRsl", jRatio, false);
}

} // namespace kelto
