/*
 * Registers the design-side screenshots: each TScreen pairs a name with a lambda that builds its
 * state in the shot context and returns the widget to capture. Most set up a sample wall through
 * the shot-support helpers and return the main window. Dialog shots create their form parented to
 * the main window and return it instead. Each such lambda keeps its form in a function-local
 * static and deletes the previous one first, so running a shot again replaces its dialog rather
 * than stacking a second one. The report pages use the three-member form of TScreen, with nullptr
 * in the middle.
 */
#include "ui/shots/design_screens.h"

#include <QApplication>
#include <QListWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "analysis/analysis_engine.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/catalogue/standard.h"
#include "domain/project/analysis_result.h"
#include "domain/project/marker.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/stability_result.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "engines/panelize/base_panelize.h"
#include "report/writer/pdf_report.h"
#include "ui/dialogs/about/about_form.h"
#include "ui/dialogs/criteria_maint/criteria_maint_form.h"
#include "ui/dialogs/dxf_export/dxf_export_form.h"
#include "ui/dialogs/geo_group_select/geo_group_select_form.h"
#include "ui/dialogs/markers/markers_form.h"
#include "ui/dialogs/project_load/project_load_form.h"
#include "ui/dialogs/report_options/report_options_form.h"
#include "ui/dialogs/slope_export/slope_export_form.h"
#include "ui/dialogs/soil_maint/soil_maint_form.h"
#include "ui/dialogs/srw_maint/srw_maint_form.h"
#include "ui/dialogs/station_entry/station_entry_form.h"
#include "ui/pages/design/design_frame.h"
#include "ui/pages/stability/stability_page.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/shots/caption_fit.h"

