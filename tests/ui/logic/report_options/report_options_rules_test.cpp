// The report options dialog's decisions: options from the check boxes, the
// output folder and file, and the refusals before a report is written.

#include <gtest/gtest.h>

#include "ui/logic/report_options/report_options_rules.h"

namespace kelto::ui {
namespace report_options_rules_test {

using namespace kelto::report;

// With every box checked but no panel, options 15 through 21 are dropped and all others kept, the
// safety factor summary among them; with a panel every bit is set, the mask (1 <<
// ReportOptionCount) - 1; with nothing checked the mask is 0 even with a panel.
TEST(ReportOptionsRules, PanelResultsNeedAPanelButTheFoSSummaryDoesNot) {
    TReportChecks all{};
    all.fill(true);
    const TReportOptions without = CollectReportOptions(all, false);
    for (int i = 0; i < ReportOptionCount; ++i) {
        const auto o = static_cast<TReportOption>(i);
        EXPECT_EQ(without.Has(o), i < 15 || i > 21) << i;
    }
    EXPECT_TRUE(without.Has(rsSafetyFactorSummary));
    EXPECT_EQ(CollectReportOptions(all, true).Mask(), (1u << ReportOptionCount) - 1);
    TReportChecks none{};
    EXPECT_EQ(CollectReportOptions(none, true).Mask(), 0u);
}

TEST(ReportOptionsRules, TheFileStaysInsideTheOutputFolder) {
    struct TCase {
        const char* title;
        const char* name;
    };
    // Path separators and tab become underscores, so "../x/y" turns into ".._x_y" and cannot climb
    // out of the folder; an empty title, "." and ".." fall back to "Report", and non-ASCII text is
    // kept.
    for (const TCase& c :
         {TCase{"North", "North"}, TCase{"../x/y", ".._x_y"}, TCase{"a\\b", "a_b"}, TCase{"tab\there", "tab_here"},
          TCase{"", "Report"}, TCase{".", "Report"}, TCase{"..", "Report"}, TCase{"Wall Ω", "Wall Ω"}})
        EXPECT_EQ(ReportFileName(c.title), c.name) << c.title;
    // The path is the folder, a slash, the cleaned name and ".pdf".
    EXPECT_EQ(ReportPath("/home/u/Kelto", "../x/y"), "/home/u/Kelto/.._x_y.pdf");
}

TEST(ReportOptionsRules, OutputFolderFallsBackAndIsNeverTheRoot) {
    // The first argument, trimmed, wins when it is not blank; otherwise the second is used with
    // its trailing slash dropped; otherwise the third.
    EXPECT_EQ(ReportFolder(" /p/Quay ", "/d/Client/Quay", "/docs/Kelto"), "/p/Quay");
    EXPECT_EQ(ReportFolder("", "/d/Client/Quay/", "/docs/Kelto"), "/d/Client/Quay");
    EXPECT_EQ(ReportFolder("  ", "", "/docs/Kelto"), "/docs/Kelto");
    // "/" alone is not taken as the output folder, so the third argument is used.
    EXPECT_EQ(ReportFolder("/", "", "/docs/Kelto"), "/docs/Kelto");
}

// An empty path is refused first; the panel refusal comes only when the second flag is false and
// the third true, and every other case here gives an empty text.
TEST(ReportOptionsRules, RefusalsBeforeWriting) {
    EXPECT_EQ(SaveReportRefusal("", true, false), "Please select a path to save the PDF report");
    EXPECT_EQ(SaveReportRefusal("/p/a.pdf", false, true), "Please select one or more Panels");
    EXPECT_EQ(SaveReportRefusal("/p/a.pdf", false, false), "");
    EXPECT_EQ(SaveReportRefusal("/p/a.pdf", true, true), "");
}

} // namespace report_options_rules_test
} // namespace kelto::ui
