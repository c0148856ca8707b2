// The options dialog's plain decisions: the wedges count, the image limit
// and path, the panel schedule's fixed-width lines, and what a store of the
// analysis options does to the open project.

#include <gtest/gtest.h>

#include <string>

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/support/srw_const.h"
#include "tests/analysis/ncma/ncma3_fixture.h"
#include "ui/logic/options/options_edit.h"

namespace kelto::ui {
namespace options_edit_test {

TEST(OptionsEdit, WedgesImageAndTrim) {
    EXPECT_EQ(WedgesCount("35"), 35);
    EXPECT_EQ(WedgesCount("abc"), 20);
    EXPECT_EQ(WedgesCount(""), 20);
    EXPECT_EQ(WedgesCount("12a"), 20);
    // Text that is no whole number is refused where typed, never stored as
    // 20; a blank too, never stored blank.
    EXPECT_EQ(WedgesRefusal("12a"), "Please enter a whole number from 1 to 1000 for Wedges");
    EXPECT_EQ(WedgesRefusal(" "), "Please enter a whole number from 1 to 1000 for Wedges");
    // A whole number written otherwise is no count the field takes.
    EXPECT_EQ(WedgesRefusal("1e3"), "Please enter a whole number from 1 to 1000 for Wedges");
    EXPECT_TRUE(ImageTooLarge(800, 600));
    EXPECT_TRUE(ImageTooLarge(600, 950));
    EXPECT_FALSE(ImageTooLarge(700, 900));
    EXPECT_EQ(ReportImagePath("/home/u/.config/Kelto", "/tmp/pics/logo.png"), "/home/u/.config/Kelto/logo.png");
    EXPECT_EQ(Trimmed("  Acme \t"), "Acme");
}

struct TScheduleCase {
    const char* Decimal;
    const char* Thousand;
    TSchedulePanel Panel;
    const char* Line;
};

TEST(OptionsEdit, PanelScheduleLinesInTheUsersFormat) {
    const TNumberFormat saved = NumberFormat;
    const TScheduleCase cases[] = {
        {".", ",", {2.4, {1.5, 1.5}, {0.2, 0.8}}, "ABCDEFGH240    4.92      2         0.66      2.62      \r\n"},
        {",", ".", {2.4, {1.5, 1.5}, {0.2, 0.8}}, "ABCDEFGH240    4,92      2         0,66      2,62      \r\n"},
        // 0.29 * 100 is 28.999...: the schedule must still write 029
        {".", ",", {0.29, {}, {}}, "ABCDEFGH029    0.00      0         \r\n"},
        // 1000 ft and more carry the group separator inside the column
        {".", ",", {12.0, {400.0}, {400.0}}, "ABCDEFGH1200   1,312.34  1         1,312.34  \r\n"},
    };
    for (const TScheduleCase& c : cases) {
        NumberFormat = {c.Decimal, c.Thousand};
        EXPECT_EQ(PanelSchedule("ABCDEFGH", {c.Panel}), c.Line);
    }
    NumberFormat = saved;
    EXPECT_EQ(PanelSchedule("ABCDEFGH", {}), "");
}

// Options' Entry Points and the vertical forces switch once reached no
// wall: only Wedges went into the open project's walls and panels. Every
// copy the analysis reads is taken by every wall and panel of the open
// project, stored with the pending status of the panels, as the rows hold.
class OptionsStoreTest : public test::NCMA3Fixture {};

TEST_F(OptionsStoreTest, TheOpenProjectsWallsAndPanelsTakeEveryCopyTheAnalysisReads) {
    for (int i = 0; i < 2; ++i) {
        TWallPanel& p = ReinforcedPanel(0.0);
        p.SetStatus(PanelPass);
        p.Save();
    }
    const auto stored = [](const char* column, const char* table, const std::string& oid) {
        return std::get<std::int64_t>(IOMgr->FirstValue(
            "SELECT \"" + std::string(column) + "\" FROM \"" + table + "\" WHERE \"oid\" = ?", {oid}));
    };
    TOptionsValues v = CurrentOptions(Scope.Data);
    ASSERT_TRUE(v.VerticalForces);
    ASSERT_NE(Scope.Data.ICSEntryPoints(), 10);
    v.VerticalForces = false;
    v.EntryPoints10 = true;
    v.Wedges = "12";
    StoreOptions(Scope.Data, v);

    EXPECT_EQ(stored("VerticalForces", "Wall", Wall->OID()), 0);
    EXPECT_EQ(stored("ICSEntryPoints", "Wall", Wall->OID()), 10);
    EXPECT_EQ(stored("ICSWedges", "Wall", Wall->OID()), 12);
    ASSERT_EQ(Wall->WallPanels().size(), 2u);
    for (const auto& p : Wall->WallPanels()) {
        EXPECT_EQ(stored("IncludeVerticalForces", "WallPanel", p->OID()), 0);
        EXPECT_EQ(stored("ICSEntryPoints", "WallPanel", p->OID()), 10);
        EXPECT_EQ(stored("Wedges", "WallPanel", p->OID()), 12);
        EXPECT_EQ(std::get<std::string>(
                      IOMgr->FirstValue("SELECT \"Status\" FROM \"WallPanel\" WHERE \"oid\" = ?", {p->OID()})),
                  PanelPending);
    }
}

} // namespace options_edit_test
} // namespace kelto::ui
