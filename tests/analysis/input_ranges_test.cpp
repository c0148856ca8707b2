// One table of ranges for every value an engine reads: each row refuses a
// value just outside it with the row's own words, and an engine given that
// value from the store refuses the panel, naming the value and the page
// where it is typed, before anything changes.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/aashto/aashto2010.h"
#include "analysis/as4678/as4678_analysis.h"
#include "analysis/bs8006/bs8006_analysis.h"
#include "analysis/ncma/ncma3.h"
#include "analysis/standard_registration.h"
#include "domain/catalogue/criteria.h"
#include "domain/catalogue/input_ranges.h"
#include "domain/project/layer.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"
#include "tests/analysis/ncma/ncma3_fixture.h"

namespace kelto::test {
namespace input_ranges_test {

class InputRangesTest : public NCMA3Fixture {
protected:
    void SetUp() override {
        NCMA3Fixture::SetUp();
        // One product with sound factors under every standard.
        Rein->SetInstallDamage(1.0);
        Rein->Setbsfs(1.0);
        Rein->SetbsRFw(1.0);
        Rein->SetaaAlphaCorrection(0.8);
        Rein->SetaaTlot(30.0);
        Rein->SetaaTlotReduction(1.0);
        Rein->SetaaCreepReduction(1.0);
        for (auto set :
             {&R::Setauphiup, &R::Setauphirc, &R::Setauphiue, &R::Setauphirt, &R::Setauphirs, &R::Setauphirst,
              &R::Setauphiud, &R::Setauphislide, &R::Setauphiupull1, &R::Setauphiupull2, &R::Setauphiuconn})
            (Rein->*set)(0.9);
        Panel = &ReinforcedPanel(0.0);
        // The AASHTO checks count no dead load and refuse a panel that
        // carries one: the fixture carries none, so that it is sound under
        // every standard.
        Panel->SetDeadLoad(0);
    }

