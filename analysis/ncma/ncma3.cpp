#include "analysis/ncma/ncma3.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "analysis/nan_safe.h"
#include "analysis/ncma/ncma_glossary.h"
#include "analysis/surcharge_cover.h"
#include "analysis/seismic_coefficient.h"
#include "domain/project/analysis_result.h"
#include "domain/project/layer.h"
#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/support/srw_const.h"
#include "domain/catalogue/standard.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kHalfPi = std::numbers::pi / 2.0;

const TAnalysisTypeRegistration kTypes[] = {
    {atConventional, "Conventional Analysis"},
    {atReinforced, "Reinforced Analysis"},
};

// The stored descriptions keep their historical spelling ("Stabilty"):
// reports and other installations match rows by them.
const TCriteriaRegistration kCriteria[] = {
    {ctEmpirical, atCommon, false, "", "Hemb", "Minimum Embedment %", 0.1, ">=", mcnop, mkAlways},
    {ctEmpirical, atCommon, false, "", "Hemb2", "Minimum Embedment % over 18.4\xC2\xB0 toe", 0.1428, ">=", mcnop,
     mkNever},
    {ctEmpirical, atCommon, false, "", "MinHemb", "Minimum Embedment", 0.152399, ">=", mcmeter, mkNever},
    {ctAnalysis, atConventional, false, "External", "FSsl", "Base Sliding", 1.5, ">=", mcnop, mkPlainColumn},
    {ctAnalysis, atConventional, false, "External", "FSbc", "Bearing Capacity", 1.5, ">=", mcnop, mkPlainColumn},
    {ctAnalysis, atConventional, false, "External", "FSot", "Overturning", 2.0, ">=", mcnop, mkPlainColumn},
    {ctAnalysis, atConventional, false, "Internal", "FSsc", "Shear Capacity", 1.5, ">=", mcnop, mkPlainColumn},
    {ctAnalysis, atConventional, false, "Stability", "FSics", "Internal Compound Stabilty", 1.5, ">=", mcnop,
     mkStabilitySearch},
    {ctAnalysis, atConventional, true, "External", "FSslseismic", "Base Sliding", 1.1, ">=", mcnop, mkPlainColumn},
    {ctAnalysis, atConventional, true, "External", "FSbcseismic", "Bearing Capacity", 1.1, ">=", mcnop, mkPlainColumn},
    {ctAnalysis, atConventional, true, "External", "FSotseismic", "Overturning", 1.1, ">=", mcnop, mkPlainColumn},
    {ctAnalysis, atConventional, true, "Internal", "FSscseismic", "Shear Capacity", 1.1, ">=", mcnop, mkPlainColumn},
    {ctAnalysis, atConventional, true, "Stability", "FSicsseismic", "Internal Compound Stabilty", 1.1, ">=", mcnop,
     mkStabilitySearch},
    {ctAnalysis, atReinforced, false, "External", "FSsl", "Base Sliding", 1.5, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "External", "FSbc", "Bearing Capacity", 1.5, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "External", "FSot", "Overturning", 1.5, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Internal", "FSto", "Tensile Overstress", 1.5, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Internal", "FSpo", "Pullout", 1.5, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Internal", "FSsl", "Internal Sliding", 1.5, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, false, "Local", "FScs", "Connection Strength", 1.5, ">=", mcnop, mkBlockFacing},
    {ctAnalysis, atReinforced, false, "External", "FSct", "Crest Toppling", 1.5, ">=", mcnop, mkBlockFacing},
    {ctAnalysis, atReinforced, false, "Stability", "FSics", "Internal Compound Stabilty", 1.3, ">=", mcnop,
     mkStabilitySearch},
    {ctAnalysis, atReinforced, true, "External", "FSslseismic", "Base Sliding", 1.1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "External", "FSbcseismic", "Bearing Capacity", 1.1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "External", "FSotseismic", "Overturning", 1.1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "Internal", "FStoseismic", "Tensile Overstress", 1.1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "Internal", "FSposeismic", "Pullout", 1.1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "Internal", "FSslseismic", "Internal Sliding", 1.1, ">=", mcnop, mkAlways},
    {ctAnalysis, atReinforced, true, "Local", "FScsseismic", "Connection Strength", 1.1, ">=", mcnop, mkBlockFacing},
    {ctAnalysis, atReinforced, true, "External", "FSctseismic", "Crest Toppling", 1.1, ">=", mcnop, mkBlockFacing},
    {ctAnalysis, atReinforced, true, "Stability", "FSicsseismic", "Internal Compound Stabilty", 1.1, ">=", mcnop,
     mkStabilitySearch},
    {ctEmpirical, atReinforced, false, "", "L/H Ratio", "Min. L/H Ratio", 0.6, ">=", mcnop, mkAlways},
    {ctEmpirical, atReinforced, false, "", "L", "Min. Reinforcement Length", 1.219, ">=", mcmeter, mkAlways},
    {ctEmpirical, atReinforced, false, "", "La", "Min. Anchorage Length", 0.30478, ">=", mcmeter, mkAlways},
    {ctEmpirical, atReinforced, false, "", "Rs", "Max. Reinforcement Separation", 0.8128, "<=", mcmeter, mkAlways},
};

const TStandardRegistration kStandard{TNCMA3Analysis::StandardOID,
                                      "NCMA3",
                                      "National Concrete Masonry Association 3rd Edition",
                                      "ncma3.dll",
                                      kTypes,
                                      kCriteria};

// The standard is looked up by its code; an existing one is left exactly as
// it is (start-up fix-ups may have added rows to it).
void RegisterWhenMissing() {
    if (!IOMgr) throw std::logic_error("The NCMA engine needs the database open");
    auto found = IOMgr->QueryOne<TStandard>(TSqlCondition("\"Code\" = ?", {std::string(kStandard.Code)}));
    if (found) return;
    RegisterStandard(kStandard);
}

// The slope geometry of a panel as the analyses see it. Shared by
// Initialize and CriticalFailurePlane so that a failure plane asked for any
// panel matches the one its own analysis uses.
struct TSlopeGeometry {
    double Ht, beta, omega, hmaxint, boffset, hs, LPrime, LDPrime, hbeta, hbetamax, bint;
    double phi_i, phi_r, delta_e;
};

TSlopeGeometry SlopeGeometry(TWallPanel& panel) {
    const TWall& wall = RequireWall(panel);
    const TWallSRWUnit& unit = RequireFacingUnit(wall);
    TSlopeGeometry g{};
    g.phi_i = RequireWallSoil(wall, "REINFORCED").FrictionAngle() * kDeg;
    g.phi_r = RequireWallSoil(wall, "RETAINED").FrictionAngle() * kDeg;
    g.delta_e = g.phi_i < g.phi_r ? g.phi_i : g.phi_r;
    g.omega = unit.Batter() * kDeg;
    g.Ht = panel.Height();
    if (!wall.CopingInHeight()) g.Ht -= unit.CopingHeight();
    g.beta = panel.UpperSlopeAngle() * kDeg;
    const double tb = std::tan(g.beta);
    const double tw = std::tan(g.omega);
    g.hmaxint = 2 * g.Ht * tb;
    const double crest = panel.UpperSlopeCrest();
    g.boffset = g.beta <= 0 ? 0.0 : (crest != 0 ? crest : 2 * g.Ht);
    g.hs = g.beta != 0 ? (crest != 0 ? tb * g.boffset : tb * 2 * g.Ht) : 0.0;
    if (!panel.Layers().empty()) {
        const double sbu = tw * unit.Height();
        g.LPrime = panel.Layers()[0]->Width() - unit.Depth() + sbu;
        g.LDPrime = tb * g.LPrime * tw / (1 - tw * tb);
        g.hbeta = tb * (g.LPrime + g.LDPrime);
        g.hbetamax = tb * (g.LPrime + g.LDPrime + g.Ht + g.hbeta);
    } else {
        g.hbeta = g.boffset;
        g.hbetamax = g.hmaxint;
    }
    if (g.hs >= g.hmaxint || g.boffset <= 0)
        g.bint = g.beta;
    else
        g.bint = NotMoreThan(std::atan(g.hs / (2 * g.Ht)), g.beta);
    return g;
}

// The Coulomb failure plane from the horizontal.
double CoulombPlane(double phi, double delta, double b, double omega) {
    const double t = std::tan(phi - b);
    const double k = 1.0 / std::tan(phi + omega);
    const double g = std::tan(delta - omega);
    return phi + std::atan((-t + std::sqrt(t * (t + k) * (1 + g * k))) / (1 + g * (t + k)));
}

bool Is(std::string_view term, std::string_view a, std::string_view b) { return term == a || term == b; }

std::string_view TermOf(const TCriteria* cri) { return cri ? std::string_view(cri->Term()) : std::string_view(); }

} // namespace

