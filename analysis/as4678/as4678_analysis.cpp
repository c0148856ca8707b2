// Construction, factors, inputs, earth pressure and failure planes of the
// AS 4678 engine, and its two class functions.

#include "analysis/as4678/as4678_analysis.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

#include "analysis/as4678/as4678_formulas.h"
#include "analysis/as4678/as4678_glossary.h"
#include "analysis/nan_safe.h"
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

constexpr double kPi = std::numbers::pi;

// For example 30 degrees gives 30 × π / 180 ≈ 0.5236 radians; every angle read from the panel,
// unit or soils goes through here.
double Radians(double degrees) { return degrees * kPi / 180; }

// Indexed by structure class 0 to 2; CheckedStructureClass keeps the index within the array.
const char* const kStructureTerms[3] = {"phietaA", "phietaB", "phietaC"};
// Indexed by soil class 0 to 3, as are the cohesion terms below; CheckedSoilClass keeps the index
// within both arrays.
const char* const kFrictionTerms[4] = {"phitanphi1", "phitanphi2", "phitanphi3", "phitanphi4"};
const char* const kCohesionTerms[4] = {"phic1", "phic2", "phic3", "phic4"};

int CheckedStructureClass(const TWall& wall) {
    const int cls = wall.AusStructureClass();
    // Refused rather than clamped, so a bad class never selects a neighbouring factor.
    if (cls < 0 || cls > 2)
        throw TInputRefused("Invalid AS 4678 structure class " + std::to_string(cls) + " (expected 0 to 2)");
    return cls;
}

int CheckedSoilClass(const TWallSoil& soil, std::string_view what) {
    const int cls = soil.AusClass();
    if (cls < 0 || cls > 3)
        throw TInputRefused("Invalid AS 4678 soil class " + std::to_string(cls) + " for the " + std::string(what) +
                            " (expected 0 to 3)");
    return cls;
}

// The height the design uses: the coping counts only when the wall says so.
double DesignHeight(const TWallPanel& panel, const TWall& wall, const TWallSRWUnit& unit) {
    // For example a 3.0 panel with a 0.2 coping gives 2.8 when the coping is left out of the
    // height, and 3.0 when it counts.
    return wall.CopingInHeight() ? panel.Height() : panel.Height() - unit.CopingHeight();
}

// A result without criteria gives null, which makes every term test below answer false.
const std::string* TermOf(const TCriteria* cri) { return cri ? &cri->Term() : nullptr; }

// The layers' depths below the top are read as they stand: a layer below
// the base or above the top of the wall has no depth of this wall, and is
// refused, naming it. Their order is the analysis's shared rule.
void RequireLayersWithinWall(const TWallPanel& panel, double height) {
    const TLayerList& layers = panel.Layers();
    // Messages number layers from 1 in list order, deleted layers included.
    const auto name = [](std::size_t i) { return std::to_string(i + 1); };
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // Deleted layers keep their place in the numbering but are not checked.
        if (layers[i]->Deleted()) continue;
        const double e = layers[i]->Elevation();
        // The 1e-9 margin lets an elevation that is negative only by rounding pass as the base.
        if (e < -1e-9) throw TInputRefused("Reinforcement layer " + name(i) + " lies below the base of the wall");
        // The test is on the depth below the top, height − e, so an elevation above the design
        // height gives a negative depth.
        if (AboveTheTop(height - e))
            throw TInputRefused("Reinforcement layer " + name(i) + " lies above the top of the wall");
    }
}

} // namespace

// The base receives the registration and a fresh glossary; the database is checked for the
// standard only after confirming IOMgr is open.
TAS4678Analysis::TAS4678Analysis() : TAnalysisEngine(&AS4678Registration(), std::make_shared<TAS4678Glossary>()) {
    // A standard with this code under any OID counts as present: the user's
    // edited criteria are never overwritten.
    if (!IOMgr) throw std::logic_error("The AS 4678 engine is made with the database open");
    const auto stored = IOMgr->QueryOne<TStandard>(TSqlCondition("\"Code\" = ?", {std::string(Code())}));
    if (!stored) RegisterStandard(AS4678Registration());
}

TAS4678Analysis::~TAS4678Analysis() = default;

