#include "domain/database_manager.h"

#include "domain/persistence/child_lists.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "domain/db_version.h"
#include "domain/support/ini_file.h"
#include "domain/project/revision.h"
#include "domain/support/sh_file_op.h"
#include "domain/support/srw_const.h"
#include "domain/project/wall.h"

namespace kelto {

TSchemaCheck StandardSchemaCheck() {
    return [](TSqliteMgr& conn, int programNumber, const TProgressCallback& progress) {
        const TIniFile config(AppDataFolder() + "/config.ini");
        TVersionMgr::CheckVersion(conn, programNumber, progress,
                                  [&config](const std::string& key, const std::string& def) {
                                      return config.ReadString("options", key, def);
                                  });
    };
}

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& path, std::error_code ec) {
    throw TKeltoException(what + " " + path.string() + ": " + ec.message());
}

std::error_code LastError() { return {errno, std::generic_category()}; }

// "Data/" names the folder "Data": its siblings are found beside it.
fs::path WithoutTrailingSeparator(const std::string& text) {
    fs::path path(text);
    while (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return path;
}

// Returns true when dataFolder is a usable folder already; false when it
// does not exist. Anything else under that name is left alone and refused.
bool DataFolderExists(const fs::path& data) {
    std::error_code ec;
    const fs::file_status own = fs::symlink_status(data, ec);
    if (own.type() == fs::file_type::not_found) return false;
    if (ec) Fail("Cannot examine the data folder", data, ec);
    const fs::file_status target = fs::status(data, ec);
    if (fs::is_directory(target)) return true;
    if (fs::is_symlink(own) && target.type() == fs::file_type::not_found)
        throw TKeltoException("The data folder " + data.string() + " is a link to nothing");
    if (ec) Fail("Cannot examine the data folder", data, ec);
    throw TKeltoException("The data folder " + data.string() + " exists but is not a folder");
}

// A first run, or a data folder without kelto.db, starts from the shipped
// database: without it there is nothing to start from, and nothing is made.
void RequireShippedDatabase(const fs::path& resources) {
    const fs::path shipped = resources / kDatabaseFileName;
    const std::string prefix = "The shipped database " + shipped.string() + " is missing";
    const std::string remedy = ": reinstall Kelto.";
    std::error_code ec;
    const fs::file_status folder = fs::status(resources, ec);
    if (folder.type() == fs::file_type::not_found)
        throw TKeltoException(prefix + " (there is no folder " + resources.string() + ")" + remedy);
    if (ec) Fail("Cannot examine the database files folder", resources, ec);
    if (!fs::is_directory(folder))
        throw TKeltoException(prefix + " (" + resources.string() + " is not a folder)" + remedy);
    const fs::file_status file = fs::status(shipped, ec);
    if (file.type() == fs::file_type::not_found) throw TKeltoException(prefix + remedy);
    if (ec) Fail("Cannot examine the shipped database", shipped, ec);
    if (!fs::is_regular_file(file)) throw TKeltoException(prefix + " (it is not a file)" + remedy);
    const std::uintmax_t size = fs::file_size(shipped, ec);
    if (ec) Fail("Cannot examine the shipped database", shipped, ec);
    if (size == 0) throw TKeltoException("The shipped database " + shipped.string() + " is empty" + remedy);
}

// A dangling link or an unreadable entry counts as present: opening it then
// gives the error that names it.
bool HasDatabaseFile(const fs::path& data) {
    std::error_code ec;
    return fs::symlink_status(data / kDatabaseFileName, ec).type() != fs::file_type::not_found;
}

// The starts that seed or complete the data folder take turns on a lock file
// beside it, held until the copy is in place (released by the system also
// when the process dies). The file stays: removing it would let a waiting
// start lock a file no longer in the folder.
class TSeedLock {
public:
    explicit TSeedLock(const fs::path& file) {
        FFd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (FFd < 0) Fail("Cannot create the lock file", file, LastError());
        while (::flock(FFd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            const std::error_code error = LastError();
            ::close(FFd);
            Fail("Cannot lock", file, error);
        }
    }
    ~TSeedLock() { ::close(FFd); }
    TSeedLock(const TSeedLock&) = delete;
    TSeedLock& operator=(const TSeedLock&) = delete;

private:
    int FFd = -1;
};

fs::path SeedLockFile(const fs::path& data) {
    const fs::path parent = data.has_parent_path() ? data.parent_path() : fs::path(".");
    return parent / ("." + data.filename().string() + ".lock");
}

// Leftovers of a seed that was cut off (power loss, killed process). Called
// with the seed lock held, so no live start is filling any of them.
void RemoveStaleEntries(const fs::path& folder, const std::string& prefix) {
    std::error_code ec;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().filename().string().starts_with(prefix)) stale.push_back(it->path());
    if (ec) Fail("Cannot read the folder", folder, ec);
    for (const fs::path& path : stale) {
        fs::remove_all(path, ec);
        if (ec) Fail("Cannot remove the unfinished copy", path, ec);
    }
}

std::uintmax_t FreeBytes(const fs::path& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) return std::numeric_limits<std::uintmax_t>::max();
    return static_cast<std::uintmax_t>(info.f_bavail) * info.f_frsize;
}

