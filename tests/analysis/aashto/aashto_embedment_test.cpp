#include <gtest/gtest.h>

#include "analysis/check_ratio.h"
#include "tests/analysis/aashto/aashto_fixture.h"

namespace kelto::test {
namespace aashto_embedment_test {

using AASHTOEmbedment = AASHTOFixture;

// Guards the embedment ratio h / (H - h) over a depth that is a difference
// of elevations: the panel 4.1 high with its 0.1 coping outside the height
// (4.0 less 4.4e-16 in floating point) embedded 4.0 is embedded over its
// whole height, not by a ratio of -9.0e15, reinforced or not. Nothing there
// is a load: the ratio has no bound and prints "> 9,999", not "no load".
TEST_F(AASHTOEmbedment, AnEmbedmentOfTheWholeHeightIsNoHugeRatio) {
    for (const bool reinforced : {true, false}) {
        SCOPED_TRACE(reinforced);
        ApplyDefaults();
        if (!reinforced) Panel->ClearLayers();
        Panel->SetBottomLeftBase(4.0);
        Panel->SetBottomRightBase(4.0);
        Engine->AnalyzePanel(*Panel);
        const TAnalysisResult* r = ResultOf("Hemb");
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->TestResult(), kUnboundedRatio);
        EXPECT_TRUE(r->Pass());
    }
}

} // namespace aashto_embedment_test
} // namespace kelto::test
