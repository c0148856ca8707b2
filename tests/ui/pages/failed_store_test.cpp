// Every page's storing action with a database that refuses to commit what
// it wrote (a disk that fills at the commit's last step): afterwards each
// object of the wall in memory equals its row, and every list holds what is
// stored.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMainWindow>
#include <QStatusBar>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "domain/catalogue/connection.h"
#include "domain/catalogue/criteria.h"
#include "domain/catalogue/default_soil.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/soil.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/catalogue/standard.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "analysis/shown_status.h"
#include "engines/panelize/panelize.h"
#include "tests/ui/support/full_disk.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/app/xml_project_file_step.h"
#include "ui/dialogs/conn_maint/conn_props_form.h"
#include "ui/dialogs/criteria_maint/criteria_maint_form.h"
#include "ui/dialogs/geo_maint/geo_maint_form.h"
#include "ui/dialogs/markers/markers_form.h"
#include "ui/dialogs/soil_maint/soil_maint_form.h"
#include "ui/dialogs/srw_maint/srw_maint_form.h"
#include "ui/dialogs/system_defaults/system_defaults_form.h"
#include "ui/logic/catalogue/connection_edit.h"
#include "ui/logic/design/design_controller.h"
#include "ui/logic/extreme_events/seismic_inputs_editor.h"
#include "ui/logic/facing_unit/facing_unit_editor.h"
#include "ui/logic/key_codes.h"
#include "ui/logic/loadings/loadings_controller.h"
#include "ui/logic/panels/panels_controller.h"
#include "ui/logic/project/proj_info_logic.h"
#include "ui/logic/reinforcement/wall_reinforcement_editor.h"
#include "ui/logic/site_conditions/site_conditions_editor.h"
#include "ui/logic/stations/station_table.h"
#include "ui/logic/wall_pages/kept_on_close.h"
#include "ui/logic/wall_pages/stale_results.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/pages/design/design_frame.h"
#include "ui/pages/panels/panels_frame.h"
#include "ui/pages/project/proj_info_frame.h"
#include "ui/services/progress_service.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"
#include "tests/ui/support/other_program.h"

namespace kelto::test {
namespace failed_store_test {

using namespace kelto::ui;

bool SameValue(const TIOValue& a, const TIOValue& b) {
    if (std::holds_alternative<double>(a) && std::holds_alternative<double>(b) && std::isnan(std::get<double>(a)) &&
        std::isnan(std::get<double>(b)))
        return true;
    return a == b;
}

// The texts of the boxes the user had to read, the questions the command
// asked before its store left out.
std::vector<std::string> Told(const std::vector<TMessage>& shown) {
    std::vector<std::string> out;
    for (const TMessage& m : shown)
        if (m.Kind != TMsgKind::Question) out.push_back(m.Text);
    return out;
}

class FailedStoreTest : public TMainWindowTest {
protected:
    // A panelized wall of the seeded block with a product in use on every
    // panel, every panel passed.
    void Open() {
        Main->FirstDisplay();
        TProject& project = NewProject("NCMA3", {"North"});
        Wall = project.ActiveRevision()->Walls()[0];
        auto unit = std::make_unique<TWallSRWUnit>();
        for (const auto& u : SRWGlobalData().SRWUnits())
            if (u->Name() == "Generic Block 200") unit->CopyFrom(*u);
        Wall->SetWallSRWUnit(std::move(unit));
        const double rows[][3] = {{0, 1.2, 0}, {6, 2.0, 0}, {12, 1.6, 0.2}};
        for (const auto& r : rows) {
            TStation* s = Wall->AddStation();
            s->SetOrigin(r[0]);
            s->SetTop(r[1]);
            s->SetBottom(r[2]);
        }
        Wall->Save();
        Wall->SaveStations();
        TPanelsController panels(*Wall, &Panelizer, {});
        ASSERT_TRUE(panels.AutoPanelize());
        ASSERT_GE(Wall->WallPanels().size(), 2u);
        LayOutPassingPanels(*Wall);
        Rein = Wall->WallReinforcements()[0];
        Rein->SetTult(60);
        Rein->Save();
        // The user's own entries, which the library dialogs may delete.
        auto soil = std::make_unique<TSoil>();
        soil->SetCode("ZZ");
        soil->SetDescription("Own soil");
        soil->SetFrictionAngle(30);
        soil->Save();
        OwnSoil = SRWGlobalData().Soils().Add(std::move(soil));
        auto unit2 = std::make_unique<TSRWUnit>();
        unit2->SetSupplier("User defined");
        unit2->SetName("Own Block");
        unit2->SetHeight(0.2);
        unit2->SetWidth(0.45);
        unit2->SetDepth(0.3);
        unit2->SetMaxLayerSeparation(2);
        unit2->Save();
        OwnUnit = SRWGlobalData().SRWUnits().Add(std::move(unit2));
        auto rein = std::make_unique<TReinforcement>();
        rein->SetSupplier("User defined");
        rein->SetCode("ZZ-1");
        rein->SetName("Own Grid");
        rein->Save();
        OwnRein = SRWGlobalData().Reinforcements().Add(std::move(rein));
    }

    // The design page of the wall, shown.
    TDesignFrame& DesignPage() {
        SelectContentTab(1);
        auto* page = dynamic_cast<TDesignFrame*>(ShowWallTab(8));
        EXPECT_NE(page, nullptr);
        return *page;
    }

    // After a failed store nothing the read back left is taken for a change:
    // each course and layer holds its row unmarked, and the design page is
    // left, and every Settings item opens from it, without a box.
    void ExpectDesignLeftWithoutABox() {
        for (const auto& panel : Wall->WallPanels()) {
            for (const auto& course : panel->Courses())
                EXPECT_TRUE(course->InDB() && !course->Modified()) << course->Describe();
            for (const auto& layer : panel->Layers())
                EXPECT_TRUE(layer->InDB() && !layer->Modified()) << layer->Describe();
        }
        DesignPage();
        Messages.Shown.clear();
        // Each dialog is ended as it opens, with what was told before it;
        // what its own close would store is no part of opening it.
        std::vector<std::string> toldBeforeOpen;
        bool opened = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            opened = true;
            toldBeforeOpen = Told(Messages.Shown);
            dialog->QDialog::done(QDialog::Rejected);
        });
        closer.start(0);
        for (QAction* item : Main->Menus().Settings->actions()) {
            if (item->isSeparator()) continue;
            SCOPED_TRACE(item->text().toStdString());
            opened = false;
            toldBeforeOpen.clear();
            Messages.Shown.clear();
            const std::size_t fileRequests = FileDialogs.Opens.size();
            item->trigger();
            Pump();
            // The import opens the file dialog, and ends when it is cancelled.
            if (!opened && FileDialogs.Opens.size() > fileRequests) {
                opened = true;
                toldBeforeOpen = Told(Messages.Shown);
            }
            EXPECT_TRUE(opened);
            EXPECT_EQ(toldBeforeOpen, std::vector<std::string>{});
        }
        closer.stop();
        Messages.Shown.clear();
        EXPECT_TRUE(Main->WallsFrame()->TabControl()->CanChange(1));
        EXPECT_TRUE(Told(Messages.Shown).empty()) << Told(Messages.Shown)[0];
    }