// The final call repeats the common-row lookup unconditionally, so a term bound in neither row
// still reaches FactorOf, which supplies its value.
double TAS4678Analysis::CriteriaValue(const TBaseWall& wall, std::string_view term) const {
    if (BoundFactor(wall, atCommon, "", term)) return FactorOf(wall, atCommon, "", term);
    if (BoundFactor(wall, atReinforced, "", term)) return FactorOf(wall, atReinforced, "", term);
    return FactorOf(wall, atCommon, "", term);
}

double TAS4678Analysis::CoverageRatio(const TWall& wall) const { return CriteriaValue(wall, "RC"); }

// The arrays are filled in class order so that ReadInputs can index Facphieta, Facphitan and
// Facphic directly by the checked classes.
void TAS4678Analysis::LoadFactors(const TWall& wall, TWork& w) const {
    w.FacGlo = CriteriaValue(wall, "Glo");
    w.FacGdo = CriteriaValue(wall, "Gdo");
    w.FacGdos = CriteriaValue(wall, "Gdos");
    w.FacGlr = CriteriaValue(wall, "Glr");
    w.FacGdr = CriteriaValue(wall, "Gdr");
    for (int i = 0; i < 3; ++i) w.Facphieta[i] = CriteriaValue(wall, kStructureTerms[i]);
    for (int i = 0; i < 4; ++i) w.Facphitan[i] = CriteriaValue(wall, kFrictionTerms[i]);
    for (int i = 0; i < 4; ++i) w.Facphic[i] = CriteriaValue(wall, kCohesionTerms[i]);
    w.DFRc = CoverageRatio(wall);
    // Earthquake design category 1 asks for the heavier dead load factor.
    if (wall.AusSeismicCategory() == 1) w.FacGdo = 1.5;
}