const TStandardRegistration& TNCMA3Analysis::StandardTable() { return kStandard; }

TNCMA3Analysis::TNCMA3Analysis() : TAnalysisEngine(&kStandard, std::make_shared<TNCMAGlossary>()) {
    RegisterWhenMissing();
}

TNCMA3Analysis::~TNCMA3Analysis() = default;

// ---------------------------------------------------------------------------
// Inputs

void TNCMA3Analysis::CheckInputs(const TWallPanel& apnl) const {
    // The message is composed only for a refused value: this runs for every
    // panel of every layout trial.
    const auto finite = [](double v, auto&& name) {
        if (!std::isfinite(v)) RequireFinite(v, name());
    };
    const TWall& wall = RequireWall(apnl);
    const TWallSRWUnit& unit = RequireFacingUnit(wall);
    const char* const uses[] = {"REINFORCED", "RETAINED", "FOUNDATION", "BASE"};
    for (const char* use : uses) {
        const TWallSoil& soil = RequireWallSoil(wall, use);
        const std::pair<double, const char*> values[] = {{soil.UnitWeight(), "unit weight"},
                                                         {soil.Cohesion(), "cohesion"},
                                                         {soil.FrictionFactor(), "friction factor"}};
        for (const auto& value : values)
            finite(value.first, [&] { return std::string("The ") + use + " soil's " + value.second; });
    }
    RequireFinite(unit.Height(), "The facing unit's height");
    RequireFinite(unit.CopingHeight(), "The facing unit's coping height");
    RequireFinite(unit.Depth(), "The facing unit's depth");
    RequireFinite(unit.Width(), "The facing unit's width");
    RequireFinite(unit.CenterOfGravity(), "The facing unit's centre of gravity");
    RequireFinite(unit.Batter(), "The facing unit's batter");
    RequireFinite(unit.Weight(), "The facing unit's weight");
    RequireFinite(unit.ShearCapacity(), "The facing unit's shear capacity");
    RequireFinite(unit.MaxShearCapacity(), "The facing unit's maximum shear capacity");
    RequireFinite(apnl.Height(), "The panel height");
    RequireFinite(apnl.UpperSlopeAngle(), "The upper slope angle");
    RequireFinite(apnl.UpperSlopeCrest(), "The upper slope crest");
    RequireFinite(apnl.DeadLoad(), "The dead load");
    RequireFinite(apnl.DeadOffset(), "The dead load offset");
    RequireFinite(apnl.LiveLoad(), "The live load");
    RequireFinite(apnl.LiveOffset(), "The live load offset");
    RequireFinite(apnl.Hemb(), "The embedment");
    // The gravity wall's seismic reduced mass reads the fill's unit weight
    // even without fill; its depth is read only with it.
    RequireFinite(apnl.ConcreteUnitWeight(), "The concrete unit weight");
    if (apnl.UseConcreteRein()) RequireFinite(apnl.ConcreteDepth(), "The concrete depth");
    RequireFinite(wall.SeismicPeakAccel(), "The seismic peak acceleration");
    RequireFinite(wall.SeismicDeflectAmount(), "The seismic deflection");
    RequireFinite(wall.BaseThickness(), "The base thickness");
    for (std::size_t n = 0; n < apnl.Layers().size(); ++n) {
        const TWallReinforcement& wr = RequireWallReinforcement(apnl, static_cast<int>(n));
        const auto check = [&](double v, const char* what) {
            finite(v, [&] { return "Reinforcement layer " + std::to_string(n + 1) + "'s " + what; });
        };
        check(apnl.Layers()[n]->Width(), "width");
        check(apnl.Layers()[n]->StoredElevation(), "elevation");
        for (const auto& [v, what] : ProductValues(wr)) check(v, what);
        check(wr.MaxShearCapacity(), "maximum shear capacity");
    }
}

double TNCMA3Analysis::CoverageRatio(const TWall& wall) const { return FactorOf(wall, atReinforced, "", "RC", 1.0); }

