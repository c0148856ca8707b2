#include "analysis/aashto/aashto2010.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "analysis/aashto/aashto_glossary.h"
#include "analysis/nan_safe.h"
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

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
constexpr double kMetresToInches = 39.37;
// The trial wedge never reaches deeper than 115 ft.
constexpr double kWedgeHeightCap = 35.052;

double Rad(double deg) { return deg * kDeg; }
double Deg(double rad) { return rad / kDeg; }

// The design height: the coping counts only when the wall says so.
double DesignHeight(const TWallPanel& panel, const TWall& wall, const TWallSRWUnit& unit) {
    return wall.CopingInHeight() ? panel.Height() : panel.Height() - unit.CopingHeight();
}

const TCriteria* CriteriaOfResult(const TBaseAnalysisResult& tr) {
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
    g.Pomega = g.BatterDeg > 10 ? g.omega : 0.0;
    g.phi_r = Rad(RequireWallSoil(wall, "REINFORCED").FrictionAngle());
    g.phi_b = Rad(RequireWallSoil(wall, "RETAINED").FrictionAngle());
    g.Ht = RequireFinite(DesignHeight(panel, wall, unit), "The panel height");
    // A NaN slope is refused by the checked reader, never compared.
    g.beta = Rad(RequireFinite(panel.UpperSlopeAngle(), "The upper slope angle"));
    g.crest = RequireFinite(panel.UpperSlopeCrest(), "The upper slope crest");
    g.hmaxint = std::tan(g.beta) * 2 * g.Ht;
    g.boffset = g.beta > 0 ? g.crest : 0.0;
    const double Wu = RequireFinite(unit.Depth(), "The facing unit's depth");
    if (!panel.Layers().empty()) {
        g.gridB = RequireFinite(panel.Layers()[0]->Width(), "The bottom layer's length");
        g.gridL = g.gridB - Wu;
    } else {
        g.gridB = Wu;
        g.gridL = Wu;
    }
    if (g.beta == 0)
        g.hs = 0;
    else if (g.crest == 0)
        g.hs = std::tan(g.beta) * 2 * g.Ht;
    else
        g.hs = std::tan(g.beta) * g.boffset;
    g.LPrime = g.gridL;
    g.LDPrime = std::tan(g.beta) * g.LPrime * std::tan(g.Pomega) / (1 - std::tan(g.Pomega) * std::tan(g.beta));
    g.hh = std::tan(g.beta) * g.gridL;
    g.hbetamax = std::tan(g.beta) * (g.LPrime + g.LDPrime + g.Ht + g.hh);
    return g;
}

void TAASHTOAnalysis::Initialize(TWallPanel& apnl) {
    // Every input is read and checked before the panel's results are cleared.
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
    w.Heq = RequireFinite(apnl.Heq(), "The equivalent surcharge height");
    w.barrierImpact = apnl.IncludeBarrierImpact();
    w.includeSeismic = wall.IncludeSeismic();
    w.includeLiveLoad = wall.IncludeLiveLoad();
    w.copingInHeight = wall.CopingInHeight();
    w.useOmegaInWa = wall.UseOmegaInWa();
    w.seismicDeflect = RequireFinite(wall.SeismicDeflectAmount(), "The seismic deflection");
    w.baseThickness = RequireFinite(wall.BaseThickness(), "The base thickness");
    RequireFinite(wall.SeismicPeakAccel(), "The seismic peak acceleration");
    LoadFactors(w, wall);
    RequireSoundPanel(apnl);

    BindPanel(apnl);
    W = std::move(w);
    FInitialized = true;
    TGeometry& g = W.g;

    W.delta_i = 2.0 / 3.0 * g.phi_r;
    W.delta_u = std::tan(g.Pomega) * W.Hu;
    // The 2 Ht rule: a crest that far back carries no traffic into the analysis.
    if (2 * g.Ht < g.boffset) W.ql = 0;
    const double tanf = std::tan(W.phi_f);
    W.Nq = std::exp(kPi * tanf) * std::pow(std::tan(kPi / 4 + W.phi_f / 2), 2);
    W.Nc = tanf == 0 ? kPi + 2 : (W.Nq - 1) / tanf;
    W.Ngamma = 2 * (W.Nq + 1) * tanf;
    if (g.hs >= g.hmaxint || g.boffset <= 0)
        W.bint = g.beta;
    else
        W.bint = SmallestOf(std::atan(g.hs / (2 * g.Ht)), g.beta);
    if (g.beta > 0 && g.boffset > 0)
        W.betaib = SmallestOf(std::atan(g.hs / (2 * g.Ht)), g.beta);
    else
        W.betaib = g.beta;
    W.Khint = GetkhInt(wall);
    W.Khext = GetkhExt(wall);
    W.Xi = std::atan(W.Khext);
    W.theta = Rad(g.BatterDeg >= 10 ? g.BatterDeg + 90 : 90.0);
    // The layout engines call the pressure steps straight after Initialize.
    if (!W.layers.empty())
        W.delta_e = g.phi_r >= g.phi_b ? g.phi_b : g.phi_r;
    else
        W.delta_e = g.phi_b;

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
void TAASHTOAnalysis::LoadFactors(TWork& w, const TWall& wall) const {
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
    w.DFCFactor = 2.0;
    w.DFRc = reinforced("RC");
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

void TAASHTOAnalysis::AddCalc(int eqnum, bool seismic, double value, int layer, int course) {
    AddCalcDetail(eqnum, nullptr, value, seismic, layer, course);
}

bool TAASHTOAnalysis::Result(EAnalysisType atype, const char* category, const char* term, double value,
                             bool seismic, int layer, int course) {
    return AddTestResult(atype, category, term, value, seismic, layer, course);
}

// ---------------------------------------------------------------------------
// Class functions

double TAASHTOAnalysis::CalculateLTDS(const TWallReinforcement& wr, bool /*nocreep*/) const {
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
    if (N <= ip1)
        // With no first segment (IP1 at 0) the capacity at zero load is the minimum.
        t = ip1 <= 0 ? cmin : cmin + N * (c - cmin) / ip1;
    else if (N < ip2)
        t = c + (N - ip1) * (cmax - c) / (ip2 - ip1);
    else if (N >= ip2)
        t = cmax;
    else
        t = kNaN;
    return NotMoreThan(t, cmax);
}

double TAASHTOAnalysis::CalcTConn(TLayer& layer) const {
    TWallPanel* panel = layer.WallPanel();
    if (!panel) throw TKeltoException("The reinforcement layer belongs to no panel");
    const TWall& wall = RequireWall(*panel);
    const TWallSRWUnit& unit = RequireFacingUnit(wall);
    TWallReinforcement* rein = layer.WallReinforcement();
    if (!rein) throw TKeltoException("The reinforcement layer has no reinforcement product");
    double H = DesignHeight(*panel, wall, unit);
    const double b = unit.Batter() > 10 ? Rad(unit.Batter()) : 0.0;
    // A strongly battered column hinges: only the units below the hinge bear on the layer.
    if (b > Rad(8)) H = 2 * (unit.Depth() - unit.CenterOfGravity()) / std::tan(b);
    const double N = (H - layer.Elevation()) * unit.Weight() * unit.Depth();
    return ConnectionCurve(*rein, N);
}

double TAASHTOAnalysis::GetkhExt(const TWall& wall) const {
    const double A = wall.SeismicPeakAccel();
    const double d = wall.SeismicDeflectAmount() * kMetresToInches;
    if (d > 0) return 0.74 * A * std::pow(A / d, 0.25);
    return (1.45 - A) * A;
}

double TAASHTOAnalysis::GetkhInt(const TWall& wall) const {
    const double A = wall.SeismicPeakAccel();
    return (1.45 - A) * A;
}

double TAASHTOAnalysis::CriticalFailurePlane(cfpType cfp, TWallPanel& apanel) {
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
            if (std::tan(b) * c < 2 * h * std::tan(g.beta)) b = std::atan(std::tan(b) * c / (2 * h));
        }
        break;
    }
    case cfpInternal:
        phi = g.phi_r;
        b = g.beta;
        if (g.BatterDeg <= 10) return kPi / 4 + phi / 2;
        break;
    case cfpExternal:
        phi = g.phi_r;
        if (g.beta == 0 || g.crest == 0)
            b = g.beta;
        else if (g.hs <= g.hh)
            b = 0;
        else if (g.hs <= g.hbetamax)
            b = std::atan((g.hs - g.hh) / (g.Ht + g.hh));
        else
            b = g.beta;
        if (phi < b) throw TKeltoWarning("Slope angle (\xCE\xB2) exceeds Soil Friction Angle (\xCF\x86)");
        break;
    }
    const double w = g.omega;
    const double t = std::tan(phi - b);
    const double k = 1 / std::tan(phi + w);
    const double s = std::tan(b - w);
    return phi + std::atan((-t + std::sqrt(t * (t + k) * (1 + s * k))) / (1 + s * (t + k)));
}