// Reads in dependency order: the classes are checked before any array is indexed, LoadFactors runs
// before phieta and the design angles, and LPrime, LDPrime, hs and hbeta are set before BackSlope,
// whose Lbeta then feeds hh. Any refusal throws before a value leaves the function.
TAS4678Analysis::TWork TAS4678Analysis::ReadInputs(TWallPanel& apanel) const {
    const TWall& wall = RequireWall(apanel);
    const TWallSoil& reinforced = RequireWallSoil(wall, "REINFORCED");
    const TWallSoil& retained = RequireWallSoil(wall, "RETAINED");
    const TWallSoil& foundation = RequireWallSoil(wall, "FOUNDATION");
    const TWallSoil& base = RequireWallSoil(wall, "BASE");

    // Value-initialised, so fields this function never sets, such as the earth-pressure and
    // stability results, start at 0.
    TWork w{};
    w.idxphieta = CheckedStructureClass(wall);
    const int ri = CheckedSoilClass(reinforced, "reinforced soil");
    const int rr = CheckedSoilClass(retained, "retained soil");
    const int rf = CheckedSoilClass(foundation, "foundation soil");
    const int rb = CheckedSoilClass(base, "base soil");
    w.ReinforcedClass = ri;

    const TWallSRWUnit& unit = RequireFacingUnit(wall);
    w.Wu = RequireFinite(unit.Depth(), "The facing unit's depth");
    w.omega = Radians(RequireFinite(unit.Batter(), "The facing unit's batter"));
    w.gamma_u = RequireFinite(unit.Weight(), "The facing unit's unit weight");
    w.au = RequireFinite(unit.ShearCapacity(), "The facing unit's shear capacity");
    w.lamda_u = Radians(unit.ShearAngle());
    // Only unit type 0 counts as block facing.
    w.BlockFacing = unit.UnitType() == 0;

    w.phi_i = Radians(reinforced.FrictionAngle());
    w.phi_r = Radians(retained.FrictionAngle());
    w.phi_f = Radians(foundation.FrictionAngle());
    w.phi_d = Radians(base.FrictionAngle());

    LoadFactors(wall, w);
    w.phieta = w.Facphieta[w.idxphieta];

    // Design friction angles reduce tan φ by the class factor: φ = 30° with a factor of 0.8 gives
    // tan 30° × 0.8 ≈ 0.462 and a design angle of about 24.8°.
    w.phi_id = std::atan(w.Facphitan[ri] * std::tan(w.phi_i));
    w.phi_rd = std::atan(w.Facphitan[rr] * std::tan(w.phi_r));
    w.phi_fd = std::atan(w.Facphitan[rf] * std::tan(w.phi_f));
    w.phi_dd = std::atan(w.Facphitan[rb] * std::tan(w.phi_d));
    // Reinforced and foundation cohesion take their class factor; the base cohesion is used as
    // read, and cfdsl is always 0.
    w.cid = w.Facphic[ri] * RequireFinite(reinforced.Cohesion(), "The reinforced soil's cohesion");
    w.cfdb = w.Facphic[rf] * RequireFinite(foundation.Cohesion(), "The foundation soil's cohesion");
    w.cfdsl = 0;
    w.cbase = RequireFinite(base.Cohesion(), "The base soil's cohesion");
    // External and retained wall friction equal the retained design angle; internal wall friction
    // is two thirds of the reinforced design angle.
    w.delta_e = w.phi_rd;
    w.delta_i = 2.0 / 3.0 * w.phi_id;
    w.delta_r = w.phi_rd;

    w.gamma_i = RequireFinite(reinforced.UnitWeight(), "The reinforced soil's unit weight");
    w.gamma_r = RequireFinite(retained.UnitWeight(), "The retained soil's unit weight");
    w.gamma_f = RequireFinite(foundation.UnitWeight(), "The foundation soil's unit weight");

    // Bearing capacity factors from the foundation design angle. At φfd = 0: tanf = 0, rootq = tan
    // 45° = 1, Nq = 1, Nc = π + 2 ≈ 5.14 and Ngamma = 0.
    const double tanf = std::tan(w.phi_fd);
    const double rootq = std::tan(w.phi_fd / 2 + kPi / 4);
    w.Nq = std::exp(kPi * tanf) * rootq * rootq;
    // The limit of (Nq - 1) cot phi as phi goes to 0; the formula itself is 0/0.
    w.Nc = tanf == 0 ? kPi + 2 : (w.Nq - 1) / tanf;
    w.Ngamma = 2 * (w.Nq + 1) * tanf;

    w.Ht = RequireFinite(DesignHeight(apanel, wall, unit), "The panel height");
    w.He = RequireFinite(apanel.Hemb(), "The panel embedment");
    w.beta = Radians(RequireFinite(apanel.UpperSlopeAngle(), "The upper slope angle"));
    const double tanb = std::tan(w.beta);
    // The slope's rise over twice the design height: β = 20° and Ht = 3 give 0.364 × 6 ≈ 2.18.
    w.hmaxint = tanb * 2 * w.Ht;
    // qdr keeps the dead load as read, even when qd is dropped below for a far offset.
    w.qd = w.qdr = RequireFinite(apanel.DeadLoad(), "The dead load");
    w.ql = RequireFinite(apanel.LiveLoad(), "The live load");
    w.CrestDistance = RequireFinite(apanel.UpperSlopeCrest(), "The upper slope crest distance");
    // A crest distance counts as an offset only when the ground slopes up.
    w.boffset = w.beta > 0 ? w.CrestDistance : 0;
    // A load beyond twice the height drives nothing; one exactly there does.
    w.DeadOffset = RequireFinite(apanel.DeadOffset(), "The dead load offset");
    w.LiveOffset = RequireFinite(apanel.LiveOffset(), "The live load offset");
    if (w.DeadOffset > 2 * w.Ht) w.qd = 0;
    if (w.LiveOffset > 2 * w.Ht) w.ql = 0;

    // The slope height hs is 0 on flat ground, the rise to the crest when a crest distance is
    // given, and otherwise the same rise as hmaxint.
    if (w.beta == 0)
        w.hs = 0;
    else if (w.CrestDistance != 0)
        w.hs = tanb * w.boffset;
    else
        w.hs = tanb * 2 * w.Ht;
    const double tanw = std::tan(w.omega);
    w.LsDP = tanw * w.hs;
    // The first layer gives LPrime, its length less the unit depth; with no layers LPrime and
    // LDPrime stay 0.
    if (!apanel.Layers().empty()) {
        w.LPrime = RequireFinite(apanel.Layers()[0]->Width(), "The bottom layer's length") - w.Wu;
        w.LDPrime = tanb * w.LPrime * tanw / (1 - tanw * tanb);
        w.hbeta = tanb * (w.LPrime + w.LDPrime);
        w.hbetamax = tanb * (w.LPrime + w.LDPrime + w.Ht + w.hbeta);
    } else {
        // Without layers the slope heights fall back to the crest offset and hmaxint.
        w.hbeta = w.boffset;
        w.hbetamax = w.hmaxint;
    }
    // The concrete depth is read only while the section is on; its unit weight is required either
    // way.
    w.ConcreteDepth = apanel.UseConcreteRein() ? RequireFinite(apanel.ConcreteDepth(), "The concrete depth") : 0.0;
    w.ConcreteUnitWeight = RequireFinite(apanel.ConcreteUnitWeight(), "The concrete unit weight");
    w.BaseThickness = RequireFinite(wall.BaseThickness(), "The base thickness");
    // BackSlope needs LPrime, LDPrime, hs and hbeta, and hh on the next line needs the Lbeta it
    // sets.
    BackSlope(w);
    w.hh = tanb * w.Lbeta;
    // The angle of a line rising hs over twice the height: hs = 1 and Ht = 3 give atan(1/6) ≈
    // 9.5°.
    const double equivalent = std::atan(w.hs / (2 * w.Ht));
    // bint takes the full slope when the slope reaches hmaxint or has no crest offset, and
    // otherwise the flatter of the two angles; bcon ignores the offset.
    w.bint = (w.hs >= w.hmaxint || w.boffset <= 0) ? w.beta : SmallestOf(equivalent, w.beta);
    w.bcon = w.hs >= w.hmaxint ? w.beta : SmallestOf(equivalent, w.beta);
    return w;
}

