#include "domain/catalogue/default_soil.h"

#include "domain/persistence/sqlite_io_mgr.h"

namespace kelto {

namespace {

const TColumnDef kColumns[] = {
    {"UseType", ioString},
    // No foreign key: a soil deleted later leaves its defaults unlinked, not gone.
    {"SoilRef", ioGUID},
};

} // namespace

const TTableDef TBaseDefaultSoil::TableDef{"TDefaultSoil", kColumns, &CreateObject<TDefaultSoil>};

void TDefaultSoil::Save() { IOMgr->Save(*this); }

void TDefaultSoil::LoadList(const TObjectList<TSoil>& soils, TObjectList<TDefaultSoil>& list) {
    IOMgr->Query<TDefaultSoil>({}, {}, list);
    for (auto& deflt : list) {
        // An empty reference names no soil, not an unsaved one.
        if (deflt->SoilRef().empty()) continue;
        for (const auto& soil : soils) {
            if (soil->OID() == deflt->SoilRef()) {
                deflt->SetSoil(soil.get());
                break;
            }
        }
    }
}

} // namespace kelto
