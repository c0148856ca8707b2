/*
 * Registers the screenshots of the maintenance, options, results and information dialogs. Plain
 * dialogs go straight through DialogShot. Others cast its result to the form's type and pick a
 * supplier, standard, tab or list item, so the shot shows content rather than empty lists. The
 * results dialogs first build an analysed panel and run inside try blocks that print any standard
 * exception to stderr yet still return the form. Forms made here keep the last instance in a
 * static and delete it on the next run.
 */
#include "ui/widgets/result_list.h"
#include "ui/shots/dialog_screens.h"

#include <QApplication>
#include <QRadioButton>
#include <QVBoxLayout>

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
#include "analysis/analysis_engine_manager.h"
#include "domain/project/analysis_result.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/stability_result.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "engines/panelize/base_panelize.h"
#include "engines/stability/ics.h"
#include "report/drawing/cross_section_drawing.h"
#include "report/drawing/panel_drawing.h"
#include "report/drawing/stability_drawing.h"
#include "report/writer/pdf_report.h"
#include "tests/report/e2e/sample_report_wall.h"
#include "ui/app/srw_main.h"
#include "ui/dialogs/about/about_form.h"
#include "ui/dialogs/analysis_results/analysis_results_form.h"
#include "ui/dialogs/conn_maint/conn_props_form.h"
#include "ui/dialogs/criteria_maint/criteria_maint_form.h"
#include "ui/dialogs/geo_maint/geo_maint_form.h"
#include "ui/dialogs/markers/markers_form.h"
#include "ui/dialogs/options/options_form.h"
#include "ui/dialogs/report_options/report_options_form.h"
#include "ui/dialogs/slope_export/slope_export_form.h"
#include "ui/dialogs/soil_maint/soil_maint_form.h"
#include "ui/dialogs/srw_maint/srw_maint_form.h"
#include "ui/dialogs/system_defaults/system_defaults_form.h"
#include "ui/pages/design/design_analysis_view.h"
#include "ui/pages/design/design_frame.h"
#include "ui/pages/stability/stability_page.h"
#include "ui/shots/caption_fit.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::shots {

