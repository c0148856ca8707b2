/*
 * Builds a wall's own copy of a reinforcement product, column by column, from a catalogue product,
 * from another wall's copy, or from a connection row. Every copy goes through CopyColumn, and
 * columns are found by name with ColumnIndex, so only the name tables here tie the schemas
 * together. CopyFrom with a product resolves the standard code first. It then copies the
 * same-named columns and the six code-dependent ones (the per-class ones for fill class 0), resets
 * SoilIndex, and last takes the connection values for the wall's facing unit. CopyFromForSoil can
 * afterwards swap the three per-class values for another fill class.
 */
#include "domain/project/wall_reinforcement.h"

#include <optional>
#include <stdexcept>

#include "domain/persistence/child_lists.h"
#include "domain/catalogue/connection.h"
#include "domain/project/project.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/support/srw_const.h"
#include "domain/srw_global_data.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/catalogue/standard.h"
#include "domain/project/wall.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto {

namespace {

// Order matters: the enum numbers columns from colCode = 1, so entry i is column i + 1, and
// WallRef must stay last for the loop in CopyFrom(const TBaseWallReinforcement&) to stop before
// it.
const TColumnDef kColumns[] = {
    {"Code", ioString},
    {"Name", ioString},
    {"Supplier", ioString},
    {"VersionDate", ioDate},
    {"ReadOnly", ioBoolean},
    {"SoilIndex", ioInteger},
    {"aaTlot", ioFloat},
    {"aaTlotReduction", ioFloat, 1.0},
    {"aaAlphaCorrection", ioFloat, 0.8},
    {"aaCreepReduction", ioFloat, 1.0},
    {"bsRFw", ioFloat},
    {"bsfs", ioFloat},
    {"auphiup", ioFloat, 1.0},
    {"auphirc", ioFloat, 0.5},
    {"auphiue", ioFloat, 0.91},
    {"auphirt", ioFloat, 0.9},
    {"auphirs", ioFloat, 0.7},
    {"auphirst", ioFloat, 1.0},
    {"auphiud", ioFloat, 0.8},
    {"auphislide", ioFloat, 0.8},
    {"auphiupull1", ioFloat, 0.8},
    {"auphiupull2", ioFloat, 0.75},
    {"auphiuconn", ioFloat, 0.75},
    {"MinConnectCapacity", ioFloat},
    {"MaxConnectCapacity", ioFloat},
    {"ConnectCapacity", ioFloat},
    {"LoadIP1", ioFloat},
    {"LoadIP2", ioFloat},
    {"ShearCapacity", ioFloat},
    {"ShearAngle", ioFloat},
    {"MaxShearCapacity", ioFloat},
    {"UserModified", ioBoolean},
    {"bsUseAtBase", ioBoolean},
    {"Tult", ioFloat},
    {"Creep", ioFloat},
    {"Durability", ioFloat},
    {"InstallDamage", ioFloat},
    {"SlidingCoeff", ioFloat},
    {"PulloutCoeff", ioFloat},
    {"UseMultiRFcrd", ioBoolean},
    {"RFcr60Y20C", ioFloat},
    {"RFcr60Y30C", ioFloat},
    {"RFcr120Y20C", ioFloat},
    {"RFcr120Y30C", ioFloat},
    {"RFd60Y", ioFloat},
    {"RFd120Y", ioFloat},
    {"WallRef", ioGUID},
};
// With 47 entries and colWallRef = 47 the count matches; this catches a column added to only one
// of the two lists, not two columns swapped.
static_assert(std::size(kColumns) == TBaseWallReinforcement::colWallRef);

// The copies name their columns; the names are looked up in the column
// tables so that a column moved in either table cannot shift a value into
// the wrong place.
int ColumnIndex(const TTableDef& table, std::string_view name) {
    // Indices are 1-based to match the col enum: "Name" at position 1 gives 2, which is colName. A
    // name missing from the table raises, so a misspelt entry fails on its first copy.
    for (std::size_t i = 0; i < table.Columns.size(); ++i)
        if (table.Columns[i].Name == name) return static_cast<int>(i) + 1;
    throw std::logic_error("No column " + std::string(name) + " in " + std::string(table.TableName()));
}

// Where each code keeps the six values a wall copy takes. The per-class
// columns are named by their prefix; fill class n reads the one ending n+1.
struct TCodeColumns {
    std::string_view Code;
    const char* Tult;
    const char* Creep;
    const char* Durability;
    const char* InstallDamage;
    const char* Sliding;
    const char* Pullout;
};

// BS 8006 has no durability column of its own: the chemical factor stands
// in for it. AS 4678 gives creep and durability as φrc and φud.
constexpr TCodeColumns kCodeColumns[] = {
    {StandardNCMA, "ncTult", "ncRFcr", "ncRFd", "ncRFid", "ncCds", "ncCi"},
    {StandardAASHTO, "aaTult", "aaRFcr", "aaRFd", "aaRFid", "aaCds", "aaCi"},
    {StandardBS, "bsTult", "bsRFcr", "bsRFch", "bsRFid", "bsCds", "bsCi"},
    {StandardAS, "auTult", "auphirc", "auphiud", "auphiri", "aukslide", "aukpull"},
};

// Unknown codes, the empty one included, give null; callers then skip every code-dependent column.
const TCodeColumns* FindCode(std::string_view code) {
    for (const TCodeColumns& columns : kCodeColumns)
        if (columns.Code == code) return &columns;
    return nullptr;
}

// Product columns copied under their own names, whatever the standard.
constexpr const char* kSameNamedColumns[] = {
    "Code",       "Name",       "Supplier",    "VersionDate", "ReadOnly",    "aaTlot",     "aaAlphaCorrection",
    "bsRFw",      "bsfs",       "auphiup",     "auphirc",     "auphiue",     "auphirt",    "auphirs",
    "auphirst",   "auphiud",    "auphislide",  "auphiupull1", "auphiupull2", "auphiuconn", "UseMultiRFcrd",
    "RFcr60Y20C", "RFcr60Y30C", "RFcr120Y20C", "RFcr120Y30C", "RFd60Y",      "RFd120Y",
};

// Connection column to wall reinforcement column.
struct TColumnPair {
    const char* From;
    const char* To;
};

// Only the last pair renames: the connection's CreepReduction lands in aaCreepReduction.
constexpr TColumnPair kConnectionColumns[] = {
    {"MinConnectCapacity", "MinConnectCapacity"},
    {"MaxConnectCapacity", "MaxConnectCapacity"},
    {"ConnectCapacity", "ConnectCapacity"},
    {"LoadIP1", "LoadIP1"},
    {"LoadIP2", "LoadIP2"},
    {"ShearCapacity", "ShearCapacity"},
    {"ShearAngle", "ShearAngle"},
    {"MaxShearCapacity", "MaxShearCapacity"},
    {"CreepReduction", "aaCreepReduction"},
};

struct TUnitIdentity {
    std::string Supplier;
    std::string Name;
};

// The catalogue identity of the wall's facing unit; nothing for a scratch
// copy with no wall, or a wall without a unit.
std::optional<TUnitIdentity> WallUnitIdentity(const TWall* awall) {
    if (!awall || !awall->WallSRWUnit()) return std::nullopt;
    return TUnitIdentity{awall->WallSRWUnit()->Supplier(), awall->WallSRWUnit()->Name()};
}

// Turns an empty code into an error, so the public CopyFrom and CopyFromForSoil raise before
// writing any column.
std::string RequiredStandardCode() {
    std::string code = CurrentStandardCode();
    if (code.empty()) throw TKeltoException("The current project has no design standard");
    return code;
}

} // namespace

