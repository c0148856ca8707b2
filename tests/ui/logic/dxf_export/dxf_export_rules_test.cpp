#include <gtest/gtest.h>

#include <filesystem>

#include "ui/logic/dxf_export/dxf_export_rules.h"

namespace kelto::ui {
namespace dxf_export_rules_test {

TEST(DxfExportRulesTest, RefusalsInTheirOrder) {
    const std::string here = std::filesystem::temp_directory_path().string();
    EXPECT_EQ(DxfExportRefusal(false, false, true, false, ""), "Please select a wall");
    // A wall without panels used to export nothing and say nothing.
    EXPECT_EQ(DxfExportRefusal(true, false, false, false, here), kWallWithoutPanelsText);
    EXPECT_EQ(DxfExportRefusal(true, false, true, false, here), kWallWithoutPanelsText);
    EXPECT_EQ(DxfExportRefusal(true, true, true, false, here), "Please select one or more panels");
    // Only the elevation: no panel needed.
    EXPECT_EQ(DxfExportRefusal(true, true, false, false, here), "");
    // An empty path is no folder, though it would name the current one.
    EXPECT_EQ(DxfExportRefusal(true, true, false, false, ""), "Please select a valid folder");
    EXPECT_EQ(DxfExportRefusal(true, true, false, false, here + "/no-such-kelto-folder"),
              "Please select a valid folder");
}

TEST(DxfExportRulesTest, ScaleListsPickTheMiddleAndSelectionStopsAt255) {
    EXPECT_EQ(DxfScaleItems(false).size(), 8u);
    EXPECT_EQ(DxfScaleItems(false)[8 / 2], "1:50m");
    EXPECT_EQ(DxfScaleItems(true).size(), 13u);
    EXPECT_EQ(DxfScaleItems(true)[13 / 2], "3/8\":1'");
    const TPanelSelection s = DxfPanelSelection({0, 2, 255, 256, 300});
    EXPECT_TRUE(s.test(0) && s.test(2) && s.test(255));
    EXPECT_EQ(s.count(), 3u);
}

} // namespace dxf_export_rules_test
} // namespace kelto::ui
