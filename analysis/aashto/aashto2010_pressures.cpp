// The AASHTO engine's earth pressures: the pressure heights, the static and
// seismic coefficients (by the trial wedge where the closed form fails) and
// the thrusts on the reinforced mass.

#include <cmath>

#include "analysis/aashto/aashto2010.h"
#include "analysis/aashto/aashto2010_formulas.h"
#include "analysis/nan_safe.h"
#include "domain/support/srw_const.h"

namespace kelto {

using aashto::Deg;
using aashto::kPi;
using aashto::Rad;

namespace {

// The trial wedge never reaches deeper than 115 ft.
constexpr double kWedgeHeightCap = 35.052;

} // namespace

void TAASHTOAnalysis::CalcBackSlope() {
    RequireInitialized();
    const TGeometry& g = W.g;
    if (g.beta == 0)
        W.hext = g.Ht;
    else if (g.crest == 0)
        W.hext = g.Ht + g.hh;
    else if (g.hs <= g.hh)
        W.hext = g.Ht + g.hs;
    else
        W.hext = g.Ht + g.hh;
}

void TAASHTOAnalysis::CalcInternalHeights() {
    const TGeometry& g = W.g;
    const double tp = std::tan(W.Psi);
    const double tb = std::tan(g.beta);
    const double to = std::tan(g.Pomega);
    W.hint = g.Ht * (1 - tp * to) / (tp - tb) * tb;
    // An endless slope runs on past where the plane meets it, as a crest
    // beyond that point does.
    if (g.crest == 0 || g.hs > W.hint)
        W.dint = (g.Ht + W.hint) / tp - to * g.Ht;
    else
        W.dint = (g.Ht + g.hs) / tp - to * g.Ht;
    W.dintflat = g.Ht / tp - to * g.Ht;
    AddCalc(142, true, W.hint);
    AddCalc(143, true, W.dint);
    AddCalc(144, true, W.dintflat);
}

double TAASHTOAnalysis::TrialWedgeKaEext() {
    const TGeometry& g = W.g;
    // The wedge reads the ground up to its caps. An endless slope has no
    // crest to stop it short of them: it stands as the farthest crest the
    // wedge reads, the one where the slope reaches the cap, so it never
    // pushes less than a crest beyond 2 Ht.
    const double cap = SmallestOf(3 * g.Ht, kWedgeHeightCap);
    const bool endless = g.beta > 0 && g.crest == 0;
    const double Hw = endless ? cap : SmallestOf(cap, g.Ht + g.hs);
    const double crestAt = endless ? (Hw - g.Ht) / std::tan(g.beta) : g.boffset;
    const double xs = (Hw - W.hext) / std::tan(g.beta);
    double rholim = kPi / 2;
    if (!W.layers.empty() && !(W.layers[0].Width >= crestAt)) rholim = std::atan(Hw / xs);
    // The largest thrust among the wedges that exist; an impossible wedge
    // (NaN) is skipped, and only when none exists is the result NaN.
    double pmax = 0;
    bool any = false;
    for (int i = 1; i <= 900; ++i) {
        const double rho = Rad(i / 10.0);
        double A;
        if (rho > rholim)
            A = std::sin(kPi / 2 - rho) * 0.5 * W.hext * W.hext * std::cos(g.beta) / std::sin(rho - g.beta);
        else
            A = 0.5 * (Hw / std::tan(rho)) * Hw - 0.5 * (Hw - W.hext) * xs;
        const double weight = ZeroWhenNegative(A * W.gamma_b);
        const double P =
            weight * std::sin(rho + W.Xi - g.phi_b) / std::cos(W.Xi) / std::sin((kPi / 2 - rho) + g.phi_b + g.beta);
        if (std::isnan(P)) continue;
        pmax = LargestOf(pmax, P);
        any = true;
    }
    if (!any) return kNaN;
    return pmax / (0.5 * W.gamma_b * W.hext * W.hext);
}

void TAASHTOAnalysis::CalcKaRein() {
    RequireInitialized();
    const TGeometry& g = W.g;
    // The retained soil's thrust reads the slope it stands under.
    if (g.beta != 0) RequireSlopeNotSteeperThan(g.phi_b, W.betaib);
    const double th = W.theta;
    W.delta = W.betaib;
    const double pb = g.phi_b;
    if (g.beta == 0) {
        W.Kaext = std::pow(std::tan(kPi / 4 - pb / 2), 2);
    } else {
        const double d = W.delta;
        const double root =
            std::sqrt(std::sin(pb + d) * std::sin(pb - W.betaib) / (std::sin(th - d) * std::sin(th + W.betaib)));
        W.Kaext =
            std::pow(std::sin(th + pb), 2) / (std::pow(std::sin(th), 2) * std::sin(th - d) * std::pow(1 + root, 2));
    }
    const double pr = g.phi_r;
    if (g.BatterDeg < 10)
        W.Kaint = std::pow(std::tan(kPi / 4 - pr / 2), 2);
    else
        W.Kaint =
            std::pow(std::sin(th + pr), 2) / (std::pow(std::sin(th), 3) * std::pow(1 + std::sin(pr) / std::sin(th), 2));
    W.KaRatio = 1.0;
    W.Kr = W.Kaint * W.KaRatio;
    if (!W.layers.empty()) {
        AddCalc(45, false, Deg(W.betaib));
        AddCalc(38, false, W.Kaext);
        AddCalc(85, false, W.Kaint);
        AddCalc(86, false, W.KaRatio);
        AddCalc(87, false, W.Kr);
    } else {
        AddCalc(4, false, W.Kaext);
    }
    if (!W.includeSeismic) return;

    const double xi = W.Xi;
    // Shaking whose seismic angle exceeds the retained soil's friction angle
    // leaves no wedge of it standing: the trial wedge's thrust grows without
    // bound as its plane flattens under the ground beyond any crest (on
    // level ground its slope triangle is 0 / 0), so no seismic check has a
    // pressure to judge. At the angle itself the thrust stays bounded.
    if (xi > pb) throw TInputRefused(kSeismicAngleSteeperThanSoil);
    const double de = W.delta_e;
    const double di = W.delta_i;
    {
        // No value past phi_r - xi, where the root's radicand turns
        // negative: the reinforced fill under the slope has no seismic
        // pressure there (NaN, and the line is not printed).
        const double root = std::sqrt(std::sin(pr + de) * std::sin(pr - xi - g.beta) /
                                      (std::cos(de + kPi / 2 - th + xi) * std::cos(g.beta - kPi / 2 + th)));
        W.KaEint =
            std::pow(std::cos(pr - xi - kPi / 2 + th), 2) / (std::cos(xi) * std::pow(std::cos(kPi / 2 - th), 2) *
                                                             std::cos(di + kPi / 2 - th + xi) * std::pow(1 + root, 2));
    }
    // Mononobe-Okabe on the retained soil behind a slope of angle b.
    auto externalMO = [&](double b) {
        const double root = std::sqrt(std::sin(pb + de) * std::sin(pb - xi - b) /
                                      (std::cos(de + kPi / 2 - th + xi) * std::cos(b - kPi / 2 + th)));
        return std::pow(std::cos(pb - xi - kPi / 2 + th), 2) /
               (std::cos(xi) * std::pow(std::cos(kPi / 2 - th), 2) * std::cos(de + kPi / 2 - th + xi) *
                std::pow(1 + root, 2));
    };
    if (pb - g.beta >= xi) {
        W.KaEext = externalMO(W.betaib);
    } else {
        if (pr - std::atan(W.Khint) < W.bint) SetSlopeAngleExceeded(true);
        W.KaEext = TrialWedgeKaEext();
        // The wedge search takes the slope's angle for the wall friction
        // where the closed form takes delta_e, so behind a slope only
        // millimetres high it finds less thrust than level ground gives. A
        // slope never lowers the coefficient below the level one, where
        // that one exists.
        if (pb >= xi) W.KaEext = LargestOf(W.KaEext, externalMO(0.0));
        // Nor below the closed form itself, taken on the slope it reads
        // (betaib) but no steeper than the steepest it covers, phi - xi,
        // where its root vanishes: the wedge finds up to a third less there,
        // so a little more shaking or a steeper slope would pass a wall that
        // failed. The floor joins the closed form at the switch and rises
        // with the shaking, the slope and the crest's height.
        const double limit = pb - xi;
        const double atLimit = std::pow(std::cos(pb - xi - kPi / 2 + th), 2) /
                               (std::cos(xi) * std::pow(std::cos(kPi / 2 - th), 2) * std::cos(de + kPi / 2 - th + xi));
        W.KaEext = LargestOf(W.KaEext, W.betaib < limit ? externalMO(W.betaib) : atLimit);
    }
    AddCalc(139, true, W.KaEext);
    // Only the seismic crest toppling of the units above the top layer reads
    // this coefficient, and it refuses in words where it has no value.
    if (!std::isnan(W.KaEint)) AddCalc(140, true, W.KaEint);
}

void TAASHTOAnalysis::CalcForces() {
    const TGeometry& g = W.g;
    W.F1 = 0.5 * W.Kaext * W.gamma_b * W.hext * W.hext;
    W.F2 = W.ql * W.Kaext * W.hext;
    W.F1h = std::cos(W.betaib) * W.F1;
    W.F1v = std::sin(W.betaib) * W.F1;
    W.F2h = std::cos(W.betaib) * W.F2;
    W.F2v = std::sin(W.betaib) * W.F2;
    // The traffic the panel carries pushes behind any slope as on level
    // ground, leaning with the thrust; only a crest beyond 2 Ht takes it
    // away (ql is then 0).
    if (g.beta == 0)
        W.Pd = W.EHMax * W.F1 + W.LFLS * W.F2;
    else
        W.Pd = W.EHMax * W.F1h + W.LFLS * W.F2h;
    const double ys = W.hext / 3;
    const double yq = W.hext / 2;
    const double Xs = std::tan(g.Pomega) * W.hext / 3 + g.gridB;
    const double Xq = std::tan(g.Pomega) * W.hext / 2 + g.gridB;
    AddCalc(47, false, W.F1);
    AddCalc(48, false, W.F2);
    AddCalc(49, false, W.F1h);
    AddCalc(52, false, W.F1v);
    AddCalc(50, false, W.F2h);
    AddCalc(53, false, W.F2v);
    AddCalc(59, false, W.Pd);
    AddCalc(60, false, ys);
    AddCalc(61, false, yq);
    AddCalc(63, false, Xs);
    AddCalc(64, false, Xq);
}

void TAASHTOAnalysis::CalcSeismicForces() {
    const TGeometry& g = W.g;
    W.F1h = std::cos(W.betaib) * W.F1;
    W.F1v = std::sin(W.betaib) * W.F1;
    W.KaEHext = W.betaib != 0 ? std::cos(W.betaib) * W.KaEext : W.KaEext;
    W.PaEH = 0.5 * W.KaEHext * W.gamma_b * W.H2 * W.H2;
    if (g.beta != 0)
        W.PaE = W.LFEQ * (std::cos(W.betaib) * 0.5 * W.KaEext * W.gamma_b * W.H2 * W.H2);
    else
        W.PaE = W.LFEQ * (0.5 * W.KaEext * W.gamma_b * g.Ht * g.Ht);
    W.thf = 0.5 * W.PaEH + W.PIR + W.F1h;
    AddCalc(156, true, W.PaE);
    AddCalc(157, true, W.thf);
}

} // namespace kelto
