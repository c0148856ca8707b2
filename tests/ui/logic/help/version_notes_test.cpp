// The version notes layout: headings of this program's and all products'
// sections, bullets up to the next tag, other sections skipped.

#include <gtest/gtest.h>

#include "ui/logic/help/version_notes.h"

namespace kelto::ui {
namespace version_notes_test {

TStyledRun Title(const std::string& t) { return {t + "\r\n", 18, kNavy}; }
TStyledRun Heading(const std::string& v) { return {"\r\nVersion " + v + "\r\n", 12, kGreen}; }
TStyledRun Note(const std::string& n) { return {"\u25E6\t" + n + "\r\n", 10, kBlack}; }

TEST(VersionNotes, LaysOutSectionsByTheirTags) {
    struct TCase {
        std::vector<std::string> Lines;
        std::vector<TStyledRun> Runs;
    };
    const TCase cases[] = {
        // a program section, then another product's section that is skipped
        {{"Notes", "[KELTO] 6.21.0", "Fixed A", "", "Fixed B", "[OTHER] 1.0", "Not ours", "[ALL] 2.0", "Shared"},
         {Title("Notes"), Heading("6.21.0"), Note("Fixed A"), Note("Fixed B"), Heading("2.0"), Note("Shared")}},
        // "[ALL]" loses only its own five characters
        {{"T", "[ALL]5.1", "x"}, {Title("T"), Heading("5.1"), Note("x")}},
        // a header without a version: no heading, notes all the same
        {{"T", "[KELTO]   ", "y"}, {Title("T"), Note("y")}},
        // a last line that is a header writes its heading once
        {{"T", "[KELTO] 7"}, {Title("T"), Heading("7")}},
        // a header directly after the notes is read as a header
        {{"T", "[KELTO] 1", "a", "[KELTO] 2", "b"}, {Title("T"), Heading("1"), Note("a"), Heading("2"), Note("b")}},
        {{"Only a title"}, {Title("Only a title")}},
        {{}, {}},
    };
    for (const TCase& c : cases) EXPECT_EQ(VersionNoteRuns(c.Lines), c.Runs);
}

TEST(VersionNotes, ReadsLinesOrNothingForAMissingFile) {
    EXPECT_FALSE(ReadTextLines("/nonexistent-kelto-folder/readme.txt"));
}

} // namespace version_notes_test
} // namespace kelto::ui
