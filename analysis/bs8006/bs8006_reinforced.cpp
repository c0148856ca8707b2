// The BS 8006 reinforced-soil wall: empirical limits, external stability,
// the checks of each layer and crest toppling.

#include <cmath>
#include <initializer_list>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "analysis/bs8006/bs8006_analysis.h"
#include "analysis/bs8006/bs8006_formulas.h"
#include "analysis/nan_safe.h"
#include "analysis/surcharge_cover.h"
#include "domain/project/layer.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto {

using bs8006::BearingRatio;
using bs8006::CapacityOverDemand;
using bs8006::kAPbc;
using bs8006::kDeg;
using bs8006::kPi;
using bs8006::Sq;

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Of a check's cases, the eccentricity farthest from the base centre (the
// first of equals); one that cannot be worked out governs.
double Farthest(std::initializer_list<double> cases) {
    double far = *cases.begin();
    for (const double e : cases) {
        if (std::isnan(far)) break;
        if (std::isnan(e) || std::fabs(e) > std::fabs(far)) far = e;
    }
    return far;
}

// Coulomb's coefficient on a back at theta from the horizontal with no
// friction on it, behind ground sloping up at b.
double CoulombWithoutFriction(double phi, double theta, double b) {
    const double root = std::sqrt(std::sin(phi) * std::sin(phi - b) / (std::sin(theta) * std::sin(theta + b)));
    return Sq(std::sin(theta + phi)) / (std::pow(std::sin(theta), 3) * Sq(1 + root));
}

// The coefficient of the thrust on units hto high whose back leans omega
// from the vertical into the fill (phi), with no friction on it, behind
// ground that rises at beta from their back at the top to a crest `crest`
// behind it and is level from there (0: the slope runs on). The wedges
// through the units' heel are tried, and the one that pushes hardest
// governs: thrust = weight x sin(a - phi) / cos(a - phi + omega) for a
// plane at a from the horizontal. Where the crest lies at or beyond the
// reach of the endless slope's own wedge, that wedge stands whole and the
// coefficient is Coulomb's on the slope; nearer, less soil stands over each
// wedge, down to level ground's with the crest at the units' back. A slope
// steeper than the fill has no endless wedge (no coefficient: the panel is
// refused before any check): only its crest bounds the soil over the
// wedges, and the search finds their thrust.
double ToppleCoefficient(double phi, double omega, double beta, double crest, double hto) {
    const bool stands = beta < phi;
    // No units above the top layer: no thrust, whatever the coefficient.
    if (hto <= 0) return stands ? CoulombWithoutFriction(phi, kPi / 2 + omega, beta) : 0.0;
    const double endless = CoulombWithoutFriction(phi, kPi / 2 + omega, beta);
    if (crest <= 0) return endless;
    const double tb = std::tan(beta);
    const double tw = std::tan(omega);
    // A plane at a meets the top run behind the units' back, and the slope
    // where its rise catches up with the plane's (never, when the slope is
    // as steep).
    const auto run = [&](double ta) { return hto * (1 / ta - tw); };
    const auto meets = [&](double ta) { return ta > tb ? run(ta) * ta / (ta - tb) : kInfinity; };
    if (stands) {
        // The endless slope's critical plane (the failure plane rule with
        // no friction on the back).
        const double t = std::tan(phi - beta), k = 1 / std::tan(phi + omega), m = -tw;
        const double critical = phi + std::atan((-t + std::sqrt(t * (t + k) * (1 + m * k))) / (1 + m * (t + k)));
        if (!(crest < meets(std::tan(critical)))) return endless;
    }
    const double hs = tb * crest;
    const auto coefficient = [&](double a) {
        const double ta = std::tan(a);
        const double top = run(ta);
        if (top <= 0) return 0.0;
        const double x = meets(ta);
        // Over the top: the triangle up to where the plane meets the slope,
        // or the slope to the crest and level ground hs high to the plane.
        const double above = x <= crest ? top * tb * x / 2 : (2 * top + hs / ta - crest) * hs / 2;
        return (top * hto / 2 + above) * std::sin(a - phi) / std::cos(a - phi + omega) * 2 / Sq(hto);
    };
    // Planes between phi and the units' back, then the best of them
    // narrowed between its neighbours.
    constexpr int kPlanes = 200;
    const double step = (kPi / 2 - omega - phi) / kPlanes;
    int best = 1;
    for (int i = 2; i < kPlanes; ++i)
        if (coefficient(phi + i * step) > coefficient(phi + best * step)) best = i;
    double lo = phi + (best - 1) * step, hi = phi + (best + 1) * step;
    const double golden = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 80; ++i) {
        const double a = hi - golden * (hi - lo), b = lo + golden * (hi - lo);
        if (coefficient(a) < coefficient(b))
            lo = a;
        else
            hi = b;
    }
    return LargestOf(coefficient((lo + hi) / 2), coefficient(phi + best * step));
}

} // namespace

// One load combination of the external checks: its partial factors and
// what each check works out under them.
struct TBS8006Analysis::TCombination {
    const char* letter;
    double ffse, fqb, ffsr, ffsb, fqo, fmsPhi, fmsc, fmsbc, fdb, fdo, fbr1;
    double Pd = 0, Rv = 0, Rr[4] = {}, ratio[4] = {}, e = 0, ot = 0, qr = 0;
    // With an abutment: the resisting weight of the sliding check, and the
    // overturning moment about the base centre and the vertical load of the
    // eccentricity, each without the pad, for the case of the wall before
    // the bank seat; and the pad's weight in overturning and bearing, the
    // bank seat's dead load, at the bank seat's factor (PadSeat) and at the
    // larger of that and its factor as a load on the block (PadMost).
    double Rv0 = 0, M0 = 0, V0 = 0, PadSeat = 0, PadMost = 0;

