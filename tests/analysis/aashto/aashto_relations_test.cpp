// Every AASHTO ratio held to the relations statics gives it, over a grid
// of gravity and reinforced walls, static and seismic: see
// tests/analysis/relations.h for the twins and the rules. The traffic
// surcharge has no offset here, so the twins that move a load are not made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/analysis/aashto/aashto_fixture.h"
#include "tests/analysis/relations.h"

namespace kelto::test {
namespace aashto_relations_test {

using namespace relations;

class AASHTORelations : public TRelationsFixture<AASHTOFixture> {
public:
    // Shaking past the retained soil's own angle leaves it no seismic
    // pressure: the engine refuses such a wall in words.
    AASHTORelations() { AcceptedRefusals = {kSeismicAngleSteeperThanSoil}; }

    // The fixture's block (or wire mesh), soils and product without the
    // barrier impact: a gravity wall 1.1 m high, or a reinforced one 4.1 m
    // (4.0 below the coping) with five layers 3.3 long.
    void Shape(const TWallCase& c) {
        Reset(c);
        Wall->WallSRWUnit()->SetUnitType(c.BlockFacing ? utBlock : utWireMesh);
        Panel->SetIncludeBarrierImpact(false);
        Panel->SetHeq(kHeq);
        Wall->SetIncludeLiveLoad(false);
        if (c.Reinforced) AddLayers({{0.2, 3.3, 1}, {0.8, 3.3, 4}, {1.6, 3.3, 8}, {2.4, 3.3, 12}, {3.2, 3.3, 16}});
        Panel->SetTop(c.Reinforced ? 4.1 : 1.1);
        Panel->SetTotalCourses(c.Reinforced ? 20 : 5);
        Panel->SetBottomLeftBase(c.Reinforced ? 0.8 : 0.2);
        Panel->SetBottomRightBase(c.Reinforced ? 0.8 : 0.2);
    }
    // Where a load would stand, were it placed: the traffic surcharge is not.
    double Height(const TWallCase& c) const { return c.Reinforced ? 4.1 : 1.1; }
    double Behind(const TWallCase& c) const { return c.Reinforced ? 3.9 : 0.5; }
    double PartlyOn(const TWallCase& c) const { return c.Reinforced ? 1.65 : 0.15; }

    // The traffic surcharge as the loadings page stores it: its equivalent
    // height and the load that height makes (19.67 kN/m3), and the wall
    // counting it under shaking too. Where it stands the engine does not ask.
    void SetLive(double q, double x) {
        TRelationsFixture::SetLive(q, x);
        Panel->SetHeq(q > 0 ? q / 19.67 : kHeq);
        Wall->SetIncludeLiveLoad(q > 0);
    }

    // The reinforced fill as weak as the retained one.
    void WeakenReinforcedFill() {
        Wall->ReinforcedWallSoil()->SetFrictionAngle(Wall->RetainedWallSoil()->FrictionAngle());
    }

    // The fixture's equivalent height, which the ordinary grid's layers carry.
    static constexpr double kHeq = 0.61;

    // A load factor of the wall's table, by its term.
    double Factor(const char* term) const {
        for (const auto& wc : Wall->WallCriterias())
            if (wc->Criteria()->Term() == term) return wc->TestValue();
        ADD_FAILURE() << "no factor " << term;
        return std::nan("");
    }

    // The column's eccentricities and its bearing ratios before the
    // resistance factor (capacity on the effective width over the pressure
    // on it; 0 where no width is left), static and seismic.
    struct TColumnResultants {
        double E, Es;
        double Bearing, BearingSeismic;
    };
    TColumnResultants ColumnResultants();

