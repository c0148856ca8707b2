// Kelto Wall Designer: program entry.

#include <QApplication>

#include <exception>
#include <iostream>
#include <memory>

#include "domain/logging/logging.h"
#include "domain/project/project.h"
#include "domain/support/vers_info.h"
#include "ui/services/progress_service.h"
#include "ui/support/error_policy.h"
#include "ui/app/single_instance.h"
#include "ui/app/splash_form.h"
#include "ui/app/srw_main.h"
#include "ui/app/update_check.h"
#include "ui/dialogs/product_update/product_update_form.h"
#include "ui/app/xml_project_file_step.h"
#include "ui/logic/exception_report.h"
#include "ui/logic/report_options/preview_files.h"
#include "ui/services/message_service.h"

using namespace kelto;
using namespace kelto::ui;

namespace {

int Run(TKeltoApplication& app, TStartupObjects& objects) {
    auto splash = std::make_unique<TSplashForm>();
    SplashForm = splash.get();
    splash->show();
    // X11 leaves the splash blank until events are processed once.
    QApplication::processEvents();

    TDataManagerOptions options;
    options.Progress = [](const std::string& msg) {
        if (SplashForm) SplashForm->SetWaitMessage(msg);
    };
    // Outlives the window, whose close writes the backup copy through it.
    TXmlProjectFileStep projectFiles;
    TSRWMain main(objects, std::move(options));
    if (main.StartupFailed()) return 1;
    main.SetProjectFileStep(&projectFiles);
    if (main.FirstDisplay()) return 0;
    SplashForm = nullptr;
    splash.reset();

    std::cout << "Kelto " << TVersionInfo().FileVersion() << " database: " << objects.DataManager->DatabaseFileName()
              << " (present)" << std::endl;
    main.show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    InitLogging(argc, argv);
    TKeltoApplication app(argc, argv);
    InstallStatusBarProgress();
    InstallMessageServiceFromEnvironment();
    SetNumberFormatFromLocale();

    TSingleInstance instance;
    if (!instance.Acquire()) {
        TMessage box;
        box.Kind = TMsgKind::Error;
        box.Text = instance.ErrorMsg();
        ShowMessage(box);
        return 1;
    }
    LogMessage("Kelto " + TVersionInfo().FileVersion() + " started", 0);

    StartupUpdateCheck = [] {
        TProductUpdatePrompt prompt;
        return CheckForUpdate(DefaultUpdaterPath(), prompt);
    };

    TStartupObjects objects;
    int status = 1;
    try {
        status = Run(app, objects);
    } catch (...) {
        HandleAppException(std::current_exception());
    }
    // The viewers may still show them, but the previews are the program's
    // own files and end with it.
    RemovePreviewFiles();
    // The main window is gone; the open project and the data manager go last.
    objects.Project.reset();
    objects.DataManager.reset();
    return status;
}