    using R = TWallReinforcement;
    TWallPanel* Panel = nullptr;
};

// How a row's value reaches the store, and which standard's engine reads it.
struct TSetter {
    std::string Code = "NCMA3";
    std::function<double(TWall&, TWallPanel&)> Get;
    std::function<void(TWall&, TWallPanel&, double)> Set;
};

template <class Get, class Set>
TSetter Product(const char* code, Get get, Set set) {
    return {code, [get](TWall&, TWallPanel& p) { return (p.Layers()[0]->WallReinforcement()->*get)(); },
            [set](TWall&, TWallPanel& p, double v) { (p.Layers()[0]->WallReinforcement()->*set)(v); }};
}

template <class Get, class Set>
TSetter Unit(Get get, Set set) {
    return {"NCMA3", [get](TWall& w, TWallPanel&) { return (w.WallSRWUnit()->*get)(); },
            [set](TWall& w, TWallPanel&, double v) { (w.WallSRWUnit()->*set)(v); }};
}

template <class Get, class Set>
TSetter OfPanel(Get get, Set set, const char* code = "NCMA3") {
    return {code, [get](TWall&, TWallPanel& p) { return (p.*get)(); },
            [set](TWall&, TWallPanel& p, double v) { (p.*set)(v); }};
}

template <class Get, class Set>
TSetter OfWall(Get get, Set set) {
    return {"NCMA3", [get](TWall& w, TWallPanel&) { return (w.*get)(); },
            [set](TWall& w, TWallPanel&, double v) { (w.*set)(v); }};
}

// The abutment's values are read by BS 8006, with the abutment on: a pad of
// 1 m, as no abutment is of no width.
template <class Get, class Set>
TSetter Abutment(Get get, Set set) {
    return {"BS8006",
            [get](TWall&, TWallPanel& p) {
                if (p.BSAbutmentWidth() == 0) p.SetBSAbutmentWidth(1.0);
                return (p.*get)();
            },
            [set](TWall&, TWallPanel& p, double v) {
                p.SetBSAbutment(true);
                (p.*set)(v);
            }};
}

std::map<std::string, TSetter> Setters() {
    using P = TWallPanel;
    using W = TWall;
    using U = TWallSRWUnit;
    using RW = TWallReinforcement;
    std::map<std::string, TSetter> s;
    s["soil.unitweight"] = {"NCMA3", [](W& w, P&) { return w.RetainedWallSoil()->UnitWeight(); },
                            [](W& w, P&, double v) { w.RetainedWallSoil()->SetUnitWeight(v); }};
    s["soil.frictionangle"] = {"NCMA3", [](W& w, P&) { return double(w.RetainedWallSoil()->FrictionAngle()); },
                               [](W& w, P&, double v) { w.RetainedWallSoil()->SetFrictionAngle(int(v)); }};
    s["soil.cohesion"] = {"NCMA3", [](W& w, P&) { return w.FoundationWallSoil()->Cohesion(); },
                          [](W& w, P&, double v) { w.FoundationWallSoil()->SetCohesion(v); }};
    s["soil.undrainedcohesion"] = {"NCMA3", [](W& w, P&) { return w.FoundationWallSoil()->BSCohesion(); },
                                   [](W& w, P&, double v) { w.FoundationWallSoil()->SetBSCohesion(v); }};
    s["soil.frictionfactor"] = {"NCMA3", [](W& w, P&) { return w.BaseWallSoil()->FrictionFactor(); },
                                [](W& w, P&, double v) { w.BaseWallSoil()->SetFrictionFactor(v); }};
    s["load.dead"] = OfPanel(&P::DeadLoad, &P::SetDeadLoad);
    s["load.deadoffset"] = OfPanel(&P::DeadOffset, &P::SetDeadOffset);
    s["load.live"] = OfPanel(&P::LiveLoad, &P::SetLiveLoad);
    s["load.liveoffset"] = OfPanel(&P::LiveOffset, &P::SetLiveOffset);
    s["load.heq"] = OfPanel(&P::Heq, &P::SetHeq, "AASHTO");
    s["slope.angle"] = OfPanel(&P::UpperSlopeAngle, &P::SetUpperSlopeAngle);
    s["slope.crest"] = OfPanel(&P::UpperSlopeCrest, &P::SetUpperSlopeCrest);
    s["abutment.width"] = Abutment(&P::BSAbutmentWidth, &P::SetBSAbutmentWidth);
    s["abutment.offset"] = Abutment(&P::BSAbutmentOffset, &P::SetBSAbutmentOffset);
    s["abutment.stripload"] = Abutment(&P::BSStripLoad, &P::SetBSStripLoad);
    s["abutment.horzshear"] = Abutment(&P::BSHorzShear, &P::SetBSHorzShear);
    s["layer.length"] = {"NCMA3", [](W&, P& p) { return p.Layers()[0]->Width(); },
                         [](W&, P& p, double v) { p.Layers()[0]->SetWidth(v); }};
    s["panel.concreteunitweight"] = OfPanel(&P::ConcreteUnitWeight, &P::SetConcreteUnitWeight);
    s["panel.concretedepth"] = {"NCMA3", [](W&, P& p) { return p.ConcreteDepth(); },
                                [](W&, P& p, double v) {
                                    p.SetUseConcreteRein(true);
                                    p.SetConcreteDepth(v);
                                }};
    s["wall.basethickness"] = OfWall(&W::BaseThickness, &W::SetBaseThickness);
    s["wall.benchwidth"] = OfWall(&W::BenchWidth, &W::SetBenchWidth);
    s["seismic.peakaccel"] = OfWall(&W::SeismicPeakAccel, &W::SetSeismicPeakAccel);
    // A deflection of 0 is none asked for, outside the row but sound: the
    // row is walked from the default deflection.
    s["seismic.deflection"] = {"NCMA3",
                               [](W& w, P&) {
                                   if (w.SeismicDeflectAmount() == 0) w.SetSeismicDeflectAmount(0.0762);
                                   return w.SeismicDeflectAmount();
                               },
                               [](W& w, P&, double v) { w.SetSeismicDeflectAmount(v); }};
    const std::pair<const char*, TSetter> products[] = {
        {"rein.ncTult", Product("NCMA3", &RW::Tult, &RW::SetTult)},
        {"rein.ncRFcr", Product("NCMA3", &RW::Creep, &RW::SetCreep)},
        {"rein.ncRFd", Product("NCMA3", &RW::Durability, &RW::SetDurability)},
        {"rein.ncRFid", Product("NCMA3", &RW::InstallDamage, &RW::SetInstallDamage)},
        {"rein.ncCds", Product("NCMA3", &RW::SlidingCoeff, &RW::SetSlidingCoeff)},
        {"rein.ncCi", Product("NCMA3", &RW::PulloutCoeff, &RW::SetPulloutCoeff)},
        {"rein.aaTult", Product("AASHTO", &RW::Tult, &RW::SetTult)},
        {"rein.aaRFcr", Product("AASHTO", &RW::Creep, &RW::SetCreep)},
        {"rein.aaRFd", Product("AASHTO", &RW::Durability, &RW::SetDurability)},
        {"rein.aaRFid", Product("AASHTO", &RW::InstallDamage, &RW::SetInstallDamage)},
        {"rein.aaCds", Product("AASHTO", &RW::SlidingCoeff, &RW::SetSlidingCoeff)},
        {"rein.aaCi", Product("AASHTO", &RW::PulloutCoeff, &RW::SetPulloutCoeff)},
        {"rein.aaTlot", Product("AASHTO", &RW::aaTlot, &RW::SetaaTlot)},
        {"rein.aaTlotReduction", Product("AASHTO", &RW::aaTlotReduction, &RW::SetaaTlotReduction)},
        {"rein.aaCreepReduction", Product("AASHTO", &RW::aaCreepReduction, &RW::SetaaCreepReduction)},
        {"rein.aaAlphaCorrection", Product("AASHTO", &RW::aaAlphaCorrection, &RW::SetaaAlphaCorrection)},
        {"rein.bsTult", Product("BS8006", &RW::Tult, &RW::SetTult)},
        {"rein.bsfs", Product("BS8006", &RW::bsfs, &RW::Setbsfs)},
        {"rein.bsRFcr", Product("BS8006", &RW::Creep, &RW::SetCreep)},
        {"rein.bsRFch", Product("BS8006", &RW::Durability, &RW::SetDurability)},
        {"rein.bsRFw", Product("BS8006", &RW::bsRFw, &RW::SetbsRFw)},
        {"rein.bsRFid", Product("BS8006", &RW::InstallDamage, &RW::SetInstallDamage)},
        {"rein.bsCds", Product("BS8006", &RW::SlidingCoeff, &RW::SetSlidingCoeff)},
        {"rein.bsCi", Product("BS8006", &RW::PulloutCoeff, &RW::SetPulloutCoeff)},
        {"rein.auTult", Product("AS4678", &RW::Tult, &RW::SetTult)},
        {"rein.auphiup", Product("AS4678", &RW::auphiup, &RW::Setauphiup)},
        {"rein.auphirc", Product("AS4678", &RW::auphirc, &RW::Setauphirc)},
        {"rein.auphiue", Product("AS4678", &RW::auphiue, &RW::Setauphiue)},
        {"rein.auphirt", Product("AS4678", &RW::auphirt, &RW::Setauphirt)},
        {"rein.auphirs", Product("AS4678", &RW::auphirs, &RW::Setauphirs)},
        {"rein.auphirst", Product("AS4678", &RW::auphirst, &RW::Setauphirst)},
        {"rein.auphiud", Product("AS4678", &RW::auphiud, &RW::Setauphiud)},
        {"rein.auphislide", Product("AS4678", &RW::auphislide, &RW::Setauphislide)},
        {"rein.auphiupull1", Product("AS4678", &RW::auphiupull1, &RW::Setauphiupull1)},
        {"rein.auphiupull2", Product("AS4678", &RW::auphiupull2, &RW::Setauphiupull2)},
        {"rein.auphiuconn", Product("AS4678", &RW::auphiuconn, &RW::Setauphiuconn)},
        {"rein.auphiri", Product("AS4678", &RW::InstallDamage, &RW::SetInstallDamage)},
        {"rein.aukslide", Product("AS4678", &RW::SlidingCoeff, &RW::SetSlidingCoeff)},
        {"rein.aukpull", Product("AS4678", &RW::PulloutCoeff, &RW::SetPulloutCoeff)},
        {"rein.minconnectcapacity", Product("NCMA3", &RW::MinConnectCapacity, &RW::SetMinConnectCapacity)},
        {"rein.connectcapacity", Product("NCMA3", &RW::ConnectCapacity, &RW::SetConnectCapacity)},
        {"rein.maxconnectcapacity", Product("NCMA3", &RW::MaxConnectCapacity, &RW::SetMaxConnectCapacity)},
        {"rein.loadip1", Product("NCMA3", &RW::LoadIP1, &RW::SetLoadIP1)},
        {"rein.loadip2", Product("NCMA3", &RW::LoadIP2, &RW::SetLoadIP2)},
        {"rein.shearcapacity", Product("NCMA3", &RW::ShearCapacity, &RW::SetShearCapacity)},
        {"rein.maxshearcapacity", Product("NCMA3", &RW::MaxShearCapacity, &RW::SetMaxShearCapacity)},
        {"rein.shearangle", Product("NCMA3", &RW::ShearAngle, &RW::SetShearAngle)},
    };
    for (const auto& [key, setter] : products) s[key] = setter;
    s["unit.height"] = Unit(&U::Height, &U::SetHeight);
    s["unit.depth"] = Unit(&U::Depth, &U::SetDepth);
    s["unit.width"] = Unit(&U::Width, &U::SetWidth);
    s["unit.copingheight"] = Unit(&U::CopingHeight, &U::SetCopingHeight);
    s["unit.centerofgravity"] = Unit(&U::CenterOfGravity, &U::SetCenterOfGravity);
    // The weight the engines read is the unit's mass times g: of the same sign.
    s["unit.weight"] = Unit(&U::Mass, &U::SetMass);
    s["unit.batter"] = Unit(&U::Batter, &U::SetBatter);
    s["unit.hollowcore"] = Unit(&U::HollowCorePercent, &U::SetHollowCorePercent);
    s["unit.shearcapacity"] = Unit(&U::ShearCapacity, &U::SetShearCapacity);
    s["unit.maxshearcapacity"] = Unit(&U::MaxShearCapacity, &U::SetMaxShearCapacity);
    s["unit.shearangle"] = Unit(&U::ShearAngle, &U::SetShearAngle);
    return s;
}

std::unique_ptr<TAnalysisEngine> EngineOf(const std::string& code) {
    if (code == "AASHTO") return std::make_unique<TAASHTOAnalysis>();
    if (code == "BS8006") return std::make_unique<TBS8006Analysis>();
    if (code == "AS4678") return std::make_unique<TAS4678Analysis>();
    return std::make_unique<TNCMA3Analysis>();
}

// The values just outside a row: below its minimum and above its maximum.
std::vector<double> JustOutside(const TInputRange& r) {
    const double step = r.WholeNumber ? 1.0 : 1e-3;
    std::vector<double> out{r.MinAllowed ? r.Min - step : r.Min};
    if (r.Max) out.push_back(r.MaxAllowed ? *r.Max + step : *r.Max);
    return out;
}

// Rows the fields of the stations, markers, project and panels layout hold,
// the values typed to add a layer or for the filter fabric, and rows of the
// catalogue dialogs whose values reach a wall as a copy with rows of its own
// (a connection's values as the wall reinforcement's, any Tult as the
// standard's) or reach no engine at all; no engine reads them from a panel.
bool ReadByNoEngine(const std::string& key) {
    for (const char* prefix : {"station.", "marker.", "project.", "conn.", "panels."})
        if (key.rfind(prefix, 0) == 0) return true;
    for (const char* catalogueOnly :
         {"rein.tult", "unit.shortheight", "unit.width2", "unit.width3", "unit.widthratio", "unit.mass",
          "unit.maxseparation", "wall.baseextent", "wall.filterlap", "design.length"})
        if (key == catalogueOnly) return true;
    return false;
}

// Rows no analysis of a panel reads: the stability searches' counts (each
// search refuses them, in its own tests) and the factors a check divides
// by, which are criteria (the Design Criteria rows are judged below).
bool ReadBySearchOrCriteria(const std::string& key) {
    return key.rfind("search.", 0) == 0 || key.rfind("criteria.", 0) == 0;
}

// The panel analysed (refusal null) or refused with words holding refusal
// and page, under every standard.
void ExpectUnderEveryStandard(TWallPanel& panel, const char* refusal, const char* page) {
    for (const char* code : {"NCMA3", "AASHTO", "BS8006", "AS4678"}) {
        SCOPED_TRACE(code);
        if (!refusal) {
            EXPECT_NO_THROW(RequireSoundPanel(panel, code));
            continue;
        }
        try {
            RequireSoundPanel(panel, code);
            ADD_FAILURE() << "taken";
        } catch (const TInputRefused& e) {
            EXPECT_NE(std::string(e.what()).find(refusal), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(page), std::string::npos) << e.what();
        }
    }
}

TEST_F(InputRangesTest, EveryRowRefusesAValueJustOutsideWhereTypedAndFromTheStore) {
    const std::map<std::string, TSetter> setters = Setters();
    for (const TInputRange& row : InputRanges()) {
        const std::string key(row.Key);
        SCOPED_TRACE(key);
        EXPECT_EQ(&InputRange(row.Key), &row) << "a key is used twice";
        for (const double v : JustOutside(row)) {
            SCOPED_TRACE(v);
            const std::optional<std::string> typed = InputRefusal(row, v);
            ASSERT_TRUE(typed.has_value());
            EXPECT_EQ(typed->rfind("Please enter ", 0), 0u) << *typed;
            EXPECT_NE(typed->find(std::string(row.Field) + " " + row.Text()), std::string::npos) << *typed;
        }
        if (ReadByNoEngine(key) || ReadBySearchOrCriteria(key)) continue;
        const auto it = setters.find(key);
        if (it == setters.end()) {
            ADD_FAILURE() << "no engine reads " << key << " in this test";
            continue;
        }
        const TSetter& s = it->second;
        std::unique_ptr<TAnalysisEngine> engine = EngineOf(s.Code);
        const double sound = s.Get(*Wall, *Panel);
        EXPECT_FALSE(InputRefusal(row, sound).has_value()) << "the fixture's own value " << sound;
        for (const double v : JustOutside(row)) {
            SCOPED_TRACE(v);
            s.Set(*Wall, *Panel, v);
            Panel->SetStatus("PASS");
            const std::size_t results = Panel->AnalysisResults().size();
            try {
                engine->AnalyzePanel(*Panel);
                ADD_FAILURE() << "analysed with status " << Panel->Status();
            } catch (const TInputRefused& e) {
                const std::string text = e.what();
                EXPECT_NE(text.find(std::string(row.Field) + " is "), std::string::npos) << text;
                EXPECT_NE(text.find(row.Text() + " on the " + std::string(row.Page) + " page"), std::string::npos)
                    << text;
            }
            EXPECT_EQ(Panel->Status(), "PASS");
            EXPECT_EQ(Panel->AnalysisResults().size(), results);
            s.Set(*Wall, *Panel, sound);
        }
        Panel->SetBSAbutment(false);
        Panel->SetUseConcreteRein(false);
    }
}

// The fixture is sound under every standard, so each refusal above is the
// row's own.
TEST_F(InputRangesTest, TheFixtureIsSoundUnderEveryStandard) {
    for (const char* code : {"NCMA3", "AASHTO", "BS8006", "AS4678"}) {
        SCOPED_TRACE(code);
        EXPECT_NO_THROW(RequireSoundPanel(*Panel, code));
        Panel->SetBSAbutment(true);
        Panel->SetBSAbutmentWidth(1.0);
        Panel->SetBSAbutmentOffset(1.0);
        EXPECT_NO_THROW(RequireSoundPanel(*Panel, code));
        Panel->SetBSAbutment(false);
    }
}

// A typo of the facing unit's mass or centre of gravity reached a verdict:
// 594 kg typed for 59.4 (a unit of 216 kN/m³) turned failing walls into
// passing ones, and so did 1500 mm for 150. The fixture's unit is
// 0.2 x 0.45 x 0.3 m (0.027 m³): solid, it weighs at most 0.027 x 2600 =
// 70.2 kg; with a 50 % core, 0.027 x (0.5 x 2600 + 0.5 x 2400) = 67.5 kg.
TEST_F(InputRangesTest, AUnitHeavierThanItsVolumeOrWithItsWeightBehindItIsRefused) {
    TWallSRWUnit& unit = *Wall->WallSRWUnit();
    unit.SetHeight(0.2);
    unit.SetWidth(0.45);
    unit.SetDepth(0.3);
    unit.SetCenterOfGravity(0.15);
    struct TCase {
        double Mass, HollowCore, CenterOfGravity;
        const char* Refusal; // a part of the words; nullptr: analysed
    };
    const TCase cases[] = {
        {59.4, 0, 0.15, nullptr},
        {70.2, 0, 0.3, nullptr},
        {70.21, 0, 0.15, "SRW Mass is 70.21 kg, more than a unit of its size can weigh (70.2 kg)"},
        {594, 0, 0.15, "SRW Mass is 594 kg"},
        {67.5, 50, 0.15, nullptr},
        {67.51, 50, 0.15, "(67.5 kg)"},
        {59.4, 0, 0.3001, "Center of Gravity is 300.1 mm, beyond its Depth of 300 mm"},
        {59.4, 0, 1.5, "Center of Gravity is 1500 mm"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mass);
        SCOPED_TRACE(c.CenterOfGravity);
        unit.SetMass(c.Mass);
        unit.SetHollowCorePercent(c.HollowCore);
        unit.SetCenterOfGravity(c.CenterOfGravity);
        ExpectUnderEveryStandard(*Panel, c.Refusal, "on the Facing Unit Maintenance page");
    }
}

// The connection envelope read as stored: a capacity folding back (300 typed
// for 30 at IP-1) raised every connection ratio at low load, under every
// standard. The fixture's envelope is 5 kN/m at no load, 8 at 10 kN/m and 12
// at 20 kN/m; an upper value of 0 is not typed yet and bounds nothing (it
// leaves a capacity of 0, which fails the check).
TEST_F(InputRangesTest, AConnectionEnvelopeFoldingBackIsRefusedUnderEveryStandard) {
    TWallReinforcement& wr = *Panel->Layers()[0]->WallReinforcement();
    const struct {
        TConnectionEnvelope Envelope; // min, capacity, max, load at IP-1, load at IP-2
        const char* Refusal;          // a part of the words; nullptr: analysed
    } cases[] = {
        {{5, 8, 12, 10, 20}, nullptr},
        {{5, 12, 12, 10, 20}, nullptr},
        {{5, 80, 12, 10, 20},
         "Reinforcement layer 1's Max. Conn Capacity (IP-2) is 12 kN/m, below its Conn. Capacity (IP-1) of 80 kN/m: "
         "enter a Max. Conn Capacity (IP-2) not below the Conn. Capacity (IP-1) on the Reinforcement page"},
        {{5, 4.99, 12, 10, 20}, "Conn. Capacity (IP-1) is 4.99 kN/m, below its Min. Connection Capacity of 5 kN/m"},
        {{5, 8, 12, 20, 20},
         "Normal Load (IP-2) is 20 kN/m, not above its Normal Load (IP-1) of 20 kN/m: enter a Normal Load (IP-2) "
         "above the Normal Load (IP-1)"},
        {{5, 8, 12, 20.01, 20}, "Normal Load (IP-2) is 20 kN/m, not above"},
        {{13, 0, 12, 10, 20}, "Max. Conn Capacity (IP-2) is 12 kN/m, below its Min. Connection Capacity of 13 kN/m"},
        {{5, 8, 0, 10, 20}, nullptr},
        {{5, 0, 0, 10, 0}, nullptr},
        {{0, 0, 0, 0, 0}, nullptr},
    };
    for (const auto& c : cases) {
        const TConnectionEnvelope& e = c.Envelope;
        SCOPED_TRACE(std::to_string(e.Min) + " " + std::to_string(e.Capacity) + " " + std::to_string(e.Max) + " " +
                     std::to_string(e.Load1) + " " + std::to_string(e.Load2));
        wr.SetMinConnectCapacity(e.Min);
        wr.SetConnectCapacity(e.Capacity);
        wr.SetMaxConnectCapacity(e.Max);
        wr.SetLoadIP1(e.Load1);
        wr.SetLoadIP2(e.Load2);
        ExpectUnderEveryStandard(*Panel, c.Refusal, "on the Reinforcement page");
    }
}

// A check's minimum below 1 passed walls whose demand exceeds what resists
// it: 0.5 for pullout passed a wall at half its demand, and an NCMA
// sliding factor of safety of 0.5 printed a ratio of 0.60 as a pass. Every
// capacity demand ratio and factor of safety minimum is 1 or above, where
// typed and where stored; 1 itself is taken; a load factor below 1 stays as
// it was.
TEST_F(InputRangesTest, ACheckMinimumBelowOneIsRefusedWhereTypedAndStored) {
    const struct {
        const char* Term;
        const char* Description;
    } minimums[] = {{"CDRpo", "Pullout"},
                    {"FSsl", "Base Sliding"},
                    {"FSics", "Internal Compound Stabilty"},
                    {"FSGlobal", "Global Stabilty"}};
    for (const auto& m : minimums) {
        SCOPED_TRACE(m.Term);
        TCriteria c;
        c.SetCriteriaType(ctAnalysis);
        c.SetTerm(m.Term);
        c.SetDescription(m.Description);
        c.SetDefaultValue(1.5);
        const std::string named = std::string(m.Term) + " (" + m.Description + ")";
        EXPECT_EQ(CriterionRefusal(c, 0.99), "Please enter a value 1 or above for " + named);
        EXPECT_EQ(StoredCriterionRefusal(c, 0.5),
                  "The criterion " + named + " is 0.5: enter a value 1 or above on the Design Criteria page");
        EXPECT_FALSE(CriterionRefusal(c, 1).has_value());
        EXPECT_FALSE(StoredCriterionRefusal(c, 1).has_value());
    }
    // Stored on the wall, each refuses the panel before anything changes.
    for (const char* term : {"FSpo", "FSics"}) {
        SCOPED_TRACE(term);
        const std::shared_ptr<TWallCriteria> fs = Wall->FindFactor(term);
        ASSERT_NE(fs, nullptr);
        const double sound = fs->TestValue();
        fs->SetTestValue(0.99);
        EXPECT_THROW(RequireSoundPanel(*Panel, "NCMA3"), TInputRefused);
        fs->SetTestValue(1);
        EXPECT_NO_THROW(RequireSoundPanel(*Panel, "NCMA3"));
        fs->SetTestValue(sound);
    }
    TCriteria factor;
    factor.SetCriteriaType(ctFactor);
    factor.SetTerm("CDRfactor");
    factor.SetDefaultValue(1.5);
    EXPECT_FALSE(CriterionRefusal(factor, 0.9).has_value());
}

// Every criterion each engine seeds lies inside its range, so no standard's
// default is refused by its own engine.
TEST(InputRanges, EverySeededCriterionLiesInsideItsRange) {
    for (const TStandardRegistration* reg :
         {&TNCMA3Analysis::StandardTable(), &AASHTORegistration(), &BS8006Registration(), &AS4678Registration()}) {
        for (const TCriteriaRegistration& row : reg->Criteria) {
            SCOPED_TRACE(std::string(reg->Code) + " " + row.Term);
            TCriteria c;
            c.SetCriteriaType(row.CriteriaType);
            c.SetTerm(row.Term);
            c.SetDefaultValue(row.Value);
            EXPECT_TRUE(CriterionRange(c).Holds(row.Value)) << row.Value;
            if (row.CriteriaType == ctAnalysis) {
                EXPECT_GE(row.Value, 1);
            }
        }
    }
}

// A deflection of none asked for (0) is sound, and so is one typed as
// 1 inch in imperial units that lands a hair under 25.4 mm; below 1 inch and
// past 8 the coefficient's formula does not hold.
TEST(InputRanges, TheDeflectionIsNoneOrWithinOneToEightInches) {
    EXPECT_TRUE(SoundDeflection(0));
    EXPECT_TRUE(SoundDeflection(1 / 39.37008));
    EXPECT_TRUE(SoundDeflection(0.2032));
    EXPECT_FALSE(SoundDeflection(0.0249));
    EXPECT_FALSE(SoundDeflection(0.2033));
    EXPECT_FALSE(SoundDeflection(1e6));
    EXPECT_FALSE(SoundDeflection(-0.0762));
    EXPECT_FALSE(SoundDeflection(std::nan("")));
}

// The numbers a row's range states, in order ("from 0 to 98.4252 ft": 0,
// 98.4252), as the user reads them.
std::vector<double> StatedNumbers(const std::string& text) {
    std::vector<double> out;
    for (std::size_t i = 0; i < text.size();) {
        const bool starts =
            std::isdigit(static_cast<unsigned char>(text[i])) ||
            (text[i] == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])));
        if (!starts) {
            ++i;
            continue;
        }
        std::size_t used = 0;
        out.push_back(std::stod(text.substr(i), &used));
        i += used;
    }
    return out;
}

