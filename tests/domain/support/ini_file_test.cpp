#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "domain/support/ini_file.h"
#include "tests/support/temp_home.h"

namespace kelto::test {
namespace {

class IniFileTest : public TKeltoTest {
protected:
    // Writes the bytes as they are: no newline translation.
    std::string Write(const std::string& bytes) {
        const std::string path = TempHome.Root() + "/config.ini";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(IniFileTest, LooksUpValuesWithoutRegardToCase) {
    const TIniFile ini(Write("; settings\n"
                             "[Options]\n"
                             "Wedges = 25 \n"
                             "projectRoot=  /home/o'brien/Zürich/Kelto  \n"
                             "formula=a=b=c\n"
                             "empty=\n"
                             "wedges=99\n"
                             "no equals sign here\n"
                             "# a comment with key=value\n"
                             "[other]\n"
                             "verticalforces=1\n"));
    struct TCase {
        const char* Section;
        const char* Key;
        const char* Expected;
    };
    const TCase cases[] = {
        {"options", "wedges", "25"}, // first of two wins
        {"OPTIONS", "WEDGES", "25"},
        {"options", "PROJECTROOT", "/home/o'brien/Zürich/Kelto"},
        {"options", "formula", "a=b=c"}, // split at the first '='
        {"options", "empty", ""},        // present but empty is not the default
        {"options", "verticalforces", "dflt"},
        {"other", "verticalforces", "1"},
        {"options", "no equals sign here", "dflt"},
        {"options", "# a comment with key", "dflt"},
        {"missing", "wedges", "dflt"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
        EXPECT_EQ(ini.ReadString(c.Section, c.Key, "dflt"), c.Expected);
    }
}

TEST_F(IniFileTest, ToleratesByteOrderMarkAndCrLf) {
    const TIniFile ini(Write("\xEF\xBB\xBF[options]\r\nwedges=25\r\nentrypoints = 30\r\n\r\n[Next]\r\nkey=v"));
    EXPECT_EQ(ini.ReadString("options", "wedges", ""), "25");
    EXPECT_EQ(ini.ReadString("options", "entrypoints", ""), "30");
    EXPECT_EQ(ini.ReadString("next", "key", ""), "v"); // last line without a line end
}

TEST_F(IniFileTest, MissingOrUnreadableFileReadsAsEmpty) {
    const TIniFile missing(TempHome.Root() + "/nowhere/config.ini");
    EXPECT_EQ(missing.ReadString("options", "wedges", "20"), "20");

    const std::string folder = TempHome.Root() + "/a-folder.ini";
    std::filesystem::create_directory(folder);
    const TIniFile notAFile(folder);
    EXPECT_EQ(notAFile.ReadString("options", "wedges", "20"), "20");
}

} // namespace
} // namespace kelto::test
