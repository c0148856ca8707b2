#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "tests/analysis/aashto/aashto_fixture.h"
#include "tests/analysis/hostile_input.h"

namespace kelto::test {
namespace aashto_bad_input_test {

using namespace aashto;

constexpr double kInf = std::numeric_limits<double>::infinity();

using AASHTOBadInput = AASHTOFixture;

TEST_F(AASHTOBadInput, ImpossibleInputsFailTheirChecksOrRaiseAClearMessage) {
    struct TCase {
        const char* name;
        std::function<void(AASHTOBadInput&)> change;
        // Either the message of the exception, or the checks to inspect.
        const char* message;
        std::function<void(AASHTOBadInput&)> verify;
    };
    const TCase cases[] = {
        {"zero design height", [](AASHTOBadInput& t) { t.Panel->SetTop(0.1); }, "The panel at 0 has no height", {}},
        {"NaN slope angle",
         [](AASHTOBadInput& t) { t.Panel->SetUpperSlopeAngle(std::nan("")); },
         "The Upper Slope Angle is nan: enter an Upper Slope Angle from 0 to 34 on the Loading Conditions page",
         {}},
        {"no foundation friction, no cohesion",
         [](AASHTOBadInput& t) {
             t.Wall->FoundationWallSoil()->SetFrictionAngle(0);
             t.Wall->FoundationWallSoil()->SetCohesion(0);
         },
         nullptr,
         [](AASHTOBadInput& t) {
             EXPECT_EQ(t.ResultOf("CDRsl")->TestResult(), 0.0);
             EXPECT_FALSE(t.ResultOf("CDRsl")->Pass());
             EXPECT_EQ(t.ResultOf("CDRbc")->TestResult(), 0.0);
             EXPECT_FALSE(t.ResultOf("CDRbc")->Pass());
         }},
        {"no foundation friction, cohesion 5",
         [](AASHTOBadInput& t) { t.Wall->FoundationWallSoil()->SetFrictionAngle(0); }, nullptr,
         [](AASHTOBadInput& t) {
             // Nc is pi + 2 for a frictionless soil.
             EXPECT_TRUE(Near(t.ResultOf("CDRbc")->TestResult(), 0.10786880588410826));
             EXPECT_FALSE(t.ResultOf("CDRsl")->Pass());
         }},
        // A weightless soil is no soil: refused, never a pass on "no load".
        {"weightless reinforced soil",
         [](AASHTOBadInput& t) { t.Wall->ReinforcedWallSoil()->SetUnitWeight(0); },
         "The reinforced soil's Unit Weight is 0 kN/m\u00B3: enter a Unit Weight above 0 and at most 30 kN/m\u00B3 on the Site Conditions page",
         {}},
        {"nearly weightless reinforced soil",
         [](AASHTOBadInput& t) { t.Wall->ReinforcedWallSoil()->SetUnitWeight(1e-12); }, nullptr,
         [](AASHTOBadInput& t) {
             EXPECT_FALSE(t.ResultOf("CDRsl")->Pass());
             // A fill of 1e-12 kN/m3 pulls on a layer with less than 1e-10
             // kN/m against a strength of several kN/m: a vast ratio, which
             // passes. Its grip on the layer grows with its weight as the
             // pull does: a ratio of the fill's own, which passes too.
             EXPECT_GT(t.ResultOf("CDRto", 1)->TestResult(), 1e10);
             EXPECT_TRUE(t.ResultOf("CDRto", 1)->Pass());
             EXPECT_TRUE(t.ResultOf("CDRpo", 1)->Pass());
         }},
        // A weightless unit would leave the crest held by the soil on it alone.
        {"nearly weightless retained soil and weightless units",
         [](AASHTOBadInput& t) {
             t.Wall->RetainedWallSoil()->SetUnitWeight(1e-12);
             t.Wall->WallSRWUnit()->SetMass(0);
         },
         "The facing unit's Unit Weight is 0: enter a Unit Weight above 0 on the Facing Unit Maintenance page",
         {}},
        {"zero pullout coefficient", [](AASHTOBadInput& t) { t.Rein->SetPulloutCoeff(0); }, nullptr,
         [](AASHTOBadInput& t) {
             for (int layer = 1; layer <= 5; ++layer) {
                 EXPECT_EQ(t.ResultOf("CDRpo", layer)->TestResult(), 0.0);
                 EXPECT_FALSE(t.ResultOf("CDRpo", layer)->Pass());
             }
         }},
        {"no creep reduction of the connection",
         [](AASHTOBadInput& t) { t.Rein->SetaaCreepReduction(0); },
         "Reinforcement layer 1's Creep Reduct. at Conn. is 0: enter a Creep Reduct. at Conn. 1 or above on the "
         "Reinforcement page",
         {}},
        {"no lot strength of the connection",
         [](AASHTOBadInput& t) {
             t.Rein->SetaaTlot(0);
             t.Wall->SetIncludeSeismic(true);
         },
         nullptr,
         [](AASHTOBadInput& t) {
             for (int layer = 1; layer <= 5; ++layer) EXPECT_FALSE(t.ResultOf("CDRcs", layer)->Pass());
             // No lot strength leaves no quotient: the line records 0 in the
             // static check as in the seismic one, never an infinity that
             // prints as "no load".
             int lines = 0;
             for (const auto& line : t.Panel->CalcDetails()) {
                 if (line->EqNumber() != 128) continue;
                 ++lines;
                 EXPECT_EQ(line->Value(), 0.0) << "layer " << line->LayerNumber() << " seismic " << line->Seismic();
             }
             EXPECT_EQ(lines, 10);
         }},
        {"seismic wall with layers inside the active zone",
         [](AASHTOBadInput& t) {
             t.Wall->SetIncludeSeismic(true);
             // 0.4 - 0.3 - 0.2 tan 28 < 0: not even the bottom layer is anchored.
             t.SetLayers({0.2, 0.8, 1.6, 2.4, 3.2}, {0.4, 0.4, 0.4, 0.4, 0.4}, {1, 4, 8, 12, 16});
         },
         nullptr,
         [](AASHTOBadInput& t) {
             for (int layer = 1; layer <= 5; ++layer) {
                 EXPECT_FALSE(t.ResultOf("CDRpo", layer)->Pass());
                 EXPECT_FALSE(t.ResultOf("CDRposeismic", layer, true)->Pass());
                 // No layer is anchored: the seismic share has no meaning,
                 // and the checks built on it fail at 0.
                 for (const char* term : {"CDRtoseismic", "CDRposeismic", "CDRcsseismic"}) {
                     EXPECT_EQ(t.ResultOf(term, layer, true)->TestResult(), 0.0) << term;
                     EXPECT_FALSE(t.ResultOf(term, layer, true)->Pass()) << term;
                 }
             }
             // Guards the share line that printed 0/0 when nothing was anchored.
             for (const auto& line : t.Panel->CalcDetails())
                 EXPECT_FALSE(std::isnan(line->Value())) << "line " << line->EqNumber();
             // The lines that are those checks' values print what the
             // results record (they printed passing ratios, 2.508 and 1.140
             // on a wall like this, beside results of 0.00 FAIL).
             int valueLines = 0;
             for (const auto& line : t.Panel->CalcDetails()) {
                 const int eq = line->EqNumber();
                 if (!line->Seismic() || (eq != 177 && eq != 180 && eq != 185)) continue;
                 ++valueLines;
                 EXPECT_EQ(line->Value(), 0.0) << "line " << eq << " of layer " << line->LayerNumber();
             }
             EXPECT_EQ(valueLines, 15);
         }},
        // This row once expected NaN on the seismic checks (every trial
        // wedge impossible, the checks failing on "not a number"): a soil
        // shaken past its own friction angle holds no wedge, so the panel is
        // now refused in words and nothing is recorded.
        {"level backfill with an inertia angle beyond the retained soil's",
         [](AASHTOBadInput& t) {
             t.Wall->SetIncludeSeismic(true);
             t.Wall->SetSeismicPeakAccel(0.6);
             // The least deflection the row takes (1 in): khext = 0.74 x 0.6
             // x 0.6^0.25 = 0.391, an inertia angle of 21.4 degrees, beyond
             // a retained soil of 20.
             t.Wall->SetSeismicDeflectAmount(0.0254);
             t.Wall->RetainedWallSoil()->SetFrictionAngle(20);
         },
         kSeismicAngleSteeperThanSoil,
         {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyDefaults();
        c.change(*this);
        const std::string stored = StoredStatus();
        Engine->SetIncludeDetailedCalcs(true);
        if (c.message) {
            try {
                Engine->AnalyzePanel(*Panel);
                ADD_FAILURE() << "no exception";
            } catch (const std::runtime_error& e) { // a refused input or a refusal in words
                EXPECT_STREQ(e.what(), c.message);
            }
            EXPECT_EQ(StoredStatus(), stored);
            continue;
        }
        ASSERT_NO_THROW(Engine->AnalyzePanel(*Panel));
        c.verify(*this);
        // Whatever else was recorded: a NaN never passes.
        for (const auto& r : Panel->AnalysisResults())
            if (std::isnan(r->TestResult())) {
                EXPECT_FALSE(r->Pass()) << r->WallCriteria()->Criteria()->Term();
            }
        EXPECT_EQ(Panel->Status(), "FAIL");
    }
}

TEST_F(AASHTOBadInput, AMissingCriterionStopsTheAnalysisAndDropsItsResults) {
    Engine->AnalyzePanel(*Panel);
    const std::string stored = StoredStatus();
    auto& rows = Wall->WallCriterias();
    std::erase_if(rows, [](const auto& wc) {
        const TCriteria* c = wc->Criteria().get();
        return c->AnalysisType() == atReinforced && c->Category() == "External" && c->Term() == "CDRbc";
    });
    try {
        Engine->AnalyzePanel(*Panel);
        FAIL() << "no exception";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "Unable to find criteria CDRbc");
    }
    // The empirical checks, sliding and overturning passed before the stop;
    // they are dropped with the run, so no caller can save a partial "PASS".
    EXPECT_TRUE(Panel->AnalysisResults().empty());
    EXPECT_EQ(Panel->Status(), "PEND");
    EXPECT_EQ(StoredStatus(), stored);
}

TEST_F(AASHTOBadInput, ALayerWithoutProductIsRefusedBeforeAnythingIsCleared) {
    Engine->AnalyzePanel(*Panel);
    const std::size_t before = Panel->AnalysisResults().size();
    Panel->Layers()[2]->SetWallReinforcement(nullptr);
    EXPECT_THROW(Engine->AnalyzePanel(*Panel), TKeltoException);
    EXPECT_EQ(Panel->AnalysisResults().size(), before);
}

TEST_F(AASHTOBadInput, MeaninglessValuesAreRefusedBeforeAnythingChanges) {
    // A dead load the AASHTO checks do not count was printed and drawn as if
    // it acted, with results the same as without it.
    hostile::ExpectRefusals(*Engine, *Wall, *Panel, [this] { return StoredStatus(); },
                            {{"a dead load", [](TWall&, TWallPanel& p) { p.SetDeadLoad(20); },
                              "The Dead Load is 20 kN/m\u00B2: the AASHTO checks do not count a dead load; enter a "
                              "Dead Load of 0 on the Loading Conditions page"}});
    // Guards a coverage ratio or a load factor from an older file that made
    // every tension, pullout and connection demand, or the bearing demand,
    // vanish or turn negative, and passed.
    hostile::ExpectCriterionRefusals(
        *Engine, *Wall, *Panel, [this] { return StoredStatus(); },
        {{"RC", -0.8,
          "The criterion RC (Reinforced coverage ratio) is -0.8: enter a value above 0 and at most 1 on the Design "
          "Criteria page"},
         {"RC", 0,
          "The criterion RC (Reinforced coverage ratio) is 0: enter a value above 0 and at most 1 on the Design "
          "Criteria page"},
         {"RC", 1.2,
          "The criterion RC (Reinforced coverage ratio) is 1.2: enter a value above 0 and at most 1 on the Design "
          "Criteria page"},
         {"EVMAX", -1.35,
          "The criterion EVMAX (Load - Max. Vert. Pressure of earth fill) is -1.35: enter a value above 0 on the "
          "Design Criteria page"}});
}

// Guards the slopes whose earth pressure has no value: the retained soil's
// thrust under a slope steeper than it, which the external plane (reading
// the reinforced soil) let through, printed NaN on every external check of
// a reinforced wall and on every check of a gravity wall; a battered
// gravity column's plane did the same under a slope steeper than the
// reinforced soil. Each is refused in words; a hair within, every number
// stands. The fixture's soils: reinforced 34, retained 30.
TEST_F(AASHTOBadInput, ASlopeTheSoilCannotHoldIsRefusedInWords) {
    const auto endless = [](double slope, int reinforced, int retained) {
        return [=](TWall& w, TWallPanel& p) {
            w.ReinforcedWallSoil()->SetFrictionAngle(reinforced);
            w.RetainedWallSoil()->SetFrictionAngle(retained);
            p.SetUpperSlopeAngle(slope);
            p.SetUpperSlopeCrest(0.0);
        };
    };
    // Shaking whose seismic angle passes the retained soil's own (20 deg) on
    // level ground, without deflection, printed NaN on the seismic external
    // checks: A 0.33 gives kh = (1.45 - 0.33) 0.33 = 0.3696, xi = 20.28 deg;
    // a hair within, A 0.32 gives kh = 0.3616, xi = 19.88 deg.
    const auto shaken = [](double a) {
        return [=](TWall& w, TWallPanel& p) {
            w.SetIncludeSeismic(true);
            w.SetSeismicPeakAccel(a);
            w.SetSeismicDeflectAmount(0);
            w.ReinforcedWallSoil()->SetFrictionAngle(34);
            w.RetainedWallSoil()->SetFrictionAngle(20);
            p.SetUpperSlopeAngle(0);
            p.SetUpperSlopeCrest(0);
        };
    };
    hostile::ExpectSlopeRefusals(*Engine, *Wall, *Panel, [this] { return StoredStatus(); },
                                 {{"a reinforced wall under a slope steeper than the retained soil",
                                   endless(29, 34, 28), endless(27.9, 34, 28), kSlopeSteeperThanSoil},
                                  {"a reinforced wall shaken past the retained soil's angle", shaken(0.33),
                                   shaken(0.32), kSeismicAngleSteeperThanSoil}});
    Wall->SetIncludeSeismic(false);
    Panel->ClearLayers();
    Panel->SetTop(1.1);
    hostile::ExpectSlopeRefusals(*Engine, *Wall, *Panel, [this] { return StoredStatus(); },
                                 {{"a gravity wall under a slope steeper than the retained soil", endless(31, 34, 30),
                                   endless(29.9, 34, 30), kSlopeSteeperThanSoil},
                                  {"a gravity wall shaken past the retained soil's angle", shaken(0.33), shaken(0.32),
                                   kSeismicAngleSteeperThanSoil}});
    Wall->SetIncludeSeismic(false);
    Wall->WallSRWUnit()->SetBatter(12);
    hostile::ExpectSlopeRefusals(*Engine, *Wall, *Panel, [this] { return StoredStatus(); },
                                 {{"a battered gravity wall under a slope steeper than the reinforced soil",
                                   endless(31, 30, 32), endless(29.9, 30, 32), kSlopeSteeperThanSoil}});
}

// Guards the internal seismic coefficient under a slope steeper than the
// reinforced fill's angle less the seismic angle: its line printed NaN.
// Only the seismic crest toppling of the units above the top layer reads
// it: the line is left out, the layout's silent trial fails (the top layer
// climbs), and the recorded check refuses in words. The fixture's wall
// (phi_r 34, phi_b 30), A 0.4 without deflection: kh = (1.45 - 0.4) 0.4 =
// 0.42, xi = 22.78 deg, so phi_r - xi = 11.22 deg: a 12 deg endless slope
// is past it, 11 deg within.
TEST_F(AASHTOBadInput, TheUnitsAboveTheTopLayerBehindTooSteepAShakenSlopeAreRefusedInWords) {
    Wall->SetIncludeSeismic(true);
    Wall->SetSeismicPeakAccel(0.4);
    Engine->SetIncludeDetailedCalcs(true);
    for (const auto& [slope, hasValue] : {std::pair{11.0, true}, {12.0, false}}) {
        SCOPED_TRACE(slope);
        Panel->SetUpperSlopeAngle(slope);
        Engine->AnalyzePanel(*Panel);
        for (const auto& r : Panel->AnalysisResults()) EXPECT_FALSE(std::isnan(r->TestResult()));
        bool printed = false;
        for (const auto& line : Panel->CalcDetails()) {
            EXPECT_FALSE(std::isnan(line->Value())) << line->EqNumber();
            printed = printed || line->EqNumber() == 140;
        }
        EXPECT_EQ(printed, hasValue);
        if (hasValue) {
            EXPECT_NO_THROW(Engine->CalcSeismicCrestToppling(false));
            continue;
        }
        EXPECT_FALSE(Engine->CalcSeismicCrestToppling(true));
        try {
            Engine->CalcSeismicCrestToppling(false);
            ADD_FAILURE() << "no refusal";
        } catch (const TInputRefused& w) {
            EXPECT_STREQ(w.what(), kSeismicSlopeSteeperThanFill);
        }
    }
}

TEST_F(AASHTOBadInput, NoInputValueCrashesOrPassesWhenItMustBeRefused) {
    Wall->SetIncludeSeismic(true);
    hostile::Sweep(*Engine, *Wall, *Panel, [this] { return StoredStatus(); });
    Panel->ClearLayers();
    hostile::Sweep(*Engine, *Wall, *Panel, [this] { return StoredStatus(); });
}

// A product without connection data or a reduction factor once passed the
// seismic checks on an infinite quotient while the static ones guarded it.
class AASHTOMissingValue : public AASHTOFixture, public testing::WithParamInterface<hostile::TMissingValue> {};

TEST_P(AASHTOMissingValue, FailsTheSeismicCheckItsStaticSiblingGuards) {
    hostile::ExpectMissingValueFails(*Engine, *Wall, *Panel, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Guards, AASHTOMissingValue, testing::ValuesIn(hostile::MissingValues("AASHTO")),
                         hostile::MissingValueName);

} // namespace aashto_bad_input_test
} // namespace kelto::test
