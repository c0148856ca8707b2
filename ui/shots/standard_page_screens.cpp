/*
 * Registers the screenshot screens of the wall pages under four standards (NCMA3, AASHTO in
 * imperial display, BS8006, AS4678). Each screen's Show opens a wall page of that standard through
 * ShowWallPage, then may cut the sample wall into panels, change panel loads or a safety factor,
 * and switch the walls frame to another tab. It returns the widget to grab, either the page itself
 * or the main window.
 */
#include "ui/shots/standard_page_screens.h"

#include <QApplication>
#include <QListWidget>
#include <QTabWidget>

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
#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "ui/app/srw_main.h"
#include "ui/dialogs/about/about_form.h"
#include "ui/dialogs/criteria_maint/criteria_maint_form.h"
#include "ui/dialogs/dxf_export/dxf_export_form.h"
#include "ui/dialogs/geo_maint/geo_maint_form.h"
#include "ui/dialogs/markers/markers_form.h"
#include "ui/dialogs/options/options_form.h"
#include "ui/dialogs/report_options/report_options_form.h"
#include "ui/dialogs/slope_export/slope_export_form.h"
#include "ui/dialogs/soil_maint/soil_maint_form.h"
#include "ui/pages/design/design_frame.h"
#include "ui/pages/stability/stability_page.h"
#include "ui/shots/caption_fit.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::shots {

// Pages form the outer loop and standards the inner one, so the 20 screens come out in the order
// page_criteria_ncma, page_criteria_aashto_imperial, page_criteria_bs8006, page_criteria_as4678,
// then page_facing_unit_ncma and so on. The tab index is the page's position, from criteria at 0
// to extreme_events at 4.
void AddStandardPageScreens(std::vector<TScreen>& screens) {
    const struct {
        const char* Suffix;
        const char* Code;
        bool Imperial;
    } walls[] = {{"ncma", "NCMA3", false},
                 {"aashto_imperial", "AASHTO", true},
                 {"bs8006", "BS8006", false},
                 {"as4678", "AS4678", false}};
    const char* pages[] = {"criteria", "facing_unit", "reinforcement", "site_conditions", "extreme_events"};
    for (int tab = 0; tab < static_cast<int>(std::size(pages)); ++tab)
        for (int i = 0; i < static_cast<int>(std::size(walls)); ++i) {
            const auto& w = walls[i];
            // w, tab and i are captured by value because the lambda runs later, after this loop
            // has ended.
            screens.push_back({std::string("page_") + pages[tab] + "_" + w.Suffix, [w, tab, i](TShotContext& c) {
                                   QWidget* shown = ShowWallPage(c, w.Code, w.Imperial, tab);
                                   // Each criteria shot opens another of its tabs on the reinforced wall.
                                   if (tab == 0) {
                                       // Row 1 of the analysis types is chosen first. Then i, the
                                       // standard's position, picks the criteria tab: NCMA shows
                                       // tab 0 and AS4678 tab 3.
                                       shown->findChild<QListWidget*>("AnalysisTypes")->setCurrentRow(1);
                                       shown->findChild<QTabWidget*>("CriteriaTabs")->setCurrentIndex(i);
                                   }
                                   return shown;
                               }});
        }
    // A precast panel is tall and thin: its unit and pad labels stand beside
    // their shapes.
    screens.push_back(
        {"page_facing_unit_precast", [](TShotContext& c) { return ShowWallPage(c, "NCMA3", false, 1, kPrecastUnit); }});
    // The pages of a panelized wall, each under every standard.
    const std::pair<const char*, int> panelPages[] = {{"stations", 5}, {"panels", 6}, {"loadings", 7}};
    // The init-capture tab = tab gives the lambda its own copy of the structured binding.
    // Stations, panels and loadings are tabs 5, 6 and 7.
    for (const auto& [page, tab] : panelPages)
        for (const auto& w : walls)
            screens.push_back({std::string("page_") + page + "_" + w.Suffix, [w, tab = tab](TShotContext& c) {
                                   // Tab 0 only sets up a project of the standard.
                                   // PanelizedSampleWall then cuts the wall, and the panels page
                                   // stays shown until the tab below replaces it.
                                   ShowWallPage(c, w.Code, w.Imperial, 0);
                                   PanelizedSampleWall(c);
                                   TWallsFrame* frame = c.Main->WallsFrame();
                                   // The tab is selected quietly and the change handler is called
                                   // by hand. One event turn then lays the page out before the
                                   // main window is returned.
                                   frame->TabControl()->SelectQuietly(tab);
                                   frame->TabControlChange();
                                   QApplication::processEvents();
                                   return static_cast<QWidget*>(c.Main);
                               }});
    // Loads a file or another standard left that the analysis refuses, shown
    // marked: a dead load no AASHTO check counts, and a live load of
    // 5000 kN/m².
    const struct {
        const char* Name;
        const char* Code;
        bool Imperial;
        void (TWallPanel::*Set)(double);
        double Value;
    } refusedLoads[] = {{"page_loadings_aashto_dead_load", "AASHTO", true, &TWallPanel::SetDeadLoad, 20},
                        {"page_loadings_aashto_dead_load_metric", "AASHTO", false, &TWallPanel::SetDeadLoad, 20},
                        {"page_loadings_ncma_refused_live_load", "NCMA3", false, &TWallPanel::SetLiveLoad, 5000}};
    // Each entry names a setter by member pointer. The two AASHTO entries set a dead load of 20
    // and the NCMA entry sets a live load of 5000.
    for (const auto& r : refusedLoads)
        screens.push_back({r.Name, [r](TShotContext& c) {
                               ShowWallPage(c, r.Code, r.Imperial, 0);
                               TWall* wall = PanelizedSampleWall(c);
                               // Every panel, so that the one the list selects shows it.
                               for (const auto& panel : wall->WallPanels()) {
                                   (panel.get()->*r.Set)(r.Value);
                                   panel->Save();
                               }
                               TWallsFrame* frame = c.Main->WallsFrame();
                               // Tab 7 is the loadings page, as in panelPages above.
                               frame->TabControl()->SelectQuietly(7);
                               frame->TabControlChange();
                               QApplication::processEvents();
                               return static_cast<QWidget*>(c.Main);
                           }});
    // A minimum below 1 from an older file, marked in the factors grid.
    screens.push_back({"page_criteria_ncma_refused_minimum", [](TShotContext& c) {
                           QWidget* shown = ShowWallPage(c, "NCMA3", false, 0);
                           TWall* wall = c.Project->ActiveRevision()->Walls()[0];
                           // When the wall has no FSot factor nothing is changed, and the grid
                           // shows no mark.
                           if (const auto fs = wall->FindFactor("FSot")) fs->SetTestValue(0.99);
                           // InitDisplay reloads the current page from the wall so the grid shows
                           // 0.99. Then tab 2 of the criteria tabs, the one holding the factors,
                           // is opened.
                           c.Main->WallsFrame()->CurrentFrame()->InitDisplay(wall);
                           shown->findChild<QTabWidget*>("CriteriaTabs")->setCurrentIndex(2);
                           QApplication::processEvents();
                           return shown;
                       }});
}

} // namespace kelto::shots
