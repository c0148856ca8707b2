// Writes a PNG of each named screen into a folder (default build/shots),
// built on a temporary seeded database so no user file is touched.
// Usage: kelto-shots [--captions] [output folder] [screen name ...]
// With --captions no picture is written: each screen's cut captions are
// listed instead, and the exit status is 1 when there is any.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QListWidget>
#include <QFont>
#include <QLineEdit>
#include <QTabWidget>
#include <QPixmap>
#include <QComboBox>
#include <QPointer>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <type_traits>
#include <map>
#include <iostream>
#include <string>
#include <vector>

#include <QProcess>
#include <QFileInfo>
#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/srw_global_data.h"
#include "domain/project/marker.h"
#include "domain/project/station.h"
#include "exchange/xml/kelto_xml.h"
#include "ui/services/progress_service.h"
#include "ui/support/error_policy.h"
#include "ui/shots/caption_fit.h"
#include "ui/dialogs/markers/markers_form.h"
#include "ui/dialogs/station_entry/station_entry_form.h"
#include "engines/panelize/base_panelize.h"
#include "engines/stability/ics.h"
#include "analysis/analysis_engine_manager.h"
#include "report/drawing/cross_section_drawing.h"
#include "report/drawing/panel_drawing.h"
#include "report/drawing/stability_drawing.h"
#include "domain/project/layer.h"
#include "domain/project/course.h"
#include "domain/logging/user_folders.h"
#include "report/drawing/render_drawing.h"
#include "ui/drawing/image_frame.h"
#include "ui/pages/design/design_frame.h"
#include "ui/dialogs/geo_group_select/geo_group_select_form.h"
#include "ui/pages/stability/stability_page.h"
#include "ui/app/splash_form.h"
#include "ui/app/srw_main.h"
#include "ui/dialogs/dxf_export/dxf_export_form.h"
#include "ui/dialogs/slope_export/slope_export_form.h"
#include "ui/dialogs/open_project/project_select_form.h"
#include "domain/support/ini_file.h"
#include "ui/dialogs/about/about_form.h"
#include "ui/dialogs/analysis_results/analysis_results_form.h"
#include "ui/widgets/result_list.h"
#include "engines/stability/ics.h"
#include "ui/pages/design/design_analysis_view.h"
#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "domain/project/analysis_result.h"
#include "domain/project/stability_result.h"
#include "ui/dialogs/options/options_form.h"
#include "ui/dialogs/conn_maint/conn_props_form.h"
#include "ui/dialogs/criteria_maint/criteria_maint_form.h"
#include "ui/dialogs/geo_maint/geo_maint_form.h"
#include "ui/dialogs/soil_maint/soil_maint_form.h"
#include "ui/dialogs/srw_maint/srw_maint_form.h"
#include "ui/dialogs/product_update/product_update_form.h"
#include "ui/dialogs/system_defaults/system_defaults_form.h"
#include "ui/dialogs/project_load/project_load_form.h"
#include "ui/dialogs/report_options/report_options_form.h"
#include "ui/dialogs/save_template/template_form.h"
#include "report/writer/pdf_report.h"
#include "ui/logic/wall_tab_rules.h"
#include "ui/services/message_service.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"
#include "report/writer/pdf_report.h"
#include "tests/report/e2e/sample_report_wall.h"
#include <QProcess>

using namespace kelto;
using namespace kelto::ui;

namespace {

struct TShotContext {
    TSRWMain* Main = nullptr;
    TProject* Project = nullptr;
    TStartupObjects* Objects = nullptr;
};

struct TScreen {
    std::string Name;
    std::function<QWidget*(TShotContext&)> Show;
    // Drawings rendered as the report renders them, instead of a grab.
    std::function<QImage(TShotContext&)> Render = {};
};

// Report pictures are the page body (7.5 in) wide at 96 ppi, 3 in high.
constexpr int kReportPictureWidth = 720;
constexpr int kReportPictureHeight = 288;

// A wall of the seeded catalogue's first block unit, cut by the real
// panelizer, with markers, loads and a slope for the drawings.
TWall* DrawingWall(TProject& project, int unitType = 0) {
    static std::map<int, TWall*> walls;
    TWall*& wall = walls[unitType];
    // A screen that reopens the project frees its walls: use the remembered
    // wall only while the open revision still lists it.
    for (const auto& w : project.ActiveRevision()->Walls())
        if (w.get() == wall) return wall;
    wall = project.ActiveRevision()->AddWall("Drawing Wall " + std::to_string(unitType));
    wall->SetIncludeDrainage(true);
    wall->SetUseChimneyDrain(unitType == 0);
    wall->SetChimneyThickness(0.3);
    wall->SetChimneyTopElevation(3.0);
    for (const auto& u : SRWGlobalData().SRWUnits())
        if (u->UnitType() == unitType) {
            auto unit = std::make_unique<TWallSRWUnit>();
            unit->CopyFrom(*u);
            wall->SetWallSRWUnit(std::move(unit));
            break;
        }
    const double stations[][3] = {{0, 1.2, 0.0}, {6, 2.6, 0.0}, {14, 3.4, -0.4}, {22, 2.4, -0.2}, {28, 1.0, 0.2}};
    for (const auto& st : stations) {
        TStation* s = wall->AddStation();
        s->SetOrigin(st[0]);
        s->SetTop(st[1]);
        s->SetBottom(st[2]);
    }
    // Each facing family by its own panelizer: the precast units' pieces too.
    if (TBasePanelizer* panelizer = SRWGlobalData().GetPanelizer(*wall)) panelizer->Panelize(*wall);
    const std::pair<const char*, double> markers[] = {{"Drain", 9.0}, {"Light", 19.5}};
    for (const auto& [name, origin] : markers) {
        TMarker* m = wall->AddMarker();
        m->SetName(name);
        m->SetOrigin(origin);
    }
    auto& panels = wall->WallPanels();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        panels[i]->SetGeoGroup(i >= 1 && i <= 2 ? 1 : 0);
        panels[i]->SetStatus(i % 3 == 0 ? "PASS" : i % 3 == 1 ? "PEND" : "FAIL");
        if (i % 2 == 0) panels[i]->SetDeadLoad(5);
        if (i % 3 != 2) panels[i]->SetLiveLoad(10);
        if (i >= panels.size() / 2) panels[i]->SetUpperSlopeAngle(18);
    }
    return wall;
}

