// The BS 8006 engine: construction, factors, Initialize, the shared
// coefficients and failure planes, the class functions and the predicates.

#include "analysis/bs8006/bs8006_analysis.h"

#include <cmath>
#include <string_view>

#include "analysis/bs8006/bs8006_formulas.h"
#include "analysis/bs8006/bs8006_glossary.h"
#include "analysis/nan_safe.h"
#include "analysis/seismic_coefficient.h"
#include "analysis/slope_limit.h"
#include "analysis/surcharge_cover.h"
#include "domain/catalogue/input_ranges.h"
#include "domain/support/missing_criterion.h"
#include "domain/project/analysis_result.h"
#include "domain/project/layer.h"
#include "domain/support/srw_const.h"
#include "domain/catalogue/standard.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto {

using bs8006::kDeg;
using bs8006::kPi;
using bs8006::Sq;

namespace {

// Degrees times kRad gives radians; every angle read from the wall or its soils is converted with
// it before any trigonometry.
constexpr double kRad = kPi / 180.0;

// True only when text begins with prefix, because rfind starting at position 0 can only match
// there.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

double HeightBelowCoping(const TWallPanel& panel, const TWall& wall, const TWallSRWUnit& unit) {
    // Example: a 3.0 panel with a 0.2 coping gives 2.8, unless the wall counts the coping inside
    // the panel height.
    return wall.CopingInHeight() ? panel.Height() : panel.Height() - unit.CopingHeight();
}

} // namespace

// The engine carries the BS 8006 registration and its glossary. The standard is registered in the
// database at construction, and the returned record is discarded.
TBS8006Analysis::TBS8006Analysis() : TAnalysisEngine(&BS8006Registration(), std::make_shared<TBS6000Glossary>()) {
    RegisterStandard();
}

TBS8006Analysis::~TBS8006Analysis() = default;

// ---------------------------------------------------------------------------
// Factors

double TBS8006Analysis::FactorOrDefault(const TWall& wall, const char* term) const {
    // The wall's own bound factor wins over the standard's default, and the common analysis type
    // is searched before the reinforced one at each stage. A term found in neither throws
    // TMissingCriterion.
    for (EAnalysisType at : {atCommon, atReinforced})
        if (const auto& wc = BoundFactor(wall, at, "", term)) return wc->TestValue();
    for (EAnalysisType at : {atCommon, atReinforced})
        if (const TCriteriaRegistration* row = FindRegistration(BS8006Registration(), at, "", term)) return row->Value;
    throw TMissingCriterion(std::string(term));
}