// ---------------------------------------------------------------------------
// Predicates

bool TAASHTOAnalysis::IsEmpirical(const TBaseAnalysisResult& tr) const {
    const TCriteria* c = CriteriaOfResult(tr);
    if (!c) return false;
    return c->Category().empty() || c->Term() == "CDRtoIMP" || c->Term() == "CDRpoIMP";
}

bool TAASHTOAnalysis::IsCrestToppling(const TBaseAnalysisResult& tr) const {
    return TermIs(tr, {"CDRct", "CDRctseismic"});
}

bool TAASHTOAnalysis::IsExternal(const TBaseAnalysisResult& tr) const {
    if (TermIs(tr, {"CDRsl", "CDRslseismic"}) && tr.LayerNumber() < 1) return true;
    return TermIs(tr, {"CDRot", "CDRotseismic", "CDRbc", "CDRbcseismic"});
}

bool TAASHTOAnalysis::IsInternal(const TBaseAnalysisResult& tr) const {
    return IsInternalSliding(tr) || IsPullout(tr);
}

bool TAASHTOAnalysis::IsInternalSliding(const TBaseAnalysisResult& tr) const {
    return TermIs(tr, {"CDRsl", "CDRslseismic"}) && tr.LayerNumber() > 0;
}

bool TAASHTOAnalysis::IsPullout(const TBaseAnalysisResult& tr) const {
    return TermIs(tr, {"CDRpo", "CDRposeismic"});
}

bool TAASHTOAnalysis::IsGeoInternal(const TBaseAnalysisResult& tr) const {
    return IsConnectionStrength(tr) || IsTensileOverstress(tr);
}

bool TAASHTOAnalysis::IsConnectionStrength(const TBaseAnalysisResult& tr) const {
    return TermIs(tr, {"CDRcs", "CDRcsseismic"});
}

bool TAASHTOAnalysis::IsTensileOverstress(const TBaseAnalysisResult& tr) const {
    return TermIs(tr, {"CDRto", "CDRtoseismic"});
}