// The tallest panel of a wall of that facing family, with its layers laid
// out by hand (the layout engines are not needed for a picture).
QImage Section(TShotContext& c, int unitType) {
    TWall* wall = DrawingWall(*c.Project, unitType);
    TWallPanel* panel = wall->TallestPanel();
    report::TCrossSectionDrawing drawing;
    if (panel) {
        if (wall->WallReinforcements().empty()) wall->AddReinforcement()->SetName("Grid 1");
        if (panel->Layers().empty())
            for (int l = 1; l <= 3; ++l) {
                auto layer = std::make_unique<TLayer>(panel);
                // Precast panels are few and tall: one layer halfway up each
                // of the lowest three, so no two share an elevation.
                const int courses = panel->TotalCourses();
                if (unitType != 1) {
                    layer->SetCourse(std::min(courses, 2 * l));
                    layer->SetElevation(panel->ElevationAt(layer->Course()));
                } else {
                    layer->SetCourse(std::clamp(l, 1, std::max(1, courses)));
                    layer->SetElevation(panel->ElevationAt(layer->Course() - 1) +
                                        panel->CourseHeight(layer->Course() - 1) / 2);
                }
                layer->SetWidth(0.7 * panel->Height() + 0.1 * l);
                layer->SetWallReinforcement(wall->WallReinforcements()[0]);
                panel->Layers().push_back(std::move(layer));
            }
        panel->SetUpperSlopeAngle(18);
        panel->SetUpperSlopeCrest(1.5 * panel->Height());
        panel->SetSecondaryGridLength(0.6);
        panel->SetDeadLoad(5);
        panel->SetDeadOffset(0.5);
        panel->SetLiveLoad(10);
        panel->SetLiveOffset(1.0);
    }
    drawing.SetPanel(panel);
    drawing.SetSelectedItem(1);
    return report::RenderDrawing(drawing, report::TVirtualFit::fitHeight, kReportPictureWidth, kReportPictureHeight,
                                 ProgramFolder());
}

// The tallest panel of the drawing wall with layers, analysed: by the
// engines when the wall allows, else with results recorded by hand so the
// lists have rows to show.
TWallPanel* AnalysedPanel(TShotContext& c) {
    TWall* wall = DrawingWall(*c.Project);
    TWallPanel* panel = wall->TallestPanel();
    if (!panel || !panel->AnalysisResults().empty()) return panel;
    Section(c, 0);
    try {
        if (GEngineManager) {
            TAnalysisEngine& engine = GEngineManager->AnalysisEngine();
            engine.SetIncludeDetailedCalcs(true);
            engine.AnalyzePanel(*panel);
            engine.SetIncludeDetailedCalcs(false);
            wall->SetIncludeICS(true);
            if (GEngineManager->ICS()) GEngineManager->ICS()->ExecuteICS(*panel);
        }
    } catch (const std::exception& e) {
        std::cerr << "analysis for the shot: " << e.what() << '\n';
    }
    if (panel->AnalysisResults().empty()) {
        const struct {
            const char* Cat;
            const char* Term;
            double Value;
            int Layer;
        } rows[] = {{"External", "FSsl", 1.62, 0},
                    {"External", "FSot", 2.41, 0},
                    {"External", "FSbc", 3.05, 0},
                    {"Internal", "FSto", 1.49996, 1},
                    {"Internal", "FSpo", 2.87, 2},
                    {"Local", "FScs", 1.71, 3},
                    {"", "L", 2.2, 0}};
        for (const auto& r : rows) {
            auto wc = TAnalysisEngine::FindFactor(*wall, atReinforced, r.Cat, r.Term);
            if (!wc) continue;
            auto res = std::make_unique<TAnalysisResult>(panel, wc, false);
            res->SetTestResult(r.Value);
            res->SetLayerNumber(r.Layer);
            res->SetCourseNumber(r.Layer ? 2 * r.Layer : 0);
            panel->AnalysisResults().Add(std::move(res));
        }
        if (auto wc = TAnalysisEngine::FindFactor(*wall, atReinforced, "Stability", "FSics"))
            for (int crs = 1; crs <= 4; ++crs) {
                auto s = std::make_unique<TStabilityResult>(panel, wc, false);
                s->SetTestResult(1.25 + 0.11 * crs);
                s->SetRadiusPoint(crs % 3 + 1);
                s->SetEntryPoint(crs + 1);
                s->SetExitPoint(2 * crs);
                panel->StabilityResults().Add(std::move(s));
            }
    }
    return panel;
}