    // The eccentricity with the pad's factored weight pad at lever arm
    // (positive behind the centre) and the moment of its factored shear.
    double Eccentricity(double pad, double arm, double shearMoment) const {
        return (M0 + shearMoment - pad * arm) / (V0 + pad);
    }

    std::string Term(const char* stem) const { return std::string(stem) + letter; }
};

// One layer as its checks see it, with the load combinations A and B.
struct TBS8006Analysis::TLayerCase {
    struct TComb {
        double ffsr, fqo, fdo, ffse, fqb, fdb, fbr1, fmsc, fmsPhi, fp, fs;
        // T0: the tension of the wall before the bank seat (no abutment).
        double Tp = 0, Ts = 0, Tf = 0, T = 0, T0 = 0, to = 0;
        bool noWidth = false;
    };
    int j = 0;
    TLayer& layer;
    const TWallReinforcement& rein;
    // qdl: the dead load counted for the layer's pullout.
    double e = 0, z = 0, sv = 0, qdl = 0;
    // The live and dead load the layer's vertical stress takes: each over
    // the part of the layer behind the units it covers, spread over all of
    // that part.
    double qlSpread = 0, qdSpread = 0;
    TComb lc[2];
};

void TBS8006Analysis::DoAnalyzeReinforced(TWallPanel& apnl) {
    Initialize(apnl);
    CheckEmpirical();
    CalcExternalForces();
    TCombination comb[3] = {
        {"A", FffseA, FfqbA, FffsrA, FffsbA, FfqoA, FfmsPhiA, FfmscA, FfmsbcA, FfdbA, FfdoA, Fffbr1A},
        {"B", FffseB, FfqbB, FffsrB, FffsbB, FfqoB, FfmsPhiB, FfmscB, FfmsbcB, FfdbB, FfdoB, Fffbr1B},
        {"C", FffseC, FfqbC, FffsrC, FffsbC, FfqoC, FfmsPhiC, FfmscC, 0.0, FfdbC, FfdoC, Fffbr1C},
    };
    CheckBaseSliding(comb);
    CheckOverturning(comb);
    CheckBearing(comb);

    CalcKaRein();
    AddCalc(174, "", FKaint, false, -1, 0);
    const auto n = Panel()->Layers().size();
    Lej.assign(n, 0.0);
    TAj.assign(n, 0.0);
    TBj.assign(n, 0.0);
    T0Aj.assign(n, 0.0);
    T0Bj.assign(n, 0.0);
    PadOverLej.assign(n, 0.0);
    tconnAj.assign(n, 0.0);
    tconnBj.assign(n, 0.0);
    NoWidthAj.assign(n, 0);
    NoWidthBj.assign(n, 0);
    SumLej = 0;
    for (std::size_t j = 0; j < n; ++j) CheckLayer(static_cast<int>(j));

    if (BlockUnit) CalcCrestToppling(false);
    // The seismic checks belong to the reinforced analysis itself: a layout
    // that runs it alone must meet them as a full analysis of the panel does.
    if (Wall()->IncludeSeismic()) AnalyzeSeismic();
}

void TBS8006Analysis::CheckEmpirical() {
    TWallPanel& panel = *Panel();
    const auto& layers = panel.Layers();
    const int n = static_cast<int>(layers.size());
    const double hemb = panel.Hemb();
    const double heightBelowCoping = Wall()->CopingInHeight() ? panel.Height() : panel.Height() - Hcu;
    AddTestResult(atCommon, "", "Hemb", RatioOverLength(hemb, ZeroWhenRounding(heightBelowCoping - hemb)), false, -1,
                  0);
    AddTestResult(atReinforced, "", "L/H Ratio", panel.BaseHeightRatio(), false, -1, 0);
    TRunningMin shortest(kInfinity);
    for (const auto& layer : layers) shortest.Add(layer->Width());
    AddTestResult(atReinforced, "", "L", shortest.Value(), false, -1, 0);

    const double alphaI = CriticalFailurePlane(cfpInternal, panel);
    AddCalc(2, "", alphaI * kDeg, false, -1, 0);
    // A NaN plane (slope steeper than φ) must fail "La", not leave the start.
    TRunningMin la(999);
    for (const auto& layer : layers) {
        const double e = layer->Elevation();
        la.Add(layer->Width() - (e * std::tan(kPi / 2 - alphaI) - e * std::tan(omegaface) + Wu));
    }
    AddTestResult(atReinforced, "", "La", la.Value(), false, -1, 0);

    if (n > 1) {
        TRunningMax s(LargestOf(layers[0]->Elevation(), panel.Height() - Hcu - layers[n - 1]->Elevation()));
        for (int j = 1; j < n; ++j) s.Add(layers[j]->Elevation() - layers[j - 1]->Elevation());
        AddTestResult(atReinforced, "", "Rs", s.Value(), false, -1, 0);
    }
}

