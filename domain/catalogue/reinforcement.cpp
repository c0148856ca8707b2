/*
 * Defines the reinforcement table's columns and copies a product into a user-owned one. kColumns
 * follows TBaseReinforcement's column numbers, and two static_asserts keep the two in step at
 * build time. CopyFrom sets the identity and factor columns, saves the product, then stores a copy
 * of each of its connection rows with the given units.
 */
#include "domain/catalogue/reinforcement.h"

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/catalogue/srw_unit.h"

namespace kelto {

namespace {

// Entry i describes column i+1, since column numbers start at 1; aaAlphaCorrection is the only
// entry given a third value, 0.8.
constexpr TColumnDef kColumns[] = {
    {"Code", ioString},       {"Name", ioString},
    {"Supplier", ioString},   {"VersionDate", ioDate},
    {"ReadOnly", ioBoolean},  {"Comments", ioMemo},
    {"ncTult", ioFloat},      {"ncRFcr", ioFloat},
    {"ncRFd", ioFloat},       {"ncRFid1", ioFloat},
    {"ncRFid2", ioFloat},     {"ncRFid3", ioFloat},
    {"ncRFid4", ioFloat},     {"ncCds1", ioFloat},
    {"ncCds2", ioFloat},      {"ncCds3", ioFloat},
    {"ncCds4", ioFloat},      {"ncCi1", ioFloat},
    {"ncCi2", ioFloat},       {"ncCi3", ioFloat},
    {"ncCi4", ioFloat},       {"aaTult", ioFloat},
    {"aaRFcr", ioFloat},      {"aaRFd", ioFloat},
    {"aaRFid1", ioFloat},     {"aaRFid2", ioFloat},
    {"aaRFid3", ioFloat},     {"aaRFid4", ioFloat},
    {"aaCds1", ioFloat},      {"aaCds2", ioFloat},
    {"aaCds3", ioFloat},      {"aaCds4", ioFloat},
    {"aaCi1", ioFloat},       {"aaCi2", ioFloat},
    {"aaCi3", ioFloat},       {"aaCi4", ioFloat},
    {"aaTlot", ioFloat},      {"aaAlphaCorrection", ioFloat, 0.8},
    {"bsTult", ioFloat},      {"bsCds1", ioFloat},
    {"bsCds2", ioFloat},      {"bsCds3", ioFloat},
    {"bsCds4", ioFloat},      {"bsCi1", ioFloat},
    {"bsCi2", ioFloat},       {"bsCi3", ioFloat},
    {"bsCi4", ioFloat},       {"bsRFw", ioFloat},
    {"bsRFch", ioFloat},      {"bsRFid1", ioFloat},
    {"bsRFid2", ioFloat},     {"bsRFid3", ioFloat},
    {"bsRFid4", ioFloat},     {"bsRFcr", ioFloat},
    {"bsfs", ioFloat},        {"auTult", ioFloat},
    {"auphiup", ioFloat},     {"auphirc", ioFloat},
    {"auphiue", ioFloat},     {"auphirt", ioFloat},
    {"auphirs", ioFloat},     {"auphirst", ioFloat},
    {"auphiud", ioFloat},     {"auphislide", ioFloat},
    {"auphiupull1", ioFloat}, {"auphiupull2", ioFloat},
    {"auphiuconn", ioFloat},  {"auphiri1", ioFloat},
    {"auphiri2", ioFloat},    {"auphiri3", ioFloat},
    {"auphiri4", ioFloat},    {"aukslide1", ioFloat},
    {"aukslide2", ioFloat},   {"aukslide3", ioFloat},
    {"aukslide4", ioFloat},   {"aukpull1", ioFloat},
    {"aukpull2", ioFloat},    {"aukpull3", ioFloat},
    {"aukpull4", ioFloat},    {"UseMultiRFcrd", ioBoolean},
    {"RFcr60Y20C", ioFloat},  {"RFcr60Y30C", ioFloat},
    {"RFcr120Y20C", ioFloat}, {"RFcr120Y30C", ioFloat},
    {"RFd60Y", ioFloat},      {"RFd120Y", ioFloat},
};

// The copy walks the factor columns by index, so they must stay one
// unbroken run of floats.
constexpr bool FactorColumnsAreFloats() {
    // kColumns[col - 1] because the enum counts from 1; a non-float column placed inside the run
    // fails the build below.
    for (int col = TBaseReinforcement::colncTult; col <= TBaseReinforcement::colaukpull4; ++col)
        if (kColumns[col - 1].IOType != ioFloat) return false;
    return true;
}
// The last column number equals the entry count, so a column added to one list and not the other
// stops the build.
static_assert(std::size(kColumns) == TBaseReinforcement::colRFd120Y);
static_assert(FactorColumnsAreFloats());

} // namespace

const TTableDef TBaseReinforcement::TableDef{"TReinforcement", kColumns, &CreateObject<TReinforcement>};

void TReinforcement::Save() { IOMgr->Save(*this); }

void TReinforcement::CopyFrom(TBaseReinforcement& rein, const TObjectList<TSRWUnit>& units) {
    SetCode(rein.Code());
    SetName(rein.Name());
    SetSupplier("User defined");
    SetVersionDate(Date());
    // The copy is the user's own product, editable whatever the source was.
    SetReadOnly(false);
    // First run: columns 7 (ncTult) to 79 (aukpull4), 73 floats; Comments is never copied.
    for (int col = colncTult; col <= colaukpull4; ++col) SetFloat(col, rein.Field(col).AsFloat());
    // A boolean between the two float runs, so it is copied on its own.
    SetUseMultiRFcrd(rein.UseMultiRFcrd());
    for (int col = colRFcr60Y20C; col <= colRFd120Y; ++col) SetFloat(col, rein.Field(col).AsFloat());
    // The product is stored first; each connection copy below names this product as its
    // reinforcement.
    Save();

    // Each unit with a connection row for rein gets one copy; a unit without one is skipped, so
    // the copy may have fewer connections than units given.
    for (const auto& unit : units) {
        auto found = TConnection::GetConnection(&rein, unit.get());
        if (!found) continue;
        // Takes every envelope and shear value of the found row, with this product in place of
        // rein.
        TConnection copy;
        copy.SetSRWUnit(unit.get());
        copy.SetReinforcement(this);
        copy.SetMinConnectCapacity(found->MinConnectCapacity());
        copy.SetMaxConnectCapacity(found->MaxConnectCapacity());
        copy.SetConnectCapacity(found->ConnectCapacity());
        copy.SetLoadIP1(found->LoadIP1());
        copy.SetLoadIP2(found->LoadIP2());
        copy.SetShearCapacity(found->ShearCapacity());
        copy.SetShearAngle(found->ShearAngle());
        copy.SetMaxShearCapacity(found->MaxShearCapacity());
        copy.SetCreepReduction(found->CreepReduction());
        copy.Save();
    }
}

void TReinforcement::LoadList(TObjectList<TReinforcement>& list) {
    IOMgr->Query<TReinforcement>({}, "\"Supplier\", \"Name\"", list);
}

} // namespace kelto