// ---------------------------------------------------------------------------
// Earth pressures and forces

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
    if (g.hs > W.hint)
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
    const double Hw = SmallestOf(SmallestOf(3 * g.Ht, kWedgeHeightCap), g.Ht + g.hs);
    const double xs = (Hw - W.hext) / std::tan(g.beta);
    double rholim = kPi / 2;
    if (!W.layers.empty() && !(W.layers[0].Width >= g.boffset)) rholim = std::atan(Hw / xs);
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
        const double P = weight * std::sin(rho + W.Xi - g.phi_b) / std::cos(W.Xi) /
                         std::sin((kPi / 2 - rho) + g.phi_b + g.beta);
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
    const double th = W.theta;
    W.delta = W.betaib;
    const double pb = g.phi_b;
    if (g.beta == 0) {
        W.Kaext = std::pow(std::tan(kPi / 4 - pb / 2), 2);
    } else {
        const double d = W.delta;
        const double root =
            std::sqrt(std::sin(pb + d) * std::sin(pb - W.betaib) / (std::sin(th - d) * std::sin(th + W.betaib)));
        W.Kaext = std::pow(std::sin(th + pb), 2) /
                  (std::pow(std::sin(th), 2) * std::sin(th - d) * std::pow(1 + root, 2));
    }
    const double pr = g.phi_r;
    if (g.BatterDeg < 10)
        W.Kaint = std::pow(std::tan(kPi / 4 - pr / 2), 2);
    else
        W.Kaint = std::pow(std::sin(th + pr), 2) /
                  (std::pow(std::sin(th), 3) * std::pow(1 + std::sin(pr) / std::sin(th), 2));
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
    const double de = W.delta_e;
    const double di = W.delta_i;
    {
        const double root = std::sqrt(std::sin(pr + de) * std::sin(pr - xi - g.beta) /
                                      (std::cos(de + kPi / 2 - th + xi) * std::cos(g.beta - kPi / 2 + th)));
        W.KaEint = std::pow(std::cos(pr - xi - kPi / 2 + th), 2) /
                   (std::cos(xi) * std::pow(std::cos(kPi / 2 - th), 2) * std::cos(di + kPi / 2 - th + xi) *
                    std::pow(1 + root, 2));
    }
    if (pb - g.beta >= xi) {
        const double root = std::sqrt(std::sin(pb + de) * std::sin(pb - xi - W.betaib) /
                                      (std::cos(de + kPi / 2 - th + xi) * std::cos(W.betaib - kPi / 2 + th)));
        W.KaEext = std::pow(std::cos(pb - xi - kPi / 2 + th), 2) /
                   (std::cos(xi) * std::pow(std::cos(kPi / 2 - th), 2) * std::cos(de + kPi / 2 - th + xi) *
                    std::pow(1 + root, 2));
    } else {
        if (pr - std::atan(W.Khint) < W.bint) SetSlopeAngleExceeded(true);
        W.KaEext = TrialWedgeKaEext();
    }
    AddCalc(139, true, W.KaEext);
    AddCalc(140, true, W.KaEint);
}