// In imperial units a refusal stated a top that was itself refused: Heq
// "from 0 to 98.4252 ft" refused 98.4252 (30.000001 m), a unit weight
// "at most 190.9764 lb/ft³" refused 190.9764. Every row's stated bounds, in
// either unit system, are taken as typed and stored inside the row (at the
// bound itself); a step of the stated decimals past them is refused.
TEST(InputRanges, EveryBoundAsARefusalStatesItIsTakenAndStoredInsideTheRow) {
    const bool imperialBefore = ImperialUnits;
    for (const bool imperial : {false, true}) {
        ImperialUnits = imperial;
        for (const TInputRange& row : InputRanges()) {
            if (row.Kind == mcnop) continue;
            SCOPED_TRACE(std::string(row.Key) + (imperial ? " imperial" : " metric") + " \"" + row.Text() + "\"");
            const std::vector<double> stated = StatedNumbers(row.Text());
            ASSERT_EQ(stated.size(), row.Max ? 2u : 1u);
            struct TBound {
                double Stated, Metric;
                bool Allowed;
                int Outward; // the side past the bound
            };
            std::vector<TBound> bounds{{stated[0], row.Min, row.MinAllowed, -1}};
            if (row.Max) bounds.push_back({stated[1], *row.Max, row.MaxAllowed, +1});
            for (const TBound& b : bounds) {
                SCOPED_TRACE(b.Stated);
                const double typed = TypedValue(row, FromDisplayUnits(row.Kind, b.Stated));
                if (b.Allowed) {
                    EXPECT_EQ(InputRefusal(row, typed), std::nullopt);
                    EXPECT_TRUE(row.Holds(typed));
                    EXPECT_GE(typed, row.Min);
                    if (row.Max) {
                        EXPECT_LE(typed, *row.Max);
                    }
                } else {
                    EXPECT_TRUE(InputRefusal(row, typed).has_value());
                }
                const double past = TypedValue(row, FromDisplayUnits(row.Kind, b.Stated + b.Outward * 1e-4));
                EXPECT_TRUE(InputRefusal(row, past).has_value()) << past;
            }
        }
    }
    ImperialUnits = imperialBefore;
}

