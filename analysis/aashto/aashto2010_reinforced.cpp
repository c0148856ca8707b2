// The AASHTO reinforced wall: the order of its checks, the empirical limits,
// external stability (sliding, overturning, bearing) and crest toppling.

#include <cmath>

#include "analysis/aashto/aashto2010.h"
#include "analysis/aashto/aashto2010_formulas.h"
#include "analysis/nan_safe.h"
#include "domain/project/wall_panel.h"

namespace kelto {

using aashto::Deg;
using aashto::EffectiveWidth;
using aashto::kPi;

void TAASHTOAnalysis::DoAnalyzeReinforced(TWallPanel& apnl) {
    Initialize(apnl);
    const TGeometry& g = W.g;
    AddCalc(41, false, g.gridB);
    AddCalc(39, false, Deg(W.delta_e));
    W.Psi = CriticalFailurePlane(cfpInternal, apnl);
    W.Psi_e = CriticalFailurePlane(cfpExternal, apnl);
    AddCalc(3, false, Deg(W.Psi_e));
    AddCalc(40, false, g.gridL);
    AddCalc(110, false, Deg(W.Psi));
    AddCalc(43, false, g.hh);
    CheckEmpirical();

    CalcBackSlope();
    AddCalc(46, false, W.hext);
    CalcInternalHeights();
    CalcKaRein();
    CalcForces();

    CheckBaseSliding();
    CheckOverturning();
    CheckBearing();

    W.TA_cn = 0;
    for (int i = 0; i < static_cast<int>(W.layers.size()); ++i) {
        W.E_n = W.layers[static_cast<std::size_t>(i)].Elevation;
        CheckTensileOverstress(i);
        W.TA_cn += W.Svn;
        CheckPullout(i);
        if (W.unitType == 0) CheckConnection(i);
    }
    CheckInternalSliding();
    if (W.unitType == 0) CalcCrestToppling(false);
    if (W.includeSeismic) AnalyzeSeismic();
    EndAnalysis();
}

void TAASHTOAnalysis::CheckEmpirical() {
    TWallPanel& panel = *Panel();
    const TGeometry& g = W.g;
    Result(atReinforced, "", "L/H Ratio", panel.BaseHeightRatio(), false);
    Result(atReinforced, "", "L", panel.ShortestLayerWidth(), false);
    const double hemb = panel.Hemb();
    Result(atCommon, "", "MinHemb", hemb, false);
    const double H = W.copingInHeight ? panel.Height() : panel.Height() - W.CopingHeight;
    Result(atCommon, "", "Hemb", RatioOverLength(hemb, ZeroWhenRounding(H - hemb)), false);
    const double rsa = Deg(g.phi_r);
    Result(atReinforced, "", "RSAMin", rsa, false);
    Result(atReinforced, "", "RSAMax", rsa, false);
    TRunningMin la(999.0);
    for (const TLayerInput& l : W.layers) {
        const double e = l.Elevation;
        la.Add(l.Width - (e * std::tan(kPi / 2 - W.Psi) - e * std::tan(g.omega) + W.Wu));
    }
    Result(atReinforced, "", "La", la.Value(), false);
    if (W.layers.size() >= 2) {
        TRunningMax rs(0.0);
        for (std::size_t i = 0; i + 1 < W.layers.size(); ++i) rs.Add(W.layers[i + 1].Elevation - W.layers[i].Elevation);
        Result(atReinforced, "", "Rs", rs.Value(), false);
    }
}

void TAASHTOAnalysis::CheckBaseSliding() {
    const TGeometry& g = W.g;
    W.V1 = g.gridB * W.gamma_r * g.Ht;
    if (g.beta == 0) {
        W.V2 = 0;
        W.V3 = 0;
    } else if (g.crest == 0 || g.hs > g.hh) {
        W.V2 = 0.5 * (W.hext - g.Ht) * g.gridL * W.gamma_b;
        W.V3 = 0;
    } else {
        W.V2 = 0.5 * g.hs * g.boffset * W.gamma_b;
        W.V3 = (g.gridL - g.boffset) * g.hs * W.gamma_b;
    }
    const double mu = SmallestOf(std::tan(W.phi_f), std::tan(g.phi_r));
    const double rr = ((W.V1 + W.V2 + W.V3) * W.EVMin + W.EHMin * W.F1v) * W.RFSliding * mu;
    const double ratio = CapacityOverDemand(rr, W.Pd);
    AddCalc(120, false, W.RFSliding);
    AddCalc(65, false, W.V1);
    AddCalc(66, false, W.V2);
    AddCalc(67, false, W.V3);
    AddCalc(71, false, mu);
    AddCalc(70, false, rr);
    AddCalc(72, false, ratio);
    Result(atReinforced, "External", "CDRsl", ratio, false);
}

// The lever behind the base centre of the slope's triangle on the block
// when the crest stands over the block: the slope rises from the back of
// the units, so the triangle's centroid lies 2/3 of the crest offset behind
// them, in front of the centre for a crest near the face.
double TAASHTOAnalysis::CrestTriangleLever() const {
    const TGeometry& g = W.g;
    return W.Wu / 2 - g.gridL / 2 + 2.0 / 3.0 * g.boffset;
}

bool TAASHTOAnalysis::CrestOverBlock() const {
    const TGeometry& g = W.g;
    return g.beta != 0 && g.crest != 0 && !(g.hs > g.hh);
}

// The unfactored moment about the base centre of the slope's soil on the
// block, resisting: the triangle over the reinforced soil 2/3 of its length
// behind the units, or, for a crest over the block, its triangle and the
// level soil from the crest to the back of the block.
double TAASHTOAnalysis::SlopeWeightMoment() const {
    const TGeometry& g = W.g;
    if (CrestOverBlock())
        return W.V2 * CrestTriangleLever() + W.V3 * (W.Wu / 2 + g.gridL / 2 - (g.gridL - g.boffset) / 2);
    return W.V2 * (W.Wu / 2 + g.gridL / 6);
}

void TAASHTOAnalysis::CheckOverturning() {
    const TGeometry& g = W.g;
    const double B = g.gridB;
    const double A = W.EHMax * W.F1h * W.hext / 3 + W.LFLS * W.F2h * W.hext / 2;
    const double sumV = (W.V1 + W.V2 + W.V3) * W.EVMin;
    double ec;
    if (g.beta == 0)
        ec = (W.EHMax * W.F1 * g.Ht / 3 + W.LFLS * W.F2 * g.Ht / 2) / (W.EVMin * W.V1);
    else if (g.crest == 0)
        ec = (A - W.EHMax * W.F1v * B / 2 - W.EVMin * W.V2 * (W.Wu / 2 + g.gridL / 6)) / (sumV + W.EHMax * W.F1v);
    else if (g.hs > g.hh)
        ec = (A - W.EHMax * W.F1v * B / 2 - W.LFLS * W.F2v * B / 2 - W.EVMin * W.V2 * (W.Wu / 2 + g.gridL / 6)) /
             (sumV + W.EHMax * W.F1v + W.LFLS * W.F2v);
    else
        ec = (A - W.EHMax * W.F1v * B / 2 - W.LFLS * W.F2v * B / 2 - W.EVMin * W.V2 * CrestTriangleLever() -
              W.EVMin * W.V3 * (W.Wu / 2 + g.gridL / 2 - (g.gridL - g.boffset) / 2)) /
             (sumV + W.EHMax * W.F1v + W.LFLS * W.F2v);
    const double emax = B * 0.25;
    const double ratio = RatioOverLength(emax, std::fabs(ec));
    AddCalc(73, false, ec);
    AddCalc(74, false, emax);
    AddCalc(75, false, ratio);
    Result(atReinforced, "External", "CDRot", ratio, false);
}

void TAASHTOAnalysis::CheckBearing() {
    const TGeometry& g = W.g;
    const double B = g.gridB;
    const double A = W.EHMax * W.F1h * W.hext / 3 + W.LFLS * W.F2h * W.hext / 2;
    // Behind a slope the bearing load counts the traffic as on level ground
    // (LFLS F2), besides the vertical part of its thrust where the branch
    // takes it: the first degree of slope never takes the traffic off the
    // foundation.
    double eb;
    double load;
    if (g.beta == 0) {
        load = W.EVMax * W.V1 + W.LFLS * W.F2;
        eb = (W.EHMax * W.F1 * g.Ht / 3 + W.LFLS * W.F2 * g.Ht / 2) / load;
    } else if (g.crest == 0) {
        load = (W.V1 + W.V2) * W.EVMax + W.EHMax * W.F1v + W.LFLS * W.F2;
        eb = (A - W.EHMax * W.F1v * B / 2 - W.EVMax * W.V2 * (W.Wu / 2 + g.gridL / 6)) / load;
    } else if (g.hs > g.hh) {
        eb = (A - W.EHMax * W.F1v * B / 2 - W.LFLS * W.F2v * B / 2 - W.EVMax * W.V2 * (W.Wu / 2 + g.gridL / 6)) /
             ((W.V1 + W.V2) * W.EVMax + W.EHMax * W.F1v + W.LFLS * W.F2v + W.LFLS * W.F2);
        load = (W.V1 + W.V2 + W.V3) * W.EVMax + W.EHMax * W.F1v + W.LFLS * W.F2v + W.LFLS * W.F2;
    } else {
        load = (W.V1 + W.V2 + W.V3) * W.EVMax + W.EHMax * W.F1v + W.LFLS * W.F2v + W.LFLS * W.F2;
        eb = (A - W.EHMax * W.F1v * B / 2 - W.LFLS * W.F2v * B / 2 - W.EVMax * W.V2 * CrestTriangleLever() -
              W.EVMax * W.V3 * (W.Wu / 2 + g.gridL / 2 - (g.gridL - g.boffset) / 2)) /
             load;
    }
    // A resultant behind the centre narrows the width as one in front does;
    // one outside the base leaves no bearing width: no pressure, no
    // capacity, and the check fails.
    const double lp = EffectiveWidth(B, eb);
    const double sigma = lp <= 0 ? 0.0 : load / lp;
    const double qn = lp <= 0 ? 0.0 : W.cohesion * W.Nc + 0.5 * lp * W.Ngamma * W.gamma_f;
    const double ratio = lp <= 0 ? 0.0 : CapacityOverDemand(qn * W.RFBearingRein, sigma);
    AddCalc(78, false, W.RFBearingRein);
    AddCalc(76, false, eb);
    AddCalc(77, false, sigma);
    AddCalc(80, false, qn * W.RFBearingRein);
    AddCalc(84, false, ratio);
    Result(atReinforced, "External", "CDRbc", ratio, false);
}

bool TAASHTOAnalysis::CalcCrestToppling(bool noreport) {
    RequireInitialized();
    const TGeometry& g = W.g;
    const double top = W.layers.empty() ? 0.0 : W.layers.back().Elevation;
    const int course = W.layers.empty() ? 0 : W.layers.back().Course;
    // No units above the top layer, nothing to topple: no demand.
    const double a = ZeroWhenNegative(ZeroWhenRounding(g.Ht - top));
    const double eps = W.delta_i - g.Pomega;
    const double tpo = std::tan(g.Pomega);
    W.F1h = std::cos(eps) * 0.5 * W.Kr * W.gamma_r * a * a;
    const double pqh = std::cos(eps) * a * W.ql * W.Kr;
    W.F1v = std::sin(eps) * 0.5 * W.Kr * W.gamma_r * a * a;
    const double ww = a * W.gamma_u * W.Wu;
    const double mr = (tpo * a / 3 + W.Wu) * W.F1v + ww * (tpo * a / 2 + W.Gu - 0.5 * W.delta_u);
    const double mo = a / 3 * W.F1h + a / 2 * pqh;
    const double ratio = CapacityOverDemand(mr, mo);
    if (noreport) return TestCriteria(atReinforced, "External", "CDRct", ratio);
    AddCalc(135, false, mr, -1, course);
    AddCalc(136, false, mo, -1, course);
    AddCalc(137, false, ratio, -1, course);
    return Result(atReinforced, "External", "CDRct", ratio, false, -1, course);
}

} // namespace kelto