void TAASHTOAnalysis::CalcForces() {
    const TGeometry& g = W.g;
    W.F1 = 0.5 * W.Kaext * W.gamma_b * W.hext * W.hext;
    W.F2 = W.ql * W.Kaext * W.hext;
    W.F1h = std::cos(W.betaib) * W.F1;
    W.F1v = std::sin(W.betaib) * W.F1;
    W.F2h = std::cos(W.betaib) * W.F2;
    W.F2v = std::sin(W.betaib) * W.F2;
    if (g.beta == 0)
        W.Pd = W.EHMax * W.F1 + W.LFLS * W.F2;
    else if (g.hs >= g.hmaxint)
        W.Pd = W.EHMax * W.F1h;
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

// ---------------------------------------------------------------------------
// Reinforced wall

void TAASHTOAnalysis::DoAnalyzeReinforced(TWallPanel& apnl) {
    Initialize(apnl);
    const TGeometry& g = W.g;
    AddCalc(41, false, g.gridB);
    AddCalc(39, false, Deg(W.delta_e));
    W.Psi = CriticalFailurePlane(cfpInternal, apnl);
    W.Psi_e = CriticalFailurePlane(cfpExternal, apnl);
    AddCalc(3, false, Deg(W.Psi_e));
    AddCalc(40, false, g.gridL);
    AddCalc(110, false, Deg(W.Psi));
    AddCalc(43, false, g.hh);
    CheckEmpirical();

    CalcBackSlope();
    AddCalc(46, false, W.hext);
    CalcInternalHeights();
    CalcKaRein();
    CalcForces();

    CheckBaseSliding();
    CheckOverturning();
    CheckBearing();

    W.TA_cn = 0;
    for (int i = 0; i < static_cast<int>(W.layers.size()); ++i) {
        W.E_n = W.layers[static_cast<std::size_t>(i)].Elevation;
        CheckTensileOverstress(i);
        W.TA_cn += W.Svn;
        CheckPullout(i);
        if (W.unitType == 0) CheckConnection(i);
    }
    CheckInternalSliding();
    if (W.unitType == 0) CalcCrestToppling(false);
    if (W.includeSeismic) AnalyzeSeismic();
    EndAnalysis();
}

void TAASHTOAnalysis::CheckEmpirical() {
    TWallPanel& panel = *Panel();
    const TGeometry& g = W.g;
    Result(atReinforced, "", "L/H Ratio", panel.BaseHeightRatio(), false);
    Result(atReinforced, "", "L", panel.ShortestLayerWidth(), false);
    const double hemb = panel.Hemb();
    Result(atCommon, "", "MinHemb", hemb, false);
    const double H = W.copingInHeight ? panel.Height() : panel.Height() - W.CopingHeight;
    Result(atCommon, "", "Hemb", hemb / (H - hemb), false);
    const double rsa = Deg(g.phi_r);
    Result(atReinforced, "", "RSAMin", rsa, false);
    Result(atReinforced, "", "RSAMax", rsa, false);
    TRunningMin la(999.0);
    for (const TLayerInput& l : W.layers) {
        const double e = l.Elevation;
        la.Add(l.Width - (e * std::tan(kPi / 2 - W.Psi) - e * std::tan(g.omega) + W.Wu));
    }
    Result(atReinforced, "", "La", la.Value(), false);
    if (W.layers.size() >= 2) {
        TRunningMax rs(0.0);
        for (std::size_t i = 0; i + 1 < W.layers.size(); ++i)
            rs.Add(W.layers[i + 1].Elevation - W.layers[i].Elevation);
        Result(atReinforced, "", "Rs", rs.Value(), false);
    }
}

void TAASHTOAnalysis::CheckBaseSliding() {
    const TGeometry& g = W.g;
    W.V1 = g.gridB * W.gamma_r * g.Ht;
    if (g.beta == 0) {
        W.V2 = 0;
        W.V3 = 0;
    } else if (g.crest == 0 || g.hs > g.hh) {
        W.V2 = 0.5 * (W.hext - g.Ht) * g.gridL * W.gamma_b;
        W.V3 = 0;
    } else {
        W.V2 = 0.5 * g.hs * g.boffset * W.gamma_b;
        W.V3 = (g.gridL - g.boffset) * g.hs * W.gamma_b;
    }
    const double mu = SmallestOf(std::tan(W.phi_f), std::tan(g.phi_r));
    const double rr = ((W.V1 + W.V2 + W.V3) * W.EVMin + W.EHMin * W.F1v) * W.RFSliding * mu;
    const double ratio = rr / W.Pd;
    AddCalc(120, false, W.RFSliding);
    AddCalc(65, false, W.V1);
    AddCalc(66, false, W.V2);
    AddCalc(67, false, W.V3);
    AddCalc(71, false, mu);
    AddCalc(70, false, rr);
    AddCalc(72, false, ratio);
    Result(atReinforced, "External", "CDRsl", ratio, false);
}

void TAASHTOAnalysis::CheckOverturning() {
    const TGeometry& g = W.g;
    const double B = g.gridB;
    const double A = W.EHMax * W.F1h * W.hext / 3 + W.LFLS * W.F2h * W.hext / 2;
    const double sumV = (W.V1 + W.V2 + W.V3) * W.EVMin;
    double ec;
    if (g.beta == 0)
        ec = (W.EHMax * W.F1 * g.Ht / 3 + W.LFLS * W.F2 * g.Ht / 2) / (W.EVMin * W.V1);
    else if (g.crest == 0)
        ec = (A - W.EHMax * W.F1v * B / 2 - W.EVMin * W.V2 * (W.Wu / 2 + g.gridL / 6)) / (sumV + W.EHMax * W.F1v);
    else if (g.hs > g.hh)
        ec = (A - W.EHMax * W.F1v * B / 2 - W.LFLS * W.F2v * B / 2 - W.EVMin * W.V2 * (W.Wu / 2 + g.gridL / 6)) /
             (sumV + W.EHMax * W.F1v + W.LFLS * W.F2v);
    else
        ec = (A - W.EHMax * W.F1v * B / 2 - W.LFLS * W.F2v * B / 2 -
              W.EVMin * W.V2 * (W.Wu / 2 + g.gridL / 2 - 2.0 / 3.0 * g.boffset) -
              W.EVMin * W.V3 * (W.Wu / 2 + g.gridL / 2 - (g.gridL - g.boffset) / 2)) /
             (sumV + W.EHMax * W.F1v + W.LFLS * W.F2v);
    const double emax = B * 0.25;
    const double ratio = emax / std::fabs(ec);
    AddCalc(73, false, ec);
    AddCalc(74, false, emax);
    AddCalc(75, false, ratio);
    Result(atReinforced, "External", "CDRot", ratio, false);
}

void TAASHTOAnalysis::CheckBearing() {
    const TGeometry& g = W.g;
    const double B = g.gridB;
    const double A = W.EHMax * W.F1h * W.hext / 3 + W.LFLS * W.F2h * W.hext / 2;
    double eb;
    double load;
    if (g.beta == 0) {
        load = W.EVMax * W.V1 + W.LFLS * W.F2;
        eb = (W.EHMax * W.F1 * g.Ht / 3 + W.LFLS * W.F2 * g.Ht / 2) / load;
    } else if (g.crest == 0) {
        load = (W.V1 + W.V2) * W.EVMax + W.EHMax * W.F1v;
        eb = (A - W.EHMax * W.F1v * B / 2 - W.EVMax * W.V2 * (W.Wu / 2 + g.gridL / 6)) / load;
    } else if (g.hs > g.hh) {
        eb = (A - W.EHMax * W.F1v * B / 2 - W.LFLS * W.F2v * B / 2 - W.EVMax * W.V2 * (W.Wu / 2 + g.gridL / 6)) /
             ((W.V1 + W.V2) * W.EVMax + W.EHMax * W.F1v + W.LFLS * W.F2v);
        load = (W.V1 + W.V2 + W.V3) * W.EVMax + W.EHMax * W.F1v + W.LFLS * W.F2v;
    } else {
        load = (W.V1 + W.V2 + W.V3) * W.EVMax + W.EHMax * W.F1v + W.LFLS * W.F2v;
        eb = (A - W.EHMax * W.F1v * B / 2 - W.LFLS * W.F2v * B / 2 -
              W.EVMax * W.V2 * (W.Wu / 2 + g.gridL / 2 - 2.0 / 3.0 * g.boffset) -
              W.EVMax * W.V3 * (W.Wu / 2 + g.gridL / 2 - (g.gridL - g.boffset) / 2)) /
             load;
    }
    const double lp = B - 2 * eb;
    const double sigma = load / lp;
    const double qn = W.cohesion * W.Nc + 0.5 * lp * W.Ngamma * W.gamma_f;
    // A resultant outside the base leaves no bearing width: the check fails.
    const double ratio = lp <= 0 ? 0.0 : qn * W.RFBearingRein / sigma;
    AddCalc(78, false, W.RFBearingRein);
    AddCalc(76, false, eb);
    AddCalc(77, false, sigma);
    AddCalc(80, false, qn * W.RFBearingRein);
    AddCalc(84, false, ratio);
    Result(atReinforced, "External", "CDRbc", ratio, false);
}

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
        W.Svn = Ht - (E(n - 2) + E(n - 1)) / 2;
        W.Zto = W.Svn / 2;
    } else {
        W.Svn = (E(index) + E(index + 1)) / 2 - (E(index - 1) + E(index)) / 2;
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
    double D;
    if (g.beta == 0)
        D = W.Heq + W.Zto;
    else if (g.boffset > 0)
        D = W.Heq + seq + W.Zto;
    else
        D = seq + W.Zto;
    W.Tmax = D * W.gamma_r * W.EVMax * W.Kr * W.Svn / W.DFRc;
    const double ratio = tr / W.Tmax;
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
        const double impRatio = tal * W.RFtoCombImp / tmaxImp;
        AddCalc(100, false, tmaxImp, index);
        AddCalc(101, false, impRatio, index);
        Result(atReinforced, "Internal", "CDRtoIMP", impRatio, false, index);
    }
}