// The block wall's tallest panel with its compound-stability circles, static
// and seismic: the search runs once here, before any paint, as the design
// page runs it.
TWallPanel* CircleSearchedPanel(TShotContext& c) {
    TWall* wall = DrawingWall(*c.Project, 0);
    TWallPanel* panel = wall->TallestPanel();
    static bool searched = false;
    if (panel && !searched && GEngineManager && GEngineManager->ICS()) {
        searched = true;
        Section(c, 0); // lays out the panel's layers
        wall->SetIncludeICS(true);
        wall->SetIncludeSeismic(true);
        wall->SetSeismicPeakAccel(0.3);
        wall->LoadCriteria();
        try {
            GEngineManager->ICS()->ExecuteICS(*panel);
        } catch (const std::exception& e) {
            std::cerr << "compound stability search: " << e.what() << "\n";
        }
    }
    return panel;
}

// A precast panel 6 m high of four 1.5 m pieces with a layer at each of
// their attach points, 0.375 m apart: more labels than lines of text fit
// beside them in a report picture.
QImage SectionWithCloseLayers() {
    static TWall wall;
    if (wall.WallPanels().empty()) {
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetUnitType(1);
        unit->SetHeight(1.5);
        unit->SetWidth(1.5);
        unit->SetDepth(0.14);
        wall.SetWallSRWUnit(std::move(unit));
        wall.SetBaseThickness(0.15);
        wall.SetBaseWidth(0.15);
        wall.SetCopingInHeight(true);
        wall.SetIncludeDrainage(false);
        wall.AddReinforcement()->SetName("Geogrid HDPE 60");
        TWallPanel* panel = wall.AddPanel();
        panel->SetRightSide(1.5);
        panel->SetTop(6);
        panel->SetTotalCourses(4);
        for (int k = 0; k < 4; ++k) {
            auto course = std::make_unique<TCourse>(panel);
            course->SetCourse(k + 1);
            course->SetHeight(1.5);
            panel->Courses().push_back(std::move(course));
        }
        for (int k = 0; k < 16; ++k) {
            auto layer = std::make_unique<TLayer>(panel);
            layer->SetCourse(k / 4 + 1);
            layer->SetElevation(0.1875 + 0.375 * k);
            layer->SetWidth(k < 8 ? 4.2 : 3.6);
            layer->SetWallReinforcement(wall.WallReinforcements()[0]);
            panel->Layers().push_back(std::move(layer));
        }
    }
    report::TCrossSectionDrawing drawing;
    drawing.IncludeLegend = false;
    drawing.SetPanel(wall.WallPanels()[0]);
    return report::RenderDrawing(drawing, report::TVirtualFit::fitHeight, kReportPictureWidth, kReportPictureHeight,
                                 ProgramFolder());
}

QImage SectionWithCircles(TShotContext& c, bool seismic) {
    TWallPanel* panel = CircleSearchedPanel(c);
    report::TCrossSectionDrawing drawing;
    drawing.IncludeICS = true;
    drawing.ICSSeismic = seismic;
    drawing.SetPanel(panel);
    return report::RenderDrawing(drawing, report::TVirtualFit::fitHeight, kReportPictureWidth, kReportPictureHeight,
                                 ProgramFolder());
}

QWidget* ShowWallPage(TShotContext& c, const std::string& code, bool imperial, int tab,
                      const std::string& unitName = "Generic Block 200");

const char* const kPrecastUnit = "Generic Panel 1500 x 140";

// The open wall given four stations along a slope and cut into panels by
// a first visit to the panels page, which stays shown. A precast wall gets
// stations a panel system allows (at most 12.5 % between stations).
TWall* PanelizedSampleWall(TShotContext& c, bool precast = false) {
    TWall* wall = c.Project->ActiveRevision()->Walls()[0];
    const double sloped[][3] = {{0, 1.2, 0.0}, {6, 2.6, 0.0}, {14, 3.4, -0.4}, {22, 2.4, -0.2}};
    const double gentle[][3] = {{0, 2.4, 0.0}, {8, 3.2, 0.0}, {16, 3.4, -0.3}, {24, 2.6, 0.0}};
    for (const auto& r : precast ? gentle : sloped) {
        TStation* s = wall->AddStation();
        s->SetOrigin(r[0]);
        s->SetTop(r[1]);
        s->SetBottom(r[2]);
    }
    wall->SaveStations();
    // Markers take the most fixed room above the wall in the elevations.
    for (const auto& [name, origin] : {std::pair{"Gate", 4.0}, std::pair{"Drain", 15.5}}) {
        TMarker* m = wall->AddMarker();
        m->SetName(name);
        m->SetOrigin(origin);
    }
    wall->SaveMarkers();
    TWallsFrame* frame = c.Main->WallsFrame();
    frame->TabControl()->SelectQuietly(6);
    frame->TabControlChange();
    QApplication::processEvents();
    return wall;
}

