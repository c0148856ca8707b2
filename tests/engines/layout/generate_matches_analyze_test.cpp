// What Generate lays out is what Analyze checks: under every standard, the
// status and every result the layout leaves on a panel are those a fresh
// analysis of the same layers gives, static and seismic, for a block facing
// and a wire mesh facing.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <variant>

#include "domain/project/analysis_result.h"
#include "domain/project/course.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"
#include "engines/layout/reinforce_engine.h"
#include "engines/layout/reinforce_manager.h"
#include "tests/analysis/aashto/aashto_fixture.h"
#include "tests/analysis/as4678/as4678_fixture.h"
#include "tests/analysis/bs8006/bs8006_fixture.h"
#include "tests/analysis/ncma/ncma3_fixture.h"

namespace kelto::test {
namespace generate_matches_analyze_test {

using TKey = std::tuple<std::string, int, int, bool>;

struct TOutcome {
    std::string Status;
    std::map<TKey, double> Results;
};

TOutcome OutcomeOf(const TWallPanel& p) {
    TOutcome o{p.Status(), {}};
    for (const auto& r : p.AnalysisResults())
        o.Results[{r->WallCriteria()->Criteria()->Term(), r->LayerNumber(), r->CourseNumber(), r->Seismic()}] =
            r->TestResult();
    return o;
}

std::string Describe(const TKey& k) {
    return std::get<0>(k) + " layer " + std::to_string(std::get<1>(k)) + " course " + std::to_string(std::get<2>(k)) +
           (std::get<3>(k) ? " (seismic)" : "");
}

// A panel 4.2 m high of 0.2 m courses, 0.8 m of it embedded, under an
// endless 10 degree slope and a live load of 10 kPa, laid out by the wall's
// layout engine and analysed again as it stands, for each facing, static
// and under A = 0.2.
// stored reads a panel's status from its row.
void ExpectGenerateMatchesAnalyze(TWall& wall, TAnalysisEngine& engine,
                                  const std::function<std::string(const TWallPanel&)>& stored) {
    TReinforceManager manager{[&engine]() -> TAnalysisEngine& { return engine; }};
    int laidOut = 0;
    for (const int facing : {utBlock, utWireMesh})
        for (const bool seismic : {false, true}) {
            SCOPED_TRACE(std::string(facing == utBlock ? "block" : "wire mesh") + (seismic ? ", seismic" : ", static"));
            wall.WallSRWUnit()->SetUnitType(facing);
            wall.SetIncludeSeismic(seismic);
            wall.SetSeismicPeakAccel(seismic ? 0.2 : 0.0);
            wall.SetSeismicDeflectAmount(0.0);
            const double unit = wall.WallSRWUnit()->Height();
            const int n = static_cast<int>(std::lround(4.2 / unit));
            TWallPanel& p = *wall.AddPanel();
            // Counted where the standard reads them (NCMA).
            p.SetIncludeVerticalForces(true);
            p.SetBottom(0.0);
            p.SetTop(n * unit);
            p.SetTopLeftGrade(n * unit);
            p.SetTopRightGrade(n * unit);
            p.SetBottomLeftBase(0.8);
            p.SetBottomRightBase(0.8);
            p.SetTotalCourses(n);
            for (int i = 0; i < n; ++i) p.AddCourse(i)->SetHeight(unit);
            p.SetUpperSlopeAngle(10.0);
            p.SetUpperSlopeCrest(0.0);
            p.SetLiveLoad(10.0);
            p.SetLiveOffset(0.0);
            p.Save();
            try {
                manager.ReinforceEngine(wall).ReinforceWall(&wall, &p, 1, 0);
            } catch (const TKeltoWarning&) {
                // A layout that could not be resolved keeps what it reached.
            }
            ASSERT_FALSE(p.Layers().empty());
            p.Save();
            const TOutcome generated = OutcomeOf(p);
            EXPECT_NE(generated.Status, PanelPending);
            EXPECT_EQ(stored(p), generated.Status);
            if (generated.Status == PanelPass) ++laidOut;
            engine.AnalyzePanel(p);
            const TOutcome analysed = OutcomeOf(p);
            EXPECT_EQ(generated.Status, analysed.Status);
            for (const auto& [key, value] : analysed.Results) {
                const auto it = generated.Results.find(key);
                if (it == generated.Results.end()) {
                    ADD_FAILURE() << Describe(key) << " is checked by Analyze only (" << value << ")";
                    continue;
                }
                EXPECT_TRUE(it->second == value || (std::isnan(it->second) && std::isnan(value)))
                    << Describe(key) << ": Generate " << it->second << ", Analyze " << value;
            }
            EXPECT_EQ(generated.Results.size(), analysed.Results.size());
        }
    // The grid holds layouts that pass, not only ones that gave up.
    EXPECT_GT(laidOut, 0);
}

template <class Fixture>
class TGenerate : public Fixture {
protected:
    std::function<std::string(const TWallPanel&)> Stored() {
        return [this](const TWallPanel& p) {
            return std::get<std::string>(
                this->Mgr->FirstValue("SELECT \"Status\" FROM \"WallPanel\" WHERE \"oid\" = ?", {p.OID()}));
        };
    }
};

class NCMAGenerate : public TGenerate<NCMA3Fixture> {};
class AASHTOGenerate : public TGenerate<AASHTOFixture> {};
class BS8006Generate : public TGenerate<BS8006Fixture> {};
class AS4678Generate : public TGenerate<TAS4678Fixture> {};

TEST_F(NCMAGenerate, WhatGenerateStoresIsWhatAnalyzeFinds) { ExpectGenerateMatchesAnalyze(*Wall, *Engine, Stored()); }

TEST_F(AASHTOGenerate, WhatGenerateStoresIsWhatAnalyzeFinds) { ExpectGenerateMatchesAnalyze(*Wall, *Engine, Stored()); }

// The seismic checks of a BS 8006 panel were left out of the analyses the
// layout ran, so a seismic panel Generate passed could fail Analyze.
TEST_F(BS8006Generate, WhatGenerateStoresIsWhatAnalyzeFinds) {
    // Long term only: the short-term base sliding of the example's
    // foundation no length of layers cures.
    Wall->SetBSShortterm(false);
    ExpectGenerateMatchesAnalyze(*Wall, *Engine, Stored());
}

// AS 4678 has no seismic pass: its seismic walls are laid out and analysed
// on the static checks alike.
TEST_F(AS4678Generate, WhatGenerateStoresIsWhatAnalyzeFinds) { ExpectGenerateMatchesAnalyze(*Wall, *Engine, Stored()); }

} // namespace generate_matches_analyze_test
} // namespace kelto::test
