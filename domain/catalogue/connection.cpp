#include "domain/catalogue/connection.h"

#include "domain/catalogue/reinforcement.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/catalogue/srw_unit.h"

namespace kelto {

namespace {

// No foreign keys: a product or unit deleted from the catalogue leaves its
// connection rows, and a re-imported unit of the same identifier finds them.
const TColumnDef kColumns[] = {
    {"MinConnectCapacity", ioFloat},
    {"MaxConnectCapacity", ioFloat},
    {"ConnectCapacity", ioFloat},
    {"LoadIP1", ioFloat},
    {"LoadIP2", ioFloat},
    {"UserDefined", ioBoolean},
    {"ShearCapacity", ioFloat},
    {"ShearAngle", ioFloat},
    {"MaxShearCapacity", ioFloat},
    {"CreepReduction", ioFloat},
    {"ReinforcementRef", ioGUID},
    {"SRWUnitRef", ioGUID},
};

// Both identifiers are bound; an empty one matches no row.
TSqlCondition PairCondition(const TLmDomain& rein, const TLmDomain& srw) {
    return GuidParam("SRWUnitRef", srw.OID()) && GuidParam("ReinforcementRef", rein.OID());
}

} // namespace

const TTableDef TBaseConnection::TableDef{"TConnection", kColumns, &CreateObject<TConnection>};

void TBaseConnection::SetReinforcement(TBaseReinforcement* v) {
    AssignReference(FReinforcement, v, colReinforcementRef);
}

void TBaseConnection::SetSRWUnit(TBaseSRWUnit* v) { AssignReference(FSRWUnit, v, colSRWUnitRef); }

void TConnection::Save() { IOMgr->Save(*this); }

bool TConnection::ConnectionExists(const TReinforcement* rein, const TSRWUnit* srw) {
    if (!rein || !srw) return false;
    return IOMgr->QueryOne<TConnection>(PairCondition(*rein, *srw)) != nullptr;
}

std::unique_ptr<TConnection> TConnection::GetConnection(TBaseReinforcement* rein, TSRWUnit* srw) {
    if (!rein || !srw) return nullptr;
    auto connection = IOMgr->QueryOne<TConnection>(PairCondition(*rein, *srw));
    if (connection) {
        // The columns already hold these identifiers: only the pointers are set.
        connection->FReinforcement = rein;
        connection->FSRWUnit = srw;
    }
    return connection;
}

} // namespace kelto
