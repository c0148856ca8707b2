// The station import on arbitrary bytes, as the Import button drives it:
// decoded, read under Elevation and under Slope, applied to a stored wall,
// its cells drawn, then validated and filled in as the Validate button does.
// Every input meets the same stored wall.

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "fuzz/fuzz_database.h"
#include "fuzz/fuzz_seed_project.h"
#include "fuzz/fuzz_target.h"
#include "ui/logic/stations/station_import.h"
#include "ui/logic/stations/station_table.h"

namespace {

using namespace kelto;

// The seed project's first wall, stored with its stations, marker and panel.
TWall& StoredWall() {
    static const std::unique_ptr<TProject> prj = [] {
        auto p = fuzz::SeedProject();
        p->Save();
        for (const auto& wall : p->ActiveRevision()->Walls()) {
            wall->SaveReinforcements();
            wall->SaveStations();
            wall->SaveMarkers();
            wall->SavePanels();
        }
        return p;
    }();
    return *prj->ActiveRevision()->Walls()[0];
}

// Memory back to what the rolled-back database holds.
void Reload(TWall& wall) { wall.ReadStored(TWallReread::StationLists); }

} // namespace

KELTO_FUZZ_TARGET(station_import) {
    fuzz::OpenFuzzDatabase();
    TWall& wall = StoredWall();
    const std::string text = ui::TStationImport::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
    ui::TStationImport::HasLines(text);
    for (ui::TEnterAs enterAs : {ui::TEnterAs::Elevation, ui::TEnterAs::Slope}) {
        TTransaction outer(*IOMgr);
        try {
            const ui::TImportResult read = ui::TStationImport::Parse(text, enterAs);
            if (const auto* staged = std::get_if<ui::TStagedImport>(&read)) {
                ui::TStationTable table(wall, [](const ui::TMessage& m) { return m.DefaultButton(); });
                table.EnterAs = enterAs;
                ui::TStationImport::Apply(table, *staged, enterAs);
                for (int row = 0; row < std::min(table.RowCount(), 1000); ++row)
                    for (int col = 0; col < ui::kStationColumns; ++col) {
                        table.Cell(row, col);
                        table.EditorText(row, col);
                    }
                table.Validate();
            }
        } catch (const std::exception&) {
        }
        outer.Rollback();
        Reload(wall);
    }
    return 0;
}
