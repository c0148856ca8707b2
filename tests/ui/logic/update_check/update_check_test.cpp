/*
 * Checks how the updater is called and how its exit codes are read. It covers the arguments passed
 * for a check or an install and the installer name they carry. It also covers which exit codes
 * offer an update, and which outcome and message each install exit code gives.
 */
#include "ui/logic/update_check/update_check.h"

#include <gtest/gtest.h>

namespace kelto::test {
namespace update_check_test {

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
    // With the first argument true, only code 1 among these offers an update; 0, 2, 99, 255 and -1
    // do not.
    for (int code : {0, 2, 99, 255, -1}) EXPECT_FALSE(CheckOffersUpdate(true, code)) << code;
    EXPECT_FALSE(CheckOffersUpdate(false, 1));

    EXPECT_EQ(InstallOutcome(true, 99), TInstallOutcome::DownloadFailed);
    // With the first argument false, the outcome is DownloadFailed whatever the code, the same as
    // code 99 when it is true.
    EXPECT_EQ(InstallOutcome(false, 0), TInstallOutcome::DownloadFailed);
    EXPECT_EQ(InstallOutcome(true, 94), TInstallOutcome::TimedOut);
    EXPECT_EQ(InstallOutcome(true, 95), TInstallOutcome::SignatureFailed);
    EXPECT_EQ(InstallOutcome(true, 96), TInstallOutcome::ServerRefused);
    EXPECT_EQ(InstallOutcome(true, 97), TInstallOutcome::NoConnection);
    EXPECT_EQ(InstallOutcome(true, 98), TInstallOutcome::Canceled);
    // A download cut off part way was once told as a server that could not
    // be reached.
    EXPECT_EQ(InstallOutcome(true, 93), TInstallOutcome::CutOff);
    EXPECT_EQ(InstallOutcomeText(TInstallOutcome::CutOff),
              "Unable to download installation file keltosetup.deb: the connection to the download server broke off "
              "before the download was complete. Nothing was installed. You will be asked again at the next start.");
    // Codes outside 93 to 99, such as 0, 1, 92 and 100, end the program, and that outcome has no
    // text to show.
    for (int code : {0, 1, 2, 92, 100, 255}) EXPECT_EQ(InstallOutcome(true, code), TInstallOutcome::EndProgram) << code;
    EXPECT_EQ(InstallOutcomeText(TInstallOutcome::EndProgram), "");
}

} // namespace update_check_test
} // namespace kelto::test
