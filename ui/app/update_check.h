#pragma once
// The start-up update check: runs the updater, offers the update, and tells
// whether an installer was opened so that the program must end now.

#include <QString>

#include "ui/logic/update_check/update_check.h"

namespace kelto::ui {

class IUpdatePrompt;

// The updater beside the running program.
QString DefaultUpdaterPath();

// true: an installer is open and the program ends before its window shows.
// Each run is bounded (checkLimitMs, installLimitMs); a run still going then
// is stopped and start-up goes on. The splash says that updates are being
// checked, and is hidden before the question or any box of the check.
bool CheckForUpdate(const QString& updaterPath, IUpdatePrompt& prompt, int checkLimitMs = kCheckWaitMs,
                    int installLimitMs = kInstallWaitMs);

} // namespace kelto::ui
