#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/check_ratio.h"
#include "domain/support/srw_const.h"
#include "tests/analysis/as4678/as4678_fixture.h"
#include "tests/analysis/hostile_input.h"

namespace kelto::test {
namespace as4678_inputs_test {

using namespace as4678;

constexpr double kInf = std::numeric_limits<double>::infinity();

// What an analysis left on a panel, with values as bit patterns so that
// "the same" means bit-identical.
struct TSnapshot {
    std::vector<std::string> Results;
    std::vector<std::string> Lines;
    std::string Status;
    bool operator==(const TSnapshot&) const = default;
};

TSnapshot Snapshot(const TWallPanel& panel) {
    TSnapshot s;
    for (const auto& r : panel.AnalysisResults())
        s.Results.push_back(r->WallCriteria()->Criteria()->Term() + "/" + std::to_string(r->LayerNumber()) + "/" +
                            std::to_string(r->CourseNumber()) + "/" +
                            std::to_string(std::bit_cast<std::uint64_t>(r->TestResult())));
    for (const auto& l : panel.CalcDetails())
        s.Lines.push_back(std::to_string(l->EqNumber()) + "/" + std::to_string(l->LayerNumber()) + "/" +
                          std::to_string(l->CourseNumber()) + "/" +
                          std::to_string(std::bit_cast<std::uint64_t>(l->Value())));
    s.Status = panel.Status();
    return s;
}

double ResultOf(const TWallPanel& panel, const std::string& term, int layerNumber = 0) {
    for (const auto& r : panel.AnalysisResults())
        if (r->WallCriteria()->Criteria()->Term() == term && r->LayerNumber() == layerNumber) return r->TestResult();
    ADD_FAILURE() << "no result " << term;
    return 0;
}

class AS4678InputsTest : public TAS4678Fixture {
protected:
    // Both the analysis and the failure plane refuse the panel with message,
    // leaving its results as they were.
    void ExpectRefused(const std::string& message) {
        const TSnapshot before = Snapshot(*Panel);
        for (auto run : {std::function<void()>([&] { Engine->AnalyzePanel(*Panel); }),
                         std::function<void()>([&] { Engine->CriticalFailurePlane(cfpInternal, *Panel); })}) {
            try {
                run();
                ADD_FAILURE() << "no exception";
            } catch (const TKeltoException& e) {
                EXPECT_EQ(e.what(), message);
            }
        }
        EXPECT_EQ(Snapshot(*Panel), before);
    }