// A load factor may be 0 only where the standard's own default of that term
// is 0; a term of the same description whose default is not 0 is above 0.
TEST_F(InputRangesTest, TheZeroAllowanceBelongsToTheTerm) {
    TCriteria zeroByDefault;
    zeroByDefault.SetCriteriaType(ctFactor);
    zeroByDefault.SetTerm("fdbC");
    zeroByDefault.SetDescription("Dead Load: Behind reinforced soil block");
    zeroByDefault.SetDefaultValue(0);
    TCriteria sameDescription;
    sameDescription.SetCriteriaType(ctFactor);
    sameDescription.SetTerm("fdbB");
    sameDescription.SetDescription("Dead Load: Behind reinforced soil block");
    sameDescription.SetDefaultValue(1.2);
    EXPECT_FALSE(CriterionRefusal(zeroByDefault, 0).has_value());
    EXPECT_TRUE(CriterionRefusal(zeroByDefault, -0.1).has_value());
    EXPECT_TRUE(CriterionRefusal(sameDescription, 0).has_value());
    EXPECT_FALSE(CriterionRefusal(sameDescription, 0.1).has_value());
    // A factor a check divides by is above 0 even where its default is 0.
    TCriteria divisor;
    divisor.SetCriteriaType(ctFactor);
    divisor.SetTerm("fsA");
    divisor.SetDefaultValue(0);
    EXPECT_EQ(CriterionRefusal(divisor, 0), "Please enter a value above 0 for fsA");
    EXPECT_FALSE(CriterionRefusal(divisor, 1e-9).has_value());
}

