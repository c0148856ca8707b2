/*
 * Sets up the AASHTO engine and holds its shared steps. The constructor registers the standard
 * once per database. GeometryOf derives the panel geometry that failure planes and back-slope
 * cases start from. Initialize reads and checks every wall, unit, soil, layer and factor input
 * into a local TWork, then binds the panel, moves the inputs into W and derives the interface
 * angles, bearing factors, slope angles and seismic coefficients. RequireInitialized throws until
 * Initialize has run, and the predicates sort results by their criterion's term.
 */
#include "analysis/aashto/aashto2010.h"

#include <cmath>
#include <stdexcept>

#include "analysis/aashto/aashto2010_formulas.h"
#include "analysis/aashto/aashto_glossary.h"
#include "analysis/nan_safe.h"
#include "analysis/seismic_coefficient.h"
#include "domain/project/analysis_result.h"
#include "domain/project/layer.h"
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

using aashto::Deg;
using aashto::kPi;
using aashto::Rad;

namespace {

// Converts the seismic deflection, read in metres, to inches before GetkhExt raises it to a power.
constexpr double kMetresToInches = 39.37;

// The design height: the coping counts only when the wall says so.
double DesignHeight(const TWallPanel& panel, const TWall& wall, const TWallSRWUnit& unit) {
    // Example: a 3.0 panel with a 0.2 coping that is not counted gives a design height of 2.8.
    return wall.CopingInHeight() ? panel.Height() : panel.Height() - unit.CopingHeight();
}

const TCriteria* CriteriaOfResult(const TBaseAnalysisResult& tr) {
    // Null when the result carries no wall criteria, so every predicate built on it answers false.
    return tr.WallCriteria() ? tr.WallCriteria()->Criteria().get() : nullptr;
}

bool TermIs(const TBaseAnalysisResult& tr, std::initializer_list<const char*> terms) {
    const TCriteria* c = CriteriaOfResult(tr);
    if (!c) return false;
    for (const char* t : terms)
        if (c->Term() == t) return true;
    return false;
}

} // namespace

TAASHTOAnalysis::TAASHTOAnalysis() : TAnalysisEngine(&AASHTORegistration(), std::make_shared<TAASHTOGlossary>()) {
    if (!IOMgr) throw std::logic_error("The AASHTO engine needs the database open");
    // An existing standard row with this OID ends the constructor, so registration runs only
    // against a database that lacks it.
    if (IOMgr->QueryGuid<TStandard>(StandardOID)) return;
    // The equivalent-height row is a design input, not a check: it is stored
    // without an operation, which the criterion constructor would otherwise
    // fill in. One transaction keeps the standard all-or-nothing.
    TTransaction transaction(*IOMgr);
    const std::unique_ptr<TStandard> standard = RegisterStandard(AASHTORegistration());
    for (const auto& cri : standard->Criterias())
        if (cri->Term() == "HEQ" && cri->CriteriaType() == ctDesign) {
            cri->SetOperation("");
            IOMgr->Save(static_cast<TLmDomain&>(*cri));
        }
    transaction.Commit();
}

// ---------------------------------------------------------------------------
// Inputs