void TNCMA3Analysis::Initialize(TWallPanel& apnl) {
    RequireSoundPanel(apnl, Code());
    CheckInputs(apnl);
    RequireLayersInOrderToAnalyse(apnl);
    BindPanel(apnl);
    V = TWorking{};
    FLayers.clear();
    for (const auto& layer : apnl.Layers()) FLayers.push_back(layer.get());

    TWall& wall = *Wall();
    const TWallSRWUnit& unit = RequireFacingUnit(wall);
    const TWallSoil& rein = RequireWallSoil(wall, "REINFORCED");
    const TWallSoil& ret = RequireWallSoil(wall, "RETAINED");
    const TWallSoil& fnd = RequireWallSoil(wall, "FOUNDATION");
    const TWallSoil& base = RequireWallSoil(wall, "BASE");

    V.Hu = unit.Height();
    V.Hcu = unit.CopingHeight();
    V.Wu = unit.Depth();
    V.Lu = unit.Width();
    V.Gu = unit.CenterOfGravity();
    V.omega = unit.Batter() * kDeg;
    V.gamma_u = unit.Weight();
    V.phi_i = rein.FrictionAngle() * kDeg;
    V.phi_r = ret.FrictionAngle() * kDeg;
    V.phi_f = fnd.FrictionAngle() * kDeg;
    V.phi_d = base.FrictionAngle() * kDeg;
    V.delta_e = V.phi_i < V.phi_r ? V.phi_i : V.phi_r;
    V.delta_i = 2.0 / 3.0 * V.phi_i;
    const double tw = std::tan(V.omega);
    V.delta_u = tw * V.Hu;
    V.delta_c = apnl.UseConcreteRein() ? V.phi_r : 2.0 / 3.0 * V.phi_r;
    V.gamma_i = rein.UnitWeight();
    V.gamma_r = ret.UnitWeight();
    V.gamma_f = fnd.UnitWeight();
    V.gamma_d = base.UnitWeight();
    V.au = unit.ShearCapacity();
    V.amax = unit.MaxShearCapacity();
    V.lamda_u = unit.ShearAngle() * kDeg;
    V.Nq = std::exp(std::numbers::pi * std::tan(V.phi_f)) * std::pow(std::tan(std::numbers::pi / 4 + V.phi_f / 2), 2);
    // At zero friction the quotient is 0/0; its limit is pi + 2.
    V.Nc = V.phi_f == 0 ? std::numbers::pi + 2 : (V.Nq - 1) / std::tan(V.phi_f);
    V.Ngamma = 2 * (V.Nq + 1) * std::tan(V.phi_f);

    const TSlopeGeometry g = SlopeGeometry(apnl);
    V.Ht = g.Ht;
    V.Ww = V.Ht * V.gamma_u * V.Wu;
    V.beta = g.beta;
    V.hmaxint = g.hmaxint;
    V.qd = V.qdr = apnl.DeadLoad();
    V.ql = apnl.LiveLoad();
    V.boffset = g.boffset;
    V.hs = g.hs;
    V.LsDP = tw * V.hs;
    V.sbu = tw * V.Hu;
    V.LPrime = g.LPrime;
    V.LDPrime = g.LDPrime;
    V.hbeta = g.hbeta;
    V.hbetamax = g.hbetamax;
    V.bint = g.bint;
    V.Khint = GetkhInt(wall);
    V.Khext = GetkhExt(wall);
    V.theta_i = std::atan(V.Khint);
    V.theta_e = std::atan(V.Khext);

    V.deadOffset = apnl.DeadOffset();
    V.liveOffset = apnl.LiveOffset();
    if (V.deadOffset > 2 * V.Ht) V.qd = 0;
    if (V.liveOffset > 2 * V.Ht) V.ql = 0;
    V.crest = apnl.UpperSlopeCrest();
    V.cf = fnd.Cohesion();
    V.muB = base.FrictionFactor();
    V.Hemb = apnl.Hemb();
    V.W0 = FLayers.empty() ? 0.0 : FLayers[0]->Width();
    V.unitType = unit.UnitType();
    V.hasLayers = !FLayers.empty();
    V.seismic = wall.IncludeSeismic();
    // The panel's own copy of the Options' switch: what its run took and
    // stores with its status.
    V.vertical = apnl.IncludeVerticalForces();
    V.copingIn = wall.CopingInHeight();

    SetSlopeAngleExceeded(false);
    V.DFRc = CoverageRatio(wall);
    CalcLoadInfluence();
}

void TNCMA3Analysis::CalcLoadInfluence() {
    const double tb = std::tan(V.beta);
    const double tw = std::tan(V.omega);
    V.hinfl = 2 * (tb * V.Ht / 2 - tw * V.Ht * tb) / (2 - tb);
    V.hdofs = V.beta > 0 ? tb * V.deadOffset : 0.0;
    V.hlofs = V.beta > 0 ? tb * V.liveOffset : 0.0;
    // The 1:2 line runs down toward the face from the load's front edge,
    // which stands the facing unit's depth behind the face at the top. A
    // load of nothing has no edge: its line stays where its offset alone
    // puts it, as a wall without surcharges has always recorded it.
    const auto front = [&](double q, double offset) { return (q > 0 ? V.Wu : 0.0) + LoadStart(offset); };
    V.eqlinf = ZeroWhenNegative(V.Ht - (2 * front(V.ql, V.liveOffset) - V.hlofs) / (1 - 2 * tw));
    V.eqdinf = ZeroWhenNegative(V.Ht - (2 * front(V.qd, V.deadOffset) - V.hdofs) / (1 - 2 * tw));
}

void TNCMA3Analysis::CalcBackSlope() {
    if (V.beta == 0) {
        V.bext = V.beta;
        V.hext = V.Ht;
        V.Lbeta = V.LPrime;
    } else if (V.crest == 0) {
        // The endless slope stands over the back of the zone at hbeta, as a
        // crest beyond reach does: the zone's batter runs up that far and
        // no farther (LsDP, the batter over the slope's influence height,
        // would count more zone, and more dead load on it, than any crest).
        V.bext = V.beta;
        V.hext = V.Ht + V.hbeta;
        V.Lbeta = V.LPrime + V.LDPrime;
    } else if (V.hs <= V.hbeta) {
        V.bext = 0;
        V.hext = V.Ht + V.hs;
        V.Lbeta = V.LPrime + V.LsDP;
    } else if (V.hs <= V.hbetamax) {
        V.bext = std::atan((V.hs - V.hbeta) / (V.Ht + V.hbeta));
        V.hext = V.Ht + V.hbeta;
        V.Lbeta = V.LPrime + V.LDPrime;
    } else if (V.hs > V.hbetamax) {
        V.bext = V.beta;
        V.hext = V.Ht + V.hbeta;
        V.Lbeta = V.LPrime + V.LDPrime;
    } else {
        throw TKeltoException("CalcBackSlope: unknown slope case");
    }
    AddCalc(41, false, V.hs);
    AddCalc(42, false, V.LsDP);
    AddCalc(43, false, V.bext / kDeg);
    AddCalc(44, false, V.hext);
    AddCalc(45, false, V.Lbeta);
    AddCalc(87, false, V.bint / kDeg);
}