    // Selects the row of object in a library list as the user would.
    static void Select(QTreeWidget* list, const void* object) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).value<quintptr>() == reinterpret_cast<quintptr>(object))
                list->setCurrentItem(list->topLevelItem(i));
    }

    // What in memory differs from the database: one line per object or list.
    std::vector<std::string> Unlike() {
        std::vector<std::string> out;
        const auto compare = [&out](TLmDomain& obj) {
            if (!obj.InDB()) {
                out.push_back(obj.Describe() + ": not stored");
                return;
            }
            // Loading marks some objects changed as it settles their values;
            // what counts is that each value is the stored one.
            if (obj.Deleted()) out.push_back(obj.Describe() + ": deleted in memory only");
            std::unique_ptr<TLmDomain> row = obj.Table().Create();
            row->SetOID(obj.OID());
            if (!IOMgr->Reload(*row)) {
                out.push_back(obj.Describe() + ": no row");
                return;
            }
            for (std::size_t i = 1; i < obj.FieldCount(); ++i)
                if (!SameValue(obj.Field(i).Value(), row->Field(i).Value()))
                    out.push_back(obj.Describe() + ": " + obj.Field(i).Name());
        };
        const auto count = [&out](const char* table, const char* ref, const std::string& oid, std::size_t held) {
            const TIOValue v = IOMgr->FirstValue(
                std::string("SELECT COUNT(*) FROM \"") + table + "\" WHERE \"" + ref + "\" = ?", {oid});
            if (std::get<std::int64_t>(v) != static_cast<std::int64_t>(held))
                out.push_back(std::string(table) + ": " + std::to_string(held) + " held, " +
                              std::to_string(std::get<std::int64_t>(v)) + " stored");
        };
        auto& global = SRWGlobalData();
        for (const auto& soil : global.Soils()) compare(*soil);
        for (const auto& unit : global.SRWUnits()) compare(*unit);
        for (const auto& rein : global.Reinforcements()) compare(*rein);
        for (const auto& d : global.DefaultSoils()) {
            compare(*d);
            if (d->Soil() && d->Soil()->OID() != d->SoilRef()) out.push_back(d->UseType() + ": another soil linked");
        }
        // Criteria an engine registered and no one stored yet have no row.
        for (const auto& standard : global.Standards())
            for (const auto& c : standard->Criterias())
                if (c->InDB()) compare(*c);
        const auto rows = [&out](const char* table, std::size_t held) {
            const TIOValue v = IOMgr->FirstValue(std::string("SELECT COUNT(*) FROM \"") + table + "\"", {});
            if (std::get<std::int64_t>(v) != static_cast<std::int64_t>(held))
                out.push_back(std::string(table) + ": " + std::to_string(held) + " held, " +
                              std::to_string(std::get<std::int64_t>(v)) + " stored");
        };
        rows("Soil", global.Soils().size());
        rows("SRWUnit", global.SRWUnits().size());
        rows("Reinforcement", global.Reinforcements().size());
        compare(*Wall);
        if (TWallSRWUnit* unit = Wall->WallSRWUnit()) compare(*unit);
        for (const auto& soil : Wall->WallSoils()) compare(*soil);
        for (const auto& criteria : Wall->WallCriterias()) compare(*criteria);
        for (const auto& wr : Wall->WallReinforcements()) compare(*wr);
        for (const auto& s : Wall->Stations()) compare(*s);
        for (const auto& m : Wall->Markers()) compare(*m);
        for (const auto& panel : Wall->WallPanels()) {
            compare(*panel);
            for (const auto& layer : panel->Layers()) compare(*layer);
            count("Layer", "WallPanelRef", panel->OID(), panel->Layers().size());
        }
        count("WallReinforcement", "WallRef", Wall->OID(), Wall->WallReinforcements().size());
        count("Station", "WallRef", Wall->OID(), Wall->Stations().size());
        count("Marker", "WallRef", Wall->OID(), Wall->Markers().size());
        count("WallPanel", "WallRef", Wall->OID(), Wall->WallPanels().size());
        return out;
    }

    // Connection Properties shown with 10 stored and 12 typed.
    std::unique_ptr<TConnPropsForm> TypedConnection() {
        auto form = std::make_unique<TConnPropsForm>(nullptr);
        form->show();
        form->ChooseSRWSupplier(form->SRWSupplierCombo()->findText("User defined"));
        Select(form->SRWListView(), OwnUnit);
        form->ChooseGeoSupplier(form->GeoSupplierCombo()->findText("User defined"));
        Select(form->GeoListView(), OwnRein);
        form->Field("CreepReductionEdit")->setText("1.00");
        form->Field("MaxCapacityEdit")->setText("20");
        QLineEdit* field = form->Field(ConnectionFields()[0].Name);
        field->setText("10");
        form->SaveClick();
        field->setText("12");
        return form;
    }
    // Read from the row itself: a connection loaded shows what is kept.
    TIOValue StoredConnection() const {
        return IOMgr->FirstValue("SELECT \"MinConnectCapacity\" FROM \"Connection\" WHERE \"ReinforcementRef\" = ? "
                                 "AND \"SRWUnitRef\" = ?",
                                 {OwnRein->OID(), OwnUnit->OID()});
    }

    sqlite3* Handle() const { return IOMgr->Handle(); }
    std::string DatabaseBytes() const {
        std::ifstream in(IOMgr->FileName(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The project open now, opened again as the user opens it.
    void OpenAgain() {
        const std::string oid = Main->CurrentProject()->OID();
        Main->ChooseProject = [oid] { return std::optional<TProjectSelection>(TProjectSelection{oid, "", "", 0, 0}); };
        Main->UpdateActions();
        Main->Action("aOpenProject")->trigger();
        Wall = Main->CurrentProject()->ActiveRevision()->Walls()[0];
    }
    // A fresh window, database and wall for the next case.
    bool Reopen() {
        TearDown();
        SetUp();
        Open();
        return Wall != nullptr;
    }

    // Fills the disk: at the commit, every commit with rows to write fails;
    // else each of the statements on the table fails at once, as on a disk
    // that fills while the rows are written.
    void FillDisk(bool atCommit, const char* table, std::initializer_list<const char*> statements) {
        if (atCommit) {
            Disk.emplace(Handle());
            return;
        }
        for (const char* statement : statements) {
            const std::string sql = std::string("CREATE TEMP TRIGGER full_on_") + statement + " BEFORE " + statement +
                                    " ON main.\"" + table +
                                    "\" BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;";
            ASSERT_EQ(sqlite3_exec(Handle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        }
    }
    void FreeDisk() {
        Disk.reset();
        sqlite3_exec(Handle(),
                     "DROP TRIGGER IF EXISTS full_on_INSERT; DROP TRIGGER IF EXISTS full_on_UPDATE; "
                     "DROP TRIGGER IF EXISTS full_on_DELETE;",
                     nullptr, nullptr, nullptr);
        Pump();
    }
    // The one box of a store that failed: "The change to <what> was not
    // saved: " and, where a statement failed, the database's reason at the
    // end (after what the loader of a copy was doing).
    void ExpectNotSavedOnce(const std::string& what, bool atCommit) {
        ExpectNotDoneOnce("The change to " + what + " was not saved", atCommit);
    }
    // The same box in the words of an action: "Revision 2 was not deleted: ".
    void ExpectNotDoneOnce(const std::string& notDone, bool atCommit) {
        const std::vector<std::string> told = Told(Messages.Shown);
        ASSERT_EQ(told.size(), 1u) << (told.empty() ? "" : told[0] + "\n" + told.back());
        const std::string head = notDone + ": ";
        EXPECT_EQ(told[0].rfind(head, 0), 0u) << told[0];
        if (!atCommit) {
            EXPECT_TRUE(told[0].ends_with("database or disk is full")) << told[0];
        }
    }

    std::optional<TFullDisk> Disk;

    TPanelizer Panelizer;
    TWall* Wall = nullptr;
    TWallReinforcement* Rein = nullptr;
    TSoil* OwnSoil = nullptr;
    TSRWUnit* OwnUnit = nullptr;
    TReinforcement* OwnRein = nullptr;
};

// A failed store (Tult from 60 to 62 with the disk full) left the page's
// value in memory, where the analyses used it, while the database kept the
// old one, and nothing stored it later: the next save found no change. The
// design page and the library dialogs told such a failure as "Unexpected
// error ... Please contact support", at times twice, never that the change
// was lost.
TEST_F(FailedStoreTest, EveryPagesStoreThatCannotCommitLeavesMemoryAsStored) {
    const auto yes = [](const TMessage&) { return static_cast<int>(mbYes); };
    const auto allPanels = [this] { return std::vector<bool>(Wall->WallPanels().size(), true); };
    const auto panelsController = [this] {
        return TPanelsController(*Wall, &Panelizer,
                                 {[](const std::string&) {}, [] {}, [](const std::string&) { return true; }});
    };
    struct TCase {
        const char* Name;
        std::function<void()> Action;
        // How the one box the action shows begins; none where the page's
        // logic throws, for its page to tell.
        const char* Box = nullptr;
        // Brings up the page or dialog while the disk still has room.
        std::function<void()> Prepare = {};
        // What the page or dialog shows, against the database.
        std::function<void()> Screen = {};
    };
    // The dialogs of a case, closed before the next one starts.
    std::unique_ptr<TSoilMaintForm> soilForm;
    std::unique_ptr<TSRWMaintForm> unitForm;
    std::unique_ptr<TGeoMaintForm> reinForm;
    std::unique_ptr<TConnPropsForm> connForm;
    std::unique_ptr<TSystemDefaultsForm> defaultsForm;
    std::unique_ptr<TCriteriaMaintForm> criteriaForm;
    TDesignFrame* design = nullptr;
    const auto click = [&](const char* button) { design->findChild<QPushButton*>(button)->click(); };
    const auto menuItem = [&](const char* text) {
        for (QAction* a : design->ElevationPopupMenu()->actions())
            if (a->text() == text) return a;
        ADD_FAILURE() << text;
        return design->ElevationPopupMenu()->actions().front();
    };
    const auto designShown = [&] {
        // The page shows a panel of the wall, with its courses.
        TWallPanel* shown = design->Panel();
        ASSERT_NE(shown, nullptr);
        EXPECT_GE(Wall->WallPanels().IndexOf(shown), 0);
        EXPECT_EQ(design->findChild<QComboBox*>("CourseCombo")->count(), shown->TotalCourses());
        EXPECT_EQ(design->findChild<QComboBox*>("ReinCombo")->count(),
                  static_cast<int>(Wall->WallReinforcements().size()));
    };
    // The first layer's course of the first panel is the current course.
    const auto selectLayerCourse = [&] {
        const TWallPanel& panel = *Wall->WallPanels()[0];
        ASSERT_FALSE(panel.Layers().empty());
        design->findChild<QComboBox*>("CourseCombo")->setCurrentIndex(panel.Layers()[0]->Course() - 1);
    };
    // A library dialog's Delete of the user's own entry (known only once the
    // case starts), chosen in its list, under the user's own supplier where
    // the dialog lists by supplier.
    const auto libraryDelete = [&](const char* name, const char* box, auto& form, auto*& own, const char* shown,
                                   auto chosen) {
        using TForm = typename std::remove_reference_t<decltype(form)>::element_type;
        return TCase{name,
                     [&form, this] {
                         Messages.Answers = {mbYes};
                         form->DeleteClick();
                     },
                     box,
                     [&form, &own, chosen] {
                         form = std::make_unique<TForm>(nullptr);
                         if constexpr (requires { form->SupplierCombo(); })
                             form->ChooseSupplier(form->SupplierCombo()->findText("User defined"));
                         Select(form->ListView(), own);
                         ASSERT_EQ(chosen(*form), own);
                     },
                     [&form, &own, shown, chosen] {
                         EXPECT_EQ(chosen(*form), own);
                         EXPECT_EQ(form->ListView()->currentItem()->text(0), shown);
                     }};
    };
    // The criteria of the standard maintenance dialog's first factor row.
    const auto firstFactor = [&] {
        return reinterpret_cast<TCriteria*>(
            criteriaForm->Grid(cgFactors)->item(0, 0)->data(Qt::UserRole).value<quintptr>());
    };
    // A maintenance dialog brought up on its own.
    const auto showDialog = [](auto& form) {
        form = std::make_unique<typename std::remove_reference_t<decltype(form)>::element_type>(nullptr);
        form->show();
    };
    // The revision's walls in memory, stored and on the tabs are the same.
    const auto wallsShown = [&] {
        TRevision& rev = *Main->CurrentProject()->ActiveRevision();
        const TIOValue stored =
            IOMgr->FirstValue("SELECT COUNT(*) FROM \"Wall\" WHERE \"RevisionRef\" = ?", {rev.OID()});
        EXPECT_EQ(stored, TIOValue(static_cast<std::int64_t>(rev.Walls().size())));
        EXPECT_EQ(Main->ContentTab()->count(), static_cast<int>(rev.Walls().size()) + 1);
        for (const auto& wall : rev.Walls()) EXPECT_TRUE(wall->InDB()) << wall->Title();
    };
    const TCase cases[] = {
        {"reinforcement: Tult",
         [&] {
             TWallReinforcementEditor editor;
             editor.Load(Wall, "NCMA3");
             TFieldValues group;
             for (const TWallReinField& f : ReinGroupFields("NCMA3")) group.push_back((Rein->*f.Get)());
             group[0] = 62.0;
             TFieldValues connection, shear;
             for (const TWallReinField& f : ReinConnectionFields()) connection.push_back((Rein->*f.Get)());
             for (const TWallReinField& f : ReinShearFields()) shear.push_back((Rein->*f.Get)());
             editor.Store(*Rein, group, connection, shear);
         }},
        {"reinforcement: add",
         [&] {
             TWallReinforcementEditor editor;
             editor.Load(Wall, "NCMA3");
             editor.Add(*SRWGlobalData().Reinforcements()[0]);
         }},
        {"reinforcement: remove a product in use",
         [&] {
             TWallReinforcementEditor editor;
             editor.Messages.SetSink(yes);
             editor.Load(Wall, "NCMA3");
             editor.Remove(Rein);
         }},
        {"site conditions: a soil chosen",
         [&] {
             TSiteConditionsEditor editor;
             editor.Load(Wall);
             for (const auto& soil : SRWGlobalData().Soils())
                 if (soil->Code() != Wall->RetainedWallSoil()->Code()) {
                     editor.ChooseSoil(srRetained, *soil);
                     break;
                 }
         }},
        {"extreme events",
         [&] {
             TSeismicInputsEditor editor;
             editor.Load(Wall, false);
             TSeismicFields fields;
             fields.IncludeSeismic = true;
             fields.PeakAccel = 0.3;
             fields.Deflection = 0.0;
             editor.Store(fields, false);
         }},
        {"facing unit: fields",
         [&] {
             TFacingUnitEditor editor;
             TFacingUnitFields fields;
             const TWallSRWUnit& unit = *Wall->WallSRWUnit();
             fields.ShearCapacity = unit.ShearCapacity() + 1;
             fields.ShearAngle = std::to_string(unit.ShearAngle());
             fields.MaxShearCapacity = unit.MaxShearCapacity();
             fields.MaxLayerSeparation = unit.MaxLayerSeparation();
             fields.BaseWidth = Wall->BaseWidth() + 0.1;
             fields.BaseThickness = Wall->BaseThickness();
             fields.MinCopingDepth = Wall->MinCopingDepth();
             fields.MaxCopingDepth = Wall->MaxCopingDepth();
             editor.Store(*Wall, fields);
         }},
        {"facing unit: another unit",
         [&] {
             TFacingUnitEditor editor;
             editor.Messages.SetSink(yes);
             for (const auto& u : SRWGlobalData().SRWUnits())
                 if (u->Name() != Wall->WallSRWUnit()->Name()) {
                     editor.ChooseUnit(*Wall, *u);
                     break;
                 }
         }},
        {"stations: a station added", [&] { TStationTable(*Wall, yes).Add(1); }},
        {"stations: a station deleted", [&] { TStationTable(*Wall, yes).Delete(1); }},
        {"stations: bench", [&] { TStationTable(*Wall, yes).SetBenchWidth(0.5); }},
        {"loadings: a live load on every panel",
         [&] {
             TLoadingsController(*Wall,
                                 {[](const std::string&) {}, [] {}, [](const std::string&) { return true; }, [] {}})
                 .SetLiveLoad(allPanels(), 17.5);
         }},
        {"panels: every panel split", [&] { panelsController().Split(allPanels(), Wall->WallPanels()[0]); }},
        {"panels: the first two merged",
         [&] { panelsController().Merge(std::vector<bool>(Wall->WallPanels().size(), false), Wall->WallPanels()[0]); }},
        {"design: a layer removed", [&] { click("RemoveButton"); },
         "The change to the reinforcement layers was not saved: ",
         [&] {
             design = &DesignPage();
             selectLayerCourse();
         },
         [&] {
             designShown();
             // The layer is back, its length shown.
             EXPECT_FALSE(design->findChild<QLineEdit*>("WidthEdit")->text().isEmpty());
         }},
        {"design: Clear Panel", [&] { click("ClearButton"); }, "The change to the reinforcement layers was not saved: ",
         [&] { design = &DesignPage(); }, [&] { designShown(); }},
        {"design: Generate",
         [&] {
             Messages.Answers = {mbYes};
             click("GenerateButton");
         },
         "The change to the reinforcement layers was not saved: ", [&] { design = &DesignPage(); },
         [&] { designShown(); }},
        {"design: Add Block at Top", [&] { design->ShortcutCommand(kCtrlFlag | vk::Insert, nullptr); },
         "The change to the courses was not saved: ", [&] { design = &DesignPage(); }, [&] { designShown(); }},
        {"design: Auto Grid Group",
         [&] {
             Messages.Answers = {mbYes};
             click("GridGroupButton");
         },
         "The change to the grid groups was not saved: ", [&] { design = &DesignPage(); }, [&] { designShown(); }},
        // An analysis stores no results, only each panel's status: the box
        // once named "the analysis results".
        {"design: Analyze Panel", [&] { click("AnalyzePanelButton"); },
         "The change to the panels' status was not saved: ", [&] { design = &DesignPage(); }, [&] { designShown(); }},
        {"design: Analyze All", [&] { click("AnalyzeAllButton"); },
         "The change to the panels' status was not saved: ", [&] { design = &DesignPage(); }, [&] { designShown(); }},
        {"design: Split Panel", [&] { menuItem("&Split Panel")->trigger(); },
         "The change to the panels was not saved: ", [&] { design = &DesignPage(); }, [&] { designShown(); }},
        {"design: Merge Panel", [&] { menuItem("&Merge Panel")->trigger(); },
         "The change to the panels was not saved: ", [&] { design = &DesignPage(); }, [&] { designShown(); }},
        {"design: Include ICS", [&] { design->findChild<QCheckBox*>("ICSCheck")->click(); },
         "The change to Include ICS was not saved: ", [&] { design = &DesignPage(); },
         [&] {
             designShown();
             EXPECT_FALSE(Wall->IncludeICS());
             EXPECT_FALSE(design->findChild<QCheckBox*>("ICSCheck")->isChecked());
         }},
        libraryDelete("soil library: delete", "The soil \"ZZ\" was not deleted: ", soilForm, OwnSoil, "ZZ",
                      [](TSoilMaintForm& form) { return form.Soil(); }),
        libraryDelete("facing unit library: delete", "The facing unit \"Own Block\" was not deleted: ", unitForm,
                      OwnUnit, "Own Block", [](TSRWMaintForm& form) { return form.Unit(); }),
        libraryDelete("reinforcement library: delete", "The reinforcement \"ZZ-1\" was not deleted: ", reinForm,
                      OwnRein, "ZZ-1", [](TGeoMaintForm& form) { return form.Reinforcement(); }),
        {"connection: Save", [&] { connForm->SaveClick(); },
         "The change to the connection of \"Own Block\" with \"ZZ-1\" was not saved: ",
         [&] {
             connForm = std::make_unique<TConnPropsForm>(nullptr);
             connForm->ChooseSRWSupplier(connForm->SRWSupplierCombo()->findText("User defined"));
             Select(connForm->SRWListView(), OwnUnit);
             connForm->ChooseGeoSupplier(connForm->GeoSupplierCombo()->findText("User defined"));
             Select(connForm->GeoListView(), OwnRein);
             connForm->Field(ConnectionFields()[0].Name)->setText("12");
             // A connection's creep reduction is 1 or above, its maximum
             // capacity at least its minimum.
             connForm->Field("CreepReductionEdit")->setText("1.00");
             connForm->Field("MaxCapacityEdit")->setText("20");
         },
         [&] {
             // No connection is stored: the fields show none.
             EXPECT_FALSE(TConnection::ConnectionExists(OwnRein, OwnUnit));
             for (const auto& [name, text] : ConnectionTexts(nullptr))
                 EXPECT_EQ(connForm->Field(name)->text().toStdString(), text) << name;
         }},
        {"soil defaults: another retained soil",
         [&] {
             QComboBox* combo = defaultsForm->Combo(TSystemDefaultsForm::gRetained);
             defaultsForm->Choose(TSystemDefaultsForm::gRetained, combo->currentIndex() == 0 ? 1 : 0);
             defaultsForm->SaveClick();
         },
         "The change to the soil defaults was not saved: ", [&] { showDialog(defaultsForm); },
         [&] {
             EXPECT_TRUE(defaultsForm->isVisible()) << "the dialog stays open";
             const TDefaultSoil* retained = SRWGlobalData().DefaultSoilByUse("RETAINED");
             ASSERT_NE(retained, nullptr);
             EXPECT_EQ(defaultsForm->Combo(TSystemDefaultsForm::gRetained)->currentData().value<quintptr>(),
                       reinterpret_cast<quintptr>(retained->Soil()));
         }},
        {"project: the name typed",
         [&] {
             Main->ProjectPage()->findChild<QLineEdit*>("ProjectNameEdit")->setText("Renamed");
             Main->ProjectPage()->Save(Main->CurrentProject());
         },
         "The change to the project was not saved: ", [&] { SelectContentTab(0); },
         [&] {
             const TProject& project = *Main->CurrentProject();
             EXPECT_NE(project.Name(), "Renamed");
             EXPECT_EQ(Main->ProjectPage()->findChild<QLineEdit*>("ProjectNameEdit")->text().toStdString(),
                       project.Name());
             const auto row = IOMgr->QueryOne<TProject>(GuidParam("oid", project.OID()));
             ASSERT_NE(row, nullptr);
             EXPECT_EQ(row->Name(), project.Name());
         }},
        {"walls: a new wall",
         [&] {
             Prompts.Answers = {std::string("West")};
             Main->NewWallClick();
         },
         "The change to the new wall \"West\" was not saved: ", [&] { SelectContentTab(1); }, wallsShown},
        {"walls: a copy",
         [&] {
             Prompts.Answers = {std::string("West")};
             Main->CopyWallClick();
         },
         "The change to the new wall \"West\" was not saved: ", [&] { SelectContentTab(1); }, wallsShown},
        {"walls: renamed",
         [&] {
             Prompts.Answers = {std::string("Renamed")};
             Main->RenameWallClick();
         },
         "The change to the wall's name was not saved: ", [&] { SelectContentTab(1); },
         [&] {
             wallsShown();
             EXPECT_EQ(Wall->Title(), "North");
             EXPECT_EQ(Main->ContentTab()->tabText(1).toStdString(), "North");
         }},
        {"walls: deleted",
         [&] {
             Messages.Answers = {mbYes};
             Main->DeleteWallClick();
         },
         "The wall \"North\" was not deleted: ",
         [&] {
             TRevision* rev = Main->CurrentProject()->ActiveRevision();
             rev->AddWall("West")->Save();
             Main->UpdateWallTabs(rev);
             SelectContentTab(1);
             ASSERT_EQ(Main->CurrentWall(), Wall);
         },
         [&] {
             wallsShown();
             EXPECT_EQ(Main->CurrentProject()->ActiveRevision()->Walls().size(), 2u);
         }},
        {"standard maintenance: closed with an edit",
         [&] {
             TCriteria* c = firstFactor();
             ASSERT_NE(c, nullptr);
             criteriaForm->CellTextChanged(c, false, "9.5");
             ASSERT_TRUE(c->Modified());
             criteriaForm->accept();
         },
         "The change to the design criteria of ", [&] { showDialog(criteriaForm); },
         [&] {
             EXPECT_TRUE(criteriaForm->isVisible()) << "the dialog stays open";
             QTableWidget* grid = criteriaForm->Grid(cgFactors);
             TCriteria* c = firstFactor();
             ASSERT_NE(c, nullptr);
             EXPECT_NE(c->UsedValue(), 9.5);
             EXPECT_EQ(grid->item(0, grid->columnCount() - 1)->text().toStdString(), ShownValue(*c, c->UsedValue()));
         }},
        // After an earlier failed store whose rollback failed too, the
        // connection stayed inside that transaction, and every later store
        // only released its savepoint: the edit showed 1.10 from the
        // uncommitted row, the Close that followed stored nothing and told
        // nothing, and the database kept 1.00.
        {"standard maintenance: closed after a store whose rollback failed",
         [&] {
             TCriteria* c = firstFactor();
             ASSERT_NE(c, nullptr);
             criteriaForm->CellTextChanged(c, false, "9.5");
             criteriaForm->accept();
         },
         "The change to the design criteria of ",
         [&] {
             showDialog(criteriaForm);
             const auto denyRollback = [](void*, int action, const char* operation, const char*, const char*,
                                          const char*) {
                 return action == SQLITE_TRANSACTION && operation && std::string_view(operation) == "ROLLBACK"
                            ? SQLITE_DENY
                            : SQLITE_OK;
             };
             FillDisk(false, "Soil", {"UPDATE"});
             sqlite3_set_authorizer(Handle(), denyRollback, nullptr);
             OwnSoil->SetDescription("Renamed soil");
             EXPECT_ANY_THROW(OwnSoil->Save());
             sqlite3_set_authorizer(Handle(), nullptr, nullptr);
             FreeDisk();
         },
         [&] {
             EXPECT_TRUE(criteriaForm->isVisible()) << "the dialog stays open";
             TCriteria* c = firstFactor();
             ASSERT_NE(c, nullptr);
             EXPECT_NE(c->UsedValue(), 9.5);
             QTableWidget* grid = criteriaForm->Grid(cgFactors);
             EXPECT_EQ(grid->item(0, grid->columnCount() - 1)->text().toStdString(), ShownValue(*c, c->UsedValue()));
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        soilForm.reset();
        unitForm.reset();
        reinForm.reset();
        connForm.reset();
        defaultsForm.reset();
        criteriaForm.reset();
        design = nullptr;
        if (!Reopen()) return;
        if (c.Prepare) c.Prepare();
        ASSERT_EQ(Unlike(), std::vector<std::string>{});
        Messages.Shown.clear();
        FillDisk(true, "", {});
        const auto freeDisk = qScopeGuard([this] { Disk.reset(); });
        if (c.Box)
            EXPECT_NO_THROW(c.Action());
        else
            EXPECT_ANY_THROW(c.Action());
        // After a design command or a Loadings edit the disk stays full
        // while the user leaves Design, as it does on the user's machine.
        const bool design =
            std::string_view(c.Name).starts_with("design:") || std::string_view(c.Name).starts_with("loadings:");
        if (!design) Disk.reset();
        if (c.Box) {
            // One box, after any question the action asked first.
            const std::vector<std::string> told = Told(Messages.Shown);
            ASSERT_EQ(told.size(), 1u) << (told.empty() ? "" : told[0]);
            EXPECT_EQ(told[0].rfind(c.Box, 0), 0u) << told[0];
        }
        EXPECT_EQ(Unlike(), std::vector<std::string>{});
        if (c.Screen) c.Screen();
        if (design) {
            ExpectDesignLeftWithoutABox();
            Disk.reset();
        }
        // A failed change of the unit reads the wall's lists again.
        ASSERT_FALSE(Wall->WallReinforcements().empty());
        EXPECT_EQ(Wall->WallReinforcements()[0]->Tult(), 60);
        for (const auto& panel : Wall->WallPanels()) {
            EXPECT_EQ(panel->Status(), "PASS");
            EXPECT_EQ(panel->LiveLoad(), 0.0);
        }
    }
}

// Set as Active whose store failed left the chosen revision active in
// memory while the database kept the old one, and the box told only of an
// unexpected error, as a revision's Delete or Copy that failed did. The
// store fails at its commit, or at the first revision row it writes.
TEST_F(FailedStoreTest, ARevisionActionThatCannotBeStoredKeepsTheStoredRevisions) {
    struct TCase {
        const char* Button;
        // What the box says was not done, in the words of the action.
        const char* NotDone;
    };
    const TCase cases[] = {
        {"ActivateButton", "Revision 2 was not made active"},
        {"DeleteRevisionButton", "Revision 2 was not deleted"},
        {"NewRevisionButton", "The copy of revision 1 was not made"},
    };
    TXmlProjectFileStep files;
    for (const TCase& c : cases)
        for (const bool atCommit : {true, false}) {
            SCOPED_TRACE(std::string(c.Button) + (atCommit ? " at the commit" : " at a statement"));
            const bool activate = std::string(c.Button) == "ActivateButton";
            TearDown();
            SetUp();
            Main->FirstDisplay();
            Main->SetProjectFileStep(&files);
            TProject& project = NewProject("NCMA3", {"North"});
            TRevision* first = project.ActiveRevision();
            TRevision* second = project.AddRevision(2);
            project.Save();
            // Both last changed long ago: a store that failed leaves no date
            // of today on either.
            for (TRevision* rev : {first, second}) {
                rev->SetModifyDate(40000.0);
                IOMgr->Save(*rev);
            }
            TProjInfoFrame* page = Main->ProjectPage();
            page->InitDisplay(&project);
            auto* list = page->findChild<QTreeWidget*>("RevisionsListView");
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->topLevelItemCount(), 2);
            list->setCurrentItem(list->topLevelItem(1));
            ASSERT_EQ(page->SelectedRevision(), second);
            Messages.Shown.clear();
            Messages.Answers = {mbYes};
            // A delete stores no field first: what was typed stays on screen.
            const bool remove = std::string(c.Button) == "DeleteRevisionButton";
            auto* site = page->findChild<QLineEdit*>("SiteEdit");
            ASSERT_NE(site, nullptr);
            if (remove) site->setText("Typed, not saved");
            FillDisk(atCommit, "Revision", {"INSERT", "UPDATE", "DELETE"});
            page->findChild<QPushButton*>(c.Button)->click();
            FreeDisk();
            ExpectNotDoneOnce(c.NotDone, atCommit);
            if (remove) {
                EXPECT_EQ(site->text(), "Typed, not saved");
            }
            EXPECT_EQ(Main->CurrentProject(), &project);
            EXPECT_EQ(project.ActiveRevision(), first);
            ASSERT_EQ(project.Revisions().size(), 2u);
            EXPECT_EQ(IOMgr->FirstValue("SELECT COUNT(*) FROM \"Revision\" WHERE \"ProjectRef\" = ?", {project.OID()}),
                      TIOValue(std::int64_t{2}));
            for (TRevision* rev : {first, second}) {
                const auto row = IOMgr->QueryOne<TRevision>(GuidParam("oid", rev->OID()));
                ASSERT_NE(row, nullptr);
                EXPECT_EQ(rev->IsActive(), row->IsActive()) << rev->Revision();
                EXPECT_EQ(rev->ModifyDate(), row->ModifyDate()) << rev->Revision();
            }
            EXPECT_TRUE(first->IsActive());
            // The list holds both and marks the stored active revision.
            ASSERT_EQ(list->topLevelItemCount(), 2);
            EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
            EXPECT_TRUE(list->topLevelItem(1)->icon(0).isNull());
            if (activate) {
                EXPECT_EQ(page->SelectedRevision(), first);
            }
        }
}

// What of the panels' courses differs from the database: a course per
// field, a panel per count.
std::vector<std::string> CoursesUnlike(const TWall& wall) {
    std::vector<std::string> out;
    int number = 0;
    for (const auto& panel : wall.WallPanels()) {
        const std::string name = "panel " + std::to_string(++number);
        const TIOValue n =
            IOMgr->FirstValue("SELECT COUNT(*) FROM \"Course\" WHERE \"WallPanelRef\" = ?", {panel->OID()});
        if (std::get<std::int64_t>(n) != static_cast<std::int64_t>(panel->Courses().size()))
            out.push_back(name + ": " + std::to_string(panel->Courses().size()) + " courses held, " +
                          std::to_string(std::get<std::int64_t>(n)) + " stored");
        for (const auto& course : panel->Courses()) {
            std::unique_ptr<TLmDomain> row = course->Table().Create();
            row->SetOID(course->OID());
            if (!course->InDB() || !IOMgr->Reload(*row)) {
                out.push_back(name + ": a course not stored");
                continue;
            }
            for (std::size_t i = 1; i < course->FieldCount(); ++i)
                if (!SameValue(course->Field(i).Value(), row->Field(i).Value()))
                    out.push_back(name + ": course " + std::to_string(course->Course()) + ": " +
                                  course->Field(i).Name());
        }
    }
    return out;
}

// Every storing command of the panels page, failing at its commit or at a
// write to a panel row. A split or merge kept the new panel list on the page
// while the database held the old one; Generate, failing as it wrote its
// new panels,
// had removed the stored ones and kept the new ones in memory only; the
// edge moves and Apply kept courses and embedment the database did not
// hold; the coping box stayed ticked; and each told only of an unexpected
// error.
// Another program held the database longer than the busy wait (a database
// browser, a backup): Tult 60 -> 62 said "database is locked", but the
// re-read failed too (every read took the write lock), so the page kept 62
// for good, the analyses used it and the row held 60; the same value typed
// again stored nothing, as it equalled memory.
TEST_F(FailedStoreTest, AStoreWhileAnotherProgramHoldsTheDatabaseShowsWhatIsStoredOrStoresItNext) {
    Open();
    IOMgr->SetBusyTimeout(std::chrono::milliseconds(20));
    TOtherProgram other(IOMgr->FileName());
    const auto run = [&other](const char* sql) { other.Run(sql); };
    TWallReinforcementEditor editor;
    editor.Load(Wall, "NCMA3");
    // The page's store of Tult, and the box the page shows when it fails.
    const auto storeTult = [&](double tult) {
        TFieldValues group, connection, shear;
        for (const TWallReinField& f : ReinGroupFields("NCMA3")) group.push_back((Rein->*f.Get)());
        for (const TWallReinField& f : ReinConnectionFields()) connection.push_back((Rein->*f.Get)());
        for (const TWallReinField& f : ReinShearFields()) shear.push_back((Rein->*f.Get)());
        group[0] = tult;
        try {
            editor.Store(*Rein, group, connection, shear);
        } catch (...) {
            return NotSavedBox("Tult", std::current_exception()).Text;
        }
        return std::string();
    };
    const auto storedTult = [&] {
        return IOMgr->FirstValue("SELECT \"Tult\" FROM \"WallReinforcement\" WHERE \"oid\" = ?", {Rein->OID()});
    };
    const std::string locked = "The change to Tult was not saved: the database is in use by another program";

    // A write transaction of another program: the stores fail, and what
    // they changed in memory, the facing unit with the lists under the
    // wall too, reads back what is stored.
    run("BEGIN IMMEDIATE; UPDATE \"Soil\" SET \"Code\" = \"Code\"");
    EXPECT_EQ(storeTult(62), locked);
    EXPECT_EQ(Rein->Tult(), 60);
    TFacingUnitEditor units;
    units.Messages.SetSink([](const TMessage&) { return static_cast<int>(mbYes); });
    EXPECT_THROW(units.ChooseUnit(*Wall, *OwnUnit), EDatabaseError);
    EXPECT_EQ(Unlike(), std::vector<std::string>{});
    EXPECT_FALSE(IOMgr->HoldsUnstored());
    run("ROLLBACK");

    // A lock that keeps readers out too: the value cannot be read back, so
    // it stays on screen, marked changed, and the box says it will be
    // stored with the next change: the same value typed again.
    run("BEGIN EXCLUSIVE");
    Rein = Wall->WallReinforcements()[0];
    editor.Load(Wall, "NCMA3");
    EXPECT_EQ(storeTult(62), locked + kKeptForNextStore);
    EXPECT_EQ(Rein->Tult(), 62);
    EXPECT_TRUE(Rein->Modified());
    run("ROLLBACK");
    EXPECT_EQ(storedTult(), TIOValue(60.0));
    EXPECT_EQ(storeTult(62), "");
    EXPECT_EQ(storedTult(), TIOValue(62.0));
    EXPECT_EQ(Unlike(), std::vector<std::string>{});
    EXPECT_FALSE(IOMgr->HoldsUnstored());
}

// Leaving the stations or design page and choosing a revision row stored
// through a transaction even with nothing changed: under another program's
// write lock each said "The change to ... was not saved" and kept the user
// where he was.
TEST_F(FailedStoreTest, LeavingAPageOrChoosingARevisionWithNothingChangedStoresNothing) {
    Open();
    Main->show();
    TProject& project = *Main->CurrentProject();
    TRevision* second = project.AddRevision(2);
    project.Save();
    IOMgr->SetBusyTimeout(std::chrono::milliseconds(20));
    TOtherProgram other(IOMgr->FileName());
    const auto run = [&other](const char* sql) { other.Run(sql); };
    const auto noBox = [this] { EXPECT_TRUE(Told(Messages.Shown).empty()) << Told(Messages.Shown)[0]; };
    // The tab change a user makes: the page shown stores first.
    const auto leave = [this] {
        if (!Main->WallsFrame()->TabControl()->CanChange(1)) return false;
        ShowWallTab(1);
        return true;
    };
    const auto leaves = [&](int from) {
        SelectContentTab(1);
        ASSERT_NE(ShowWallTab(from), nullptr);
        Messages.Shown.clear();
        run("BEGIN IMMEDIATE; UPDATE \"Soil\" SET \"Code\" = \"Code\"");
        EXPECT_TRUE(leave());
        run("ROLLBACK");
        noBox();
    };
    {
        SCOPED_TRACE("stations");
        leaves(5);
    }
    {
        SCOPED_TRACE("design");
        leaves(8);
    }
    {
        SCOPED_TRACE("a revision row");
        SelectContentTab(0);
        TProjInfoFrame* page = Main->ProjectPage();
        page->InitDisplay(&project);
        auto* list = page->findChild<QTreeWidget*>("RevisionsListView");
        ASSERT_EQ(list->topLevelItemCount(), 2);
        Messages.Shown.clear();
        run("BEGIN IMMEDIATE; UPDATE \"Soil\" SET \"Code\" = \"Code\"");
        list->setCurrentItem(list->topLevelItem(1));
        run("ROLLBACK");
        noBox();
        EXPECT_EQ(page->SelectedRevision(), second);
    }
}

// Save in Connection Properties under another program's exclusive lock told
// "Unexpected error encountered ... Please contact support" (the re-read
// after the failure failed too); the field kept 12 while the row held 10,
// and Close then dropped it without a word.
TEST_F(FailedStoreTest, AConnectionSavedWhileAnotherProgramHoldsTheDatabaseIsToldSoAndNotDroppedUnasked) {
    Open();
    IOMgr->SetBusyTimeout(std::chrono::milliseconds(20));
    TOtherProgram other(IOMgr->FileName());
    TConnPropsForm form(nullptr);
    form.ChooseSRWSupplier(form.SRWSupplierCombo()->findText("User defined"));
    Select(form.SRWListView(), OwnUnit);
    form.ChooseGeoSupplier(form.GeoSupplierCombo()->findText("User defined"));
    Select(form.GeoListView(), OwnRein);
    // A creep reduction below 1, or a maximum capacity below the minimum, is
    // refused before anything is stored.
    form.Field("CreepReductionEdit")->setText("1.00");
    form.Field("MaxCapacityEdit")->setText("20");
    QLineEdit* field = form.Field(ConnectionFields()[0].Name);
    field->setText("10");
    form.SaveClick();
    ASSERT_TRUE(Messages.Shown.empty()) << Messages.Shown.front().Text;
    field->setText("12");
    other.Run("BEGIN EXCLUSIVE");
    form.SaveClick();
    const std::vector<std::string> told = Told(Messages.Shown);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("The change to the connection of \"Own Block\" with \"ZZ-1\" was not saved: the "
                            "database is in use by another program",
                            0),
              0u)
        << told[0];
    EXPECT_TRUE(field->text().startsWith("12"));
    // Close asks; No keeps the dialog and what was typed.
    Messages.Shown.clear();
    Messages.Answers = {mbNo};
    form.reject();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Kind, TMsgKind::Question);
    EXPECT_TRUE(field->text().startsWith("12"));
    other.Run("ROLLBACK");
    Messages.Shown.clear();
    form.SaveClick();
    EXPECT_TRUE(Told(Messages.Shown).empty());
    const auto stored = TConnection::GetConnection(OwnRein, OwnUnit);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(ConnectionTexts(stored.get()).at(ConnectionFields()[0].Name), field->text().toStdString());
    EXPECT_TRUE(field->text().startsWith("12"));
}

// The wait for the window, with what the window showed while it waited and
// every statement the connection ran inside the busy handler, that is while
// the window took events during a wait: SQLite leaves such a statement
// undefined, so none may run.
class TWatchedWait : public TLockWaitDisplay {
public:
    explicit TWatchedWait(QMainWindow& window) : FWindow(window) {
        SetLockWaitDisplay(this);
        sqlite3_trace_v2(IOMgr->Handle(), SQLITE_TRACE_STMT, &Traced, this);
    }
    ~TWatchedWait() override {
        sqlite3_trace_v2(IOMgr->Handle(), 0, nullptr, nullptr);
        SetLockWaitDisplay(nullptr);
    }
    TWatchedWait(const TWatchedWait&) = delete;
    TWatchedWait& operator=(const TWatchedWait&) = delete;
    void WaitBegins(const std::string& what) override {
        ++Begins;
        const TInside inside(FInside);
        FShown.WaitBegins(what);
    }
    void StillWaiting() override {
        {
            // What the user does here is inside the wait too.
            const TInside inside(FInside);
            if (DuringWait) std::exchange(DuringWait, nullptr)();
            FShown.StillWaiting();
        }
        Line = FWindow.statusBar()->currentMessage().toStdString();
        WaitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    }
    void WaitEnds() override { FShown.WaitEnds(); }
    int Begins = 0;
    // Statements run while the window took events inside a wait.
    int InsideHandler = 0;
    std::string Line;
    bool WaitCursor = false;
    // Done once, at the first moment of the next wait (a click, a close).
    std::function<void()> DuringWait;

private:
    struct TInside {
        explicit TInside(bool& flag) : Flag(flag), Was(flag) { Flag = true; }
        ~TInside() { Flag = Was; }
        bool& Flag;
        bool Was;
    };
    static int Traced(unsigned, void* self, void*, void*) {
        auto* wait = static_cast<TWatchedWait*>(self);
        if (wait->FInside) ++wait->InsideHandler;
        return 0;
    }
    QMainWindow& FWindow;
    TLockWaitStatus FShown;
    bool FInside = false;
};

// One Tult edit on a 29-panel wall under another program's exclusive lock
// waited the busy time-out once for the store and once more for each
// object its read back read, with the window frozen; and the value the box
// then promised to store with the next change was lost to a re-read of its
// list, or to Exit, without a word.
TEST_F(FailedStoreTest, ARefusedStoreWaitsOnceAndWhatItKeptIsStoredAtTheCloseOrAskedFor) {
    Open();
    // The project as an open leaves it: nothing left to store.
    Main->CurrentProject()->Save();
    while (Wall->WallPanels().size() < 29) {
        TWallPanel* panel = Wall->AddPanel();
        for (int course = 0; course < 6; ++course) panel->AddCourse(course)->SetHeight(0.2);
        TLayer* layer = panel->AddLayer();
        layer->SetWallReinforcement(Rein);
        layer->SetCourse(2);
        panel->SetStatus("PASS");
        panel->Save();
    }
    IOMgr->SetBusyTimeout(std::chrono::milliseconds(100));
    TOtherProgram other(IOMgr->FileName());
    const std::string reinOid = Rein->OID();
    const auto storedTult = [&] {
        return IOMgr->FirstValue("SELECT \"Tult\" FROM \"WallReinforcement\" WHERE \"oid\" = ?", {reinOid});
    };
    TWallReinforcementEditor editor;
    editor.Load(Wall, "NCMA3");
    TFieldValues group, connection, shear;
    for (const TWallReinField& f : ReinGroupFields("NCMA3")) group.push_back((Rein->*f.Get)());
    for (const TWallReinField& f : ReinConnectionFields()) connection.push_back((Rein->*f.Get)());
    for (const TWallReinField& f : ReinShearFields()) shear.push_back((Rein->*f.Get)());
    group[0] = 62;

    TWatchedWait wait(*Main);
    bool painted = false;
    QTimer::singleShot(0, [&painted] { painted = true; });
    other.Run("BEGIN EXCLUSIVE");
    std::string box;
    try {
        editor.Store(*Rein, group, connection, shear);
    } catch (...) {
        box = NotSavedBox("Tult", std::current_exception()).Text;
    }
    EXPECT_EQ(box, "The change to Tult was not saved: " + std::string(kDatabaseInUse) + kKeptForNextStore);
    EXPECT_EQ(wait.Begins, 1);
    EXPECT_EQ(wait.InsideHandler, 0);
    EXPECT_EQ(wait.Line, LockWaitText("the change can be saved"));
    EXPECT_TRUE(wait.WaitCursor);
    EXPECT_TRUE(painted);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Rein->Tult(), 62);

    // The list read again once the lock has gone: the value is still kept.
    other.Run("ROLLBACK");
    Wall->ReadStored(TWallReread::Everything);
    ASSERT_EQ(Wall->WallReinforcements().size(), 1u);
    EXPECT_EQ(Wall->WallReinforcements()[0]->Tult(), 62);
    EXPECT_EQ(storedTult(), TIOValue(60.0));

    // Exit while it cannot be stored asks, naming the kept change and the
    // lock as every box does; Cancel keeps the window open.
    other.Run("BEGIN EXCLUSIVE");
    Messages.Shown.clear();
    Messages.Answers = {mbCancel};
    EXPECT_FALSE(Main->close());
    ASSERT_EQ(Messages.Shown.size(), 1u) << Messages.Shown[0].Text << "\n" << Messages.Shown.back().Text;
    EXPECT_EQ(Messages.Shown[0].Buttons, mbYes | mbNo | mbCancel);
    EXPECT_EQ(Messages.Shown[0].Text, KeptAtCloseBox("Tult", kDatabaseInUse).Text);
    EXPECT_EQ(Messages.Shown[0].Text.rfind("The change to Tult, kept on screen after an earlier failure, could not be "
                                           "saved: the database is in use by another program\r\n",
                                           0),
              0u)
        << Messages.Shown[0].Text;
    EXPECT_TRUE(IOMgr->HoldsUnstored());
    EXPECT_EQ(wait.InsideHandler, 0);

    // Once the other program lets go, Exit stores it and asks nothing.
    other.Run("ROLLBACK");
    Messages.Shown.clear();
    EXPECT_TRUE(Main->close());
    EXPECT_EQ(Told(Messages.Shown), std::vector<std::string>{});
    EXPECT_EQ(storedTult(), TIOValue(62.0));
    EXPECT_FALSE(IOMgr->HoldsUnstored());
}

// Each action that stores or reads, under another program's lock with the
// wait cut short: a dialog's Save and its title-bar close during that wait,
// Analyze All, a design command, Open and New Project, a revision click.
// A dialog closed during a wait stored from inside the busy handler and
// showed its box twice; New Project left the window half-loaded with
// "Unexpected error"; an open with nothing changed rewrote every revision.
// Each waits at most once, tells at most one box, runs no statement inside
// the wait, and leaves screen and store as the row says.
TEST_F(FailedStoreTest, EachActionUnderAnotherProgramsLockWaitsOnceAndRunsNothingInsideTheWait) {
    struct TRow {
        const char* Name;
        const char* Lock;
        // Set up before the lock; returns the action.
        std::function<std::function<void()>(TWatchedWait&)> Prepare;
        int Waits;
        // The box told, by its start; none when empty.
        std::string Told;
        // What screen and store hold once the other program has let go.
        std::function<void()> After;
    };
    const char* exclusive = "BEGIN EXCLUSIVE";
    const char* write = "BEGIN IMMEDIATE; UPDATE \"Soil\" SET \"Code\" = \"Code\"";
    const std::string inUse = kDatabaseInUse;
    std::unique_ptr<TConnPropsForm> form;
    QLineEdit* field = nullptr;
    const auto connection = [&] {
        form = TypedConnection();
        field = form->Field(ConnectionFields()[0].Name);
    };
    const auto storedConnection = [this] { return StoredConnection(); };
    TProject* before = nullptr;
    int tabsBefore = 0;
    const auto pickOpen = [&] {
        before = Main->CurrentProject();
        tabsBefore = Main->ContentTab()->count();
        const std::string oid = before->OID();
        Main->ChooseProject = [oid] { return std::optional<TProjectSelection>(TProjectSelection{oid, "", "", 0, 0}); };
    };
    const auto trigger = [this](const char* action) {
        return [this, action] {
            Main->UpdateActions();
            Main->Action(action)->trigger();
        };
    };
    const auto sameProjectShown = [&] {
        EXPECT_EQ(Main->CurrentProject(), before);
        EXPECT_EQ(Main->ContentTab()->count(), tabsBefore);
    };
    // The layers of each panel, stored or held.
    const auto storedLayers = [&] {
        std::vector<std::int64_t> out;
        for (const auto& panel : Wall->WallPanels())
            out.push_back(std::get<std::int64_t>(
                IOMgr->FirstValue("SELECT COUNT(*) FROM \"Layer\" WHERE \"WallPanelRef\" = ?", {panel->OID()})));
        return out;
    };
    const auto heldLayers = [&] {
        std::vector<std::int64_t> out;
        for (const auto& panel : Wall->WallPanels()) out.push_back(static_cast<std::int64_t>(panel->Layers().size()));
        return out;
    };
    std::vector<std::int64_t> layersBefore;
    std::string fileBefore;
    TDesignFrame* design = nullptr;
    TProjInfoFrame* projectPage = nullptr;
    TRevision* secondRevision = nullptr;
    // The other revision's row clicked as the user clicks it.
    const auto clickSecondRevision = [&] {
        auto* list = projectPage->findChild<QTreeWidget*>("RevisionsListView");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
    };
    // The project page of a project with two revisions, the first chosen.
    const auto twoRevisions = [&] {
        TProject& project = *Main->CurrentProject();
        secondRevision = project.AddRevision(2);
        project.Save();
        SelectContentTab(0);
        projectPage = Main->ProjectPage();
        projectPage->InitDisplay(&project);
        auto* list = projectPage->findChild<QTreeWidget*>("RevisionsListView");
        EXPECT_EQ(list->topLevelItemCount(), 2);
        EXPECT_NE(projectPage->SelectedRevision(), secondRevision);
    };
    // Open Project of the project open now, the database file's bytes kept
    // to compare.
    const auto openKeepingTheFile = [&] {
        pickOpen();
        fileBefore = DatabaseBytes();
        return std::function<void()>(trigger("aOpenProject"));
    };
    const auto openedWritingNothing = [&] {
        EXPECT_NE(Main->CurrentProject(), before) << "opened afresh";
        EXPECT_FALSE(IOMgr->HoldsUnstored());
        EXPECT_TRUE(DatabaseBytes() == fileBefore) << "the database file was written";
    };
    const TRow rows[] = {
        {"a dialog's Save", exclusive,
         [&](TWatchedWait&) {
             connection();
             return std::function<void()>([&] { form->SaveClick(); });
         },
         1, "The change to the connection of \"Own Block\" with \"ZZ-1\" was not saved: " + inUse,
         [&] {
             EXPECT_TRUE(field->text().startsWith("12"));
             EXPECT_EQ(storedConnection(), TIOValue(10.0));
         }},
        {"a dialog closed from its title bar during its Save's wait", exclusive,
         [&](TWatchedWait& wait) {
             connection();
             wait.DuringWait = [&] { QCoreApplication::postEvent(form.get(), new QCloseEvent()); };
             // OK to the Save's box, then No to the close's question.
             Messages.Answers = {mbOK, mbNo};
             return std::function<void()>([&] { form->SaveClick(); });
         },
         1, "The change to the connection of \"Own Block\" with \"ZZ-1\" was not saved: " + inUse,
         [&] {
             // The close came after the box, with its question: No keeps the
             // dialog and what was typed.
             int questions = 0;
             for (const TMessage& m : Messages.Shown) questions += m.Kind == TMsgKind::Question ? 1 : 0;
             EXPECT_EQ(questions, 1);
             EXPECT_TRUE(form->isVisible());
             EXPECT_TRUE(field->text().startsWith("12"));
             EXPECT_EQ(storedConnection(), TIOValue(10.0));
         }},
        {"Analyze All", exclusive,
         [&](TWatchedWait&) {
             auto* button = DesignPage().findChild<QPushButton*>("AnalyzeAllButton");
             return std::function<void()>([button] { button->click(); });
         },
         1, "The change to the panels' status was not saved: " + inUse, [] {}},
        // Generate, its layout to replace: the run waits once, and its box
        // says the layouts are not saved; the store keeps every panel's
        // stored layout, and so does the screen once it can read it.
        {"a design command", exclusive,
         [&](TWatchedWait&) {
             design = &DesignPage();
             EXPECT_NE(design->Panel(), nullptr) << "a panel is chosen";
             layersBefore = storedLayers();
             EXPECT_EQ(heldLayers(), layersBefore);
             Messages.Answers = {mbYes};
             auto* button = design->findChild<QPushButton*>("GenerateButton");
             return std::function<void()>([button] { button->click(); });
         },
         1, "The change to the reinforcement layers was not saved: " + inUse,
         [&] {
             // Asked first whether to replace the layouts (a No would end it
             // there, with nothing to wait for).
             ASSERT_FALSE(Messages.Shown.empty());
             EXPECT_EQ(Messages.Shown[0].Kind, TMsgKind::Question);
             EXPECT_EQ(storedLayers(), layersBefore);
             EXPECT_EQ(heldLayers(), layersBefore);
             EXPECT_EQ(Unlike(), std::vector<std::string>{});
             EXPECT_NE(design->Panel(), nullptr);
         }},
        // With nothing changed a revision row chosen asks nothing that waits.
        {"a revision click", exclusive,
         [&](TWatchedWait&) {
             twoRevisions();
             return std::function<void()>(clickSecondRevision);
         },
         0, "",
         [&] {
             EXPECT_EQ(projectPage->SelectedRevision(), secondRevision);
             EXPECT_FALSE(IOMgr->HoldsUnstored());
         }},
        {"Open Project", exclusive,
         [&](TWatchedWait&) {
             // Opened once as a user opens it, what its load mended in the
             // walls stored, then opened again under the lock.
             pickOpen();
             trigger("aOpenProject")();
             Main->CurrentProject()->Save();
             pickOpen();
             return std::function<void()>(trigger("aOpenProject"));
         },
         1, "The project \"\" was not opened: " + inUse, sameProjectShown},
        {"Open Project with nothing changed", write,
         [&](TWatchedWait&) {
             pickOpen();
             return std::function<void()>(trigger("aOpenProject"));
         },
         0, "",
         [&] {
             ASSERT_NE(Main->CurrentProject(), nullptr);
             EXPECT_NE(Main->CurrentProject(), before) << "opened afresh";
             EXPECT_EQ(Main->ContentTab()->count(), tabsBefore);
             EXPECT_FALSE(IOMgr->HoldsUnstored());
         }},
        // An open marked the walls it read changed: the next open's store
        // of the project page, with nothing typed, waited out the lock and
        // said "The change to the project was not saved".
        {"Open Project after an open, with nothing changed", write,
         [&](TWatchedWait&) {
             pickOpen();
             trigger("aOpenProject")();
             return openKeepingTheFile();
         },
         0, "", openedWritingNothing},
        // A wall stored under other Options (another machine's, or Options
        // changed while the project was closed): each open took them into
        // the wall and marked it changed, so the next open waited out the
        // lock and said "The change to the project was not saved". Opened
        // twice, it writes nothing, and every panel whose verdict depends on
        // them shows as not analysed.
        {"Open Project of a wall stored under other Options", write,
         [&](TWatchedWait&) {
             IOMgr->Execute("UPDATE \"Wall\" SET \"VerticalForces\" = 1, \"ICSWedges\" = 7, \"ICSEntryPoints\" = 10 "
                            "WHERE \"oid\" = ?",
                            {Wall->OID()});
             IOMgr->Execute("UPDATE \"WallPanel\" SET \"IncludeVerticalForces\" = 1 WHERE \"WallRef\" = ?",
                            {Wall->OID()});
             pickOpen();
             trigger("aOpenProject")();
             return openKeepingTheFile();
         },
         0, "",
         [&] {
             openedWritingNothing();
             Wall = Main->CurrentProject()->ActiveRevision()->Walls()[0];
             EXPECT_FALSE(Wall->Modified());
             EXPECT_TRUE(Wall->VerticalForces());
             ASSERT_FALSE(SRWGlobalData().VerticalForcesOption());
             for (const auto& panel : Wall->WallPanels()) {
                 EXPECT_EQ(panel->Status(), "PASS");
                 EXPECT_EQ(ShownPanelStatus(*panel), "PEND");
                 EXPECT_NE(NotAnalyzedNote(*panel).value_or("").find("Include Vertical Forces on, now off"),
                           std::string::npos);
             }
             auto* results = DesignPage().findChild<QTreeWidget*>("FSListView");
             ASSERT_GE(results->topLevelItemCount(), 2);
             EXPECT_EQ(results->topLevelItem(0)->text(0), "Not analyzed");
             EXPECT_TRUE(results->topLevelItem(1)->text(0).startsWith("The results were made under other Options"));
             EXPECT_FALSE(IOMgr->HoldsUnstored());
         }},
        {"New Project", exclusive,
         [&](TWatchedWait&) {
             pickOpen();
             return std::function<void()>(trigger("aNewProject"));
         },
         1, "No new project was made: " + inUse, sameProjectShown},
        {"New Project under a write lock", write,
         [&](TWatchedWait&) {
             pickOpen();
             return std::function<void()>(trigger("aNewProject"));
         },
         1, "No new project was made: " + inUse, sameProjectShown},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        ASSERT_TRUE(Reopen());
        // The project as an open leaves it: nothing left to store.
        Main->CurrentProject()->Save();
        Main->show();
        IOMgr->SetBusyTimeout(std::chrono::milliseconds(20));
        TOtherProgram other(IOMgr->FileName());
        Messages.Shown.clear();
        Messages.Answers.clear();
        std::function<void()> act;
        {
            TWatchedWait wait(*Main);
            act = row.Prepare(wait);
            Messages.Shown.clear();
            other.Run(row.Lock);
            act();
            const std::vector<std::string> told = Told(Messages.Shown);
            EXPECT_EQ(wait.Begins, row.Waits);
            EXPECT_EQ(wait.InsideHandler, 0);
            // A wait shows itself: the wait cursor and the status line.
            if (row.Waits > 0) {
                EXPECT_TRUE(wait.WaitCursor);
                EXPECT_EQ(wait.Line.rfind("Waiting for another program using the database to finish", 0), 0u)
                    << wait.Line;
            }
            if (row.Told.empty()) {
                EXPECT_EQ(told, std::vector<std::string>{});
            } else {
                // No box at all must fail as a count, not read past the end.
                ASSERT_EQ(told.size(), 1u) << (told.empty() ? std::string("no box") : told[0] + "\n" + told.back());
                EXPECT_EQ(told[0].rfind(row.Told, 0), 0u) << told[0];
            }
            // What was held during the wait is let go once the action has
            // ended; the lock is still there, so nothing of it may wait.
            Pump();
            EXPECT_EQ(wait.InsideHandler, 0);
        }
        other.Run("ROLLBACK");
        row.After();
        form.reset();
    }
}

// A friction angle of 70 that another program stored left the stored PASS
// green on the list, the elevation and Quick Results until Analyze All; and
// as the open had marked the wall changed, Analyze All right after it on a
// full disk ended at the wall's store, never told the refusal and left the
// panels passing; with the wall unchanged, a disk that refused panel 1's
// own row did the same. Opened, each panel shows as not analysed with the
// refusal's words and nothing is stored; Analyze All then tells every
// panel's refusal beside the store that failed, whichever store it was,
// and the panels show pending, and are stored so by the next store.
TEST_F(FailedStoreTest, AValueItsRowRefusesShowsNotAnalysedAndAnalyzeAllAfterAnOpenOnAFullDiskTellsIt) {
    const auto stored = [](const TWallPanel& panel) {
        return IOMgr->FirstValue("SELECT \"Status\" FROM \"WallPanel\" WHERE \"oid\" = ?", {panel.OID()});
    };
    const std::string refusal = "The retained soil's Friction Angle is 70";
    struct TFailure {
        const char* Name;
        // A change of the wall's own, which fails as its row is written,
        // before any panel is run.
        bool WallChanged;
        std::function<void(TOtherProgram&)> Fail;
        // The other program holds the database until it rolls back.
        bool Locks = false;
    };
    const TFailure failures[] = {
        {"the disk full at the commit", false, [this](TOtherProgram&) { FillDisk(true, "", {}); }},
        {"the wall's row refused", true, [this](TOtherProgram&) { FillDisk(false, "Wall", {"UPDATE"}); }},
        {"panel 1's row refused", false, [this](TOtherProgram&) { FillDisk(false, "WallPanel", {"UPDATE"}); }},
        {"another program's write lock", false,
         [](TOtherProgram& other) { other.Run("BEGIN IMMEDIATE; UPDATE \"Soil\" SET \"Code\" = \"Code\""); }, true},
    };
    for (const TFailure& failure : failures) {
        SCOPED_TRACE(failure.Name);
        ASSERT_TRUE(Reopen());
        Main->CurrentProject()->Save();
        Main->show();
        IOMgr->SetBusyTimeout(std::chrono::milliseconds(20));
        TOtherProgram other(IOMgr->FileName());
        other.Run(("UPDATE \"WallSoil\" SET \"FrictionAngle\" = 70 WHERE \"UseType\" = 'RETAINED' AND "
                   "\"WallRef\" = '" +
                   Wall->OID() + "'")
                      .c_str());
        OpenAgain();
        EXPECT_FALSE(Wall->Modified());
        EXPECT_FALSE(IOMgr->HoldsUnstored());
        ASSERT_GT(Wall->WallPanels().size(), 1u);
        for (const auto& panel : Wall->WallPanels()) {
            EXPECT_EQ(stored(*panel), TIOValue(std::string("PASS")));
            EXPECT_EQ(ShownPanelStatus(*panel), "PEND");
        }
        TDesignFrame& design = DesignPage();
        Pump();
        auto* list = design.findChild<QListWidget*>("PanelListBox");
        ASSERT_GT(list->count(), 1);
        const QImage rows = list->viewport()->grab().toImage();
        const QRect second = list->visualItemRect(list->item(1));
        EXPECT_NE(rows.pixelColor(second.right() - 2, second.center().y()), QColor(205, 252, 207)) << "painted passing";
        auto* results = design.findChild<QTreeWidget*>("FSListView");
        ASSERT_GE(results->topLevelItemCount(), 2);
        EXPECT_EQ(results->topLevelItem(0)->text(0), "Not analyzed");
        // The reason, over as many rows as the pane's width takes.
        QStringList reason;
        for (int i = 1; i < results->topLevelItemCount(); ++i) reason.push_back(results->topLevelItem(i)->text(0));
        EXPECT_TRUE(reason.join(' ').startsWith(QString::fromStdString(refusal + ": enter a Friction Angle")))
            << reason.join(' ').toStdString();

        if (failure.WallChanged) Wall->SetCutAngle(Wall->CutAngle() + 1);
        Messages.Shown.clear();
        failure.Fail(other);
        design.findChild<QPushButton*>("AnalyzeAllButton")->click();
        Pump();
        const std::vector<std::string> told = Told(Messages.Shown);
        ASSERT_EQ(told.size(), 1u) << (told.empty() ? "no box" : told[0] + "\n" + told.back());
        EXPECT_EQ(told[0].rfind("The change to the panels' status was not saved: ", 0), 0u) << told[0];
        for (std::size_t i = 0; i < Wall->WallPanels().size(); ++i)
            EXPECT_NE(told[0].find("Panel " + std::to_string(i + 1) +
                                   " cannot be analyzed: the retained soil's Friction Angle is 70"),
                      std::string::npos)
                << told[0];
        for (const auto& panel : Wall->WallPanels()) {
            EXPECT_EQ(panel->Status(), "PEND");
            EXPECT_TRUE(panel->AnalysisResults().empty());
        }
        FreeDisk();
        if (failure.Locks) other.Run("ROLLBACK");
        // The next store takes the pending status along.
        EXPECT_TRUE(StoreKeptBeforeClose([](const TMessage& box) {
            ADD_FAILURE() << box.Text;
            return static_cast<int>(mbCancel);
        }));
        for (const auto& panel : Wall->WallPanels()) EXPECT_EQ(stored(*panel), TIOValue(std::string("PEND")));
    }
}

// A key and a click during a wait were dropped; held instead, none of them
// may run inside the wait (a click on Save there would store inside the busy
// handler), and each is done once the action and its box have ended: a
// Save clicked during the wait then waits once on its own and tells its own
// box.
TEST_F(FailedStoreTest, AKeyAndAClickDuringAWaitAreDoneAfterTheActionAndItsBox) {
    Open();
    Main->CurrentProject()->Save();
    Main->show();
    IOMgr->SetBusyTimeout(std::chrono::milliseconds(20));
    TOtherProgram other(IOMgr->FileName());
    const std::unique_ptr<TConnPropsForm> form = TypedConnection();
    QLineEdit* field = form->Field(ConnectionFields()[0].Name);
    auto* save = form->findChild<QPushButton*>("SaveButton");
    // Two more buttons clicked during the wait: one gone and one hidden by
    // the time the wait's action has ended take nothing.
    auto gone = std::make_unique<QPushButton>("Gone", form.get());
    auto* hidden = new QPushButton("Hidden", form.get());
    int lateClicks = 0;
    for (QPushButton* button : {gone.get(), hidden}) {
        QObject::connect(button, &QPushButton::clicked, [&lateClicks] { ++lateClicks; });
        button->show();
    }
    TWatchedWait wait(*Main);
    // At each box: the field's text and the waits begun so far.
    std::vector<std::pair<std::string, int>> atBox;
    Messages.WhileShown = [&] { atBox.emplace_back(field->text().toStdString(), wait.Begins); };
    wait.DuringWait = [&] {
        QTest::mouseClick(gone.get(), Qt::LeftButton);
        QTest::mouseClick(hidden, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::mouseClick(save, Qt::LeftButton);
    };
    Messages.Shown.clear();
    other.Run("BEGIN EXCLUSIVE");
    form->SaveClick();
    gone.reset();
    hidden->hide();
    // The first Save's box came with the key and the click still held.
    ASSERT_EQ(atBox.size(), 1u);
    EXPECT_EQ(atBox[0], std::make_pair(std::string("12"), 1));
    EXPECT_EQ(field->text(), "12");
    EXPECT_TRUE(WaitFor([&] { return atBox.size() == 2; }));
    EXPECT_EQ(wait.InsideHandler, 0);
    // Then the key, then the click's Save of what it left, with its own wait.
    ASSERT_EQ(atBox.size(), 2u);
    EXPECT_EQ(atBox[1], std::make_pair(std::string("1"), 2));
    EXPECT_EQ(wait.Begins, 2);
    EXPECT_EQ(lateClicks, 0);
    const std::string box =
        "The change to the connection of \"Own Block\" with \"ZZ-1\" was not saved: " + std::string(kDatabaseInUse);
    const std::vector<std::string> told = Told(Messages.Shown);
    ASSERT_EQ(told.size(), 2u);
    for (const std::string& t : told) EXPECT_EQ(t.rfind(box, 0), 0u) << t;
    other.Run("ROLLBACK");
    EXPECT_EQ(StoredConnection(), TIOValue(10.0));
    EXPECT_EQ(field->text(), "1");
    // A Save now stores what the key left.
    Messages.WhileShown = nullptr;
    form->SaveClick();
    EXPECT_EQ(StoredConnection(), TIOValue(1.0));
}

TEST_F(FailedStoreTest, EachPanelsPageCommandThatCannotBeStoredShowsTheStoredWallWithOneBox) {
    const auto coping = [](TPanelsFrame& page) {
        for (QCheckBox* box : page.findChildren<QCheckBox*>())
            if (box->text().remove('&') == "Include Coping in Height") return box;
        return static_cast<QCheckBox*>(nullptr);
    };
    struct TCase {
        const char* Name;
        // The change the box names.
        const char* Change;
        // The panel row statement that fails when the commit does not.
        const char* Statement;
        std::function<void(TPanelsFrame&)> Action;
    };
    const TCase cases[] = {
        {"Generate with a deeper embedment", "the panels", "INSERT",
         [](TPanelsFrame& page) {
             page.MinEmbedCoursesEdit()->setText("2");
             page.MinEmbedCoursesEdit()->setModified(true);
             page.PanelizeButtonClick();
         }},
        {"every panel split", "the panels", "INSERT", [](TPanelsFrame& page) { page.SplitPanelButtonClick(); }},
        {"the first two merged", "the panels", "DELETE", [](TPanelsFrame& page) { page.MergePanelButtonClick(); }},
        {"a block added at the top", "the panels", "UPDATE", [](TPanelsFrame& page) { page.TopButtonClick(vaUp); }},
        {"a block added at the bottom", "the panels", "UPDATE",
         [](TPanelsFrame& page) { page.BottomButtonClick(vaDown); }},
        {"the right edge moved right", "the panels", "UPDATE",
         [](TPanelsFrame& page) { page.RightButtonClick(haRight); }},
        {"the left edge of the second panel moved left", "the panels", "UPDATE",
         [](TPanelsFrame& page) {
             page.PanelListBox()->setCurrentRow(1);
             page.LeftButtonClick(haLeft);
         }},
        {"Apply with a deeper embedment", "the panels", "UPDATE",
         [](TPanelsFrame& page) {
             page.PanelMinEmbedEdit()->setText("3");
             page.ApplyToPanelButtonClick();
         }},
        {"Include Coping in Height", "Include Coping in Height", "UPDATE",
         [&](TPanelsFrame& page) { coping(page)->click(); }},
    };
    for (const TCase& c : cases)
        for (const bool atCommit : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (atCommit ? " at the commit" : " at a statement"));
            if (!Reopen()) return;
            Main->show();
            SelectContentTab(1);
            auto* page = dynamic_cast<TPanelsFrame*>(ShowWallTab(6));
            ASSERT_NE(page, nullptr);
            ASSERT_NE(page->Panel(), nullptr);
            ASSERT_NE(coping(*page), nullptr);
            const std::size_t stored = Wall->WallPanels().size();
            const QString minEmbedShown = page->MinEmbedCoursesEdit()->text();
            Messages.Shown.clear();
            Messages.Answers = {mbYes};
            FillDisk(atCommit, "WallPanel", {c.Statement});
            c.Action(*page);
            FreeDisk();
            ExpectNotSavedOnce(c.Change, atCommit);
            EXPECT_EQ(Unlike(), std::vector<std::string>{});
            EXPECT_EQ(CoursesUnlike(*Wall), std::vector<std::string>{});
            EXPECT_EQ(Wall->WallPanels().size(), stored);
            EXPECT_EQ(page->PanelListBox()->count(), static_cast<int>(stored));
            for (const auto& panel : Wall->WallPanels()) EXPECT_EQ(panel->Status(), "PASS");
            const auto& panels = Wall->WallPanels();
            EXPECT_TRUE(!page->Panel() || panels.IndexOf(page->Panel()) >= 0);
            // The fields show the stored wall.
            EXPECT_EQ(page->MinEmbedCoursesEdit()->text(), minEmbedShown);
            EXPECT_EQ(coping(*page)->isChecked(), Wall->CopingInHeight());
        }
}

// The first display of a wall without panels panelizes it: a store that
// failed kept the panels in memory that the database never held.
TEST_F(FailedStoreTest, AFirstPanelizationThatCannotBeStoredLeavesTheWallWithoutPanels) {
    for (const bool atCommit : {true, false}) {
        SCOPED_TRACE(atCommit ? "at the commit" : "at a statement");
        if (!Reopen()) return;
        Wall->ClearPanels();
        Main->show();
        SelectContentTab(1);
        Messages.Shown.clear();
        FillDisk(atCommit, "WallPanel", {"INSERT"});
        auto* page = dynamic_cast<TPanelsFrame*>(ShowWallTab(6));
        FreeDisk();
        ASSERT_NE(page, nullptr);
        ExpectNotSavedOnce("the panels", atCommit);
        EXPECT_EQ(Unlike(), std::vector<std::string>{});
        EXPECT_TRUE(Wall->WallPanels().empty());
        EXPECT_EQ(page->PanelListBox()->count(), 0);
        EXPECT_EQ(page->Panel(), nullptr);
    }
}

// A standard chosen on the project page whose store failed told only of an
// unexpected error, twice. Once told, the page showed the whole project
// again, and the Project Site and Prepared By typed but not yet saved were
// gone, though the box named only Methodology.
TEST_F(FailedStoreTest, AStandardThatCannotBeStoredKeepsTheStoredStandardWithOneBox) {
    for (const bool atCommit : {true, false}) {
        SCOPED_TRACE(atCommit ? "at the commit" : "at a statement");
        if (!Reopen()) return;
        TProject& project = *Main->CurrentProject();
        TStandard* const before = project.Standard();
        ASSERT_NE(before, nullptr);
        const std::size_t criteria = Wall->WallCriterias().size();
        ASSERT_GT(criteria, 0u);
        // A dead load the new standard's checks do not count, to be cleared
        // with the change: it stays with the standard.
        TWallPanel* loaded = Wall->WallPanels()[0];
        loaded->SetDeadLoad(20);
        loaded->Save();
        TProjInfoFrame* page = Main->ProjectPage();
        page->InitDisplay(&project);
        auto* combo = page->findChild<QComboBox*>("StandardCombo");
        ASSERT_NE(combo, nullptr);
        const int shown = combo->currentIndex();
        ASSERT_GE(shown, 0);
        int other = -1;
        for (const auto& s : SRWGlobalData().Standards())
            if (s->Code() == "AASHTO") other = combo->findText(QString::fromStdString(StandardItemText(*s)));
        ASSERT_GE(other, 0);
        ASSERT_NE(other, shown);
        Messages.Answers = {mbYes};
        auto* site = page->findChild<QLineEdit*>("SiteEdit");
        auto* prepared = page->findChild<QLineEdit*>("PreparedEdit");
        ASSERT_NE(site, nullptr);
        ASSERT_NE(prepared, nullptr);
        site->setText("Harbour Road");
        prepared->setText("J. Doe");
        Messages.Shown.clear();
        FillDisk(atCommit, "Project", {"UPDATE"});
        combo->setCurrentIndex(other);
        emit combo->activated(other);
        FreeDisk();
        ExpectNotSavedOnce("Methodology", atCommit);
        EXPECT_EQ(site->text(), "Harbour Road");
        EXPECT_EQ(prepared->text(), "J. Doe");
        EXPECT_EQ(project.Standard(), before);
        const auto row = IOMgr->QueryOne<TProject>(GuidParam("oid", project.OID()));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->StandardRef(), before->OID());
        EXPECT_EQ(project.StandardRef(), before->OID());
        EXPECT_EQ(combo->currentIndex(), shown);
        // The wall keeps the criteria and the panels the results it holds
        // in the database.
        EXPECT_EQ(Wall->WallCriterias().size(), criteria);
        EXPECT_EQ(Unlike(), std::vector<std::string>{});
        for (const auto& panel : Wall->WallPanels()) EXPECT_EQ(panel->Status(), "PASS");
        EXPECT_EQ(loaded->DeadLoad(), 20);
        // What was typed is stored by the next save.
        ASSERT_TRUE(page->Save(&project));
        const auto saved = IOMgr->QueryOne<TProject>(GuidParam("oid", project.OID()));
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->Site(), "Harbour Road");
        EXPECT_EQ(saved->Designer(), "J. Doe");
        EXPECT_EQ(saved->StandardRef(), before->OID());
    }
}