TAASHTOAnalysis::TGeometry TAASHTOAnalysis::GeometryOf(TWallPanel& panel) {
    const TWall& wall = RequireWall(panel);
    const TWallSRWUnit& unit = RequireFacingUnit(wall);
    TGeometry g;
    g.BatterDeg = RequireFinite(unit.Batter(), "The facing unit's batter");
    g.omega = Rad(g.BatterDeg);
    // The batter enters the face geometry only above 10 degrees: 8 degrees gives Pomega 0, and 12
    // degrees gives omega.
    g.Pomega = g.BatterDeg > 10 ? g.omega : 0.0;
    g.phi_r = Rad(RequireWallSoil(wall, "REINFORCED").FrictionAngle());
    g.phi_b = Rad(RequireWallSoil(wall, "RETAINED").FrictionAngle());
    g.Ht = RequireFinite(DesignHeight(panel, wall, unit), "The panel height");
    // A NaN slope is refused by the checked reader, never compared.
    g.beta = Rad(RequireFinite(panel.UpperSlopeAngle(), "The upper slope angle"));
    g.crest = RequireFinite(panel.UpperSlopeCrest(), "The upper slope crest");
    // The height the slope reaches 2 Ht behind the face. Example: Ht 3 and beta 20 degrees (tan
    // 0.364) give 2.18.
    g.hmaxint = std::tan(g.beta) * 2 * g.Ht;
    // A level or falling slope has no crest offset, whatever crest the panel stores.
    g.boffset = g.beta > 0 ? g.crest : 0.0;
    const double Wu = RequireFinite(unit.Depth(), "The facing unit's depth");
    if (!panel.Layers().empty()) {
        // The first layer is read as the bottom one. The grid length excludes the facing unit's
        // depth, and without layers both widths fall back to that depth.
        g.gridB = RequireFinite(panel.Layers()[0]->Width(), "The bottom layer's length");
        g.gridL = g.gridB - Wu;
    } else {
        g.gridB = Wu;
        g.gridL = Wu;
    }
    // Level ground has no rise. A slope without a crest rises over the full 2 Ht. Otherwise the
    // rise stops at the crest: beta 20 degrees and crest 1.5 give hs 0.546.
    if (g.beta == 0)
        g.hs = 0;
    else if (g.crest == 0)
        g.hs = std::tan(g.beta) * 2 * g.Ht;
    else
        g.hs = std::tan(g.beta) * g.boffset;
    g.LPrime = g.gridL;
    // Zero whenever the batter is 10 degrees or less, or the slope is level, since either tangent
    // is then 0.
    g.LDPrime = std::tan(g.beta) * g.LPrime * std::tan(g.Pomega) / (1 - std::tan(g.Pomega) * std::tan(g.beta));
    g.hh = std::tan(g.beta) * g.gridL;
    g.hbetamax = std::tan(g.beta) * (g.LPrime + g.LDPrime + g.Ht + g.hh);
    return g;
}