void TNCMA3Analysis::CalcInternalHeights() {
    const double ta = std::tan(V.Alpha_i);
    const double tb = std::tan(V.beta);
    const double tw = std::tan(V.omega);
    V.hint = (1 - ta * tw) * V.Ht / (ta - tb) * tb;
    // An endless slope runs on past where the plane meets it, as a crest
    // beyond that point does.
    const double h = V.crest == 0 || V.hs > V.hint ? V.hint : V.hs;
    V.dint = (V.Ht + h) / ta - tw * V.Ht;
    if (V.deadOffset > V.dint && V.deadOffset > V.Lbeta) {
        V.qdr = 0;
        V.Lbetaq = V.Lbeta;
    } else {
        // A dead load beyond the zone but inside the wedge loads no length
        // of the zone: 0, never a negative length and a negative weight.
        V.Lbetaq = CoveredLength(V.Lbeta, V.deadOffset);
    }
    AddCalc(60, false, V.hint);
    AddCalc(61, false, V.dint);
    AddCalc(62, false, V.Lbetaq);
}

// ---------------------------------------------------------------------------
// Earth pressure coefficients

double TNCMA3Analysis::K(double phi, double delta, double b) const {
    const double w = V.omega;
    const double root = std::sqrt(std::sin(phi + delta) * std::sin(phi - b) / (std::cos(w - delta) * std::cos(w + b)));
    return std::pow(std::cos(phi + w), 2) / (std::pow(std::cos(w), 2) * std::cos(w - delta) * std::pow(1 + root, 2));
}

double TNCMA3Analysis::KE(double phi, double delta, double b, double theta) const {
    const double w = V.omega;
    const double root =
        std::sqrt(std::sin(phi + delta) * std::sin(phi - b - theta) / (std::cos(delta - w + theta) * std::cos(w + b)));
    return std::pow(std::cos(phi + w - theta), 2) /
           (std::cos(theta) * std::pow(std::cos(w), 2) * std::cos(delta - w + theta) * std::pow(1 + root, 2));
}

void TNCMA3Analysis::CalcKaExternal() {
    V.Kaext = K(V.phi_r, V.delta_c, V.bcon);
    AddCalc(3, false, V.Kaext);
    V.KaEext = KE(V.phi_r, V.delta_c, V.bcon, V.theta_e);
    AddCalc(135, true, V.KaEext);
}

void TNCMA3Analysis::CalcKaRein() {
    V.Kaext = K(V.phi_r, V.delta_e, V.bext);
    V.Kaint = K(V.phi_i, V.delta_i, V.bint);
    AddCalc(35, false, V.Kaext);
    AddCalc(84, false, V.Kaint);
    if (!V.seismic) return;

    V.bintmax = V.phi_i - V.theta_i;
    if (V.bint > V.bintmax) SetSlopeAngleExceeded(true);
    if (V.phi_r - V.beta >= V.theta_e) {
        V.KaEext = KE(V.phi_r, V.delta_e, V.bext, V.theta_e);
    } else {
        V.KaEext = WedgeSearch();
        // The wedge's denominator takes the slope's angle for the wall
        // friction, so behind a slope only millimetres high it finds less
        // thrust than level ground gives: never below level ground, where
        // the closed form exists there.
        if (V.phi_r >= V.theta_e) V.KaEext = LargestOf(V.KaEext, KE(V.phi_r, V.delta_e, 0.0, V.theta_e));
        // Nor below the closed form itself, taken on the slope it reads
        // (bext) but no steeper than the steepest it covers, phi - theta,
        // where its root vanishes: the wedge finds up to a third less there,
        // so a little more shaking or a steeper slope would pass a wall that
        // failed. The floor joins the closed form at the switch and rises
        // with the shaking, the slope and the crest's height.
        const double w = V.omega;
        const double limit = V.phi_r - V.theta_e;
        const double atLimit = std::pow(std::cos(V.phi_r + w - V.theta_e), 2) /
                               (std::cos(V.theta_e) * std::pow(std::cos(w), 2) * std::cos(V.delta_e - w + V.theta_e));
        V.KaEext = LargestOf(V.KaEext, V.bext < limit ? KE(V.phi_r, V.delta_e, V.bext, V.theta_e) : atLimit);
        // Past that limit the static coefficient still rises with the slope
        // the wall reads; a total held there would hand thrust from the
        // dynamic increment to the static one, whose vertical part holds
        // the block, and a crest farther back would pass a wall that
        // failed. The increment never falls below the one at the limit.
        if (V.bext > limit) V.KaEext = LargestOf(V.KaEext, atLimit + V.Kaext - K(V.phi_r, V.delta_e, limit));
    }
    V.KaEseis = V.KaEext;

    const auto kaEint = [this](double b) {
        const double w = V.omega, phi = V.phi_i, delta = V.delta_i, theta = V.theta_i;
        // The internal wedge alone treats a slope beyond its limit as level
        // under the root instead of giving up.
        const double product = ZeroWhenNegative(std::sin(phi + delta) * std::sin(phi - b - theta));
        const double root = std::sqrt(product / (std::cos(delta - w + theta) * std::cos(w + b)));
        return std::pow(std::cos(phi + w - theta), 2) /
               (std::cos(theta) * std::pow(std::cos(w), 2) * std::cos(delta - w + theta) * std::pow(1 + root, 2));
    };
    V.KaEint = kaEint(V.bint);
    AddCalc(158, true, V.KaEext);
    AddCalc(191, true, V.KaEint);
    V.KdynHext = std::cos(V.delta_e - V.omega) * (V.KaEseis - V.Kaext);
    V.KdynHint = std::cos(V.delta_i - V.omega) * (V.KaEint - V.Kaint);
    V.KdynHintLimit = V.bint > V.bintmax
                          ? std::cos(V.delta_i - V.omega) * (kaEint(V.bintmax) - K(V.phi_i, V.delta_i, V.bintmax))
                          : V.KdynHint;
    // Set here too so the silent crest-toppling trial reads this panel's value.
    V.KdynVint = std::sin(V.delta_i - V.omega) * (V.KaEint - V.Kaint);
}

// Past the seismic limit each layer carries its share of the internal
// wedge's inertia. Under an endless slope the wedge reaches up to where the
// failure plane meets the slope; a plane no steeper than the slope (the
// slope at the reinforced soil's friction angle, where the plane lies at
// that angle too) never meets it, and the wedge and its inertia have no
// end. A crest stops it: the ground beyond is level.
void TNCMA3Analysis::RequireInternalWedgeWithEnd() const {
    if (V.beta == 0 || V.crest != 0 || !(V.bint > V.bintmax)) return;
    if (!(std::tan(V.Alpha_i) > std::tan(V.beta))) throw TInputRefused(kSeismicWedgeWithoutEnd);
}

