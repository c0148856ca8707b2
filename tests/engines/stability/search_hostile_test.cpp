// Both stability searches over every input they read, spoilt with a value
// that is not a number, infinite, negative or zero: each answers, and either
// refuses and keeps the earlier results, or records no passing row on a
// value that has no meaning.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "domain/project/layer.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "engines/stability/gs.h"
#include "engines/stability/ics.h"
#include "tests/engines/stability/stability_fixture.h"
#include "tests/support/bounded_call.h"

namespace kelto::test {
namespace search_hostile_test {

// One input a search reads, with how to spoil it. Entries that give only the name, setter and size
// flag leave both search flags true, so the input is swept by both searches.
struct TInput {
    const char* name;
    // Sets the input and returns what puts it back.
    std::function<std::function<void()>(TWall&, TWallPanel&, double)> set;
    // A negative value has no meaning (a size, a weight, a load).
    bool size;
    // Which search reads it.
    bool ics = true;
    bool gs = true;
};

// Reads the current value before writing the new one. The returned closure holds the setter and
// that old value by copy, so calling it writes the earlier value back through the same setter.
template <typename Get, typename Set>
std::function<void()> Put(Get get, Set set, double v) {
    const auto old = get();
    set(v);
    return [set, old] { set(old); };
}

// Setter for a panel field, through its getter and matching Set call. It holds the panel by
// reference, so the returned restore must run while that panel lives.
#define PANEL(field)                                                                                                   \
    [](TWall&, TWallPanel& p, double v) {                                                                              \
        return Put([&p] { return p.field(); }, [&p](double x) { p.Set##field(x); }, v);                                \
    }
// Looks up the wall's unit once, when the setter runs; the restore then writes back into that same
// unit.
#define UNIT(field)                                                                                                    \
    [](TWall& w, TWallPanel&, double v) {                                                                              \
        TWallSRWUnit* u = w.WallSRWUnit();                                                                             \
        return Put([u] { return u->field(); }, [u](double x) { u->Set##field(x); }, v);                                \
    }
// The soil field's type picks the conversion. For a whole-number field, NaN becomes 0 and plus or
// minus infinity becomes plus or minus 1e9 before the cast. The old value is read through the
// getter, so the restore still puts back the true earlier value.
#define SOIL(which, field)                                                                                             \
    [](TWall& w, TWallPanel&, double v) {                                                                              \
        TWallSoil* s = w.which();                                                                                      \
        using T = decltype(s->field());                                                                                \
        /* A whole number cannot hold a NaN or an infinity: the extremes stand in. */                                  \
        if (std::is_integral_v<T> && !std::isfinite(v)) v = std::isnan(v) ? 0.0 : (v > 0 ? 1e9 : -1e9);                \
        return Put([s] { return s->field(); }, [s](double x) { s->Set##field(static_cast<T>(x)); }, v);                \
    }
// Uses the panel's first layer, so the panel must hold at least one.
#define LAYER(field)                                                                                                   \
    [](TWall&, TWallPanel& p, double v) {                                                                              \
        TLayer* l = p.Layers()[0];                                                                                     \
        return Put([l] { return l->field(); }, [l](double x) { l->Set##field(x); }, v);                                \
    }
// Uses the reinforcement of the panel's first layer, so that layer must have one.
#define REIN(field)                                                                                                    \
    [](TWall&, TWallPanel& p, double v) {                                                                              \
        TWallReinforcement* r = p.Layers()[0]->WallReinforcement();                                                    \
        return Put([r] { return r->field(); }, [r](double x) { r->Set##field(x); }, v);                                \
    }

// The third value marks a size, where a negative value has no meaning. Inputs marked false, such
// as offsets, angles and elevation, may be negative, so a negative value for them is only required
// to be answered. The last two values choose which searches sweep the input.
const TInput kInputs[] = {
    {"panel top", PANEL(Top), true, true, true},
    {"panel bottom", PANEL(Bottom), false},
    {"upper slope angle", PANEL(UpperSlopeAngle), false},
    {"upper slope crest", PANEL(UpperSlopeCrest), true},
    {"dead load", PANEL(DeadLoad), true},
    {"dead load offset", PANEL(DeadOffset), false},
    {"live load", PANEL(LiveLoad), true},
    {"live load offset", PANEL(LiveOffset), false},
    {"bottom grade", PANEL(BottomGrade), false, false, true},
    {"top grade", PANEL(TopGrade), false, false, true},
    {"toe angle", PANEL(ToeAngle), false, false, true},
    {"entry spacing", PANEL(GSSpacing), false, false, true},
    {"entry start", PANEL(GSEntryStart), false, false, true},
    {"exit start", PANEL(GSExitStart), false, false, true},
    {"left base", PANEL(BottomLeftBase), false, false, true},
    {"unit height", UNIT(Height), true, true, false},
    {"unit depth", UNIT(Depth), true},
    {"unit mass", UNIT(Mass), true, true, false},
    {"batter", UNIT(Batter), false},
    {"coping height", UNIT(CopingHeight), true, false, false},
    {"unit shear capacity", UNIT(ShearCapacity), true, true, false},
    {"reinforced soil unit weight", SOIL(ReinforcedWallSoil, UnitWeight), true, true, false},
    {"retained soil unit weight", SOIL(RetainedWallSoil, UnitWeight), true, true, false},
    {"reinforced soil friction angle", SOIL(ReinforcedWallSoil, FrictionAngle), true, true, false},
    {"base soil friction factor", SOIL(BaseWallSoil, FrictionFactor), true, true, false},
    {"layer length", LAYER(Width), true},
    {"layer elevation", LAYER(Elevation), false},
    {"pullout coefficient", REIN(PulloutCoeff), true},
};
#undef PANEL
#undef UNIT
#undef SOIL
#undef LAYER
#undef REIN

class SearchHostileTest : public TStabilitySearchFixture {
protected:
    // Builds one 4.0 reinforced panel on a wall with global criteria. It fixes the point, wedge
    // and entry counts and the global search's spacing, entry start and exit start that every run
    // in a sweep then uses.
    void SetUp() override {
        TStabilitySearchFixture::SetUp();
        AddGlobalCriteria();
        Wall->SetICSRadiusPoints(3);
        Panel = &ReinforcedPanel(4.0);
        Panel->SetTotalCourses(15);
        Panel->SetICSEntryPoints(3);
        Panel->SetWedges(5);
        Panel->SetSearchLimit(9);
        Panel->SetGSEntryPoints(3);
        Panel->SetGSSpacing(1.2192);
        Panel->SetGSEntryStart(3.0);
        Panel->SetGSExitStart(-8.0);
    }

    // Runs one search over every input and value.
    void Sweep(const char* search, bool ics, const std::function<void(TWallPanel&)>& run) {
        const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), -1.0, 0.0};
        run(*Panel);
        for (const TInput& in : kInputs) {
            if (!(ics ? in.ics : in.gs)) continue;
            for (double v : values) {
                std::ostringstream what;
                what << search << ", " << in.name << " = " << v;
                SCOPED_TRACE(what.str());
                // The count and the first result's address are kept. A refused run must leave both
                // unchanged, which shows the earlier results were neither cleared nor replaced.
                const std::size_t before = Panel->StabilityResults().size();
                const TStabilityResult* first = before ? Panel->StabilityResults()[0] : nullptr;
                // Spoils the input; the returned closure puts it back.
                const auto restore = in.set(*Wall, *Panel, v);
                // A search that returns counts as answered. Either exception type counts as a
                // refusal. The label names the input and value in case the call does not return in
                // bounds.
                const bool refused = Bounded(what.str().c_str(), [&] {
                    try {
                        run(*Panel);
                        return false;
                    } catch (const TKeltoException&) {
                        return true;
                    } catch (const TKeltoWarning&) {
                        return true;
                    }
                });
                if (refused) {
                    EXPECT_EQ(Panel->StabilityResults().size(), before);
                    if (before) {
                        EXPECT_EQ(Panel->StabilityResults()[0], first);
                    }
                } else if (!std::isfinite(v) || (in.size && v < 0)) {
                    for (const auto& r : Panel->StabilityResults())
                        EXPECT_FALSE(r->TestResult() >= r->WallCriteria()->TestValue())
                            << "passes with " << r->TestResult();
                }
                // Puts the input back and searches again, so the next value's count and first
                // result come from the intact wall and not from the spoilt one.
                restore();
                run(*Panel);
            }
        }
    }

    // The panel built in SetUp; every sweep reads and spoils it.
    TWallPanel* Panel = nullptr;
};

// Sweeps only the inputs marked as read by the compound search.
TEST_F(SearchHostileTest, CompoundStabilityAnswersEveryHostileInput) {
    TICS* ics = Manager->ICS();
    Sweep("compound", true, [ics](TWallPanel& p) { ics->ExecuteICS(p); });
}

// Sweeps only the inputs marked as read by the global search, including the grade, toe and entry
// and exit settings.
TEST_F(SearchHostileTest, GlobalStabilityAnswersEveryHostileInput) {
    TGS* gs = Manager->GS();
    Sweep("global", false, [gs](TWallPanel& p) { gs->Execute(p); });
}

} // namespace search_hostile_test
} // namespace kelto::test