void TBS8006Analysis::LoadFactors(const TWall& wall) {
    // Factors a recorded check divides by, refused up front by their row of
    // the table of ranges: the wall's own or the standard's default.
    for (const std::string_view term : DividingFactors()) {
        // Each dividing factor is vetted before any field is assigned, so a refused value throws
        // before LoadFactors changes the engine.
        const std::string name(term);
        if (auto refusal = StoredDividingFactorRefusal(term, FactorOrDefault(wall, name.c_str())))
            throw TInputRefused(std::move(*refusal));
    }
    struct TSlot {
        const char* term;
        double TBS8006Analysis::*field;
    };
    // Each row maps a criterion term to the member it fills, so a new factor needs one row here
    // and one field in the header.
    static constexpr TSlot slots[] = {
        {"fn2", &TBS8006Analysis::Ffn2},         {"fn3", &TBS8006Analysis::Ffn3},
        {"fmsΦA", &TBS8006Analysis::FfmsPhiA},   {"fmsΦB", &TBS8006Analysis::FfmsPhiB},
        {"fmsΦC", &TBS8006Analysis::FfmsPhiC},   {"fmscA", &TBS8006Analysis::FfmscA},
        {"fmscB", &TBS8006Analysis::FfmscB},     {"fmscC", &TBS8006Analysis::FfmscC},
        {"fmscuA", &TBS8006Analysis::FfmscuA},   {"fmscuB", &TBS8006Analysis::FfmscuB},
        {"fmscuC", &TBS8006Analysis::FfmscuC},   {"fsA", &TBS8006Analysis::FfsA},
        {"fsB", &TBS8006Analysis::FfsB},         {"fsC", &TBS8006Analysis::FfsC},
        {"fpA", &TBS8006Analysis::FfpA},         {"fpB", &TBS8006Analysis::FfpB},
        {"fpC", &TBS8006Analysis::FfpC},         {"fmsbcA", &TBS8006Analysis::FfmsbcA},
        {"fmsbcB", &TBS8006Analysis::FfmsbcB},   {"ffsrA", &TBS8006Analysis::FffsrA},
        {"ffsrB", &TBS8006Analysis::FffsrB},     {"ffsrC", &TBS8006Analysis::FffsrC},
        {"ffsbA", &TBS8006Analysis::FffsbA},     {"ffsbB", &TBS8006Analysis::FffsbB},
        {"ffsbC", &TBS8006Analysis::FffsbC},     {"ffseA", &TBS8006Analysis::FffseA},
        {"ffseB", &TBS8006Analysis::FffseB},     {"ffseC", &TBS8006Analysis::FffseC},
        {"fqoA", &TBS8006Analysis::FfqoA},       {"fqoB", &TBS8006Analysis::FfqoB},
        {"fqoC", &TBS8006Analysis::FfqoC},       {"fqbA", &TBS8006Analysis::FfqbA},
        {"fqbB", &TBS8006Analysis::FfqbB},       {"fqbC", &TBS8006Analysis::FfqbC},
        {"fdoA", &TBS8006Analysis::FfdoA},       {"fdoB", &TBS8006Analysis::FfdoB},
        {"fdoC", &TBS8006Analysis::FfdoC},       {"fdbA", &TBS8006Analysis::FfdbA},
        {"fdbB", &TBS8006Analysis::FfdbB},       {"fdbC", &TBS8006Analysis::FfdbC},
        {"ffbr1A", &TBS8006Analysis::Fffbr1A},   {"ffbr1B", &TBS8006Analysis::Fffbr1B},
        {"ffbr1C", &TBS8006Analysis::Fffbr1C},   {"ffsbr2A", &TBS8006Analysis::Fffsbr2A},
        {"ffsbr2B", &TBS8006Analysis::Fffsbr2B}, {"ffsbr2C", &TBS8006Analysis::Fffsbr2C},
        {"ffcA", &TBS8006Analysis::FffcA},       {"ffcB", &TBS8006Analysis::FffcB},
        {"ffcC", &TBS8006Analysis::FffcC},       {"fqbv1A", &TBS8006Analysis::Ffqbv1A},
        {"fqbv1B", &TBS8006Analysis::Ffqbv1B},   {"fqbv2A", &TBS8006Analysis::Ffqbv2A},
        {"fqbv2B", &TBS8006Analysis::Ffqbv2B},   {"fqbr1A", &TBS8006Analysis::Ffqbr1A},
        {"fqbr1B", &TBS8006Analysis::Ffqbr1B},   {"fqbr2A", &TBS8006Analysis::Ffqbr2A},
        {"fqbr2B", &TBS8006Analysis::Ffqbr2B},   {"fqTA", &TBS8006Analysis::FfqTA},
        {"fqTB", &TBS8006Analysis::FfqTB},       {"ffEQ", &TBS8006Analysis::FffEQ},
        {"fmsbcEQ", &TBS8006Analysis::FfmsbcEQ}, {"ffscombEQ", &TBS8006Analysis::FffscombEQ},
    };
    for (const TSlot& s : slots) this->*s.field = FactorOrDefault(wall, s.term);
    // Unlike the other factors, DFRc has no standard default: CoverageRatio reads only the wall's
    // reinforced "RC" row and gives 1.0 without it.
    DFRc = CoverageRatio(wall);
}

double TBS8006Analysis::CoverageRatio(const TWall& wall) const {
    const auto& rc = BoundFactor(wall, atReinforced, "", "RC");
    return rc ? rc->TestValue() : 1.0;
}

// ---------------------------------------------------------------------------
// Initialize