void TAASHTOAnalysis::CheckPullout(int index) {
    const TGeometry& g = W.g;
    const TWallReinforcement& rein = *W.layers[static_cast<std::size_t>(index)].Rein;
    const double Le = AnchoredLength(index);
    const double Zp = OverburdenDepth(index, Le);
    const double fstar = rein.PulloutCoeff() * std::tan(g.phi_r);
    const double sigma = g.beta == 0 ? W.Zto * W.gamma_r : (W.Zto + Seq()) * W.gamma_r;
    // The traffic surcharge is left out of the pullout demand.
    const double tmaxPO = W.Svn * W.Kr * W.EVMax * sigma / W.DFRc;
    const double alpha = rein.aaAlphaCorrection();
    const double pr = Le * alpha * W.RFPullout * fstar * Zp * W.gamma_r * W.DFCFactor;
    const double ratio = pr / tmaxPO;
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
        const double prImp = Le * alpha * W.RFpoCombImp * fstar * (W.Heq + Zp) * W.gamma_r * W.DFCFactor;
        const double impRatio = prImp / demand;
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
    const double ratio = W.RFTal * talc / W.Tmax;
    AddCalc(126, false, rein.Tult(), index);
    AddCalc(130, false, rein.aaCreepReduction(), index);
    AddCalc(132, false, hh, index);
    AddCalc(129, false, crcr, index);
    AddCalc(125, false, talc, index);
    AddCalc(127, false, tlot, index);
    AddCalc(128, false, tconn / tlot, index);
    AddCalc(124, false, tconn, index);
    AddCalc(131, false, ratio, index);
    Result(atReinforced, "Local", "CDRcs", ratio, false, index);
}