std::uintmax_t BytesBelow(const fs::path& path) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return fs::file_size(path, ec);
    std::uintmax_t total = 0;
    for (fs::recursive_directory_iterator it(path, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) total += it->file_size(sizeError);
    }
    return total;
}

std::string NotEnoughSpace(const fs::path& folder, std::uintmax_t needed, std::uintmax_t free) {
    return "there is not enough space on the disk for " + folder.string() + " (" + std::to_string(needed) +
           " bytes needed, " + std::to_string(free) + " free): free some space, then start again";
}

// A write that fails on a full disk may report an input/output error rather
// than ENOSPC; the free space after the failure tells.
bool OutOfSpace(const std::exception& e, const fs::path& folder, std::uintmax_t needed) {
    const std::string text = e.what();
    for (const int code : {ENOSPC, EDQUOT})
        if (text.find(std::generic_category().message(code)) != std::string::npos) return true;
    return FreeBytes(folder) < needed;
}

void Sync(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail("Cannot open", path, LastError());
    const bool ok = ::fsync(fd) == 0;
    const std::error_code error = LastError();
    ::close(fd);
    if (!ok) Fail("Cannot write", path, error);
}

// Installed resources may be read-only, and the user must be able to change
// the database. Everything is flushed to disk before the rename makes the
// copy visible, so a power loss cannot leave a data folder of empty files.
void MakeWritableAndDurable(const fs::path& folder) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::file_status status = it->symlink_status(ec);
        if (ec) break;
        if (fs::is_symlink(status)) continue;
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
        if (ec) Fail("Cannot make writable", it->path(), ec);
        if (fs::is_regular_file(status) || fs::is_directory(status)) Sync(it->path());
    }
    if (ec) Fail("Cannot read the folder", folder, ec);
    Sync(folder);
}

// Never replaces what appeared meanwhile, also not an empty folder. Returns
// false when to exists already (the caller then uses it).
bool RenameIntoPlace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS) Fail("Cannot rename " + from.string() + " to", to, LastError());
    // The file system cannot refuse to replace: check first instead.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) return false;
    fs::rename(from, to, ec);
    if (ec) Fail("Cannot rename " + from.string() + " to", to, ec);
    return true;
}

