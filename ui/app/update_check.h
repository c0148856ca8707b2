#pragma once
// The start-up update check: runs the updater, offers the update, and tells
// whether an installer was opened so that the program must end now.

#include <QString>

namespace kelto::ui {

class IUpdatePrompt;

// The updater beside the running program.
QString DefaultUpdaterPath();

// true: an installer is open and the program ends before its window shows.
// checkLimitMs bounds the check run; a run still going then is killed.
bool CheckForUpdate(const QString& updaterPath, IUpdatePrompt& prompt, int checkLimitMs = 30000);

} // namespace kelto::ui
