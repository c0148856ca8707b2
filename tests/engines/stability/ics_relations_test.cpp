// The compound search held to what statics gives it: a weaker retained fill
// never raises the seismic factor, of one trial circle or of the search;
// more slope never jumps the searched factor up.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "domain/project/stability_result.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_soil.h"
#include "engines/stability/ics.h"
#include "engines/stability/stability_searches.h"
#include "tests/engines/stability/stability_fixture.h"

namespace kelto::test {
namespace ics_relations_test {

class ICSRelationsTest : public TStabilitySearchFixture {
protected:
    void SetUp() override {
        TStabilitySearchFixture::SetUp();
        ICS = Manager->ICS();
        Wall->SetICSRadiusPoints(3);
        Wall->SetIncludeSeismic(true);
        Wall->SetSeismicPeakAccel(0.3);
    }

    // The example panel (3.0 m under a 10 degree slope, three layers) on
    // the given face batter, or a level one.
    TWallPanel& Wall3(double batter, bool level) {
        TWallPanel& p = ReinforcedPanel(batter);
        if (level) p.SetUpperSlopeAngle(0.0);
        p.SetTotalCourses(15);
        p.SetICSEntryPoints(3);
        p.SetWedges(8);
        p.SetSearchLimit(9);
        p.SetShearPercent(100);
        return p;
    }

    TICS* ICS = nullptr;
};

// Behind the reinforced zone a slice's base lies in the retained fill: its
// resistance fell with that fill's angle while Bishop's m-alpha took it,
// but the resistance took the reinforced fill's, so a weaker retained fill
// raised the seismic factor. Every trial circle at a fixed trial factor,
// and the searched factor of the panel, over retained angles from 40 down
// to 20 degrees.
TEST_F(ICSRelationsTest, AWeakerRetainedFillNeverRaisesTheSeismicFactor) {
    struct TCase {
        const char* Name;
        double Batter;
        bool Level;
    };
    for (const TCase& c : {TCase{"sloped", 4.0, false}, TCase{"level", 0.0, true}, TCase{"battered", 12.0, false}}) {
        SCOPED_TRACE(c.Name);
        TWallPanel& p = Wall3(c.Batter, c.Level);
        double lastSearch = std::numeric_limits<double>::infinity();
        std::vector<double> lastCircles;
        for (int phi = 40; phi >= 20; phi -= 2) {
            SCOPED_TRACE("retained phi " + std::to_string(phi));
            Wall->RetainedWallSoil()->SetFrictionAngle(phi);
            ICS->Initialize(*Wall, p);
            ICS->SetSeismic(true);
            ICS->FSTarget = 1.2;
            std::vector<double> circles;
            for (int crs = 1; crs <= 15; ++crs)
                for (int ep = 1; ep <= 3; ++ep)
                    for (int rp = 1; rp <= 3; ++rp) circles.push_back(ICS->FSics(rp, ep, crs));
            if (!lastCircles.empty()) {
                for (std::size_t i = 0; i < circles.size(); ++i)
                    EXPECT_LE(circles[i], lastCircles[i] * (1 + 1e-12)) << "circle " << i;
            }
            lastCircles = circles;
            p.SetStatus("PEND");
            ICS->ExecuteICS(p);
            EXPECT_LE(p.FSSeismic(), lastSearch * (1 + 1e-12));
            lastSearch = p.FSSeismic();
        }
    }
}

// The slope's crest walked back from the back of the top units in steps of
// 0.05 m to past the reinforced block's back edge, and the slope steepened
// degree by degree: more soil over the circles, never a jump up in the
// searched factors (static and seismic). Narrowed for Bishop's own method:
// the factor is a ratio of sums, and the soil a step adds brings its own
// resisting-to-driving ratio, above a factor the shaking (or the facing
// and the layers' fixed forces) holds low; the factor drifts toward it by
// a few tenths of a percent a degree, smoothly. A step's drift is bounded,
// a jump is not let through.
TEST_F(ICSRelationsTest, MoreSlopeNeverJumpsTheSearchedFactorUp) {
    constexpr double kCrestDrift = 0.0025; // of the factor, per 0.05 m
    constexpr double kStaticDegreeDrift = 0.001;
    constexpr double kSeismicDegreeDrift = 0.006;
    struct TCase {
        const char* Name;
        double Batter;
        bool Loads;
    };
    const auto searched = [&](TWallPanel& p) {
        p.SetStatus("PEND");
        ICS->ExecuteICS(p);
        return std::pair{p.FSTarget(), p.FSSeismic()};
    };
    const auto expectDrift = [](std::pair<double, double> before, std::pair<double, double> after, double staticDrift,
                                double seismicDrift) {
        EXPECT_LE(after.first, before.first * (1 + staticDrift));
        EXPECT_LE(after.second, before.second * (1 + seismicDrift));
    };
    for (const TCase& c :
         {TCase{"plumb", 0.0, false}, TCase{"battered, loaded", 4.0, true}, TCase{"steeply battered", 12.0, false}}) {
        SCOPED_TRACE(c.Name);
        TWallPanel& p = Wall3(c.Batter, false);
        if (!c.Loads) {
            p.SetDeadLoad(0.0);
            p.SetLiveLoad(0.0);
        }
        std::pair<double, double> last{0, 0};
        for (int k = 1; k <= 50; ++k) {
            const double crest = 0.05 * k;
            SCOPED_TRACE("crest " + std::to_string(crest));
            p.SetUpperSlopeCrest(crest);
            const auto now = searched(p);
            if (k > 1) expectDrift(last, now, kCrestDrift, kCrestDrift);
            last = now;
        }
        for (double crest : {0.0, 1.0}) {
            p.SetUpperSlopeCrest(crest);
            for (int slope = 0; slope <= 20; ++slope) {
                SCOPED_TRACE("crest " + std::to_string(crest) + ", slope " + std::to_string(slope));
                p.SetUpperSlopeAngle(slope);
                const auto now = searched(p);
                if (slope > 0) expectDrift(last, now, kStaticDegreeDrift, kSeismicDegreeDrift);
                last = now;
            }
        }
    }
}

} // namespace ics_relations_test
} // namespace kelto::test
