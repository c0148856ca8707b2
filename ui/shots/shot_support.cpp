#include "ui/shots/shot_support.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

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
#include "domain/analysis_options.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/catalogue/standard.h"
#include "domain/logging/user_folders.h"
#include "domain/project/analysis_result.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/stability_result.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "engines/panelize/base_panelize.h"
#include "engines/stability/ics.h"
#include "exchange/xml/kelto_xml.h"
#include "report/drawing/cross_section_drawing.h"
#include "report/drawing/panel_drawing.h"
#include "report/drawing/render_drawing.h"
#include "report/drawing/stability_drawing.h"
#include "report/writer/pdf_report.h"
#include "tests/report/e2e/sample_report_wall.h"
#include "ui/app/srw_main.h"
#include "ui/dialogs/analysis_results/analysis_results_form.h"
#include "ui/dialogs/criteria_maint/criteria_maint_form.h"
#include "ui/dialogs/dxf_export/dxf_export_form.h"
#include "ui/dialogs/geo_group_select/geo_group_select_form.h"
#include "ui/dialogs/markers/markers_form.h"
#include "ui/dialogs/open_project/project_select_form.h"
#include "ui/dialogs/project_load/project_load_form.h"
#include "ui/dialogs/report_options/report_options_form.h"
#include "ui/dialogs/save_template/template_form.h"
#include "ui/dialogs/slope_export/slope_export_form.h"
#include "ui/dialogs/soil_maint/soil_maint_form.h"
#include "ui/dialogs/station_entry/station_entry_form.h"
#include "ui/logic/wall_tab_rules.h"
#include "ui/pages/design/design_analysis_view.h"
#include "ui/pages/design/design_frame.h"
#include "ui/pages/stability/stability_page.h"
#include "ui/shots/caption_fit.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::shots {

// A wall of the seeded catalogue's first block unit, cut by the real
// panelizer, with markers, loads and a slope for the drawings.
TWall* DrawingWall(TProject& project, int unitType) {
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
        if (wall->WallReinforcements().empty()) {
            // A product every engine takes: the searches run on this panel.
            TWallReinforcement* grid = wall->AddReinforcement();
            grid->SetName("Grid 1");
            grid->SetTult(50);
            grid->SetCreep(1.6);
            grid->SetDurability(1.1);
            grid->SetInstallDamage(1.1);
            grid->SetSlidingCoeff(0.8);
            grid->SetPulloutCoeff(0.8);
        }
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
            TakeOptionsInForce(*panel);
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
        TakeOptionsInForce(*panel);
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

// The open wall given four stations along a slope and cut into panels by
// a first visit to the panels page, which stays shown. A precast wall gets
// stations a panel system allows (at most 12.5 % between stations).
TWall* PanelizedSampleWall(TShotContext& c, bool precast) {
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

TWall* ManyLayersWall(TShotContext& c, const std::string& unitName, int layers) {
    ShowWallPage(c, "NCMA3", false, 0, unitName);
    TWall* wall = c.Project->ActiveRevision()->Walls()[0];
    for (const double origin : {0.0, 6.0, 12.0}) {
        TStation* s = wall->AddStation();
        s->SetOrigin(origin);
        s->SetTop(12.5);
        s->SetBottom(0.0);
    }
    wall->SaveStations();
    TWallsFrame* frame = c.Main->WallsFrame();
    frame->TabControl()->SelectQuietly(6);
    frame->TabControlChange();
    QApplication::processEvents();
    if (!wall->WallPanels().empty() && !wall->WallReinforcements().empty()) {
        TWallPanel* panel = wall->WallPanels()[0];
        panel->ClearLayers();
        const int courses = panel->TotalCourses();
        for (int j = 0; j < layers; ++j) {
            TLayer* layer = panel->AddLayer();
            // Evenly up the panel, below its top course.
            layer->SetCourse(std::clamp((j + 1) * courses / (layers + 1), 1, std::max(1, courses - 1)));
            layer->SetElevation(panel->ElevationAt(layer->Course()));
            layer->SetWidth(0.7 * panel->Height());
            layer->SetWallReinforcement(wall->WallReinforcements()[static_cast<std::size_t>(j % 2)]);
        }
        panel->Save();
    }
    SRWGlobalData().SetPanelIndex(0);
    frame->TabControl()->SelectQuietly(8);
    frame->TabControlChange();
    QApplication::processEvents();
    return wall;
}

QImage Elevation(TShotContext& c, bool stationsOnly, bool legend) {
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

} // namespace kelto::shots
