// The BS 8006 segmental gravity wall: embedment, base sliding, overturning,
// bearing and shear between courses, and their seismic forms.

#include <cmath>
#include <span>
#include <string>

#include "analysis/bs8006/bs8006_analysis.h"
#include "analysis/bs8006/bs8006_formulas.h"
#include "analysis/nan_safe.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"

namespace kelto {

using bs8006::BearingRatio;
using bs8006::CapacityOverDemand;
using bs8006::kDeg;
using bs8006::Sq;

// One load combination of the gravity wall's checks: its partial factors
// and the sliding check worked out under them.
struct TBS8006Analysis::TGravityCombination {
    // The suffix "A", "B" or "C" that Term appends to a stem, so the names of lines and tests
    // match the criteria rows such as "CDRotcA".
    const char* letter;
    // The partial factors of this combination, taken in this order from the Ff…A, Ff…B or Ff…C
    // members when the array of three is built. Combination C is given 0.0 for fmsbc, which no
    // check reads because the bearing loops stop at B.
    double ffse, fqb, ffsr, fmsPhi, fmsc, fdb, fmscu, fmsbc;
    // The results of the sliding check stay 0 until CheckGravitySliding fills them.
    // CheckGravityBearing later reads Rv, so sliding must run before bearing, or every bearing
    // pressure comes out 0.
    double Pd = 0, Rv = 0, Rr = 0, sl = 0;

