// Every screen of kelto-shots, pages and dialogs, at the main window's own
// size: no label, button, group title or list header whose text is wider
// than its widget unless a tooltip shows it whole. The screens list their
// cut captions themselves; each line is one failure here.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace kelto::test {
namespace shot_captions_test {

TEST(ShotScreens, EveryCaptionFitsItsWidgetOrCarriesATooltip) {
    const std::string command = std::string("QT_QPA_PLATFORM=offscreen '") + KELTO_SHOTS + "' --captions '" +
                                ::testing::TempDir() + "shot_captions' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string line;
    int lines = 0;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        ++lines;
        if (line.find(" cut captions") == std::string::npos) ADD_FAILURE() << line;
        line.clear();
    }
    const int status = pclose(pipe);
    EXPECT_GT(lines, 0);
    // 1 only says that some caption was listed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "status " << status;
}

} // namespace shot_captions_test
} // namespace kelto::test