// A wall of the seeded unit under the standard of code, cut by the panels
// page and laid out by the design page's Generate on its third panel,
// which the design page then shows.
TWall* DesignedSampleWall(TShotContext& c, const std::string& code, const std::string& unitName) {
    ShowWallPage(c, code, code == "AASHTO", 0, unitName);
    TWall* wall = PanelizedSampleWall(c, unitName == kPrecastUnit);
    TWallsFrame* frame = c.Main->WallsFrame();
    SRWGlobalData().SetPanelIndex(2);
    frame->TabControl()->SelectQuietly(8);
    frame->TabControlChange();
    QApplication::processEvents();
    if (auto* page = dynamic_cast<TDesignFrame*>(frame->CurrentFrame())) {
        page->GenerateButtonClick();
        QApplication::processEvents();
    }
    return wall;
}

QImage Elevation(TShotContext& c, bool stationsOnly, bool legend = false) {
    report::TPanelDrawing drawing;
    drawing.SetWall(DrawingWall(*c.Project));
    drawing.StationsOnly = stationsOnly;
    drawing.IncludeSlope = drawing.IncludeSurcharge = !stationsOnly;
    drawing.IncludeLegend = legend;
    if (!stationsOnly) {
        drawing.SetSelectedItems(1, static_cast<int>(drawing.Wall()->WallPanels().size()), {false, false, true});
        drawing.SetSelectedItems(2, static_cast<int>(drawing.Wall()->WallPanels().size()), {false, true, true});
    }
    return report::RenderDrawing(drawing, report::TVirtualFit::fitBoth, kReportPictureWidth, kReportPictureHeight);
}

// One page of a sample report of the drawing wall, through pdftoppm at
// 96 ppi; an empty image when the tool is missing.
QImage SampleReportPage(TShotContext& c, int page) {
    static QTemporaryDir dir;
    const QString pdf = dir.path() + "/sample.pdf";
    if (!QFileInfo::exists(pdf)) {
        TWall* wall = DrawingWall(*c.Project);
        report::TPDFReport writer;
        writer.SetReportOptions({report::rsProjectInfo, report::rsProjectComments, report::rsPanelOverview,
                                 report::rsQuantities, report::rsTallestPanel});
        writer.Execute(*wall, pdf.toStdString(), {});
    }
    const QString prefix = dir.path() + "/page" + QString::number(page);
    QProcess::execute("pdftoppm", {"-r", "96", "-png", "-f", QString::number(page), "-l", QString::number(page),
                                   "-singlefile", pdf, prefix});
    return QImage(prefix + ".png");
}

// A project with one wall: the stub pages show its title.
TProject* OpenSampleProject(TStartupObjects& objects, TSRWMain& main) {
    objects.Project = std::make_unique<TProject>();
    TProject& project = *objects.Project;
    project.SetName("Sample");
    project.SetClient("Client");
    project.SetSite("Harbour Road");
    project.SetDesigner("J. Smith");
    project.SetNumber(1024);
    project.SetFolder("/home/user/Documents/Kelto/Client/Sample");
    for (const auto& s : SRWGlobalData().Standards())
        if (s->Code() == "NCMA3") project.SetStandard(s.get());
    project.Load();
    SRWGlobalData().SetCurrentProject(&project);
    TWall* wall = project.ActiveRevision()->AddWall("North Wall");
    // The pages past the facing unit's open only on a wall with one.
    for (const auto& unit : SRWGlobalData().SRWUnits())
        if (unit->Name() == "Generic Block 200") {
            auto copy = std::make_unique<TWallSRWUnit>();
            copy->CopyFrom(*unit);
            wall->SetWallSRWUnit(std::move(copy));
        }
    wall->Save();
    // In memory only, so the loadings and design pages open.
    wall->AddPanel();
    main.UpdateWallTabs(project.ActiveRevision());
    main.ShowProjectInfo();
    return &project;
}

// The sample wall's stations: a wall stepping up along a slope, with crest
// and toe points, a bench, a corner and two markers.
TWall* StationWall(TShotContext& c) {
    TWall* wall = c.Project->ActiveRevision()->Walls()[0];
    // The page's unset row of an empty wall is in memory only.
    if (!wall->Stations().empty() && wall->Stations()[0]->Origin() != UnresolvedStationMeasure) return wall;
    wall->Stations().clear();
    struct TRow {
        double origin, top, bottom, crestOfs, crestElev, toeOfs, toeElev;
        int type;
    };
    const TRow rows[] = {
        {0.0, 101.2, 100.0, 3.0, 102.2, 2.0, 99.8, stStation},
        {8.5, 102.1, 100.0, 3.0, 103.4, 2.0, 99.7, stStation},
        {15.77, 102.9, 100.3, 3.5, 104.5, 2.5, 99.9, stCorner},
        {16.23, 102.9, 100.3, 3.5, 104.5, 2.5, 99.9, stStation},
        {24.0, 103.4, 100.6, 4.0, 105.0, 2.5, 100.2, stStation},
        {36.25, 102.6, 100.6, 4.0, 104.1, 2.0, 100.4, stStation},
        {48.0, 101.4, 100.2, 9999, 9999, 2.0, 100.0, stStation},
    };
    for (const TRow& r : rows) {
        TStation* s = wall->AddStation();
        s->SetOrigin(r.origin);
        s->SetTop(r.top);
        s->SetBottom(r.bottom);
        s->SetCrestOfs(r.crestOfs);
        s->SetCrestElev(r.crestElev);
        s->SetToeOfs(r.toeOfs);
        s->SetToeElev(r.toeElev);
        s->SetStationType(r.type);
    }
    wall->SetUseStationCrestInput(true);
    wall->SetUseStationToeInput(true);
    wall->SetBenchWidth(1.2);
    TMarker* corner = wall->AddMarker();
    corner->SetName("Corner");
    corner->SetOrigin(16.0);
    TMarker* gate = wall->AddMarker();
    gate->SetName("Gate");
    gate->SetOrigin(30.0);
    gate->SetNote("Service gate, 3 m wide");
    wall->Save();
    wall->SaveStations();
    wall->SaveMarkers();
    return wall;
}