void TAASHTOAnalysis::Initialize(TWallPanel& apnl) {
    // Every input is read and checked before the panel's results are cleared.
    RequireSoundPanel(apnl, Code());
    // A local work record keeps W and FInitialized untouched when any check below throws, so a
    // refused panel leaves the previous analysis state as it was.
    TWork w{};
    TWall& wall = RequireWall(apnl);
    const TWallSRWUnit& unit = RequireFacingUnit(wall);
    const TWallSoil& reinforced = RequireWallSoil(wall, "REINFORCED");
    const TWallSoil& retained = RequireWallSoil(wall, "RETAINED");
    const TWallSoil& foundation = RequireWallSoil(wall, "FOUNDATION");
    const TWallSoil& base = RequireWallSoil(wall, "BASE");
    w.g = GeometryOf(apnl);
    for (int i = 0; i < static_cast<int>(apnl.Layers().size()); ++i) {
        TWallReinforcement& rein = RequireWallReinforcement(apnl, i);
        TLayer& layer = *apnl.Layers()[static_cast<std::size_t>(i)];
        // Messages count layers from 1: index 0 is reported as "Reinforcement layer 1".
        const std::string name = "Reinforcement layer " + std::to_string(i + 1);
        w.layers.push_back({RequireFinite(layer.Elevation(), name + " elevation"),
                            RequireFinite(layer.Width(), name + " length"), layer.Course(), &rein});
    }
    w.unitType = unit.UnitType();
    w.Hu = RequireFinite(unit.Height(), "The facing unit's height");
    w.Wu = RequireFinite(unit.Depth(), "The facing unit's depth");
    w.Gu = RequireFinite(unit.CenterOfGravity(), "The facing unit's centre of gravity");
    w.gamma_u = RequireFinite(unit.Weight(), "The facing unit's weight");
    w.au = RequireFinite(unit.ShearCapacity(), "The facing unit's shear capacity");
    w.maxau = RequireFinite(unit.MaxShearCapacity(), "The facing unit's maximum shear capacity");
    w.lamda_u = Rad(unit.ShearAngle());
    w.CopingHeight = RequireFinite(unit.CopingHeight(), "The facing unit's coping height");
    w.phi_f = Rad(foundation.FrictionAngle());
    w.phi_d = Rad(base.FrictionAngle());
    w.gamma_r = RequireFinite(reinforced.UnitWeight(), "The reinforced soil's unit weight");
    w.gamma_b = RequireFinite(retained.UnitWeight(), "The retained soil's unit weight");
    w.gamma_f = RequireFinite(foundation.UnitWeight(), "The foundation soil's unit weight");
    w.cohesion = RequireFinite(foundation.Cohesion(), "The foundation soil's cohesion");
    w.frictionFactorBase = RequireFinite(base.FrictionFactor(), "The base soil's friction factor");
    w.ql = RequireFinite(apnl.LiveLoad(), "The live load");
    w.Heq = RequireFinite(apnl.Heq(), "The equivalent traffic surcharge (Heq)");
    w.barrierImpact = apnl.IncludeBarrierImpact();
    w.includeSeismic = wall.IncludeSeismic();
    w.includeLiveLoad = wall.IncludeLiveLoad();
    w.copingInHeight = wall.CopingInHeight();
    w.useOmegaInWa = wall.UseOmegaInWa();
    w.seismicDeflect = RequireFinite(wall.SeismicDeflectAmount(), "The seismic deflection");
    w.baseThickness = RequireFinite(wall.BaseThickness(), "The base thickness");
    // Only refuses a non-finite value here; GetkhInt and GetkhExt read the acceleration from the
    // wall again further down.
    RequireFinite(wall.SeismicPeakAccel(), "The seismic peak acceleration");
    LoadFactors(w, wall);

    // The layer order is checked last, and the panel is bound only once every read has passed.
    RequireLayersInOrderToAnalyse(apnl);
    BindPanel(apnl);
    W = std::move(w);
    FInitialized = true;
    TGeometry& g = W.g;

    // Example: phi_r of 34 degrees gives an interface angle of 22.7 degrees.
    W.delta_i = 2.0 / 3.0 * g.phi_r;
    W.delta_u = std::tan(g.Pomega) * W.Hu;
    // The 2 Ht rule: a crest that far back carries no traffic into the analysis.
    if (2 * g.Ht < g.boffset) W.ql = 0;
    const double tanf = std::tan(W.phi_f);
    // Bearing capacity factors of the foundation soil. At 30 degrees (tan 0.577) Nq is 18.4, Nc is
    // 30.1 and Ngamma is 22.4. A frictionless soil takes Nc at its limit pi + 2 instead of
    // dividing by zero.
    W.Nq = std::exp(kPi * tanf) * std::pow(std::tan(kPi / 4 + W.phi_f / 2), 2);
    W.Nc = tanf == 0 ? kPi + 2 : (W.Nq - 1) / tanf;
    W.Ngamma = 2 * (W.Nq + 1) * tanf;
    // Example: with Ht 3, beta 20 degrees, hs 0.546 and hmaxint 2.18, the broken-back angle is
    // atan(0.546 / 6), 5.2 degrees.
    if (g.hs >= g.hmaxint || g.boffset <= 0)
        W.bint = g.beta;
    else
        W.bint = SmallestOf(std::atan(g.hs / (2 * g.Ht)), g.beta);
    // Comes to the same angle as bint for every slope: once hs reaches hmaxint, the arctangent is
    // no smaller than beta, so SmallestOf yields beta.
    if (g.beta > 0 && g.boffset > 0)
        W.betaib = SmallestOf(std::atan(g.hs / (2 * g.Ht)), g.beta);
    else
        W.betaib = g.beta;
    W.Khint = GetkhInt(wall);
    W.Khext = GetkhExt(wall);
    // The seismic angle: Khext 0.2 gives Xi 11.3 degrees.
    W.Xi = std::atan(W.Khext);
    // Example: a 12 degree batter sets the face at 102 degrees from horizontal.
    W.theta = Rad(g.BatterDeg >= 10 ? g.BatterDeg + 90 : 90.0);
    // The layout engines call the pressure steps straight after Initialize.
    if (!W.layers.empty())
        W.delta_e = g.phi_r >= g.phi_b ? g.phi_b : g.phi_r;
    else
        W.delta_e = g.phi_b;

    // Each call records a value under its equation number. hs and hmaxint are recorded only for
    // reinforced panels, and Xi in degrees as a seismic value.
    AddCalc(68, false, W.EVMax);
    AddCalc(69, false, W.EVMin);
    AddCalc(55, false, W.EHMax);
    AddCalc(56, false, W.EHMin);
    AddCalc(57, false, W.LFLS);
    AddCalc(158, true, W.LFEQ);
    AddCalc(42, false, W.Wu);
    AddCalc(2, false, g.Ht);
    AddCalc(82, false, W.Nq);
    AddCalc(81, false, W.Nc);
    AddCalc(83, false, W.Ngamma);
    if (!W.layers.empty()) {
        AddCalc(44, false, g.hs);
        AddCalc(89, false, g.hmaxint);
    }
    AddCalc(141, true, Deg(W.Xi));
    SetSlopeAngleExceeded(false);
}