// Chooses the external slope angle, height and length from five cases: flat ground; a slope with
// no crest distance; a crest within hbeta; a crest between hbeta and hbetamax, where bext is the
// angle of the extra rise; and a crest above hbetamax.
void TAS4678Analysis::BackSlope(TWork& w) {
    if (w.beta == 0) {
        w.bext = 0;
        w.hext = w.Ht;
        w.Lbeta = w.LPrime;
    } else if (w.CrestDistance == 0) {
        w.bext = w.beta;
        w.hext = w.Ht + w.hbeta;
        w.Lbeta = w.LPrime + w.LDPrime;
    } else if (w.hs <= w.hbeta) {
        w.bext = 0;
        w.hext = w.Ht + w.hs;
        w.Lbeta = w.LPrime + w.LsDP;
    } else if (w.hs <= w.hbetamax) {
        // For example hs = 2, hbeta = 0.5 and Ht = 3 give atan(1.5 / 3.5) ≈ 23.2°.
        w.bext = std::atan((w.hs - w.hbeta) / (w.Ht + w.hbeta));
        w.hext = w.Ht + w.hbeta;
        w.Lbeta = w.LPrime + w.LDPrime;
    } else {
        w.bext = w.beta;
        w.hext = w.Ht + w.hbeta;
        w.Lbeta = w.LPrime + w.LDPrime;
    }
}

void TAS4678Analysis::Initialize(TWallPanel& apnl) {
    // Everything is read and checked before the panel loses its results.
    RequireSoundPanel(apnl, Code());
    // W is replaced only after every check below passes, so a refused panel leaves W as it was.
    TWork w = ReadInputs(apnl);
    // Each layer, deleted or not, must have reinforcement and a finite elevation before the depth
    // and order checks read them.
    for (int i = 0; i < static_cast<int>(apnl.Layers().size()); ++i) {
        RequireWallReinforcement(apnl, i);
        RequireFinite(apnl.Layers()[static_cast<std::size_t>(i)]->Elevation(),
                      "The elevation of reinforcement layer " + std::to_string(i + 1));
    }
    RequireLayersWithinWall(apnl, w.Ht);
    RequireLayersInOrderToAnalyse(apnl);
    BindPanel(apnl);
    W = w;
    SetSlopeAngleExceeded(false);
}

