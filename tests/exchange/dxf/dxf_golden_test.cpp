#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/exchange/dxf/dxf_fixture.h"
#include "tests/exchange/dxf/dxf_golden_fixture.h"

namespace kelto::test {
namespace dxf_golden_test {

// The files of the small golden wall, byte for byte. The committed files were
// worked out from the drawing rules, not written by this program; a
// difference names the first line that disagrees.
class DxfGoldenTest : public DxfGoldenFixture {
protected:
    static void ExpectSameFile(const std::string& written, const std::string& goldenName) {
        const std::string golden = ReadBytes(GoldenPath(goldenName));
        ASSERT_FALSE(golden.empty()) << GoldenPath(goldenName);
        if (written == golden) return;
        const auto a = DxfLines(written);
        const auto b = DxfLines(golden);
        std::size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
        ADD_FAILURE() << goldenName << " differs at line " << i + 1 << ": written '" << (i < a.size() ? a[i] : "<end>")
                      << "', expected '" << (i < b.size() ? b[i] : "<end>") << "'"
                      << (i > 0 ? " after '" + a[i - 1] + "'" : std::string());
    }
};

TEST_F(DxfGoldenTest, MetricElevationAndSectionsMatchTheWorkedFiles) {
    ExpectSameFile(Writer()->BuildElevation(), "Golden-Elevation.dxf");
    ExpectSameFile(Writer()->BuildSections(), "Golden-Sections.dxf");
}

TEST_F(DxfGoldenTest, ImperialElevationInInchesMatchesTheWorkedFile) {
    ImperialUnits = true;
    auto w = Writer();
    w->SetUseInches(true);
    ExpectSameFile(w->BuildElevation(), "Golden-Inches-Elevation.dxf");
}

} // namespace dxf_golden_test
} // namespace kelto::test
