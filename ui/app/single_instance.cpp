#include "ui/app/single_instance.h"

#include <filesystem>
#include <system_error>

#include "domain/logging/user_folders.h"

namespace kelto::ui {

bool TSingleInstance::Acquire() {
    const std::string folder = AppDataFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    FLock = std::make_unique<QLockFile>(QString::fromStdString(folder + "/kelto.lock"));
    // Only a dead owner makes a lock stale, never its age.
    FLock->setStaleLockTime(0);
    return FLock->tryLock(0);
}

} // namespace kelto::ui
