/*
 * Tests TIniFile reading and writing on files in a temporary home folder. The reading tests write
 * raw bytes and check ReadString. It matches sections and keys in any case, trims values, lets the
 * first duplicate key win, and splits at the first '='. It also skips a leading byte-order mark,
 * accepts CRLF, and returns the default for a missing or unreadable file. The writing tests check
 * that WriteString edits the file in place, keeps every other byte, and creates the folder if it
 * is missing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "domain/support/ini_file.h"
#include "tests/support/temp_home.h"

namespace kelto::test {
namespace ini_file_test {

class IniFileTest : public TKeltoTest {
protected:
    // Writes the bytes as they are: no newline translation.
    std::string Write(const std::string& bytes) {
        // Binary mode keeps "\r\n" and byte-order marks exactly as the test wrote them.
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
    // Lines with no '=' and lines starting with '#' yield no key, so looking them up returns the
    // default.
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
    // Covers a UTF-8 byte-order mark, CRLF line ends, a blank line, and a final line with no line
    // end.
    const TIniFile ini(Write("\xEF\xBB\xBF[options]\r\nwedges=25\r\nentrypoints = 30\r\n\r\n[Next]\r\nkey=v"));
    EXPECT_EQ(ini.ReadString("options", "wedges", ""), "25");
    EXPECT_EQ(ini.ReadString("options", "entrypoints", ""), "30");
    EXPECT_EQ(ini.ReadString("next", "key", ""), "v"); // last line without a line end
}

TEST_F(IniFileTest, MissingOrUnreadableFileReadsAsEmpty) {
    // The parent folder does not exist, so the file cannot be opened.
    const TIniFile missing(TempHome.Root() + "/nowhere/config.ini");
    EXPECT_EQ(missing.ReadString("options", "wedges", "20"), "20");

    // A folder named like an ini file exists, but it cannot be read as one.
    const std::string folder = TempHome.Root() + "/a-folder.ini";
    std::filesystem::create_directory(folder);
    const TIniFile notAFile(folder);
    EXPECT_EQ(notAFile.ReadString("options", "wedges", "20"), "20");
}

} // namespace ini_file_test
} // namespace kelto::test

namespace kelto::test {
namespace ini_file_test {

class IniFileWriteTest : public TKeltoTest {
protected:
    // The "settings/Kelto" folders may not exist; the tests depend on WriteString creating them.
    std::string Path() const { return TempHome.Root() + "/settings/Kelto/config.ini"; }
    std::string Read() const {
        std::ifstream in(Path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Put(const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(Path()).parent_path());
        std::ofstream(Path(), std::ios::binary) << bytes;
    }
};

// The key is looked up in the first matching section in any case. That line is rewritten as
// "key=value", with spaces around '=' dropped. CR, LF and tab in the value each become one space,
// so "New\r\nline\tend" turns into "New  line end". The later "options=Second" and the second
// LastClient section stay as they were.
TEST_F(IniFileWriteTest, ReplacesTheFirstMatchingKeyAndKeepsEveryOtherByte) {
    const std::string before = "; kept comment\r\n[Options]\r\nwedges=25\r\n\r\n[lastclient]\r\n  OPTIONS = Old\r\n"
                               "options=Second\r\n[LastClient]\r\noptions=Third\r\n";
    Put(before);
    TIniFile ini(Path());
    ini.WriteString("LastClient", "options", "New\r\nline\tend");
    std::string expected = before;
    // 15 is the length of "  OPTIONS = Old": two spaces, seven letters, " = ", then three letters.
    expected.replace(expected.find("  OPTIONS = Old"), 15, "options=New  line end");
    EXPECT_EQ(Read(), expected);
    // The object that wrote the value reads it back, and so does a fresh object reading the file.
    EXPECT_EQ(ini.ReadString("lastclient", "options", ""), "New  line end");
    EXPECT_EQ(TIniFile(Path()).ReadString("LastClient", "options", ""), "New  line end");
}

// A new key goes after the section's last key, ahead of the blank line. A new section is appended
// at the end, after a line end is added to the unterminated last line. The file's "\n" line end is
// reused, and commas are written unquoted.
TEST_F(IniFileWriteTest, AddsTheKeyToItsSectionOrAppendsTheSectionAndMakesTheFolder) {
    Put("[options]\nwedges=25\n\n[next]\nkey=v");
    TIniFile ini(Path());
    ini.WriteString("Options", "projectroot", "/data, with comma");
    EXPECT_EQ(Read(), "[options]\nwedges=25\nprojectroot=/data, with comma\n\n[next]\nkey=v");
    ini.WriteString("LastClient", "options", "Acme");
    EXPECT_EQ(Read(),
              "[options]\nwedges=25\nprojectroot=/data, with comma\n\n[next]\nkey=v\n[LastClient]\noptions=Acme\n");

    // Removes the whole folder, so the next write must create it again.
    std::filesystem::remove_all(TempHome.Root() + "/settings");
    TIniFile fresh(Path());
    fresh.WriteString("LastClient", "options", "Inhouse");
    EXPECT_EQ(Read(), "[LastClient]\noptions=Inhouse\n");
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(Path()).parent_path()))
        EXPECT_EQ(entry.path().filename(), "config.ini") << "no temporary file is left";
}

// Guards a byte-order mark at the start of a later line: the reader took
// "[Next]" there for text, the writer for the section, so a value written
// into it was lost on the next read.
TEST_F(IniFileWriteTest, AByteOrderMarkCountsOnlyAtTheStartOfTheFile) {
    // Only the first byte-order mark is skipped; the one on a later line hides that "[Next]" from
    // both reader and writer. Writing Next/key therefore appends a fresh [Next] section instead of
    // editing "key=v".
    Put("\xEF\xBB\xBF[options]\nwedges=25\n\xEF\xBB\xBF[Next]\nkey=v\n");
    TIniFile ini(Path());
    ini.WriteString("Next", "key", "w");
    ini.WriteString("options", "wedges", "30");
    const TIniFile back(Path());
    EXPECT_EQ(back.ReadString("next", "key", ""), "w");
    EXPECT_EQ(back.ReadString("options", "wedges", ""), "30");
    EXPECT_EQ(Read(), "\xEF\xBB\xBF[options]\nwedges=30\n\xEF\xBB\xBF[Next]\nkey=v\n[Next]\nkey=w\n");
}

} // namespace ini_file_test
} // namespace kelto::test
