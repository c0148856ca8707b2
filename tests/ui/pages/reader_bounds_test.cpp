// Every bound the project file reader keeps, walked from the reader's own
// lists: where the same value is typed, the field refuses one past the bound
// with the bound in its box and stores nothing; where it is computed or
// copied, it never passes the bound; and every path that adds to a list the
// reader counts refuses the member one past the bound. So nothing the
// window stores is refused, or changed, when its project file is read back.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "domain/catalogue/option.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "analysis/analysis_engine_manager.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_limits.h"
#include "domain/project/station.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "engines/layout/reinforce_manager.h"
#include "engines/panelize/base_panelize.h"
#include "exchange/xml/kelto_xml.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/app/xml_project_file_step.h"
#include "ui/dialogs/options/options_form.h"
#include "ui/logic/design/design_controller.h"
#include "ui/logic/stations/marker_editor.h"
#include "ui/logic/stations/station_table.h"
#include "ui/pages/project/proj_info_frame.h"
#include "ui/pages/stability/stability_page.h"
#include "ui/services/message_service.h"

namespace kelto::test {

namespace reader_bounds_test {

// What one attempt past a bound left: the box (or the refusal) it gave, and
// the value stored afterwards.
struct TAttempt {
    std::string Said;
    long long Stored = 0;
};

inline long long StoredNumber(const std::string& sql, const std::string& oid) {
    const TIOValue v = IOMgr->FirstValue(sql, {oid});
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) return static_cast<long long>(*d);
    return -1;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Members added to a list up to a count, taken as stored and unchanged so
// that no save writes them; they leave the list with the filler.
template <class List>
class TFiller {
public:
    template <class Add>
    TFiller(List& list, std::size_t count, Add add) : FList(list), FBefore(list.size()) {
        while (FList.size() < count) {
            auto* item = add();
            item->SetInDB(true);
            item->SetModified(false);
        }
    }
    ~TFiller() {
        while (FList.size() > FBefore) FList.Delete(FList.size() - 1);
    }
    TFiller(const TFiller&) = delete;
    TFiller& operator=(const TFiller&) = delete;

private:
    List& FList;
    std::size_t FBefore;
};

// One path refused one past a count: what it said, and the members stored
// before and after.
struct TCountAttempt {
    std::string Said;
    long long Before = 0;
    long long After = 0;
};

} // namespace reader_bounds_test

namespace reader_bounds_test {

using namespace kelto::ui;

class ReaderBounds : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        Project = &NewProject("NCMA3", {"North"});
        Wall = Project->ActiveRevision()->Walls()[0];
        StoreBlockWall(*Wall);
        Panel = FullPanel();
    }
    void TearDown() override {
        Stability.reset();
        TMainWindowTest::TearDown();
    }

    // A panel of as many courses as a panel holds, stored.
    TWallPanel* FullPanel() {
        TWallPanel* p = Wall->AddPanel();
        p->SetLeftSide(0);
        p->SetRightSide(2);
        p->SetBottom(0);
        p->SetTop(0.2 * static_cast<double>(kMaxPanelCourses));
        p->SetBottomLeftBase(0);
        p->SetBottomRightBase(0);
        for (std::size_t c = 0; c < kMaxPanelCourses; ++c) p->AddCourse(static_cast<int>(c))->SetHeight(0.2);
        p->SetTotalCourses(static_cast<std::int32_t>(kMaxPanelCourses));
        p->Save();
        return p;
    }

    TStabilityFrame& ShowStability() {
        Stability = std::make_unique<TStabilityFrame>();
        Stability->resize(1000, 700);
        Stability->show();
        Stability->InitDisplay(Wall);
        Pump();
        return *Stability;
    }

    // Typed and left, as the user does; the box it gave, if any.
    std::string Type(QLineEdit* edit, const std::string& text) {
        Messages.Shown.clear();
        edit->setText(QString::fromStdString(text));
        emit edit->editingFinished();
        return Messages.Shown.empty() ? std::string() : Messages.Shown.back().Text;
    }

    long long StoredPanel(const char* column) {
        return StoredNumber(std::string("SELECT \"") + column + "\" FROM \"WallPanel\" WHERE \"oid\" = ?",
                            Panel->OID());
    }
    long long StoredWall(const char* column) {
        return StoredNumber(std::string("SELECT \"") + column + "\" FROM \"Wall\" WHERE \"oid\" = ?", Wall->OID());
    }