// A project with no standard object gives ""; so does a standard whose Code is empty, and callers
// cannot tell the two apart.
std::string CurrentStandardCode() {
    const TProject* project = SRWGlobalData().CurrentProject();
    if (!project) throw TKeltoException("There is no current project");
    return project->Standard() ? project->Standard()->Code() : std::string();
}

const TTableDef TBaseWallReinforcement::TableDef{"TWallReinforcement", kColumns, &CreateObject<TWallReinforcement>};

void TBaseWallReinforcement::SetWall(TWall* v) { AssignReference(FWall, v, colWallRef); }

void TBaseWallReinforcement::CopyColumn(const TLmDomain& source, int sourceCol, int col) {
    const TIOField& from = source.Field(static_cast<std::size_t>(sourceCol));
    // Both indices are 1-based column numbers, as ColumnIndex and the col enum give them.
    const TIOType kind = Field(static_cast<std::size_t>(col)).IOType();
    // A kind mismatch would read as the empty value and copy a silent zero.
    if (from.IOType() != kind)
        throw std::logic_error(std::string("Column kinds differ: ") + from.Name() + " to " +
                               Field(static_cast<std::size_t>(col)).Name());
    // Dates and time stamps travel as floats and memos as strings; any other kind raises rather
    // than being skipped.
    switch (kind) {
    case ioString:
    case ioMemo: SetString(col, from.AsString()); break;
    case ioGUID: SetGuid(col, from.AsString()); break;
    case ioInteger: SetInteger(col, from.AsInteger()); break;
    case ioBoolean: SetBoolean(col, from.AsBoolean()); break;
    case ioFloat:
    case ioDate:
    case ioTimeStamp: SetFloat(col, from.AsFloat()); break;
    default: throw std::logic_error(std::string("Column kind not copied: ") + from.Name());
    }
}

TWallReinforcement::TWallReinforcement(TWall* awall) { SetWall(awall); }

void TWallReinforcement::Save() { IOMgr->Save(*this); }