void TBS8006Analysis::CalcExternalForces() {
    ph = 0.5 * Kab_ * gamma_b * Sq(Ht) * std::cos(betaI);
    pv = 0.5 * Kab_ * gamma_b * Sq(Ht) * std::sin(betaI);
    pqlh = Kab_ * ql * Ht * std::cos(betaI);
    pqdh = Kab_ * qd * Ht * std::cos(betaI);
    pqlv = Kab_ * ql * Ht * std::sin(betaI);
    pqdv = Kab_ * qd * Ht * std::sin(betaI);
    V1 = gamma_r * H1 * B;
    // The slope's soil on top of the block only, which starts at the back
    // of the facing units (lb of the block's top lies behind them) with its
    // crest counted from there. A crest beyond the block, or none (an
    // endless slope), leaves a triangle rising to hh at the block's back,
    // its centroid lb/3 in front of it; a crest over the block, a triangle
    // rising to hs at the crest and a level strip hs high from there to the
    // back.
    const double lb = BehindUnits(L, Wu);
    if (boffset <= 0 || hs > hh) {
        V2 = 0.5 * gamma_r * lb * hh;
        V3 = 0;
        V2arm = L / 2 - lb / 3;
        V3arm = 0;
    } else {
        V2 = 0.5 * gamma_r * boffset * hs;
        V3 = gamma_r * (lb - boffset) * hs;
        V2arm = L / 2 - lb + 2.0 / 3.0 * boffset;
        V3arm = (L - lb + boffset) / 2;
    }
    // A dead load that starts on the block bears on it from there to the
    // block's back, as the layers under it count it; its thrust behind the
    // block (pqdh) acts wherever it starts, as the live load's does. Both
    // start their offset behind the facing units, as the section shows them.
    LdOnBlock = qd > 0 ? CoveredLength(lb, Panel()->DeadOffset()) : 0.0;
    // The live load likewise, from where it starts or from the crest,
    // whichever lies farther back.
    LlOnBlock = ql > 0 ? SmallestOf(L1, CoveredLength(lb, Panel()->LiveOffset())) : 0.0;
    phi_p = SmallestOf(phi_r, phi_f);
    cP = SmallestOf(cPr, cPf);
    cu = SmallestOf(cur, cuf);

    // A bridge abutment: its pad, b wide with its centre d behind the
    // facing units (where every load's offset counts from), weighs on the
    // block over the part of it that stands there, and its horizontal shear
    // pushes the block at the pad's level: the ground under its centre,
    // which is the slope's rise there (the slope starts at the units' back)
    // or the level ground hs high behind a crest nearer than d. An endless
    // slope rises under it as a crest beyond d leaves it.
    const TWallPanel& panel = *Panel();
    Abut = panel.BSAbutment();
    AbutOnBlock = AbutArm = AbutShear = AbutLevel = 0;
    if (Abut) {
        const double b = panel.BSAbutmentWidth();
        const double centre = Wu + panel.BSAbutmentOffset();
        const double sl = panel.BSStripLoad();
        if (b > 0) {
            const double front = SmallestOf(LargestOf(centre - b / 2, 0.0), L);
            const double back = SmallestOf(LargestOf(centre + b / 2, 0.0), L);
            AbutOnBlock = back > front ? sl * (back - front) / b : 0.0;
            AbutArm = (front + back) / 2 - L / 2;
        } else {
            // A pad of no width is a line load.
            AbutOnBlock = centre >= 0 && centre <= L ? sl : 0.0;
            AbutArm = centre - L / 2;
        }
        AbutShear = panel.BSHorzShear();
        const double d = panel.BSAbutmentOffset();
        AbutLevel = H1 + (EndlessSlope() || boffset > d ? std::tan(beta) * ZeroWhenNegative(d) : hs);
    }
}

// Four interfaces: the soil itself and the base reinforcement, long and
// (where the wall asks for it) short term.
void TBS8006Analysis::CheckBaseSliding(std::span<TCombination, 3> comb) {
    const TWall& wall = *Wall();
    // Base reinforcement: the last product marked for the base wins.
    aPBase = 0;
    for (const auto& rein : wall.WallReinforcements())
        if (rein->bsUseAtBase()) aPBase = rein->SlidingCoeff();
    const double aP = aPBase;
    const bool shortTerm = wall.BSShortterm();

    for (TCombination& c : comb) {
        c.Pd = ph * c.ffse + pqlh * c.fqb + pqdh * c.fdb;
        c.Rv = V1 * c.ffsr + (V2 + V3) * c.ffsb + ql * c.fqo * LlOnBlock + qd * c.fdo * LdOnBlock;
        if (Abut) {
            // The shear reaches the block only through the pad: the pad's
            // weight comes with it, both with the bank seat's factor.
            c.Rv0 = c.Rv;
            c.Pd += AbutShear * c.fbr1;
            c.Rv += AbutOnBlock * c.fbr1;
        }
        // Cohesion acts over the whole base length.
        c.Rr[0] = std::tan(phi_p) / c.fmsPhi * c.Rv + cP * L / c.fmsc;
        c.Rr[1] = std::tan(phi_p) * aP / c.fmsPhi * c.Rv + kAPbc * cP * L / c.fmsc;
        c.Rr[2] = cu / c.fmsPhi * L;
        c.Rr[3] = aP * kAPbc * cu / c.fmsPhi * L;
        for (int i = 0; i < 4; ++i) c.ratio[i] = CapacityOverDemand(c.Rr[i], c.Pd);
    }
    AddTestResult(atReinforced, "External", "CDRsl1A", comb[0].ratio[0], false, -1, 0);
    AddTestResult(atReinforced, "External", "CDRsl1B", comb[1].ratio[0], false, -1, 0);
    if (aP != 0) {
        AddTestResult(atReinforced, "External", "CDRsl2A", comb[0].ratio[1], false, -1, 0);
        AddTestResult(atReinforced, "External", "CDRsl2B", comb[1].ratio[1], false, -1, 0);
    }
    if (shortTerm) {
        AddTestResult(atReinforced, "External", "CDRsl3A", comb[0].ratio[2], false, -1, 0);
        AddTestResult(atReinforced, "External", "CDRsl3B", comb[1].ratio[2], false, -1, 0);
        if (aP != 0) {
            AddTestResult(atReinforced, "External", "CDRsl4A", comb[0].ratio[3], false, -1, 0);
            AddTestResult(atReinforced, "External", "CDRsl4B", comb[1].ratio[3], false, -1, 0);
        }
    }

    AddCalc(62, "", ph, false, -1, 0);
    AddCalc(63, "", pqlh, false, -1, 0);
    AddCalc(64, "", pqdh, false, -1, 0);
    AddCalc(65, "", V1, false, -1, 0);
    AddCalc(66, "", V2, false, -1, 0);
    AddCalc(67, "", V3, false, -1, 0);
    const auto loadLines = [&](const char* stem) {
        for (int i = 0; i < 3; ++i) AddCalc(68 + i, comb[i].Term(stem), comb[i].Pd, false, -1, 0);
        for (int i = 0; i < 3; ++i) AddCalc(71 + i, comb[i].Term(stem), comb[i].Rv, false, -1, 0);
    };
    // Resistances of interface k (0-based) on lines firstRr.., ratios on firstRatio..
    const auto resistanceLines = [&](int k, const char* stem, int firstRr, int firstRatio) {
        AddCalc(firstRr, comb[0].Term(stem), comb[0].Rr[k], false, -1, 0);
        AddCalc(firstRatio, comb[0].Term(stem), comb[0].ratio[k], false, -1, 0);
        AddCalc(firstRr + 1, comb[1].Term(stem), comb[1].Rr[k], false, -1, 0);
        AddCalc(firstRatio + 1, comb[1].Term(stem), comb[1].ratio[k], false, -1, 0);
        AddCalc(firstRr + 2, comb[2].Term(stem), comb[2].Rr[k], false, -1, 0);
    };
    loadLines("CDRsl1");
    if (aP != 0) loadLines("CDRsl2");
    resistanceLines(0, "CDRsl1", 75, 87);
    if (aP != 0) resistanceLines(1, "CDRsl2", 78, 89);
    if (shortTerm) {
        loadLines("CDRsl3");
        if (aP != 0) loadLines("CDRsl4");
        resistanceLines(2, "CDRsl3", 81, 91);
        if (aP != 0) resistanceLines(3, "CDRsl4", 84, 93);
    }
}