    // The options dialog confirmed with wedges typed; the box, if any.
    std::string ConfirmOptionsWedges(const std::string& wedges, bool& accepted) {
        Messages.Shown.clear();
        TOptionsForm form(nullptr);
        form.findChild<QLineEdit*>("WedgesEdit")->setText(QString::fromStdString(wedges));
        form.OKClick();
        accepted = form.result() == QDialog::Accepted;
        return Messages.Shown.empty() ? std::string() : Messages.Shown.back().Text;
    }

    long long Stored(const char* table, const char* ref, const std::string& oid) {
        return StoredNumber(std::string("SELECT count(*) FROM \"") + table + "\" WHERE \"" + ref + "\" = ?", oid);
    }
    std::string LastBox() const { return Messages.Shown.empty() ? std::string() : Messages.Shown.back().Text; }

    // A wall of its own, with a facing unit of unitType 0.2 m high and one
    // product, and a stored panel of courses of 0.2 m (of panel type
    // courseType) whose lowest top grade lies grade above its bottom.
    TWallPanel& LayoutWall(const std::string& title, int unitType, int courses, double grade,
                           const std::string& courseType = "") {
        TWall& wall = *Project->ActiveRevision()->AddWall(title);
        StoreBlockWall(wall, unitType);
        TWallReinforcement* rein = wall.AddReinforcement();
        rein->SetName("Grid");
        rein->SetTult(40);
        wall.SaveReinforcements();
        TWallPanel& p = *wall.AddPanel();
        p.SetBottom(0);
        p.SetTop(0.2 * courses);
        p.SetTopLeftGrade(grade);
        p.SetTopRightGrade(grade);
        p.SetTotalCourses(courses);
        for (int c = 0; c < courses; ++c) {
            TCourse* course = p.AddCourse(c);
            course->SetHeight(0.2);
            course->SetPanelType(courseType);
        }
        p.Save();
        return p;
    }

    // The design page's commands on panel, with the window's engines.
    std::unique_ptr<TDesignController> Design(TWallPanel& panel) {
        TWall& wall = *panel.Wall();
        TDesignServices s;
        s.Show = [](const TMessage& m) { return ShowMessage(m); };
        s.Layout = [this](TWall& w) -> TReinforceEngine& { return Main->ReinforceManager()->ReinforceEngine(w); };
        s.Analysis = [] { return GEngineManager->Engine("NCMA3"); };
        auto c = std::make_unique<TDesignController>(wall, SRWGlobalData().GetPanelizer(wall), s, TDesignView{});
        const int at = wall.WallPanels().IndexOf(&panel);
        c->Panels().Reset(static_cast<int>(wall.WallPanels().size()), at);
        c->SetPanelIndex(at);
        return c;
    }

    TProject* Project = nullptr;
    TWall* Wall = nullptr;
    TWallPanel* Panel = nullptr;
    std::unique_ptr<TStabilityFrame> Stability;
};

