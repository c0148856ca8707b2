// Writes a PNG of each named screen into a folder (default build/shots),
// built on a temporary seeded database so no user file is touched.
// Usage: kelto-shots [output folder] [screen name ...]

#include <QApplication>
#include <QDir>
#include <QFont>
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
#include "domain/srw_global_data.h"
#include "exchange/xml/kelto_xml.h"
#include "ui/app/error_policy.h"
#include "ui/app/splash_form.h"
#include "ui/app/srw_main.h"
#include "ui/dialogs/project_load/project_load_form.h"
#include "ui/dialogs/save_template/template_form.h"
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
            if ((screen.Name.starts_with("wall_editor") || screen.Name == "project_load" || screen.Name == "save_template") && !context.Project)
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
