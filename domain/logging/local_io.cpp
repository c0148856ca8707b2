#include "domain/logging/local_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>

namespace kelto {

namespace {

std::atomic<TWriteCall> gWriteCall{&::write};

// Closes the new file and removes it, keeping the errno that made it fail.
int Abandon(int fd, const std::string& temp, int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return error;
}

// Makes a rename durable; the rename itself has happened either way, so a
// folder that cannot be synced is not reported as a failed write.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::string LocalTimeText(char separator) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return "0000-00-00" + std::string(1, separator) + "00:00:00";
    // Integers only: unaffected by the process locale.
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, separator, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// From /proc rather than through umask(2): setting the mask to read it would
// leave a moment in which another thread creates files under the wrong mask.
mode_t CurrentUmask() {
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char row[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(row, sizeof row, f)) found = std::sscanf(row, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found) return static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

TWriteCall SetReplaceFileWriteCall(TWriteCall call) { return gWriteCall.exchange(call ? call : &::write); }

int ReplaceFile(const std::string& path, std::string_view bytes) {
    if (path.empty() || path.back() == '/') return EISDIR;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    // lstat, not stat: a link at path is replaced by a plain new file, so the
    // mode of whatever it points at must not carry over.
    struct stat existing {};
    const bool replacesFile = ::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    const mode_t mode = replacesFile ? (existing.st_mode & 0777) : (0666 & ~CurrentUmask());

    // Hidden and unique, in the same folder so that the rename stays on one
    // file system.
    std::string temp = (slash == std::string::npos ? std::string() : folder + "/") + "." + name + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    // mkstemp makes the file private.
    if (::fchmod(fd, mode) != 0) return Abandon(fd, temp, errno);
    const TWriteCall write = gWriteCall.load();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Abandon(fd, temp, errno);
        if (n == 0) return Abandon(fd, temp, ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return Abandon(fd, temp, errno);
    const int closed = ::close(fd);
    if (closed != 0) return Abandon(-1, temp, errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return Abandon(-1, temp, errno);
    SyncFolder(folder);
    return 0;
}

} // namespace kelto
