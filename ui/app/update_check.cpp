#include "ui/app/update_check.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include "domain/logging/logging.h"
#include "domain/logging/user_folders.h"
#include "ui/dialogs/product_update/product_update_form.h"
#include "ui/logic/update_check/update_check.h"
#include "ui/services/message_service.h"

namespace kelto::ui {

namespace {

QStringList Arguments(const std::string& mode) {
    QStringList list;
    for (const std::string& a : UpdaterArguments(mode)) list << QString::fromStdString(a);
    return list;
}

// Runs the updater and waits; false when it did not start, crashed or was
// still running at the limit (then it is killed). limitMs < 0: no limit.
bool RunUpdater(const QString& path, const std::string& mode, int limitMs, int& exitCode) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(path, Arguments(mode));
    if (!process.waitForStarted()) {
        LogMessage("Updater not started: " + path.toStdString(), 0);
        return false;
    }
    if (!process.waitForFinished(limitMs)) {
        LogMessage("Updater " + mode + " run did not end in time; stopped", 0);
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        LogMessage("Updater " + mode + " run crashed", 0);
        return false;
    }
    exitCode = process.exitCode();
    return true;
}

} // namespace

QString DefaultUpdaterPath() {
    return QFileInfo(QString::fromStdString(ProgramFileName())).absolutePath() + "/qorversion";
}

bool CheckForUpdate(const QString& updaterPath, IUpdatePrompt& prompt, int checkLimitMs) {
    int code = 0;
    const bool ended = RunUpdater(updaterPath, "check", checkLimitMs, code);
    if (!CheckOffersUpdate(ended, code)) return false;
    if (!prompt.AskToUpdate()) return false;
    // The updater's own transfer time-outs bound the install run.
    const bool installEnded = RunUpdater(updaterPath, "install", -1, code);
    if (InstallOutcome(installEnded, code) == TInstallOutcome::DownloadFailed) {
        TMessage box;
        box.Text = DownloadFailedText();
        ShowMessage(box);
        return false;
    }
    return true;
}

} // namespace kelto::ui
