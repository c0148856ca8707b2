#include "ui/app/library_actions.h"

#include <memory>
#include <tuple>

#include "domain/logging/user_folders.h"
#include "domain/srw_global_data.h"
#include "ui/pages/project/proj_info_frame.h"
#include "ui/app/srw_main.h"
#include "ui/dialogs/about/about_form.h"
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

// Wall pages list catalogue soils, units and products that these dialogs
// may delete, so the page shown is built again from the catalogue.
void RefreshWallPage(TSRWMain& main) {
    if (main.WallEditorShown() && main.WallsFrame()) main.WallsFrame()->TabControlChange();
}

template <class Form>
void RunLibraryDialog(TSRWMain& main) {
    main.SaveCurrentFrame();
    {
        Form form(&main);
        form.exec();
    }
    RefreshWallPage(main);
}

} // namespace

void RegisterLibraryActions(TSRWMain& main) {
    main.SetActionHandler("aEditSoils", [&main] { RunLibraryDialog<TSoilMaintForm>(main); });
    main.SetActionHandler("aEditStones", [&main] { RunLibraryDialog<TSRWMaintForm>(main); });
    main.SetActionHandler("aReinforcements", [&main] { RunLibraryDialog<TGeoMaintForm>(main); });
    main.SetActionHandler("aConnections", [&main] { RunLibraryDialog<TConnPropsForm>(main); });
    // The wall page shows criteria of its project's standard.
    main.SetActionHandler("aCriteria", [&main] { RunLibraryDialog<TCriteriaMaintForm>(main); });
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
        if (analysisOptions() != before) RefreshWallPage(main);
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
