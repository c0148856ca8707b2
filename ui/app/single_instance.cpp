#include "ui/app/single_instance.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "domain/logging/local_io.h"
#include "domain/logging/user_folders.h"

namespace kelto::ui {

namespace {

constexpr const char* kLockName = "kelto.lock";

std::string CannotMake(const std::string& place, const std::string& reason) {
    return "Kelto cannot start: it keeps a lock file in the " + place +
           " so that it runs only once, and that file cannot be made there (" + reason +
           ").\r\nMake the folder writable or free space on its disk, then start Kelto again.";
}

std::string InTheWay(const std::string& place, const std::string& path, const std::string& what) {
    return "Kelto cannot start: it keeps a lock file in the " + place + " so that it runs only once, and " + path +
           " stands in its place (" + what + ").\r\nMove it away, then start Kelto again.";
}

// The account's name, else its number.
std::string OwnerName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name &&
        found->pw_name[0] != '\0')
        return found->pw_name;
    return "user id " + std::to_string(uid);
}

// A lock file that is there but closed to this user, as one start under
// another account (root with this user's home) leaves it: making the folder
// writable would change nothing. The folder is the user's, so the file can
// be deleted; only a Kelto still running under that account needs it.
std::string CannotOpen(const std::string& place, const std::string& path, uid_t owner, const std::string& reason) {
    std::string text = "Kelto cannot start: it keeps a lock file in the " + place +
                       " so that it runs only once, and it cannot open " + path + " (" + reason + "): ";
    if (owner != ::geteuid()) {
        const std::string name = OwnerName(owner);
        text += "the file belongs to " + name +
                ", and its permissions do not let you open it.\r\nClose any Kelto "
                "started as " +
                name + ", then delete the file (it holds nothing to keep) and start Kelto again.";
    } else {
        text += "its permissions do not let you open it.\r\nGive yourself read and write permission on the "
                "file, or delete it (it holds nothing to keep), then start Kelto again.";
    }
    return text;
}

// Who holds the lock, for a person who looks; the lock itself is the
// system's, not the text.
void WriteOwner(int fd) {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    if (::ftruncate(fd, 0) != 0) return;
    // A full disk or a read-only file leaves the text out, not the lock.
    (void)WriteAll(fd, std::to_string(::getpid()) + "\nKelto\n" + host + "\n");
}

bool SameFile(int a, int b) {
    struct stat sa {
    }, sb{};
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

TSingleInstance::~TSingleInstance() { Release(); }

int TSingleInstance::Open(const char* path, int flags) const {
    return FOpen ? FOpen(path, flags) : ::open(path, flags, 0644);
}

void TSingleInstance::Release() {
    for (const int fd : FFds) ::close(fd);
    FFds.clear();
}

bool TSingleInstance::Acquire() {
    Release();
    FErrorMsg.clear();
    // The settings folder first: a second start of the same user is told
    // so before anything is made for its data.
    TTake take = Take(AppDataFolder(), "settings folder " + AppDataFolder());
    // Two starts with their own settings but one data folder would work on
    // one database: the folder that holds the data folder is locked too.
    if (take == TTake::Taken) {
        const std::string folder = std::filesystem::path(DataFolder()).parent_path().string();
        take = Take(folder, "folder " + folder + ", which holds its data folder,");
    }
    if (take == TTake::Taken) return true;
    if (take == TTake::Held) FErrorMsg = kAlreadyRunning;
    Release();
    return false;
}

TSingleInstance::TTake TSingleInstance::Take(const std::string& folder, const std::string& place) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        FErrorMsg = CannotMake(place, ec.message());
        return TTake::Refused;
    }
    const std::string path = folder + "/" + kLockName;
    // Not through a link, and never waiting on a pipe put in its place.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = Open(path.c_str(), O_RDWR | O_CREAT | kFlags);
    int error = fd < 0 ? errno : 0;
    if (fd < 0 && (error == EACCES || error == EPERM || error == EROFS)) {
        // A lock file left in a folder made read-only since: holding the
        // lock needs no writing.
        fd = Open(path.c_str(), O_RDONLY | kFlags);
        // A file closed to this user, also on a read-only disk.
        if (fd < 0 && (errno == EACCES || errno == EPERM)) error = errno;
    }
    if (fd < 0) {
        struct stat there {};
        if ((error == EACCES || error == EPERM) && ::lstat(path.c_str(), &there) == 0 && S_ISREG(there.st_mode)) {
            FErrorMsg = CannotOpen(place, path, there.st_uid, std::strerror(error));
        } else if (error == ELOOP) {
            FErrorMsg = InTheWay(place, path, "a symbolic link");
        } else if (error == EISDIR) {
            FErrorMsg = InTheWay(place, path, "a folder");
        } else {
            FErrorMsg = CannotMake(place, std::strerror(error));
        }
        return TTake::Refused;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        FErrorMsg = InTheWay(place, path, S_ISDIR(st.st_mode) ? "a folder" : "not a plain file");
        return TTake::Refused;
    }
    // Both folders may be one: the lock this process holds already counts.
    for (const int held : FFds) {
        if (SameFile(fd, held)) {
            ::close(fd);
            return TTake::Taken;
        }
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return TTake::Held;
        FErrorMsg = CannotMake(place, std::strerror(error));
        return TTake::Refused;
    }
    WriteOwner(fd);
    FFds.push_back(fd);
    return TTake::Taken;
}

} // namespace kelto::ui