void AddDialogScreens(std::vector<TScreen>& screens) {
    screens.push_back({"soil_maint", [](TShotContext& c) { return DialogShot<TSoilMaintForm>(c); }});
    screens.push_back({"srw_maint", [](TShotContext& c) {
                           // The result is cast to the form's type to reach its controls, then
                           // back to QWidget* for the lambda's return.
                           auto* form = static_cast<TSRWMaintForm*>(DialogShot<TSRWMaintForm>(c));
                           // The first supplier is chosen only when there is one, so the unit list
                           // fills.
                           if (form->SupplierCombo()->count() > 0) form->ChooseSupplier(0);
                           return static_cast<QWidget*>(form);
                       }});
    // Four screens, geo_maint_0 to geo_maint_3, each opening a fresh form on its own tab.
    for (int tab = 0; tab < 4; ++tab)
        screens.push_back({"geo_maint_" + std::to_string(tab), [tab](TShotContext& c) {
                               auto* form = static_cast<TGeoMaintForm*>(DialogShot<TGeoMaintForm>(c));
                               if (form->SupplierCombo()->count() > 0) form->ChooseSupplier(0);
                               form->PageControl()->setCurrentIndex(tab);
                               return static_cast<QWidget*>(form);
                           }});
    screens.push_back({"conn_props", [](TShotContext& c) {
                           auto* form = static_cast<TConnPropsForm*>(DialogShot<TConnPropsForm>(c));
                           // The SRW supplier is chosen only when none is current yet; the Geo
                           // supplier whenever the combo has any entry.
                           if (form->SRWSupplierCombo()->currentIndex() < 0 && form->SRWSupplierCombo()->count() > 0)
                               form->ChooseSRWSupplier(0);
                           if (form->GeoSupplierCombo()->count() > 0) form->ChooseGeoSupplier(0);
                           // The first top-level unit and reinforcement become current, when the
                           // lists hold any.
                           if (auto* unit = form->SRWListView()->topLevelItem(0))
                               form->SRWListView()->setCurrentItem(unit);
                           if (auto* rein = form->GeoListView()->topLevelItem(0))
                               form->GeoListView()->setCurrentItem(rein);
                           return static_cast<QWidget*>(form);
                       }});
    for (int tab = 0; tab < 4; ++tab)
        screens.push_back({"criteria_maint_" + std::to_string(tab), [tab](TShotContext& c) {
                               auto* form = static_cast<TCriteriaMaintForm*>(DialogShot<TCriteriaMaintForm>(c));
                               // A standard with load and resistance factors shows that tab.
                               const int aashto = form->StandardsCombo()->findText("AASHTO", Qt::MatchStartsWith);
                               // On the load-and-resistance tab an AASHTO standard is chosen when
                               // found; on every other tab the second analysis type is chosen,
                               // when at least two exist.
                               if (tab == cgLoadResistance && aashto >= 0) form->ChooseStandard(aashto);
                               if (tab != cgLoadResistance && form->ATypeListBox()->count() > 1)
                                   form->ChooseAnalysisType(1);
                               form->PageControl()->setCurrentIndex(tab);
                               return static_cast<QWidget*>(form);
                           }});
    screens.push_back({"soil_defaults", [](TShotContext& c) { return DialogShot<TSystemDefaultsForm>(c); }});
    for (int tab = 0; tab < 3; ++tab)
        screens.push_back(
            {"options_" + std::to_string(tab), [tab](TShotContext& c) { return DialogShot<TOptionsForm>(c, tab); }});
    screens.push_back({"design_analysis_view", [](TShotContext& c) -> QWidget* {
                           // The host has no parent, so only the delete on the next run frees it.
                           static QWidget* host = nullptr;
                           delete host;
                           host = new QWidget();
                           host->setWindowTitle("Design analysis");
                           auto* view = new TDesignAnalysisView(host);
                           auto* layout = new QVBoxLayout(host);
                           layout->addWidget(view);
                           TWallPanel* panel = AnalysedPanel(c);
                           // Without an analysed panel, both calls receive nullptr.
                           view->SetWall(panel ? panel->Wall() : nullptr);
                           view->ShowPanel(panel);
                           // A fixed 520 x 760 size for the capture.
                           host->resize(520, 760);
                           return host;
                       }});
    screens.push_back({"analysis_results_dialog", [](TShotContext& c) -> QWidget* {
                           static TAnalysisResultsForm* form = nullptr;
                           delete form;
                           form = new TAnalysisResultsForm(c.Main);
                           TWallPanel* panel = AnalysedPanel(c);
                           try {
                               // The lists are filled only with both an analysed panel and the
                               // engine manager; otherwise they stay empty and the selections
                               // below are skipped.
                               if (panel && GEngineManager) form->DisplayPanel(*panel, *GEngineManager);
                               // The sixth row is selected when there are more than five rows.
                               if (form->ResultsList()->topLevelItemCount() > 5)
                                   form->ResultsList()->setCurrentItem(form->ResultsList()->topLevelItem(5));
                               if (form->ICSList()->topLevelItemCount() > 0)
                                   form->ICSList()->setCurrentItem(form->ICSList()->topLevelItem(0));
                           } catch (const std::exception& e) {
                               std::cerr << "detailed results for the shot: " << e.what() << '\n';
                           }
                           return form;
                       }});
    // AASHTO's calculation lines carry long descriptions.
    screens.push_back({"analysis_results_dialog_aashto", [](TShotContext& c) -> QWidget* {
                           ShowWallPage(c, "AASHTO", true, 0);
                           PanelizedSampleWall(c);
                           TWallsFrame* frame = c.Main->WallsFrame();
                           // After selecting tab 8, TabControlChange is called so the frame
                           // follows the selection; processEvents then lets it lay out.
                           frame->TabControl()->SelectQuietly(8);
                           frame->TabControlChange();
                           QApplication::processEvents();
                           auto* page = dynamic_cast<TDesignFrame*>(frame->CurrentFrame());
                           static TAnalysisResultsForm* form = nullptr;
                           delete form;
                           form = new TAnalysisResultsForm(c.Main);
                           try {
                               page->GenerateButtonClick();
                               TWallPanel* panel = page->Panel();
                               TAnalysisEngine& engine = GEngineManager->AnalysisEngine();
                               // Detailed calculations are switched on only for this one analysis
                               // and switched off again after it.
                               engine.SetIncludeDetailedCalcs(true);
                               engine.AnalyzePanel(*panel);
                               engine.SetIncludeDetailedCalcs(false);
                               form->DisplayPanel(*panel, *GEngineManager);
                               if (form->ResultsList()->topLevelItemCount() > 1)
                                   form->ResultsList()->setCurrentItem(form->ResultsList()->topLevelItem(1));
                           } catch (const std::exception& e) {
                               std::cerr << "detailed results for the shot: " << e.what() << '\n';
                           }
                           return form;
                       }});
    // A BS 8006 wall past the slope limit of its seismic thrust: the checks
    // without a value, their reason under the list and first among the
    // selected check's lines.
    screens.push_back({"analysis_results_dialog_no_value", [](TShotContext& c) -> QWidget* {
                           TWall* wall = DesignedSampleWall(c, "BS8006", "Generic Block 200");
                           PastTheShakingsSlopeLimit(*wall);
                           auto* page = dynamic_cast<TDesignFrame*>(c.Main->WallsFrame()->CurrentFrame());
                           static TAnalysisResultsForm* form = nullptr;
                           delete form;
                           form = new TAnalysisResultsForm(c.Main);
                           try {
                               form->DisplayPanel(*page->Panel(), *GEngineManager);
                               // The seismic choice is made only when a radio button with that
                               // object name exists.
                               if (auto* seismic = form->findChild<QRadioButton*>("SeismicRadio"))
                                   seismic->setChecked(true);
                               // Chosen once the dialog stands at its size, as a user chooses.
                               form->show();
                               QApplication::processEvents();
                               // The second row is selected when there are at least two.
                               if (form->ResultsList()->topLevelItemCount() > 1)
                                   form->ResultsList()->setCurrentItem(form->ResultsList()->topLevelItem(1));
                           } catch (const std::exception& e) {
                               std::cerr << "detailed results for the shot: " << e.what() << '\n';
                           }
                           return form;
                       }});
    // The information dialogs need no setup beyond DialogShot.
    screens.push_back({"about", [](TShotContext& c) { return DialogShot<TAboutForm>(c); }});
    screens.push_back({"version_notes", [](TShotContext& c) { return DialogShot<THistoryForm>(c); }});
    screens.push_back({"terms", [](TShotContext& c) { return DialogShot<TTermsForm>(c); }});
}

} // namespace kelto::shots