// Overturning as the eccentricity of the resultant from the base centre,
// positive in front of it.
void TBS8006Analysis::CheckOverturning(std::span<TCombination, 3> comb) {
    for (TCombination& c : comb) {
        // The surcharges standing on the block add their weight, not its
        // moment: standing behind the centre, they would pull the resultant
        // back, which is left out on the safe side.
        c.e = (ph * c.ffse * H1 / 3 + pqlh * c.fqb * H1 / 2 + pqdh * c.fdb * H1 / 2 -
               c.ffsb * (V2 * V2arm + V3 * V3arm)) /
              ((V1 + V2 + V3) * c.ffsr + c.fqo * LlOnBlock * ql + c.fdo * LdOnBlock * qd);
        if (Abut) {
            c.M0 = ph * c.ffse * H1 / 3 + pqlh * c.fqb * H1 / 2 + pqdh * c.fdb * H1 / 2 -
                   c.ffsb * (V2 * V2arm + V3 * V3arm);
            c.V0 = (V1 + V2 + V3) * c.ffsr + c.fqo * LlOnBlock * ql + c.fdo * LdOnBlock * qd;
            // The pad's weight stands where it stands, with its moment, at
            // either factor, with its shear or before the bridge brings it;
            // or the bank seat is not there yet. The shear never acts
            // without the pad it comes through. The case that puts the
            // resultant farthest from the centre governs.
            c.PadSeat = AbutOnBlock * c.fbr1;
            c.PadMost = AbutOnBlock * LargestOf(c.fqo, c.fbr1);
            const double shear = AbutShear * c.fbr1 * AbutLevel;
            c.e = Farthest({c.Eccentricity(c.PadMost, AbutArm, shear), c.Eccentricity(c.PadMost, AbutArm, 0.0),
                            c.Eccentricity(c.PadSeat, AbutArm, shear), c.Eccentricity(c.PadSeat, AbutArm, 0.0),
                            c.Eccentricity(0.0, AbutArm, 0.0)});
        }
        // The size counts: a resultant behind the centre is as far off as
        // one in front.
        c.ot = RatioOverLength(L / 4, std::fabs(c.e));
    }
    AddCalc(95, "", L / 4, false, -1, 0);
    for (int i = 0; i < 3; ++i) {
        AddCalc(96 + 2 * i, comb[i].Term("CDRot"), comb[i].e, false, -1, 0);
        AddCalc(97 + 2 * i, comb[i].Term("CDRot"), comb[i].ot, false, -1, 0);
    }
    for (const TCombination& c : comb) AddTestResult(atReinforced, "External", c.Term("CDRot"), c.ot, false, -1, 0);
}

