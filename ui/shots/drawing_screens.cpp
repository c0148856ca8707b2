/*
 * Registers the drawing screens, in the order listed, each under its name. An entry with nullptr
 * in its second slot gives a callable that renders a report drawing to an image, mostly through
 * Elevation, Section and the circle helpers, which all draw the shared DrawingWall. Any other
 * entry gives a callable that builds a live widget or sets up the main window and returns it.
 * Widgets a screen builds itself sit in function-local statics, and each run deletes the previous
 * one, so the returned widget outlives the call.
 */
#include "ui/shots/drawing_screens.h"

#include <QToolButton>
#include <QApplication>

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
#include "domain/logging/user_folders.h"
#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/revision.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/srw_global_data.h"
#include "engines/panelize/base_panelize.h"
#include "engines/stability/ics.h"
#include "exchange/xml/kelto_xml.h"
#include "report/drawing/cross_section_drawing.h"
#include "report/drawing/panel_drawing.h"
#include "report/drawing/render_drawing.h"
#include "report/drawing/stability_drawing.h"
#include "report/writer/pdf_report.h"
#include "ui/app/srw_main.h"
#include "ui/dialogs/dxf_export/dxf_export_form.h"
#include "ui/dialogs/markers/markers_form.h"
#include "ui/dialogs/report_options/report_options_form.h"
#include "ui/dialogs/slope_export/slope_export_form.h"
#include "ui/dialogs/soil_maint/soil_maint_form.h"
#include "ui/drawing/image_frame.h"
#include "ui/logic/wall_tab_rules.h"
#include "ui/pages/design/design_analysis_view.h"
#include "ui/pages/design/design_frame.h"
#include "ui/pages/stability/stability_page.h"
#include "ui/shots/caption_fit.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::shots {

void AddDrawingScreens(std::vector<TScreen>& screens) {
    // Full elevation with slope and surcharge shown and two panel-range selections, but no legend.
    screens.push_back({"drawing_elevation", nullptr, [](TShotContext& c) { return Elevation(c, false); }});
    screens.push_back({"drawing_elevation_legend", nullptr, [](TShotContext& c) { return Elevation(c, false, true); }});
    // Adds drawing_section_0 to drawing_section_4. Each closure keeps its own copy of type, so
    // each draws the DrawingWall of that unit type.
    for (int type = 0; type <= 4; ++type)
        screens.push_back(
            {"drawing_section_" + std::to_string(type), nullptr, [type](TShotContext& c) { return Section(c, type); }});
    // Needs no context: it draws its own static precast wall with sixteen layers 0.375 m apart.
    screens.push_back(
        {"drawing_section_close_layers", nullptr, [](TShotContext&) { return SectionWithCloseLayers(); }});
    // Both circle screens share one compound-stability search, which CircleSearchedPanel runs only
    // the first time; seismic only picks which circles are drawn.
    screens.push_back(
        {"drawing_section_circles", nullptr, [](TShotContext& c) { return SectionWithCircles(c, false); }});
    screens.push_back(
        {"drawing_section_circles_seismic", nullptr, [](TShotContext& c) { return SectionWithCircles(c, true); }});
    // The frame and drawing from the previous run are freed here, the frame before the drawing it
    // was given.
    screens.push_back({"drawing_frame", [](TShotContext& c) -> QWidget* {
                           static report::TPanelDrawing* drawing = nullptr;
                           static TVImageFrame* frame = nullptr;
                           delete frame;
                           delete drawing;
                           drawing = new report::TPanelDrawing();
                           drawing->SetWall(DrawingWall(*c.Project));
                           drawing->IncludeLegend = true;
                           frame = new TVImageFrame();
                           // The frame is shown and given a pass of the event loop before the fit
                           // and zoom, so it already has its size.
                           frame->resize(798, 500);
                           frame->SetImage(drawing);
                           frame->show();
                           QApplication::processEvents();
                           frame->SetFit(report::TVirtualFit::fitWidth);
                           // One step of zoom past the width fit.
                           frame->ZoomInButton()->click();
                           return frame;
                       }});
    // Stability drawing of the same searched block panel, with its ICS circles, fitted to the
    // report picture's height.
    screens.push_back({"drawing_stability", nullptr, [](TShotContext& c) {
                           report::TStabilityDrawing drawing;
                           drawing.IncludeICS = true;
                           drawing.SetPanel(CircleSearchedPanel(c));
                           return report::RenderDrawing(drawing, report::TVirtualFit::fitHeight, kReportPictureWidth,
                                                        kReportPictureHeight);
                       }});
    screens.push_back({"drawing_stability_page", [](TShotContext& c) -> QWidget* {
                           static TStabilityFrame* page = nullptr;
                           delete page;
                           page = new TStabilityFrame();
                           // The room the wall editor gives its pages.
                           page->resize(c.Main->WallsFrame()->size());
                           page->show();
                           page->InitDisplay(DrawingWall(*c.Project));
                           QApplication::processEvents();
                           // A second pass handles events posted while the first one ran.
                           QApplication::processEvents();
                           return page;
                       }});
    // Stations only: slope, surcharge and the panel selections are all left off.
    screens.push_back({"drawing_elevation_stations", nullptr, [](TShotContext& c) { return Elevation(c, true); }});
    // A fresh NCMA3 project in metric on wall tab 0, then given stations and cut into panels by a
    // visit to tab 6, which is left showing.
    screens.push_back({"panels_page", [](TShotContext& c) -> QWidget* {
                           ShowWallPage(c, "NCMA3", false, 0);
                           PanelizedSampleWall(c);
                           return c.Main;
                       }});
    // Precast gets the gentler stations that a panel system allows.
    screens.push_back({"panels_page_precast", [](TShotContext& c) -> QWidget* {
                           ShowWallPage(c, "NCMA3", false, 0, kPrecastUnit);
                           PanelizedSampleWall(c, true);
                           return c.Main;
                       }});
    // Draws the third panel, the one DesignedSampleWall sets as the panel index for the design
    // page's Generate.
    screens.push_back({"drawing_section_precast", nullptr, [](TShotContext& c) {
                           TWall* wall = DesignedSampleWall(c, "NCMA3", kPrecastUnit);
                           report::TCrossSectionDrawing drawing;
                           drawing.SetPanel(wall->WallPanels()[2]);
                           return report::RenderDrawing(drawing, report::TVirtualFit::fitHeight, kReportPictureWidth,
                                                        kReportPictureHeight, ProgramFolder());
                       }});
    screens.push_back({"loadings_page", [](TShotContext& c) -> QWidget* {
                           ShowWallPage(c, "NCMA3", false, 0);
                           TWall* wall = PanelizedSampleWall(c);
                           TWallsFrame* frame = c.Main->WallsFrame();
                           // Each panel gets an 18.4° upper slope with a 1.5 crest and a live load
                           // of 12 at offset 2. These are set before tab 7 opens, so that page
                           // opens on them.
                           for (const auto& p : wall->WallPanels()) {
                               p->SetUpperSlopeAngle(18.4);
                               p->SetUpperSlopeCrest(1.5);
                               p->SetLiveLoad(12);
                               p->SetLiveOffset(2);
                           }
                           // SelectQuietly moves the tab without its signal, then TabControlChange
                           // runs the page switch explicitly.
                           frame->TabControl()->SelectQuietly(7);
                           frame->TabControlChange();
                           QApplication::processEvents();
                           QApplication::processEvents();
                           return c.Main;
                       }});
}

} // namespace kelto::shots