// Read before the panel is bound, so that a bad factor row refuses the panel
// before its results are cleared.
double TAASHTOAnalysis::CoverageRatio(const TWall& wall) const { return FactorOf(wall, atReinforced, "", "RC"); }

void TAASHTOAnalysis::LoadFactors(TWork& w, const TWall& wall) const {
    // Every factor is read under the reinforced analysis type with an empty category. Only the two
    // reads that pass a default below can stand without a row.
    auto reinforced = [&](const char* term) { return FactorOf(wall, atReinforced, "", term); };
    w.EVMin = reinforced("EVMIN");
    w.EVMax = reinforced("EVMAX");
    w.EHMin = reinforced("EHMIN");
    w.EHMax = reinforced("EHMAX");
    w.LFLL = reinforced("LFLL");
    w.LFLS = reinforced("LFLS");
    w.LFEQ = reinforced("LFEQ");
    w.LFCT = reinforced("LFCT");
    w.RFSliding = reinforced("SLIDING");
    w.RFBearingRein = reinforced("BEARING");
    w.RFTal = reinforced("TAL");
    w.RFPullout = reinforced("PULLOUT");
    w.RFPulloutEQ = reinforced("PULLOUTEQ");
    w.RFCOMBDYN = reinforced("COMBDYN");
    w.DFRf = reinforced("RF");
    // These values are set in code rather than read from criteria, so changing them means changing
    // this function.
    w.DFCFactor = 2.0;
    w.DFRc = CoverageRatio(wall);
    w.RFtoBarrier1 = 33.5;
    w.RFtoBarrier2 = 8.8;
    w.RFpoBarrier1 = 19.0;
    w.RFpoBarrier2 = 8.8;
    // The registered impact tension row holds 1.0; a wall without the row
    // is analysed with the code's 1.2.
    w.RFtoCombImp = FactorOf(wall, atReinforced, "", "COMBIMPTO", 1.2);
    w.RFpoCombImp = reinforced("COMBIMPPO");
    // No conventional bearing row is registered: the code's 0.55 applies.
    w.RFBearingConv = FactorOf(wall, atConventional, "", "BEARING", 0.55);
}

void TAASHTOAnalysis::RequireInitialized() const {
    if (!FInitialized) throw std::logic_error("The AASHTO engine has no panel: Initialize was not called");
}

// Records no detail text. Layer -1 and course 0 mark a value tied to no layer.
void TAASHTOAnalysis::AddCalc(int eqnum, bool seismic, double value, int layer, int course) {
    AddCalcDetail(eqnum, nullptr, value, seismic, layer, course);
}

bool TAASHTOAnalysis::Result(EAnalysisType atype, const char* category, const char* term, double value, bool seismic,
                             int layer, int course) {
    return AddTestResult(atype, category, term, value, seismic, layer, course);
}

// ---------------------------------------------------------------------------
// Class functions