// Bearing on the effective width L - 2|e|.
// A resultant outside the base leaves no width: no pressure and no
// capacity, and the ratio fails (BearingRatio).
void TBS8006Analysis::CheckBearing(std::span<TCombination, 3> comb) {
    for (TCombination& c : comb) {
        const double width = L - 2 * std::fabs(c.e);
        c.qr = width <= 0 ? 0.0 : c.Rv / width;
    }
    const auto capacity = [&](double width, double q) { return width <= 0 ? 0.0 : q + 0.5 * width * gamma_f * Ngamma; };
    // The ratio of combination c on a soil of capacity term q0, with the
    // effective width and capacity it was worked out on. With an abutment
    // the cases of the overturning check: the pad at either factor with its
    // shear or without, or neither; the case that leaves the least ratio
    // governs.
    struct TBearing {
        double ratio, LP, qult;
    };
    const auto bearing = [&](const TCombination& c, double fmsbc, double q0) {
        const auto one = [&](double e, double qr) {
            TBearing r;
            r.LP = ZeroWhenNegative(L - 2 * std::fabs(e));
            r.qult = capacity(r.LP, q0);
            r.ratio = BearingRatio(CapacityOverDemand(r.qult, qr * fmsbc), r.LP);
            return r;
        };
        if (!Abut) return one(c.e, c.qr);
        const double shear = AbutShear * c.fbr1 * AbutLevel;
        const std::pair<double, double> cases[] = {
            {c.PadMost, shear}, {c.PadMost, 0.0}, {c.PadSeat, shear}, {c.PadSeat, 0.0}, {0.0, 0.0}};
        TBearing least{};
        bool first = true;
        for (const auto& [pad, moment] : cases) {
            const double e = c.Eccentricity(pad, AbutArm, moment);
            const double width = L - 2 * std::fabs(e);
            const TBearing r = one(e, width <= 0 ? 0.0 : (c.Rv0 + pad) / width);
            if (first) {
                least = r;
                first = false;
                continue;
            }
            if (std::isnan(least.ratio)) continue;
            if (std::isnan(r.ratio) || r.ratio < least.ratio) least = r;
        }
        return least;
    };
    const TBearing ltA = bearing(comb[0], FfmsbcA, cPf * Nc);
    const TBearing ltB = bearing(comb[1], FfmsbcB, cPf * Nc);
    AddCalc(105, "CDRbcltA", ltA.LP, false, -1, 0);
    AddCalc(106, "CDRbcltB", ltB.LP, false, -1, 0);
    AddCalc(114, "CDRbcltA", ltA.qult, false, -1, 0);
    AddCalc(115, "CDRbcltA", ltA.ratio, false, -1, 0);
    AddCalc(116, "CDRbcltB", ltB.qult, false, -1, 0);
    AddCalc(117, "CDRbcltB", ltB.ratio, false, -1, 0);
    AddTestResult(atReinforced, "External", "CDRbcltA", ltA.ratio, false, -1, 0);
    AddTestResult(atReinforced, "External", "CDRbcltB", ltB.ratio, false, -1, 0);
    if (!Wall()->BSShortterm()) return;
    const TBearing stA = bearing(comb[0], FfmsbcA, cuf * Nc);
    const TBearing stB = bearing(comb[1], FfmsbcB, cuf * Nc);
    AddCalc(105, "CDRbcstA", stA.LP, false, -1, 0);
    AddCalc(106, "CDRbcstB", stB.LP, false, -1, 0);
    AddCalc(110, "CDRbcstA", stA.qult, false, -1, 0);
    AddCalc(111, "CDRbcstA", stA.ratio, false, -1, 0);
    AddCalc(112, "CDRbcstB", stB.qult, false, -1, 0);
    AddCalc(113, "CDRbcstB", stB.ratio, false, -1, 0);
    AddTestResult(atReinforced, "External", "CDRbcstA", stA.ratio, false, -1, 0);
    AddTestResult(atReinforced, "External", "CDRbcstB", stB.ratio, false, -1, 0);
}

void TBS8006Analysis::CheckLayer(int j) {
    TWallPanel& panel = *Panel();
    const auto& layers = panel.Layers();
    const int n = static_cast<int>(layers.size());
    TLayer& layer = *layers[j];
    const double e = layer.Elevation();
    // A layer at the top has nothing above it, give or take the rounding of
    // the two heights.
    const double z = ZeroWhenRounding(H1 - e);
    double sv;
    if (n == 1)
        sv = H1; // the only layer carries the whole height
    else if (j == 0)
        sv = (e + layers[1]->Elevation()) / 2;
    else if (j == n - 1)
        sv = (e - layers[j - 1]->Elevation()) / 2 + z;
    else
        sv = (layers[j + 1]->Elevation() - layers[j - 1]->Elevation()) / 2;
    AddCalc(118, "", e, false, j, 0);
    AddCalc(119, "", sv, false, j, 0);

    const double reach = LayerReach(layer.Width(), e);
    const auto spread = [reach](double q, double offset) { return reach > 0 ? SpreadOver(q, 0, reach, offset) : 0.0; };
    TLayerCase c{j,
                 layer,
                 *layer.WallReinforcement(),
                 e,
                 z,
                 sv,
                 reach > LoadStart(panel.DeadOffset()) ? qd : 0.0,
                 spread(ql, panel.LiveOffset()),
                 spread(qd, panel.DeadOffset()),
                 {{FffsrA, FfqoA, FfdoA, FffseA, FfqbA, FfdbA, Fffbr1A, FfmscA, FfmsPhiA, FfpA, FfsA},
                  {FffsrB, FfqoB, FfdoB, FffseB, FfqbB, FfdbB, Fffbr1B, FfmscB, FfmsPhiB, FfpB, FfsB}}};
    CheckLayerTension(c);
    CheckLayerPullout(c);
    if (BlockUnit) CheckLayerConnection(c);
    CheckLayerSliding(c);
}

