#pragma once
// The main program's side of the update check: how the updater is called and
// what each of its exit codes means.

#include <string>
#include <vector>

namespace kelto::ui {

// The product word passed to the updater.
inline constexpr const char* kUpdateProduct = "Kelto";

// How long start-up waits for each run of the updater before it stops it and
// goes on. The install run limits its own download (at most four hours for
// the largest installer) and can be cancelled; this only bounds an updater
// that hangs.
inline constexpr int kCheckWaitMs = 30000;
inline constexpr int kInstallWaitMs = (4 * 60 + 15) * 60 * 1000;

// The splash text while the check runs.
inline constexpr const char* kCheckingForUpdates = "Checking for updates...";

// "keltosetup" followed by the package suffix of this build (".deb").
std::string UpdateInstallerName();

// mode is "check" or "install".
std::vector<std::string> UpdaterArguments(const std::string& mode);

// "Unable to download installation file keltosetup.deb".
std::string DownloadFailedText();

// Only a check that ended normally with 1 offers the update; anything else
// (not started, crashed, timed out, any other code) is "no update".
bool CheckOffersUpdate(bool exitedNormally, int exitCode);

enum class TInstallOutcome {
    EndProgram,
    DownloadFailed,
    NoConnection,
    CutOff,
    ServerRefused,
    SignatureFailed,
    Canceled,
    TimedOut
};
// 99, a crash or a failure to start: the download failed; 93 to 98: the
// failures the user can act on; otherwise an installer is open and the
// program ends.
TInstallOutcome InstallOutcome(bool exitedNormally, int exitCode);

// The box shown for an outcome that lets start-up go on; empty for
// EndProgram.
std::string InstallOutcomeText(TInstallOutcome outcome);

} // namespace kelto::ui
