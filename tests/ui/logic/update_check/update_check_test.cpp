#include "ui/logic/update_check/update_check.h"

#include <gtest/gtest.h>

using namespace kelto::ui;

TEST(UpdateCheckCall, ArgumentsAndInstallerName) {
    EXPECT_EQ(UpdateInstallerName(), "keltosetup.deb");
    EXPECT_EQ(UpdaterArguments("check"),
              (std::vector<std::string>{"/check", "/product=Kelto", "/installer=keltosetup.deb"}));
    EXPECT_EQ(UpdaterArguments("install"),
              (std::vector<std::string>{"/install", "/product=Kelto", "/installer=keltosetup.deb"}));
    EXPECT_EQ(DownloadFailedText(), "Unable to download installation file keltosetup.deb");
}

TEST(UpdateCheckCall, ExitCodes) {
    EXPECT_TRUE(CheckOffersUpdate(true, 1));
    for (int code : {0, 2, 99, 255, -1}) EXPECT_FALSE(CheckOffersUpdate(true, code)) << code;
    EXPECT_FALSE(CheckOffersUpdate(false, 1));

    EXPECT_EQ(InstallOutcome(true, 99), TInstallOutcome::DownloadFailed);
    EXPECT_EQ(InstallOutcome(false, 0), TInstallOutcome::DownloadFailed);
    EXPECT_EQ(InstallOutcome(true, 94), TInstallOutcome::TimedOut);
    EXPECT_EQ(InstallOutcome(true, 95), TInstallOutcome::SignatureFailed);
    EXPECT_EQ(InstallOutcome(true, 96), TInstallOutcome::ServerRefused);
    EXPECT_EQ(InstallOutcome(true, 97), TInstallOutcome::NoConnection);
    EXPECT_EQ(InstallOutcome(true, 98), TInstallOutcome::Canceled);
    for (int code : {0, 1, 2, 93, 100, 255}) EXPECT_EQ(InstallOutcome(true, code), TInstallOutcome::EndProgram) << code;
    EXPECT_EQ(InstallOutcomeText(TInstallOutcome::EndProgram), "");
}