// The tension a layer carries from the soil, the surcharges and a strip
// load on an abutment, against its design strength.
void TBS8006Analysis::CheckLayerTension(TLayerCase& c) {
    const TWallPanel& panel = *Panel();
    const int j = c.j;
    const auto uj = static_cast<std::size_t>(j);
    const double z = c.z;
    const double sv = c.sv;
    auto& lc = c.lc;
    // The slope's fill standing on the block (weighed in the external
    // checks) bears on every layer as its average over the block, with the
    // factor of fill on the wall, and pushes from behind as a surcharge
    // with the earth pressure's factor. Level ground has none.
    const double qs = L > 0 ? (V2 + V3) / L : 0.0;
    const double ffsb[2] = {FffsbA, FffsbB};
    for (int i = 0; i < 2; ++i) {
        TLayerCase::TComb& k = lc[i];
        const double sigma = k.ffsr * gamma_r * z + k.fqo * c.qlSpread + k.fdo * c.qdSpread + ffsb[i] * qs;
        const double h = k.ffse * gamma_b * z + 3 * (k.fqb * ql + k.fdb * qd) + 3 * k.ffse * qs;
        // The stress spreads over L - 2e, the eccentricity being that of the
        // thrust above the layer: share is (L - 2e) / L. None left is no
        // width, as in bearing: no stress and no tension worked from it, and
        // the layer's checks under this combination fail.
        // Nothing above the layer is no thrust to shift the stress: all of
        // L takes it (the quotient h / sigma would be 0 / 0 there).
        const double share = z == 0 ? 1.0 : 1 - Sq(z / L) * Kab_ * h / (3 * sigma);
        k.noWidth = share <= 0;
        k.Tp = k.noWidth ? 0.0 : FKaint * sv * sigma / share;
    }
    AddCalc(120, "CDRtoA", lc[0].Tp, false, j, 0);
    AddCalc(121, "CDRtoB", lc[1].Tp, false, j, 0);
    if (panel.BSAbutment()) {
        const double b = panel.BSAbutmentWidth();
        // The pad's centre d behind the facing units, where every load's
        // offset counts from, as the external checks place it: Wu + d
        // behind the face.
        const double d = Wu + panel.BSAbutmentOffset();
        const double sl = panel.BSStripLoad();
        const double fl = panel.BSHorzShear();
        const double t = std::tan(kPi / 4 - phi_r / 2);
        // The strip load spreads 2:1 from the pad's own width b until the
        // spread meets the face, at a depth of 2d - b, and over (z + b)/2 + d
        // below (d from the face); the shear reaches a depth of (d + b/2)
        // tan(45 + phi/2) behind the pad. The older form, with width and
        // offset the other way round, gives the larger force for a pad nearer
        // the face than its own width: each combination keeps the larger of
        // the two. The shear reaches the layers only through the pad: where
        // it pulls on them the pad's weight does too, at the larger of the
        // bank seat's factor and a load on the block's (its worst case here,
        // as the shear only adds to it).
        struct TSpread {
            double depth, q, Ts[2], Tf[2];
        };
        const auto spread = [&](double depth, double q) {
            TSpread f{depth, q, {}, {}};
            for (int i = 0; i < 2; ++i) {
                const TLayerCase::TComb& k = lc[i];
                const double pad = LargestOf(k.fqo, k.fbr1);
                f.Ts[i] = pad * sl == 0 ? 0.0 : FKaint * sv * pad * sl / depth;
                f.Tf[i] = k.fbr1 * fl == 0 ? 0.0 : ZeroWhenNegative(2 * sv * k.fbr1 * fl * q * (1 - z * q));
            }
            return f;
        };
        const TSpread pad = spread(z <= 2 * d - b ? z + b : (z + b) / 2 + d, t / (d + b / 2));
        const TSpread swapped = spread(z <= 2 * b - d ? z + d : (z + d) / 2 + b, t / (d / 2 + b));
        const auto takesSwapped = [&](int i) { return swapped.Ts[i] + swapped.Tf[i] > pad.Ts[i] + pad.Tf[i]; };
        for (int i = 0; i < 2; ++i) {
            const TSpread& f = takesSwapped(i) ? swapped : pad;
            const bool unknown = std::isnan(pad.Ts[i] + pad.Tf[i]) || std::isnan(swapped.Ts[i] + swapped.Tf[i]);
            lc[i].Ts = unknown ? kNaN : f.Ts[i];
            lc[i].Tf = unknown ? kNaN : f.Tf[i];
        }
        // The lines show the spread combination A takes.
        const TSpread& shown = takesSwapped(0) ? swapped : pad;
        AddCalc(124, "", shown.depth, false, j, 0);
        AddCalc(125, "CDRtoA", lc[0].Ts, false, j, 0);
        AddCalc(126, "CDRtoB", lc[1].Ts, false, j, 0);
        AddCalc(127, "", shown.q, false, j, 0);
        AddCalc(128, "CDRtoA", lc[0].Tf, false, j, 0);
        AddCalc(129, "CDRtoB", lc[1].Tf, false, j, 0);
    }
    // The fill's cohesion is a strength, not a load: it adds nothing to
    // the layer's force (counting it off would need a tension crack the
    // check does not look for, so it is left out on the safe side).
    for (TLayerCase::TComb& k : lc) {
        k.T = (k.Tp + k.Ts + k.Tf) / DFRc;
        k.T0 = k.Tp / DFRc;
    }
    TAj[uj] = lc[0].T;
    TBj[uj] = lc[1].T;
    T0Aj[uj] = lc[0].T0;
    T0Bj[uj] = lc[1].T0;
    NoWidthAj[uj] = lc[0].noWidth;
    NoWidthBj[uj] = lc[1].noWidth;
    AddCalc(132, "CDRtoA", TAj[uj], false, j, 0);
    AddCalc(133, "CDRtoB", TBj[uj], false, j, 0);

    const double td = CalculateLTDS(c.rein, false);
    for (TLayerCase::TComb& k : lc) k.to = k.noWidth ? 0.0 : FactorOfSafety(CapacityOverDemand(td, k.T * Ffn3));
    AddCalc(135, "", c.rein.Tult(), false, j, 0);
    AddCalc(134, "", td, false, j, 0);
    AddCalc(136, "CDRtoA", lc[0].to, false, j, 0);
    AddCalc(137, "CDRtoB", lc[1].to, false, j, 0);
    AddTestResult(atReinforced, "Internal", "CDRtoA", lc[0].to, false, j, 0);
    AddTestResult(atReinforced, "Internal", "CDRtoB", lc[1].to, false, j, 0);
}

double TBS8006Analysis::LayerReach(double width, double elevation) const {
    return width - Wu - std::tan(omega) * (H1 - elevation);
}

double TBS8006Analysis::PadOverAnchorage(double width, double elevation, double le) const {
    if (!Abut || le <= 0) return 0.0;
    // The pad, b wide with its centre d behind the units' back, over the
    // anchored length, from the failure plane to the layer's end.
    const TWallPanel& panel = *Panel();
    const double reach = LayerReach(width, elevation);
    const double b = panel.BSAbutmentWidth(), d = panel.BSAbutmentOffset(), sl = panel.BSStripLoad();
    const double from = reach - le;
    if (b <= 0) return d >= from && d <= reach ? sl : 0.0;
    const double over = ZeroWhenNegative(SmallestOf(reach, d + b / 2) - LargestOf(from, d - b / 2));
    return sl * over / b;
}