QWidget* ShowStationsPage(TShotContext& c, bool imperial) {
    StationWall(c);
    ImperialUnits = imperial;
    c.Main->ContentTab()->SelectQuietly(1);
    c.Main->ContentTabChange();
    TWallsFrame* frame = c.Main->WallsFrame();
    frame->TabControl()->SelectQuietly(5);
    frame->TabControlChange();
    QApplication::processEvents();
    return c.Main;
}

// A library or help dialog over the main window; each shot frees the last.
template <class Form>
QWidget* DialogShot(TShotContext& c, int tab = -1) {
    // Owned by the main window, which frees the last one.
    static QPointer<QDialog> dialog;
    delete dialog;
    auto* form = new Form(c.Main);
    if constexpr (std::is_same_v<Form, TOptionsForm>)
        if (tab >= 0) form->Tabs()->setCurrentIndex(tab);
    dialog = form;
    return form;
}

// A project of the standard of code, in imperial display or not, with one
// wall faced by a block of the seeded catalogue, shown on wall page tab.
QWidget* ShowWallPage(TShotContext& c, const std::string& code, bool imperial, int tab, const std::string& unitName) {
    // Leave the walls of the project about to be replaced.
    c.Main->ContentTab()->SelectQuietly(0);
    c.Main->ContentTabChange();
    SRWGlobalData().SetCurrentProject(nullptr);
    c.Objects->Project = std::make_unique<TProject>();
    TProject& project = *c.Objects->Project;
    project.SetName("Riverside " + code);
    project.SetClient("Client");
    project.SetImperial(imperial);
    ImperialUnits = imperial;
    for (const auto& s : SRWGlobalData().Standards())
        if (s->Code() == code) project.SetStandard(s.get());
    project.Load();
    SRWGlobalData().SetCurrentProject(&project);
    c.Project = &project;
    TWall* wall = project.ActiveRevision()->AddWall("North Wall");
    for (const auto& unit : SRWGlobalData().SRWUnits())
        if (unit->Name() == unitName) {
            auto copy = std::make_unique<TWallSRWUnit>();
            copy->CopyFrom(*unit);
            wall->SetWallSRWUnit(std::move(copy));
        }
    wall->Save();
    // Two products of the catalogue, one with several creep factors.
    for (const auto& rein : SRWGlobalData().Reinforcements())
        if (rein->Name() == "Geogrid PET 110" || rein->Name() == "Geogrid HDPE 60") {
            auto copy = std::make_unique<TWallReinforcement>(wall);
            copy->CopyFrom(*rein);
            copy->CopyFromForSoil(0, *rein);
            wall->WallReinforcements().Add(std::move(copy));
        }
    wall->SaveReinforcements();
    c.Main->UpdateWallTabs(project.ActiveRevision());
    // The caption and the standard's panel follow the project now shown.
    c.Main->ShowProjectInfo();
    c.Main->ContentTab()->SelectQuietly(1);
    c.Main->ContentTabChange();
    TWallsFrame* frame = c.Main->WallsFrame();
    frame->TabControl()->SelectQuietly(tab);
    frame->TabControlChange();
    return c.Main;
}

// The splash, the main window, the project page and its dialogs, and the wall
// editor's tabs.
void AddProjectScreens(std::vector<TScreen>& screens) {
    screens.push_back({"splash", [](TShotContext&) -> QWidget* {
                           static TSplashForm* splash = nullptr;
                           delete splash;
                           splash = new TSplashForm();
                           splash->SetWaitMessage("Updating database...");
                           return splash;
                       }});
    screens.push_back({"main_window", [](TShotContext& c) -> QWidget* { return c.Main; }});
    screens.push_back(
        {"product_update_dialog", [](TShotContext& c) -> QWidget* { return DialogShot<TProductUpdateForm>(c); }});
    screens.push_back({"project_page", [](TShotContext& c) -> QWidget* {
                           c.Main->ContentTab()->SelectQuietly(0);
                           c.Main->ContentTabChange();
                           return c.Main;
                       }});
    screens.push_back({"open_project_dialog", [](TShotContext& c) -> QWidget* {
                           static TProjectSelectForm* form = nullptr;
                           delete form;
                           for (const char* name : {"Harbour Wall", "Bridge Abutment"}) {
                               TProject other;
                               other.SetClient("Client");
                               other.SetName(name);
                               other.SetSite("Quay Road");
                               other.Load();
                           }
                           TIniFile(AppDataFolder() + "/config.ini").WriteString("LastClient", "options", "Client");
                           form = new TProjectSelectForm(c.Main, c.Project);
                           return form;
                       }});
    for (int i = 0; i < kWallTabCount; ++i) {
        std::string name = std::string("wall_editor_") + std::to_string(i);
        screens.push_back({name, [i](TShotContext& c) -> QWidget* {
                               c.Main->ContentTab()->SelectQuietly(1);
                               c.Main->ContentTabChange();
                               TWallsFrame* frame = c.Main->WallsFrame();
                               frame->TabControl()->SelectQuietly(i);
                               frame->TabControlChange();
                               return c.Main;
                           }});
    }
    screens.push_back({"project_load", [](TShotContext& c) -> QWidget* {
                           // The sample project as a file: already on file, so both loads are offered.
                           TKeltoXML xml;
                           xml.SaveProject(*c.Project);
                           QDir().mkpath(QDir::homePath());
                           const std::string path = QDir::homePath().toStdString() + "/Client_Sample_Rev1.klt";
                           xml.Save(path);
                           static TProjectLoadForm* form = nullptr;
                           delete form;
                           form = new TProjectLoadForm(path);
                           return form;
                       }});
    screens.push_back({"save_template", [](TShotContext&) -> QWidget* {
                           static TTemplateForm* form = nullptr;
                           delete form;
                           form = new TTemplateForm(TTemplateForm::SaveMode);
                           return form;
                       }});
}