// Choosing again the standard the project has cleared every panel's status
// and the walls' criteria, and stored them.
TEST_F(FailedStoreTest, ChoosingTheStandardTheProjectHasStoresNothing) {
    Open();
    TProject& project = *Main->CurrentProject();
    TProjInfoFrame* page = Main->ProjectPage();
    page->InitDisplay(&project);
    auto* combo = page->findChild<QComboBox*>("StandardCombo");
    ASSERT_NE(combo, nullptr);
    const int shown = combo->currentIndex();
    ASSERT_GE(shown, 0);
    const sqlite3_int64 changes = sqlite3_total_changes64(Handle());
    Messages.Shown.clear();
    FillDisk(true, "", {});
    emit combo->activated(shown);
    FreeDisk();
    EXPECT_TRUE(Told(Messages.Shown).empty()) << Told(Messages.Shown)[0];
    EXPECT_EQ(sqlite3_total_changes64(Handle()), changes);
    EXPECT_EQ(combo->currentIndex(), shown);
    for (const auto& panel : Wall->WallPanels()) EXPECT_EQ(panel->Status(), "PASS");
    EXPECT_EQ(Unlike(), std::vector<std::string>{});
}

// A marker the markers dialog could not store: a new one stayed in the
// list, unstored, and the box told only of an unexpected error.
TEST_F(FailedStoreTest, AMarkerThatCannotBeStoredLeavesTheStoredMarkersWithOneBox) {
    struct TCase {
        const char* Name;
        std::function<void(TMarkersForm&)> Action;
        const char* NotDone = "The change to the markers was not saved";
    };
    const TCase cases[] = {
        {"a new marker",
         [](TMarkersForm& form) {
             form.NewButton()->click();
             form.StationEdit()->setText("6");
             form.NameEdit()->setText("Inlet");
             form.SaveButton()->click();
         }},
        {"a marker renamed",
         [](TMarkersForm& form) {
             form.NameEdit()->setText("Outfall");
             emit form.NameEdit()->textEdited("Outfall");
             form.SaveButton()->click();
         }},
        {"a marker deleted", [](TMarkersForm& form) { form.DeleteButton()->click(); },
         "The marker \"Drain\" was not deleted"},
    };
    for (const TCase& c : cases)
        for (const bool atCommit : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (atCommit ? " at the commit" : " at a statement"));
            if (!Reopen()) return;
            TMarker* drain = Wall->AddMarker();
            drain->SetOrigin(3);
            drain->SetName("Drain");
            Wall->SaveMarkers();
            TMarkersForm form(*Wall);
            form.show();
            Messages.Shown.clear();
            Messages.Answers = {mbYes};
            FillDisk(atCommit, "Marker", {"INSERT", "UPDATE", "DELETE"});
            c.Action(form);
            FreeDisk();
            ExpectNotDoneOnce(c.NotDone, atCommit);
            EXPECT_EQ(Unlike(), std::vector<std::string>{});
            ASSERT_EQ(Wall->Markers().size(), 1u);
            EXPECT_EQ(Wall->Markers()[0]->Name(), "Drain");
            ASSERT_EQ(form.List()->topLevelItemCount(), 1);
            EXPECT_EQ(form.List()->topLevelItem(0)->text(1), "Drain");
            EXPECT_EQ(form.NameEdit()->text(), "Drain");
        }
}

} // namespace failed_store_test
} // namespace kelto::test
