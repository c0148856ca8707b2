// The facing unit dialog's decisions: separation limit, blank values and
// the outline's placement.

#include <gtest/gtest.h>

#include "ui/logic/catalogue/srw_unit_edit.h"

namespace kelto::ui {
namespace srw_unit_edit_test {

TEST(SRWUnitEdit, SeparationIsClampedTo812Point8Millimetres) {
    // 0.2 m courses: 4 courses are 800 mm, 5 are 1000 mm.
    EXPECT_EQ(ClampedSeparation(0.2, 4), std::nullopt);
    EXPECT_EQ(ClampedSeparation(0.2, 5), 4);
    EXPECT_EQ(ClampedSeparation(0.9, 1), 1) << "never below one course";
    EXPECT_EQ(ClampedSeparation(0.0, 99), std::nullopt);
    EXPECT_EQ(SeparationMessage(4), "Maximum allowed separation exceeded, setting to 4");
    EXPECT_EQ(DeleteUnitQuestion("Block A"), "Are you sure you wish to delete SRW Block A?");
}

TEST(SRWUnitEdit, BlankValuesAndSeparationZeroStoredAsOne) {
    const TSRWUnitTexts blank = SRWUnitTexts(nullptr);
    EXPECT_EQ(blank.Height, "0.00");
    EXPECT_EQ(blank.Ratio2, "1");
    EXPECT_TRUE(blank.FullOnBase);
    EXPECT_EQ(blank.MaxSeparation, "0");
    TSRWUnitTexts typed = blank;
    typed.Ratio = "x";
    typed.Height = "200";
    typed.ShearAngle = "33.9";
    TSRWUnit unit;
    ApplySRWUnitTexts(unit, typed);
    EXPECT_EQ(unit.MaxLayerSeparation(), 1);
    EXPECT_EQ(unit.WidthRatio(), 0);
    EXPECT_DOUBLE_EQ(unit.Height(), 0.2);
    EXPECT_EQ(unit.ShearAngle(), 33);
}

TEST(SRWUnitEdit, OutlineIsCentredAndShrunkWhenTooTall) {
    // 0.4 m deep, 0.15 m high in a 2000 x 1000 box: scale 1960 / 400.
    auto p = PlaceOutline(2000, -1000, 0.4, 0.15);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->Scale, 4.9);
    EXPECT_EQ(p->Origin.X, 20);
    EXPECT_EQ(p->Origin.Y, -500 - 735 / 2);
    // 0.1 m deep, 1 m high: too tall, scale |H + 160| / h.
    p = PlaceOutline(2000, -1000, 0.1, 1.0);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->Scale, 0.84);
    EXPECT_EQ(p->Origin.X, 20 + (1960 - 84) / 2);
    EXPECT_EQ(p->Origin.Y, -500 - 420);
    EXPECT_FALSE(PlaceOutline(2000, -1000, 0.0, 1.0));
}

} // namespace srw_unit_edit_test
} // namespace kelto::ui
