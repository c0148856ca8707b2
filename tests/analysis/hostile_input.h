#pragma once
// Hostile input shared by the four engines' tests: refusals of meaningless
// values through the one check every engine runs, and a sweep of non-finite,
// negative and zero values over every input the engines read. A refused
// panel keeps its results and its stored status.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_engine.h"
#include "domain/catalogue/criteria.h"
#include "domain/project/analysis_result.h"
#include "domain/project/calc_detail.h"
#include "domain/project/layer.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"

namespace kelto::test::hostile {

struct TInput {
    const char* Name;
    std::function<double(TWall&, TWallPanel&)> Get;
    std::function<void(TWall&, TWallPanel&, double)> Set;
    bool RefuseNegative;
    bool RefuseZero;
};

inline TWallSoil& Soil(TWall& w, int i) {
    TWallSoil* s[] = {w.ReinforcedWallSoil(), w.RetainedWallSoil(), w.FoundationWallSoil(), w.BaseWallSoil()};
    return *s[i];
}

inline std::vector<TInput> Inputs() {
    std::vector<TInput> in = {
#define UNIT(name, getter, setter, neg, zero)                                                                          \
    {name, [](TWall& w, TWallPanel&) { return double(w.WallSRWUnit()->getter()); },                                    \
     [](TWall& w, TWallPanel&, double v) { w.WallSRWUnit()->setter(v); }, neg, zero}
        UNIT("unit height", Height, SetHeight, true, true),
        UNIT("unit depth", Depth, SetDepth, true, true),
        UNIT("unit width", Width, SetWidth, true, false),
        UNIT("coping height", CopingHeight, SetCopingHeight, true, false),
        UNIT("centre of gravity", CenterOfGravity, SetCenterOfGravity, true, false),
        UNIT("unit mass", Mass, SetMass, true, false),
        UNIT("shear capacity", ShearCapacity, SetShearCapacity, true, false),
        UNIT("maximum shear capacity", MaxShearCapacity, SetMaxShearCapacity, true, false),
        UNIT("batter", Batter, SetBatter, false, false),
#undef UNIT
#define PANEL(name, getter, setter, neg, zero)                                                                         \
    {name, [](TWall&, TWallPanel& p) { return p.getter(); }, [](TWall&, TWallPanel& p, double v) { p.setter(v); },     \
     neg, zero}
        PANEL("panel top", Top, SetTop, true, true),
        PANEL("dead load", DeadLoad, SetDeadLoad, true, false),
        PANEL("live load", LiveLoad, SetLiveLoad, true, false),
        PANEL("surcharge height", Heq, SetHeq, true, false),
        PANEL("dead load offset", DeadOffset, SetDeadOffset, false, false),
        PANEL("live load offset", LiveOffset, SetLiveOffset, false, false),
        PANEL("upper slope angle", UpperSlopeAngle, SetUpperSlopeAngle, false, false),
        PANEL("upper slope crest", UpperSlopeCrest, SetUpperSlopeCrest, true, false),
        PANEL("concrete unit weight", ConcreteUnitWeight, SetConcreteUnitWeight, true, false),
        PANEL("left base", BottomLeftBase, SetBottomLeftBase, false, false),
        PANEL("right base", BottomRightBase, SetBottomRightBase, false, false),
#undef PANEL
#define WALL(name, getter, setter, neg)                                                                                \
    {name, [](TWall& w, TWallPanel&) { return w.getter(); }, [](TWall& w, TWallPanel&, double v) { w.setter(v); },     \
     neg, false}
        WALL("base thickness", BaseThickness, SetBaseThickness, true),
        WALL("peak acceleration", SeismicPeakAccel, SetSeismicPeakAccel, true),
        WALL("seismic deflection", SeismicDeflectAmount, SetSeismicDeflectAmount, true),
#undef WALL
    };
    for (int i = 0; i < 4; ++i) {
        in.push_back({"soil unit weight", [i](TWall& w, TWallPanel&) { return Soil(w, i).UnitWeight(); },
                      [i](TWall& w, TWallPanel&, double v) { Soil(w, i).SetUnitWeight(v); }, true, true});

        in.push_back({"soil cohesion", [i](TWall& w, TWallPanel&) { return Soil(w, i).Cohesion(); },
                      [i](TWall& w, TWallPanel&, double v) { Soil(w, i).SetCohesion(v); }, true, false});
        in.push_back({"soil friction factor", [i](TWall& w, TWallPanel&) { return Soil(w, i).FrictionFactor(); },
                      [i](TWall& w, TWallPanel&, double v) { Soil(w, i).SetFrictionFactor(v); }, true, false});
    }
    in.push_back({"layer length", [](TWall&, TWallPanel& p) { return p.Layers()[0]->Width(); },
                  [](TWall&, TWallPanel& p, double v) { p.Layers()[0]->SetWidth(v); }, true, false});
    in.push_back({"layer elevation", [](TWall&, TWallPanel& p) { return p.Layers()[0]->StoredElevation(); },
                  [](TWall&, TWallPanel& p, double v) { p.Layers()[0]->SetElevation(v); }, false, false});
    in.push_back({"ultimate strength", [](TWall&, TWallPanel& p) { return p.Layers()[0]->WallReinforcement()->Tult(); },
                  [](TWall&, TWallPanel& p, double v) { p.Layers()[0]->WallReinforcement()->SetTult(v); }, true,
                  false});
    in.push_back({"pullout coefficient",
                  [](TWall&, TWallPanel& p) { return p.Layers()[0]->WallReinforcement()->PulloutCoeff(); },
                  [](TWall&, TWallPanel& p, double v) { p.Layers()[0]->WallReinforcement()->SetPulloutCoeff(v); }, true,
                  false});
    return in;
}

// Runs the engine over every input at NaN, ±infinity, -1 and 0. A value that
// must be refused is refused before anything changes; nothing crashes; a
// value that is not a number never passes a check. storedStatus reads the
// panel's stored status.
inline void Sweep(TAnalysisEngine& engine, TWall& wall, TWallPanel& panel,
                  const std::function<std::string()>& storedStatus) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const bool reinforced = !panel.Layers().empty();
    for (const TInput& input : Inputs()) {
        const std::string name = input.Name;
        if (!reinforced && name.rfind("layer", 0) == 0) continue;
        if (!reinforced && (name == "ultimate strength" || name == "pullout coefficient")) continue;
        const double original = input.Get(wall, panel);
        for (const double v : {std::nan(""), kInf, -kInf, -1.0, 0.0}) {
            SCOPED_TRACE(name + " = " + std::to_string(v));
            input.Set(wall, panel, v);
            const bool mustRefuse =
                !std::isfinite(v) || (v < 0 && input.RefuseNegative) || (v == 0 && input.RefuseZero);
            const std::size_t before = panel.AnalysisResults().size();
            const std::string stored = storedStatus();
            bool refused = false;
            try {
                engine.AnalyzePanel(panel);
            } catch (const TKeltoException&) {
                refused = true;
            } catch (const TKeltoWarning&) {
                refused = true;
            }
            if (mustRefuse) {
                EXPECT_TRUE(refused) << "analysed with status " << panel.Status();
            }
            if (refused) {
                EXPECT_EQ(panel.AnalysisResults().size(), before);
                EXPECT_EQ(storedStatus(), stored);
            } else {
                for (const auto& r : panel.AnalysisResults()) {
                    if (std::isnan(r->TestResult())) {
                        EXPECT_FALSE(r->Pass());
                    }
                }
            }
            input.Set(wall, panel, original);
        }
    }
}