    // Builds the term for one combination. For example, Term("CDRbc") on B gives "CDRbcB", and the
    // bearing check then adds "stc" or "ltc".
    std::string Term(const char* stem) const { return std::string(stem) + letter; }
};

// The checks run in a fixed order: the embedment test, the static thrusts kept in members, the
// three static combinations, and then the seismic pass, but only when the wall asks for it.
void TBS8006Analysis::DoAnalyzeConventional(TWallPanel& apnl) {
    // Panel() and Wall() are read only after Initialize has been given the panel.
    Initialize(apnl);
    TWallPanel& panel = *Panel();
    TWall& wall = *Wall();

    const double hemb = panel.Hemb();
    // The embedment ratio is measured against the height without the coping unit when the coping
    // is not counted in the wall height. For example, a 3.0 panel with Hcu 0.2 and Hemb 0.3 leaves
    // 3.0 − 0.2 − 0.3 = 2.5 of exposed face.
    const double heightBelowCoping = wall.CopingInHeight() ? panel.Height() : panel.Height() - Hcu;
    // Rounding leftovers in the exposed height are zeroed before the ratio is taken. The result
    // goes to the common analysis type under "Hemb", the criterion whose default limit is 0.05.
    AddTestResult(atCommon, "", "Hemb", RatioOverLength(hemb, ZeroWhenRounding(heightBelowCoping - hemb)), false, -1,
                  0);

    const double cosI = std::cos(betaI);
    // These thrusts are kept in members because the seismic pass reuses ph and pqdh. Each is the
    // horizontal part of an active pressure over the full height H1. With Kab_ 0.3, gamma_b 19, H1
    // 3 and a level backfill, ph = 0.5 · 0.3 · 19 · 9 = 25.65, and ql 10 gives pqlh = 0.3 · 10 · 3
    // = 9.
    ph = 0.5 * Kab_ * gamma_b * Sq(H1) * cosI;
    pqlh = Kab_ * ql * H1 * cosI;
    pqdh = Kab_ * qd * H1 * cosI;
    // The weight of the column of units per unit length: unit weight times height times unit depth
    // Wu. With gamma_c 22 and Wu 0.6, V1 = 22 · 3 · 0.6 = 39.6.
    V1 = gamma_c * H1 * Wu;
    // Base friction takes the smaller of the two friction angles.
    phi_p = SmallestOf(phi_l, phi_f);

    // All three combinations are worked out in the sliding check. Overturning, bearing and course
    // shear loop over A and B only.
    TGravityCombination comb[3] = {
        {"A", FffseA, FfqbA, FffsrA, FfmsPhiA, FfmscA, FfdbA, FfmscuA, FfmsbcA},
        {"B", FffseB, FfqbB, FffsrB, FfmsPhiB, FfmscB, FfdbB, FfmscuB, FfmsbcB},
        {"C", FffseC, FfqbC, FffsrC, FfmsPhiC, FfmscC, FfdbC, FfmscuC, 0.0},
    };
    // Every surcharge the initialisation keeps (within twice the height)
    // pushes on the units in every external check, wherever it starts: one
    // near the wall stands in the active wedge and pushes hardest.
    CheckGravitySliding(comb);
    // Overturning and course shear read only the factors, while bearing reads the Rv that sliding
    // wrote, so sliding has to come first.
    CheckGravityOverturning(comb);
    CheckGravityBearing(comb);
    CheckCourseShear(comb);

    // Without seismic, the static results are the whole analysis.
    if (!wall.IncludeSeismic()) return;
    // Past the limit of the Mononobe-Okabe coefficient every seismic check
    // of the column reads a thrust that has no value: they fail with the
    // reason, and the lines of what has none are left out.
    const std::string noValue = MononobeOkabeNoValue();
    // motcs is filled by CheckSeismicGravity and then read by the seismic bearing check, and the
    // returned kaec feeds the course shear. Both come back NaN when noValue is set, and the later
    // checks then write no-value results instead of using them.
    double motcs = 0;
    const double kaec = CheckSeismicGravity(motcs, noValue);
    CheckSeismicGravityBearing(motcs, noValue);
    CheckSeismicCourseShear(kaec, noValue);
}

void TBS8006Analysis::CheckGravitySliding(std::span<TGravityCombination, 3> comb) {
    for (TGravityCombination& c : comb) {
        // The factored driving force: earth thrust under ffse plus the live and dead surcharge
        // thrusts under fqb and fdb. With the numbers above, ffse = fqb = 1.5 and no dead load, Pd
        // = 38.475 + 13.5 = 51.975.
        c.Pd = ph * c.ffse + pqlh * c.fqb + pqdh * c.fdb;
        // The factored weight of the units: V1 = 39.6 with ffsr 1.5 gives Rv = 59.4.
        c.Rv = V1 * c.ffsr;
        // The resistance is friction on the factored weight plus cohesion over the base width Wu,
        // each divided by its soil factor. With φp 30°, fmsPhi 1 and c' 0, Rr = 0.577 · 59.4 ≈
        // 34.3.
        c.Rr = std::tan(phi_p) / c.fmsPhi * c.Rv + cPf / c.fmsc * Wu;
        c.sl = CapacityOverDemand(c.Rr, c.Pd);
    }
    // Calc numbers 24 to 39 fall in the glossary's base sliding group. The lines with no term are
    // shared by all three combinations.
    AddCalc(24, "", ph, false, -1, 0);
    AddCalc(25, "", pqlh, false, -1, 0);
    AddCalc(26, "", pqdh, false, -1, 0);
    AddCalc(27, "", V1, false, -1, 0);
    for (int i = 0; i < 3; ++i) AddCalc(28 + i, comb[i].Term("CDRslding1c"), comb[i].Pd, false, -1, 0);
    for (int i = 0; i < 3; ++i) AddCalc(31 + i, comb[i].Term("CDRslding1c"), comb[i].Rv, false, -1, 0);
    for (int i = 0; i < 3; ++i) AddCalc(34 + i, comb[i].Term("CDRslding1c"), comb[i].Rr, false, -1, 0);
    // Only A and B get a ratio line and a test. C's ratio is computed but not reported, and its
    // criterion row carries mkNever.
    for (int i = 0; i < 2; ++i) AddCalc(37 + i, comb[i].Term("CDRslding1c"), comb[i].sl, false, -1, 0);
    AddTestResult(atConventional, "External", "CDRslding1cA", comb[0].sl, false, -1, 0);
    AddTestResult(atConventional, "External", "CDRslding1cB", comb[1].sl, false, -1, 0);
}

void TBS8006Analysis::CheckGravityOverturning(std::span<const TGravityCombination, 3> comb) {
    for (int i = 0; i < 2; ++i) {
        const TGravityCombination& c = comb[i];
        // The moment about the toe puts the triangular earth thrust at H1/3 and the uniform
        // surcharge thrusts at H1/2. With H1 3 and the factors above, 38.475 · 3/3 + 13.5 · 3/2 =
        // 58.725.
        const double mot = ph * c.ffse * H1 / 3 + pqlh * c.fqb * H1 / 2 + pqdh * c.fdb * H1 / 2;
        // The resisting moment takes Wu/2 times Ww, scaled by the weight factor ffsr.
        const double mres = Wu / 2 * Ww * c.ffsr;
        AddCalc(40 + i, c.Term("CDRotc"), mot, false, -1, 0);
        AddCalc(43 + i, c.Term("CDRotc"), mres, false, -1, 0);
        const double ratio = CapacityOverDemand(mres, mot);
        AddCalc(45 + i, c.Term("CDRotc"), ratio, false, -1, 0);
        // The test terms are "CDRotcA" and "CDRotcB", the names of the overturning criteria.
        AddTestResult(atConventional, "External", c.Term("CDRotc"), ratio, false, -1, 0);
    }
}

// Bearing on the levelling pad.
void TBS8006Analysis::CheckGravityBearing(std::span<const TGravityCombination, 3> comb) {
    const TWall& wall = *Wall();
    // The base width for bearing is the unit depth Wu plus the base thickness.
    const double bPrime = wall.BaseThickness() + Wu;
    // A resultant outside the base leaves no width: no pressure and no
    // capacity, and the ratio fails (BearingRatio).
    double eff[2], qr[2];
    bool noWidth[2];
    for (int i = 0; i < 2; ++i) {
        const TGravityCombination& c = comb[i];
        // The eccentricity is the same factored moment as in CheckGravityOverturning, divided by
        // V1 · ffsr, which equals Rv. Changing one formula without the other makes the two checks
        // disagree. With the numbers above, e = 58.725 / 59.4 ≈ 0.99.
        const double e = (ph * c.ffse * H1 / 3 + pqlh * c.fqb * H1 / 2 + pqdh * c.fdb * H1 / 2) / (V1 * c.ffsr);
        // The effective width is B' − 2e. For example, B' 0.9 and e 0.2 give 0.5. With the e of
        // about 0.99 traced above, the width would be 0.9 − 1.98, which is clamped to 0 and marked
        // as no width.
        eff[i] = bPrime - 2 * e;
        noWidth[i] = eff[i] <= 0;
        if (noWidth[i]) eff[i] = 0;
        // The applied pressure is the factored vertical load Rv spread over the effective width.
        qr[i] = noWidth[i] ? 0.0 : c.Rv / eff[i];
    }
    // The ultimate capacity is the cohesion term q passed in plus the width term 0.5 · eff ·
    // gamma_f · Ngamma. A base with no width gets 0.
    const auto capacity = [&](int i, double q) { return noWidth[i] ? 0.0 : q + 0.5 * eff[i] * gamma_f * Ngamma; };
    // The short-term checks run only when the wall asks for them, matching the criteria rows that
    // carry mkShortTerm.
    if (wall.BSShortterm()) {
        for (int i = 0; i < 2; ++i) {
            const TGravityCombination& c = comb[i];
            // The short-term capacity uses the undrained cohesion cuf, reduced by fmscu.
            const double qult = capacity(i, cuf * Nc / c.fmscu);
            // The bearing factor fmsbc multiplies the applied pressure rather than the capacity.
            // BearingRatio then forces 0 wherever the width is 0 or less.
            const double ratio = BearingRatio(CapacityOverDemand(qult, qr[i] * c.fmsbc), eff[i]);
            AddCalc(47 + i, c.Term("CDRbc") + "stc", qult, false, -1, 0);
            AddCalc(49 + i, c.Term("CDRbc") + "stc", ratio, false, -1, 0);
        }
        // This loop recomputes the same ratio for the test rows. It and the loop above must keep
        // the same formula, or the recorded line and the test disagree.
        for (int i = 0; i < 2; ++i) {
            const TGravityCombination& c = comb[i];
            const double qult = capacity(i, cuf * Nc / c.fmscu);
            AddTestResult(atConventional, "External", c.Term("CDRbc") + "stc",
                          BearingRatio(CapacityOverDemand(qult, qr[i] * c.fmsbc), eff[i]), false, -1, 0);
        }
    }
    for (int i = 0; i < 2; ++i) {
        const TGravityCombination& c = comb[i];
        // The long-term capacity uses the drained cohesion cPf, reduced by fmsc, and is checked
        // for every wall.
        const double qult = capacity(i, cPf * Nc / c.fmsc);
        const double ratio = BearingRatio(CapacityOverDemand(qult, qr[i] * c.fmsbc), eff[i]);
        AddCalc(51 + i, c.Term("CDRbc") + "ltc", qult, false, -1, 0);
        AddCalc(53 + i, c.Term("CDRbc") + "ltc", ratio, false, -1, 0);
    }
    // The long-term test loop repeats the formula of the loop above.
    for (int i = 0; i < 2; ++i) {
        const TGravityCombination& c = comb[i];
        const double qult = capacity(i, cPf * Nc / c.fmsc);
        AddTestResult(atConventional, "External", c.Term("CDRbc") + "ltc",
                      BearingRatio(CapacityOverDemand(qult, qr[i] * c.fmsbc), eff[i]), false, -1, 0);
    }
}

// Shear between courses under the units above each joint.
void TBS8006Analysis::CheckCourseShear(std::span<const TGravityCombination, 3> comb) {
    const TWallPanel& panel = *Panel();
    const double cosI = std::cos(betaI);
    const int courses = panel.TotalCourses();
    // Courses are numbered from 1 to TotalCourses, and each joint is checked under the units above
    // it.
    for (int course = 1; course <= courses; ++course) {
        // The depth of the joint below the top of the column H1.
        double z = H1 - panel.ElevationAt(course);
        // Courses whose joint lies above the top carry nothing and get no lines.
        if (AboveTheTop(z)) continue;
        // The top course's depth is 0 give or take the rounding of the
        // elevations, either way: no depth, no thrust, no demand.
        z = ZeroWhenNegative(ZeroWhenRounding(z));
        // These use the same thrust forms as the full wall, with the joint depth z in place of H1.
        const double pqlhc = Kab_ * ql * z * cosI;
        const double pqdhc = Kab_ * qd * z * cosI;
        const double psh = 0.5 * Kab_ * gamma_b * Sq(z) * cosI;
        AddCalc(56, "", pqlhc, false, -1, course);
        AddCalc(57, "", pqdhc, false, -1, course);
        AddCalc(55, "", psh, false, -1, course);
        // The weight of the units above the joint. For example, z 1.2, gamma_c 22 and Wu 0.6 give
        // n = 15.84.
        const double n = z * gamma_c * Wu;
        double ratio[2];
        for (int i = 0; i < 2; ++i) {
            const TGravityCombination& c = comb[i];
            const double ps = psh * c.ffse + pqlhc * c.fqb + pqdhc * c.fdb;
            // The joint capacity is friction on n plus the intercept au, capped by amax, with both
            // divided by fmsPhi.
            const double cap = SmallestOf((std::tan(lamda_u) * n + au) / c.fmsPhi, amax / c.fmsPhi);
            ratio[i] = CapacityOverDemand(cap, ps);
            AddCalc(58 + i, i == 0 ? "CDRisAci" : "CDRisBci", ps, false, -1, course);
        }
        // Lines and tests carry the course number, so each joint gets its own result.
        AddCalc(60, "CDRisAci", ratio[0], false, -1, course);
        AddCalc(61, "CDRisBci", ratio[1], false, -1, course);
        AddTestResult(atConventional, "Internal", "CDRisAci", ratio[0], false, -1, course);
        AddTestResult(atConventional, "Internal", "CDRisBci", ratio[1], false, -1, course);
    }
}

// The seismic thrust, sliding and overturning of the whole column. Returns
// the seismic coefficient, which the shear between courses takes up again.
double TBS8006Analysis::CheckSeismicGravity(double& motcs, const std::string& noValue) {
    const double cosI = std::cos(betaI);
    // The inertia of the column is Khext_ times the unfactored weight V1, under FffEQ.
    const double pirc = Khext_ * Wu * H1 * gamma_c * FffEQ;
    AddCalc(175, "", pirc, true, -1, 0);
    // The seismic angle atan(Khext_), in degrees.
    AddCalc(204, "", std::atan(Khext_) * kDeg, true, -1, 0);
    // The seismic resistance uses the unfactored weight V1 and the A and B soil factors, so it
    // does not depend on the coefficient.
    const double rrA = std::tan(phi_p) / FfmsPhiA * V1 + cPf / FfmscA * Wu;
    const double rrB = std::tan(phi_p) / FfmsPhiB * V1 + cPf / FfmscB * Wu;
    // The seismic resisting moment takes no weight factor.
    const double mrescs = Wu / 2 * Ww;
    // Without a coefficient, only the resistance and the resisting moment, which don't need it,
    // are recorded. The sliding and overturning tests report the reason, and NaN goes back to the
    // caller.
    if (!noValue.empty()) {
        AddCalc(179, "CDRsl1csA", rrA, true, -1, 0);
        AddCalc(180, "CDRsl1csB", rrB, true, -1, 0);
        AddNoValueResult(atConventional, "External", "CDRsl1csA", noValue, true, -1, 0);
        AddNoValueResult(atConventional, "External", "CDRsl1csB", noValue, true, -1, 0);
        AddCalc(184, "CDRotcs", mrescs, true, -1, 0);
        AddNoValueResult(atConventional, "External", "CDRotcs", noValue, true, -1, 0);
        motcs = kNaN;
        return kNaN;
    }
    const double kaec = MononobeOkabe();
    AddCalc(176, "", kaec, true, -1, 0);
    const double paec = 0.5 * kaec * gamma_b * Sq(H1) * FffEQ;
    AddCalc(177, "", paec, true, -1, 0);
    // The seismic driving force is half the horizontal part of the seismic thrust, plus the static
    // earth and dead surcharge thrusts and the inertia. The live surcharge pqlh is not part of it.
    const double thfc = 0.5 * paec * cosI + ph + pqdh + pirc;
    AddCalc(178, "", thfc, true, -1, 0);

    AddCalc(179, "CDRsl1csA", rrA, true, -1, 0);
    AddCalc(180, "CDRsl1csB", rrB, true, -1, 0);
    const double slA = CapacityOverDemand(rrA, thfc);
    const double slB = CapacityOverDemand(rrB, thfc);
    AddCalc(181, "CDRsl1csA", slA, true, -1, 0);
    AddCalc(182, "CDRsl1csB", slB, true, -1, 0);
    AddTestResult(atConventional, "External", "CDRsl1csA", slA, true, -1, 0);
    AddTestResult(atConventional, "External", "CDRsl1csB", slB, true, -1, 0);

    // The surcharges that tip the wall statically tip it in an earthquake
    // too; the dead one pushes on it in the seismic sliding as well.
    motcs = 0.5 * paec * cosI * 0.6 * H1 + H1 / 3 * ph + H1 / 2 * Kab_ * ql * H1 * cosI +
            H1 / 2 * Kab_ * qd * H1 * cosI + H1 / 2 * pirc;
    // motcs puts the seismic thrust term at 0.6 · H1, the static earth thrust at H1/3, and the
    // surcharges and inertia at H1/2. With H1 3, those arms are 1.8, 1 and 1.5.
    const double ot = CapacityOverDemand(mrescs, motcs);
    AddCalc(183, "CDRotcs", motcs, true, -1, 0);
    AddCalc(184, "CDRotcs", mrescs, true, -1, 0);
    AddCalc(185, "CDRotcs", ot, true, -1, 0);
    AddTestResult(atConventional, "External", "CDRotcs", ot, true, -1, 0);
    // The coefficient is handed back for the course shear.
    return kaec;
}

// The eccentricity takes the seismic pass's own overturning moment, as the
// static bearing takes the static one: the seismic thrust and the inertia
// move the resultant too.
void TBS8006Analysis::CheckSeismicGravityBearing(double motcs, const std::string& noValue) {
    const TWall& wall = *Wall();
    // Without a coefficient motcs is NaN, so the bearing tests report the reason and no lines are
    // written. The short-term test is reported only when the wall asks for short-term checks.
    if (!noValue.empty()) {
        if (wall.BSShortterm()) AddNoValueResult(atConventional, "External", "CDRbccseisst", noValue, true, -1, 0);
        AddNoValueResult(atConventional, "External", "CDRbccseislt", noValue, true, -1, 0);
        return;
    }
    const double bPrime = wall.BaseThickness() + Wu;
    // The eccentricity is the seismic overturning moment divided by the unfactored weight V1.
    const double ec = motcs / V1;
    // The same clamp as in the static bearing: a width of 0 or less becomes 0 and fails through
    // BearingRatio.
    double b2 = bPrime - 2 * ec;
    const bool noWidth = b2 <= 0;
    if (noWidth) b2 = 0;
    const double qrc = noWidth ? 0.0 : V1 / b2;
    if (wall.BSShortterm()) {
        // The short-term capacity is divided by FfmsbcEQ, while the long-term one below takes no
        // factor.
        const double qult = noWidth ? 0.0 : (cuf * Nc + 0.5 * b2 * gamma_f * Ngamma) / FfmsbcEQ;
        const double ratio = BearingRatio(CapacityOverDemand(qult, qrc), b2);
        AddCalc(188, "CDRbccseisst", qult, true, -1, 0);
        AddCalc(190, "CDRbccseisst", ratio, true, -1, 0);
        AddTestResult(atConventional, "External", "CDRbccseisst", ratio, true, -1, 0);
    }
    const double qult = noWidth ? 0.0 : cPf * Nc + 0.5 * b2 * gamma_f * Ngamma;
    const double ratio = BearingRatio(CapacityOverDemand(qult, qrc), b2);
    AddCalc(189, "CDRbccseislt", qult, true, -1, 0);
    AddCalc(191, "CDRbccseislt", ratio, true, -1, 0);
    AddTestResult(atConventional, "External", "CDRbccseislt", ratio, true, -1, 0);
}

void TBS8006Analysis::CheckSeismicCourseShear(double kaec, const std::string& noValue) {
    const TWallPanel& panel = *Panel();
    const double cosI = std::cos(betaI);
    const int courses = panel.TotalCourses();
    for (int course = 1; course <= courses; ++course) {
        double z = H1 - panel.ElevationAt(course);
        if (AboveTheTop(z)) continue;
        z = ZeroWhenNegative(ZeroWhenRounding(z));
        // The seismic thrust over the depth z, from kaec. It is NaN when the coefficient has no
        // value.
        const double paecsli = 0.5 * kaec * gamma_b * Sq(z) * FffEQ;
        const double pqdhc = Kab_ * qd * z * cosI;
        const double psh = 0.5 * Kab_ * gamma_b * Sq(z) * cosI;
        // The inertia of the units above the joint.
        const double pircsli = z * Wu * gamma_c * Khext_ * FffEQ;
        // This is built the same way as thfc for the whole column, again without the live
        // surcharge.
        const double thf = 0.5 * paecsli * cosI + psh + pqdhc + pircsli;
        // The capacity is as in the static joint check, but not divided by fmsPhi.
        const double cap = SmallestOf(std::tan(lamda_u) * z * gamma_c * Wu + au, amax);
        // The seismic thrust line is written only with a valid coefficient. The thrusts that don't
        // need it are recorded either way.
        if (noValue.empty()) AddCalc(192, "CDRiscseisi", paecsli, true, -1, course);
        AddCalc(57, "CDRiscseisi", pqdhc, true, -1, course);
        AddCalc(55, "CDRiscseisi", psh, true, -1, course);
        AddCalc(193, "CDRiscseisi", pircsli, true, -1, course);
        // Without a coefficient, the joint reports the reason and skips its total and ratio.
        if (!noValue.empty()) {
            AddNoValueResult(atConventional, "Internal", "CDRiscseisi", noValue, true, -1, course);
            continue;
        }
        AddCalc(194, "CDRiscseisi", thf, true, -1, course);
        const double ratio = CapacityOverDemand(cap, thf);
        AddCalc(196, "CDRiscseisi", ratio, true, -1, course);
        AddTestResult(atConventional, "Internal", "CDRiscseisi", ratio, true, -1, course);
    }
}

} // namespace kelto