// Counts one past a search bound sat in older files; the reader brings them
// down, and every path that types or copies them keeps to the same bound.
TEST_F(ReaderBounds, EachBoundOfTheReaderIsKeptWhereTheValueIsTypedOrComputed) {
    TBasePanelizer& panelizer = *SRWGlobalData().GetPanelizer(*Wall);
    using TEntry = std::function<TAttempt(int onePast)>;
    const std::map<std::string, TEntry> entries = {
        // Computed by the panel edits: the course that would be one past.
        {"TotalCourses",
         [&](int) {
             const bool done = panelizer.AdjustTop(*Wall, Panel, vaUp);
             EXPECT_FALSE(done);
             return TAttempt{panelizer.ErrorMsg(), StoredPanel("TotalCourses")};
         }},
        {"Course",
         [&](int) {
             std::string said;
             try {
                 panelizer.SplitCourse(*Wall, Panel, 5);
             } catch (const TKeltoWarning& e) {
                 said = e.what();
             }
             return TAttempt{
                 said, StoredNumber("SELECT max(\"Course\") FROM \"Course\" WHERE \"WallPanelRef\" = ?", Panel->OID())};
         }},
        {"EmbeddedCourses",
         [&](int) {
             EXPECT_FALSE(panelizer.SetEmbeddedCourses(*Wall, Panel, 1e6, 0));
             return TAttempt{panelizer.ErrorMsg(), StoredPanel("EmbeddedCourses")};
         }},
        // Typed on the stability page.
        {"Wedges",
         [&](int onePast) {
             TStabilityFrame& page = ShowStability();
             return TAttempt{Type(page.WedgesEdit(), std::to_string(onePast)), StoredPanel("Wedges")};
         }},
        {"GSEntryPoints",
         [&](int onePast) {
             TStabilityFrame& page = ShowStability();
             return TAttempt{Type(page.GSExitsEdit(), std::to_string(onePast)), StoredPanel("GSEntryPoints")};
         }},
        // A slider that stops well short of the bound.
        {"SearchLimit",
         [&](int onePast) {
             TStabilityFrame& page = ShowStability();
             page.SearchTrackBar()->triggerAction(QSlider::SliderToMaximum);
             page.SearchTrackBar()->setValue(onePast);
             page.ApplyEdits();
             return TAttempt{"", StoredPanel("SearchLimit")};
         }},
        // Typed in the options dialog; every wall copies it when it loads.
        {"ICSWedges",
         [&](int onePast) {
             bool accepted = true;
             const std::string said = ConfirmOptionsWedges(std::to_string(onePast), accepted);
             EXPECT_FALSE(accepted);
             Wall->Load();
             Wall->Save();
             return TAttempt{said, StoredWall("ICSWedges")};
         }},
        // Chosen as 10 or 20; an option row an older build stored past the
        // bound reaches the walls at the bound.
        {"ICSEntryPoints",
         [&](int onePast) {
             TOption* row = SRWGlobalData().FindOption("entrypoints");
             if (!row) {
                 row = SRWGlobalData().Options().Add(std::make_unique<TOption>());
                 row->SetKey("entrypoints");
             }
             row->SetValue(std::to_string(onePast));
             SRWGlobalData().SaveOptions();
             SRWGlobalData().LoadOptions();
             Wall->Load();
             Wall->Save();
             return TAttempt{"", StoredWall("ICSEntryPoints")};
         }},
        // Set by nothing but the project file.
        {"ICSRadiusPoints",
         [&](int onePast) {
             TKeltoXML xml;
             xml.SaveProject(*Project);
             const std::string path = TempHome.Root() + "/radius.klt";
             xml.Save(path);
             std::string text = reader_bounds_test::ReadText(path);
             const std::string open = "<ICSRadiusPoints>";
             const std::size_t at = text.find(open);
             EXPECT_NE(at, std::string::npos);
             text.replace(at + open.size(), text.find('<', at + 1) - at - open.size(), std::to_string(onePast));
             std::ofstream(path, std::ios::binary) << text;
             std::unique_ptr<TProject> loaded = TKeltoXML("").LoadProject(path, false);
             return TAttempt{"", StoredNumber("SELECT \"ICSRadiusPoints\" FROM \"Wall\" WHERE \"RevisionRef\" = ?",
                                              loaded->ActiveRevision()->OID())};
         }},
    };
    for (const TColumnBound& bound : ProjectFileColumnBounds()) {
        SCOPED_TRACE(bound.Column);
        const auto entry = entries.find(bound.Column);
        ASSERT_NE(entry, entries.end()) << "no path checked for a bound the reader keeps";
        const TAttempt attempt = entry->second(bound.Max + 1);
        EXPECT_LE(attempt.Stored, bound.Max);
        EXPECT_GE(attempt.Stored, 0);
        if (!attempt.Said.empty()) {
            EXPECT_NE(attempt.Said.find(std::to_string(bound.Max)), std::string::npos) << attempt.Said;
        }
    }
}