struct TRefusal {
    const char* Name;
    std::function<void(TWall&, TWallPanel&)> Spoil;
    const char* Message; // null: any refusal
    // A part of the message, where its start names what each standard calls it.
    const char* Ending = nullptr;
};

// The first of the wall's criteria of type: every standard has a minimum
// ratio, not every one a load factor or a coverage ratio.
inline TWallCriteria& FirstCriterion(TWall& wall, ECriteriaType type) {
    for (const auto& wc : wall.WallCriterias())
        if (wc && wc->Criteria() && wc->Criteria()->CriteriaType() == type) return *wc;
    throw std::logic_error("the wall has no criterion of that type");
}

// Meaningless values every engine refuses with the same text, the panel at
// station 0 with its first layer on a reinforcement product.
inline std::vector<TRefusal> Refusals() {
    return {
        {"top below bottom", [](TWall&, TWallPanel& p) { p.SetTop(p.Bottom() - 1); },
         "The panel at 0 has a negative height"},
        {"negative unit height", [](TWall& w, TWallPanel&) { w.WallSRWUnit()->SetHeight(-0.2); },
         "The facing unit's Face Height is -0.2: enter a Face Height above 0 on the Facing Unit Maintenance page"},
        {"negative unit depth", [](TWall& w, TWallPanel&) { w.WallSRWUnit()->SetDepth(-0.3); },
         "The facing unit's Depth is -0.3: enter a Depth above 0 on the Facing Unit Maintenance page"},
        {"zero unit depth", [](TWall& w, TWallPanel&) { w.WallSRWUnit()->SetDepth(0); },
         "The facing unit's Depth is 0: enter a Depth above 0 on the Facing Unit Maintenance page"},
        {"negative layer length", [](TWall&, TWallPanel& p) { p.Layers()[0]->SetWidth(-2); },
         "Reinforcement layer 1's Length is -2 m: enter a Length from 0 to 100 m on the Design page"},
        {"negative live load", [](TWall&, TWallPanel& p) { p.SetLiveLoad(-50); },
         "The Live Load is -50 kN/m\u00B2: enter a Live Load from 0 to 1000 kN/m\u00B2 on the Loading Conditions page"},
        {"negative dead load", [](TWall&, TWallPanel& p) { p.SetDeadLoad(-5); },
         "The Dead Load is -5 kN/m\u00B2: enter a Dead Load from 0 to 1000 kN/m\u00B2 on the Loading Conditions page"},
        {"negative surcharge", [](TWall&, TWallPanel& p) { p.SetHeq(-0.6); },
         "The Heq is -0.6 m: enter a Heq from 0 to 30 m on the Loading Conditions page"},
        // As the traffic surcharge field once stored it: the refusal names
        // the field the user typed, not the live load it makes.
        {"negative surcharge and its live load",
         [](TWall&, TWallPanel& p) {
             p.SetHeq(-0.6);
             p.SetLiveLoad(-0.6 * 19.67);
         },
         "The Heq is -0.6 m: enter a Heq from 0 to 30 m on the Loading Conditions page"},
        {"negative soil weight", [](TWall& w, TWallPanel&) { w.RetainedWallSoil()->SetUnitWeight(-19); },
         "The retained soil's Unit Weight is -19 kN/m\u00B3: enter a Unit Weight above 0 and at most 30 kN/m\u00B3 on the Site Conditions page"},
        {"batter of 90 degrees", [](TWall& w, TWallPanel&) { w.WallSRWUnit()->SetBatter(90); },
         "The facing unit's Facia Batter is 90: enter a Facia Batter 0 or above and below 90 on the Facing Unit Maintenance page"},
        {"batter of -90 degrees", [](TWall& w, TWallPanel&) { w.WallSRWUnit()->SetBatter(-90); },
         "The facing unit's Facia Batter is -90: enter a Facia Batter 0 or above and below 90 on the Facing Unit Maintenance page"},
        // A face leaning out over its toe, however slightly, is no wall of stacked units.
        {"slightly negative batter", [](TWall& w, TWallPanel&) { w.WallSRWUnit()->SetBatter(-2); },
         "The facing unit's Facia Batter is -2: enter a Facia Batter 0 or above and below 90 on the Facing Unit "
         "Maintenance page"},
        {"batter beyond 90 degrees", [](TWall& w, TWallPanel&) { w.WallSRWUnit()->SetBatter(135); },
         "The facing unit's Facia Batter is 135: enter a Facia Batter 0 or above and below 90 on the Facing Unit Maintenance page"},
        // Guards a weightless soil or one of 90° passing on "no load" or an
        // endless pullout: refused, naming the soil.
        {"weightless reinforced soil", [](TWall& w, TWallPanel&) { w.ReinforcedWallSoil()->SetUnitWeight(0); },
         "The reinforced soil's Unit Weight is 0 kN/m\u00B3: enter a Unit Weight above 0 and at most 30 kN/m\u00B3 on the Site Conditions page"},
        {"retained soil of 90 degrees", [](TWall& w, TWallPanel&) { w.RetainedWallSoil()->SetFrictionAngle(90); },
         "The retained soil's Friction Angle is 90: enter a Friction Angle from 0 to 60 on the Site Conditions page"},
        // Guards a minimum ratio below or at 0 from an older file: every
        // check passed on it.
        {"a minimum ratio of -1", [](TWall& w, TWallPanel&) { FirstCriterion(w, ctAnalysis).SetTestValue(-1); },
         nullptr, " is -1: enter a value "},
        {"a minimum ratio of 0", [](TWall& w, TWallPanel&) { FirstCriterion(w, ctAnalysis).SetTestValue(0); }, nullptr,
         " is 0: enter a value "},
        // The embedment's lower corner must not drop a NaN unseen.
        {"left base not a number", [](TWall&, TWallPanel& p) { p.SetBottomLeftBase(std::nan("")); }, nullptr},
    };
}