    void RemoveCriterion(EAnalysisType at, const char* cat, const char* term) {
        const auto wc = Criterion(at, cat, term);
        std::erase(Wall->WallCriterias(), wc);
    }
};

TEST_F(AS4678InputsTest, ClassNumbersOutOfRangeAreRefusedBeforeAnythingChanges) {
    Engine->AnalyzePanel(*Panel);
    const TSnapshot before = Snapshot(*Panel);
    const std::string stored = StoredStatus(*Panel);

    for (int bad : {-1, 3}) {
        Wall->SetAusStructureClass(bad);
        ExpectRefused("Invalid AS 4678 structure class " + std::to_string(bad) + " (expected 0 to 2)");
    }
    Wall->SetAusStructureClass(1);
    const std::pair<TWallSoil*, const char*> soils[] = {{Wall->ReinforcedWallSoil(), "reinforced"},
                                                        {Wall->RetainedWallSoil(), "retained"},
                                                        {Wall->FoundationWallSoil(), "foundation"},
                                                        {Wall->BaseWallSoil(), "base"}};
    for (const auto& [soil, name] : soils) {
        const int good = soil->AusClass();
        for (int bad : {-1, 4}) {
            const std::string message =
                "Invalid AS 4678 soil class " + std::to_string(bad) + " for the " + name + " soil (expected 0 to 3)";
            SCOPED_TRACE(message);
            soil->SetAusClass(bad);
            ExpectRefused(message);
        }
        soil->SetAusClass(good);
    }
    EXPECT_EQ(Snapshot(*Panel), before);
    EXPECT_EQ(StoredStatus(*Panel), stored);

    // The connection capacity indexes only the structure class.
    Wall->SetAusStructureClass(3);
    EXPECT_THROW(Engine->CalcTConn(*Panel->Layers()[0]), TKeltoException);
    Wall->SetAusStructureClass(1);
}

TEST_F(AS4678InputsTest, MissingOrNonFiniteInputsAreRefusedBeforeAnythingChanges) {
    Engine->AnalyzePanel(*Panel);
    const TSnapshot before = Snapshot(*Panel);
    const std::string stored = StoredStatus(*Panel);
    struct TCase {
        const char* message;
        std::function<void()> spoil, mend;
    };
    const TCase cases[] = {
        {"The wall has no facing unit", [&] { Wall->SetWallSRWUnit(nullptr); },
         [&] { Wall->SetWallSRWUnit(BlockUnit()); }},
        {"Reinforcement layer 3 has no reinforcement product",
         [&] { Panel->Layers()[2]->SetWallReinforcement(nullptr); },
         [&] { Panel->Layers()[2]->SetWallReinforcement(Rein); }},
        {"Reinforcement layer 2's elevation is not a finite number", [&] { Panel->Layers()[1]->SetElevation(kInf); },
         [&] { Panel->Layers()[1]->SetElevation(0.8); }},
        {"The Dead Load is nan: enter a Dead Load from 0 to 1000 kN/m\u00B2 on the Loading Conditions page",
         [&] { Panel->SetDeadLoad(std::nan("")); }, [&] { Panel->SetDeadLoad(15); }},
        {"The Upper Slope Angle is inf: enter an Upper Slope Angle from 0 to 34 on the Loading Conditions page",
         [&] { Panel->SetUpperSlopeAngle(kInf); }, [&] { Panel->SetUpperSlopeAngle(0); }},
        {"The reinforced soil's Unit Weight is nan: enter a Unit Weight above 0 and at most 30 kN/m\u00B3 on the Site Conditions page",
         [&] { Wall->ReinforcedWallSoil()->SetUnitWeight(std::nan("")); },
         [&] { Wall->ReinforcedWallSoil()->SetUnitWeight(19); }},
        // The depth is read only with the concrete section on.
        {"The Concrete Depth is nan: enter a Concrete Depth 0 or above on the Design page",
         [&] {
             Panel->SetUseConcreteRein(true);
             Panel->SetConcreteDepth(std::nan(""));
         },
         [&] {
             Panel->SetUseConcreteRein(false);
             Panel->SetConcreteDepth(0);
         }},
        {"The criterion Gdo (Dead Load Factor (Static)) is inf: enter a value above 0 on the Design Criteria page",
         [&] { Criterion(atCommon, "", "Gdo")->SetTestValue(kInf); },
         [&] { Criterion(atCommon, "", "Gdo")->SetTestValue(1.25); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.message);
        c.spoil();
        try {
            Engine->AnalyzePanel(*Panel);
            ADD_FAILURE() << "no exception";
        } catch (const TKeltoException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(Snapshot(*Panel), before);
        EXPECT_EQ(StoredStatus(*Panel), stored);
        c.mend();
    }
    // Mended, the panel analyses as before.
    Engine->AnalyzePanel(*Panel);
    EXPECT_EQ(Snapshot(*Panel), before);
}

TEST_F(AS4678InputsTest, TheBoundaryClassesAnalyse) {
    for (int structure : {0, 2})
        for (int soil : {0, 3}) {
            SCOPED_TRACE(std::to_string(structure) + "/" + std::to_string(soil));
            Wall->SetAusStructureClass(structure);
            for (TWallSoil* s : {Wall->ReinforcedWallSoil(), Wall->RetainedWallSoil(), Wall->FoundationWallSoil(),
                                 Wall->BaseWallSoil()})
                s->SetAusClass(soil);
            EXPECT_TRUE(Engine->AnalyzePanel(*Panel));
            EXPECT_EQ(Panel->AnalysisResults().size(), 25u);
        }
}

TEST_F(AS4678InputsTest, PulloutUsesTheSecondFactorForUncontrolledAndNaturalFill) {
    // Each pullout ratio moves with the factor of the soil's class and stays
    // where it was when only the other factor changes.
    const auto ratios = [&] {
        Engine->AnalyzePanel(*Panel);
        std::vector<double> r;
        for (int layer = 1; layer <= 4; ++layer) r.push_back(ResultOf(*Panel, "CDRpo", layer));
        return r;
    };
    for (int cls = 0; cls <= 3; ++cls) {
        SCOPED_TRACE(cls);
        const bool first = cls < 2;
        const auto own = first ? &TWallReinforcement::Setauphiupull1 : &TWallReinforcement::Setauphiupull2;
        const auto other = first ? &TWallReinforcement::Setauphiupull2 : &TWallReinforcement::Setauphiupull1;
        Wall->ReinforcedWallSoil()->SetAusClass(cls);
        (Rein->*own)(0.8);
        (Rein->*other)(0.8);
        const std::vector<double> sound = ratios();
        (Rein->*other)(0.4);
        const std::vector<double> otherHalved = ratios();
        (Rein->*own)(0.4);
        const std::vector<double> ownHalved = ratios();
        for (std::size_t i = 0; i < sound.size(); ++i) {
            EXPECT_GT(sound[i], 0.0);
            EXPECT_EQ(otherHalved[i], sound[i]);
            EXPECT_LT(ownHalved[i], sound[i]);
        }
    }
}

TEST_F(AS4678InputsTest, FactorsComeFromTheWallOrTheRegistration) {
    Criterion(atCommon, "", "Gdo")->SetTestValue(1.35);
    Criterion(atCommon, "", "phic2")->SetTestValue(0.6);
    struct TCase {
        int category;
        double gdo;
    };
    for (const TCase& c : {TCase{0, 1.35}, TCase{1, 1.5}, TCase{2, 1.35}}) {
        SCOPED_TRACE(c.category);
        Wall->SetAusSeismicCategory(c.category);
        Engine->Initialize(*Panel);
        EXPECT_EQ(Engine->Work().FacGdo, c.gdo);
    }
    EXPECT_EQ(Engine->Work().Facphic[1], 0.6);
    EXPECT_EQ(Engine->Work().FacGlr, 0.0);
    EXPECT_EQ(Engine->Work().FacGdr, 0.8);

    // Without its row a factor takes the registered value, not 1.
    RemoveCriterion(atCommon, "", "phic2");
    RemoveCriterion(atCommon, "", "Gdr");
    Engine->Initialize(*Panel);
    EXPECT_EQ(Engine->Work().Facphic[1], 0.75);
    EXPECT_EQ(Engine->Work().FacGdr, 0.8);
}

TEST_F(AS4678InputsTest, ALoadExactlyTwiceTheHeightBehindTheFaceStillActs) {
    const double twiceHeight = 2 * (3.7 - 0.1);
    struct TCase {
        double offset, qd, ql;
    };
    for (const TCase& c : {TCase{twiceHeight, 15, 10}, TCase{std::nextafter(twiceHeight, 99.0), 0, 0}}) {
        SCOPED_TRACE(c.offset);
        Panel->SetDeadOffset(c.offset);
        Panel->SetLiveOffset(c.offset);
        Engine->Initialize(*Panel);
        EXPECT_EQ(Engine->Work().qd, c.qd);
        EXPECT_EQ(Engine->Work().ql, c.ql);
        // The resisting terms keep the dead load wherever it stands.
        EXPECT_EQ(Engine->Work().qdr, 15.0);
    }
}

TEST_F(AS4678InputsTest, SeismicInputsChangeNoCheck) {
    Engine->SetIncludeDetailedCalcs(true);
    Engine->AnalyzePanel(*Panel);
    const TSnapshot statics = Snapshot(*Panel);
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.3);
    Wall->SetAusSeismicCategory(2);
    Engine->AnalyzePanel(*Panel);
    EXPECT_EQ(Snapshot(*Panel), statics);
    for (const auto& r : Panel->AnalysisResults()) EXPECT_FALSE(r->Seismic());
}

TEST_F(AS4678InputsTest, ResultsDoNotDependOnThePanelAnalysedBefore) {
    TWallPanel* ends = StaticPanel(5);
    ends->SetUpperSlopeAngle(20);
    ends->SetUpperSlopeCrest(1.5); // hs <= hbeta
    TWallPanel* continues = StaticPanel(10);
    continues->SetUpperSlopeAngle(20); // hs > hbeta
    TWallPanel* gravity = NewPanel({}, 15);

    const auto fresh = [&](TWallPanel& panel) {
        TAS4678Analysis engine;
        engine.SetIncludeDetailedCalcs(true);
        engine.AnalyzePanel(panel);
        return Snapshot(panel);
    };
    const TSnapshot alone[] = {fresh(*ends), fresh(*continues), fresh(*Panel)};
    ASSERT_NE(alone[0].Lines, alone[1].Lines);

    struct TCase {
        const char* name;
        TWallPanel* first;
        TWallPanel* second;
        int expected;
    };
    const TCase cases[] = {
        {"slope ending after a slope continuing", continues, ends, 0},
        {"slope continuing after a slope ending", ends, continues, 1},
        {"reinforced after conventional", gravity, Panel, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TAS4678Analysis engine;
        engine.SetIncludeDetailedCalcs(true);
        engine.AnalyzePanel(*c.first);
        engine.AnalyzePanel(*c.second);
        EXPECT_EQ(Snapshot(*c.second), alone[c.expected]);
    }
}

TEST_F(AS4678InputsTest, AFrictionlessFoundationHasTheLimitingBearingCapacity) {
    // Clay: no friction, cohesion 60, in-situ (0.7).
    Wall->FoundationWallSoil()->SetFrictionAngle(0);
    Wall->FoundationWallSoil()->SetCohesion(60);
    Engine->AnalyzePanel(*Panel);
    // The limit of the factors as the angle vanishes ...
    EXPECT_TRUE(Near(ResultOf(*Panel, "CDRbc1"), 2.144756455155042));
    EXPECT_TRUE(Near(ResultOf(*Panel, "CDRbc2"), 1.6265353895246268));
    // ... agrees with the written formula at 1e-6 degrees.
    EXPECT_NEAR(ResultOf(*Panel, "CDRbc1"), 2.1447565284975587, 1e-4 * 2.15);
    EXPECT_NEAR(ResultOf(*Panel, "CDRbc2"), 1.6265354568821184, 1e-4 * 1.63);
}

enum class TBadInput {
    FrictionlessNoCohesion,
    NoPulloutCoefficient,
    NoConnectionData,
    NoUnitWeights,
    NoHeight,
    NaNLoad,
};

struct TBadInputCase {
    const char* Name;
    TBadInput Input;
    std::vector<std::pair<std::string, int>> Failing; // term, layer number
    const char* Message;                              // when it must stop
};

const TBadInputCase kBadInput[] = {
    {"FrictionlessFoundationWithoutCohesion",
     TBadInput::FrictionlessNoCohesion,
     {{"CDRbc1", 0}, {"CDRbc2", 0}},
     nullptr},
    {"NoPulloutCoefficient",
     TBadInput::NoPulloutCoefficient,
     {{"CDRpo", 1}, {"CDRpo", 2}, {"CDRpo", 3}, {"CDRpo", 4}},
     nullptr},
    {"NoConnectionDataOnABlockWall",
     TBadInput::NoConnectionData,
     {{"CDRconn", 1}, {"CDRconn", 2}, {"CDRconn", 3}, {"CDRconn", 4}},
     nullptr},
    // Refused before anything is recorded. A weightless soil or unit is
    // none: every demand and resistance of its weight would vanish with it.
    // The facing unit is judged before the soils.
    {"NoUnitWeights",
     TBadInput::NoUnitWeights,
     {},
     "The facing unit's Unit Weight is 0: enter a Unit Weight above 0 on the Facing Unit Maintenance page"},
    {"NoDesignHeight", TBadInput::NoHeight, {}, "The panel at 0 has no height"},
    {"ALiveLoadThatIsNotANumber",
     TBadInput::NaNLoad,
     {},
     "The Live Load is nan: enter a Live Load from 0 to 1000 kN/m\u00B2 on the Loading Conditions page"},
};

void PrintTo(const TBadInputCase& c, std::ostream* os) { *os << c.Name; }

class AS4678BadInputTest : public TAS4678Fixture, public ::testing::WithParamInterface<TBadInputCase> {
protected:
    void Apply(TBadInput input) {
        switch (input) {
        case TBadInput::FrictionlessNoCohesion:
            Wall->FoundationWallSoil()->SetFrictionAngle(0);
            Wall->FoundationWallSoil()->SetCohesion(0);
            break;
        case TBadInput::NoPulloutCoefficient: Rein->SetPulloutCoeff(0); break;
        case TBadInput::NoConnectionData:
            Rein->SetMinConnectCapacity(0);
            Rein->SetConnectCapacity(0);
            Rein->SetMaxConnectCapacity(0);
            Rein->SetLoadIP1(0);
            Rein->SetLoadIP2(0);
            break;
        case TBadInput::NoUnitWeights:
            for (TWallSoil* s : {Wall->ReinforcedWallSoil(), Wall->RetainedWallSoil(), Wall->FoundationWallSoil(),
                                 Wall->BaseWallSoil()})
                s->SetUnitWeight(0);
            Wall->WallSRWUnit()->SetMass(0);
            break;
        case TBadInput::NoHeight: Panel->SetTop(0.1); break;
        case TBadInput::NaNLoad: Panel->SetLiveLoad(std::nan("")); break;
        }
    }
};

TEST_P(AS4678BadInputTest, FailsTheAffectedChecksOrStopsClearly) {
    const TBadInputCase& c = GetParam();
    Apply(c.Input);
    if (c.Message) {
        try {
            Engine->AnalyzePanel(*Panel);
            ADD_FAILURE() << "no exception";
        } catch (const TKeltoException& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        EXPECT_EQ(StoredStatus(*Panel), "PEND");
    } else {
        EXPECT_TRUE(Engine->AnalyzePanel(*Panel));
        EXPECT_EQ(Panel->Status(), "FAIL");
    }
    for (const auto& [term, layer] : c.Failing) {
        SCOPED_TRACE(term + " " + std::to_string(layer));
        bool found = false;
        for (const auto& r : Panel->AnalysisResults())
            if (r->WallCriteria()->Criteria()->Term() == term && r->LayerNumber() == layer) {
                found = true;
                EXPECT_FALSE(r->Pass()) << r->TestResult();
            }
        EXPECT_TRUE(found);
    }
    // Whatever came out, a +infinity only ever passes a check whose demand
    // vanished; none of these inputs removes a demand entirely.
    for (const auto& r : Panel->AnalysisResults()) EXPECT_NE(r->TestResult(), kInf);
}

INSTANTIATE_TEST_SUITE_P(Cases, AS4678BadInputTest, ::testing::ValuesIn(kBadInput),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AS4678InputsTest, AnInfiniteRatioComesOnlyFromNoDemand) {
    // A reinforced soil of 1e-12 kN/m3 and no surcharge: the layers carry
    // less than 1e-10 kN/m against a strength of several kN/m, a vast ratio.
    Wall->ReinforcedWallSoil()->SetUnitWeight(1e-12);
    Panel->SetLiveLoad(0);
    Engine->AnalyzePanel(*Panel);
    for (int layer = 1; layer <= 4; ++layer) {
        EXPECT_GT(ResultOf(*Panel, "CDRto", layer), 1e10);
        EXPECT_LT(ResultOf(*Panel, "CDRto", layer), kInf);
        for (const auto& r : Panel->AnalysisResults())
            if (r->LayerNumber() == layer && r->WallCriteria()->Criteria()->Term() == "CDRto") {
                EXPECT_TRUE(r->Pass());
            }
    }
}

// Each layer takes the pressure from halfway down to the layer below to
// halfway up to the one above; layers that come out of order or stand
// outside the wall's height would give one a height of 0 or less, and a
// failing 0.00 that names nothing. The fixture's layers stand at 0.2, 0.8,
// 1.6 and 2.6 of a design height of 3.6.
TEST_F(AS4678InputsTest, LayersOutOfPlaceAreRefusedNamingThem) {
    struct TCase {
        int Layer;
        double Elevation;
        const char* Message;
    };
    const TCase cases[] = {
        {2, 0.7, "Reinforcement layer 3 lies below layer 2: the layers are out of order"},
        {0, -0.2, "Reinforcement layer 1 lies below the base of the wall"},
        {3, 3.8, "Reinforcement layer 4 lies above the top of the wall"},
    };
    Engine->AnalyzePanel(*Panel);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message);
        TLayer& layer = *Panel->Layers()[static_cast<std::size_t>(c.Layer)];
        const double sound = layer.Elevation();
        layer.SetElevation(c.Elevation);
        const TSnapshot before = Snapshot(*Panel);
        const std::string stored = StoredStatus(*Panel);
        try {
            Engine->AnalyzePanel(*Panel);
            ADD_FAILURE() << "no exception";
        } catch (const TKeltoException& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        EXPECT_EQ(Snapshot(*Panel), before);
        EXPECT_EQ(StoredStatus(*Panel), stored);
        layer.SetElevation(sound);
    }
    // A layer at the very top still takes half the gap below it.
    Panel->Layers()[3]->SetElevation(3.6);
    EXPECT_NO_THROW(Engine->AnalyzePanel(*Panel));
    // Two layers on one elevation share the wall between their neighbours:
    // at 0.2, 0.8, 0.8 and 2.6 they carry (0.2 + 0.8) / 2 = 0.5,
    // (0.8 + 0.8) / 2 - (0.2 + 0.8) / 2 = 0.3, (0.8 + 2.6) / 2 - 0.8 = 0.9
    // and 3.6 - 1.7 = 1.9, 3.6 in all.
    Panel->Layers()[3]->SetElevation(2.6);
    Panel->Layers()[2]->SetElevation(0.8);
    Engine->SetIncludeDetailedCalcs(true);
    ASSERT_NO_THROW(Engine->AnalyzePanel(*Panel));
    std::vector<double> carried(4, kInf);
    for (const auto& l : Panel->CalcDetails())
        if (l->EqNumber() == 106 && l->LayerNumber() >= 1 && l->LayerNumber() <= 4)
            carried[static_cast<std::size_t>(l->LayerNumber() - 1)] = l->Value();
    EXPECT_NEAR(carried[0], 0.5, 1e-12);
    EXPECT_NEAR(carried[1], 0.3, 1e-12);
    EXPECT_NEAR(carried[2], 0.9, 1e-12);
    EXPECT_NEAR(carried[3], 1.9, 1e-12);
}

// Guards "no demand" against a NaN or a failing 0: with soils of next to
// no weight (1e-12 kN/m3; a soil of none is refused) and no load next to
// nothing pushes on the block or hangs on a layer, and each check holds.
// Before, sliding (0 / 0), overturning (0 / 0), bearing (e = L0 / 2 - 0 / 0)
// and pullout (0 / 0) were NaN and failed with weightless soils. Where the
// capacity is the fill's weight too (sliding, the block's overturning) the
// ratio is that of the fill's own shares, not a vast one. The geometric
// checks and the facing's own weight stay.
TEST_F(AS4678InputsTest, NothingToCarryPassesEveryDemand) {
    Wall->ReinforcedWallSoil()->SetUnitWeight(1e-12);
    Wall->RetainedWallSoil()->SetUnitWeight(1e-12);
    Panel->SetLiveLoad(0);
    Panel->SetDeadLoad(0);
    Engine->AnalyzePanel(*Panel);
    int checks = 0;
    for (const auto& r : Panel->AnalysisResults()) {
        const std::string& term = r->WallCriteria()->Criteria()->Term();
        if (term.rfind("CDR", 0) != 0) continue;
        SCOPED_TRACE(term + " " + std::to_string(r->LayerNumber()));
        ++checks;
        EXPECT_FALSE(std::isnan(r->TestResult()));
        EXPECT_GT(r->TestResult(), 0.0);
        EXPECT_TRUE(r->Pass());
    }
    // Sliding, overturning, two bearing checks; four layers of tension,
    // pullout and connection, three of internal sliding; bulging.
    EXPECT_EQ(checks, 20);
}

// A depth worked out as a difference of elevations rounds to 0 before it
// divides: a panel 3.3 high with a 0.1 coping outside it (3.2 less 4.4e-16
// in floating point) embedded 3.2 is embedded over its whole height, not by
// a ratio of -7.2e15. Its ratio has no bound because a length is 0, not
// because a load is: it passes as the largest number ("> 9,999"), never as
// +infinity ("no load").
TEST_F(AS4678InputsTest, AnEmbedmentOfTheWholeHeightIsNoHugeRatio) {
    Panel->SetTop(3.3);
    Panel->SetBottomLeftBase(3.2);
    Panel->SetBottomRightBase(3.2);
    Engine->AnalyzePanel(*Panel);
    EXPECT_EQ(ResultOf(*Panel, "Hemb"), kUnboundedRatio);
}

TEST_F(AS4678InputsTest, AMissingCriterionStopsAndDropsTheRunsResults) {
    RemoveCriterion(atReinforced, "External", "CDRbc2");
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_DIVBYZERO);
    const int traps = fegetexcept();
    try {
        Engine->AnalyzePanel(*Panel);
        ADD_FAILURE() << "no exception";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "Unable to find criteria CDRbc2");
    }
    const int trapsAfter = fegetexcept();
    fedisableexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(trapsAfter, traps);
    // The eight checks before the stop are dropped with the run.
    EXPECT_TRUE(Panel->AnalysisResults().empty());
    EXPECT_EQ(Panel->Status(), "PEND");
    EXPECT_EQ(StoredStatus(*Panel), "PEND");
}

// Guards the slopes whose earth pressure has no value: a gravity wall under
// a slope steeper than the retained soil's design angle, and a reinforced
// wall whose fill's design angle the slope exceeds (the external plane
// reads the retained soil's), printed NaN on every check. Each is refused
// in words, as the external plane refuses its slope.
TEST_F(AS4678InputsTest, ASlopeTheSoilCannotHoldIsRefusedInWords) {
    const auto endless = [](double slope, int reinforced) {
        return [=](TWall& w, TWallPanel& p) {
            w.ReinforcedWallSoil()->SetFrictionAngle(reinforced);
            p.SetUpperSlopeAngle(slope);
            p.SetUpperSlopeCrest(0.0);
        };
    };
    hostile::ExpectSlopeRefusals(
        *Engine, *Wall, *Panel, [this] { return StoredStatus(*Panel); },
        {{"a reinforced fill weaker than the slope", endless(15, 14), endless(10, 14), kSlopeSteeperThanSoil}});
    Panel->ClearLayers();
    Panel->SetTop(0.9);
    hostile::ExpectSlopeRefusals(*Engine, *Wall, *Panel, [this] { return StoredStatus(*Panel); },
                                 {{"a gravity wall under a slope steeper than the retained soil",
                                   endless(30, Wall->ReinforcedWallSoil()->FrictionAngle()),
                                   endless(10, Wall->ReinforcedWallSoil()->FrictionAngle()), kSlopeSteeperThanSoil}});
}

TEST_F(AS4678InputsTest, MeaninglessValuesAreRefusedBeforeAnythingChanges) {
    hostile::ExpectRefusals(*Engine, *Wall, *Panel, [this] { return StoredStatus(*Panel); });
    // Guards a coverage ratio from an older file that turned the reference
    // wall's failing pullout into a pass, and a live load factor of 0 that
    // the standard keeps for the resisting live load (Glr) only.
    hostile::ExpectCriterionRefusals(
        *Engine, *Wall, *Panel, [this] { return StoredStatus(*Panel); },
        {{"RC", -0.8,
          "The criterion RC (Reinforced coverage ratio) is -0.8: enter a value above 0 and at most 1 on the Design "
          "Criteria page"},
         {"RC", 1.2,
          "The criterion RC (Reinforced coverage ratio) is 1.2: enter a value above 0 and at most 1 on the Design "
          "Criteria page"},
         {"Gdo", -1.35,
          "The criterion Gdo (Dead Load Factor (Static)) is -1.35: enter a value above 0 on the Design Criteria "
          "page"},
         {"Glo", -1.5,
          "The criterion Glo (Live Load Factor) is -1.5: enter a value above 0 on the Design Criteria page"},
         {"Glo", 0, "The criterion Glo (Live Load Factor) is 0: enter a value above 0 on the Design Criteria page"}});
}

TEST_F(AS4678InputsTest, NoInputValueCrashesOrPassesWhenItMustBeRefused) {
    hostile::Sweep(*Engine, *Wall, *Panel, [this] { return StoredStatus(*Panel); });
    Panel->ClearLayers();
    hostile::Sweep(*Engine, *Wall, *Panel, [this] { return StoredStatus(*Panel); });
}

} // namespace as4678_inputs_test
} // namespace kelto::test
