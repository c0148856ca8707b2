/*
 * Lists the table definition of every persisted class for schema creation, returned as a span over
 * a vector that is built once on the first call and kept for the rest of the program, so the span
 * never dangles.
 */
#include "domain/persistence/persisted_classes.h"

#include <vector>

#include "domain/srw_classes.h"

namespace kelto {

// One explicit list: self-registering statics in a static library would be
// dropped by the linker when nothing else references their unit.
std::span<const TTableDef* const> PersistedClasses() {
    // Naming each TableDef here keeps its unit linked in. CreateDatabase emits the CREATE TABLE
    // statements in exactly this order, followed by any extra tables it is given.
    static const std::vector<const TTableDef*> classes = {
        &TBaseSoil::TableDef,
        &TBaseDefaultSoil::TableDef,
        &TBaseSRWUnit::TableDef,
        &TBaseSRWPanel::TableDef,
        &TBaseReinforcement::TableDef,
        &TBaseConnection::TableDef,
        &TBaseProject::TableDef,
        &TBaseRevision::TableDef,
        &TBaseStandard::TableDef,
        &TBaseAnalysisType::TableDef,
        &TBaseCriteria::TableDef,
        &TBaseWall::TableDef,
        &TBaseStation::TableDef,
        &TBaseWallCriteria::TableDef,
        &TBaseWallPanel::TableDef,
        &TBaseAnalysisResult::TableDef,
        &TBaseStabilityResult::TableDef,
        &TBaseCalcDetail::TableDef,
        &TBaseVersion::TableDef,
        &TBaseOption::TableDef,
        &TBaseProjectTemplate::TableDef,
        &TBaseMarker::TableDef,
        &TBaseWallReinforcement::TableDef,
        &TBaseWallSoil::TableDef,
        &TBaseWallSRWUnit::TableDef,
        &TBaseWallSRWPanel::TableDef,
        &TBaseCourse::TableDef,
        &TBaseLayer::TableDef,
        &TBaseSoilLayer::TableDef,
    };
    return classes;
}

} // namespace kelto
