#include "domain/support/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

#include "domain/logging/local_io.h"

namespace kelto {

namespace {

std::atomic<TWriteCall> gWriteCall{&::write};
std::atomic<TRenameCall> gRenameCall{&::rename};
std::atomic<TAccessCall> gAccessCall{&::faccessat};

// A waiting write is named "." + target + kTempMarker + six letters or
// digits (mkstemp's alphabet). The marker keeps the pattern apart from
// hidden files of the user's own, such as ".report.pdf.backup".
constexpr std::string_view kTempMarker = ".kelto-";
constexpr std::size_t kRandomLength = 6;
constexpr std::string_view kRandomAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Tries at a fresh name when a name was taken meanwhile.
constexpr int kNameAttempts = 16;

// Makes a rename durable; the rename itself has happened either way, so a
// folder that cannot be synced is not reported as a failed write.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void CloseIfOpen(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

std::size_t NameLimit(const std::string& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

// FNV-1a: the same on every run, so a later write finds what a killed one
// left.
std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// The hidden name's start for name in folder. Project copies are named
// after client and project, so a target may use the folder's whole name
// limit: the stem is then cut where a character begins and the hash of the
// whole name added, so that two long names cut alike never share a pattern.
std::string TempPrefix(const std::string& folder, const std::string& name) {
    const std::size_t limit = NameLimit(folder);
    const std::size_t fixed = 1 + kTempMarker.size() + kRandomLength;
    if (name.size() + fixed <= limit) return "." + name + std::string(kTempMarker);
    char hash[24];
    std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(NameHash(name)));
    const std::size_t hashLength = std::strlen(hash);
    std::size_t cut = limit > fixed + hashLength ? std::min(limit - fixed - hashLength, name.size()) : 0;
    while (cut > 0 && cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return "." + name.substr(0, cut) + hash + std::string(kTempMarker);
}

bool IsTempOf(std::string_view entry, std::string_view prefix) {
    if (entry.size() != prefix.size() + kRandomLength || !entry.starts_with(prefix)) return false;
    return entry.substr(prefix.size()).find_first_not_of(kRandomAlphabet) == std::string_view::npos;
}

std::string RandomName(const std::string& prefixPath) {
    unsigned char bytes[kRandomLength];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        std::random_device device;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
    }
    std::string name = prefixPath;
    for (const unsigned char b : bytes) name += kRandomAlphabet[b % kRandomAlphabet.size()];
    return name;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A write holds its hidden file locked until the file is renamed or removed,
// and the system drops the lock with the process: so an unlocked hidden file
// of a target's pattern is what a killed write left, and a locked one
// belongs to a write still running.
enum class TLock { Held, Lost, Unsupported };

TLock LockAsOwn(const std::string& path, int& lockFd) {
    lockFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (lockFd < 0) return errno == ENOENT ? TLock::Lost : TLock::Unsupported;
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        CloseIfOpen(lockFd);
        return error == EWOULDBLOCK ? TLock::Lost : TLock::Unsupported;
    }
    // A clean-up may have removed the name before the lock was taken.
    struct stat held {
    }, named{};
    if (::fstat(lockFd, &held) != 0 || ::lstat(path.c_str(), &named) != 0 || !SameFile(held, named)) {
        CloseIfOpen(lockFd);
        return TLock::Lost;
    }
    return TLock::Held;
}

// Removes the hidden files that killed writes of the same target left. Only
// regular files of this user that match the target's pattern exactly and
// that no running write holds; a failure to clean never fails the write.
void RemoveStaleTemps(const std::string& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(dir))
        if (IsTempOf(entry->d_name, prefix)) found.emplace_back(entry->d_name);
    for (const std::string& name : found) {
        const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(held, named))
            ::unlinkat(dirFd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Writes bytes into a new hidden file named from prefixPath, flushed to disk
// and closed, and keeps it locked through lockFd. On a failure nothing is
// left and the errno is returned.
int WriteTemp(const std::string& prefixPath, std::string_view bytes, mode_t mode, std::string& temp, int& lockFd) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temp = prefixPath + "XXXXXX";
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return errno;
        if (LockAsOwn(temp, lockFd) == TLock::Lost) {
            // Taken by a clean-up, which removes it.
            ::close(fd);
            continue;
        }
        const auto abandon = [&](int error) {
            if (fd >= 0) ::close(fd);
            ::unlink(temp.c_str());
            CloseIfOpen(lockFd);
            temp.clear();
            return error;
        };
        // mkstemp makes the file private.
        if (::fchmod(fd, mode) != 0) return abandon(errno);
        const TWriteCall write = gWriteCall.load();
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return abandon(errno);
            if (n == 0) return abandon(ENOSPC);
            done += static_cast<std::size_t>(n);
        }
        if (::fsync(fd) != 0) return abandon(errno);
        if (::close(fd) != 0) {
            const int error = errno;
            ::unlink(temp.c_str());
            CloseIfOpen(lockFd);
            temp.clear();
            return error;
        }
        return 0;
    }
    return EEXIST;
}