namespace kelto::shots {

void AddDesignScreens(std::vector<TScreen>& screens) {
    // Six design-page variants: the four standards with a block unit, then wire-mesh and precast
    // facing under NCMA3.
    const struct {
        const char* Name;
        const char* Code;
        const char* Unit;
    } designWalls[] = {{"design_page_NCMA3", "NCMA3", "Generic Block 200"},
                       {"design_page_AASHTO", "AASHTO", "Generic Block 200"},
                       {"design_page_BS8006", "BS8006", "Generic Block 200"},
                       {"design_page_AS4678", "AS4678", "Generic Block 200"},
                       {"design_page_wire_mesh", "NCMA3", "Generic Wire Mesh 450"},
                       {"design_page_precast", "NCMA3", kPrecastUnit}};
    for (const auto& w : designWalls)
        screens.push_back({w.Name, [w](TShotContext& c) -> QWidget* {
                               DesignedSampleWall(c, w.Code, w.Unit);
                               return c.Main;
                           }});
    // A designed wall whose retained soil another program then stored with a
    // friction angle past its row: its panels show as not analysed.
    screens.push_back({"design_page_not_analyzed", [](TShotContext& c) -> QWidget* {
                           TWall* wall = DesignedSampleWall(c, "NCMA3", "Generic Block 200");
                           // The friction angle is changed after the wall is designed, and only
                           // when the wall has retained soil; the page is then initialised again
                           // so it shows the changed wall.
                           if (TWallSoil* retained = wall->RetainedWallSoil()) retained->SetFrictionAngle(70);
                           // The redraw is skipped when the current frame is not the design page.
                           if (auto* page = dynamic_cast<TDesignFrame*>(c.Main->WallsFrame()->CurrentFrame()))
                               page->InitDisplay(wall);
                           // Lets the page lay out and paint the new state before the capture.
                           QApplication::processEvents();
                           return c.Main;
                       }});
    // A designed wall whose panels were analysed where Options counted the
    // vertical forces (another machine's): shown as not analysed here.
    screens.push_back({"design_page_other_options", [](TShotContext& c) -> QWidget* {
                           TWall* wall = DesignedSampleWall(c, "NCMA3", "Generic Block 200");
                           for (const auto& panel : wall->WallPanels())
                               panel->SetIncludeVerticalForces(!SRWGlobalData().VerticalForcesOption());
                           if (auto* page = dynamic_cast<TDesignFrame*>(c.Main->WallsFrame()->CurrentFrame()))
                               page->InitDisplay(wall);
                           QApplication::processEvents();
                           return c.Main;
                       }});
    // A 12.5 m panel with 33 layers, and gabions with their mid-layers: more
    // labels than fit beside the section at 1024 x 768.
    screens.push_back({"design_page_many_layers", [](TShotContext& c) -> QWidget* {
                           ManyLayersWall(c);
                           return c.Main;
                       }});
    screens.push_back({"design_page_gabion_layers", [](TShotContext& c) -> QWidget* {
                           ManyLayersWall(c, "Generic Gabion 500", 24);
                           return c.Main;
                       }});
    screens.push_back({"geo_group_select", [](TShotContext& c) { return DialogShot<TGeoGroupSelectForm>(c); }});
    screens.push_back({"stations_metric", [](TShotContext& c) { return ShowStationsPage(c, false); }});
    screens.push_back({"stations_imperial", [](TShotContext& c) { return ShowStationsPage(c, true); }});
    screens.push_back({"station_entry", [](TShotContext& c) -> QWidget* {
                           // Metric display is forced whatever an earlier shot left in
                           // ImperialUnits.
                           ImperialUnits = false;
                           static TStationEntryForm* form = nullptr;
                           // Deleting nullptr does nothing on the first run; on later runs it
                           // frees the dialog made by the run before.
                           delete form;
                           form = new TStationEntryForm(stCorner, c.Main);
                           // A sample centre value, so the edit is not blank in the shot.
                           form->CentreEdit()->setText("16.00");
                           return form;
                       }});
    screens.push_back({"markers", [](TShotContext& c) -> QWidget* {
                           ImperialUnits = false;
                           static TMarkersForm* form = nullptr;
                           delete form;
                           // StationWall's result is dereferenced directly, so the context must
                           // hold a station wall here.
                           form = new TMarkersForm(*StationWall(c), c.Main);
                           return form;
                       }});
    screens.push_back({"gslope_export", [](TShotContext& c) -> QWidget* {
                           static TSlopeExportForm* form = nullptr;
                           delete form;
                           form = new TSlopeExportForm(*c.Project->ActiveRevision(), GSlopeExportKind(), c.Main);
                           // Selects the first panel so the dialog shows one chosen.
                           form->findChild<QListWidget*>("PanelList")->setCurrentRow(0);
                           return form;
                       }});
    screens.push_back({"dxf_export", [](TShotContext& c) -> QWidget* {
                           static TAutoCADExportForm* form = nullptr;
                           delete form;
                           form = new TAutoCADExportForm(*c.Project->ActiveRevision(), c.Main);
                           auto* list = form->findChild<QListWidget*>("PanelList");
                           // The second panel is selected only when the list has at least two.
                           if (list->count() > 1) list->item(1)->setSelected(true);
                           return form;
                       }});
    // In imperial display the dialog adds its unit choice.
    screens.push_back({"dxf_export_imperial", [](TShotContext& c) -> QWidget* {
                           // An AASHTO wall with wire-mesh facing is shown and panelised first, so
                           // the dialog opens with panels and its imperial unit choice.
                           ShowWallPage(c, "AASHTO", true, 0, "Generic Wire Mesh 450");
                           PanelizedSampleWall(c);
                           static TAutoCADExportForm* form = nullptr;
                           delete form;
                           form = new TAutoCADExportForm(*c.Project->ActiveRevision(), c.Main);
                           return form;
                       }});
    screens.push_back({"report_options", [](TShotContext& c) -> QWidget* {
                           static TReportOptionsForm* form = nullptr;
                           delete form;
                           form = new TReportOptionsForm(c.Main);
                           // The options are filled from the project after the form is
                           // constructed.
                           form->Load(*c.Project);
                           return form;
                       }});
    // The first pages of a sample report, rendered as a reader sees them.
    for (int page : {2, 3})
        screens.push_back({"report_page_" + std::to_string(page), nullptr,
                           [page](TShotContext& c) { return SampleReportPage(c, page); }});
}

} // namespace kelto::shots