double TAASHTOAnalysis::CalculateLTDS(const TWallReinforcement& wr, bool /*nocreep*/) const {
    // Example: Tult 50 with factors 1.5, 1.1 and 1.2 gives 50 / 1.98, or 25.25. A zero product
    // returns Tult unreduced.
    const double r = wr.Creep() * wr.Durability() * wr.InstallDamage();
    return r != 0 ? wr.Tult() / r : wr.Tult();
}

double TAASHTOAnalysis::ConnectionCurve(const TWallReinforcement& wr, double N) {
    N = ZeroWhenNegative(N);
    const double ip1 = wr.LoadIP1();
    const double ip2 = wr.LoadIP2();
    const double cmin = wr.MinConnectCapacity();
    const double c = wr.ConnectCapacity();
    const double cmax = wr.MaxConnectCapacity();
    double t;
    // Example: cmin 5, c 10, cmax 15, IP1 2, IP2 6 and N 4 fall in the middle segment: 10 + 2 x 5
    // / 4 = 12.5. The NaN branch is reached only when a comparison meets a NaN.
    if (N <= ip1)
        // With no first segment (IP1 at 0) the capacity at zero load is the minimum.
        t = ip1 <= 0 ? cmin : cmin + N * (c - cmin) / ip1;
    else if (N < ip2)
        t = c + (N - ip1) * (cmax - c) / (ip2 - ip1);
    else if (N >= ip2)
        t = cmax;
    else
        t = kNaN;
    // The cap also holds in the first segment when c exceeds cmax.
    return NotMoreThan(t, cmax);
}

double TAASHTOAnalysis::CalcTConn(TLayer& layer) const {
    TWallPanel* panel = layer.WallPanel();
    if (!panel) throw TInputRefused("The reinforcement layer belongs to no panel");
    const TWall& wall = RequireWall(*panel);
    const TWallSRWUnit& unit = RequireFacingUnit(wall);
    TWallReinforcement* rein = layer.WallReinforcement();
    if (!rein) throw TInputRefused("The reinforcement layer has no reinforcement product");
    double H = DesignHeight(*panel, wall, unit);
    // b is either 0 or above 10 degrees, so the hinge height below replaces H exactly when the
    // batter exceeds 10 degrees. Depth 0.3, centre 0.15 and 12 degrees give 1.41.
    const double b = unit.Batter() > 10 ? Rad(unit.Batter()) : 0.0;
    // A strongly battered column hinges: only the units below the hinge bear on the layer.
    if (b > Rad(8)) H = 2 * (unit.Depth() - unit.CenterOfGravity()) / std::tan(b);
    // The weight of units above the layer. A layer above H gives a negative load, which
    // ConnectionCurve clamps to 0.
    const double N = (H - layer.Elevation()) * unit.Weight() * unit.Depth();
    return ConnectionCurve(*rein, N);
}

double TAASHTOAnalysis::GetkhExt(const TWall& wall) const {
    const double A = wall.SeismicPeakAccel();
    const double d = wall.SeismicDeflectAmount() * kMetresToInches;
    // Example: A 0.4 and a 0.0508 m deflection (2 inches) give 0.74 x 0.4 x 0.2^0.25, about 0.198.
    // Zero deflection falls back to the amplified acceleration.
    if (d > 0) return 0.74 * A * std::pow(A / d, 0.25);
    return AmplifiedAcceleration(A);
}

double TAASHTOAnalysis::GetkhInt(const TWall& wall) const { return AmplifiedAcceleration(wall.SeismicPeakAccel()); }

