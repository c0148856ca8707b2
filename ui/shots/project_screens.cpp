/*
 * Registers the startup, project-page and wall-editor screens. Each one returns a widget: either
 * the main window after switching its tabs, or a form kept in a function-local static that the
 * next run deletes and rebuilds. Some screens first prepare what their form reads. The
 * open-project screen creates two more projects and writes a config entry. The load screen saves
 * the current project to a file under the home folder.
 */
#include "ui/shots/project_screens.h"

#include <QDir>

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
#include "domain/support/ini_file.h"
#include "exchange/xml/kelto_xml.h"
#include "report/drawing/panel_drawing.h"
#include "report/writer/pdf_report.h"
#include "ui/app/splash_form.h"
#include "ui/app/srw_main.h"
#include "ui/dialogs/markers/markers_form.h"
#include "ui/dialogs/open_project/project_select_form.h"
#include "ui/dialogs/product_update/product_update_form.h"
#include "ui/dialogs/project_load/project_load_form.h"
#include "ui/dialogs/report_options/report_options_form.h"
#include "ui/dialogs/save_template/template_form.h"
#include "ui/dialogs/soil_maint/soil_maint_form.h"
#include "ui/logic/wall_tab_rules.h"
#include "ui/pages/design/design_frame.h"
#include "ui/pages/stability/stability_page.h"
#include "ui/shots/caption_fit.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::shots {

void AddProjectScreens(std::vector<TScreen>& screens) {
    // Needs no context. The splash from the previous run is deleted before a new one is built.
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
    // Content tab 0 is switched to quietly, then its change handler runs.
    screens.push_back({"project_page", [](TShotContext& c) -> QWidget* {
                           c.Main->ContentTab()->SelectQuietly(0);
                           c.Main->ContentTabChange();
                           return c.Main;
                       }});
    screens.push_back({"open_project_dialog", [](TShotContext& c) -> QWidget* {
                           static TProjectSelectForm* form = nullptr;
                           delete form;
                           // Two more projects for the same client, Client, each named, sited and
                           // loaded before the form is built.
                           for (const char* name : {"Harbour Wall", "Bridge Abutment"}) {
                               TProject other;
                               other.SetClient("Client");
                               other.SetName(name);
                               other.SetSite("Quay Road");
                               other.Load();
                           }
                           // Writes Client as LastClient in config.ini under the app data folder,
                           // matching the projects above.
                           TIniFile(AppDataFolder() + "/config.ini").WriteString("LastClient", "options", "Client");
                           // The form gets the main window and the current project.
                           form = new TProjectSelectForm(c.Main, c.Project);
                           return form;
                       }});
    // One screen per wall tab, wall_editor_0 up to one below kWallTabCount. Each closure keeps its
    // own copy of i, opens content tab 1 and then selects wall tab i.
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
                           // The home folder is made if missing, so the save below has somewhere
                           // to write.
                           QDir().mkpath(QDir::homePath());
                           // A fixed name in the home folder; each run writes over the previous
                           // file.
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
                           // A template form in save mode; needs no context.
                           form = new TTemplateForm(TTemplateForm::SaveMode);
                           return form;
                       }});
}

} // namespace kelto::shots
