// Writes a PNG of each named screen into a folder (default build/shots),
// built on a temporary seeded database so no user file is touched.
// Usage: kelto-shots [--captions] [output folder] [screen name ...]
// With --captions no picture is written: each screen's cut captions are
// listed instead, and the exit status is 1 when there is any.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "domain/srw_global_data.h"
#include "report/writer/pdf_report.h"
#include "tests/report/e2e/sample_report_wall.h"
#include "ui/app/srw_main.h"
#include "ui/services/message_service.h"
#include "ui/services/progress_service.h"
#include "ui/shots/caption_fit.h"
#include "ui/shots/design_screens.h"
#include "ui/shots/dialog_screens.h"
#include "ui/shots/drawing_screens.h"
#include "ui/shots/project_screens.h"
#include "ui/shots/shot_support.h"
#include "ui/shots/standard_page_screens.h"
#include "ui/support/error_policy.h"
#include "ui/wall_editor/walls_frame.h"

using namespace kelto;
using namespace kelto::ui;

namespace kelto::shots {
namespace {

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
} // namespace kelto::shots

int main(int argc, char** argv) {
    using namespace kelto::shots;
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