double TAASHTOAnalysis::CriticalFailurePlane(cfpType cfp, TWallPanel& apanel) {
    // Reads geometry straight from the panel, not from W, so this works on a panel that was never
    // initialised.
    const TGeometry g = GeometryOf(apanel);
    const TWall& wall = RequireWall(apanel);
    double phi = 0;
    double b = 0;
    switch (cfp) {
    case cfpConventional: {
        phi = Rad(RequireWallSoil(wall, "RETAINED").FrictionAngle());
        b = g.beta;
        if (b > 0) {
            const double h = apanel.Height();
            const double c = g.crest != 0 ? g.crest : 2 * h;
            // Uses the raw panel height. Crest 1.5 and height 3 give atan(0.546 / 6), 5.2 degrees.
            // Without a crest, c is 2h and beta stands.
            if (std::tan(b) * c < 2 * h * std::tan(g.beta)) b = std::atan(std::tan(b) * c / (2 * h));
        }
        break;
    }
    case cfpInternal:
        phi = g.phi_r;
        b = g.beta;
        // Example: phi 34 degrees gives 45 + 17, that is 62 degrees.
        if (g.BatterDeg <= 10) return kPi / 4 + phi / 2;
        // The battered face's plane reads the slope over the reinforced soil.
        RequireSlopeNotSteeperThan(phi, b);
        break;
    case cfpExternal:
        phi = g.phi_r;
        // A crest rise within hh gives a level plane. A rise up to hbetamax gives the broken-back
        // angle over Ht + hh. Anything higher keeps beta.
        if (g.beta == 0 || g.crest == 0)
            b = g.beta;
        else if (g.hs <= g.hh)
            b = 0;
        else if (g.hs <= g.hbetamax)
            b = std::atan((g.hs - g.hh) / (g.Ht + g.hh));
        else
            b = g.beta;
        RequireSlopeNotSteeperThan(phi, b);
        break;
    }
    const double w = g.omega;
    const double t = std::tan(phi - b);
    const double k = 1 / std::tan(phi + w);
    const double s = std::tan(b - w);
    // With no batter and no slope, t is tan phi and k is cot phi. The arctangent then comes to 45
    // - phi/2, so the plane returns 45 + phi/2, the level-face case.
    return phi + std::atan((-t + std::sqrt(t * (t + k) * (1 + s * k))) / (1 + s * (t + k)));
}

// ---------------------------------------------------------------------------
// Predicates

bool TAASHTOAnalysis::IsEmpirical(const TBaseAnalysisResult& tr) const {
    const TCriteria* c = CriteriaOfResult(tr);
    if (!c) return false;
    // A criterion without a category counts as empirical, as do the two impact terms.
    return c->Category().empty() || c->Term() == "CDRtoIMP" || c->Term() == "CDRpoIMP";
}

bool TAASHTOAnalysis::IsCrestToppling(const TBaseAnalysisResult& tr) const {
    return TermIs(tr, {"CDRct", "CDRctseismic"});
}

bool TAASHTOAnalysis::IsExternal(const TBaseAnalysisResult& tr) const {
    // Sliding results split by layer: a layer number below 1, the default -1 included, is base
    // sliding.
    if (TermIs(tr, {"CDRsl", "CDRslseismic"}) && tr.LayerNumber() < 1) return true;
    return TermIs(tr, {"CDRot", "CDRotseismic", "CDRbc", "CDRbcseismic"});
}

// Tension and connection results are sorted under IsGeoInternal, not here.
bool TAASHTOAnalysis::IsInternal(const TBaseAnalysisResult& tr) const { return IsInternalSliding(tr) || IsPullout(tr); }

bool TAASHTOAnalysis::IsInternalSliding(const TBaseAnalysisResult& tr) const {
    return TermIs(tr, {"CDRsl", "CDRslseismic"}) && tr.LayerNumber() > 0;
}

bool TAASHTOAnalysis::IsPullout(const TBaseAnalysisResult& tr) const { return TermIs(tr, {"CDRpo", "CDRposeismic"}); }

bool TAASHTOAnalysis::IsGeoInternal(const TBaseAnalysisResult& tr) const {
    return IsConnectionStrength(tr) || IsTensileOverstress(tr);
}

bool TAASHTOAnalysis::IsConnectionStrength(const TBaseAnalysisResult& tr) const {
    return TermIs(tr, {"CDRcs", "CDRcsseismic"});
}

bool TAASHTOAnalysis::IsTensileOverstress(const TBaseAnalysisResult& tr) const {
    return TermIs(tr, {"CDRto", "CDRtoseismic"});
}

} // namespace kelto
