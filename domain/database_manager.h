#pragma once
// Brings the database up at start-up: the process-wide IO manager, the data
// folder (seeded from the shipped resources on the first run), the schema
// check and the version row.

#include <functional>
#include <memory>
#include <string>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/logging/user_folders.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/support/vers_info.h"
#include "domain/persistence/version.h"

namespace kelto {

class TRevision;

// Receives the texts a splash window shows while the schema is upgraded.
using TProgressCallback = std::function<void(const std::string&)>;

// Brings the schema of an open connection to programNumber.
using TSchemaCheck = std::function<void(TSqliteMgr& conn, int programNumber, const TProgressCallback& progress)>;

// The program's schema check: the step-by-step upgrade and the start-up
// fix-ups, with the options of the user's config.ini for a new option table.
TSchemaCheck StandardSchemaCheck();

struct TDataManagerOptions {
    // Holds kelto.db; seeded from ResourcesFolder when it does not exist.
    std::string DataFolder = kelto::DataFolder();
    // The shipped database files; only read, on the first run.
    std::string ResourcesFolder = ProgramFolder() + "/resources";
    // Gives the program's schema number (ProgramNumber).
    std::string FileVersion = TVersionInfo().FileVersion();
    // Empty: no splash window.
    TProgressCallback Progress;
    // Run on the open connection, before the version row is read; empty
    // runs no check.
    TSchemaCheck SchemaCheck = StandardSchemaCheck();
};

class TDataManager {
public:
    // Creates IOMgr, seeds the data folder, connects, checks the file with
    // SQLite's quick check, runs the schema check and reads the version row.
    // Raises TKeltoException when any step fails, naming the database file
    // and saying what to do; IOMgr is then null again. Only one data manager
    // may exist at a time.
    explicit TDataManager(TDataManagerOptions options = {});
    // Frees the version row and the IO manager; IOMgr becomes null.
    ~TDataManager();
    TDataManager(const TDataManager&) = delete;
    TDataManager& operator=(const TDataManager&) = delete;

    // The database's version row; null when the table holds none.
    TVersion* Version() const { return FVersion.get(); }
    const TDataManagerOptions& Options() const { return FOptions; }
    // <data folder>/kelto.db
    std::string DatabaseFileName() const;

    // The revision's wall list, then each wall with everything under it, in
    // list order.
    void LoadProjectRevision(TRevision* rev);

    template <class T>
    std::unique_ptr<T> QueryOne(const TSqlCondition& where) {
        return FIOMgr->QueryOne<T>(where);
    }

    // Makes dataFolder a copy of the content of resourcesFolder unless it
    // exists already (a link to a folder counts); an existing one without
    // kelto.db gets the shipped kelto.db and nothing else. The copy is made
    // beside it and renamed into place, so a failure leaves no data folder
    // behind; starts doing this at the same time take turns on a lock file
    // in the parent folder, and the later ones use what the first made.
    // Raises TKeltoException naming the path when resourcesFolder holds no
    // kelto.db (nothing is made then), when dataFolder exists but is not a
    // usable folder, when the disk has not enough space, or when the copy
    // fails.
    static void SeedDataFolder(const std::string& dataFolder, const std::string& resourcesFolder);

private:
    TDataManagerOptions FOptions;
    std::unique_ptr<TSqliteMgr> FIOMgr;
    std::unique_ptr<TVersion> FVersion;
};

} // namespace kelto
