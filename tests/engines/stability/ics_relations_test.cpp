// The compound search held to what statics gives it: a weaker retained fill
// never raises the seismic factor, of one trial circle or of the search.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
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

} // namespace ics_relations_test
} // namespace kelto::test
