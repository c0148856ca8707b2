// The AASHTO reinforced wall's extreme-event pass: the seismic thrusts,
// external stability, the inertia of the active zone shared among the
// layers, each layer's checks, and seismic crest toppling.

#include <cmath>

#include "analysis/aashto/aashto2010.h"
#include "analysis/aashto/aashto2010_formulas.h"
#include "analysis/nan_safe.h"
#include "analysis/seismic_coefficient.h"
#include "domain/project/wall.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/support/srw_const.h"

namespace kelto {

using aashto::EffectiveWidth;
using aashto::kPi;

void TAASHTOAnalysis::AnalyzeSeismic() {
    CalcSeismicThrusts();
    CheckSeismicSliding();
    CheckSeismicBearing(CheckSeismicOverturning());
    const double pix = ActiveZoneInertia();

    // A layer without anchorage beyond the failure plane takes no share.
    double sumLe = 0;
    for (int j = 0; j < static_cast<int>(W.layers.size()); ++j) sumLe += ZeroWhenNegative(AnchoredLength(j));
    W.TA_cn = 0;
    W.tmdShared = sumLe > 0;
    for (int j = 0; j < static_cast<int>(W.layers.size()); ++j) {
        W.E_n = W.layers[static_cast<std::size_t>(j)].Elevation;
        const double le = ZeroWhenNegative(AnchoredLength(j));
        // With no layer anchored there is nothing to share among, and the
        // checks below fail on that; the line prints no share rather than 0/0.
        W.tmd = W.tmdShared ? W.LFEQ * pix * le / sumLe : 0.0;
        AddCalc(171, true, le, j);
        AddCalc(176, true, W.tmd, j);
        CheckSeismicTensileOverstress(j);
        W.TA_cn += W.Svn;
        CheckSeismicPullout(j);
        if (W.unitType == 0) CheckSeismicConnection(j);
    }
}

void TAASHTOAnalysis::CalcSeismicThrusts() {
    const TGeometry& g = W.g;
    const TWall& wall = *Wall();
    const double Ht = g.Ht;
    const double tb = std::tan(g.beta);
    W.H2 = Ht + tb * 0.5 * Ht / (1 - 0.5 * tb);
    if (Ht + g.hs <= W.H2) W.H2 = Ht + g.hs;
    // The coefficient of the external one, as the published method applies it.
    const double Am = AmplifiedAcceleration(W.Khext);
    W.Pir2 = 0.5 * Am * W.gamma_r * Ht * W.H2 * W.LFEQ;
    if (g.beta == 0) {
        W.Pis = 0;
        W.Pis2 = 0;
    } else {
        const double area = tb * 0.5 * W.H2 >= g.hs ? 0.5 * g.boffset * g.hs : W.H2 * (W.H2 - Ht) / 4;
        W.Pis = W.LFEQ * Am * W.gamma_b * area;
        W.Pis2 =
            (g.crest != 0 && 0.5 * W.H2 >= g.boffset) ? W.LFEQ * Am * W.gamma_b * g.hs * (0.5 * W.H2 - g.boffset) : 0.0;
    }
    W.PIR = W.Pir2 + W.Pis + W.Pis2;
    W.V1 = g.gridB * W.gamma_r * Ht;
    AddCalc(147, true, GetkhExt(wall));
    AddCalc(148, true, GetkhInt(wall));
    AddCalc(154, true, W.H2);
    AddCalc(152, true, W.PIR);
    AddCalc(146, true, Am);
    AddCalc(150, true, W.Pis);
    AddCalc(151, true, W.Pis2);
    CalcSeismicForces();
}

void TAASHTOAnalysis::CheckSeismicSliding() {
    const TGeometry& g = W.g;
    const double mu = SmallestOf(std::tan(W.phi_f), std::tan(g.phi_r));
    const double sumV = std::sin(W.betaib) * 0.5 * W.PaE + W.V1 + W.V2 + W.V3 + W.F1v;
    const double rtau = sumV * mu;
    const double ratio = CapacityOverDemand(rtau, W.thf);
    AddCalc(164, true, sumV);
    AddCalc(159, true, rtau);
    AddCalc(72, true, ratio);
    Result(atReinforced, "External", "CDRslseismic", ratio, true);
}

TAASHTOAnalysis::TResultant TAASHTOAnalysis::CheckSeismicOverturning() {
    const TGeometry& g = W.g;
    const double Ht = g.Ht;
    const double tb = std::tan(g.beta);
    const double sb = std::sin(W.betaib);
    const double cb = std::cos(W.betaib);
    const double B = g.gridB;
    const double M = cb * W.F1 * W.hext / 3 - sb * W.F1 * B / 2;
    const double P = cb * 0.5 * W.PaE * 0.6 * Ht;
    // Level ground leaves the thrusts horizontal: only the block weighs.
    const double sumV = g.beta == 0 ? W.V1 : sb * W.F1 + W.V1 + W.V2 + W.V3 + sb * 0.5 * W.PaE;
    double ec;
    if (g.beta == 0) ec = (W.F1 * Ht / 3 + W.Pir2 * Ht / 2 + 0.5 * W.PaE * 3 * Ht / 5) / sumV;
    // The branch follows the inertia's (CalcSeismicThrusts), equality
    // included; the slope's soil on the block resists from where it stands,
    // its triangle rising from the back of the units, as in the static
    // check (and V3, the soil beyond a crest over the block, with it).
    else if (g.crest != 0 && tb * 0.5 * W.H2 >= g.hs)
        ec =
            (M + Ht / 2 * W.Pir2 + (g.hs / 3 + Ht) * W.Pis + (g.hs / 2 + Ht) * W.Pis2 + P - SlopeWeightMoment()) / sumV;
    else
        ec = (M + Ht / 2 * W.Pir2 + ((W.H2 - Ht) / 3 + Ht) * W.Pis + P - SlopeWeightMoment()) / sumV;
    const double emaxs = 0.33 * B;
    const double ratio = RatioOverLength(emaxs, std::fabs(ec));
    AddCalc(161, true, ec);
    AddCalc(162, true, emaxs);
    Result(atReinforced, "External", "CDRotseismic", ratio, true);
    return {ec, sumV};
}

// The pressure and the resistance both stand on the effective width, as in
// the static check, and the pressure is the vertical load whose resultant
// sets that width.
void TAASHTOAnalysis::CheckSeismicBearing(const TResultant& resultant) {
    const double B = W.g.gridB;
    // A resultant behind the centre narrows the width as one in front does;
    // one outside the base leaves no width: no pressure, and the check
    // fails.
    const double bPrime = EffectiveWidth(B, resultant.e);
    const double sigma = bPrime <= 0 ? 0.0 : resultant.sumV / bPrime;
    const double qr = (W.cohesion * W.Nc + 0.5 * W.gamma_f * bPrime * W.Ngamma) * W.RFBearingRein;
    const double ratio = bPrime <= 0 ? 0.0 : CapacityOverDemand(qr, sigma);
    AddCalc(163, true, sigma);
    AddCalc(165, true, qr);
    AddCalc(167, true, ratio);
    Result(atReinforced, "External", "CDRbcseismic", ratio, true);
}

// The horizontal inertia of the active zone and the facing, which the
// layers share in proportion to their anchored lengths.
double TAASHTOAnalysis::ActiveZoneInertia() {
    const TGeometry& g = W.g;
    const double Ht = g.Ht;
    const double tb = std::tan(g.beta);
    const double N = W.useOmegaInWa ? g.omega : g.Pomega;
    const double ww = W.gamma_u * Ht * W.Wu;
    const double c = std::tan(kPi / 2 - W.Psi) - std::tan(N);
    double wa;
    // An endless slope covers the whole wedge, as a crest beyond it does.
    if (g.beta == 0) {
        wa = ww + c * Ht * 0.5 * W.gamma_r * Ht;
    } else if (g.crest == 0 || g.hs >= W.hint) {
        wa = c * 0.5 * Ht * Ht * W.gamma_r + ww + c * Ht * 0.5 * W.hint * W.gamma_b;
    } else {
        const double tp = std::tan(W.Psi);
        const double d = W.hint - g.hs;
        wa = c * 0.5 * Ht * Ht * W.gamma_r + ww +
             (W.hint * W.hint / (2 * tb) - W.hint * W.hint / (2 * tp) - (d * d / (2 * tb) - d * d / (2 * tp))) *
                 W.gamma_b;
    }
    const double pix = GetkhInt(*Wall()) * wa;
    AddCalc(169, true, wa);
    AddCalc(149, true, W.seismicDeflect);
    AddCalc(170, true, pix);
    AddCalc(168, true, W.RFCOMBDYN);
    return pix;
}

void TAASHTOAnalysis::CheckSeismicTensileOverstress(int index) {
    const TGeometry& g = W.g;
    const TWallReinforcement& rein = *W.layers[static_cast<std::size_t>(index)].Rein;
    ContributoryHeight(index);
    const double heq = W.includeLiveLoad ? W.Heq : 0.0;
    const double seq = Seq();
    // The traffic loads the layer behind any slope, as in the static check.
    const double D = g.beta == 0 ? W.Zto + heq : seq + W.Zto + heq;
    // Tmax is per metre of reinforcement (over the coverage ratio), the
    // inertia's share tmd per metre of wall: the share goes over the
    // coverage once before the two are added, and Tmax is not divided again.
    W.Tmax = W.Svn * W.Kr * W.EVMax * W.gamma_r * D / W.DFRc;
    W.TTotal = W.Tmax + W.tmd / W.DFRc;
    const double rfd = LargestOf(rein.Durability(), 1.15);
    const double srs = rein.Creep() * W.Tmax * rfd * rein.InstallDamage() / W.RFCOMBDYN;
    const double srt = rein.InstallDamage() * W.tmd * rfd / (W.RFCOMBDYN * W.DFRc);
    // A product without its creep or installation damage factor would lose
    // the static part of the demand, or all of it into a passing infinity:
    // the check fails instead (the static strength falls back on Tult).
    const bool factored = rein.Creep() * rein.InstallDamage() != 0;
    // With no layer anchored there is no share, and the check fails: the
    // line prints what the result records.
    const double ratio = factored && W.tmdShared ? CapacityOverDemand(rein.Tult(), srs + srt) : 0.0;
    AddCalc(95, true, W.Tmax, index);
    AddCalc(172, true, W.TTotal, index);
    AddCalc(173, true, srs, index);
    AddCalc(174, true, srt, index);
    AddCalc(175, true, srs + srt, index);
    AddCalc(177, true, ratio, index);
    Result(atReinforced, "Internal", "CDRtoseismic", ratio, true, index);
}

void TAASHTOAnalysis::CheckSeismicPullout(int index) {
    const TWallReinforcement& rein = *W.layers[static_cast<std::size_t>(index)].Rein;
    // No anchorage beyond the failure plane, no pullout capacity: as in the
    // static check.
    const double Le = ZeroWhenNegative(AnchoredLength(index));
    const double Zp = OverburdenDepth(index, Le);
    const double fstar = rein.PulloutCoeff() * std::tan(W.g.phi_r);
    const double pr =
        Le <= 0 ? 0.0 : Le * rein.aaAlphaCorrection() * W.RFPulloutEQ * fstar * Zp * W.gamma_r * W.DFCFactor;
    const double ratio = W.tmdShared ? CapacityOverDemand(pr, W.TTotal) : 0.0;
    AddCalc(106, true, fstar, index);
    AddCalc(103, true, pr, index);
    AddCalc(104, true, Le, index);
    AddCalc(105, true, Zp, index);
    AddCalc(178, true, Zp * W.gamma_r, index);
    AddCalc(180, true, ratio, index);
    Result(atReinforced, "Internal", "CDRposeismic", ratio, true, index);
}

void TAASHTOAnalysis::CheckSeismicConnection(int index) {
    const TGeometry& g = W.g;
    const TWallReinforcement& rein = *W.layers[static_cast<std::size_t>(index)].Rein;
    const double N = (g.Ht - W.E_n) * W.gamma_u * W.Wu;
    const double tconn = ConnectionCurve(rein, N);
    const double heq = W.includeLiveLoad ? W.Heq : 0.0;
    const double dprime = g.beta != 0 ? (W.Zto + Seq() + heq) * W.gamma_r : W.gamma_r * (W.Zto + heq);
    W.Tmax = W.Svn * W.Kr * W.EVMax * dprime / W.DFRc;
    const double tlot = rein.aaTlotReduction() > 0 ? rein.aaTlot() * rein.aaTlotReduction() : rein.aaTlot();
    // Without connection data the check fails, as the static one does,
    // rather than passing on a quotient by zero.
    const double product = tlot * rein.aaCreepReduction();
    const double cru = tlot != 0 ? tconn / tlot : 0.0;
    const double crcr = product != 0 ? tconn / product : 0.0;
    const double rfd = LargestOf(rein.Durability(), 1.15);
    // Per metre of reinforcement, as in the tension check.
    W.TTotal = W.Tmax + W.tmd / W.DFRc;
    const double talc = rein.Tult() * crcr / rfd;
    const double ratio = W.tmdShared ? CapacityOverDemand(W.RFTal * talc, W.TTotal) : 0.0;
    const double srs = W.Tmax * rfd / (crcr * W.RFCOMBDYN * W.DFRf);
    const double srt = W.tmd * rfd / (W.DFRf * W.DFRc * W.RFCOMBDYN * cru);
    AddCalc(129, true, crcr, index);
    AddCalc(128, true, cru, index);
    AddCalc(125, true, talc, index);
    AddCalc(183, true, srs + srt, index);
    AddCalc(181, true, srs, index);
    AddCalc(182, true, srt, index);
    AddCalc(185, true, ratio, index);
    Result(atReinforced, "Local", "CDRcsseismic", ratio, true, index);
}

bool TAASHTOAnalysis::CalcSeismicCrestToppling(bool noreport) {
    RequireInitialized();
    if (!W.includeSeismic) return true;
    // The fill behind the units above the top layer has no seismic pressure
    // under a slope steeper than phi_r - xi: the units cannot stand there.
    // The silent trial fails (a layout raises its top layer); the recorded
    // check says why.
    if (std::isnan(W.KaEint)) {
        if (noreport) return false;
        throw TInputRefused(kSeismicSlopeSteeperThanFill);
    }
    const TGeometry& g = W.g;
    const double top = W.layers.empty() ? 0.0 : W.layers.back().Elevation;
    const int course = W.layers.empty() ? 0 : W.layers.back().Course;
    const double a = ZeroWhenNegative(ZeroWhenRounding(g.Ht - top));
    const double eps = W.delta_i - g.Pomega;
    const double tpo = std::tan(g.Pomega);
    W.F1h = std::cos(eps) * 0.5 * W.Kaint * W.gamma_r * a * a;
    W.F1v = std::sin(eps) * 0.5 * W.Kaint * W.gamma_r * a * a;
    const double w = a * W.gamma_u * W.Wu;
    const double dP = 0.5 * (0.5 * W.KaEint * W.gamma_r * a * a);
    const double mr =
        (tpo * a / 3 + W.Wu) * W.F1v + w * (tpo * a / 2 + W.Gu - 0.5 * W.delta_u) + (a / 2 * tpo + W.Wu) * dP;
    const double mo = w * W.Khint * a / 2 + a / 3 * W.F1h + a / 2 * dP;
    const double ratio = CapacityOverDemand(mr, mo);
    if (noreport) return TestCriteria(atReinforced, "External", "CDRctseismic", ratio);
    AddCalc(133, true, W.F1h, -1, course);
    AddCalc(134, true, W.F1v, -1, course);
    AddCalc(135, true, mr, -1, course);
    AddCalc(136, true, mo, -1, course);
    AddCalc(137, true, ratio, -1, course);
    return Result(atReinforced, "External", "CDRctseismic", ratio, true, -1, course);
}

} // namespace kelto
