// The BS 8006 reinforced-soil wall's seismic pass: the seismic thrusts,
// external stability, the inertia of the active wedge shared among the
// layers, and each layer's checks.

#include <cmath>
#include <string>
#include <utility>

#include "analysis/bs8006/bs8006_analysis.h"
#include "analysis/bs8006/bs8006_formulas.h"
#include "analysis/nan_safe.h"
#include "analysis/surcharge_cover.h"
#include "analysis/seismic_coefficient.h"
#include "analysis/slope_limit.h"
#include "domain/project/layer.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"

namespace kelto {

using bs8006::BearingRatio;
using bs8006::CapacityOverDemand;
using bs8006::kAPbc;
using bs8006::kDeg;
using bs8006::kPi;
using bs8006::Sq;

// The thrusts of the seismic pass on the whole height, which the layers'
// checks take up again.
struct TBS8006Analysis::TSeismicThrusts {
    double hh2 = 0, H2 = 0, pir = 0, pis = 0, pis2 = 0, kae = 0, pae = 0, thf = 0;
    // The overturning and resisting moments about the base centre, without
    // an abutment's shear and weight.
    double mot = 0, mres = 0;
    // Why the thrust has no value (then neither have kae, pae, thf nor mot,
    // nor the checks built on them); empty where it has one.
    std::string noValue;
};

double TBS8006Analysis::MononobeOkabe() const {
    const double xi = std::atan(Khext_);
    const double psi = kPi / 2 - theta;
    return Sq(std::cos(phi_b - xi - psi)) / (std::cos(xi) * Sq(std::cos(psi)) * std::cos(xi + delta_e + psi) *
                                             Sq(1 + std::sqrt(std::sin(phi_b + delta_e) * std::sin(phi_b - xi - betaI) /
                                                              (std::cos(xi + delta_e + psi) * std::cos(betaI - psi)))));
}

std::string TBS8006Analysis::MononobeOkabeNoValue() const {
    const double xi = std::atan(Khext_);
    // The root of the coefficient reads the slope against phi_b - xi.
    if (!(std::sin(phi_b - xi - betaI) < 0)) return {};
    return SeismicSlopeBeyondSoilReason(betaI, phi_b, xi, "the retained soil");
}

void TBS8006Analysis::AnalyzeSeismic() {
    TSeismicThrusts s = CalcSeismicThrusts();
    CheckSeismicSliding(s);
    const double eseis = CheckSeismicOverturning(s);
    CheckSeismicBearing(eseis, s);
    const double wa = ActiveWedgeWeight();
    const double am = AmplifiedAcceleration(Khext_);
    AddCalc(197, "", am, true, -1, 0);
    const double pi = wa * am;
    AddCalc(226, "", pi, true, -1, 0);
    const int n = static_cast<int>(Panel()->Layers().size());
    for (int j = 0; j < n; ++j) CheckSeismicLayer(j, s, pi);
}

TBS8006Analysis::TSeismicThrusts TBS8006Analysis::CalcSeismicThrusts() {
    TSeismicThrusts s;
    // The ground half the height behind the face: the slope starts at the
    // back of the facing units, as in the static checks, so the zone's part
    // behind them (zone) carries its rise, or, where a slope crests nearer
    // than that, the crest's height, level from there on.
    const double zone = BehindUnits(H1 / 2, Wu);
    s.hh2 = std::tan(beta) * zone;
    if (boffset > 0) s.hh2 = SmallestOf(s.hh2, hs);
    s.H2 = H1 + s.hh2;
    AddCalc(198, "", s.H2, true, -1, 0);
    AddCalc(199, "", s.hh2, true, -1, 0);
    s.pir = 0.5 * H1 * s.H2 * gamma_r * Khext_ * FffEQ;
    AddCalc(201, "", s.pir, true, -1, 0);
    // The slope's soil over the zone: a crest beyond it leaves a triangle
    // rising to hh2 over the H2/2 behind the face, less the units, which
    // carry none; a crest within it, the triangle up to the crest (and the
    // level ground behind, pis2).
    const double w = hs > s.hh2 ? s.hh2 * BehindUnits(s.H2 / 2, Wu) / 2 : hs * boffset / 2;
    s.pis = FffEQ * Khext_ * gamma_b * w;
    AddCalc(202, "", s.pis, true, -1, 0);
    // The level ground behind a crest within the zone, hs high out to the
    // zone's end. An endless slope has no crest and no level ground: it
    // rises over the whole zone, as a crest beyond it leaves it.
    s.pis2 = boffset > 0 && zone > boffset ? FffEQ * Khext_ * gamma_b * hs * (zone - boffset) : 0.0;
    AddCalc(203, "", s.pis2, true, -1, 0);
    const double xi = std::atan(Khext_);
    AddCalc(204, "", xi * kDeg, true, -1, 0);
    // Past the limit of the coefficient the thrust and every check built
    // on it have no value: their lines are left out and the checks fail
    // with the reason.
    s.noValue = MononobeOkabeNoValue();
    if (!s.noValue.empty()) {
        s.kae = s.pae = s.thf = s.mot = kNaN;
        return s;
    }
    s.kae = MononobeOkabe();
    AddCalc(205, "", s.kae, true, -1, 0);
    s.pae = 0.5 * s.kae * gamma_b * Sq(s.H2) * FffEQ;
    AddCalc(206, "", s.pae, true, -1, 0);
    s.thf = 0.5 * s.pae * std::cos(betaI) + ph + pqdh + s.pir + s.pis + s.pis2;
    // An abutment's shear pushes the block as the static forces do,
    // unfactored.
    if (Abut) s.thf += AbutShear;
    AddCalc(207, "", s.thf, true, -1, 0);
    return s;
}

// Sliding, unfactored; interface 2 only with a base reinforcement, as in
// the static pass. An abutment's shear comes with its pad's weight.
void TBS8006Analysis::CheckSeismicSliding(const TSeismicThrusts& s) {
    const double v = V1 + V2 + V3 + (Abut ? AbutOnBlock : 0.0);
    const double thf = s.thf;
    const double rr1 = std::tan(phi_p) * v + cP * L;
    const double rr2 = std::tan(phi_p) * v * aPBase + kAPbc * cP * L;
    AddCalc(208, "CDRslAseis", rr1, true, -1, 0);
    if (aPBase != 0) AddCalc(209, "CDRslBseis", rr2, true, -1, 0);
    if (!s.noValue.empty()) {
        AddNoValueResult(atReinforced, "External", "CDRslAseis", s.noValue, true, -1, 0);
        if (aPBase != 0) AddNoValueResult(atReinforced, "External", "CDRslBseis", s.noValue, true, -1, 0);
        return;
    }
    const double slA = CapacityOverDemand(rr1, thf);
    const double slB = CapacityOverDemand(rr2, thf);
    AddCalc(210, "CDRslAseis", slA, true, -1, 0);
    if (aPBase != 0) AddCalc(211, "CDRslBseis", slB, true, -1, 0);
    AddTestResult(atReinforced, "External", "CDRslAseis", slA, true, -1, 0);
    if (aPBase != 0) AddTestResult(atReinforced, "External", "CDRslBseis", slB, true, -1, 0);
}

double TBS8006Analysis::CheckSeismicOverturning(TSeismicThrusts& s) {
    const double v = V1 + V2 + V3;
    // The slope's rise H2/2 behind the face, from the back of the units.
    const double hseis = std::tan(beta) * BehindUnits(s.H2 / 2, Wu) > hs ? hs : s.H2 - H1;
    AddCalc(200, "", hseis, true, -1, 0);
    if (!s.noValue.empty()) {
        AddCalc(213, "", V2 * V2arm + V3 * V3arm, true, -1, 0);
        AddCalc(215, "", L / 4, true, -1, 0);
        AddNoValueResult(atReinforced, "External", "CDRotseis", s.noValue, true, -1, 0);
        return kNaN;
    }
    // The dead load's thrust tips the block as it pushes it in the sliding
    // check above, at the lever the static check takes.
    const double mot = 0.5 * s.pae * std::cos(betaI) * 0.6 * H1 + ph * H1 / 3 + s.pir * H1 / 2 +
                       s.pis * (hseis / 3 + H1) + s.pis2 * (hseis / 2 + H1) + pqdh * H1 / 2;
    AddCalc(212, "", mot, true, -1, 0);
    // The slope's weights on the block, at the levers of the static check.
    const double mres = V2 * V2arm + V3 * V3arm;
    AddCalc(213, "", mres, true, -1, 0);
    s.mot = mot;
    s.mres = mres;
    double eseis = (mot - mres) / v;
    if (Abut) {
        // The pad's weight, the bank seat's dead load, stands unfactored
        // where it stands, with its moment; its shear tips the block at the
        // pad's level or is not there yet, and never acts without the pad;
        // or the bank seat is not there yet. The case that puts the
        // resultant farthest from the centre governs.
        const auto e = [&](double pad, double shear) {
            return (mot + shear * AbutLevel - mres - pad * AbutArm) / (v + pad);
        };
        const double cases[] = {e(AbutOnBlock, AbutShear), e(AbutOnBlock, 0.0), e(0.0, 0.0)};
        eseis = cases[0];
        for (const double c : cases) {
            if (std::isnan(eseis)) break;
            if (std::isnan(c) || std::fabs(c) > std::fabs(eseis)) eseis = c;
        }
    }
    AddCalc(214, "", eseis, true, -1, 0);
    const double emax = L / 4;
    AddCalc(215, "", emax, true, -1, 0);
    // The size counts, as in the static check.
    const double ratio = RatioOverLength(emax, std::fabs(eseis));
    AddCalc(216, "", ratio, true, -1, 0);
    AddTestResult(atReinforced, "External", "CDRotseis", ratio, true, -1, 0);
    return eseis;
}

// Bearing over the width B - 2|e|.
void TBS8006Analysis::CheckSeismicBearing(double eseis, const TSeismicThrusts& s) {
    if (!s.noValue.empty()) {
        AddNoValueResult(atReinforced, "External", "CDRbcseis", s.noValue, true, -1, 0);
        return;
    }
    const double v = V1 + V2 + V3;
    // A resultant outside the base leaves no width: no pressure and no
    // capacity, and the ratio fails (BearingRatio).
    struct TBearing {
        double qf, qn, qr, bc;
    };
    const auto one = [&](double load, double e) {
        TBearing r;
        double width = B - 2 * std::fabs(e);
        const bool noWidth = width <= 0;
        if (noWidth) width = 0;
        r.qf = noWidth ? 0.0 : load / width;
        r.qn = noWidth ? 0.0 : 0.5 * Ngamma * gamma_f * width + cPf * Nc;
        r.qr = r.qn / FfmsbcEQ;
        r.bc = BearingRatio(CapacityOverDemand(r.qr, r.qf), width);
        return r;
    };
    // With an abutment the pad's weight bears where it stands, with its
    // moment, with its shear or without it; the shear never acts without
    // the pad. The case that leaves the least ratio governs, starting from
    // neither.
    TBearing least = one(v, Abut ? (s.mot - s.mres) / v : eseis);
    if (Abut) {
        for (const auto& [withPad, withShear] : {std::pair{true, true}, {true, false}, {false, false}}) {
            const double pad = withPad ? AbutOnBlock : 0.0;
            const double load = v + pad;
            const double e = (s.mot + (withShear ? AbutShear * AbutLevel : 0.0) - s.mres - pad * AbutArm) / load;
            const TBearing r = one(load, e);
            if (std::isnan(least.bc)) continue;
            if (std::isnan(r.bc) || r.bc < least.bc) least = r;
        }
    }
    AddCalc(217, "", least.qf, true, -1, 0);
    AddCalc(218, "", least.qn, true, -1, 0);
    AddCalc(219, "", least.qr, true, -1, 0);
    AddCalc(220, "", least.bc, true, -1, 0);
    AddTestResult(atReinforced, "External", "CDRbcseis", least.bc, true, -1, 0);
}

// The weight of the active wedge behind the facing, with the facing.
double TBS8006Analysis::ActiveWedgeWeight() {
    const double k = std::tan(kPi / 4 + phi_r / 2);
    const double tb = std::tan(beta);
    // The failure plane reaches the top dintflat behind the face. A slope
    // starts at the back of the facing units and its crest counts from
    // there, as in the static checks: the plane reaches the top run behind
    // the slope's start and meets the slope hint above the top (nowhere
    // when it reaches the top over the units), and the crest stands dx
    // behind the plane. Level ground has no start to shift.
    const double dintflat = H1 / k - std::tan(omega) * H1;
    const double run = dintflat - (beta > 0 ? Wu : 0.0);
    const double hint = k * ZeroWhenNegative(run) / (k - tb) * tb;
    const double dint = (H1 + hint) / k - std::tan(omega) * H1;
    const double dx = boffset - run;
    AddCalc(221, "", hint, true, -1, 0);
    AddCalc(222, "", dint, true, -1, 0);
    AddCalc(223, "", dintflat, true, -1, 0);
    // dx is the crest's distance behind the plane: an endless slope and
    // level ground have no crest, so the line has no value there.
    if (boffset > 0) AddCalc(224, "", dx, true, -1, 0);
    const double t = std::tan(kPi / 4 - phi_r / 2);
    const double w0 = (t - std::tan(omega)) * gamma_r * Sq(H1) / 2 + H1 * Wu * gamma_c;
    // An endless slope runs on past wherever the plane meets it, as the
    // farthest crest does, whatever height the equivalent slope reads of
    // it: the wedge takes the whole triangle up to hint.
    double wa;
    if (beta == 0)
        wa = w0;
    else if (EndlessSlope() || hs > hint)
        wa = w0 + ZeroWhenNegative(run) * gamma_b * hint / 2;
    else if (hs == hint && boffset >= run)
        wa = w0 + gamma_b * (Sq(run) / 2 * tb + tb * run * dx + Sq(dx) / (2 * tb) - Sq(dx) / (2 * k) -
                             Sq(hs - dx / k) / 2 * t);
    else
        wa = w0 + gamma_b * hs * ((dint - dintflat - (hint - hs) / k) / 2 + boffset / 2 + (run - boffset));
    AddCalc(225, "", wa, true, -1, 0);
    return wa;
}

// Layer j's checks under its share of the inertia force pi.
void TBS8006Analysis::CheckSeismicLayer(int j, const TSeismicThrusts& s, double pi) {
    const TWallPanel& panel = *Panel();
    // With no layer anchored nothing holds the wedge's inertia: the checks
    // built on its share fail. Without inertia there is nothing to share.
    const bool tmdShared = SumLej > 0 || pi == 0;
    const auto shared = [tmdShared](double ratio) { return tmdShared ? ratio : 0.0; };
    const auto uj = static_cast<std::size_t>(j);
    // A combination whose static tension could not be worked out (no width
    // under the layer) has no seismic one either; nor does a layer without
    // anchorage have pullout capacity. A share of the inertia that turns a
    // demand gives no factor.
    const bool noWidthA = NoWidthAj[uj] != 0, noWidthB = NoWidthBj[uj] != 0;
    const double le = ZeroWhenNegative(Lej[uj]);
    const auto factor = [](bool none, double ratio) { return none ? 0.0 : FactorOfSafety(ratio); };
    TLayer& layer = *panel.Layers()[j];
    // Every per-layer value afresh for this layer.
    const TWallReinforcement& rein = *layer.WallReinforcement();
    const double e = layer.Elevation();
    const double z = ZeroWhenRounding(H1 - e);
    const double rfw = rein.bsRFw(), rfd = rein.Durability(), rfid = rein.InstallDamage(), rfcr = rein.Creep();
    const double fmfactor = rein.bsfs() * rfw * rfd * rfid * rfcr;
    const double mu = std::tan(phi_r) * rein.PulloutCoeff() / FfmsPhiA;
    const double qdl = LayerReach(layer.Width(), e) > LoadStart(panel.DeadOffset()) ? qd : 0.0;
    const double slidingCoeff = rein.SlidingCoeff();
    const double cpo = 2;

    // The anchored lengths share the inertia of the wedge, a force per
    // metre of wall; the layer's static tension is per metre of
    // reinforcement, so its share is too.
    const double tmd = SumLej > 0 ? FffEQ * pi * le / SumLej / DFRc : 0.0;
    AddCalc(227, "", tmd, true, j, 0);
    const double fmseis = rein.bsfs() * rfw * rfid * rfcr;
    const double ta = TAj[uj] * fmfactor / FffscombEQ + tmd * fmseis / FffscombEQ;
    const double tb = TBj[uj] * fmfactor / FffscombEQ + tmd * fmseis / FffscombEQ;
    AddCalc(228, "CDRtoAseis", ta, true, j, 0);
    AddCalc(229, "CDRtoBseis", tb, true, j, 0);
    // A product missing one of its factors would lose the static part of
    // the demand, or all of it into a passing infinity: the check fails
    // (the static strength falls back on Tult).
    const double toA = fmfactor != 0 ? factor(noWidthA, CapacityOverDemand(rein.Tult(), ta)) : 0.0;
    const double toB = fmfactor != 0 ? factor(noWidthB, CapacityOverDemand(rein.Tult(), tb)) : 0.0;
    AddCalc(230, "CDRtoAseis", toA, true, j, 0);
    AddCalc(231, "CDRtoBseis", toB, true, j, 0);
    AddTestResult(atReinforced, "Internal", "CDRtoAseis", shared(toA), true, j, 0);
    AddTestResult(atReinforced, "Internal", "CDRtoBseis", shared(toB), true, j, 0);

    // An abutment's pad over the anchored length holds it down unfactored,
    // as its tension pulls; the wall before the bank seat may leave the
    // lesser ratio, and the worse of the two governs.
    const double soil = gamma_r * z + DeadLoadOverAnchorage(layer.Width(), e, qdl, le);
    const double qpad = le > 0 ? PadOverLej[uj] / le : 0.0;
    const double aseis = le <= 0 ? 0.0 : FffscombEQ * cpo * mu * le * (soil + qpad);
    double poA = factor(le <= 0 || noWidthA, CapacityOverDemand(aseis, tmd + TAj[uj]));
    double poB = factor(le <= 0 || noWidthB, CapacityOverDemand(aseis, tmd + TBj[uj]));
    if (Abut && le > 0) {
        const double before = FffscombEQ * cpo * mu * le * soil;
        if (!noWidthA) poA = SmallestOf(poA, factor(false, CapacityOverDemand(before, tmd + T0Aj[uj])));
        if (!noWidthB) poB = SmallestOf(poB, factor(false, CapacityOverDemand(before, tmd + T0Bj[uj])));
    }
    AddCalc(232, "", aseis, true, j, 0);
    AddCalc(233, "CDRpoAseis", poA, true, j, 0);
    AddCalc(234, "CDRpoBseis", poB, true, j, 0);
    AddTestResult(atReinforced, "Internal", "CDRpoAseis", shared(poA), true, j, 0);
    AddTestResult(atReinforced, "Internal", "CDRpoBseis", shared(poB), true, j, 0);

    if (BlockUnit) {
        const double ca = tconnAj[uj] * FffscombEQ;
        const double cb = tconnBj[uj] * FffscombEQ;
        AddCalc(235, "CDRcsAseis", ca, true, j, 0);
        AddCalc(236, "CDRcsBseis", cb, true, j, 0);
        const double csA = factor(noWidthA, CapacityOverDemand(ca, tmd + TAj[uj]));
        const double csB = factor(noWidthB, CapacityOverDemand(cb, tmd + TBj[uj]));
        AddCalc(237, "CDRcsAseis", csA, true, j, 0);
        AddCalc(238, "CDRcsBseis", csB, true, j, 0);
        AddTestResult(atReinforced, "Local", "CDRcsAseis", shared(csA), true, j, 0);
        AddTestResult(atReinforced, "Local", "CDRcsBseis", shared(csB), true, j, 0);
    }

    const double hj = ZeroWhenRounding(Ht - e);
    const double psh = 0.5 * Kab_ * gamma_b * Sq(hj) * std::cos(betaI);
    const double pqlhj = Kab_ * ql * hj * std::cos(betaI);
    const double pqdhj = Kab_ * qd * hj * std::cos(betaI);
    const double h2j = s.hh2 + H1 - e;
    const double pirj = 0.5 * H1 * h2j * gamma_r * Khext_ * FffEQ;
    const bool noValue = !s.noValue.empty();
    const double paej = 0.5 * s.kae * gamma_b * Sq(ZeroWhenRounding(s.H2 - e)) * FffEQ;
    double thfj = 0.5 * paej * std::cos(betaI) + psh + pqdhj + s.pis2 + pirj + s.pis;
    // An abutment's shear acts on the top of the block, unfactored: every
    // plane under the pad carries all of it.
    if (Abut) thfj += AbutShear;
    AddCalc(239, "", psh, true, j, 0);
    AddCalc(240, "", pqlhj, true, j, 0);
    AddCalc(241, "", pqdhj, true, j, 0);
    AddCalc(242, "", h2j, true, j, 0);
    AddCalc(244, "", s.pis, true, j, 0);
    AddCalc(245, "", s.pis2, true, j, 0);
    if (!noValue) AddCalc(246, "", thfj, true, j, 0);
    // The dead load weighs only where it stands on the block, with its own
    // factor, as in the static check, and an abutment's pad, which its shear
    // comes through, unfactored as the shear. The live load, whose thrust
    // this pass leaves out, adds no weight either.
    double rvA = gamma_r * z * B * FffsrA + (V2 + V3) * FffsbA + qd * FfdoA * LdOnBlock;
    double rvB = gamma_r * z * B * FffsrB + (V2 + V3) * FffsbB + qd * FfdoB * LdOnBlock;
    if (Abut) {
        rvA += AbutOnBlock;
        rvB += AbutOnBlock;
    }
    const double rrsA = std::tan(phi_p) * rvA * slidingCoeff / FfmsPhiA + kAPbc * cP / FfmscA * L;
    const double rrsB = std::tan(phi_p) * rvB * slidingCoeff / FfmsPhiB + kAPbc * cP / FfmscB * L;
    AddCalc(247, "CDRintslAseis", rrsA, true, j, 0);
    AddCalc(248, "CDRintslBseis", rrsB, true, j, 0);
    if (noValue) {
        AddNoValueResult(atReinforced, "Internal", "CDRintslAseis", s.noValue, true, j, 0);
        AddNoValueResult(atReinforced, "Internal", "CDRintslBseis", s.noValue, true, j, 0);
        return;
    }
    const double islA = CapacityOverDemand(rrsA, thfj);
    const double islB = CapacityOverDemand(rrsB, thfj);
    AddCalc(249, "CDRintslAseis", islA, true, j, 0);
    AddCalc(250, "CDRintslBseis", islB, true, j, 0);
    AddTestResult(atReinforced, "Internal", "CDRintslAseis", islA, true, j, 0);
    AddTestResult(atReinforced, "Internal", "CDRintslBseis", islB, true, j, 0);
}

} // namespace kelto
