/*
 * Checks two path helpers. SafePathPart turns each character a file name cannot hold into an
 * underscore and keeps non-ASCII letters. UsableFolderPart refuses empty parts and parts made only
 * of dots.
 */
#include "domain/support/path_names.h"

#include <gtest/gtest.h>

namespace kelto {
namespace path_names_test {

TEST(PathNames, EveryCharacterInvalidInAFileNameBecomesAnUnderscore) {
    EXPECT_EQ(SafePathPart("A\\B/C:D*E?F\"G<H>I|J"), "A_B_C_D_E_F_G_H_I_J");
    // Tab, newline, DEL and byte 1 each become one underscore, so the two trailing control bytes
    // give two.
    EXPECT_EQ(SafePathPart(std::string("tab\there\nnl\x7f") + '\x01'), "tab_here_nl__");
    EXPECT_EQ(SafePathPart("Müller & Söhne"), "Müller & Söhne");
    EXPECT_EQ(SafePathPart(""), "");
}

TEST(PathNames, AFolderPartOfDotsOnlyOrEmptyIsNotUsed) {
    EXPECT_FALSE(UsableFolderPart(""));
    EXPECT_FALSE(UsableFolderPart("."));
    EXPECT_FALSE(UsableFolderPart(".."));
    EXPECT_FALSE(UsableFolderPart("..."));
    EXPECT_TRUE(UsableFolderPart(".hidden"));
    // Dots make a part unusable only when the whole part is dots.
    EXPECT_TRUE(UsableFolderPart("a.."));
}

} // namespace path_names_test
} // namespace kelto