// Each refusal on a panel analysed once before: the refusal text, the
// results and the stored status as they were; own: the engine's own rows
// after the shared ones.
inline void ExpectRefusals(TAnalysisEngine& engine, TWall& wall, TWallPanel& panel,
                           const std::function<std::string()>& storedStatus, const std::vector<TRefusal>& own = {}) {
    const std::vector<TInput> inputs = Inputs();
    std::vector<double> sound;
    for (const TInput& input : inputs) sound.push_back(input.Get(wall, panel));
    std::vector<double> criteria;
    for (const auto& wc : wall.WallCriterias()) criteria.push_back(wc->TestValue());
    std::int32_t angles[4];
    for (int i = 0; i < 4; ++i) angles[i] = Soil(wall, i).FrictionAngle();
    const auto restore = [&] {
        for (std::size_t i = 0; i < inputs.size(); ++i) inputs[i].Set(wall, panel, sound[i]);
        for (std::size_t i = 0; i < criteria.size(); ++i) wall.WallCriterias()[i]->SetTestValue(criteria[i]);
        for (int i = 0; i < 4; ++i) Soil(wall, i).SetFrictionAngle(angles[i]);
    };
    std::vector<TRefusal> rows = Refusals();
    rows.insert(rows.end(), own.begin(), own.end());
    for (const TRefusal& c : rows) {
        SCOPED_TRACE(c.Name);
        restore();
        engine.AnalyzePanel(panel);
        const std::size_t before = panel.AnalysisResults().size();
        const std::string status = panel.Status();
        const std::string stored = storedStatus();
        c.Spoil(wall, panel);
        try {
            engine.AnalyzePanel(panel);
            ADD_FAILURE() << "no refusal";
        } catch (const TKeltoException& e) {
            if (c.Message) {
                EXPECT_STREQ(e.what(), c.Message);
            }
            if (c.Ending) {
                const std::string text = e.what(), ending = c.Ending;
                EXPECT_EQ(text.rfind("The criterion ", 0), 0u) << text;
                EXPECT_NE(text.find(ending), std::string::npos) << text;
                EXPECT_TRUE(text.ends_with(" on the Design Criteria page")) << text;
            }
        }
        EXPECT_EQ(panel.AnalysisResults().size(), before);
        EXPECT_EQ(panel.Status(), status);
        EXPECT_EQ(storedStatus(), stored);
    }
    restore();
}

