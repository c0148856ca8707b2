// Writes a PNG of each named screen into a folder (default build/shots),
// built on a temporary seeded database so no user file is touched.
// Usage: kelto-shots [output folder] [screen name ...]

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPixmap>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdlib>
#include <functional>
#include <map>
#include <iostream>
#include <string>
#include <vector>

#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/srw_global_data.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/project/marker.h"
#include "domain/project/station.h"
#include "domain/project/wall_srw_unit.h"
#include "engines/panelize/base_panelize.h"
#include "report/drawing/cross_section_drawing.h"
#include "report/drawing/panel_drawing.h"
#include "report/drawing/stability_drawing.h"
#include "domain/project/layer.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/logging/user_folders.h"
#include "report/drawing/render_drawing.h"
#include "ui/app/error_policy.h"
#include "ui/drawing/image_frame.h"
#include "ui/pages/stability/stability_page.h"
#include "ui/app/splash_form.h"
#include "ui/app/srw_main.h"
#include "ui/logic/wall_tab_rules.h"
#include "ui/services/message_service.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

using namespace kelto;
using namespace kelto::ui;

namespace {

struct TShotContext {
    TSRWMain* Main = nullptr;
    TProject* Project = nullptr;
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
    if (wall) return wall;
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
                layer->SetCourse(std::min(panel->TotalCourses(), 2 * l));
                layer->SetElevation(panel->ElevationAt(layer->Course()));
                layer->SetWidth(0.7 * panel->Height() + 0.1 * l);
                layer->SetWallReinforcement(wall->WallReinforcements()[0]);
                panel->Layers().push_back(std::move(layer));
            }
        panel->SetUpperSlopeAngle(18);
        panel->SetUpperSlopeCrest(1.5 * panel->Height());
    }
    drawing.SetPanel(panel);
    drawing.SetSelectedItem(1);
    return report::RenderDrawing(drawing, report::TVirtualFit::fitHeight, kReportPictureWidth, kReportPictureHeight,
                                 ProgramFolder());
}

// The legend and every margin take more than a 3-inch picture holds, so the
// legend shot is twice as high.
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
    return report::RenderDrawing(drawing, report::TVirtualFit::fitBoth, kReportPictureWidth,
                                 legend ? 2 * kReportPictureHeight : kReportPictureHeight);
}

// A project with one wall: the stub pages show its title.
TProject* OpenSampleProject(TStartupObjects& objects, TSRWMain& main) {
    objects.Project = std::make_unique<TProject>();
    TProject& project = *objects.Project;
    project.SetName("Sample");
    project.SetClient("Client");
    for (const auto& s : SRWGlobalData().Standards())
        if (s->Code() == "NCMA3") project.SetStandard(s.get());
    project.Load();
    SRWGlobalData().SetCurrentProject(&project);
    TWall* wall = project.ActiveRevision()->AddWall("North Wall");
    wall->Save();
    // In memory only, so the loadings and design pages open.
    wall->WallPanels().push_back(std::make_unique<TWallPanel>());
    main.UpdateWallTabs(project.ActiveRevision());
    main.ShowProjectInfo();
    return &project;
}

std::vector<TScreen> Screens() {
    std::vector<TScreen> screens;
    screens.push_back({"splash", [](TShotContext&) -> QWidget* {
                           static TSplashForm* splash = nullptr;
                           delete splash;
                           splash = new TSplashForm();
                           splash->SetWaitMessage("Updating database...");
                           return splash;
                       }});
    screens.push_back({"main_window", [](TShotContext& c) -> QWidget* { return c.Main; }});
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
    screens.push_back({"drawing_elevation", nullptr, [](TShotContext& c) { return Elevation(c, false); }});
    screens.push_back({"drawing_elevation_legend", nullptr, [](TShotContext& c) { return Elevation(c, false, true); }});
    for (int type = 0; type <= 4; ++type)
        screens.push_back({"drawing_section_" + std::to_string(type), nullptr,
                           [type](TShotContext& c) { return Section(c, type); }});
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
                           drawing.SetPanel(DrawingWall(*c.Project)->TallestPanel());
                           return report::RenderDrawing(drawing, report::TVirtualFit::fitHeight, kReportPictureWidth,
                                                        kReportPictureHeight);
                       }});
    screens.push_back({"drawing_stability_page", [](TShotContext& c) -> QWidget* {
                           static TStabilityFrame* page = nullptr;
                           delete page;
                           page = new TStabilityFrame();
                           page->resize(1200, 760);
                           page->show();
                           page->InitDisplay(DrawingWall(*c.Project));
                           QApplication::processEvents();
                           QApplication::processEvents();
                           return page;
                       }});
    screens.push_back({"drawing_elevation_stations", nullptr, [](TShotContext& c) { return Elevation(c, true); }});
    return screens;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        setenv(var, (home.path() + "/" + var).toUtf8().constData(), 1);
    TKeltoApplication app(argc, argv);
    app.setFont(QFont("DejaVu Sans", 9));
    TStderrMessageService messages;
    SetMessageService(&messages);

    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(folder);
    std::vector<std::string> wanted(argv + std::min(argc, 2), argv + argc);

    TStartupObjects objects;
    int status = 0;
    {
        TDataManagerOptions options;
        options.ResourcesFolder = QFileInfo(KELTO_SEED_DATABASE).absolutePath().toStdString();
        TSRWMain main(objects, options);
        if (main.StartupFailed()) return 1;
        main.FirstDisplay();
        main.show();
        TShotContext context{&main, nullptr};
        for (const TScreen& screen : Screens()) {
            if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), screen.Name) == wanted.end()) continue;
            if ((screen.Name.starts_with("wall_editor") || screen.Name.starts_with("drawing")) && !context.Project)
                context.Project = OpenSampleProject(objects, main);
            if (screen.Render) {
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
            widget->show();
            QApplication::processEvents();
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
    return status;
}