double TNCMA3Analysis::WedgeSearch() {
    const double tb = std::tan(V.beta);
    const double cb = std::cos(V.beta);
    const double ct = std::cos(V.theta_e);
    // The wedge stands on the back of the reinforced zone, where the thrust
    // it finds is applied: its height there is the ground's over the zone
    // counted from the back of the units, as hext is, not from the face.
    const double Hb = V.hasLayers ? V.Ht + SmallestOf(V.hbeta, V.hs) : V.Ht + tb * V.boffset;
    // The crest cap is a fixed length (115 ft), whatever units are shown.
    const double L115 = 35.052;
    // An endless slope has no crest to stop the wedge: only the caps do, so
    // it never pushes less than a crest beyond reach.
    const double OA = V.crest == 0 ? SmallestOf(3 * V.Ht, L115) : SmallestOf({3 * V.Ht, L115, V.Ht + V.hs});
    const double OB = OA - Hb;
    const double OC = OB / tb;
    const double AChoriz = (V.hasLayers && V.hbeta < V.hs) ? std::atan(OA / OC) : kHalfPi;

    double Pmax = 0, critA = 0, critOD = 0, critArea = 0, critW = 0;
    bool anyNumber = false;
    int trials = 0;
    for (double adeg = 0.1; adeg <= 90.0; adeg += 0.1) {
        ++trials;
        const double a = adeg * kDeg;
        const double OD = OA / std::tan(a);
        const double area = a > AChoriz ? 0.5 * Hb * Hb * std::sin(kHalfPi - a) * cb / std::sin(a - V.beta)
                                        : 0.5 * OD * OA - 0.5 * OB * OC;
        const double W = ZeroWhenNegative(area * V.gamma_r);
        const double P = W * (std::sin(a + V.theta_e - V.phi_r) / ct) / std::sin(kHalfPi - a + V.phi_r + V.beta);
        if (std::isnan(P)) continue; // an impossible wedge
        anyNumber = true;
        if (P > Pmax) {
            Pmax = P;
            critA = adeg;
            critOD = OD;
            critArea = area;
            critW = W;
        }
    }
    V.wedgeTrials = trials;
    if (!anyNumber) Pmax = kNaN;
    V.Pmax = Pmax;
    V.critA = critA;
    AddCalc(213, true, OA);
    AddCalc(214, true, OC);
    AddCalc(215, true, OB);
    AddCalc(216, true, AChoriz / kDeg);
    AddCalc(217, true, critA);
    AddCalc(218, true, critOD);
    AddCalc(219, true, critArea);
    AddCalc(220, true, critW);
    AddCalc(221, true, Pmax);
    return Pmax / (0.5 * V.gamma_r * Hb * Hb);
}

void TNCMA3Analysis::CalcForces() {
    const double H = V.hext;
    const double c = std::cos(V.delta_e - V.omega);
    const double s = std::sin(V.delta_e - V.omega);
    const double tw = std::tan(V.omega);
    V.ps = 0.5 * V.Kaext * V.gamma_r * H * H;
    V.pq = (V.ql + V.qd) * V.Kaext * H;
    V.psh = c * V.ps;
    V.pqdh = c * V.qd * V.Kaext * H;
    V.pqlh = c * V.ql * V.Kaext * H;
    V.Pah = V.psh + V.pqdh + V.pqlh;
    V.ys = H / 3;
    V.yq = H / 2;
    V.psv = s * V.ps;
    V.pqdv = s * V.qd * V.Kaext * H;
    V.pqlv = s * V.ql * V.Kaext * H;
    V.Pav = V.psv + V.pqdv + V.pqlv;
    V.Xs = tw * H / 3 + V.W0;
    V.Xq = tw * H / 2 + V.W0;
    const double lines[] = {V.ps, V.pq,  V.psh,  V.pqdh, V.pqlh, V.Pah, V.ys,
                            V.yq, V.psv, V.pqdv, V.pqlv, V.Pav,  V.Xs,  V.Xq};
    int eq = 46;
    for (double v : lines) AddCalc(eq++, false, v);
}

// ---------------------------------------------------------------------------
// Reinforced wall, static

double TNCMA3Analysis::LayerElevation(int n) const { return FLayers[static_cast<std::size_t>(n)]->Elevation(); }
double TNCMA3Analysis::LayerWidth(int n) const { return FLayers[static_cast<std::size_t>(n)]->Width(); }

double TNCMA3Analysis::AnchorageLength(int n) const {
    const double E = LayerElevation(n);
    return LayerWidth(n) - V.Wu - std::tan(kHalfPi - V.Alpha_i) * E + std::tan(V.omega) * E;
}

double TNCMA3Analysis::AnchorageHoldDown(int n, double Le, double q) const {
    // The layer's end, counted from the back of the facing units at the top
    // as the load's offset is.
    const double tw = std::tan(V.omega);
    const double end = LayerWidth(n) + tw * LayerElevation(n) - tw * V.Ht - V.Wu;
    return SpreadOver(q, end - Le, end, V.deadOffset);
}

double TNCMA3Analysis::LiveOnZone() const { return V.ql * CoveredLength(V.Lbeta, V.liveOffset); }

void TNCMA3Analysis::DoAnalyzeReinforced(TWallPanel& apnl) {
    Initialize(apnl);
    TWallPanel& panel = *Panel();
    // Seismic lines, recorded whether or not the wall includes seismic loading.
    AddCalc(127, true, V.theta_i / kDeg);
    AddCalc(133, true, V.Khint);
    AddCalc(134, true, V.Khext);
    AddCalc(136, true, V.theta_e / kDeg);
    AddCalc(124, false, V.eqlinf);
    AddCalc(125, false, V.eqdinf);
    AddCalc(36, false, V.delta_e / kDeg);
    AddCalc(85, false, V.delta_i / kDeg);

    V.Alpha_e = CriticalFailurePlane(cfpExternal, panel);
    AddCalc(2, false, V.Alpha_e / kDeg);
    V.Alpha_i = CriticalFailurePlane(cfpInternal, panel);
    AddCalc(88, false, V.Alpha_i / kDeg);

    AddCalc(37, false, V.LPrime);
    AddCalc(38, false, V.LDPrime);
    AddCalc(39, false, V.hbeta);
    AddCalc(40, false, V.hbetamax);
    AddCalc(86, false, V.hmaxint);

    AddTestResult(atCommon, "", "Hemb", RatioOverLength(V.Hemb, ZeroWhenRounding(V.Ht - V.Hemb)), false, -1, 0);
    AddTestResult(atReinforced, "", "L/H Ratio", panel.BaseHeightRatio(), false, -1, 0);
    AddTestResult(atReinforced, "", "L", panel.ShortestLayerWidth(), false, -1, 0);
    const int count = static_cast<int>(FLayers.size());
    TRunningMin la(999.0);
    const double cotAi = std::tan(kHalfPi - V.Alpha_i);
    const double tw = std::tan(V.omega);
    for (int n = 0; n < count; ++n) {
        const double E = LayerElevation(n);
        // A layer that ends in front of the plane has no anchorage: 0, as
        // its pullout check prints it, never a negative length.
        la.Add(ZeroWhenNegative(LayerWidth(n) - (E * cotAi - E * tw + V.Wu)));
    }
    AddTestResult(atReinforced, "", "La", la.Value(), false, -1, 0);
    if (count > 0) {
        TRunningMax rs(LayerElevation(0));
        for (int n = 0; n + 1 < count; ++n) rs.Add(LayerElevation(n + 1) - LayerElevation(n));
        AddTestResult(atReinforced, "", "Rs", rs.Value(), false, -1, 0);
    }

    CalcBackSlope();
    CalcInternalHeights();
    CalcKaRein();
    if (V.seismic) RequireInternalWedgeWithEnd();
    CalcForces();
    CheckBaseSliding();
    CheckOverturning();
    CheckBearing();

    V.TA_cn = 0;
    for (int n = 0; n < count; ++n) {
        V.E_n = LayerElevation(n);
        CheckTensileOverstress(n);
        V.TA_cn += V.A_cn;
        CheckPullout(n);
        CheckInternalSliding(n);
        if (V.unitType == utBlock) CheckConnection(n);
    }
    if (V.unitType == utBlock) CalcCrestToppling(false);
    if (V.seismic) AnalyzeSeismic();
    EndAnalysis();
}

