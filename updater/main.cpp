// qorversion: asks the download server for the current build (/check),
// records it (/update), or downloads and opens the installer (/install).
// It answers only through its exit code.

#include <QApplication>
#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

#include "domain/logging/logging.h"
#include "updater/progress_form.h"
#include "updater/qor_version.h"

using namespace kelto;
using namespace kelto::updater;

int main(int argc, char** argv) {
    TUpdaterParams params;
    try {
        InitLogging(argc, argv);
        params = ParseParams(std::vector<std::string>(argv + 1, argv + argc));
        if (!params.Complete()) return kExitBadCommandLine;
        if (params.Mode != TOpMode::Install) {
            QCoreApplication app(argc, argv);
            return TQorVersion(params).Process();
        }
        QApplication app(argc, argv);
        TQorVersionMainForm form;
        TQorVersionOptions options;
        options.Progress = [&form](qint64 received, qint64 total) { form.HttpWork(received, total); };
        TQorVersion updater(params, std::move(options));
        form.OnCancel([&updater] { updater.Cancel(); });
        form.show();
        return updater.Process();
    } catch (...) {
        LogMessage("Updater: unexpected failure", 0);
    }
    return params.Mode == TOpMode::Install ? kExitInstallFailed : kExitFailed;
}
