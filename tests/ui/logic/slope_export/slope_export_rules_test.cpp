/*
 * Tests the slope-export helpers: turning a wall title into a file-name part, proposing an export
 * path per panel, splitting a path into folder and file name, and the refusal given before an
 * export.
 */
#include <gtest/gtest.h>

#include "ui/logic/slope_export/slope_export_rules.h"

namespace kelto::test {
namespace slope_export_rules_test {

TEST(SlopeExportRulesTest, TitlesBecomeSafeFileNameComponents) {
    struct TCase {
        const char* Title;
        const char* Safe;
    };
    const TCase cases[] = {
        {"North wall", "North wall"},
        {"A\\B/C:D*E?F\"G<H>I|J", "A_B_C_D_E_F_G_H_I_J"},
        {"tab\there", "tab_here"},
        {"", "_"},
        {"..", "_"},
        {"..a", "..a"},
        {"M\xC3\xBCller", "M\xC3\xBCller"},
    };
    for (const TCase& c : cases) EXPECT_EQ(ui::SafeFileNameComponent(c.Title), c.Safe) << c.Title;
}

TEST(SlopeExportRulesTest, ProposedNamesAndTheirParts) {
    // The proposal is the folder, a slash, the cleaned title, "_Panel" with the number, and the
    // extension; a folder's trailing slash is not doubled.
    EXPECT_EQ(ui::ProposedFileName("/p/q", "W/1", 3, "gsl"), "/p/q/W_1_Panel3.gsl");
    EXPECT_EQ(ui::ProposedFileName("/p/q/", "W", 1, "rsa"), "/p/q/W_Panel1.rsa");
    EXPECT_EQ(ui::FolderOf("/p/q/W_Panel1.rsa"), "/p/q");
    // A bare file name has an empty folder part.
    EXPECT_EQ(ui::FolderOf("W_Panel1.rsa"), "");
    EXPECT_EQ(ui::FileNameOf("/p/q/W_Panel1.rsa"), "W_Panel1.rsa");
}

TEST(SlopeExportRulesTest, AFileWithoutAnExistingFolderIsRefused) {
    // A name without a folder part would land in the working folder.
    EXPECT_EQ(ui::ExportRefusal(ui::GSlopeExportKind(), nullptr, "/tmp/x.gsl"), "Please select one or more panels");
    EXPECT_EQ(ui::ExportRefusal(ui::RessaExportKind(), nullptr, "/tmp/x.rsa"), "Please select a panel");
}

} // namespace slope_export_rules_test
} // namespace kelto::test