void TNCMA3Analysis::CheckBaseSliding() {
    V.wri = V.W0 * V.gamma_i * V.Ht;
    if (V.hs > V.hbeta) {
        V.Wrbeta = V.hbeta * V.gamma_i * V.LPrime / 2;
    } else {
        V.Wrb1 = V.gamma_i * V.hs * V.boffset / 2;
        V.Wrb2 = V.gamma_i * V.hs * (V.LPrime - V.boffset);
        V.Wrb3 = V.gamma_i * V.hs * V.hs * std::tan(V.omega) / 2;
        AddCalc(64, false, V.Wrb1);
        AddCalc(65, false, V.Wrb2);
        AddCalc(66, false, V.Wrb3);
        V.Wrbeta = V.Wrb1 + V.Wrb2 + V.Wrb3;
    }
    const double vert = V.vertical ? V.psv + V.pqdv : 0.0;
    const double N = V.qdr * V.Lbetaq + V.wri + V.Wrbeta + vert;
    const double Rs = SmallestOf({N * std::tan(V.phi_i), N * std::tan(V.phi_d), V.cf * V.W0 + N * std::tan(V.phi_f)});
    const double fs = CapacityOverDemand(Rs, V.Pah);
    AddCalc(63, false, V.wri);
    AddCalc(67, false, V.Wrbeta);
    AddCalc(68, false, Rs);
    AddCalc(69, false, fs);
    AddTestResult(atReinforced, "External", "FSsl", fs, false, -1, 0);
}

void TNCMA3Analysis::CheckOverturning() {
    const double tw = std::tan(V.omega);
    V.xri = (tw * V.Ht + V.W0) / 2 - V.delta_u / 2;
    V.xqb = tw * V.hext + V.W0 - V.Lbetaq / 2;
    AddCalc(71, false, V.xri);
    AddCalc(76, false, V.xqb);
    double Xrb1 = 0, Xrb2 = 0, Xrb3 = 0;
    const bool triangular = V.hs > V.hbeta;
    if (triangular) {
        const double Xrbeta = tw * V.Ht + V.Wu + 2.0 / 3.0 * V.LPrime;
        AddCalc(75, false, Xrbeta);
        V.Mr = V.wri * V.xri + V.Wrbeta * Xrbeta + V.qdr * V.Lbetaq * V.xqb;
    } else {
        Xrb1 = tw * V.Ht + V.Wu + 2.0 / 3.0 * V.boffset;
        Xrb2 = tw * V.Ht + V.Wu + V.boffset + (V.LPrime - V.boffset) / 2;
        Xrb3 = tw * V.Ht + V.Wu + V.LPrime + tw * V.hs / 3;
        V.Mr = V.wri * V.xri + V.Wrb1 * Xrb1 + V.Wrb2 * Xrb2 + V.Wrb3 * Xrb3 + V.qdr * V.Lbetaq * V.xqb;
    }
    if (V.vertical) V.Mr += V.pqdv * V.Xq + V.psv * V.Xs;
    if (!triangular) {
        AddCalc(72, false, Xrb1);
        AddCalc(73, false, Xrb2);
        AddCalc(74, false, Xrb3);
    }
    V.Mo = V.psh * V.ys + (V.pqdh + V.pqlh) * V.yq;
    const double fs = CapacityOverDemand(V.Mr, V.Mo);
    AddCalc(70, false, V.Mr);
    AddCalc(77, false, V.Mo);
    AddCalc(78, false, fs);
    AddTestResult(atReinforced, "External", "FSot", fs, false, -1, 0);
}

void TNCMA3Analysis::CheckBearing() {
    // Each load weighs on the base over the part of the zone it covers, at
    // the lever the moment takes it at: the dead load as sliding and
    // overturning count it (none when it lies beyond the zone), the live
    // load over its own part. The live load holds nothing back, so only the
    // pressure carries it.
    const double dead = V.qdr * V.Lbetaq;
    double N = V.wri + V.Wrbeta + dead;
    if (V.vertical) N += V.psv + V.pqdv;
    // Without a load on the base there is no resultant to place.
    const double e = N > 0 ? ZeroWhenNegative(V.W0 / 2 - (V.Mr - V.Mo) / N) : 0.0;
    // A resultant outside the base leaves no bearing width: no pressure, no
    // capacity (the seismic check takes this one up), and the check fails
    // instead of dividing two negative pressures.
    double B = V.W0 - 2 * e;
    const bool noWidth = B <= 0;
    if (noWidth) B = 0;
    double load = V.wri + V.Wrbeta + LiveOnZone() + dead;
    if (V.vertical) load += V.Pav;
    const double Qa = noWidth ? 0.0 : load / B;
    V.Qult = noWidth ? 0.0 : V.cf * V.Nc + 0.5 * V.gamma_f * B * V.Ngamma + V.Hemb * V.gamma_f * V.Nq;
    const double fs = noWidth ? 0.0 : CapacityOverDemand(V.Qult, Qa);
    AddCalc(80, false, e);
    AddCalc(79, false, B);
    AddCalc(81, false, Qa);
    AddCalc(82, false, V.Qult);
    AddCalc(83, false, fs);
    AddTestResult(atReinforced, "External", "FSbc", fs, false, -1, 0);
}

