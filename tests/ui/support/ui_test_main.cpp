// One application object for every widget test, offscreen unless the
// caller chose a platform.

#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/services/progress_service.h"
#include "ui/support/error_policy.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    kelto::ui::TKeltoApplication app(argc, argv);
    kelto::ui::InstallStatusBarProgress();
    return RUN_ALL_TESTS();
}