std::string ReadWhole(const std::string& path, int& error) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = errno;
        return bytes;
    }
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        bytes.append(block, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

// One target of a ReplaceFiles call on its way.
struct TPending {
    std::string Target;
    std::string Folder;
    std::string Prefix;     // the hidden name's start
    std::string PrefixPath; // the same with the target's folder
    struct stat Earlier {};
    bool Existed = false;
    mode_t Mode = 0;
    std::string Temp; // the new bytes, until renamed
    int TempLock = -1;
    std::string Backup; // the earlier file kept aside, or empty
    int BackupLock = -1;
    bool Renamed = false;
    // The earlier file could not be put back: its only copy stays aside.
    bool KeepBackup = false;
};

// Keeps the earlier file (or link) at a hidden name of the target's
// pattern, so that a later failure can put it back: a second link to it
// where the file system has links, else a copy.
int KeepAside(TPending& p) {
    const bool file = S_ISREG(p.Earlier.st_mode);
    if (!file && !S_ISLNK(p.Earlier.st_mode)) return 0;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = RandomName(p.PrefixPath);
        if (::link(p.Target.c_str(), name.c_str()) != 0) {
            if (errno == EEXIST) continue;
            break;
        }
        if (LockAsOwn(name, p.BackupLock) == TLock::Lost) continue;
        p.Backup = std::move(name);
        return 0;
    }
    if (file) {
        int error = 0;
        const std::string bytes = ReadWhole(p.Target, error);
        if (error) return error;
        return WriteTemp(p.PrefixPath, bytes, p.Earlier.st_mode & 0777, p.Backup, p.BackupLock);
    }
    std::string to(4096, '\0');
    const ssize_t length = ::readlink(p.Target.c_str(), to.data(), to.size());
    if (length < 0) return errno;
    to.resize(static_cast<std::size_t>(length));
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = RandomName(p.PrefixPath);
        if (::symlink(to.c_str(), name.c_str()) == 0) {
            p.Backup = std::move(name);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// Undoes the renames made before a failed one: each earlier file goes back,
// and a new file that had none before is removed.
void PutBack(std::vector<TPending>& pending) {
    for (auto p = pending.rbegin(); p != pending.rend(); ++p) {
        if (!p->Renamed) continue;
        if (!p->Backup.empty()) {
            if (::rename(p->Backup.c_str(), p->Target.c_str()) == 0)
                p->Backup.clear();
            else
                p->KeepBackup = true;
        } else if (!p->Existed) {
            ::unlink(p->Target.c_str());
        }
    }
}

// Removes what is left beside the targets and lets go of the locks.
void Finish(std::vector<TPending>& pending) {
    for (TPending& p : pending) {
        if (!p.Temp.empty() && !p.Renamed) ::unlink(p.Temp.c_str());
        if (!p.Backup.empty() && !p.KeepBackup) ::unlink(p.Backup.c_str());
        CloseIfOpen(p.TempLock);
        CloseIfOpen(p.BackupLock);
    }
}

void SyncFolders(const std::vector<TPending>& pending) {
    std::vector<std::string> done;
    for (const TPending& p : pending) {
        if (std::find(done.begin(), done.end(), p.Folder) != done.end()) continue;
        SyncFolder(p.Folder);
        done.push_back(p.Folder);
    }
}

} // namespace

TWriteCall SetReplaceFileWriteCall(TWriteCall call) { return gWriteCall.exchange(call ? call : &::write); }

TRenameCall SetReplaceFileRenameCall(TRenameCall call) { return gRenameCall.exchange(call ? call : &::rename); }

TAccessCall SetReplaceFileAccessCall(TAccessCall call) { return gAccessCall.exchange(call ? call : &::faccessat); }

int ReplaceFile(const std::string& path, std::string_view bytes) { return ReplaceFiles({{path, bytes}}).Error; }

TReplaceResult ReplaceFiles(const std::vector<TFileReplacement>& files) {
    std::vector<TPending> pending;
    pending.reserve(files.size());
    // Every target is checked before anything is written, so a refusal
    // changes nothing.
    for (const TFileReplacement& file : files) {
        const std::string& path = file.Path;
        if (path.empty() || path.back() == '/') return {EISDIR, path};
        TPending p;
        p.Target = path;
        const std::size_t slash = path.rfind('/');
        p.Folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        // Hidden and unique, in the same folder so that the rename stays on
        // one file system.
        p.Prefix = TempPrefix(p.Folder, name);
        p.PrefixPath = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + p.Prefix;
        // lstat, not stat: a link at path is replaced by a plain new file, so
        // the mode of whatever it points at must not carry over.
        p.Existed = ::lstat(path.c_str(), &p.Earlier) == 0;
        const bool replacesFile = p.Existed && S_ISREG(p.Earlier.st_mode);
        p.Mode = replacesFile ? (p.Earlier.st_mode & 0777) : (0666 & ~CurrentUmask());
        // The rename would go through, as it needs only the folder: a file
        // the user made read-only is refused here, as the user meant it.
        if (replacesFile && gAccessCall.load()(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
            return {errno ? errno : EACCES, path};
        pending.push_back(std::move(p));
    }
    for (const TPending& p : pending) RemoveStaleTemps(p.Folder, p.Prefix);

    const auto fail = [&pending](int error, const std::string& path) {
        Finish(pending);
        return TReplaceResult{error, path};
    };
    for (std::size_t i = 0; i < pending.size(); ++i) {
        TPending& p = pending[i];
        if (const int error = WriteTemp(p.PrefixPath, files[i].Bytes, p.Mode, p.Temp, p.TempLock))
            return fail(error, p.Target);
    }
    // The last rename needs nothing kept: it either happens or not.
    for (std::size_t i = 0; i + 1 < pending.size(); ++i)
        if (pending[i].Existed)
            if (const int error = KeepAside(pending[i])) return fail(error, pending[i].Target);

    const TRenameCall rename = gRenameCall.load();
    for (TPending& p : pending) {
        if (rename(p.Temp.c_str(), p.Target.c_str()) != 0) {
            const int error = errno;
            PutBack(pending);
            SyncFolders(pending);
            return fail(error, p.Target);
        }
        p.Renamed = true;
    }
    Finish(pending);
    SyncFolders(pending);
    return {};
}

} // namespace kelto