// Recomputes from the current W, so any slope fields changed since Initialize are used.
void TAS4678Analysis::CalcBackSlope() { BackSlope(W); }

void TAS4678Analysis::CalcKaRein() {
    // The external coefficient uses the retained soil with bext, and the internal one uses the
    // reinforced soil with bint; both take the facing batter.
    W.Kaext = as4678::Coulomb(W.phi_rd, W.delta_r, W.bext, W.omega);
    W.Kaint = as4678::Coulomb(W.phi_id, W.delta_i, W.bint, W.omega);
}

double TAS4678Analysis::CriticalFailurePlane(cfpType cfp, TWallPanel& apanel) {
    if (!apanel.Wall()) return 0;
    // Reads the panel afresh rather than using W, so it works without Initialize and leaves W
    // untouched.
    const TWork w = ReadInputs(apanel);
    double phi = 0, delta = 0, beta = 0;
    switch (cfp) {
    case cfpConventional: {
        // The conventional plane uses the unfactored retained angle, with two thirds of it as wall
        // friction.
        phi = w.phi_r;
        delta = 2.0 / 3.0 * phi;
        beta = w.beta;
        if (beta > 0) {
            const double height = apanel.Height();
            const double reach = w.CrestDistance != 0 ? w.CrestDistance : 2 * height;
            // Since beta equals w.beta here, the test holds exactly when the reach is under twice
            // the panel height, and the slope is then flattened to its rise over 2H: 20° with
            // reach 2 and height 4 gives atan(0.364 × 2 / 8) ≈ 5.2°. This branch uses the panel
            // height, not the design height Ht.
            if (std::tan(beta) * reach < 2 * height * std::tan(w.beta))
                beta = std::atan(std::tan(beta) * reach / (2 * height));
        }
        break;
    }
    case cfpInternal:
        phi = w.phi_id;
        delta = 2.0 / 3.0 * phi;
        beta = w.bint;
        // The internal and external planes pass the slope check first; the conventional one does
        // not.
        RequireSlopeNotSteeperThan(phi, beta);
        break;
    case cfpExternal:
        phi = w.phi_rd;
        delta = w.delta_e;
        beta = w.bext;
        RequireSlopeNotSteeperThan(phi, beta);
        break;
    }
    return as4678::FailurePlane(phi, delta, beta, w.omega);
}

// With a positive scaled deflection the coefficient is 0.74 a (a/d)^0.25: a = 0.2 and d = 2 give
// 0.148 × 0.562 ≈ 0.083. A zero or negative deflection skips the division and gives a / 2.
double TAS4678Analysis::GetkhExt(const TWall& wall) const {
    const double a = wall.SeismicPeakAccel();
    const double d = wall.SeismicDeflectAmount() * 39.37;
    if (d > 0) return 0.74 * a * std::pow(a / d, 0.25);
    return a / 2;
}

double TAS4678Analysis::GetkhInt(const TWall& wall) const { return AmplifiedAcceleration(wall.SeismicPeakAccel()); }

// The product of the reduction factors and installation damage scales Tult; if any factor is 0 the
// product is 0 and Tult is returned unreduced.
double TAS4678Analysis::CalculateLTDS(const TWallReinforcement& wr, bool) const {
    const double p = wr.auphiup() * wr.auphirc() * wr.auphiue() * wr.auphirt() * wr.auphirs() * wr.auphirst() *
                     wr.auphiud() * wr.InstallDamage();
    return p != 0 ? p * wr.Tult() : wr.Tult();
}