// The drawings, and the panels and loadings pages that show them.
void AddDrawingScreens(std::vector<TScreen>& screens) {
    screens.push_back({"drawing_elevation", nullptr, [](TShotContext& c) { return Elevation(c, false); }});
    screens.push_back({"drawing_elevation_legend", nullptr, [](TShotContext& c) { return Elevation(c, false, true); }});
    for (int type = 0; type <= 4; ++type)
        screens.push_back(
            {"drawing_section_" + std::to_string(type), nullptr, [type](TShotContext& c) { return Section(c, type); }});
    screens.push_back(
        {"drawing_section_close_layers", nullptr, [](TShotContext&) { return SectionWithCloseLayers(); }});
    screens.push_back(
        {"drawing_section_circles", nullptr, [](TShotContext& c) { return SectionWithCircles(c, false); }});
    screens.push_back(
        {"drawing_section_circles_seismic", nullptr, [](TShotContext& c) { return SectionWithCircles(c, true); }});
    screens.push_back({"drawing_frame", [](TShotContext& c) -> QWidget* {
                           static report::TPanelDrawing* drawing = nullptr;
                           static TVImageFrame* frame = nullptr;
                           delete frame;
                           delete drawing;
                           drawing = new report::TPanelDrawing();
                           drawing->SetWall(DrawingWall(*c.Project));
                           drawing->IncludeLegend = true;
                           frame = new TVImageFrame();
                           frame->resize(798, 500);
                           frame->SetImage(drawing);
                           frame->show();
                           QApplication::processEvents();
                           frame->SetFit(report::TVirtualFit::fitWidth);
                           frame->ZoomInButton()->click();
                           return frame;
                       }});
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
                           QApplication::processEvents();
                           return page;
                       }});
    screens.push_back({"drawing_elevation_stations", nullptr, [](TShotContext& c) { return Elevation(c, true); }});
    screens.push_back({"panels_page", [](TShotContext& c) -> QWidget* {
                           ShowWallPage(c, "NCMA3", false, 0);
                           PanelizedSampleWall(c);
                           return c.Main;
                       }});
    screens.push_back({"panels_page_precast", [](TShotContext& c) -> QWidget* {
                           ShowWallPage(c, "NCMA3", false, 0, kPrecastUnit);
                           PanelizedSampleWall(c, true);
                           return c.Main;
                       }});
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
                           for (const auto& p : wall->WallPanels()) {
                               p->SetUpperSlopeAngle(18.4);
                               p->SetUpperSlopeCrest(1.5);
                               p->SetLiveLoad(12);
                               p->SetLiveOffset(2);
                           }
                           frame->TabControl()->SelectQuietly(7);
                           frame->TabControlChange();
                           QApplication::processEvents();
                           QApplication::processEvents();
                           return c.Main;
                       }});
}

// The design page under each standard and facing, the stations and the
// exports and report reached from them.
void AddDesignScreens(std::vector<TScreen>& screens) {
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
    screens.push_back({"geo_group_select", [](TShotContext& c) { return DialogShot<TGeoGroupSelectForm>(c); }});
    screens.push_back({"stations_metric", [](TShotContext& c) { return ShowStationsPage(c, false); }});
    screens.push_back({"stations_imperial", [](TShotContext& c) { return ShowStationsPage(c, true); }});
    screens.push_back({"station_entry", [](TShotContext& c) -> QWidget* {
                           ImperialUnits = false;
                           static TStationEntryForm* form = nullptr;
                           delete form;
                           form = new TStationEntryForm(stCorner, c.Main);
                           form->CentreEdit()->setText("16.00");
                           return form;
                       }});
    screens.push_back({"markers", [](TShotContext& c) -> QWidget* {
                           ImperialUnits = false;
                           static TMarkersForm* form = nullptr;
                           delete form;
                           form = new TMarkersForm(*StationWall(c), c.Main);
                           return form;
                       }});
    screens.push_back({"gslope_export", [](TShotContext& c) -> QWidget* {
                           static TSlopeExportForm* form = nullptr;
                           delete form;
                           form = new TSlopeExportForm(*c.Project->ActiveRevision(), GSlopeExportKind(), c.Main);
                           form->findChild<QListWidget*>("PanelList")->setCurrentRow(0);
                           return form;
                       }});
    screens.push_back({"dxf_export", [](TShotContext& c) -> QWidget* {
                           static TAutoCADExportForm* form = nullptr;
                           delete form;
                           form = new TAutoCADExportForm(*c.Project->ActiveRevision(), c.Main);
                           auto* list = form->findChild<QListWidget*>("PanelList");
                           if (list->count() > 1) list->item(1)->setSelected(true);
                           return form;
                       }});
    // In imperial display the dialog adds its unit choice.
    screens.push_back({"dxf_export_imperial", [](TShotContext& c) -> QWidget* {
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
                           form->Load(*c.Project);
                           return form;
                       }});
    // The first pages of a sample report, rendered as a reader sees them.
    for (int page : {2, 3})
        screens.push_back({"report_page_" + std::to_string(page), nullptr,
                           [page](TShotContext& c) { return SampleReportPage(c, page); }});
}

