// One application object for every widget test, offscreen unless the
// caller chose a platform. The offscreen platform gets two screens: a wide
// one where windows open, and beside it a 1024 x 768 one, the smallest
// screen the program is made for.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "ui/services/progress_service.h"
#include "ui/support/error_policy.h"

namespace kelto::test::ui_test_main {

// The platform reads its file while the application is built, and only then.
std::string WriteScreens() {
    std::string path = (std::filesystem::temp_directory_path() / "kelto-screens-XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0) return {};
    ::close(fd);
    std::ofstream(path) << R"({"screens": [)"
                           R"({"name": "Wide", "x": 0, "y": 0, "width": 1600, "height": 1200},)"
                           R"({"name": "XGA", "x": 1600, "y": 0, "width": 1024, "height": 768}]})";
    return path;
}

} // namespace kelto::test::ui_test_main

int main(int argc, char** argv) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::string screens;
    if (!platform || std::strcmp(platform, "offscreen") == 0) {
        screens = kelto::test::ui_test_main::WriteScreens();
        const std::string value = screens.empty() ? "offscreen" : "offscreen:configfile=" + screens;
        ::setenv("QT_QPA_PLATFORM", value.c_str(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    kelto::ui::TKeltoApplication app(argc, argv);
    if (!screens.empty()) {
        std::filesystem::remove(screens);
        // Programs a test starts get the plain platform.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    kelto::ui::InstallStatusBarProgress();
    return RUN_ALL_TESTS();
}
