// The AS 4678 analysis of a gravity wall: a column of facing units, with or
// without a concrete section behind it, checked as one rigid block for base
// sliding, overturning and bearing. It leaves the status as the checks set
// it and does not save the panel.

#include <cmath>
#include <limits>
#include <numbers>

#include "analysis/as4678/as4678_analysis.h"
#include "analysis/as4678/as4678_formulas.h"
#include "analysis/nan_safe.h"
#include "domain/srw_global_data.h"
#include "domain/project/wall_panel.h"

namespace kelto {

void TAS4678Analysis::DoAnalyzeConventional(TWallPanel& apnl) {
    Initialize(apnl);
    TWallPanel& panel = *Panel();
    const double tanw = std::tan(W.omega);

    W.delta_r = 2.0 / 3.0 * W.phi_rd;
    W.bext = W.bcon;
    // The retained soil's thrust reads the slope within twice the height.
    RequireSlopeNotSteeperThan(W.phi_rd, W.bcon);
    const bool concrete = panel.UseConcreteRein();
    // A depth left from an earlier edit counts only while the section is on.
    const double cd = concrete ? W.ConcreteDepth : 0.0;
    const double d = W.Wu + cd;
    const double gammaComp = W.gamma_u * W.Wu / d + W.ConcreteUnitWeight * cd / d;
    const EAnalysisType at = concrete ? atQuarrimesh : atConventional;

    const double karc = as4678::Coulomb(W.phi_rd, W.delta_r, W.bcon, W.omega);
    AddCalc(1, karc);
    AddCalc(2, cd);
    AddCalc(9, d / 6);
    AddCalc(3, d);
    AddCalc(4, W.Ht);
    AddCalc(5, W.hs);
    AddCalc(6, W.hmaxint);
    AddCalc(7, W.bcon * 180 / std::numbers::pi);
    if (concrete) AddCalc(8, gammaComp);

    AddTestResult(atCommon, "", "Hemb", RatioOverLength(W.He, ZeroWhenRounding(W.Ht - W.He)), false, -1, 0);
    if (concrete) {
        AddTestResult(atQuarrimesh, "", "Quarrimesh L/H Ratio", panel.BaseHeightRatio(), false, -1, 0);
        AddTestResult(atQuarrimesh, "", "Quarrimesh Depth", cd, false, -1, 0);
    }

    // Base sliding.
    const double c = std::cos(W.delta_r - W.omega);
    const double t = std::tan(W.delta_r - W.omega);
    const double pqH = c * (W.FacGdo * W.qd + W.FacGlo * W.ql) * karc * W.Ht;
    const double psH = c * W.Ht * W.Ht * W.FacGdo * W.gamma_r * karc / 2;
    const double pbH = pqH + psH;
    const double pqV = t * pqH;
    const double psV = t * psH;
    const double pVa = pqV + psV;
    const double puV = d * W.FacGdr * W.Ht * gammaComp;
    const double pV = pVa + puV;
    const double pfr = std::tan(W.phi_dd) * pV * W.phieta;
    // Adhesion acts under the units only, not under the concrete.
    const double pba = W.cbase * W.Wu * W.phieta;
    const double sinf = std::sin(W.phi_fd);
    const double kpf = (1 + sinf) / (1 - sinf);
    const double passive = SRWGlobalData().PassivePressureOption() ? W.He * W.He * kpf / 2 * W.FacGdo * W.gamma_f : 0.0;
    const double psR = pfr + pba + passive;
    const double fsSl = CapacityOverDemand(psR, pbH);
    AddCalc(15, pqH);
    AddCalc(14, psH);
    AddCalc(10, pbH);
    AddCalc(11, pqV);
    AddCalc(12, psV);
    AddCalc(13, pVa);
    AddCalc(16, puV);
    AddCalc(17, pV);
    AddCalc(18, pfr);
    AddCalc(19, pba);
    AddCalc(20, kpf);
    AddCalc(21, psR);
    AddCalc(22, fsSl);
    AddTestResult(at, "External", "CDRbsc", fsSl, false, -1, 0);

    // Overturning, with the lever arms taken about the point d/6 from the toe.
    const double yqh = W.Ht / 2;
    const double ysh = W.Ht / 3;
    W.Mo = pqH * yqh + psH * ysh;
    const double xuV = tanw * W.Ht / 2 + d / 2 - d / 6;
    const double xsV = d + tanw * W.Ht / 3 - d / 6;
    const double xqV = d + tanw * W.Ht / 2 - d / 6;
    const double muvR = puV * xuV;
    W.Mr = (pqV * xqV + muvR + psV * xsV) * W.phieta;
    const double fsOt = CapacityOverDemand(W.Mr, W.Mo);
    AddCalc(28, yqh);
    AddCalc(29, ysh);
    AddCalc(23, xuV);
    AddCalc(24, muvR);
    AddCalc(25, xsV);
    AddCalc(26, xqV);
    AddCalc(30, W.Mo);
    AddCalc(27, W.Mr);
    AddCalc(31, fsOt);
    AddTestResult(at, "External", "CDRot", fsOt, false, -1, 0);

    // Bearing, with the lever arms taken about the toe.
    const double xuvbc = d / 2 + tanw * W.Ht / 2;
    const double muvrbc = puV * xuvbc;
    const double xsvbc = d + tanw * W.Ht / 3;
    const double xqvbc = d + tanw * W.Ht / 2;
    const double mrbc = (pqV * xqvbc + muvrbc + psV * xsvbc) * W.phieta;
    // Nothing pushing and nothing bearing is no load at all: no resultant,
    // so nothing eccentric and nothing inclined.
    const bool noLoad = pV <= 0 && pbH <= 0;
    const double econ = noLoad ? 0.0 : ZeroWhenNegative(d / 2 - (mrbc - W.Mo) / pV);
    const double rhv = noLoad ? 0.0 : pbH / pV;
    // A resultant outside the unit's base leaves it no width to bear on,
    // and the pad spreads none: both widths are 0, there is no capacity and
    // the check fails.
    const double baseThickness = W.BaseThickness;
    const bool noWidth = d - 2 * econ <= 0 || baseThickness + (d - 2 * econ) <= 0;
    const double lb1 = noWidth ? 0.0 : d - 2 * econ;
    const double lb = noWidth ? 0.0 : baseThickness + lb1;
    const double b = d + 2 * baseThickness;
    const double bGamma = SmallestOf(lb, b);
    const as4678::TInclination i = noLoad    ? as4678::TInclination{1, 1, 1, false}
                                   : noWidth ? as4678::TInclination{0, 0, 0, true}
                                             : as4678::Inclination(pbH, pV, lb, W.cfdb, std::tan(W.phi_fd), W.Nc);
    // As for a reinforced wall, a capacity is never below 0.
    const double pVcap = (i.NoStrength || noWidth)
                             ? 0.0
                             : ZeroWhenNegative((baseThickness * W.gamma_f * W.Nq * i.zq + W.cfdb * W.Nc * i.zc +
                                                 W.Ngamma * W.gamma_f * bGamma / 2 * i.zg) *
                                                W.phieta * lb);
    const double fsBc = noLoad ? std::numeric_limits<double>::infinity() : noWidth ? 0.0 : pVcap / pV;
    AddCalc(39, xuvbc);
    AddCalc(40, muvrbc);
    AddCalc(41, xsvbc);
    AddCalc(42, xqvbc);
    AddCalc(43, mrbc);
    AddCalc(32, b);
    AddCalc(33, rhv);
    AddCalc(34, econ);
    AddCalc(35, lb1);
    AddCalc(36, lb);
    AddCalc(45, i.zq);
    AddCalc(46, i.zc);
    AddCalc(47, i.zg);
    AddCalc(37, pVcap);
    AddCalc(38, fsBc);
    AddTestResult(at, "External", "CDRbc", fsBc, false, -1, 0);
}

} // namespace kelto