// A slope the soil behind it cannot hold, as the method reads it: Spoil
// turns the panel's sound wall into one the engine refuses with Message (a
// refusal of the panel's inputs, as its external plane's, so a run of many
// panels goes on past it and names the panel), Sound back into one a hair
// within the limit, which analyses with every ratio and line a number.
struct TSlopeRefusal {
    const char* Name;
    std::function<void(TWall&, TWallPanel&)> Spoil;
    std::function<void(TWall&, TWallPanel&)> Sound;
    const char* Message;
};

// Each row on the panel analysed once before: refused in its words, nothing
// recorded and the stored status as it was; then its sound neighbour.
inline void ExpectSlopeRefusals(TAnalysisEngine& engine, TWall& wall, TWallPanel& panel,
                                const std::function<std::string()>& storedStatus,
                                const std::vector<TSlopeRefusal>& rows) {
    for (const TSlopeRefusal& row : rows) {
        SCOPED_TRACE(row.Name);
        row.Sound(wall, panel);
        engine.AnalyzePanel(panel);
        for (const auto& r : panel.AnalysisResults()) EXPECT_FALSE(std::isnan(r->TestResult()));
        for (const auto& line : panel.CalcDetails()) EXPECT_FALSE(std::isnan(line->Value())) << line->EqNumber();
        const std::string stored = storedStatus();
        row.Spoil(wall, panel);
        try {
            engine.AnalyzePanel(panel);
            ADD_FAILURE() << "no refusal, status " << panel.Status();
        } catch (const TInputRefused& w) {
            EXPECT_STREQ(w.what(), row.Message);
        }
        EXPECT_TRUE(panel.AnalysisResults().empty());
        EXPECT_EQ(panel.Status(), "PEND");
        EXPECT_EQ(storedStatus(), stored);
    }
}