// The counts the stability searches take, the factors a check divides by
// and the friction angle's top, each said in its row's words where typed
// and where stored.
TEST(InputRanges, SearchCountsDividingFactorsAndTheFrictionAngleSayTheirRows) {
    const struct {
        const char* Key;
        double Value;
        const char* Typed; // nullptr: sound
    } cases[] = {
        {"search.wedges", 0, "Please enter a number of Wedges from 1 to 1000"},
        {"search.wedges", 1, nullptr},
        {"search.wedges", 1000, nullptr},
        {"search.wedges", 1001, "Please enter a number of Wedges from 1 to 1000"},
        // Not a whole number: said so, with the range.
        {"search.wedges", 2.5, "Please enter a whole number from 1 to 1000 for Wedges"},
        {"soil.frictionangle", 34.5, "Please enter a whole number from 0 to 60 for Friction Angle"},
        {"soil.frictionangle", std::nan(""), "Please enter a whole number from 0 to 60 for Friction Angle"},
        {"search.entrypoints", 0, "Please enter a number of Entry Points from 1 to 1000"},
        {"search.radiuspoints", 1001, "Please enter a number of Radius Points from 1 to 1000"},
        {"search.gsentrypoints", -1, "Please enter a number of Entry/Exits from 1 to 1000"},
        {"search.limit", 10000, nullptr},
        {"search.limit", 10001, "Please enter a Search Limit from 1 to 10000"},
        {"criteria.dividingfactor", 0, "Please enter a Factor above 0"},
        {"soil.frictionangle", 60, nullptr},
        {"soil.frictionangle", 61, kSoilFrictionAngleText},
        {"soil.frictionangle", 89, kSoilFrictionAngleText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " " + std::to_string(c.Value));
        const std::optional<std::string> typed = InputRefusal(c.Key, c.Value);
        if (c.Typed) {
            EXPECT_EQ(typed, std::string(c.Typed));
        } else {
            EXPECT_FALSE(typed.has_value()) << *typed;
        }
    }
    EXPECT_TRUE(SoundFrictionAngle(60));
    EXPECT_FALSE(SoundFrictionAngle(61));
    // A stored count names its owner and the range alone: no page holds it.
    EXPECT_EQ(StoredInputRefusal(InputRange("search.wedges"), 0, "the panel's"),
              "the panel's number of Wedges is 0: it must be from 1 to 1000");
    EXPECT_EQ(StoredInputRefusal(InputRange("search.radiuspoints"), 2e9, "the wall's"),
              "the wall's number of Radius Points is 2000000000: it must be from 1 to 1000");
    EXPECT_EQ(StoredDividingFactorRefusal("fn3", 0), "The criterion fn3 is 0: enter a value above 0 on the Design "
                                                     "Criteria page");
    EXPECT_FALSE(StoredDividingFactorRefusal("fn3", 1.1).has_value());
    // Each dividing term is a factor the standard registers, so a misspelt
    // one cannot slip past the engine's check.
    for (const std::string_view term : DividingFactors()) {
        SCOPED_TRACE(term);
        EXPECT_TRUE(DividingFactor(term));
        const TCriteriaRegistration* row = FindRegistration(BS8006Registration(), atCommon, "", term);
        if (!row) row = FindRegistration(BS8006Registration(), atReinforced, "", term);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->CriteriaType, ctFactor);
        EXPECT_GT(row->Value, 0);
    }
    EXPECT_FALSE(DividingFactor("fqoB"));
}

} // namespace input_ranges_test
} // namespace kelto::test
