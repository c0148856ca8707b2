// The AASHTO reinforced wall's internal checks, layer by layer: tensile
// overstress, pullout and connection strength, and sliding over the bottom
// layer.

#include <cmath>

#include "analysis/aashto/aashto2010.h"
#include "analysis/aashto/aashto2010_formulas.h"
#include "analysis/nan_safe.h"
#include "domain/project/layer.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"

namespace kelto {

using aashto::Deg;
using aashto::kPi;
using aashto::Rad;

// The layers stand in order (Initialize refuses any other), so only a top
// layer above the design height gets a height of 0 or less: nothing above
// it, no demand.
void TAASHTOAnalysis::ContributoryHeight(int index) {
    const double Ht = W.g.Ht;
    const int n = static_cast<int>(W.layers.size());
    auto E = [&](int i) { return W.layers[static_cast<std::size_t>(i)].Elevation; };
    if (n < 2) {
        W.Svn = Ht;
        W.Zto = W.Svn / 2;
    } else if (index == 0) {
        W.Svn = (E(1) + E(0)) / 2;
        W.Zto = Ht - W.Svn / 2;
    } else if (index == n - 1) {
        W.Svn = ZeroWhenRounding(Ht - (E(n - 2) + E(n - 1)) / 2);
        W.Zto = W.Svn / 2;
    } else {
        W.Svn = ZeroWhenRounding((E(index) + E(index + 1)) / 2 - (E(index - 1) + E(index)) / 2);
        W.Zto = Ht - (W.Svn / 2 + W.TA_cn);
    }
}

double TAASHTOAnalysis::Seq() const { return std::tan(W.betaib) * 0.7 * W.g.Ht / 2; }

double TAASHTOAnalysis::AnchoredLength(int index) const {
    const TLayerInput& l = W.layers[static_cast<std::size_t>(index)];
    const double e = l.Elevation;
    return l.Width - W.Wu - e * std::tan(kPi / 2 - W.Psi) + e * std::tan(W.g.omega);
}

double TAASHTOAnalysis::OverburdenDepth(int index, double Le) const {
    const TGeometry& g = W.g;
    const double En = W.layers[static_cast<std::size_t>(index)].Elevation;
    const double e = (En / std::tan(W.Psi) - std::tan(g.omega) * g.Ht + Le / 2) * std::tan(g.beta);
    return e >= g.hs ? (g.Ht - En) + g.hs : (g.Ht - En) + e;
}

void TAASHTOAnalysis::CheckTensileOverstress(int index) {
    const TGeometry& g = W.g;
    const TWallReinforcement& rein = *W.layers[static_cast<std::size_t>(index)].Rein;
    ContributoryHeight(index);
    const double tal = CalculateLTDS(rein, true);
    const double tr = W.RFTal * tal;
    const double seq = Seq();
    // The traffic's equivalent height loads every layer behind any slope,
    // an endless one as one that crests.
    const double D = g.beta == 0 ? W.Heq + W.Zto : W.Heq + seq + W.Zto;
    W.Tmax = D * W.gamma_r * W.EVMax * W.Kr * W.Svn / W.DFRc;
    const double ratio = CapacityOverDemand(tr, W.Tmax);
    AddCalc(93, false, W.Svn, index);
    AddCalc(94, false, W.Zto, index);
    AddCalc(98, false, tr, index);
    AddCalc(97, false, W.RFTal, index);
    AddCalc(96, false, tal, index);
    AddCalc(95, false, W.Tmax, index);
    AddCalc(91, false, W.Heq, index);
    AddCalc(92, false, seq, index);
    AddCalc(99, false, ratio, index);
    Result(atReinforced, "Internal", "CDRto", ratio, false, index);
    if (W.barrierImpact) {
        const int n = static_cast<int>(W.layers.size());
        double tmaxImp = W.Tmax;
        if (index == n - 1)
            tmaxImp = W.LFCT * W.RFtoBarrier1 + W.Tmax;
        else if (index == n - 2)
            tmaxImp = W.LFCT * W.RFtoBarrier2 + W.Tmax;
        const double impRatio = CapacityOverDemand(tal * W.RFtoCombImp, tmaxImp);
        AddCalc(100, false, tmaxImp, index);
        AddCalc(101, false, impRatio, index);
        Result(atReinforced, "Internal", "CDRtoIMP", impRatio, false, index);
    }
}

void TAASHTOAnalysis::CheckPullout(int index) {
    const TGeometry& g = W.g;
    const TWallReinforcement& rein = *W.layers[static_cast<std::size_t>(index)].Rein;
    // A layer that ends in front of the failure plane has no anchorage:
    // its length there is 0, it has no pullout capacity and the check fails
    // unless the layer carries no demand.
    const double Le = ZeroWhenNegative(AnchoredLength(index));
    const double Zp = OverburdenDepth(index, Le);
    const double fstar = rein.PulloutCoeff() * std::tan(g.phi_r);
    const double sigma = g.beta == 0 ? W.Zto * W.gamma_r : (W.Zto + Seq()) * W.gamma_r;
    // The traffic surcharge is left out of the pullout demand.
    const double tmaxPO = W.Svn * W.Kr * W.EVMax * sigma / W.DFRc;
    const double alpha = rein.aaAlphaCorrection();
    const double pr = Le <= 0 ? 0.0 : Le * alpha * W.RFPullout * fstar * Zp * W.gamma_r * W.DFCFactor;
    const double ratio = CapacityOverDemand(pr, tmaxPO);
    AddCalc(106, false, fstar, index);
    AddCalc(105, false, Zp, index);
    AddCalc(102, false, tmaxPO, index);
    AddCalc(110, false, Deg(W.Psi), index);
    AddCalc(108, false, W.DFRc, index);
    AddCalc(109, false, W.RFPullout, index);
    AddCalc(107, false, alpha, index);
    AddCalc(103, false, pr, index);
    AddCalc(104, false, Le, index);
    AddCalc(112, false, ratio, index);
    AddCalc(111, false, Le, index);
    Result(atReinforced, "Internal", "CDRpo", ratio, false, index);
    if (W.barrierImpact) {
        const int n = static_cast<int>(W.layers.size());
        double demand = tmaxPO;
        if (index == n - 1)
            demand = W.LFCT * W.RFpoBarrier1 + W.Tmax;
        else if (index == n - 2)
            demand = W.LFCT * W.RFpoBarrier2 + W.Tmax;
        const double prImp =
            Le <= 0 ? 0.0 : Le * alpha * W.RFpoCombImp * fstar * (W.Heq + Zp) * W.gamma_r * W.DFCFactor;
        const double impRatio = CapacityOverDemand(prImp, demand);
        AddCalc(113, false, demand, index);
        AddCalc(114, false, prImp, index);
        AddCalc(115, false, impRatio, index);
        Result(atReinforced, "Internal", "CDRpoIMP", impRatio, false, index);
    }
}

void TAASHTOAnalysis::CheckConnection(int index) {
    const TGeometry& g = W.g;
    TLayer& layer = *Panel()->Layers()[static_cast<std::size_t>(index)];
    const TWallReinforcement& rein = *W.layers[static_cast<std::size_t>(index)].Rein;
    const double hh = g.Pomega > Rad(8) ? 2 * (W.Wu - W.Gu) / std::tan(g.Pomega) : g.Ht;
    const double tconn = CalcTConn(layer);
    const double tlot = rein.aaTlotReduction() > 0 ? rein.aaTlot() * rein.aaTlotReduction() : rein.aaTlot();
    const double product = tlot * rein.aaCreepReduction();
    const double crcr = product != 0 ? tconn / product : 0.0;
    const double talc = rein.Tult() * crcr / rein.Durability();
    const double ratio = CapacityOverDemand(W.RFTal * talc, W.Tmax);
    AddCalc(126, false, rein.Tult(), index);
    AddCalc(130, false, rein.aaCreepReduction(), index);
    AddCalc(132, false, hh, index);
    AddCalc(129, false, crcr, index);
    AddCalc(125, false, talc, index);
    AddCalc(127, false, tlot, index);
    // No lot strength leaves no quotient to record, as in the seismic check.
    AddCalc(128, false, tlot != 0 ? tconn / tlot : 0.0, index);
    AddCalc(124, false, tconn, index);
    AddCalc(131, false, ratio, index);
    Result(atReinforced, "Local", "CDRcs", ratio, false, index);
}

void TAASHTOAnalysis::CheckInternalSliding() {
    const TGeometry& g = W.g;
    const TLayerInput& bottom = W.layers.front();
    const double a = bottom.Elevation;
    const int course = bottom.Course;
    // A bottom layer at or above the pressure height has nothing above it.
    const double h = ZeroWhenNegative(ZeroWhenRounding(W.hext - a));
    const double FH = std::cos(W.betaib) * 0.5 * W.Kaext * W.gamma_b * h * h;
    const double FV = std::sin(W.betaib) * 0.5 * W.Kaext * W.gamma_b * h * h;
    const double FH2 = std::cos(W.betaib) * W.ql * W.Kaext * h;
    // The traffic pushes behind any slope, as on the external checks.
    const double pd = FH * W.EHMax + FH2 * W.LFLS;
    const double mu = bottom.Rein->SlidingCoeff() * std::tan(g.phi_r);
    const double rr =
        ((W.V1 + W.V2 + W.V3) * W.EVMin - a * W.EVMin * g.gridB * W.gamma_r + W.EHMin * FV) * W.RFSliding * mu;
    const double ratio = CapacityOverDemand(rr, pd);
    AddCalc(117, false, FH, -1, course);
    AddCalc(118, false, FH2, -1, course);
    AddCalc(119, false, FV, -1, course);
    AddCalc(121, false, pd, -1, course);
    AddCalc(122, false, rr, -1, course);
    AddCalc(71, false, mu, -1, course);
    AddCalc(120, false, W.RFSliding, -1, course);
    AddCalc(123, false, ratio, -1, course);
    Result(atReinforced, "Internal", "CDRsl", ratio, false, -1, course);
}

} // namespace kelto