double TBS8006Analysis::DeadLoadOverAnchorage(double width, double elevation, double qdl, double le) const {
    if (qdl == 0 || le <= 0) return 0.0;
    // The anchored length runs from the failure plane to the layer's end;
    // a dead load that starts beyond the plane holds down only its part.
    const double reach = LayerReach(width, elevation);
    return SpreadOver(qdl, reach - le, reach, Panel()->DeadOffset());
}

// Pullout: the friction coefficient is the product's pullout interaction
// coefficient on tan φ, under the A material factor.
void TBS8006Analysis::CheckLayerPullout(TLayerCase& c) {
    const int j = c.j;
    const auto uj = static_cast<std::size_t>(j);
    const double e = c.e;
    // A layer that ends in front of the failure plane has no anchorage: no
    // pullout capacity, so the check fails, and no share of the seismic
    // inertia, which the anchored lengths share.
    Lej[uj] = c.layer.Width() - e * std::tan(kPi / 4 - phi_r / 2) + e * std::tan(omega);
    const double le = ZeroWhenNegative(Lej[uj]);
    AddCalc(138, "", le, false, j, 0);
    SumLej += le;

    const double cpo = 2;
    const double mu = std::tan(phi_r) * c.rein.PulloutCoeff() / FfmsPhiA;
    const double qd = DeadLoadOverAnchorage(c.layer.Width(), c.e, c.qdl, le);
    // An abutment's pad over the anchored length holds it down, but only at
    // the factor where it helps least, the bank seat's (its tension takes
    // the larger). The wall before the bank seat (neither the pad nor its
    // shear) may leave the lesser ratio: the worse of the two governs, and
    // the lines show its demand and capacity.
    PadOverLej[uj] = PadOverAnchorage(c.layer.Width(), c.e, le);
    const double qpad = le > 0 ? PadOverLej[uj] / le : 0.0;
    double po[2], poRatio[2], demand[2];
    for (int i = 0; i < 2; ++i) {
        const TLayerCase::TComb& k = c.lc[i];
        const double soil = k.ffsr * gamma_r * c.z + k.fdo * qd;
        po[i] = le <= 0 ? 0.0 : mu * le * (soil + k.fbr1 * qpad) / (k.fp * Ffn3) * cpo;
        demand[i] = k.T;
        poRatio[i] = le <= 0 || k.noWidth ? 0.0 : FactorOfSafety(CapacityOverDemand(po[i], k.T));
        if (!Abut || le <= 0 || k.noWidth || std::isnan(poRatio[i])) continue;
        const double before = mu * le * soil / (k.fp * Ffn3) * cpo;
        const double ratio = FactorOfSafety(CapacityOverDemand(before, k.T0));
        if (std::isnan(ratio) || ratio < poRatio[i]) {
            po[i] = before;
            demand[i] = k.T0;
            poRatio[i] = ratio;
        }
    }
    AddCalc(132, "CDRpoA", demand[0], false, j, 0);
    AddCalc(133, "CDRpoB", demand[1], false, j, 0);
    AddCalc(139, "CDRpoA", po[0], false, j, 0);
    AddCalc(141, "CDRpoB", po[1], false, j, 0);
    AddCalc(140, "CDRpoA", poRatio[0], false, j, 0);
    AddCalc(142, "CDRpoB", poRatio[1], false, j, 0);
    AddTestResult(atReinforced, "Internal", "CDRpoA", poRatio[0], false, j, 0);
    AddTestResult(atReinforced, "Internal", "CDRpoB", poRatio[1], false, j, 0);
}

// The connection to a block facing: the product's two-segment capacity
// under the weight of the units above.
void TBS8006Analysis::CheckLayerConnection(TLayerCase& c) {
    const int j = c.j;
    const auto uj = static_cast<std::size_t>(j);
    const TWallReinforcement& rein = c.rein;
    const double a1 = rein.MinConnectCapacity(), n1 = rein.LoadIP1(), n2 = rein.LoadIP2();
    const double cc = rein.ConnectCapacity(), cmax = rein.MaxConnectCapacity();
    const double lambda1 = std::atan((cc - a1) / n1);
    const double lambda2 = n1 != n2 ? std::atan((cmax - cc) / (n2 - n1)) : 0.0;
    const double a2 = cc - std::tan(lambda2) * n1;
    const double wwj = c.z * Wu * gamma_c;
    const bool lower = wwj <= n1;
    const double lambda = lower ? lambda1 : lambda2;
    const double acsj = lower ? a1 : a2;
    const double capacity = std::tan(lambda) * wwj + acsj;
    tconnAj[uj] = capacity / FfsA;
    tconnBj[uj] = capacity / FfsB;
    const double csA = c.lc[0].noWidth ? 0.0 : FactorOfSafety(CapacityOverDemand(tconnAj[uj], TAj[uj]));
    const double csB = c.lc[1].noWidth ? 0.0 : FactorOfSafety(CapacityOverDemand(tconnBj[uj], TBj[uj]));
    AddCalc(143, "", wwj, false, j, 0);
    AddCalc(145, "", acsj, false, j, 0);
    AddCalc(146, "CDRcsA", tconnAj[uj], false, j, 0);
    AddCalc(147, "CDRcsB", tconnBj[uj], false, j, 0);
    AddCalc(148, "CDRcsA", csA, false, j, 0);
    AddCalc(149, "CDRcsB", csB, false, j, 0);
    AddTestResult(atReinforced, "Local", "CDRcsA", csA, false, j, 0);
    AddTestResult(atReinforced, "Local", "CDRcsB", csB, false, j, 0);
}

