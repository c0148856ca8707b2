#pragma once
// The main program's side of the update check: how the updater is called and
// what each of its exit codes means.

#include <string>
#include <vector>

namespace kelto::ui {

// The product word passed to the updater.
inline constexpr const char* kUpdateProduct = "Kelto";

// "keltosetup" followed by the package suffix of this build (".deb").
std::string UpdateInstallerName();

// mode is "check" or "install".
std::vector<std::string> UpdaterArguments(const std::string& mode);

// "Unable to download installation file keltosetup.deb".
std::string DownloadFailedText();

// Only a check that ended normally with 1 offers the update; anything else
// (not started, crashed, timed out, any other code) is "no update".
bool CheckOffersUpdate(bool exitedNormally, int exitCode);

enum class TInstallOutcome { EndProgram, DownloadFailed };
// 99, a crash or a failure to start: the download failed; otherwise an
// installer is open and the program ends.
TInstallOutcome InstallOutcome(bool exitedNormally, int exitCode);

} // namespace kelto::ui