// Puts a writable copy of the shipped database into an existing data folder
// that has none; nothing else in the folder is touched.
void CopyDatabaseInto(const fs::path& data, const fs::path& shipped) {
    const fs::path target = data / kDatabaseFileName;
    // A journal left without its database belongs to other data: SQLite would
    // play it back into the fresh copy.
    for (const char* suffix : {"-journal", "-wal"}) {
        const fs::path leftover = data / (std::string(kDatabaseFileName) + suffix);
        std::error_code ec;
        if (fs::symlink_status(leftover, ec).type() != fs::file_type::not_found)
            throw TKeltoException("The data folder " + data.string() + " holds " + leftover.filename().string() +
                                  " but no " + kDatabaseFileName + ": restore " + kDatabaseFileName +
                                  " from a backup, or remove the data folder to start again from the shipped "
                                  "database");
    }
    const std::string partialPrefix = "." + std::string(kDatabaseFileName) + ".partial-";
    RemoveStaleEntries(data, partialPrefix);
    const std::uintmax_t needed = BytesBelow(shipped);
    if (FreeBytes(data) < needed) throw TKeltoException(NotEnoughSpace(data, needed, FreeBytes(data)));

    std::string name = (data / (partialPrefix + "XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) Fail("Cannot create a file like", name, LastError());
    ::close(fd);
    const fs::path partial = name;
    try {
        std::error_code ec;
        fs::copy_file(shipped, partial, fs::copy_options::overwrite_existing, ec);
        if (ec) Fail("Cannot copy " + shipped.string() + " to", partial, ec);
        fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        if (ec) Fail("Cannot make writable", partial, ec);
        Sync(partial);
        if (!RenameIntoPlace(partial, target)) fs::remove(partial, ec);
        Sync(data);
    } catch (const std::exception& e) {
        const bool full = OutOfSpace(e, data, needed);
        std::error_code ignored;
        fs::remove(partial, ignored);
        if (full) throw TKeltoException(NotEnoughSpace(data, needed, FreeBytes(data)));
        throw;
    }
}

} // namespace

void TDataManager::SeedDataFolder(const std::string& dataFolder, const std::string& resourcesFolder) {
    const fs::path data = WithoutTrailingSeparator(dataFolder);
    const fs::path resources = WithoutTrailingSeparator(resourcesFolder);
    // The usual start: the folder and its database are there; no lock.
    if (DataFolderExists(data) && HasDatabaseFile(data)) return;
    RequireShippedDatabase(resources);
    const fs::path shipped = resources / kDatabaseFileName;

    const fs::path parent = data.has_parent_path() ? data.parent_path() : fs::path(".");
    const std::string partialPrefix = data.filename().string() + ".partial-";
    fs::path partial;
    std::uintmax_t needed = 0;
    bool completing = false;
    try {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) Fail("Cannot create the folder", parent, ec);
        const TSeedLock lock(SeedLockFile(data));

        // Another start may have made or completed it while this one waited.
        if (DataFolderExists(data)) {
            completing = true;
            if (!HasDatabaseFile(data)) CopyDatabaseInto(data, shipped);
            return;
        }
        RemoveStaleEntries(parent, partialPrefix);
        needed = BytesBelow(resources);
        if (FreeBytes(parent) < needed) throw TKeltoException(NotEnoughSpace(parent, needed, FreeBytes(parent)));

        // A sibling, so that the final rename stays on one file system.
        std::string name = (parent / (partialPrefix + "XXXXXX")).string();
        if (!::mkdtemp(name.data())) Fail("Cannot create a folder like", name, LastError());
        partial = name;

        TShellFileOp copy;
        copy.Animate = false;
        copy.NoConfirmation = true;
        copy.AutoMakeDir = true;
        copy.AddTarget((resources / "*").string());
        copy.CopyFiles(partial.string());

        MakeWritableAndDurable(partial);
        if (RenameIntoPlace(partial, data)) {
            partial.clear();
            Sync(parent);
        } else {
            // Made meanwhile by something that does not take the lock: use it.
            fs::remove_all(partial, ec);
            partial.clear();
            if (!HasDatabaseFile(data)) CopyDatabaseInto(data, shipped);
        }
    } catch (const std::exception& e) {
        const bool full = !partial.empty() && OutOfSpace(e, parent, needed);
        if (!partial.empty()) {
            std::error_code ignored;
            fs::remove_all(partial, ignored);
        }
        const std::string reason = full ? NotEnoughSpace(parent, needed, FreeBytes(parent)) : e.what();
        if (completing)
            throw TKeltoException("Cannot copy the shipped database " + shipped.string() + " into the data folder " +
                                  data.string() + ": " + reason);
        throw TKeltoException("Cannot create the data folder " + data.string() + " from " + resources.string() + ": " +
                              reason);
    }
}