TBS8006Analysis::TGeometry TBS8006Analysis::GeometryOf(TWallPanel& panel) {
    const TWall& wall = RequireWall(panel);
    const TWallSRWUnit& unit = RequireFacingUnit(wall);
    // GeometryOf reads only the panel and its wall, so CriticalFailurePlane can use it without a
    // prior Initialize.
    TGeometry g;
    g.H1 = HeightBelowCoping(panel, wall, unit);
    g.beta = panel.UpperSlopeAngle() * kRad;
    // The crest offset is meaningful only with an upper slope; a level top keeps it 0.
    g.boffset = g.beta > 0 ? panel.UpperSlopeCrest() : 0.0;
    const TSlopeRise rise = SlopeRise(g.H1, g.beta, g.boffset);
    g.hmaxint = rise.MaxRise;
    g.hs = rise.Rise;
    g.betaI = rise.Equivalent;
    // The block length is the first layer's width, or the unit depth when the panel has no layers.
    g.L = panel.Layers().empty() ? unit.Depth() : panel.Layers()[0]->Width();
    // The slope starts at the back of the facing units at the top, as the
    // section draws it, and its crest counts from there: over the block it
    // rises only behind the units, to hh at the block's back.
    g.hh = std::tan(g.beta) * BehindUnits(g.L, unit.Depth());
    // Ht takes the lower of the two rises. Example: H1 = 3, hh = 0.5, hs = 0.8 gives Ht = 3.5.
    g.Ht = SmallestOf(g.H1 + g.hh, g.H1 + g.hs);
    g.phi_r = RequireWallSoil(wall, "REINFORCED").FrictionAngle() * kRad;
    g.phi_b = RequireWallSoil(wall, "RETAINED").FrictionAngle() * kRad;
    // Example: reinforced 34° and retained 30° give an interface angle of 30°.
    g.delta_e = SmallestOf(g.phi_r, g.phi_b);
    return g;
}