// A file past one of the reader's counts does not open: every path that
// adds a wall, station, marker, panel, course or layer stops at the count,
// says it and keeps what was stored. Layouts laid out from a plan are
// refused before the panel's layers go.
TEST_F(ReaderBounds, EachCountOfTheReaderIsRefusedOnePastOnItsPaths) {
    TRevision& rev = *Project->ActiveRevision();
    TBasePanelizer& panelizer = *SRWGlobalData().GetPanelizer(*Wall);
    const auto walls = [&](const char* action) {
        const std::size_t own = rev.Walls().size();
        TCountAttempt attempt;
        // Stored: the project page stores the project, walls and all, before
        // a wall is added.
        TTransaction storing(*IOMgr);
        TFiller filler(rev.Walls(), kMaxRevisionWalls, [&] {
            TWall* wall = rev.Walls().Add(std::make_unique<TWall>(&rev));
            IOMgr->Save(static_cast<TLmDomain&>(*wall));
            return wall;
        });
        storing.Commit();
        attempt.Before = Stored("Wall", "RevisionRef", rev.OID());
        Messages.Shown.clear();
        Prompts.Asked.clear();
        Prompts.Answers = {std::string("West")};
        Main->UpdateActions();
        Main->Action(action)->trigger();
        EXPECT_EQ(rev.Walls().size(), kMaxRevisionWalls);
        EXPECT_TRUE(Prompts.Asked.empty());
        attempt.Said = LastBox();
        attempt.After = Stored("Wall", "RevisionRef", rev.OID());
        // The filling walls' rows go with them.
        TTransaction removing(*IOMgr);
        for (std::size_t i = own; i < rev.Walls().size(); ++i) {
            rev.Walls()[i]->SetDeleted(true);
            IOMgr->Save(static_cast<TLmDomain&>(*rev.Walls()[i]));
        }
        removing.Commit();
        return attempt;
    };
    // A precast panel of 143 courses of seven attach points, laid out but
    // for course 72: 994 layers, and seven more for any course laid out.
    const auto precast = [this]() -> TWallPanel& {
        TWallPanel& p = LayoutWall("Precast", 1, 143, 0.2 * 143, "F2");
        TWall& wall = *p.Wall();
        auto type = std::make_unique<TWallSRWPanel>();
        type->SetPanelType("F2");
        type->SetAttachpoints("20,40,60,80,100,120,140");
        wall.WallSRWUnit()->WallSRWPanels().Add(std::move(type));
        wall.Save();
        for (int c = 1; c <= 143; ++c) {
            if (c == 72) continue;
            for (int a = 1; a <= 7; ++a) {
                TLayer* layer = p.AddLayer();
                layer->SetCourse(c);
                layer->SetElevation(0.2 * (c - 1) + 0.02 * a);
                layer->SetWallReinforcement(wall.WallReinforcements()[0]);
                layer->SetWidth(5);
            }
        }
        p.Save();
        return p;
    };
    const auto layers = [this](TWallPanel& p, const std::function<void(TDesignController&)>& edit) {
        const long long before = Stored("Layer", "WallPanelRef", p.OID());
        const std::size_t inMemory = p.Layers().size();
        std::unique_ptr<TDesignController> design = Design(p);
        Messages.Shown.clear();
        edit(*design);
        EXPECT_EQ(p.Layers().size(), inMemory);
        return TCountAttempt{LastBox(), before, Stored("Layer", "WallPanelRef", p.OID())};
    };
    using TPath = std::function<TCountAttempt()>;
    const std::map<std::string_view, std::vector<std::pair<const char*, TPath>>> paths = {
        {"walls", {{"New Wall", [&] { return walls("aNewWall"); }}, {"Copy Wall", [&] { return walls("aCopyWall"); }}}},
        {"stations",
         {{"station grid",
           [&] {
               const long long before = Stored("Station", "WallRef", Wall->OID());
               TFiller filler(Wall->Stations(), kMaxWallStations, [&] { return Wall->AddStation(); });
               Messages.Shown.clear();
               TStationTable grid(*Wall, [](const TMessage& m) { return ShowMessage(m); });
               EXPECT_FALSE(grid.AppendStation());
               return TCountAttempt{LastBox(), before, Stored("Station", "WallRef", Wall->OID())};
           }}}},
        {"markers",
         {{"markers dialog",
           [&] {
               const long long before = Stored("Marker", "WallRef", Wall->OID());
               TFiller filler(Wall->Markers(), kMaxWallMarkers, [&] { return Wall->AddMarker(); });
               Messages.Shown.clear();
               TMarkerEditor dialog(*Wall, [](const TMessage& m) { return ShowMessage(m); });
               dialog.New();
               EXPECT_FALSE(dialog.Save("6", "Drain", ""));
               return TCountAttempt{LastBox(), before, Stored("Marker", "WallRef", Wall->OID())};
           }}}},
        {"panels",
         {{"split panel",
           [&] {
               const long long before = Stored("WallPanel", "WallRef", Wall->OID());
               TFiller filler(Wall->WallPanels(), kMaxWallPanels, [&] { return Wall->AddPanel(); });
               Panel->SetHalfUnitWidth(4);
               EXPECT_FALSE(panelizer.Split(*Wall, Panel));
               return TCountAttempt{panelizer.ErrorMsg(), before, Stored("WallPanel", "WallRef", Wall->OID())};
           }}}},
        {"courses",
         {{"add block at top",
           [&] {
               const long long before = Stored("Course", "WallPanelRef", Panel->OID());
               EXPECT_FALSE(panelizer.AdjustTop(*Wall, Panel, vaUp));
               return TCountAttempt{panelizer.ErrorMsg(), before, Stored("Course", "WallPanelRef", Panel->OID())};
           }}}},
        {"layers",
         {// Two layers a gabion course: 501 courses, the middle of the top
          // one above the grade, take 1001.
          {"generate gabions",
           [&] {
               TWallPanel& p = LayoutWall("Gabion", 3, 501, 0.2 * 500 + 0.05);
               return layers(p, [](TDesignController& d) { d.Generate(TDesignSender::CrossMenu, 1); });
           }},
          {"generate precast",
           [&] {
               TWallPanel& p = precast();
               Messages.Answers = {mbYes};
               return layers(p, [](TDesignController& d) { d.Generate(TDesignSender::CrossMenu, 1); });
           }},
          {"add",
           [&] {
               return layers(precast(), [](TDesignController& d) {
                   d.CourseRowChange(71);
                   d.AddReinforcement(0, 5);
               });
           }},
          {"move up",
           [&] {
               return layers(precast(), [](TDesignController& d) {
                   d.CourseRowChange(70);
                   d.MoveCourseLayer(+1);
               });
           }}}},
    };
    for (const TCountBound& bound : ProjectFileCountBounds()) {
        SCOPED_TRACE(bound.What);
        const auto entry = paths.find(bound.What);
        ASSERT_NE(entry, paths.end()) << "no path checked for a count the reader keeps";
        for (const auto& [name, path] : entry->second) {
            SCOPED_TRACE(name);
            const TCountAttempt attempt = path();
            EXPECT_NE(attempt.Said.find("at most " + std::to_string(bound.Max) + " "), std::string::npos)
                << attempt.Said;
            EXPECT_EQ(attempt.After, attempt.Before);
            EXPECT_LE(attempt.After, static_cast<long long>(bound.Max));
        }
    }
}

