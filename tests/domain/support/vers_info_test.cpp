/*
 * Checks the version-resource reader against the running program. The tests cover fixed values per
 * key, key lookup that ignores case, one-based index access in kKeys order, and how pointing the
 * reader at another file, at a missing file or closing it changes FileName and the values. A
 * default TVersionInfo reads the running program but reports an empty FileName. SetFileName("")
 * returns to the running program and stores its path. OpenFile loads values without touching
 * FileName, and Close empties both. ProgramNumber turns a dotted version into major times 1000
 * plus minor.
 */
#include "domain/db_version.h"
#include "domain/support/vers_info.h"

#include "tests/support/temp_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace kelto {
namespace vers_info_test {

// The eight keys in index order: GetInfoByIndex(i) for i from 1 to 8 must equal GetKey(kKeys[i -
// 1]), so index 3 is FileVersion and index 8 is ProductVersion.
const char* const kKeys[] = {"CompanyName",    "FileDescription",  "FileVersion", "InternalName",
                             "LegalCopyRight", "OriginalFileName", "ProductName", "ProductVersion"};

TEST(VersionInfo, RunningProgramValues) {
    TVersionInfo info;
    EXPECT_EQ(info.LanguageID(), 0x040904E4u);
    EXPECT_EQ(info.FileName(), "");
    EXPECT_EQ(info.FileVersion(), "6.21.0.0");
    EXPECT_EQ(info.ProductVersion(), "6.21.0.0");
    EXPECT_EQ(info.CompanyName(), "Kelto");
    EXPECT_EQ(info.FileDescription(), "Kelto Wall Designer");
    EXPECT_EQ(info.ProductName(), "Kelto Wall Designer");
    EXPECT_EQ(info.LegalCopyRight(), "Copyright (C) Kelto");
    EXPECT_EQ(info.InternalName(), "kelto");
    EXPECT_EQ(info.OriginalFileName(), "kelto");
    // The schema number follows the file version: major 6 times 1000 plus minor 21 gives 6021, the
    // number the upgrade tests pass to CheckVersion.
    EXPECT_EQ(SchemaVersionNumber(), 6021);
}

TEST(VersionInfo, KeysIgnoreCaseAndUnknownKeysAreEmpty) {
    TVersionInfo info;
    EXPECT_EQ(info.GetKey("fileversion"), "6.21.0.0");
    EXPECT_EQ(info.GetKey("LEGALCOPYRIGHT"), "Copyright (C) Kelto");
    EXPECT_EQ(info.GetKey("Comments"), "");
    // A prefix or a longer name does not match, so lookup compares whole keys and only case is
    // ignored.
    EXPECT_EQ(info.GetKey("FileVersio"), "");
    EXPECT_EQ(info.GetKey("FileVersionX"), "");
    EXPECT_EQ(info.GetKey(""), "");
}

TEST(VersionInfo, IndexFollowsKeyTableAndIsBounded) {
    TVersionInfo info;
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(info.GetInfoByIndex(i), info.GetKey(kKeys[i - 1])) << i;
    EXPECT_EQ(info.GetInfoByIndex(3), "6.21.0.0");
    EXPECT_EQ(info.GetInfoByIndex(8), "6.21.0.0");
    // Zero and negatives fall below the one-based range, and 9 or more falls past the eight keys;
    // all give an empty string rather than failing.
    for (int i : {-1, 0, 9, 100}) EXPECT_EQ(info.GetInfoByIndex(i), "") << i;
}

class VersionInfoFileTest : public test::TKeltoTest {};

TEST_F(VersionInfoFileTest, OtherFileAndCloseGiveEmptyStrings) {
    const std::string other = TempHome.Home() + "/other";
    std::ofstream(other) << "no version here";

    TVersionInfo info;
    info.SetFileName(other);
    EXPECT_EQ(info.FileName(), other);
    // A file with no version data gives an empty value for every key, while FileName still reports
    // that file.
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(info.GetInfoByIndex(i), "") << i;

    info.SetFileName("");
    EXPECT_FALSE(info.FileName().empty()); // the running program's path
    EXPECT_EQ(info.FileVersion(), "6.21.0.0");

    // OpenFile leaves FileName alone.
    info.OpenFile(TempHome.Home() + "/missing");
    EXPECT_FALSE(info.FileName().empty());
    EXPECT_EQ(info.FileVersion(), "");

    // After OpenFile("") and Close, FileName is empty again and so is every key.
    info.OpenFile("");
    info.Close();
    EXPECT_EQ(info.FileName(), "");
    for (const char* key : kKeys) EXPECT_EQ(info.GetKey(key), "") << key;
}

} // namespace vers_info_test
} // namespace kelto

namespace kelto {
namespace vers_info_test {

TEST(ProgramNumber, MajorTimesThousandPlusMinor) {
    struct TCase {
        const char* Text;
        int Number;
    };
    // Traces: "1.32.3.5602" gives 1 * 1000 + 32 = 1032, ignoring the later parts; "7" has no minor
    // and gives 7000; "" gives 0; in "12.3b" the trailing letter is ignored, giving 12003.
    const TCase cases[] = {{"6.21.0.0", 6021}, {"1.32.3.5602", 1032}, {"7", 7000}, {"", 0}, {"12.3b", 12003}};
    for (const TCase& c : cases) EXPECT_EQ(ProgramNumber(c.Text), c.Number) << c.Text;
}

} // namespace vers_info_test
} // namespace kelto
