#include "ui/logic/update_check/update_check.h"

#include <cctype>

#ifndef KELTO_INSTALLER_SUFFIX
#define KELTO_INSTALLER_SUFFIX ".deb"
#endif

namespace kelto::ui {

std::string UpdateInstallerName() {
    std::string name = kUpdateProduct;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + "setup" + KELTO_INSTALLER_SUFFIX;
}

std::vector<std::string> UpdaterArguments(const std::string& mode) {
    return {"/" + mode, std::string("/product=") + kUpdateProduct, "/installer=" + UpdateInstallerName()};
}

std::string DownloadFailedText() { return "Unable to download installation file " + UpdateInstallerName(); }

bool CheckOffersUpdate(bool exitedNormally, int exitCode) { return exitedNormally && exitCode == 1; }

TInstallOutcome InstallOutcome(bool exitedNormally, int exitCode) {
    if (!exitedNormally || exitCode == 99) return TInstallOutcome::DownloadFailed;
    return TInstallOutcome::EndProgram;
}

} // namespace kelto::ui