void TBS8006Analysis::Initialize(TWallPanel& apnl) {
    // Every input is checked before the panel's results are cleared, so a
    // refused panel keeps what it had.
    RequireSoundPanel(apnl, Code());
    TWall& wall = RequireWall(apnl);
    const TWallSRWUnit& unit = RequireFacingUnit(wall);
    const TWallSoil& reinforced = RequireWallSoil(wall, "REINFORCED");
    const TWallSoil& retained = RequireWallSoil(wall, "RETAINED");
    const TWallSoil& foundation = RequireWallSoil(wall, "FOUNDATION");
    const TWallSoil& base = RequireWallSoil(wall, "BASE");
    // Requires a reinforcement product on every layer before anything is bound.
    for (std::size_t j = 0; j < apnl.Layers().size(); ++j) RequireWallReinforcement(apnl, static_cast<int>(j));
    LoadFactors(wall);
    const TGeometry g = GeometryOf(apnl);

    RequireLayersInOrderToAnalyse(apnl);
    // Binding happens only after every Require check and LoadFactors have passed.
    BindPanel(apnl);

    Hu = unit.Height();
    Hcu = unit.CopingHeight();
    Wu = unit.Depth();
    Lu = unit.Width();
    Gu = unit.CenterOfGravity();
    omegaface = unit.Batter() * kRad;
    // A batter of 20° or less counts as vertical. Example: a batter of 10° gives omega 0 and theta
    // π/2, while 25° gives theta = 115° in radians.
    omega = unit.Batter() > 20 ? omegaface : 0.0;
    theta = kPi / 2 + omega;
    gamma_c = unit.Weight();
    BlockUnit = unit.UnitType() == utBlock;
    phi_r = reinforced.FrictionAngle() * kRad;
    phi_b = retained.FrictionAngle() * kRad;
    phi_f = foundation.FrictionAngle() * kRad;
    phi_l = base.FrictionAngle() * kRad;
    gamma_r = reinforced.UnitWeight();
    gamma_b = retained.UnitWeight();
    gamma_f = foundation.UnitWeight();
    au = unit.ShearCapacity();
    amax = unit.MaxShearCapacity();
    lamda_u = unit.ShearAngle() * kRad;

    // Example: φ_f = 30° gives Nq ≈ 18.40, Nc ≈ 30.14 and Ngamma ≈ 22.40.
    Nq = std::exp(kPi * std::tan(phi_f)) * Sq(std::tan(kPi / 4 + phi_f / 2));
    // At φ = 0 the formula is 0/0; its limit is π + 2.
    Nc = phi_f == 0 ? kPi + 2 : (Nq - 1) / std::tan(phi_f);
    Ngamma = 2 * (Nq + 1) * std::tan(phi_f);

    H1 = g.H1;
    Hc = apnl.Hemb();
    beta = g.beta;
    boffset = g.boffset;
    hmaxint = g.hmaxint;
    hs = g.hs;
    betaI = g.betaI;
    // Ww is the facing's weight per metre of wall: height × unit weight × depth.
    Ww = H1 * gamma_c * Wu;
    // Loads farther than twice H1 are dropped. Example: with H1 = 3, an offset of 6.5 drops the
    // load, while exactly 6 keeps it.
    qd = apnl.DeadOffset() > 2 * H1 ? 0.0 : apnl.DeadLoad();
    ql = apnl.LiveOffset() > 2 * H1 ? 0.0 : apnl.LiveLoad();
    Khint = GetkhInt(wall);
    // Both seismic inclinations follow from their coefficients as atan(k).
    Khext_ = GetkhExt(wall);
    theta_e = std::atan(Khext_);
    theta_i = std::atan(Khint);
    delta_e = g.delta_e;
    // p is the wall friction taken as two thirds of the reinforced soil's angle.
    p = 2.0 / 3.0 * phi_r;
    L = g.L;
    hh = g.hh;
    // The block weighs over its own length: soil beyond it, out to a
    // nominal 3 m, is not in the block.
    B = L;
    // The live load rides on the level ground behind the crest, which
    // counts from the back of the facing units: a crest beyond the block
    // leaves none of it on the block. An endless slope has no level ground
    // to carry it: it stands where the farthest crest puts it, behind the
    // block, and its weight holds nothing down.
    if (beta > 0)
        L1 = boffset == 0 ? 0.0 : ZeroWhenNegative(BehindUnits(L, Wu) - boffset);
    else
        L1 = L;
    bext = betaI;
    // bext takes the equivalent slope betaI, not the raw upper slope beta.
    gamma = Sq(1 + std::sqrt(std::sin(phi_b + delta_e) * std::sin(phi_b - bext) /
                             (std::sin(theta - delta_e) * std::sin(theta + bext))));
    // Example: φ_b = 30° gives tan²(30°) = 1/3.
    const double kabLevel = Sq(std::tan(kPi / 4 - phi_b / 2));
    // Coulomb's coefficient with the interface friction can fall below
    // Rankine's for level ground on a slope of a few millimetres; a slope
    // never pushes less than level ground.
    if (beta == 0)
        Kab_ = kabLevel;
    else
        Kab_ = LargestOf(Sq(std::sin(theta + phi_b)) / (Sq(std::sin(theta)) * std::sin(theta - delta_e) * gamma),
                         kabLevel);
    Ht = g.Ht;
    // The combination A soil factor multiplies the angles directly, in radians.
    phirf = phi_r * FfmsPhiA;
    phibf = phi_b * FfmsPhiA;
    phiff = phi_f * FfmsPhiA;
    cPr = reinforced.Cohesion();
    cPf = foundation.Cohesion();
    cur = reinforced.BSCohesion();
    cuf = foundation.BSCohesion();

    // Angles go back to degrees for display. Every line is recorded as non-seismic, with layer -1
    // and course 0.
    const struct {
        int eq;
        double value;
    } lines[] = {
        {19, phirf * kDeg}, {20, phibf * kDeg},
        {21, phiff * kDeg}, {5, H1},
        {10, hh},           {8, hs},
        {9, hmaxint},       {11, B},
        {12, betaI * kDeg}, {13, ql},
        {14, qd},           {17, delta_e * kDeg},
        {18, p * kDeg},     {22, bext * kDeg},
        {23, Kab_},         {6, Ht},
    };
    for (const auto& line : lines) AddCalc(line.eq, "", line.value, false, -1, 0);
}

void TBS8006Analysis::AddCalc(int eqnum, const std::string& term, double value, bool seismic, int layer, int course) {
    // Nothing is recorded when detailed calculations are off, so callers may call this
    // unconditionally. An empty term records no factor with the line.
    if (!IncludeDetailedCalcs()) return;
    const auto wc = term.empty() ? nullptr : Wall()->FindFactor(term);
    AddCalcDetail(eqnum, wc.get(), value, seismic, layer, course);
}

// ---------------------------------------------------------------------------
// Coefficients and failure planes