    std::vector<TNarrowing> ColumnBalance(const TSweep<AASHTORelations>& sweep);
};

const std::vector<TNarrowing> kNarrowings = {};

// What a standard's own method keeps from the sweeps, with the reason.
const std::vector<TNarrowing> kSwitchNarrowings = WithSlopeFillOverPullout({
    // The thrust leans with the slope (betaib): its vertical part on the back
    // of the mass holds it down as the slope steepens or the crest moves
    // back; past phi_b - xi the seismic coefficient holds at the closed
    // form's limit while that part keeps growing.
    {"slope limits", "", fOverturning, wNotRaised, "the thrust leans with the slope", 0.03},
    {"slope limits", "", fSliding, wNotRaised, "the thrust leans with the slope", 0.03},
    {"slope limits", "", fBearing, wNotRaised, "the thrust leans with the slope", 0.03},
    {"slope limits", "", fInternalSliding, wNotRaised, "the thrust leans with the slope", 0.03},
    {"crest over", "", fOverturning, wNotRaised, "the thrust leans with the slope", 0.03},
    // The last step, a crest 2 H + 0.5 back to an endless slope, moves a
    // gravity wall's seismic sliding up by 3.2 % of 1 (0.549 -> 0.581).
    {"crest over", "", fSliding, wNotRaised, "the thrust leans with the slope", 0.04},
    {"crest over", "", fBearing, wNotRaised, "the thrust leans with the slope", 0.03},
    {"crest over", "", fInternalSliding, wNotRaised, "the thrust leans with the slope", 0.03},
    // Past the switch the floor is the closed form at the limit slope phi_b -
    // xi: a weaker fill lowers that slope, and with it (delta = phi_b) the
    // floor, a little.
    {"weaker retained fill", "", fOverturning, wNotRaised, "the limit slope falls with the fill", 0.01},
    {"weaker retained fill", "", fSliding, wNotRaised, "the limit slope falls with the fill", 0.01},
});

TEST_F(AASHTORelations, EveryRatioKeepsTheRelationsOfStatics) {
    HoldRelations<AASHTORelations>(*this, Grid(true), CommonTwins<AASHTORelations>(false), kNarrowings,
                                   &AASHTORelations::Analyse<AASHTORelations>);
}

// Stronger shaking never weighs less: (1.45 - A) A peaks at A = 0.725 with
// 0.725 x 0.725 = 0.525625 and would give (1.45 - 0.9) 0.9 = 0.495 at
// A = 0.9; below the peak it stands, (1.45 - 0.3) 0.3 = 0.345.
TEST_F(AASHTORelations, BeyondItsPeakTheAmplifiedAccelerationKeepsThePeak) {
    for (const auto& [a, kh] : {std::pair{0.3, 0.345}, {0.725, 0.525625}, {0.9, 0.525625}}) {
        Wall->SetSeismicPeakAccel(a);
        EXPECT_NEAR(Engine->GetkhInt(*Wall), kh, 1e-12) << a;
        EXPECT_NEAR(Engine->GetkhExt(*Wall), kh, 1e-12) << a; // no deflection
    }
}

// The common switches an AASHTO panel can meet: a dead load is none of them,
// as the AASHTO checks count none and refuse a panel that carries one.
std::vector<TSweep<AASHTORelations>> Switches(const TSwitchWall& w) {
    std::vector<TSweep<AASHTORelations>> sweeps = CommonSwitches<AASHTORelations>(w);
    std::erase_if(sweeps, [](const auto& s) { return s.Name.find("a dead load") != std::string::npos; });
    return sweeps;
}

// Every place the engine switches method or a rule cuts in, walked in
// fine steps on both sides (tests/analysis/relations.h, CommonSwitches):
// no seismic ratio rises with the shaking, no ratio rises as the slope
// steepens, the retained fill weakens or the crest moves back.
TEST_F(AASHTORelations, NoRatioJumpsTheUnsafeWayAcrossASwitch) {
    const int phi = Wall->RetainedWallSoil()->FrictionAngle();
    const double maxSlope = std::min(phi, Wall->ReinforcedWallSoil()->FrictionAngle()) - 2;
    std::vector<TSweep<AASHTORelations>> sweeps = Switches({true, phi, maxSlope, 3.3, 4.1, 3.9});
    for (auto& s : Switches({false, phi, maxSlope, 0.3, 1.1, 0.5})) sweeps.push_back(std::move(s));
    HoldAlongSweeps<AASHTORelations>(*this, sweeps, kSwitchNarrowings);
}

// What a wall carries in the loaded sweeps: the traffic (12 kPa; the AASHTO
// checks take no dead load), on a vertical face and on one battered 10
// degrees; the slopes in tenths of a degree also bare; and battered 15 and
// 25 degrees, loaded and bare, off level ground.
const TCarried kBare{"bare"};
const TCarried kLoaded{"live load", 12.0, 0.0, 0.0};
const TCarried kLoadedBattered{"live load, battered 10", 12.0, 0.0, 10.0};
const TCarried kSteeperBatters[] = {{"live load, battered 15", 12.0, 0.0, 15.0},
                                    {"live load, battered 25", 12.0, 0.0, 25.0},
                                    {"bare, battered 15", 0.0, 0.0, 15.0},
                                    {"bare, battered 25", 0.0, 0.0, 25.0}};

// Coulomb's active coefficient behind a face battered `batter` degrees
// (its back at 90 + batter degrees from 10 degrees on, else upright), with
// the wall friction and the slope both b, for a soil of phi (degrees).
double CoulombOnBatter(double phi, double batter, double b) {
    const double r = std::numbers::pi / 180;
    const double th = (batter >= 10 ? 90 + batter : 90) * r;
    phi *= r;
    b *= r;
    const double root = std::sqrt(std::sin(phi + b) * std::sin(phi - b) / (std::sin(th - b) * std::sin(th + b)));
    return std::pow(std::sin(th + phi), 2) / (std::pow(std::sin(th), 2) * std::sin(th - b) * std::pow(1 + root, 2));
}

double Rankine(double phi) { return std::pow(std::tan((45 - phi / 2) * std::numbers::pi / 180), 2); }

// Where the gravity column's checks place its resultant, worked from the
// wall as it stands: the fixture's inputs, the static coefficient by the
// formulas above (Rankine's on level ground, Coulomb's on the battered face
// once the ground slopes), the seismic coefficient as the engine prints it
// (line 139). Moments about the middle of the unit's base: the thrust at a
// third of the design height and the traffic's at half, leaning at the
// slope it reads (the crest's equivalent within 2 Ht); their vertical parts
// at the back of the unit, holding it; the column's own weight leaning back
// tan(omega) Ht / 2 (a batter past 10 degrees). The static checks factor
// each force; the seismic ones add the inertia PIR at half the height and
// half the seismic thrust at 0.6 Ht, unfactored.
AASHTORelations::TColumnResultants AASHTORelations::ColumnResultants() {
    const double r = std::numbers::pi / 180;
    const TWall& w = *Wall;
    const TWallSRWUnit& unit = *w.WallSRWUnit();
    const double Ht = Panel->Height() - (w.CopingInHeight() ? 0 : unit.CopingHeight());
    const double Wu = unit.Depth();
    const double V1 = Wu * unit.Weight() * Ht;
    const double lean = unit.Batter() > 10 ? std::tan(unit.Batter() * r) : 0;
    const double b = Panel->UpperSlopeAngle() * r;
    const double crest = Panel->UpperSlopeCrest();
    const double bi = b > 0 && crest > 0 ? std::min(std::atan(std::tan(b) * crest / (2 * Ht)), b) : b;
    const double phi = w.RetainedWallSoil()->FrictionAngle();
    const double K = b == 0 ? Rankine(phi) : CoulombOnBatter(phi, unit.Batter(), bi / r);
    const double gb = w.RetainedWallSoil()->UnitWeight();
    const double ql = b > 0 && crest > 2 * Ht ? 0.0 : Panel->LiveLoad();
    const double F1 = 0.5 * K * gb * Ht * Ht;
    const double F2 = ql * K * Ht;
    const double c = std::cos(bi);
    const double s = std::sin(bi);
    const double EH = Factor("EHMAX"), EVMin = Factor("EVMIN"), EVMax = Factor("EVMAX"), LL = Factor("LFLL");
    const double thrust = EH * c * F1 * Ht / 3 + LL * c * F2 * Ht / 2 - EH * s * F1 * Wu / 2;
    const double leanBack = lean * Ht / 2 * EVMin * V1;
    // The foundation's capacity on a width of the pad (its depth Wu and the
    // base below it), narrowed by e on each side.
    const TWallSoil& foundation = *w.FoundationWallSoil();
    const double phiF = foundation.FrictionAngle() * r;
    const double tanf = std::tan(phiF);
    const double Nq = std::exp(std::numbers::pi * tanf) * std::pow(std::tan(std::numbers::pi / 4 + phiF / 2), 2);
    const double Nc = tanf == 0 ? std::numbers::pi + 2 : (Nq - 1) / tanf;
    const double Ngamma = 2 * (Nq + 1) * tanf;
    const double pad = Wu + w.BaseThickness();
    const auto bearing = [&](double e, double onWidth, double load) {
        const double width = onWidth - 2 * std::fabs(e);
        const double lp = pad - 2 * std::fabs(e);
        if (width <= 0 || lp <= 0) return 0.0;
        return (foundation.Cohesion() * Nc + 0.5 * lp * foundation.UnitWeight() * Ngamma) * width / load;
    };
    TColumnResultants out{};
    out.E = (thrust - leanBack) / (EVMin * V1 + EH * s * F1 + LL * s * F2);
    const double load = EVMax * V1 + EH * s * F1 + LL * s * F2;
    out.Bearing = bearing((thrust - LL * s * F2 * Wu / 2 - leanBack) / load, Wu, load);
    if (!w.IncludeSeismic()) return out;
    const double PaE = 0.5 * LineValue(139) * gb * Ht * Ht * Factor("LFEQ") * c;
    const double PIR = Ht * Wu * unit.Weight() * Engine->GetkhExt(w);
    const double X = c * 0.5 * PaE * 0.6 * Ht + Ht / 3 * c * F1 - Wu / 2 * s * F1 + Ht / 2 * PIR;
    const double sumV = s * 0.5 * PaE + V1 + s * F1;
    out.Es = (X - lean * Ht / 2 * V1) / sumV;
    out.BearingSeismic = bearing(out.Es, pad, sumV);
    return out;
}

// The gravity column battered past 10 degrees leans its weight back against
// the thrust's moment: its eccentricity is the difference of the two, so a
// step of the slope that changes the thrust (off level ground, where the
// coefficient turns from Rankine's to Coulomb's on the battered face, and
// then as the thrust leans with the slope) moves it by many times the
// thrust's own change where the two nearly balance, and the ratios read
// from it with it. Each of the sweep's steps may raise them by what the
// column's statics on either side allow, no more: overturning by |e before|
// / |e after|, bearing by its capacity on the effective width over the
// pressure on it, after over before. A step the statics say lowers a ratio
// holds it to not rising.
std::vector<TNarrowing> AASHTORelations::ColumnBalance(const TSweep<AASHTORelations>& sweep) {
    constexpr const char* kReason = "the column's lean back balances the thrust's moment: its eccentricity is their "
                                    "difference";
    const bool detailed = Engine->IncludeDetailedCalcs();
    Engine->SetIncludeDetailedCalcs(true);
    std::vector<TColumnResultants> at;
    for (const double v : sweep.Steps) {
        const TRatios ratios = Analyse<AASHTORelations>(*this, sweep.Case, [&](AASHTORelations& f, const TWallCase&) {
            if (sweep.Before) sweep.Before(f);
            sweep.Set(f, v);
        });
        at.push_back(IsRefused(ratios) ? TColumnResultants{} : ColumnResultants());
    }
    Engine->SetIncludeDetailedCalcs(detailed);
    // From nothing left (a resultant outside the base) any width is a rise
    // the statics do not bound; to nothing, none.
    const auto rise = [](double before, double after) {
        if (after <= 0) return 0.0;
        return before <= 0 ? std::numeric_limits<double>::infinity() : after / before;
    };
    std::vector<TNarrowing> out;
    for (std::size_t i = 1; i < sweep.Steps.size(); ++i) {
        const TColumnResultants& b = at[i - 1];
        const TColumnResultants& a = at[i];
        const std::pair<const char*, double> rises[] = {{"CDRot", rise(std::fabs(a.E), std::fabs(b.E))},
                                                        {"CDRbc", rise(b.Bearing, a.Bearing)},
                                                        {"CDRotseismic", rise(std::fabs(a.Es), std::fabs(b.Es))},
                                                        {"CDRbcseismic", rise(b.BearingSeismic, a.BearingSeismic)}};
        for (const auto& [term, by] : rises)
            out.push_back({sweep.Name, term, fOther, wNotRaised, kReason, std::max(by - 1, 1e-12),
                           [from = sweep.Steps[i - 1], to = sweep.Steps[i]](double before, double after) {
                               return before == from && after == to;
                           }});
    }
    return out;
}

// Beside the sweeps' own narrowings, two the loads open, each on the one
// step where its rule cuts in (listed first: on that step they hold before
// the drift of the others).
std::vector<TNarrowing> LoadedNarrowings(double phi) {
    std::vector<TNarrowing> out;
    // Level ground takes Rankine's coefficient, which leaves the batter out;
    // the first slope b takes Coulomb's on the battered face, which finds
    // less thrust: on 30 degrees behind a 10 degree batter Kaext 1/3 ->
    // 0.270281 at b = 1 degree, a thrust 1.233 times smaller. The external
    // checks and the bottom layer's sliding, which read it (the seismic ones
    // through the static thrust), may rise on that one step off level ground
    // as the horizontal thrust falls, Rankine's over Coulomb's times cos b,
    // and by the lean of b (its tangent), no more: a bound the batter sets,
    // 26 % at 10 degrees, 41 % at 15 and 86 % at 25.
    constexpr const char* kRankine = "level ground's coefficient leaves the batter out";
    std::vector<TCarried> battered = {kLoadedBattered};
    battered.insert(battered.end(), std::begin(kSteeperBatters), std::end(kSteeperBatters));
    for (const TCarried& carried : battered)
        for (const double b : {0.1, 1.0}) {
            const double rad = b * std::numbers::pi / 180;
            const double thrust = Rankine(phi) / (CoulombOnBatter(phi, carried.Batter, b) * std::cos(rad));
            const auto offLevel = [b](double before, double after) { return before == 0 && after == b; };
            for (EFamily family : {fSliding, fOverturning, fBearing, fInternalSliding})
                out.push_back(
                    {carried.Name, "", family, wNotRaised, kRankine, thrust * (1 + std::tan(rad)) - 1, offLevel});
        }
    // A crest beyond 2 Ht takes the traffic behind it out of the checks that
    // read it (the live load's thrust): the one step of the crest past 2 Ht.
    constexpr const char* kCutOff = "a crest beyond 2 Ht leaves the traffic out of the external checks";
    for (const auto& [wall, ht] : {std::pair{"reinforced: crest over", 4.0}, {"gravity: crest over", 1.0}}) {
        const auto acrossTwiceHt = [twice = 2 * ht](double before, double after) {
            return before <= twice + 1e-9 && after >= twice - 1e-9;
        };
        for (EFamily family : {fSliding, fOverturning, fBearing, fInternalSliding, fCrestToppling})
            out.push_back({wall, "", family, wNotRaised, kCutOff, 0, acrossTwiceHt});
    }
    for (const TNarrowing& n : WithTenthsOfADegree(kSwitchNarrowings)) out.push_back(n);
    return out;
}

TEST_F(AASHTORelations, NoRatioJumpsTheUnsafeWayUnderTheLoadsUsersType) {
    const int phi = Wall->RetainedWallSoil()->FrictionAngle();
    const double maxSlope = std::min(phi, Wall->ReinforcedWallSoil()->FrictionAngle()) - 2;
    std::vector<TSweep<AASHTORelations>> sweeps;
    for (const TSwitchWall& w :
         {TSwitchWall{true, phi, maxSlope, 3.3, 4.1, 3.9}, TSwitchWall{false, phi, maxSlope, 0.3, 1.1, 0.5}}) {
        for (const TCarried& carried : {kBare, kLoaded, kLoadedBattered})
            for (auto& s : Carrying(FineSlopes<AASHTORelations>(w), carried)) sweeps.push_back(std::move(s));
        for (const TCarried& carried : {kLoaded, kLoadedBattered})
            for (auto& s : Carrying(Switches(w), carried)) sweeps.push_back(std::move(s));
    }
    // The bound of the first step off level ground follows the batter: both
    // walls battered further hold it too, loaded and bare, stepping off
    // level ground by a tenth of a degree and by a whole one, and on to the
    // next tenth. The gravity column's overturning and bearing are held to
    // its own balance (ColumnBalance), which the thrust's fall alone does
    // not bound: bare at 15 degrees its overturning ratio rises 0.679 ->
    // 1.770 on the first tenth, as its eccentricity falls from 0.1104 to
    // 0.0424 m.
    std::vector<TNarrowing> narrowings;
    for (const TSwitchWall& w :
         {TSwitchWall{true, phi, maxSlope, 3.3, 4.1, 3.9}, TSwitchWall{false, phi, maxSlope, 0.3, 1.1, 0.5}})
        for (const TCarried& carried : kSteeperBatters) {
            std::vector<TSweep<AASHTORelations>> steep;
            for (auto& s : Carrying(FineSlopes<AASHTORelations>(w), carried)) {
                s.Steps.resize(3);
                steep.push_back(std::move(s));
            }
            for (auto& s : Carrying(CommonSwitches<AASHTORelations>(w), carried))
                if (s.Name.find("level to sloped") != std::string::npos) {
                    s.Steps.resize(2);
                    steep.push_back(std::move(s));
                }
            for (auto& s : steep) {
                if (!w.Reinforced)
                    for (TNarrowing& n : ColumnBalance(s)) narrowings.push_back(std::move(n));
                sweeps.push_back(std::move(s));
            }
        }
    for (TNarrowing& n : LoadedNarrowings(phi)) narrowings.push_back(std::move(n));
    HoldAlongSweeps<AASHTORelations>(*this, sweeps, narrowings);
}

// What the wider grid finds beyond the ordinary one, kept with the reason.
std::vector<TNarrowing> WideNarrowings() {
    std::vector<TNarrowing> out = kNarrowings;
    // Past phi_b - xi the coefficient is the closed form at the limit slope
    // phi_b - xi (delta_e = phi_b): a weaker fill lowers that slope and the
    // floor with it, 2 % on 4 degrees.
    for (const char* term : {"CDRotseismic", "CDRslseismic"})
        out.push_back(
            {"a lower retained friction angle", term, fOther, wNotRaised, "the limit slope falls with the fill"});
    // Under shaking near the top of its range, or a gravity wall on stronger
    // fills, the bearing ratio (far below 1) moves by 1 to 2 % for 2.7 mm of
    // slope: the thrust leans with the slope.
    for (const char* term : {"CDRbc", "CDRbcseismic"})
        out.push_back({"a slope of a few millimetres", term, fOther, wNear, "the thrust leans with the slope"});
    return out;
}

// The sweep: the same relations over the wider grid.
TEST_F(AASHTORelations, OverTheWiderGridToo) {
    HoldRelations<AASHTORelations>(*this, WideGrid(true), CommonTwins<AASHTORelations>(false), WideNarrowings(),
                                   &AASHTORelations::Analyse<AASHTORelations>);
}

// An endless slope holds all the soil of any crested one: on the reinforced
// and the gravity wall, bare, with the traffic (no dead load: AASHTO takes none), and battered
// 10 degrees, no ratio under the endless slope stands above the same
// slope's with the crest anywhere up to beyond 3 Ht, but where the
// method's own rules read a crest within reach differently:
//  - within 2 Ht the crest's thrust leans at its equivalent slope,
//    atan(hs / 2 Ht), flatter than the endless slope's: the endless
//    thrust's steeper vertical part holds the block, in every check that
//    reads it (the block's and the bottom layer's sliding, overturning and
//    bearing), on the crests within 2 Ht and no farther;
//  - the slope's fill over a layer's anchored length holds the layer down,
//    bounded by the overburden it adds (FillOverAnchorage).
std::vector<TNarrowing> EndlessNarrowings(double maxSlope, const std::vector<double>& crests) {
    std::vector<TNarrowing> out = FillOverAnchorage({10.0, 20.0, maxSlope}, {0.2, 0.4}, "", crests, 3.3, 4.0 - 3.2);
    for (TNarrowing& n :
         LeanWithinTwiceTheHeight(4.0, 1.0, "within 2 Ht the crest's thrust leans at its flatter equivalent slope"))
        out.push_back(std::move(n));
    return out;
}

TEST_F(AASHTORelations, AnEndlessSlopeNeverWeighsLessThanACrestedOne) {
    using F = AASHTORelations;
    const int phi = Wall->RetainedWallSoil()->FrictionAngle();
    const double maxSlope = std::min(phi, Wall->ReinforcedWallSoil()->FrictionAngle()) - 2;
    std::vector<TEndlessSlope<F>> walls;
    for (const TCarried& carried : {kBare, kLoaded, kLoadedBattered}) {
        for (auto& w : EndlessSlopes<F>({true, phi, maxSlope, 3.3, 4.1, 3.9}, carried, 0.25)) walls.push_back(w);
        for (auto& w : EndlessSlopes<F>({false, phi, maxSlope, 0.3, 1.1, 0.5}, carried, 0.1)) walls.push_back(w);
    }
    // A face battered 15 degrees on a reinforced fill as weak as the
    // retained one: the internal plane flattens under the slope and meets
    // the steepest beyond 2 Ht.
    for (auto& w : EndlessSlopes<F>({true, phi, maxSlope, 3.3, 4.1, 3.9}, kSteeperBatters[0], 0.25)) {
        w.Name += ", weak fill";
        w.Before = [before = w.Before](F& f) {
            before(f);
            f.WeakenReinforcedFill();
        };
        walls.push_back(w);
    }
    HoldEndlessAtOrBelowEveryCrest<F>(*this, walls, EndlessNarrowings(maxSlope, walls.front().Crests));
}

} // namespace aashto_relations_test

} // namespace kelto::test