// The catalogue, options and analysis dialogs.
void AddDialogScreens(std::vector<TScreen>& screens) {
    screens.push_back({"soil_maint", [](TShotContext& c) { return DialogShot<TSoilMaintForm>(c); }});
    screens.push_back({"srw_maint", [](TShotContext& c) {
                           auto* form = static_cast<TSRWMaintForm*>(DialogShot<TSRWMaintForm>(c));
                           if (form->SupplierCombo()->count() > 0) form->ChooseSupplier(0);
                           return static_cast<QWidget*>(form);
                       }});
    for (int tab = 0; tab < 4; ++tab)
        screens.push_back({"geo_maint_" + std::to_string(tab), [tab](TShotContext& c) {
                               auto* form = static_cast<TGeoMaintForm*>(DialogShot<TGeoMaintForm>(c));
                               if (form->SupplierCombo()->count() > 0) form->ChooseSupplier(0);
                               form->PageControl()->setCurrentIndex(tab);
                               return static_cast<QWidget*>(form);
                           }});
    screens.push_back({"conn_props", [](TShotContext& c) {
                           auto* form = static_cast<TConnPropsForm*>(DialogShot<TConnPropsForm>(c));
                           if (form->SRWSupplierCombo()->currentIndex() < 0 && form->SRWSupplierCombo()->count() > 0)
                               form->ChooseSRWSupplier(0);
                           if (form->GeoSupplierCombo()->count() > 0) form->ChooseGeoSupplier(0);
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
                           static QWidget* host = nullptr;
                           delete host;
                           host = new QWidget();
                           host->setWindowTitle("Design analysis");
                           auto* view = new TDesignAnalysisView(host);
                           auto* layout = new QVBoxLayout(host);
                           layout->addWidget(view);
                           TWallPanel* panel = AnalysedPanel(c);
                           view->SetWall(panel ? panel->Wall() : nullptr);
                           view->ShowPanel(panel);
                           host->resize(520, 760);
                           return host;
                       }});
    screens.push_back({"analysis_results_dialog", [](TShotContext& c) -> QWidget* {
                           static TAnalysisResultsForm* form = nullptr;
                           delete form;
                           form = new TAnalysisResultsForm(c.Main);
                           TWallPanel* panel = AnalysedPanel(c);
                           try {
                               if (panel && GEngineManager) form->DisplayPanel(*panel, *GEngineManager);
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
    screens.push_back({"about", [](TShotContext& c) { return DialogShot<TAboutForm>(c); }});
    screens.push_back({"version_notes", [](TShotContext& c) { return DialogShot<THistoryForm>(c); }});
    screens.push_back({"terms", [](TShotContext& c) { return DialogShot<TTermsForm>(c); }});
}

// The wall pages that differ by standard.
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
            screens.push_back({std::string("page_") + pages[tab] + "_" + w.Suffix, [w, tab, i](TShotContext& c) {
                                   QWidget* shown = ShowWallPage(c, w.Code, w.Imperial, tab);
                                   // Each criteria shot opens another of its tabs on the reinforced wall.
                                   if (tab == 0) {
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
    for (const auto& [page, tab] : panelPages)
        for (const auto& w : walls)
            screens.push_back({std::string("page_") + page + "_" + w.Suffix, [w, tab = tab](TShotContext& c) {
                                   ShowWallPage(c, w.Code, w.Imperial, 0);
                                   PanelizedSampleWall(c);
                                   TWallsFrame* frame = c.Main->WallsFrame();
                                   frame->TabControl()->SelectQuietly(tab);
                                   frame->TabControlChange();
                                   QApplication::processEvents();
                                   return static_cast<QWidget*>(c.Main);
                               }});
}

std::vector<TScreen> Screens() {
    std::vector<TScreen> screens;
    AddProjectScreens(screens);
    AddDrawingScreens(screens);
    AddDesignScreens(screens);
    AddDialogScreens(screens);
    AddStandardPageScreens(screens);
    return screens;
}

// The full design report of the sample report wall (its own home and
// database, real engines), every option and panel, with each page rendered
// at 96 ppi as report-NN.png. Returns false when a step failed.
bool WriteSampleReport(const QString& folder) {
    try {
        report::test::TSampleReportWall sample;
        const std::string path = (folder + "/report.pdf").toStdString();
        report::TPDFReport rep(sample.Manager.get());
        rep.SetReportOptions(report::TReportOptions{(1u << report::ReportOptionCount) - 1});
        std::vector<int> panels;
        for (int n = 1; n <= static_cast<int>(sample.Wall->WallPanels().size()); ++n) panels.push_back(n);
        rep.Execute(*sample.Wall, path, panels);
        std::cout << path << '\n';
    } catch (const std::exception& e) {
        std::cerr << "sample report: " << e.what() << '\n';
        return false;
    }
    const int rc = QProcess::execute("pdftoppm", {"-r", "96", "-png", folder + "/report.pdf", folder + "/report"});
    if (rc != 0) std::cerr << "pdftoppm failed (" << rc << ")\n";
    return rc == 0;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << "Usage: kelto-shots [--captions] [folder [screen ...]]\n"
                         "Writes a PNG of each named screen (every screen without names) into folder\n"
                         "(default: shots). --captions writes no pictures and lists every caption\n"
                         "wider than its widget that has no tooltip, and every window larger than\n"
                         "the screen.\n";
            return 0;
        }
        // Anything else that looks like an option is a typing error, not a folder.
        if (arg.size() > 1 && arg[0] == '-' && arg != "--captions") {
            std::cerr << "kelto-shots: unknown option " << arg << " (see --help)\n";
            return 2;
        }
    }
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    // Offscreen, the screens are as small as the program is made for: one
    // of 1024 x 768, where the main window takes its room as on a desktop.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) == "offscreen") {
        const QString screens = home.path() + "/screens.json";
        QFile file(screens);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(R"({"screens": [{"name": "XGA", "x": 0, "y": 0, "width": 1024, "height": 768}]})") < 0)
            return 1;
        file.close();
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toUtf8().constData(), 1);
    }
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        setenv(var, (home.path() + "/" + var).toUtf8().constData(), 1);
    TKeltoApplication app(argc, argv);
    // pdftoppm and any other program started here get the plain platform.
    if (std::getenv("QT_QPA_PLATFORM") && std::string(std::getenv("QT_QPA_PLATFORM")).rfind("offscreen:", 0) == 0)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    InstallStatusBarProgress();
    app.setFont(QFont("DejaVu Sans", 9));
    TStderrMessageService messages;
    SetMessageService(&messages);

    std::vector<std::string> args(argv + 1, argv + argc);
    const bool captions = !args.empty() && args.front() == "--captions";
    if (captions) args.erase(args.begin());
    const QString folder = !args.empty() ? QString::fromStdString(args.front()) : QStringLiteral("shots");
    QDir().mkpath(folder);
    std::vector<std::string> wanted(args.begin() + std::min<std::size_t>(args.size(), 1), args.end());
    int cutCount = 0;

    TStartupObjects objects;
    int status = 0;
    {
        TDataManagerOptions options;
        options.ResourcesFolder = QFileInfo(KELTO_SEED_DATABASE).absolutePath().toStdString();
        TSRWMain main(objects, options);
        if (main.StartupFailed()) return 1;
        main.FirstDisplay();
        main.show();
        TShotContext context{&main, nullptr, &objects};
        for (const TScreen& screen : Screens()) {
            if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), screen.Name) == wanted.end()) continue;
            // Every screen after the first two shows the sample project.
            if (screen.Name != "splash" && screen.Name != "main_window" && !context.Project)
                context.Project = OpenSampleProject(objects, main);
            if (screen.Render) {
                if (captions) continue;
                const QString file = folder + "/" + QString::fromStdString(screen.Name) + ".png";
                if (!screen.Render(context).save(file)) {
                    std::cerr << "cannot write " << file.toStdString() << '\n';
                    status = 1;
                } else {
                    std::cout << file.toStdString() << '\n';
                }
                continue;
            }
            QWidget* widget = screen.Show(context);
            // The main window as it opens on this screen, whatever an
            // earlier screen's page asked of it.
            if (widget->window() == &main) main.FitToScreen();
            widget->show();
            // Twice: list headers lay out their stretched sections a turn
            // after the show.
            QApplication::processEvents();
            QApplication::processEvents();
            if (captions) {
                // A window larger than the screen's room runs off its edge.
                const QWidget* window = widget->window();
                const QRect room = window->screen() ? window->screen()->availableGeometry() : QRect();
                const QSize outer = window->frameGeometry().size();
                if (room.isValid() && (outer.width() > room.width() || outer.height() > room.height())) {
                    std::cout << screen.Name << ": window " << outer.width() << " x " << outer.height()
                              << " px, frame included, is larger than the screen's " << room.width() << " x "
                              << room.height() << '\n';
                    ++cutCount;
                }
                for (const TCutCaption& cut : CutCaptions(widget)) {
                    std::cout << screen.Name << ": " << Describe(cut) << '\n';
                    ++cutCount;
                }
                continue;
            }
            const QString file = folder + "/" + QString::fromStdString(screen.Name) + ".png";
            if (!widget->grab().save(file)) {
                std::cerr << "cannot write " << file.toStdString() << '\n';
                status = 1;
            } else {
                std::cout << file.toStdString() << '\n';
            }
        }
        SRWGlobalData().SetCurrentProject(nullptr);
    }
    objects.Project.reset();
    objects.DataManager.reset();
    if (captions) {
        std::cout << cutCount << " cut captions\n";
        return cutCount == 0 ? status : 1;
    }
    if ((wanted.empty() || std::find(wanted.begin(), wanted.end(), "report") != wanted.end()) &&
        !WriteSampleReport(folder))
        status = 1;
    return status;
}