// Internal sliding along the layer.
void TBS8006Analysis::CheckLayerSliding(const TLayerCase& c) {
    const int j = c.j;
    const double aPj = c.rein.SlidingCoeff();
    const double hj = ZeroWhenRounding(Ht - c.e);
    const double psh = 0.5 * Kab_ * gamma_b * Sq(hj) * std::cos(betaI);
    const double pqlhj = Kab_ * ql * hj * std::cos(betaI);
    const double pqdhj = Kab_ * qd * hj * std::cos(betaI);
    double ps[2], rvs[2], rrs[2], isl[2];
    for (int i = 0; i < 2; ++i) {
        const TLayerCase::TComb& k = c.lc[i];
        // The dead load behind the block pushes with its own factor, as in
        // the external checks; the surcharges weigh only where they stand
        // on the block.
        ps[i] = psh * k.ffse + pqlhj * k.fqb + pqdhj * k.fdb;
        rvs[i] = gamma_r * c.z * B * k.ffsr + (V2 + V3) * (i == 0 ? FffsbA : FffsbB) + ql * k.fqo * LlOnBlock +
                 qd * k.fdo * LdOnBlock;
        // An abutment's shear acts on the top of the block: every plane
        // under the pad carries all of it, and the pad it comes through
        // weighs on it, both with the bank seat's factor.
        if (Abut) {
            ps[i] += AbutShear * k.fbr1;
            rvs[i] += AbutOnBlock * k.fbr1;
        }
        rrs[i] = std::tan(phi_p) * rvs[i] * aPj / k.fmsPhi + kAPbc * cP / k.fmsc * L;
        isl[i] = CapacityOverDemand(rrs[i], ps[i]);
    }
    AddCalc(150, "", psh, false, j, 0);
    AddCalc(151, "", pqlhj, false, j, 0);
    AddCalc(152, "", pqdhj, false, j, 0);
    AddCalc(153, "CDRintslA", ps[0], false, j, 0);
    AddCalc(154, "CDRintslB", ps[1], false, j, 0);
    AddCalc(155, "CDRintslA", rvs[0], false, j, 0);
    AddCalc(157, "CDRintslB", rvs[1], false, j, 0);
    AddCalc(156, "CDRintslA", rrs[0], false, j, 0);
    AddCalc(158, "CDRintslB", rrs[1], false, j, 0);
    AddCalc(159, "CDRintslA", isl[0], false, j, 0);
    AddCalc(160, "CDRintslB", isl[1], false, j, 0);
    AddTestResult(atReinforced, "Internal", "CDRintslA", isl[0], false, j, 0);
    AddTestResult(atReinforced, "Internal", "CDRintslB", isl[1], false, j, 0);
}

bool TBS8006Analysis::CalcCrestToppling(bool noreport) {
    if (!Panel()) throw std::logic_error("Crest toppling needs an initialised panel");
    TWallPanel& panel = *Panel();
    if (panel.Layers().empty()) return false;
    TLayer& top = *panel.Layers()[panel.Layers().size() - 1];
    const double hto = ZeroWhenRounding(H1 - top.Elevation());
    // FKaint is level ground's coefficient: a slope above pushes the units
    // at least as hard as level ground does, so its horizontal part is
    // never cut by the slope's cosine. Behind a slope the units take the
    // ground over their own wedge, hto deep, from the fill that pushes them
    // (the reinforced fill) and with no friction on their back, so the
    // retained fill moves nothing here; on a vertical back it is Rankine's
    // at level ground, and never less than level ground's. The slope starts
    // at the units' back, level with their top: no fill stands above them to
    // press as a surcharge.
    const double k = beta > 0 ? LargestOf(ToppleCoefficient(phi_r, omega, beta, boffset, hto), FKaint) : FKaint;
    const double pto = 0.5 * k * gamma_r * Sq(hto);
    // A load pushes on the units' back, which its 45 degree spread meets
    // its offset below their top: while that lies above the top layer.
    const double qlto = LoadStart(panel.LiveOffset()) < hto ? ql : 0.0;
    const double qdto = LoadStart(panel.DeadOffset()) < hto ? qd : 0.0;
    const double pqlto = k * qlto * hto;
    const double pqdto = k * qdto * hto;
    const double motA = pto * FffseA * hto / 3 + pqlto * FfqbA * hto / 2 + pqdto * FfdbA * hto / 2;
    const double motB = pto * FffseB * hto / 3 + pqlto * FfqbB * hto / 2 + pqdto * FfdbB * hto / 2;
    const double wwto = hto * Wu * gamma_c;
    const double mresA = wwto * Wu / 2 * FffsrA;
    const double mresB = wwto * Wu / 2 * FffsrB;
    // The top layer at the top leaves no units above it to topple.
    const double ratioA = CapacityOverDemand(mresA, motA);
    const double ratioB = CapacityOverDemand(mresB, motB);
    if (noreport) {
        // Evaluated for the layout engines, which read the criteria only.
        (void)TestCriteria(atReinforced, "External", "CDRctA", ratioA);
        (void)TestCriteria(atReinforced, "External", "CDRctB", ratioB);
        return false;
    }
    const int course = top.Course();
    // The height, coefficient and thrust the moments are worked from.
    AddCalc(161, "", hto, false, -1, course);
    AddCalc(251, "", k, false, -1, course);
    AddCalc(162, "", pto, false, -1, course);
    AddCalc(169, "", wwto, false, -1, course);
    AddCalc(163, "", qlto, false, -1, course);
    AddCalc(164, "", qdto, false, -1, course);
    AddCalc(165, "", pqlto, false, -1, course);
    AddCalc(166, "", pqdto, false, -1, course);
    AddCalc(167, "CDRctA", motA, false, -1, course);
    AddCalc(168, "CDRctB", motB, false, -1, course);
    AddCalc(170, "CDRctA", mresA, false, -1, course);
    AddCalc(171, "CDRctB", mresB, false, -1, course);
    AddCalc(172, "CDRctA", ratioA, false, -1, course);
    AddCalc(173, "CDRctB", ratioB, false, -1, course);
    AddTestResult(atReinforced, "External", "CDRctA", ratioA, false, -1, course);
    AddTestResult(atReinforced, "External", "CDRctB", ratioB, false, -1, course);
    return false;
}

} // namespace kelto