// Interpolates the connection capacity from the normal load on the layer, n = unit depth × depth
// below the top × unit weight. It rises linearly from the minimum at 0 to ConnectCapacity at ip1,
// then to MaxConnectCapacity at ip2, and stays flat beyond. For example a minimum of 10, a
// capacity of 20, ip1 = 50 and n = 25 give 15. The result is scaled by the connection factor and
// phieta and capped at the maximum.
double TAS4678Analysis::CalcTConn(TLayer& layer) const {
    TWallPanel* panel = layer.WallPanel();
    if (!panel) throw TInputRefused("The reinforcement layer belongs to no panel");
    const TWall& wall = RequireWall(*panel);
    const int cls = CheckedStructureClass(wall);
    const double phieta = CriteriaValue(wall, kStructureTerms[cls]);
    const TWallSRWUnit& unit = RequireFacingUnit(wall);
    const TWallReinforcement* rein = layer.WallReinforcement();
    if (!rein) throw TInputRefused("The reinforcement layer has no reinforcement product");

    const double height = DesignHeight(*panel, wall, unit);
    const double n = unit.Depth() * (height - layer.Elevation()) * unit.Weight();
    const double ip1 = rein->LoadIP1();
    const double ip2 = rein->LoadIP2();
    double t;
    if (ip1 >= n) {
        // With no first load step the curve starts, and stays, at its
        // value under no load.
        if (ip1 <= 0)
            t = rein->MinConnectCapacity();
        else
            t = rein->MinConnectCapacity() + n * ((rein->ConnectCapacity() - rein->MinConnectCapacity()) / ip1);
    } else if (n >= ip2) {
        t = rein->MaxConnectCapacity();
    } else {
        t = rein->ConnectCapacity() +
            (n - ip1) * ((rein->MaxConnectCapacity() - rein->ConnectCapacity()) / (ip2 - ip1));
    }
    return NotMoreThan(rein->auphiuconn() * t * phieta, rein->MaxConnectCapacity());
}

bool TAS4678Analysis::IsEmpirical(const TBaseAnalysisResult& tr) const {
    const TCriteria* cri = CriteriaOf(tr);
    return cri && cri->CriteriaType() == ctEmpirical;
}

// Only these four terms count as external.
bool TAS4678Analysis::IsExternal(const TBaseAnalysisResult& tr) const {
    const std::string* term = TermOf(CriteriaOf(tr));
    return term && (*term == "CDRsl" || *term == "CDRot" || *term == "CDRbc1" || *term == "CDRbc2");
}

// Internal means internal sliding or pullout; connection strength and tensile overstress are
// grouped separately as geo-internal.
bool TAS4678Analysis::IsInternal(const TBaseAnalysisResult& tr) const { return IsInternalSliding(tr) || IsPullout(tr); }

bool TAS4678Analysis::IsInternalSliding(const TBaseAnalysisResult& tr) const {
    const std::string* term = TermOf(CriteriaOf(tr));
    return term && *term == "CDRis";
}

bool TAS4678Analysis::IsPullout(const TBaseAnalysisResult& tr) const {
    const std::string* term = TermOf(CriteriaOf(tr));
    return term && *term == "CDRpo";
}

bool TAS4678Analysis::IsGeoInternal(const TBaseAnalysisResult& tr) const {
    return IsConnectionStrength(tr) || IsTensileOverstress(tr);
}

bool TAS4678Analysis::IsConnectionStrength(const TBaseAnalysisResult& tr) const {
    const std::string* term = TermOf(CriteriaOf(tr));
    return term && *term == "CDRconn";
}

bool TAS4678Analysis::IsTensileOverstress(const TBaseAnalysisResult& tr) const {
    const std::string* term = TermOf(CriteriaOf(tr));
    return term && *term == "CDRto";
}

// Records a value under its equation number, with the other AddCalcDetail arguments fixed.
void TAS4678Analysis::AddCalc(int eqnum, double value, int layer) {
    AddCalcDetail(eqnum, nullptr, value, false, layer, 0);
}

// Uses Kaext and hext, so CalcKaRein and the back-slope values must be set first. With c = 1, hext
// = 3, γr = 18, Kaext = 0.3 and FacGdo = 1.25, psh = 9 × 1.25 × 18 × 0.3 / 2 ≈ 30.4.
void TAS4678Analysis::CalcForces() {
    const double c = std::cos(W.delta_r - W.omega);
    W.pqh = c * (W.FacGdo * W.qd + W.FacGlo * W.ql) * W.Kaext * W.hext;
    W.psh = c * W.hext * W.hext * W.FacGdo * W.gamma_r * W.Kaext / 2;
    W.PH = W.pqh + W.psh;
    AddCalc(59, W.psh);
    AddCalc(60, W.pqh);
    AddCalc(61, W.PH);
}

} // namespace kelto
