#include "domain/database_manager.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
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

void RequireResources(const fs::path& resources) {
    std::error_code ec;
    const fs::file_status status = fs::status(resources, ec);
    const std::string prefix = "The database files to start from are missing: ";
    if (status.type() == fs::file_type::not_found)
        throw TKeltoException(prefix + "there is no folder " + resources.string());
    if (ec) Fail("Cannot examine the database files folder", resources, ec);
    if (!fs::is_directory(status)) throw TKeltoException(prefix + resources.string() + " is not a folder");
    fs::directory_iterator it(resources, ec);
    if (ec) Fail("Cannot read the database files folder", resources, ec);
    if (it == fs::directory_iterator()) throw TKeltoException(prefix + "the folder " + resources.string() + " is empty");
}

// Leftovers of a seed that was cut off (power loss, killed process).
void RemoveStaleSiblings(const fs::path& parent, const std::string& prefix) {
    std::error_code ec;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(parent, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().filename().string().starts_with(prefix)) stale.push_back(it->path());
    if (ec) Fail("Cannot read the folder", parent, ec);
    for (const fs::path& path : stale) {
        fs::remove_all(path, ec);
        if (ec) Fail("Cannot remove the unfinished copy", path, ec);
    }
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

// Never replaces a Data that appeared meanwhile, also not an empty one.
void RenameIntoPlace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS) Fail("Cannot rename " + from.string() + " to", to, LastError());
    // The file system cannot refuse to replace: check first instead.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec)))
        Fail("Cannot rename " + from.string() + " to", to, std::make_error_code(std::errc::file_exists));
    fs::rename(from, to, ec);
    if (ec) Fail("Cannot rename " + from.string() + " to", to, ec);
}

} // namespace

void TDataManager::SeedDataFolder(const std::string& dataFolder, const std::string& resourcesFolder) {
    const fs::path data = WithoutTrailingSeparator(dataFolder);
    const fs::path resources = WithoutTrailingSeparator(resourcesFolder);
    if (DataFolderExists(data)) return;
    RequireResources(resources);

    const fs::path parent = data.has_parent_path() ? data.parent_path() : fs::path(".");
    const std::string partialPrefix = data.filename().string() + ".partial-";
    fs::path partial;
    try {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) Fail("Cannot create the folder", parent, ec);
        RemoveStaleSiblings(parent, partialPrefix);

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
        RenameIntoPlace(partial, data);
        partial.clear();
        Sync(parent);
    } catch (const std::exception& e) {
        if (!partial.empty()) {
            std::error_code ignored;
            fs::remove_all(partial, ignored);
        }
        throw TKeltoException("Cannot create the data folder " + data.string() + " from " + resources.string() +
                              ": " + e.what());
    }
}

TDataManager::TDataManager(TDataManagerOptions options) : FOptions(std::move(options)) {
    if (IOMgr) throw std::logic_error("A data manager exists already: there is one IO manager per process");
    FIOMgr = std::make_unique<TSqliteMgr>();
    IOMgr = FIOMgr.get();
    try {
        SeedDataFolder(FOptions.DataFolder, FOptions.ResourcesFolder);
        // Never raises: a database that cannot be opened fails at the first
        // statement, with the open error naming the file.
        FIOMgr->Connect(FOptions.DataFolder);
        // Schema check and upgrade (TVersionMgr::CheckVersion): before anything reads a table.
        if (FOptions.SchemaCheck) FOptions.SchemaCheck(*FIOMgr, ProgramNumber(FOptions.FileVersion), FOptions.Progress);
        FVersion = FIOMgr->QueryOne<TVersion>(TSqlCondition());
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
    rev->Load();
    for (const auto& wall : rev->Walls()) wall->Load();
}

} // namespace kelto