double TBS8006Analysis::GetkhExt(const TWall& wall) const {
    const double a = wall.SeismicPeakAccel();
    const double d = wall.SeismicDeflectAmount() * 39.37;
    // With a deflection the coefficient is reduced. Example: a = 0.3 with a scaled d of 2 gives
    // 0.74 × 0.3 × 0.15^0.25 ≈ 0.138. Without a deflection it is a/2 = 0.15.
    if (d > 0) return 0.74 * a * std::pow(a / d, 0.25);
    return a / 2;
}

double TBS8006Analysis::GetkhInt(const TWall& wall) const { return AmplifiedAcceleration(wall.SeismicPeakAccel()); }

void TBS8006Analysis::CalcKaRein() {
    // A vertical face uses the Rankine form; for example φ_r = 30° gives 1/3. A battered face uses
    // the inclined-wall form with the face angle theta.
    if (theta * kDeg == 90)
        FKaint = Sq(std::tan(kPi / 4 - phi_r / 2));
    else
        FKaint =
            Sq(std::sin(theta + phi_r)) / (std::pow(std::sin(theta), 3) * Sq(1 + std::sin(phi_r) / std::sin(theta)));
}

double TBS8006Analysis::CriticalFailurePlane(cfpType cfp, TWallPanel& apanel) {
    // The guard wraps the whole computation, including the Require calls and GeometryOf.
    TFloatingPointGuard guard;
    const TWall& wall = RequireWall(apanel);
    const double w = RequireFacingUnit(wall).Batter() * kRad;
    const TGeometry g = GeometryOf(apanel);
    double phi = 0, delta = 0, b = 0;
    switch (cfp) {
    case cfpConventional: {
        phi = RequireWallSoil(wall, "RETAINED").FrictionAngle() * kRad;
        delta = 2.0 / 3.0 * phi;
        b = apanel.UpperSlopeAngle() * kRad;
        if (b > 0) {
            const double height = apanel.Height();
            const double c = apanel.UpperSlopeCrest() != 0 ? apanel.UpperSlopeCrest() : 2 * height;
            // Since g.beta equals b here, this flattens b only for a crest nearer than 2H.
            // Example: H = 3, crest 2, b = 20° gives atan(0.728 / 6) ≈ 6.9°.
            if (std::tan(b) * c < 2 * height * std::tan(g.beta)) b = std::atan(std::tan(b) * c / (2 * height));
        }
        break;
    }
    case cfpInternal:
        phi = g.phi_r;
        delta = 2.0 / 3.0 * phi;
        b = g.betaI;
        break;
    case cfpExternal:
        phi = g.phi_r;
        delta = g.delta_e;
        b = g.beta;
        if (g.beta != 0 && apanel.UpperSlopeCrest() != 0) {
            // A rise that does not clear hh leaves the slope out. A rise beyond hmaxint keeps the
            // full slope. Between the two, the angle is the extra rise over Ht + hh.
            if (g.hs <= g.hh)
                b = 0;
            else if (g.hs > g.hmaxint)
                b = g.beta;
            else
                b = std::atan((g.hs - g.hh) / (g.Ht + g.hh));
        }
        // b is checked against phi before the closing formula takes tan(phi - b).
        RequireSlopeNotSteeperThan(phi, b);
        break;
    }
    const double t = std::tan(phi - b);
    const double k = 1 / std::tan(phi + w);
    const double m = std::tan(delta - w);
    // The plane angle is phi plus a closed-form correction built from the face batter w, the
    // interface angle delta and the slope b.
    return phi + std::atan((-t + std::sqrt(t * (t + k) * (1 + m * k))) / (1 + m * (t + k)));
}

// ---------------------------------------------------------------------------
// Class functions

double TBS8006Analysis::CalculateLTDS(const TWallReinforcement& wr, bool /*nocreep*/) const {
    const double f = wr.bsRFw() * wr.Durability() * wr.InstallDamage() * wr.Creep() * wr.bsfs();
    // Tult is divided by the product of the five reduction factors, and a zero product returns
    // Tult undivided. Example: 100 over 1.1 × 1.0 × 1.1 × 1.5 × 1.3 gives ≈ 42.4. nocreep is
    // ignored.
    return f != 0 ? wr.Tult() / f : wr.Tult();
}

