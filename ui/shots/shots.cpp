// Writes a PNG of each named screen into a folder (default build/shots),
// built on a temporary seeded database so no user file is touched.
// Usage: kelto-shots [output folder] [screen name ...]

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QListWidget>
#include <QTabWidget>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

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
#include "ui/app/error_policy.h"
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
    TStartupObjects* Objects = nullptr;
};

struct TScreen {
    std::string Name;
    std::function<QWidget*(TShotContext&)> Show;
};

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

// A project of the standard of code, in imperial display or not, with one
// wall faced by a block of the seeded catalogue, shown on wall page tab.
QWidget* ShowWallPage(TShotContext& c, const std::string& code, bool imperial, int tab) {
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
        if (unit->Name() == "Generic Block 200") {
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
    c.Main->ContentTab()->SelectQuietly(1);
    c.Main->ContentTabChange();
    TWallsFrame* frame = c.Main->WallsFrame();
    frame->TabControl()->SelectQuietly(tab);
    frame->TabControlChange();
    return c.Main;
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
    const struct {
        const char* Suffix;
        const char* Code;
        bool Imperial;
    } walls[] = {{"ncma", "NCMA3", false}, {"aashto_imperial", "AASHTO", true}, {"bs8006", "BS8006", false},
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
        TShotContext context{&main, nullptr, &objects};
        for (const TScreen& screen : Screens()) {
            if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), screen.Name) == wanted.end()) continue;
            if (screen.Name.starts_with("wall_editor") && !context.Project)
                context.Project = OpenSampleProject(objects, main);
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