namespace {

// What the user can do about a database the start cannot use.
std::string Remedy(int code, const fs::path& data) {
    const std::string startAgain = "restore it from a backup, or remove the data folder " + data.string() +
                                   " to start again from the shipped database (what it holds is then lost)";
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "Another program is using it: close the other Kelto (or the tool that has it open), then start "
               "again.";
    case SQLITE_READONLY:
        return "It cannot be written: make the file and its folder writable for your user, then start again.";
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return "Make sure the file and its folder can be read and written by your user, then start again.";
    case SQLITE_FULL: return "There is not enough space on the disk: free some space, then start again.";
    case SQLITE_IOERR: return "The disk reported an error: check the disk; if the error stays, " + startAgain + ".";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return "The file is damaged: " + startAgain + ".";
    case SQLITE_ERROR: return "If the file was changed outside Kelto, " + startAgain + ".";
    default: return {};
    }
}

// A refusal that already names the file and says what to do.
class EStartRefused : public TKeltoException {
public:
    using TKeltoException::TKeltoException;
};

[[noreturn]] void FailStart(const std::string& file, const std::string& reason, const std::string& remedy) {
    std::string text = "Cannot open the database " + file + ": " + reason;
    if (!text.ends_with('.')) text += '.';
    if (!remedy.empty()) text += " " + remedy;
    throw EStartRefused(text);
}

// Damage in a table this start does not read would otherwise only show when
// that table is first loaded, perhaps in the middle of a save.
void RequireSoundDatabase(TSqliteMgr& conn, const std::string& file, const fs::path& data) {
    const std::string startAgain = "Restore it from a backup, or remove the data folder " + data.string() +
                                   " to start again from the shipped database.";
    const TIOValue verdict = conn.FirstValue("PRAGMA quick_check(1)");
    const auto* text = std::get_if<std::string>(&verdict);
    if (!text || *text != "ok") {
        std::string found = text ? *text : std::string("no answer");
        std::replace(found.begin(), found.end(), '\n', ' ');
        FailStart(file, "the file is damaged (" + found + ")", startAgain);
    }
    const TIOValue tables = conn.FirstValue("SELECT count(*) FROM sqlite_schema");
    if (const auto* count = std::get_if<std::int64_t>(&tables); count && *count == 0)
        FailStart(file, "the file is empty", startAgain);
}

} // namespace

TDataManager::TDataManager(TDataManagerOptions options) : FOptions(std::move(options)) {
    if (IOMgr) throw std::logic_error("A data manager exists already: there is one IO manager per process");
    FIOMgr = std::make_unique<TSqliteMgr>();
    IOMgr = FIOMgr.get();
    try {
        SeedDataFolder(FOptions.DataFolder, FOptions.ResourcesFolder);
        const std::string file = DatabaseFileName();
        const fs::path data = WithoutTrailingSeparator(FOptions.DataFolder);
        try {
            // Never raises: a database that cannot be opened fails at the
            // first statement, with the open error.
            FIOMgr->Connect(FOptions.DataFolder);
            RequireSoundDatabase(*FIOMgr, file, data);
            // Schema check and upgrade (TVersionMgr::CheckVersion): before anything reads a table.
            if (FOptions.SchemaCheck)
                FOptions.SchemaCheck(*FIOMgr, ProgramNumber(FOptions.FileVersion), FOptions.Progress);
            FVersion = FIOMgr->QueryOne<TVersion>(TSqlCondition());
        } catch (const EStartRefused&) {
            throw;
        } catch (const EDatabaseError& e) {
            FailStart(file, e.Message(), Remedy(e.Code(), data));
        } catch (const TKeltoException& e) {
            FailStart(file, e.what(), {});
        }
    } catch (...) {
        IOMgr = nullptr;
        throw;
    }
}

TDataManager::~TDataManager() {
    FVersion.reset();
    if (IOMgr == FIOMgr.get()) IOMgr = nullptr;
}

std::string TDataManager::DatabaseFileName() const {
    return (WithoutTrailingSeparator(FOptions.DataFolder) / kDatabaseFileName).string();
}

void TDataManager::LoadProjectRevision(TRevision* rev) {
    if (!rev) throw std::invalid_argument("LoadProjectRevision needs a revision");
    // What an opened revision reads from its rows is no change: marked, every
    // child would be written again by the first store of nothing, and under
    // another program's lock or on a full disk that store would fail.
    const TReadBackScope opened;
    rev->Load();
    for (const auto& wall : rev->Walls()) wall->Load();
}

} // namespace kelto