// Heights worked out as differences of elevations: a remainder of their
// rounding is no height (Initialize refuses layers that leave one none).
void TNCMA3Analysis::ContributoryHeight(int n) {
    const int count = static_cast<int>(FLayers.size());
    if (count <= 1) {
        V.A_cn = V.Ht;
        V.D_n = V.A_cn / 2;
    } else if (n == 0) {
        V.A_cn = ZeroWhenRounding((LayerElevation(1) + LayerElevation(0)) / 2);
        V.D_n = ZeroWhenRounding(V.Ht - V.A_cn / 2);
    } else if (n == count - 1) {
        V.A_cn = ZeroWhenRounding(V.Ht - (LayerElevation(n - 1) + LayerElevation(n)) / 2);
        V.D_n = V.A_cn / 2;
    } else {
        V.A_cn = ZeroWhenRounding((LayerElevation(n + 1) - LayerElevation(n - 1)) / 2);
        V.D_n = ZeroWhenRounding(V.Ht - (V.A_cn / 2 + V.TA_cn));
    }
}

void TNCMA3Analysis::CheckTensileOverstress(int n) {
    ContributoryHeight(n);
    AddCalc(89, false, V.A_cn, n);
    AddCalc(90, false, V.D_n, n);
    AddCalc(126, false, V.E_n, n);
    V.T_an = CalculateLTDS(RequireWallReinforcement(*Panel(), n), false);
    V.F_gn = std::cos(V.delta_i - V.omega) * (V.gamma_i * V.D_n + V.ql + V.qd) * V.Kaint * V.A_cn / V.DFRc;
    const double fs = CapacityOverDemand(V.T_an, V.F_gn);
    AddCalc(1, false, V.T_an, n);
    AddCalc(91, false, V.F_gn, n);
    AddCalc(92, false, fs, n);
    AddTestResult(atReinforced, "Internal", "FSto", fs, false, n, 0);
}

void TNCMA3Analysis::CheckPullout(int n) {
    const TWallReinforcement& wr = RequireWallReinforcement(*Panel(), n);
    const double E = LayerElevation(n);
    // A layer that ends in front of the failure plane has no anchorage:
    // its length there is 0, it has no pullout capacity and the check fails.
    const double Le = ZeroWhenNegative(AnchorageLength(n));
    const double d = V.Ht - E + SlopeOverAnchorage(E, Le);
    const double AC =
        Le <= 0 ? 0.0
                : 2 * Le * wr.PulloutCoeff() * (d * V.gamma_i + AnchorageHoldDown(n, Le, V.qdr)) * std::tan(V.phi_i);
    const double fs = CapacityOverDemand(AC, V.F_gn);
    AddCalc(93, false, AC, n);
    AddCalc(94, false, Le, n);
    AddCalc(95, false, d, n);
    AddCalc(96, false, fs, n);
    AddTestResult(atReinforced, "Internal", "FSpo", fs, false, n, 0);
}

// The slope's height over the middle of a layer's anchored length, up to
// the crest's. An endless slope has no crest to stop it: it stands over the
// anchorage wherever that lies, as a crest beyond it does.
double TNCMA3Analysis::SlopeOverAnchorage(double E, double Le) const {
    const double h = (Le / 2 + E / std::tan(V.Alpha_i) - std::tan(V.omega) * V.Ht) * std::tan(V.beta);
    return V.crest == 0 ? h : NotMoreThan(h, V.hs);
}

void TNCMA3Analysis::CheckInternalSliding(int n) {
    const TWallReinforcement& wr = RequireWallReinforcement(*Panel(), n);
    const double E = LayerElevation(n);
    const double h = ZeroWhenRounding(V.hext - E);
    const double c = std::cos(V.delta_e - V.omega);
    const double s = std::sin(V.delta_e - V.omega);
    V.psh = c * 0.5 * V.Kaext * V.gamma_r * h * h;
    V.pqdh = c * V.qd * V.Kaext * h;
    V.pqlh = c * V.ql * V.Kaext * h;
    V.psv = s * 0.5 * V.Kaext * V.gamma_r * h * h;
    V.pqlv = s * V.ql * V.Kaext * h;
    V.pqdv = s * V.qd * V.Kaext * h;
    V.Pah = V.psh + V.pqlh + V.pqdh;
    V.Pav = V.psv + V.pqlv + V.pqdv;
    const double Wri = (V.Ht - E) * V.LPrime * V.gamma_i;
    double N = Wri + V.qdr * V.Lbetaq + V.Wrbeta;
    if (V.vertical) N += V.psv + V.pqdv;
    const double Rs = std::tan(V.phi_i) * wr.SlidingCoeff() * N;
    const double Vu = NotMoreThan(std::tan(V.lamda_u) * (V.Ht - E) * V.gamma_u * V.Wu + V.au, wr.MaxShearCapacity());
    const double fs = CapacityOverDemand(Rs + Vu, V.Pah);
    const double lines[] = {V.psh, V.pqdh, V.pqlh, V.psv, V.pqdv, V.pqlv, V.Pah, V.Pav, Rs, Wri, Vu, fs};
    int eq = 97;
    for (double v : lines) AddCalc(eq++, false, v, n);
    AddTestResult(atReinforced, "Internal", "FSsl", fs, false, n, 0);
}

void TNCMA3Analysis::CheckConnection(int n) {
    const double Tconn = CalcTConn(*FLayers[static_cast<std::size_t>(n)]);
    const double qdP = V.E_n >= V.eqdinf ? 0.0 : V.qd;
    const double qlP = V.E_n >= V.eqlinf ? 0.0 : V.ql;
    // The connection capacity is per metre of reinforcement, as the layer's
    // strength is: the force per metre of wall spreads over the coverage.
    const double Fg = std::cos(V.delta_i - V.omega) * (V.gamma_i * V.D_n + qlP + qdP) * V.Kaint * V.A_cn / V.DFRc;
    const double fs = CapacityOverDemand(Tconn, Fg);
    AddCalc(123, false, V.hinfl, n);
    AddCalc(109, false, Fg, n);
    AddCalc(110, false, Tconn, n);
    AddCalc(111, false, fs, n);
    AddTestResult(atReinforced, "Local", "FScs", fs, false, n, 0);
}

