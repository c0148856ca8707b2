#include "ui/app/single_instance.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "domain/logging/local_io.h"
#include "domain/logging/user_folders.h"

namespace kelto::ui {

namespace {

// QLockFile says only that it could not make its file; doing what it does
// (create a file in the folder, write the owner into it) finds the system's
// reason: a read-only folder, a full disk, a folder that is not one.
std::string WhyNoFileCanBeMade(const std::string& folder) {
    std::string probe = folder + "/.kelto-lock-probe-XXXXXX";
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    int error = 0;
    errno = 0;
    if (!WriteAll(fd, std::to_string(::getpid()) + "\n"))
        error = errno ? errno : ENOSPC;
    else if (::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return error ? std::strerror(error) : "the lock file could not be written";
}

} // namespace

bool TSingleInstance::Acquire() {
    FErrorMsg.clear();
    const std::string folder = AppDataFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return CannotLock(folder, ec.message());
    FLock = std::make_unique<QLockFile>(QString::fromStdString(folder + "/kelto.lock"));
    // Only a dead owner makes a lock stale, never its age.
    FLock->setStaleLockTime(0);
    if (FLock->tryLock(0)) return true;
    if (FLock->error() == QLockFile::LockFailedError) {
        FErrorMsg = kAlreadyRunning;
        return false;
    }
    return CannotLock(folder, WhyNoFileCanBeMade(folder));
}

bool TSingleInstance::CannotLock(const std::string& folder, const std::string& reason) {
    FErrorMsg = "Kelto cannot start: it keeps a lock file in the settings folder " + folder +
                " so that it runs only once, and that file cannot be made there (" + reason +
                ").\r\nMake the folder writable or free space on its disk, then start Kelto again.";
    return false;
}

} // namespace kelto::ui