TEST_F(ReaderBounds, TypedCountsPastTheBoundSayTheBound) {
    EXPECT_EQ(Type(ShowStability().WedgesEdit(), "1001"), "Please enter a number of Wedges from 1 to 1000");
    // A run of digits too long to be read is past the bound all the same.
    EXPECT_EQ(Type(ShowStability().GSExitsEdit(), "99999999999"),
              "Please enter a number of Entry/Exits from 1 to 1000");
    EXPECT_EQ(StoredPanel("Wedges"), 20);
    EXPECT_EQ(StoredPanel("GSEntryPoints"), 5);
    bool accepted = true;
    EXPECT_EQ(ConfirmOptionsWedges("99999999999", accepted), "Please enter a number of Wedges from 1 to 1000");
    EXPECT_FALSE(accepted);
    const TOption* stored = SRWGlobalData().FindOption("wedges");
    EXPECT_TRUE(!stored || stored->Value() != "1001");
    EXPECT_EQ(SRWGlobalData().ICSWedges(), 20);
}

// With Options Wedges 20000 the revision copy once said "The value of
// ICSWedges lies outside 0..10000 ... cannot import" and made no revision.
TEST_F(ReaderBounds, RevisionCopyAfterTheLargestAcceptedCountsSucceeds) {
    TStabilityFrame& page = ShowStability();
    const std::string most = std::to_string(kMaxSearchWedges);
    EXPECT_EQ(Type(page.WedgesEdit(), most), "");
    EXPECT_EQ(Type(page.GSExitsEdit(), std::to_string(kMaxGlobalEntryPoints)), "");
    Stability.reset();
    bool accepted = false;
    EXPECT_EQ(ConfirmOptionsWedges(most, accepted), "");
    ASSERT_TRUE(accepted);
    Main->ReopenProject();
    TXmlProjectFileStep files;
    Main->SetProjectFileStep(&files);
    Main->ProjectPage()->findChild<QPushButton*>("NewRevisionButton")->click();
    Main->SetProjectFileStep(nullptr);
    EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front().Text;
    TRevision* copy = Main->CurrentProject()->ActiveRevision();
    ASSERT_EQ(copy->Revision(), 2);
    ASSERT_EQ(copy->Walls().size(), 1u);
    const std::string wall = copy->Walls()[0]->OID();
    EXPECT_EQ(StoredNumber("SELECT \"ICSWedges\" FROM \"Wall\" WHERE \"oid\" = ?", wall), kMaxSearchWedges);
    EXPECT_EQ(StoredNumber("SELECT max(\"Wedges\") FROM \"WallPanel\" WHERE \"WallRef\" = ?", wall), kMaxSearchWedges);
    EXPECT_EQ(StoredNumber("SELECT max(\"GSEntryPoints\") FROM \"WallPanel\" WHERE \"WallRef\" = ?", wall),
              kMaxGlobalEntryPoints);
}

} // namespace reader_bounds_test
} // namespace kelto::test
