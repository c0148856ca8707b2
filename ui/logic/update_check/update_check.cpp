/*
 * Builds the updater's installer file name and command-line arguments from kUpdateProduct, then
 * maps the updater process's exit status to a TInstallOutcome and its user message. The outcome
 * texts reuse DownloadFailedText as their lead-in.
 */
#include "ui/logic/update_check/update_check.h"

#include <cctype>

#ifndef KELTO_INSTALLER_SUFFIX
// The build may set its own suffix; without one the installer name ends in ".deb".
#define KELTO_INSTALLER_SUFFIX ".deb"
#endif

namespace kelto::ui {

// Lower-cases the product name and appends "setup" and the suffix, e.g. product "Abc" gives
// "abcsetup.deb".
std::string UpdateInstallerName() {
    std::string name = kUpdateProduct;
    // Going through unsigned char keeps std::tolower defined for negative char values.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + "setup" + KELTO_INSTALLER_SUFFIX;
}

// Mode "x" gives "/x" first, then the product and installer switches.
std::vector<std::string> UpdaterArguments(const std::string& mode) {
    return {"/" + mode, std::string("/product=") + kUpdateProduct, "/installer=" + UpdateInstallerName()};
}

std::string DownloadFailedText() { return "Unable to download installation file " + UpdateInstallerName(); }

// An abnormal exit or any code but 1 means no update offered.
bool CheckOffersUpdate(bool exitedNormally, int exitCode) { return exitedNormally && exitCode == 1; }

// An abnormal exit counts as a failed download; codes 93 to 99 are failures, and any other code, 0
// included, gives EndProgram.
TInstallOutcome InstallOutcome(bool exitedNormally, int exitCode) {
    if (!exitedNormally) return TInstallOutcome::DownloadFailed;
    switch (exitCode) {
    case 93: return TInstallOutcome::CutOff;
    case 94: return TInstallOutcome::TimedOut;
    case 95: return TInstallOutcome::SignatureFailed;
    case 96: return TInstallOutcome::ServerRefused;
    case 97: return TInstallOutcome::NoConnection;
    case 98: return TInstallOutcome::Canceled;
    case 99: return TInstallOutcome::DownloadFailed;
    default: return TInstallOutcome::EndProgram;
    }
}

std::string InstallOutcomeText(TInstallOutcome outcome) {
    const std::string file = UpdateInstallerName();
    const std::string again = " You will be asked again at the next start.";
    switch (outcome) {
    // EndProgram has no message, so the text is empty.
    case TInstallOutcome::EndProgram: return {};
    case TInstallOutcome::DownloadFailed: return DownloadFailedText();
    case TInstallOutcome::NoConnection:
        return DownloadFailedText() + ": the download server could not be reached. Check the network connection." +
               again;
    case TInstallOutcome::CutOff:
        return DownloadFailedText() +
               ": the connection to the download server broke off before the download was complete. Nothing was "
               "installed." +
               again;
    case TInstallOutcome::ServerRefused:
        return DownloadFailedText() + ": the download server refused the request. Try again later." + again;
    case TInstallOutcome::SignatureFailed:
        return "The update " + file +
               " failed its signature check, so it may have been changed on its way. Nothing was installed. If this "
               "happens again, please contact support.";
    case TInstallOutcome::Canceled: return "The download of " + file + " was cancelled. Nothing was installed." + again;
    case TInstallOutcome::TimedOut:
        return DownloadFailedText() + ": the download took too long and was stopped. Nothing was installed." + again;
    }
    // Reached only for a value outside the listed enumerators.
    return DownloadFailedText();
}

} // namespace kelto::ui