double TBS8006Analysis::CalcTConn(TLayer& layer) const {
    TFloatingPointGuard guard;
    // Both the panel and the product are required; a missing one throws TInputRefused.
    if (!layer.WallPanel()) throw TInputRefused("The reinforcement layer belongs to no panel");
    const TWallPanel& panel = *layer.WallPanel();
    const TWall& wall = RequireWall(panel);
    const TWallSRWUnit& unit = RequireFacingUnit(wall);
    if (!layer.WallReinforcement()) throw TInputRefused("The reinforcement layer has no reinforcement product");
    const TWallReinforcement& wr = *layer.WallReinforcement();
    // n is the facing weight above the layer: the height below the coping less the layer
    // elevation, times unit depth and weight.
    const double n = (HeightBelowCoping(panel, wall, unit) - layer.Elevation()) * unit.Depth() * unit.Weight();
    const double a1 = wr.MinConnectCapacity(), n1 = wr.LoadIP1(), n2 = wr.LoadIP2();
    const double c = wr.ConnectCapacity(), cmax = wr.MaxConnectCapacity();
    const double lambda1 = std::atan((c - a1) / n1);
    // Equal loads n1 and n2 make the second slope 0, so capacity stays at c above n1.
    const double lambda2 = n1 != n2 ? std::atan((cmax - c) / (n2 - n1)) : 0.0;
    if (n > n1) return n * std::tan(lambda2) + (c - n1 * std::tan(lambda2));
    // The capacity is bilinear. Example: a1 = 5, c = 10, n1 = 20, cmax = 15, n2 = 40 gives 7.5 at
    // n = 10 and 12.5 at n = 30.
    return a1 + n * std::tan(lambda1);
}

// ---------------------------------------------------------------------------
// Predicates

namespace {

const std::string& TermOf(const TCriteria* c) {
    // A shared empty term lets each predicate return false for a row with no criteria, with no
    // null check of its own.
    static const std::string none;
    return c ? c->Term() : none;
}

} // namespace

bool TBS8006Analysis::IsEmpirical(const TBaseAnalysisResult& tr) const {
    const TCriteria* c = CriteriaOf(tr);
    return c && c->CriteriaType() == ctEmpirical;
}

bool TBS8006Analysis::IsCrestToppling(const TBaseAnalysisResult& tr) const {
    // Crest toppling rows are kept out of IsExternal.
    return StartsWith(TermOf(CriteriaOf(tr)), "CDRct");
}

bool TBS8006Analysis::IsExternal(const TBaseAnalysisResult& tr) const {
    const std::string& term = TermOf(CriteriaOf(tr));
    return StartsWith(term, "CDRsl") || StartsWith(term, "CDRot") || StartsWith(term, "CDRbc");
}

bool TBS8006Analysis::IsInternal(const TBaseAnalysisResult& tr) const {
    // Rupture rows are internal only through this prefix; no other predicate here names it.
    return IsInternalSliding(tr) || IsPullout(tr) || StartsWith(TermOf(CriteriaOf(tr)), "CDRrupt");
}

bool TBS8006Analysis::IsInternalSliding(const TBaseAnalysisResult& tr) const {
    return StartsWith(TermOf(CriteriaOf(tr)), "CDRintsl");
}

bool TBS8006Analysis::IsPullout(const TBaseAnalysisResult& tr) const {
    return StartsWith(TermOf(CriteriaOf(tr)), "CDRpo");
}

bool TBS8006Analysis::IsGeoInternal(const TBaseAnalysisResult& tr) const {
    // Connection strength and tensile overstress make up the geosynthetic group.
    return IsConnectionStrength(tr) || IsTensileOverstress(tr);
}

bool TBS8006Analysis::IsConnectionStrength(const TBaseAnalysisResult& tr) const {
    return StartsWith(TermOf(CriteriaOf(tr)), "CDRcs");
}

bool TBS8006Analysis::IsTensileOverstress(const TBaseAnalysisResult& tr) const {
    return StartsWith(TermOf(CriteriaOf(tr)), "CDRto");
}

// Reports success without recording any row.
bool TBS8006Analysis::CalcSeismicCrestToppling(bool /*noreport*/) { return true; }

} // namespace kelto
