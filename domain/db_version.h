#pragma once
// The schema version: the program's number, a fresh database at that number,
// and the step-by-step upgrade of older databases with the fix-ups that run
// at every start.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/support/vers_info.h"

namespace kelto {

class TSqliteMgr;

// Creates a new database file with every persisted class's table and one
// version row at programNumber, time-stamped now.
void CreateFreshDatabase(const std::string& path, int programNumber);

// Shows a progress text (the splash window); empty means nothing is shown.
using TUpgradeProgress = std::function<void(const std::string& text)>;

// Reads one value of section "options" of the settings file (config.ini):
// the value stored for key, or def when the file or the key is absent. The
// upgrade asks it only while it creates the Option table, once per key, in
// the order "verticalforces", "wedges", "entrypoints", "projectroot"; the
// default of "projectroot" is DocumentsFolder(). An empty source answers
// every key with its default. The data manager passes a reader of
// AppDataFolder()/config.ini.
using TOptionSource = std::function<std::string(const std::string& key, const std::string& def)>;

// What one CheckVersion did, for logging and tests.
struct TUpgradeTrail {
    int StoredVersion = 0;     // the number read from the version row (0 without one)
    std::vector<int> Steps;    // keys of the upgrade steps that ran, in order
    std::vector<int> Versions; // every number the schema passed through, stored first
};

// Brings a database of any older schema to the program's number, then applies
// the corrections that run at every start, and rewrites the version row.
class TVersionMgr {
public:
    // The whole check runs in one transaction on conn, which must be open:
    // when any statement fails, the error propagates and the database is
    // exactly as it was before. progress first receives "Updating database...".
    // A stored number above programNumber raises TKeltoException ("This
    // database was made by a newer version of Kelto (<n>). ...") before
    // anything is written.
    static TUpgradeTrail CheckVersion(TSqliteMgr& conn, int programNumber, const TUpgradeProgress& progress = {},
                                      const TOptionSource& options = {});

    TVersionMgr(TSqliteMgr& conn, int programNumber, TUpgradeProgress progress, TOptionSource options);

    // Runs the check inside the caller's transaction.
    void Upgrade();
    const TUpgradeTrail& Trail() const { return FTrail; }

    // True when table has no column of that name (letter case ignored).
    // A missing table raises TKeltoException naming it.
    bool FieldMissing(const std::string& table, const std::string& column);

    // Both also run on their own at every start.
    void EnsureSpacingCriteria();
    void ApplyFixups();
    // Sends to pending every panel holding a stored stability result that
    // was judged by a criterion of another analysis type than the panel's
    // own, where the wall has one of its own type, and deletes its stored
    // results.
    void PendMisjudgedStability();

    // Parts of the steps; public so that the step table can name them.
    void SeedOptions();
    void WidenFloatFields();
    void CreateTableWhenMissing(const std::string& table);
    void RemoveDuplicateCriteria();
    void Progress(const std::string& text) const;
    TSqliteMgr& Conn() { return FConn; }

private:
    void UpgradeStep();

    TSqliteMgr& FConn;
    int FDBVersion = 0;
    int FExVersion = 0;
    TUpgradeProgress FProgress;
    TOptionSource FOptions;
    TUpgradeTrail FTrail;
};

} // namespace kelto