void TAASHTOAnalysis::CheckInternalSliding() {
    const TGeometry& g = W.g;
    const TLayerInput& bottom = W.layers.front();
    const double a = bottom.Elevation;
    const int course = bottom.Course;
    const double h = W.hext - a;
    const double FH = std::cos(W.betaib) * 0.5 * W.Kaext * W.gamma_b * h * h;
    const double FV = std::sin(W.betaib) * 0.5 * W.Kaext * W.gamma_b * h * h;
    const double FH2 = std::cos(W.betaib) * W.ql * W.Kaext * h;
    double pd;
    if (g.beta == 0)
        pd = FH * W.EHMax + FH2 * W.LFLS;
    else if (g.hs >= g.hmaxint)
        pd = FH * W.EHMax;
    else
        pd = FH * W.EHMax + FH2 * W.LFLS;
    const double mu = bottom.Rein->SlidingCoeff() * std::tan(g.phi_r);
    const double rr = ((W.V1 + W.V2 + W.V3) * W.EVMin - a * W.EVMin * g.gridB * W.gamma_r + W.EHMin * FV) *
                      W.RFSliding * mu;
    const double ratio = rr / pd;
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

bool TAASHTOAnalysis::CalcCrestToppling(bool noreport) {
    RequireInitialized();
    const TGeometry& g = W.g;
    const double top = W.layers.empty() ? 0.0 : W.layers.back().Elevation;
    const int course = W.layers.empty() ? 0 : W.layers.back().Course;
    const double a = ZeroWhenRounding(g.Ht - top);
    const double eps = W.delta_i - g.Pomega;
    const double tpo = std::tan(g.Pomega);
    W.F1h = std::cos(eps) * 0.5 * W.Kr * W.gamma_r * a * a;
    const double pqh = std::cos(eps) * a * W.ql * W.Kr;
    W.F1v = std::sin(eps) * 0.5 * W.Kr * W.gamma_r * a * a;
    const double ww = a * W.gamma_u * W.Wu;
    const double mr = (tpo * a / 3 + W.Wu) * W.F1v + ww * (tpo * a / 2 + W.Gu - 0.5 * W.delta_u);
    const double mo = a / 3 * W.F1h + a / 2 * pqh;
    const double ratio = mr / mo;
    if (noreport) return TestCriteria(atReinforced, "External", "CDRct", ratio);
    AddCalc(135, false, mr, -1, course);
    AddCalc(136, false, mo, -1, course);
    AddCalc(137, false, ratio, -1, course);
    return Result(atReinforced, "External", "CDRct", ratio, false, -1, course);
}

// ---------------------------------------------------------------------------
// Seismic pass

void TAASHTOAnalysis::AnalyzeSeismic() {
    const TGeometry& g = W.g;
    const TWall& wall = *Wall();
    const double Ht = g.Ht;
    const double tb = std::tan(g.beta);
    W.H2 = Ht + tb * 0.5 * Ht / (1 - 0.5 * tb);
    if (Ht + g.hs <= W.H2) W.H2 = Ht + g.hs;
    // The coefficient of the external one, as the published method applies it.
    const double Am = (1.45 - W.Khext) * W.Khext;
    W.Pir2 = 0.5 * Am * W.gamma_r * Ht * W.H2 * W.LFEQ;
    if (g.beta == 0) {
        W.Pis = 0;
        W.Pis2 = 0;
    } else {
        const double area = tb * 0.5 * W.H2 >= g.hs ? 0.5 * g.boffset * g.hs : W.H2 * (W.H2 - Ht) / 4;
        W.Pis = W.LFEQ * Am * W.gamma_b * area;
        W.Pis2 = (g.crest != 0 && 0.5 * W.H2 >= g.boffset)
                     ? W.LFEQ * Am * W.gamma_b * g.hs * (0.5 * W.H2 - g.boffset)
                     : 0.0;
    }
    W.PIR = W.Pir2 + W.Pis + W.Pis2;
    const double mu = SmallestOf(std::tan(W.phi_f), std::tan(g.phi_r));
    W.V1 = g.gridB * W.gamma_r * Ht;
    AddCalc(147, true, GetkhExt(wall));
    AddCalc(148, true, GetkhInt(wall));
    AddCalc(154, true, W.H2);
    AddCalc(152, true, W.PIR);
    AddCalc(146, true, Am);
    AddCalc(150, true, W.Pis);
    AddCalc(151, true, W.Pis2);
    CalcSeismicForces();

    const double sb = std::sin(W.betaib);
    const double cb = std::cos(W.betaib);
    // Sliding
    const double sumV = sb * 0.5 * W.PaE + W.V1 + W.V2 + W.V3 + W.F1v;
    const double rtau = sumV * mu;
    const double slRatio = rtau / W.thf;
    AddCalc(164, true, sumV);
    AddCalc(159, true, rtau);
    AddCalc(72, true, slRatio);
    Result(atReinforced, "External", "CDRslseismic", slRatio, true);

    // Overturning
    const double B = g.gridB;
    const double M = cb * W.F1 * W.hext / 3 - sb * W.F1 * B / 2;
    const double P = cb * 0.5 * W.PaE * 0.6 * Ht;
    double ec;
    if (g.beta == 0)
        ec = (W.F1 * Ht / 3 + W.Pir2 * Ht / 2 + 0.5 * W.PaE * 3 * Ht / 5) / W.V1;
    else if (g.crest != 0 && tb * 0.5 * W.H2 > g.hs)
        ec = (M + Ht / 2 * W.Pir2 + (g.hs / 3 + Ht) * W.Pis + (g.hs / 2 + Ht) * W.Pis2 + P -
              (W.V2 * (B / 2 - 2.0 / 3.0 * g.boffset) + W.V3 * (B / 2 - (B - g.boffset) / 2))) /
             (sb * W.F1 + W.V1 + W.V2 + W.V3 + sb * 0.5 * W.PaE);
    else
        ec = (M + Ht / 2 * W.Pir2 + ((W.H2 - Ht) / 3 + Ht) * W.Pis + P - B / 6 * W.V2) /
             (sb * W.F1 + W.V1 + W.V2 + sb * 0.5 * W.PaE);
    const double emaxs = 0.33 * B;
    const double otRatio = emaxs / std::fabs(ec);
    AddCalc(161, true, ec);
    AddCalc(162, true, emaxs);
    Result(atReinforced, "External", "CDRotseismic", otRatio, true);

    // Bearing: the resistance is taken over the full base.
    const double bPrime = SmallestOf(B, B - 2 * ec);
    const double sigma = (W.V1 + W.V2 + W.V3) / bPrime;
    const double qr = (W.cohesion * W.Nc + 0.5 * W.gamma_f * B * W.Ngamma) * W.RFBearingRein;
    const double bcRatio = bPrime <= 0 ? 0.0 : qr / sigma;
    AddCalc(163, true, sigma);
    AddCalc(165, true, qr);
    AddCalc(167, true, bcRatio);
    Result(atReinforced, "External", "CDRbcseismic", bcRatio, true);

    // Inertia of the active zone
    const double N = W.useOmegaInWa ? g.omega : g.Pomega;
    const double ww = W.gamma_u * Ht * W.Wu;
    const double c = std::tan(kPi / 2 - W.Psi) - std::tan(N);
    double wa;
    if (g.beta == 0)
        wa = ww + c * Ht * 0.5 * W.gamma_r * Ht;
    else if (g.hs >= W.hint)
        wa = c * 0.5 * Ht * Ht * W.gamma_r + ww + c * Ht * 0.5 * W.hint * W.gamma_b;
    else {
        const double tp = std::tan(W.Psi);
        const double d = W.hint - g.hs;
        wa = c * 0.5 * Ht * Ht * W.gamma_r + ww +
             (W.hint * W.hint / (2 * tb) - W.hint * W.hint / (2 * tp) - (d * d / (2 * tb) - d * d / (2 * tp))) *
                 W.gamma_b;
    }
    const double pix = GetkhInt(wall) * wa;
    AddCalc(169, true, wa);
    AddCalc(149, true, W.seismicDeflect);
    AddCalc(170, true, pix);
    AddCalc(168, true, W.RFCOMBDYN);

    double sumLe = 0;
    for (int j = 0; j < static_cast<int>(W.layers.size()); ++j) sumLe += AnchoredLength(j);
    W.TA_cn = 0;
    W.tmdShared = sumLe > 0;
    for (int j = 0; j < static_cast<int>(W.layers.size()); ++j) {
        W.E_n = W.layers[static_cast<std::size_t>(j)].Elevation;
        const double le = AnchoredLength(j);
        W.tmd = W.LFEQ * pix * le / sumLe;
        AddCalc(171, true, le, j);
        AddCalc(176, true, W.tmd, j);
        CheckSeismicTensileOverstress(j);
        W.TA_cn += W.Svn;
        CheckSeismicPullout(j);
        if (W.unitType == 0) CheckSeismicConnection(j);
    }
}

void TAASHTOAnalysis::CheckSeismicTensileOverstress(int index) {
    const TGeometry& g = W.g;
    const TWallReinforcement& rein = *W.layers[static_cast<std::size_t>(index)].Rein;
    ContributoryHeight(index);
    const double heq = W.includeLiveLoad ? W.Heq : 0.0;
    const double seq = Seq();
    double D;
    if (g.beta == 0)
        D = W.Zto + heq;
    else if (g.boffset > 0)
        D = seq + W.Zto + heq;
    else
        D = seq + W.Zto;
    W.Tmax = W.Svn * W.Kr * W.EVMax * W.gamma_r * D / W.DFRc;
    W.TTotal = W.Tmax + W.tmd;
    const double rfd = LargestOf(rein.Durability(), 1.15);
    const double srs = rein.Creep() * W.Tmax * rfd * rein.InstallDamage() / (W.RFCOMBDYN * W.DFRc);
    const double srt = rein.InstallDamage() * W.tmd * rfd / (W.RFCOMBDYN * W.DFRc);
    // A product without its creep or installation damage factor would lose
    // the static part of the demand, or all of it into a passing infinity:
    // the check fails instead (the static strength falls back on Tult).
    const bool factored = rein.Creep() * rein.InstallDamage() != 0;
    const double ratio = factored ? rein.Tult() / (srs + srt) : 0.0;
    AddCalc(95, true, W.Tmax, index);
    AddCalc(172, true, W.TTotal, index);
    AddCalc(173, true, srs, index);
    AddCalc(174, true, srt, index);
    AddCalc(175, true, srs + srt, index);
    AddCalc(177, true, ratio, index);
    Result(atReinforced, "Internal", "CDRtoseismic", W.tmdShared ? ratio : 0.0, true, index);
}

void TAASHTOAnalysis::CheckSeismicPullout(int index) {
    const TWallReinforcement& rein = *W.layers[static_cast<std::size_t>(index)].Rein;
    const double Le = AnchoredLength(index);
    const double Zp = OverburdenDepth(index, Le);
    const double fstar = rein.PulloutCoeff() * std::tan(W.g.phi_r);
    const double pr = Le * rein.aaAlphaCorrection() * W.RFPulloutEQ * fstar * Zp * W.gamma_r * W.DFCFactor;
    const double ratio = pr / W.TTotal;
    AddCalc(106, true, fstar, index);
    AddCalc(103, true, pr, index);
    AddCalc(104, true, Le, index);
    AddCalc(105, true, Zp, index);
    AddCalc(178, true, Zp * W.gamma_r, index);
    AddCalc(180, true, ratio, index);
    Result(atReinforced, "Internal", "CDRposeismic", W.tmdShared ? ratio : 0.0, true, index);
}

void TAASHTOAnalysis::CheckSeismicConnection(int index) {
    const TGeometry& g = W.g;
    const TWallReinforcement& rein = *W.layers[static_cast<std::size_t>(index)].Rein;
    const double N = (g.Ht - W.E_n) * W.gamma_u * W.Wu;
    const double tconn = ConnectionCurve(rein, N);
    const double heq = W.includeLiveLoad ? W.Heq : 0.0;
    const double dprime = g.beta != 0 ? (W.Zto + Seq()) * W.gamma_r : W.gamma_r * (W.Zto + heq);
    W.Tmax = W.Svn * W.Kr * W.EVMax * dprime / W.DFRc;
    const double tlot = rein.aaTlotReduction() > 0 ? rein.aaTlot() * rein.aaTlotReduction() : rein.aaTlot();
    // Without connection data the check fails, as the static one does,
    // rather than passing on a quotient by zero.
    const double product = tlot * rein.aaCreepReduction();
    const double cru = tlot != 0 ? tconn / tlot : 0.0;
    const double crcr = product != 0 ? tconn / product : 0.0;
    const double rfd = LargestOf(rein.Durability(), 1.15);
    W.TTotal = W.Tmax + W.tmd;
    const double talc = rein.Tult() * crcr / rfd;
    const double ratio = W.RFTal * talc / W.TTotal;
    const double srs = W.Tmax * rfd / (crcr * W.RFCOMBDYN * W.DFRc * W.DFRf);
    const double srt = W.tmd * rfd / (W.DFRf * W.DFRc * W.RFCOMBDYN * cru);
    AddCalc(129, true, crcr, index);
    AddCalc(128, true, cru, index);
    AddCalc(125, true, talc, index);
    AddCalc(183, true, srs + srt, index);
    AddCalc(181, true, srs, index);
    AddCalc(182, true, srt, index);
    AddCalc(185, true, ratio, index);
    Result(atReinforced, "Local", "CDRcsseismic", W.tmdShared ? ratio : 0.0, true, index);
}

bool TAASHTOAnalysis::CalcSeismicCrestToppling(bool noreport) {
    RequireInitialized();
    if (!W.includeSeismic) return true;
    const TGeometry& g = W.g;
    const double top = W.layers.empty() ? 0.0 : W.layers.back().Elevation;
    const int course = W.layers.empty() ? 0 : W.layers.back().Course;
    const double a = ZeroWhenRounding(g.Ht - top);
    const double eps = W.delta_i - g.Pomega;
    const double tpo = std::tan(g.Pomega);
    W.F1h = std::cos(eps) * 0.5 * W.Kaint * W.gamma_r * a * a;
    W.F1v = std::sin(eps) * 0.5 * W.Kaint * W.gamma_r * a * a;
    const double w = a * W.gamma_u * W.Wu;
    const double dP = 0.5 * (0.5 * W.KaEint * W.gamma_r * a * a);
    const double mr =
        (tpo * a / 3 + W.Wu) * W.F1v + w * (tpo * a / 2 + W.Gu - 0.5 * W.delta_u) + (a / 2 * tpo + W.Wu) * dP;
    const double mo = w * W.Khint * a / 2 + a / 3 * W.F1h + a / 2 * dP;
    const double ratio = mr / mo;
    if (noreport) return TestCriteria(atReinforced, "External", "CDRctseismic", ratio);
    AddCalc(133, true, W.F1h, -1, course);
    AddCalc(134, true, W.F1v, -1, course);
    AddCalc(135, true, mr, -1, course);
    AddCalc(136, true, mo, -1, course);
    AddCalc(137, true, ratio, -1, course);
    return Result(atReinforced, "External", "CDRctseismic", ratio, true, -1, course);
}

// ---------------------------------------------------------------------------
// Conventional (gravity) wall

void TAASHTOAnalysis::DoAnalyzeConventional(TWallPanel& apnl) {
    Initialize(apnl);
    TGeometry& g = W.g;
    TWallPanel& panel = *Panel();
    const double Ht = g.Ht;
    const double Wu = W.Wu;
    W.delta_e = g.phi_b;
    AddCalc(39, false, Deg(W.delta_e));
    const double bcon = g.hs >= g.hmaxint ? g.beta : std::atan(g.hs / (2 * Ht));
    AddCalc(6, false, g.hmaxint);
    AddCalc(7, false, Deg(bcon));
    // The seismic trial wedge needs this panel's pressure height.
    CalcBackSlope();
    CalcKaRein();

    const double hemb = panel.Hemb();
    Result(atCommon, "", "MinHemb", hemb, false);
    const double H = W.copingInHeight ? panel.Height() : panel.Height() - W.CopingHeight;
    Result(atCommon, "", "Hemb", hemb / (H - hemb), false);

    W.Psi = CriticalFailurePlane(cfpInternal, apnl);
    CalcBackSlope();
    CalcInternalHeights();

    const double sb = std::sin(W.betaib);
    const double cb = std::cos(W.betaib);
    const double tpo = std::tan(g.Pomega);
    W.F1 = 0.5 * W.Kaext * W.gamma_b * Ht * Ht;
    W.F2 = W.ql * W.Kaext * Ht;
    W.F1h = cb * W.F1;
    W.F1v = sb * W.F1;
    W.F2h = cb * W.F2;
    W.F2v = sb * W.F2;
    W.Pd = W.EHMax * W.F1h + W.LFLL * W.F2h;
    AddCalc(8, false, W.F1);
    AddCalc(9, false, W.F2);
    AddCalc(49, false, W.F1h);
    AddCalc(52, false, W.F1v);
    AddCalc(50, false, W.F2h);
    AddCalc(53, false, W.F2v);
    AddCalc(11, false, W.Pd);
    if (W.includeSeismic) {
        AddCalc(60, true, Ht / 3);
        AddCalc(61, true, Ht / 2);
    }

    // Base sliding
    W.V1 = Wu * W.gamma_u * Ht;
    const double mu = W.frictionFactorBase * std::tan(W.phi_d);
    const double rr = (W.EVMin * W.V1 + W.EHMin * W.F1v) * W.RFSliding * mu;
    const double slRatio = rr / W.Pd;
    AddCalc(15, false, W.V1);
    AddCalc(16, false, mu);
    AddCalc(17, false, rr);
    AddCalc(19, false, slRatio);
    Result(atConventional, "External", "CDRsl", slRatio, false);

    if (W.includeSeismic) {
        W.PIR = Ht * Wu * W.gamma_u * W.Khext;
        W.PaE = 0.5 * W.KaEext * W.gamma_b * Ht * Ht * W.LFEQ * cb;
        W.thf = 0.5 * W.PaE + W.PIR + W.F1h;
        const double R = (sb * 0.5 * W.PaE + W.V1 + W.F1v) * mu;
        const double ratio = R / W.thf;
        AddCalc(153, true, W.PIR);
        AddCalc(156, true, W.PaE);
        AddCalc(157, true, W.thf);
        AddCalc(159, true, R);
        AddCalc(72, true, ratio);
        Result(atConventional, "External", "CDRslseismic", ratio, true);
    }

    // Overturning: the signed eccentricity, so a resultant behind the centre fails.
    const double ec = (W.EHMax * W.F1h * Ht / 3 + W.LFLL * W.F2h * Ht / 2 - W.EHMax * W.F1v * Wu / 2 -
                       tpo * (Ht / 2) * W.EVMin * W.V1) /
                      (W.EVMin * W.V1 + W.EHMax * W.F1v + W.LFLL * W.F2v);
    const double emax = 0.25 * Wu;
    const double otRatio = emax / ec;
    AddCalc(20, false, ec);
    AddCalc(74, false, emax);
    AddCalc(22, false, otRatio);
    Result(atConventional, "External", "CDRot", otRatio, false);

    double ecs = 0;
    if (W.includeSeismic) {
        const double X = cb * 0.5 * W.PaE * 0.6 * Ht + Ht / 3 * W.F1h - Wu / 2 * W.F1v + Ht / 2 * W.PIR;
        ecs = (X - tpo * Ht / 2 * W.V1) / (sb * 0.5 * W.PaE + W.V1 + W.F1v);
        const double ratio = (Wu / 3) / ecs;
        AddCalc(161, true, ecs);
        AddCalc(162, true, Wu / 3);
        AddCalc(22, true, ratio);
        Result(atConventional, "External", "CDRotseismic", ratio, true);
    }

    // Bearing: the pressure acts on the unit, the resistance on the spread of the pad.
    const double load = W.EVMax * W.V1 + W.EHMax * W.F1v + W.LFLL * W.F2v;
    const double eb = ZeroWhenNegative((W.EHMax * W.F1h * Ht / 3 + W.LFLL * W.F2h * Ht / 2 -
                                        W.EHMax * W.F1v * Wu / 2 - W.LFLL * W.F2v * Wu / 2 -
                                        tpo * (Ht / 2) * W.EVMin * W.V1) /
                                       load);
    const double width = Wu - 2 * eb;
    const double sigma = load / width;
    const double lp = W.baseThickness + Wu - 2 * eb;
    const double qn = W.cohesion * W.Nc + 0.5 * lp * W.gamma_f * W.Ngamma;
    const double bcRatio = (width <= 0 || lp <= 0) ? 0.0 : qn * W.RFBearingConv / sigma;
    AddCalc(78, false, W.RFBearingConv);
    AddCalc(23, false, eb);
    AddCalc(77, false, sigma);
    AddCalc(25, false, lp);
    AddCalc(26, false, qn);
    AddCalc(24, false, qn * W.RFBearingConv);
    AddCalc(27, false, bcRatio);
    Result(atConventional, "External", "CDRbc", bcRatio, false);

    if (W.includeSeismic) {
        const double sumV = W.V1 + W.F1v + W.F2v;
        const double widthS = W.baseThickness + Wu - 2 * ecs;
        const double sigmaS = sumV / widthS;
        const double ratio = widthS <= 0 ? 0.0 : qn * W.RFBearingConv / sigmaS;
        AddCalc(164, true, sumV);
        AddCalc(27, true, ratio);
        Result(atConventional, "External", "CDRbcseismic", ratio, true);
    }

    // Sliding at the joint above the bottom unit
    const double hj = Ht - W.Hu;
    W.F1 = 0.5 * W.Kaext * W.gamma_b * hj * hj;
    W.F2 = W.ql * W.Kaext * hj;
    W.F1h = cb * W.F1;
    W.F1v = sb * W.F1;
    W.F2h = cb * W.F2;
    W.F2v = sb * W.F2;
    W.Pd = W.EHMax * W.F1h + W.LFLL * W.F2h;
    W.V1 = Wu * W.gamma_u * hj;
    const double vu =
        NotMoreThan((std::tan(W.lamda_u) * (W.EVMin * W.V1 + W.EHMin * W.F1v) + W.au) * W.RFSliding, W.maxau);
    const double jRatio = vu / W.Pd;
    AddCalc(29, false, W.F1);
    AddCalc(30, false, W.F2);
    AddCalc(31, false, W.F1h);
    AddCalc(32, false, W.F1v);
    AddCalc(33, false, W.F2h);
    AddCalc(34, false, W.F2v);
    AddCalc(36, false, W.V1);
    AddCalc(35, false, W.Pd);
    AddCalc(28, false, vu);
    AddCalc(37, false, jRatio);
    Result(atConventional, "Internal", "CDRsl", jRatio, false);
    EndAnalysis();
}

} // namespace kelto