void TWallReinforcement::CopyFrom(TBaseReinforcement& rein) {
    // Resolved before anything is copied, so a missing project or standard leaves this copy
    // unchanged.
    const std::string code = RequiredStandardCode();
    CopyFrom(rein, code, SRWGlobalData().SRWUnits());
}

void TWallReinforcement::CopyFrom(TBaseReinforcement& rein, const std::string& code,
                                  const TObjectList<TSRWUnit>& units) {
    const TTableDef& product = TBaseReinforcement::TableDef;
    // A name missing from either table raises here midway, leaving the columns before it already
    // copied.
    for (const char* name : kSameNamedColumns)
        CopyColumn(rein, ColumnIndex(product, name), ColumnIndex(TableDef, name));

    // For example, under "BS8006" Creep comes from bsRFcr, Durability from bsRFch and
    // InstallDamage from bsRFid1.
    if (const TCodeColumns* columns = FindCode(code)) {
        CopyColumn(rein, ColumnIndex(product, columns->Tult), colTult);
        CopyColumn(rein, ColumnIndex(product, columns->Creep), colCreep);
        CopyColumn(rein, ColumnIndex(product, columns->Durability), colDurability);
        // Suffix 1 is fill class 0, which the SetSoilIndex(0) below records.
        CopyColumn(rein, ColumnIndex(product, std::string(columns->InstallDamage) + "1"), colInstallDamage);
        CopyColumn(rein, ColumnIndex(product, std::string(columns->Sliding) + "1"), colSlidingCoeff);
        CopyColumn(rein, ColumnIndex(product, std::string(columns->Pullout) + "1"), colPulloutCoeff);
    }
    // Runs even for an unknown code, whose per-class values were left as they were.
    SetSoilIndex(0);

    // Needs the wall's unit; a scratch copy or a wall without one keeps its connection values.
    if (auto unit = WallUnitIdentity(Wall())) CopyConnectionValues(rein, unit->Supplier, unit->Name, units);
}

void TWallReinforcement::CopyFromForSoil(int asoilindex, const TBaseReinforcement& rein) {
    const std::string code = RequiredStandardCode();
    CopyFromForSoil(asoilindex, rein, code);
}

void TWallReinforcement::CopyFromForSoil(int asoilindex, const TBaseReinforcement& rein, const std::string& code) {
    SetSoilIndex(asoilindex);
    const TCodeColumns* columns = FindCode(code);
    // The range check keeps the suffix to 1 through 4. Under "AS4678" with index 2 the suffix is
    // 3, giving auphiri3, aukslide3 and aukpull3.
    if (columns && asoilindex >= 0 && asoilindex <= 3) {
        const TTableDef& product = TBaseReinforcement::TableDef;
        const std::string suffix = std::to_string(asoilindex + 1);
        CopyColumn(rein, ColumnIndex(product, columns->InstallDamage + suffix), colInstallDamage);
        CopyColumn(rein, ColumnIndex(product, columns->Sliding + suffix), colSlidingCoeff);
        CopyColumn(rein, ColumnIndex(product, columns->Pullout + suffix), colPulloutCoeff);
    }
    // Cleared on every path, also when nothing was copied because of the index or the code.
    SetUserModified(false);
}

void TWallReinforcement::CopyConnectionValues(TBaseReinforcement& rein, const std::string& supplier,
                                              const std::string& name, const TObjectList<TSRWUnit>& units) {
    // Every unit is scanned; each match with a connection row overwrites the nine values, so the
    // last one in list order wins.
    for (const auto& unit : units) {
        if (unit->Supplier() != supplier || unit->Name() != name) continue;
        auto connection = TConnection::GetConnection(&rein, unit.get());
        if (!connection) continue;
        for (const TColumnPair& pair : kConnectionColumns)
            CopyColumn(*connection, ColumnIndex(TConnection::TableDef, pair.From), ColumnIndex(TableDef, pair.To));
    }
}

void TWallReinforcement::CopyFrom(const TBaseWallReinforcement& rein) {
    // Source and target share the table, so each column maps to itself; the loop stops before
    // colWallRef so this copy keeps its own wall.
    for (int col = colCode; col < colWallRef; ++col)
        if (col != colaaTlotReduction) CopyColumn(rein, col, col);
}

void TWallReinforcement::CopyForWallCopy(const TBaseWallReinforcement& rein) {
    CopyFrom(rein);
    // Set after CopyFrom, which skips this column.
    SetaaTlotReduction(rein.aaTlotReduction());
}

void TWallReinforcement::LoadList(TWall* awall, TWallReinforcementList& list) {
    // awall is dereferenced, so it must not be null; each loaded row is pointed back at it.
    LoadChildList<TWallReinforcement>("WallRef", *awall, "", list,
                                      [awall](TWallReinforcement& r) { r.SetWall(awall); });
}

} // namespace kelto