struct TCriterionRefusal {
    const char* Term;
    double Value;
    const char* Message;
};

// Each criterion of the wall named by Term, at Value, refuses the panel
// with Message, results and stored status as they were; then the value
// goes back.
inline void ExpectCriterionRefusals(TAnalysisEngine& engine, TWall& wall, TWallPanel& panel,
                                    const std::function<std::string()>& storedStatus,
                                    const std::vector<TCriterionRefusal>& cases) {
    engine.AnalyzePanel(panel);
    const std::size_t before = panel.AnalysisResults().size();
    const std::string status = panel.Status();
    const std::string stored = storedStatus();
    for (const TCriterionRefusal& c : cases) {
        SCOPED_TRACE(std::string(c.Term) + " = " + std::to_string(c.Value));
        const auto wc = wall.FindFactor(c.Term);
        ASSERT_NE(wc, nullptr);
        const double sound = wc->TestValue();
        wc->SetTestValue(c.Value);
        try {
            engine.AnalyzePanel(panel);
            ADD_FAILURE() << "no refusal, status " << panel.Status();
        } catch (const TKeltoException& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        wc->SetTestValue(sound);
        EXPECT_EQ(panel.AnalysisResults().size(), before);
        EXPECT_EQ(panel.Status(), status);
        EXPECT_EQ(storedStatus(), stored);
    }
}

// Values a catalogue product or a wall may lack (stored as 0), each with the
// seismic check whose static or sibling check already guards that value.
// Every row of Terms must fail with 0, never pass on an infinite quotient.
// A reduction factor of 0 is no factor at all: the panel is refused before
// any check, naming it (Refused).
struct TMissingValue {
    const char* Code; // the standard whose engine holds the guard
    const char* Name;
    std::function<void(TWall&, TWallPanel&)> Spoil;
    std::vector<std::string> Terms;
    const char* Refused = nullptr; // the field the refusal names
};

inline void PrintTo(const TMissingValue& row, std::ostream* os) { *os << row.Code << ": " << row.Name; }

inline TWallReinforcement& Product(TWallPanel& p) { return *p.Layers()[0]->WallReinforcement(); }

// Seismic loading on, without acceleration: the dynamic demand is 0.
inline void StillSeismic(TWall& w) {
    w.SetIncludeSeismic(true);
    w.SetSeismicPeakAccel(0);
    w.SetSeismicDeflectAmount(0);
}

// Seismic loading on (without acceleration when still) and one value of the
// layers' product 0.
inline std::function<void(TWall&, TWallPanel&)> Without(void (TWallReinforcement::*set)(double), bool still = false) {
    return [set, still](TWall& w, TWallPanel& p) {
        if (still)
            StillSeismic(w);
        else
            w.SetIncludeSeismic(true);
        (Product(p).*set)(0);
    };
}

inline std::vector<TMissingValue> MissingValues(std::string_view code) {
    using R = TWallReinforcement;
    const std::vector<TMissingValue> all = {
        {"AASHTO", "connection without Tlot", Without(&R::SetaaTlot), {"CDRcsseismic"}},
        {"AASHTO",
         "connection without creep reduction",
         Without(&R::SetaaCreepReduction),
         {},
         "Creep Reduct. at Conn."},
        {"AASHTO", "tension without installation damage factor", Without(&R::SetInstallDamage), {}, "RFid"},
        {"AASHTO", "tension without creep factor", Without(&R::SetCreep), {}, "RFcr"},
        {"NCMA3", "tension without creep factor", Without(&R::SetCreep, true), {}, "RFcr"},
        {"BS8006", "tension without installation damage factor", Without(&R::SetInstallDamage), {}, "RFid"},
        {"BS8006", "tension without durability factor", Without(&R::SetDurability), {}, "RFch"},
    };
    std::vector<TMissingValue> rows;
    for (const TMissingValue& row : all)
        if (code == row.Code) rows.push_back(row);
    return rows;
}

inline std::string MissingValueName(const ::testing::TestParamInfo<TMissingValue>& info) {
    std::string name;
    for (const char c : std::string(info.param.Name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Analyses the spoilt panel: each seismic row of the case's terms is there
// and fails with 0.
inline void ExpectMissingValueFails(TAnalysisEngine& engine, TWall& wall, TWallPanel& panel, const TMissingValue& row) {
    row.Spoil(wall, panel);
    if (row.Refused) {
        const std::size_t before = panel.AnalysisResults().size();
        try {
            engine.AnalyzePanel(panel);
            ADD_FAILURE() << "analysed with status " << panel.Status();
        } catch (const TInputRefused& e) {
            EXPECT_NE(std::string(e.what()).find(std::string(row.Refused) + " is 0"), std::string::npos) << e.what();
        }
        EXPECT_EQ(panel.AnalysisResults().size(), before);
        return;
    }
    engine.AnalyzePanel(panel);
    for (const std::string& term : row.Terms) {
        SCOPED_TRACE(term);
        int rows = 0;
        for (const auto& r : panel.AnalysisResults()) {
            if (r->WallCriteria()->Criteria()->Term() != term || !r->Seismic()) continue;
            ++rows;
            EXPECT_EQ(r->TestResult(), 0.0) << "layer " << r->LayerNumber();
            EXPECT_FALSE(r->Pass()) << "layer " << r->LayerNumber();
        }
        EXPECT_GT(rows, 0);
    }
    EXPECT_EQ(panel.Status(), "FAIL");
}

} // namespace kelto::test::hostile