bool TNCMA3Analysis::CalcCrestToppling(bool noreport) {
    const int crs = FLayers.empty() ? 0 : FLayers.back()->Course();
    const double e = Panel()->ElevationAt(crs);
    const double z = ZeroWhenRounding(V.Ht - e);
    // A surcharge whose influence starts below the top layer does not bear
    // on the facing above it. The rule is this check's own: the seismic
    // pass still carries the dead load on the reinforced mass.
    const double qd = e >= V.eqdinf ? 0.0 : V.qd;
    const double ql = e > V.eqlinf ? 0.0 : V.ql;
    const double ci = std::cos(V.delta_i - V.omega);
    const double si = std::sin(V.delta_i - V.omega);
    const double tw = std::tan(V.omega);
    const double Ps = 0.5 * V.Kaint * V.gamma_i * z * z;
    const double Pq = z * V.Kaint * (ql + qd);
    V.psh = ci * Ps;
    V.pqh = ci * Pq;
    V.psv = si * Ps;
    V.pqdv = si * z * qd * V.Kaint;
    V.pqlv = si * z * ql * V.Kaint;
    const double Xw = tw * z / 2 + V.Gu - V.delta_u / 2;
    const double W = z * V.gamma_u * V.Wu;
    double Mr = W * Xw;
    if (V.vertical) Mr += (tw * z / 3 + V.Wu) * V.psv + (tw * z / 2 + V.Wu) * V.pqdv;
    const double Mo = z / 3 * V.psh + z / 2 * V.pqh;
    // Nothing above the top layer (or nothing pushing on it): no demand.
    const double fs = CapacityOverDemand(Mr, Mo);
    if (noreport) return TestCriteria(atReinforced, "External", "FSct", fs);
    const double lines[] = {Ps, Pq, V.psh, V.pqh, V.psv, V.pqdv, V.pqlv, fs, Mr, Xw, Mo};
    int eq = 112;
    for (double v : lines) AddCalc(eq++, false, v, -1, crs);
    return AddTestResult(atReinforced, "External", "FSct", fs, false, -1, crs);
}

// ---------------------------------------------------------------------------
// Class methods

double TNCMA3Analysis::CalculateLTDS(const TWallReinforcement& wr, bool /*nocreep*/) const {
    const double p = wr.Creep() * wr.Durability() * wr.InstallDamage();
    return p != 0 ? wr.Tult() / p : wr.Tult();
}

double TNCMA3Analysis::CalcTConn(TLayer& layer) const {
    TWallPanel* panel = layer.WallPanel();
    if (!panel) throw TInputRefused("The reinforcement layer belongs to no panel");
    const TWall& wall = RequireWall(*panel);
    const TWallSRWUnit& unit = RequireFacingUnit(wall);
    const TWallReinforcement* wr = layer.WallReinforcement();
    if (!wr) throw TInputRefused("The reinforcement layer has no reinforcement product");
    double H = panel->Height();
    if (!wall.CopingInHeight()) H -= unit.CopingHeight();
    const double N = (H - layer.Elevation()) * unit.Weight() * unit.Depth();
    const double cmin = wr->MinConnectCapacity(), cmid = wr->ConnectCapacity(), cmax = wr->MaxConnectCapacity();
    const double ip1 = wr->LoadIP1(), ip2 = wr->LoadIP2();
    double c;
    if (N <= ip1) {
        // Without a first segment the curve starts at its no-load value.
        c = (ip1 == 0 && N <= 0) ? cmin : cmin + N * (cmid - cmin) / ip1;
    } else if (N >= ip2) {
        c = cmax;
    } else {
        c = cmid + (N - ip1) * (cmax - cmid) / (ip2 - ip1);
    }
    return NotMoreThan(c, cmax);
}

double TNCMA3Analysis::CriticalFailurePlane(cfpType cfp, TWallPanel& apanel) {
    const TSlopeGeometry g = SlopeGeometry(apanel);
    double phi = 0, delta = 0, b = 0;
    switch (cfp) {
    case cfpConventional: {
        phi = g.phi_r;
        delta = 2.0 / 3.0 * phi;
        b = apanel.UpperSlopeAngle() * kDeg;
        if (b > 0) {
            const double T = 2 * apanel.Height() * std::tan(g.beta);
            const double f = apanel.UpperSlopeCrest() != 0 ? apanel.UpperSlopeCrest() : 2 * apanel.Height();
            if (std::tan(b) * f < T) b = std::atan(std::tan(b) * f / (2 * apanel.Height()));
        }
        RequireSlopeNotSteeperThan(phi, b);
        break;
    }
    case cfpInternal:
        phi = g.phi_i;
        delta = 2.0 / 3.0 * phi;
        b = g.bint;
        RequireSlopeNotSteeperThan(phi, b);
        break;
    case cfpExternal:
        phi = g.phi_r;
        delta = g.delta_e;
        if (g.beta == 0)
            b = 0;
        else if (apanel.UpperSlopeCrest() == 0)
            b = g.beta;
        else if (g.hs <= g.hbeta)
            b = 0;
        else if (g.hs <= g.hbetamax)
            b = std::atan((g.hs - g.hbeta) / (g.Ht + g.hbeta));
        else
            b = g.beta;
        RequireSlopeNotSteeperThan(phi, b);
        break;
    }
    return CoulombPlane(phi, delta, b, g.omega);
}

double TNCMA3Analysis::GetkhExt(const TWall& wall) const {
    const double A = wall.SeismicPeakAccel();
    const double d = wall.SeismicDeflectAmount() * 39.37;
    return d > 0 ? 0.74 * A * std::pow(A / d, 0.25) : A / 2;
}

double TNCMA3Analysis::GetkhInt(const TWall& wall) const { return AmplifiedAcceleration(wall.SeismicPeakAccel()); }

// ---------------------------------------------------------------------------
// Predicates

bool TNCMA3Analysis::IsEmpirical(const TBaseAnalysisResult& tr) const {
    const TCriteria* cri = CriteriaOf(tr);
    return cri && cri->CriteriaType() == ctEmpirical;
}

bool TNCMA3Analysis::IsCrestToppling(const TBaseAnalysisResult& tr) const {
    return Is(TermOf(CriteriaOf(tr)), "FSct", "FSctseismic");
}

bool TNCMA3Analysis::IsExternal(const TBaseAnalysisResult& tr) const {
    const std::string_view t = TermOf(CriteriaOf(tr));
    if (Is(t, "FSsl", "FSslseismic")) return tr.LayerNumber() < 1;
    return Is(t, "FSot", "FSotseismic") || Is(t, "FSbc", "FSbcseismic");
}

bool TNCMA3Analysis::IsInternal(const TBaseAnalysisResult& tr) const { return IsInternalSliding(tr) || IsPullout(tr); }

bool TNCMA3Analysis::IsInternalSliding(const TBaseAnalysisResult& tr) const {
    return Is(TermOf(CriteriaOf(tr)), "FSsl", "FSslseismic") && tr.LayerNumber() > 0;
}

bool TNCMA3Analysis::IsPullout(const TBaseAnalysisResult& tr) const {
    return Is(TermOf(CriteriaOf(tr)), "FSpo", "FSposeismic");
}

bool TNCMA3Analysis::IsGeoInternal(const TBaseAnalysisResult& tr) const {
    return IsConnectionStrength(tr) || IsTensileOverstress(tr);
}

bool TNCMA3Analysis::IsConnectionStrength(const TBaseAnalysisResult& tr) const {
    return Is(TermOf(CriteriaOf(tr)), "FScs", "FScsseismic");
}

bool TNCMA3Analysis::IsTensileOverstress(const TBaseAnalysisResult& tr) const {
    return Is(TermOf(CriteriaOf(tr)), "FSto", "FStoseismic");
}

} // namespace kelto
