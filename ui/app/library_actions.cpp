#include "ui/app/library_actions.h"

#include <memory>
#include <tuple>

#include "domain/logging/user_folders.h"
#include "domain/srw_global_data.h"
#include "ui/pages/project/proj_info_frame.h"
#include "ui/app/srw_main.h"
#include "ui/dialogs/about/about_form.h"
#include "ui/dialogs/bdf_import/bdf_import_action.h"
#include "ui/dialogs/options/options_form.h"
#include "ui/dialogs/conn_maint/conn_props_form.h"
#include "ui/dialogs/criteria_maint/criteria_maint_form.h"
#include "ui/dialogs/geo_maint/geo_maint_form.h"
#include "ui/dialogs/soil_maint/soil_maint_form.h"
#include "ui/dialogs/srw_maint/srw_maint_form.h"
#include "ui/services/open_saved_file.h"
#include "ui/wall_editor/walls_frame.h"

namespace kelto::ui {

namespace {

// Wall pages list catalogue soils, units and products that the library
// dialogs may delete and the block definition import reads again, so every
// such command runs here: the pages let go of those rows and the page shown
// is built again from the catalogue, also when the command failed part way.
void RefreshWallPages(TSRWMain& main) {
    if (main.WallsFrame()) main.WallsFrame()->CatalogueChanged(main.WallEditorShown());
}

template <class F>
void RunCatalogueCommand(TSRWMain& main, F&& command) {
    main.SaveCurrentFrame();
    try {
        command();
    } catch (...) {
        RefreshWallPages(main);
        throw;
    }
    RefreshWallPages(main);
}

template <class Form>
void RunLibraryDialog(TSRWMain& main) {
    RunCatalogueCommand(main, [&main] {
        Form form(&main);
        form.exec();
    });
}

} // namespace

void RegisterLibraryActions(TSRWMain& main) {
    main.SetActionHandler("aEditSoils", [&main] { RunLibraryDialog<TSoilMaintForm>(main); });
    main.SetActionHandler("aEditStones", [&main] { RunLibraryDialog<TSRWMaintForm>(main); });
    main.SetActionHandler("aReinforcements", [&main] { RunLibraryDialog<TGeoMaintForm>(main); });
    main.SetActionHandler("aConnections", [&main] { RunLibraryDialog<TConnPropsForm>(main); });
    // The wall page shows criteria of its project's standard.
    main.SetActionHandler("aCriteria", [&main] { RunLibraryDialog<TCriteriaMaintForm>(main); });
    main.SetActionHandler("aBDF", [&main] { RunCatalogueCommand(main, [] { ExecuteBDFImport(); }); });
    main.SetActionHandler("aOptions", [&main] {
        const auto analysisOptions = [] {
            const TSRWGlobalData& g = SRWGlobalData();
            return std::tuple{g.VerticalForcesOption(), g.PassivePressureOption(), g.ICSWedges(), g.ICSEntryPoints()};
        };
        const auto before = analysisOptions();
        TOptionsForm form(&main);
        if (form.exec() != QDialog::Accepted || !main.CurrentProject()) return;
        main.ProjectPage()->ShowFolder();
        // New analysis options left the project's panels pending: the page
        // shown gives up the colours and results it showed.
        if (analysisOptions() != before) RefreshWallPages(main);
    });
    main.SetActionHandler("aAbout", [&main] {
        TAboutForm form(&main);
        form.exec();
    });
    main.SetActionHandler("aHistory", [&main] {
        THistoryForm form(&main);
        form.exec();
    });
    main.SetActionHandler("aTerms", [&main] {
        TTermsForm form(&main);
        form.exec();
    });
    main.SetActionHandler("aHelpAction", [] { OpenWithDesktop(ProgramFolder() + "/KeltoHelp.html", TOpened::File); });
}

} // namespace kelto::ui
