#include "ui/app/update_check.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include "domain/logging/logging.h"
#include "domain/logging/user_folders.h"
#include "ui/app/splash_form.h"
#include "ui/dialogs/product_update/product_update_form.h"
#include "ui/services/message_service.h"

namespace kelto::ui {

namespace {

QStringList Arguments(const std::string& mode) {
    QStringList list;
    for (const std::string& a : UpdaterArguments(mode)) list << QString::fromStdString(a);
    return list;
}

// Runs the updater and waits; false when it did not start, crashed or was
// still running at the limit. timedOut tells the last apart.
bool RunUpdater(const QString& path, const std::string& mode, int limitMs, int& exitCode, bool& timedOut) {
    timedOut = false;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(path, Arguments(mode));
    if (!process.waitForStarted()) {
        LogMessage("Updater not started: " + path.toStdString(), 0);
        return false;
    }
    if (!process.waitForFinished(limitMs)) {
        LogMessage("Updater " + mode + " run did not end within " + std::to_string(limitMs / 1000) + " s; stopped", 0);
        timedOut = true;
        // Asked to end first; its download has no name, so even a kill
        // leaves no part of it behind.
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        LogMessage("Updater " + mode + " run crashed", 0);
        return false;
    }
    exitCode = process.exitCode();
    return true;
}

// The splash stays on top of everything; no question or box of the check
// may open beneath it.
void HideSplash() {
    if (SplashForm) SplashForm->hide();
}

} // namespace

QString DefaultUpdaterPath() {
    return QFileInfo(QString::fromStdString(ProgramFileName())).absolutePath() + "/qorversion";
}

bool CheckForUpdate(const QString& updaterPath, IUpdatePrompt& prompt, int checkLimitMs, int installLimitMs) {
    if (SplashForm) SplashForm->SetWaitMessage(kCheckingForUpdates);
    int code = 0;
    bool timedOut = false;
    const bool ended = RunUpdater(updaterPath, "check", checkLimitMs, code, timedOut);
    if (!CheckOffersUpdate(ended, code)) return false;
    HideSplash();
    if (!prompt.AskToUpdate()) return false;
    const bool installEnded = RunUpdater(updaterPath, "install", installLimitMs, code, timedOut);
    const TInstallOutcome outcome = timedOut ? TInstallOutcome::TimedOut : InstallOutcome(installEnded, code);
    if (outcome == TInstallOutcome::EndProgram) return true;
    TMessage box;
    box.Kind = outcome == TInstallOutcome::DownloadFailed || outcome == TInstallOutcome::Canceled
                   ? TMsgKind::Information
                   : TMsgKind::Warning;
    box.Text = InstallOutcomeText(outcome);
    ShowMessage(box);
    return false;
}

} // namespace kelto::ui
