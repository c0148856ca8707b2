/*
 * Tests the wall panel record and its child lists of courses, layers and soil layers. They cover
 * its columns and defaults, round trips through the database, and what a load mends: block course
 * numbers, padding to the total course count, layer placement on course tops, and stale statuses.
 * They also cover which child rows a save writes or deletes, the clear operations, the wall's
 * panel operations, and re-reads of the wall that must write nothing and undo themselves on
 * failure. The fixture stores a wall before each test. Face gives the wall a facing unit, which
 * padding needs, and StoredPanel builds saved panels from course heights. Results are read back
 * through fresh loads, direct SQL counts, or a statement trace.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "domain/db_version.h"
#include "domain/project/analysis_result.h"
#include "domain/project/calc_detail.h"
#include "domain/support/srw_const.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/support/column_values.h"
#include "tests/support/database_test.h"
#include "tests/support/global_data_scope.h"
#include "tests/support/statement_trace.h"

namespace kelto::test {
namespace wall_panel_test {

TEST(WallPanelColumns, OrderAndDefaults) {
    TWallPanel panel;
    TFieldList fields;
    panel.GetFieldList(fields);
    // Pins the column count and a few positions, since stored rows follow this order and any added
    // column shifts these indexes.
    ASSERT_EQ(fields.size(), 64u);
    EXPECT_STREQ(fields.front()->Name(), "oid");
    EXPECT_STREQ(fields[1]->Name(), "LeftSide");
    EXPECT_STREQ(fields[19]->Name(), "Status");
    EXPECT_STREQ(fields[62]->Name(), "SecondaryGridLength");
    EXPECT_STREQ(fields.back()->Name(), "WallRef");
    EXPECT_EQ(TWallPanel::TableDef.TableName(), "WallPanel");

    // A default panel starts pending and unmodified with these defaults.
    EXPECT_FALSE(panel.Modified());
    EXPECT_EQ(panel.Status(), "PEND");
    EXPECT_EQ(panel.MinEmbedCourses(), 0.1523999);
    EXPECT_EQ(panel.PercentEmbedCourses(), 10.0);
    EXPECT_EQ(panel.GuideRailOffset(), 0.9144);
    EXPECT_EQ(panel.GuideRailDepth(), 1.524);
    EXPECT_EQ(panel.GuideRailLoad(), 2.2);
    EXPECT_EQ(panel.ShearPercent(), 100);
    EXPECT_EQ(panel.ICSEntryPoints(), 10);
    EXPECT_EQ(panel.Wedges(), 20);
    EXPECT_EQ(panel.SearchLimit(), 9);
    EXPECT_EQ(panel.GSEntryPoints(), 5);
    EXPECT_EQ(panel.GSSpacing(), 1.2192);
    EXPECT_EQ(panel.SecondaryGridLength(), 2.0);
    EXPECT_EQ(panel.ToeElev(), 0.0);
    EXPECT_EQ(panel.GeoGroup(), 0);
    EXPECT_EQ(panel.GroupDesc(), "");
    EXPECT_EQ(panel.TotalCourses(), 0);
}

class WallPanelTest : public TDatabaseTest {
protected:
    void SetUp() override {
        TDatabaseTest::SetUp();
        Wall.Save();
    }

    // Replaces and stores the wall's facing unit, whose type, height and short height a load reads
    // when it renumbers or pads courses.
    void Face(int type, double height, double shortHeight = 0) {
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetUnitType(type);
        unit->SetHeight(height);
        unit->SetShortHeight(shortHeight);
        Wall.SetWallSRWUnit(std::move(unit));
        Wall.Save();
    }

    // A fresh copy of the stored panel, loaded under Wall.
    std::unique_ptr<TWallPanel> Reloaded(const TWallPanel& panel) {
        // The wall is set before Load because the load's mending reads the wall's facing unit.
        auto back = IOMgr->QueryGuid<TWallPanel>(panel.OID());
        back->SetWall(&Wall);
        back->Load();
        return back;
    }

    // Reads the status straight from the row, so a test can tell a mend kept in memory from one
    // that was stored.
    std::string StoredStatus(const TWallPanel& panel) {
        return std::get<std::string>(
            Mgr->FirstValue("SELECT \"Status\" FROM \"WallPanel\" WHERE \"oid\" = ?", {panel.OID()}));
    }

    // The table name is spliced into the statement text while the panel OID is bound as a
    // parameter.
    long long RowsOf(const std::string& table, const TWallPanel& panel) {
        return std::get<std::int64_t>(
            Mgr->FirstValue("SELECT count(*) FROM \"" + table + "\" WHERE \"WallPanelRef\" = ?", {panel.OID()}));
    }

    // Inserts a result row holding only its key and panel reference, enough to check what clears
    // and repairs delete.
    void InsertResultRow(const char* table, const TWallPanel& panel) {
        Mgr->Execute("INSERT INTO \"" + std::string(table) + "\" (\"oid\", \"WallPanelRef\") VALUES (?, ?)",
                     {NewID(), panel.OID()});
    }

    // A stored panel with the given course heights, numbered from 1.
    TWallPanel* StoredPanel(std::initializer_list<double> heights, TWall* owner = nullptr) {
        // Each course is added at the current end, so the list follows the given heights; an empty
        // list gives a panel with no courses.
        TWallPanel* panel = (owner ? owner : &Wall)->AddPanel();
        for (double h : heights) panel->AddCourse(static_cast<int>(panel->Courses().size()))->SetHeight(h);
        panel->Save();
        return panel;
    }

    // Declared before Wall, so the wall is destroyed while the global data scope is still alive.
    TGlobalDataScope Global;
    TWall Wall;
};

TEST_F(WallPanelTest, RoundTripKeepsEveryColumnAndOrdersTheChildren) {
    Face(utPanel, 0.6);
    TWallReinforcement* a = Wall.AddReinforcement();
    TWallReinforcement* b = Wall.AddReinforcement();
    TWallReinforcement* gone = Wall.AddReinforcement();
    // The reinforcements are stored first so layers can reference them.
    Wall.SaveReinforcements();

    TWallPanel* panel = Wall.AddPanel();
    // Courses go in numbered 3, 1, 2, so the reload must sort them by number.
    const struct {
        int number;
        double height, depth;
        const char* type;
    } courses[] = {{3, 0.5, 0.31, "P3"}, {1, 0.7, 0.32, "P1"}, {2, 0.9, 0.33, "P2"}};
    for (const auto& c : courses) {
        TCourse* course = panel->AddCourse(static_cast<int>(panel->Courses().size()));
        course->SetCourse(c.number);
        course->SetHeight(c.height);
        course->SetBlockDepth(c.depth);
        course->SetPanelType(c.type);
    }
    // Layers go in at elevations 1.2, 0.4 and 0.8, and the reload orders them by elevation.
    const struct {
        double elevation, width;
        int course;
        TWallReinforcement* rein;
    } layers[] = {{1.2, 3.1, 2, a}, {0.4, 3.2, 1, b}, {0.8, 3.3, 3, gone}};
    for (const auto& l : layers) {
        TLayer* layer = panel->AddLayer();
        layer->SetElevation(l.elevation);
        layer->SetWidth(l.width);
        layer->SetCourse(l.course);
        layer->SetWallReinforcement(l.rein);
    }
    for (int i = 0; i < 2; ++i) {
        TSoilLayer* soil = panel->SoilLayers().Add(std::make_unique<TSoilLayer>(panel));
        FillDistinctValues(*soil);
        soil->SetPhi(28 + i);
    }
    FillDistinctValues(*panel);
    // The total matches the three courses, so the load neither pads nor resets the FAIL status.
    panel->SetTotalCourses(3);
    panel->SetStatus("FAIL");
    panel->Save();

    // Deleting the third reinforcement after the panel is stored leaves a layer whose reference
    // names a row that no longer exists.
    const std::string goneOid = gone->OID();
    gone->SetDeleted(true);
    Wall.SaveReinforcements();

    auto wall = IOMgr->QueryGuid<TWall>(Wall.OID());
    wall->Load();
    ASSERT_EQ(wall->WallPanels().size(), 1u);
    TWallPanel& back = *wall->WallPanels()[0];
    EXPECT_EQ(back.Wall(), wall.get());
    EXPECT_EQ(back.OID(), panel->OID());
    // Starts at 1 to skip the OID column, compared separately above.
    for (std::size_t i = 1; i < panel->FieldCount(); ++i) {
        SCOPED_TRACE(panel->Field(i).Name());
        EXPECT_EQ(back.Field(i).Value(), panel->Field(i).Value());
    }
    EXPECT_EQ(back.Status(), "FAIL");

    ASSERT_EQ(back.Courses().size(), 3u);
    const double heights[] = {0.7, 0.9, 0.5};
    const char* types[] = {"P1", "P2", "P3"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.Courses()[i]->Course(), static_cast<int>(i + 1));
        EXPECT_EQ(back.Courses()[i]->Height(), heights[i]);
        EXPECT_EQ(back.Courses()[i]->PanelType(), types[i]);
        EXPECT_EQ(back.Courses()[i]->WallPanel(), &back);
    }
    // Course 3, stored first, keeps its depth 0.31 after the sort puts it last.
    EXPECT_EQ(back.Courses()[2]->BlockDepth(), 0.31);

    ASSERT_EQ(back.Layers().size(), 3u);
    EXPECT_EQ(back.Layers()[0]->StoredElevation(), 0.4);
    EXPECT_EQ(back.Layers()[0]->WallReinforcement()->OID(), b->OID());
    EXPECT_EQ(back.Layers()[1]->StoredElevation(), 0.8);
    // The layer of the deleted reinforcement keeps its reference but links to no object.
    EXPECT_EQ(back.Layers()[1]->WallReinforcement(), nullptr);
    EXPECT_EQ(back.Layers()[1]->WallReinforcementRef(), goneOid);
    EXPECT_EQ(back.Layers()[1]->Course(), 3);
    EXPECT_EQ(back.Layers()[2]->StoredElevation(), 1.2);
    EXPECT_EQ(back.Layers()[2]->Width(), 3.1);
    EXPECT_EQ(back.Layers()[2]->WallReinforcement()->OID(), a->OID());
    // Linked into the reloaded wall's own list, not the old one.
    EXPECT_EQ(wall->WallReinforcements().IndexOf(back.Layers()[2]->WallReinforcement()), 0);

    ASSERT_EQ(back.SoilLayers().size(), 2u);
    for (const auto& soil : back.SoilLayers()) {
        // Soil layers are matched by OID, as their load order is not fixed by the test.
        const TSoilLayer& original =
            *(panel->SoilLayers()[0]->OID() == soil->OID() ? panel->SoilLayers()[0] : panel->SoilLayers()[1]);
        ASSERT_EQ(original.OID(), soil->OID());
        for (std::size_t i = 1; i < soil->FieldCount(); ++i) {
            SCOPED_TRACE(soil->Field(i).Name());
            EXPECT_EQ(soil->Field(i).Value(), original.Field(i).Value());
        }
    }
    // No result or detail rows were stored, so these lists load empty.
    EXPECT_TRUE(back.AnalysisResults().empty());
    EXPECT_TRUE(back.StabilityResults().empty());
    EXPECT_TRUE(back.CalcDetails().empty());
}

// One load case: the facing, the stored course numbers and heights, the wanted total, and the
// numbers, heights and padding the load should give.
struct TLoadCase {
    const char* name;
    int unitType;
    double shortHeight;
    std::vector<int> storedNumbers; // stored in this order; they load sorted
    std::vector<double> heights;
    int totalCourses;
    std::vector<int> numbers;
    std::vector<double> loadedHeights;
    // True when the load added courses, which sets the status pending.
    bool padded;
};

TEST_F(WallPanelTest, LoadRenumbersBlockCoursesAndPadsTheList) {
    // Two rules combine. A block unit with a short height renumbers from 1 in stored order, but
    // when the first course is taller than the second, as 0.2 over 0.1, the first two numbers swap
    // to 2, 1. A total above the stored count pads with courses of the unit height 0.2; panel and
    // wire mesh facings keep their numbers.
    const TLoadCase cases[] = {
        {"pads at the unit height", utBlock, 0, {1, 2}, {0.15, 0.15}, 4, {1, 2, 3, 4}, {0.15, 0.15, 0.2, 0.2}, true},
        {"fewer courses wanted than stored",
         utPanel,
         0,
         {1, 2, 3},
         {0.3, 0.3, 0.3},
         1,
         {1, 2, 3},
         {0.3, 0.3, 0.3},
         false},
        {"short block, taller first course",
         utBlock,
         0.1,
         {4, 6, 9},
         {0.2, 0.1, 0.2},
         0,
         {2, 1, 3},
         {0.2, 0.1, 0.2},
         false},
        {"short block, short first course",
         utBlock,
         0.1,
         {4, 6, 9},
         {0.1, 0.2, 0.2},
         0,
         {1, 2, 3},
         {0.1, 0.2, 0.2},
         false},
        {"short block, equal first courses", utBlock, 0.1, {5, 8}, {0.2, 0.2}, 0, {1, 2}, {0.2, 0.2}, false},
        {"short block, one course", utBlock, 0.1, {5}, {0.3}, 0, {1}, {0.3}, false},
        {"panel facing keeps its numbers",
         utPanel,
         0.1,
         {4, 6, 9},
         {0.2, 0.1, 0.2},
         0,
         {4, 6, 9},
         {0.2, 0.1, 0.2},
         false},
        {"wire mesh keeps its numbers", utWireMesh, 0.1, {4, 6}, {0.2, 0.1}, 0, {4, 6}, {0.2, 0.1}, false},
        {"block without short height", utBlock, 0, {4, 6, 9}, {0.2, 0.1, 0.2}, 0, {4, 6, 9}, {0.2, 0.1, 0.2}, false},
        {"renumbered, then padded", utBlock, 0.1, {3, 7}, {0.2, 0.1}, 3, {2, 1, 3}, {0.2, 0.1, 0.2}, true},
    };
    for (const TLoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses unit height 0.2, the height padded courses take.
        Face(c.unitType, 0.2, c.shortHeight);
        // Each case stores a fresh panel, so RowsOf counts only this case's courses.
        TWallPanel panel(&Wall);
        for (std::size_t i = 0; i < c.storedNumbers.size(); ++i) {
            TCourse* course = panel.AddCourse(static_cast<int>(i));
            course->SetCourse(c.storedNumbers[i]);
            course->SetHeight(c.heights[i]);
        }
        panel.SetTotalCourses(c.totalCourses);
        panel.SetStatus("PASS");
        panel.Save();

        auto back = Reloaded(panel);
        std::vector<int> numbers;
        std::vector<double> heights;
        for (const auto& course : back->Courses()) {
            numbers.push_back(course->Course());
            heights.push_back(course->Height());
        }
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(heights, c.loadedHeights);
        // Padding sets the panel pending; renumbering alone keeps the stored PASS.
        EXPECT_EQ(back->Status(), c.padded ? "PEND" : "PASS");
        // What the load mended is stored with it.
        EXPECT_EQ(RowsOf("Course", panel), static_cast<long long>(c.numbers.size()));
        EXPECT_EQ(StoredStatus(panel), back->Status());
    }
}

// Two ways a stored status outlived what it was judged on: a course list
// shorter than the panel's course count was padded on load in memory only,
// the row keeping PASS for ever; and a stability result stored by an
// earlier build was judged for a gravity panel by the reinforced minimum
// (NCMA 1.3 where the panel's own asks 1.5). One start and one load store
// both panels pending; a reinforced panel judged by its own row keeps its
// status, and a later start leaves a panel analysed again alone.
TEST_F(WallPanelTest, AStartAndALoadStoreThePanelsTheyRepairPending) {
    Face(utPanel, 0.5);
    std::string judgedBy[2]; // by analysis type: conventional, reinforced
    for (std::int32_t type : {0, 1}) {
        const std::string criterion = NewID();
        judgedBy[type] = NewID();
        // Two criteria with one term, one per analysis type, each with a wall criteria row at its
        // used value: 1.5 for type 0 and 1.3 for type 1.
        Mgr->Execute("INSERT INTO \"Criteria\" (\"oid\", \"Term\", \"Category\", \"AnalysisType\", "
                     "\"UsedValue\") VALUES (?, 'FSics', 'Stability', ?, ?)",
                     {criterion, type, type == 0 ? 1.5 : 1.3});
        Mgr->Execute("INSERT INTO \"WallCriteria\" (\"oid\", \"TestValue\", \"CriteriaRef\", \"WallRef\") "
                     "VALUES (?, ?, ?, ?)",
                     {judgedBy[type], type == 0 ? 1.5 : 1.3, criterion, Wall.OID()});
    }
    // Two stored courses of 0.5, status PASS; a layer makes the panel reinforced, and a total
    // above two leaves its course list short.
    const auto panel = [this](int totalCourses, bool layer) {
        TWallPanel* p = StoredPanel({0.5, 0.5});
        if (layer) p->AddLayer()->SetElevation(0.5);
        p->SetTotalCourses(totalCourses);
        p->SetStatus("PASS");
        p->Save();
        return p;
    };
    TWallPanel* gravity = panel(2, false);
    TWallPanel* reinforced = panel(2, true);
    TWallPanel* shortList = panel(4, false);
    // Both results are 1.45 judged by the type 1 row, so they pass 1.3 but not 1.5.
    for (TWallPanel* p : {gravity, reinforced})
        Mgr->Execute("INSERT INTO \"StabilityResult\" (\"oid\", \"TestResult\", \"WallCriteriaRef\", "
                     "\"WallPanelRef\") VALUES (?, 1.45, ?, ?)",
                     {NewID(), judgedBy[1], p->OID()});
    InsertResultRow("AnalysisResult", *gravity);

    // The version check runs on the stored database before the panels are loaded, as a start
    // would.
    TVersionMgr::CheckVersion(*Mgr, 6021);
    TWallPanelList loaded;
    TWallPanel::LoadList(&Wall, loaded);

    EXPECT_EQ(StoredStatus(*gravity), "PEND");
    // The repaired gravity panel loses its stability and analysis rows along with its PASS.
    EXPECT_EQ(RowsOf("StabilityResult", *gravity), 0);
    EXPECT_EQ(RowsOf("AnalysisResult", *gravity), 0);
    EXPECT_EQ(StoredStatus(*reinforced), "PASS");
    EXPECT_EQ(RowsOf("StabilityResult", *reinforced), 1);
    EXPECT_EQ(StoredStatus(*shortList), "PEND");
    // The short list's padding is stored by the load: four course rows.
    EXPECT_EQ(RowsOf("Course", *shortList), 4);

    // Analysed again, by its own row.
    Mgr->Execute("UPDATE \"WallPanel\" SET \"Status\" = 'PASS' WHERE \"oid\" = ?", {gravity->OID()});
    TVersionMgr::CheckVersion(*Mgr, 6021);
    TWallPanel::LoadList(&Wall, loaded);
    EXPECT_EQ(StoredStatus(*gravity), "PASS");
    EXPECT_EQ(StoredStatus(*reinforced), "PASS");
}

TEST_F(WallPanelTest, LoadPlacesUnplacedLayersOnTheCourseTheySitOn) {
    Face(utPanel, 0.6);
    TWallPanel* panel = StoredPanel({0.6, 0.6, 0.6});
    // A layer on course 0 is placed on the course whose top lies within 0.001 of its elevation.
    // The tops are 0.6, 1.2 and 1.8, so 1.2004 and 1.1996 land on course 2, while 1.203 is 0.003
    // off and stays at 0.
    const struct {
        int course;
        double elevation;
        int placed;
    } layers[] = {
        {0, 1.2, 2}, {0, 1.2004, 2}, {0, 1.1996, 2}, {0, 0.6, 1},
        {0, 1.8, 3}, {0, 1.203, 0},  {0, 0.3, 0},    {0, 2.4, 0}, // no course top within 0.001
        {1, 1.8, 1},                                              // already placed: left alone
    };
    for (std::size_t i = 0; i < std::size(layers); ++i) {
        TLayer* layer = panel->AddLayer();
        layer->SetCourse(layers[i].course);
        layer->SetElevation(layers[i].elevation);
        layer->SetWidth(static_cast<double>(i)); // identifies the layer after the reload
    }
    panel->Save();

    auto back = Reloaded(*panel);
    ASSERT_EQ(back->Layers().size(), std::size(layers));
    for (const auto& layer : back->Layers()) {
        // Width holds the layer's index, so its expected entry is found whatever order the layers
        // load in.
        const auto& expected = layers[static_cast<std::size_t>(layer->Width())];
        EXPECT_EQ(layer->Course(), expected.placed) << expected.elevation;
    }
}

TEST_F(WallPanelTest, LoadWithoutFacingUnitRefusesOnlyWhenPaddingIsNeeded) {
    // Face is not called, so this wall has no facing unit.
    TWallPanel* panel = StoredPanel({0.3, 0.2});
    panel->AddLayer()->SetElevation(0.3);
    panel->SetTotalCourses(2);
    panel->Save();
    // Two courses for a total of two need no padding, so the load succeeds, numbering the first
    // course 1 and placing the layer on its top at 0.3.
    auto back = Reloaded(*panel);
    EXPECT_EQ(back->Courses()[0]->Course(), 1);
    EXPECT_EQ(back->Layers()[0]->Course(), 1);

    // A total of three needs one padded course, and padding needs the unit's height.
    panel->SetTotalCourses(3);
    panel->Save();
    try {
        Reloaded(*panel);
        ADD_FAILURE() << "padding without a unit";
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "The wall has no facing unit");
    }
    // The failed load stored nothing, so both course rows remain as they were.
    EXPECT_EQ(RowsOf("Course", *panel), 2);
}

TEST_F(WallPanelTest, SavingDropsDeletedChildrenFromListAndTable) {
    Face(utPanel, 0.2);
    TWallPanel* panel = StoredPanel({0.1, 0.2, 0.3, 0.4});
    for (double e : {0.1, 0.2, 0.3}) panel->AddLayer()->SetElevation(e);
    for (int i = 0; i < 2; ++i) panel->SoilLayers().Add(std::make_unique<TSoilLayer>(panel))->SetPhi(20 + i);
    panel->Save();

    // Two stored courses, one layer and one soil layer are flagged deleted, and one course that
    // was never stored is flagged too.
    panel->Courses()[1]->SetDeleted(true);
    panel->Courses()[3]->SetDeleted(true);
    panel->Layers()[0]->SetDeleted(true);
    panel->SoilLayers()[1]->SetDeleted(true);
    TCourse* neverStored = panel->AddCourse(4);
    neverStored->SetDeleted(true);
    // The save deletes the flagged rows and drops every flagged child, stored or not, from its
    // list.
    panel->Save();

    ASSERT_EQ(panel->Courses().size(), 2u);
    EXPECT_EQ(panel->Courses()[0]->Height(), 0.1);
    EXPECT_EQ(panel->Courses()[1]->Height(), 0.3);
    ASSERT_EQ(panel->Layers().size(), 2u);
    EXPECT_EQ(panel->Layers()[0]->StoredElevation(), 0.2);
    ASSERT_EQ(panel->SoilLayers().size(), 1u);
    EXPECT_EQ(panel->SoilLayers()[0]->Phi(), 20);
    // Whole-table counts hold because this test stores only one panel.
    EXPECT_EQ(RowCount("Course"), 2);
    EXPECT_EQ(RowCount("Layer"), 2);
    EXPECT_EQ(RowCount("SoilLayer"), 1);
}

TEST_F(WallPanelTest, ChildrenMadeBeforeTheFirstSaveAreStoredUnderThePanel) {
    Face(utPanel, 0.2);
    TWallPanel* panel = Wall.AddPanel();
    TCourse* course = panel->AddCourse(0);
    TLayer* layer = panel->AddLayer();
    TSoilLayer* soil = panel->SoilLayers().Add(std::make_unique<TSoilLayer>(panel));
    // Before the panel is stored a child's panel reference is empty; the panel's save fills it in
    // for every child list.
    EXPECT_EQ(course->WallPanelRef(), "");
    panel->Save();
    EXPECT_EQ(course->WallPanelRef(), panel->OID());
    EXPECT_EQ(layer->WallPanelRef(), panel->OID());
    EXPECT_EQ(soil->WallPanelRef(), panel->OID());

    auto back = Reloaded(*panel);
    EXPECT_EQ(back->Courses().size(), 1u);
    EXPECT_EQ(back->Layers().size(), 1u);
    EXPECT_EQ(back->SoilLayers().size(), 1u);
}

TEST_F(WallPanelTest, OnlyNewChangedAndRepointedChildrenAreWritten) {
    Face(utPanel, 0.2);
    TWallPanel* panel = StoredPanel({0.2, 0.2, 0.2});
    panel->AddLayer();
    panel->SoilLayers().Add(std::make_unique<TSoilLayer>(panel));
    panel->Save();

    // The trace starts after the first full save, so only the writes that follow are counted.
    TStatementTrace trace(Mgr->Handle());
    panel->AddLayer();
    panel->SaveLayers();
    panel->SaveSoilLayers();
    // Only the new layer is inserted; the stored, unchanged layer and soil layer are not
    // rewritten.
    ASSERT_EQ(trace.Changes().size(), 1u);
    // rfind from position 0 tests that the statement starts with this text.
    EXPECT_EQ(trace.Changes()[0].rfind("INSERT INTO \"Layer\"", 0), 0u) << trace.Changes()[0];

    // Unchanged courses are not rewritten; a changed one is.
    trace.Clear();
    panel->SaveCourses();
    EXPECT_TRUE(trace.Changes().empty());
    panel->Courses()[1]->SetHeight(0.25);
    panel->SaveCourses();
    ASSERT_EQ(trace.Changes().size(), 1u);
    EXPECT_EQ(trace.Changes()[0].rfind("UPDATE \"Course\"", 0), 0u) << trace.Changes()[0];
}

// Guards against a panel deleted through its flag leaving its layers and
// soil layers behind with no panel.
TEST_F(WallPanelTest, DeletingAPanelTakesEveryRowUnderIt) {
    Face(utPanel, 0.2);
    TWallPanel* doomed = StoredPanel({0.2, 0.2});
    doomed->AddLayer();
    doomed->SoilLayers().Add(std::make_unique<TSoilLayer>(doomed));
    doomed->Save();
    TWallPanel* kept = StoredPanel({0.2});

    // Saving a panel flagged deleted removes its row and every course, layer and soil layer under
    // it, while the kept panel's course stays.
    doomed->SetDeleted(true);
    doomed->Save();
    EXPECT_EQ(RowCount("WallPanel"), 1);
    EXPECT_EQ(RowCount("Course"), 1);
    EXPECT_EQ(RowsOf("Course", *kept), 1);
    EXPECT_EQ(RowCount("Layer"), 0);
    EXPECT_EQ(RowCount("SoilLayer"), 0);
}

TEST_F(WallPanelTest, ClearingAnalysisResultsAlwaysEmptiesTheCalculationLines) {
    // Panels without courses; only their result rows matter here.
    TWallPanel* panel = StoredPanel({});
    TWallPanel* other = StoredPanel({});
    InsertResultRow("AnalysisResult", *panel);
    InsertResultRow("AnalysisResult", *other);
    panel->SetStatus("PASS");
    panel->CalcDetails().Add(std::make_unique<TCalcDetail>(panel));

    TStatementTrace trace(Mgr->Handle());
    // With no results in memory nothing is deleted, yet the calculation details are emptied and
    // the status set pending.
    panel->ClearAnalysisResults();
    EXPECT_TRUE(trace.Changes().empty());
    EXPECT_TRUE(panel->CalcDetails().empty());
    EXPECT_EQ(panel->Status(), "PEND");

    panel->SetStatus("FAIL");
    panel->AnalysisResults().Add(std::make_unique<TAnalysisResult>(panel, nullptr, false));
    panel->CalcDetails().Add(std::make_unique<TCalcDetail>(panel));
    // With a result in memory the clear also deletes this panel's stored result rows, leaving the
    // other panel's.
    panel->ClearAnalysisResults();
    EXPECT_TRUE(panel->AnalysisResults().empty());
    EXPECT_TRUE(panel->CalcDetails().empty());
    EXPECT_EQ(panel->Status(), "PEND");
    EXPECT_EQ(RowsOf("AnalysisResult", *panel), 0);
    EXPECT_EQ(RowsOf("AnalysisResult", *other), 1);
}

TEST_F(WallPanelTest, ClearingStabilityResultsKeepsTheStatus) {
    TWallPanel* panel = StoredPanel({});
    TWallPanel* other = StoredPanel({});
    InsertResultRow("StabilityResult", *panel);
    InsertResultRow("StabilityResult", *other);
    panel->SetStatus("PASS");

    panel->ClearStabilityResults(); // nothing in memory: no delete either
    EXPECT_EQ(RowsOf("StabilityResult", *panel), 1);

    // A result in memory makes the clear delete this panel's stored rows as well.
    panel->StabilityResults().Add(std::make_unique<TStabilityResult>(panel, nullptr, false));
    panel->ClearStabilityResults();
    EXPECT_TRUE(panel->StabilityResults().empty());
    // Unlike clearing analysis results, this leaves the status as it was.
    EXPECT_EQ(panel->Status(), "PASS");
    EXPECT_EQ(RowsOf("StabilityResult", *panel), 0);
    EXPECT_EQ(RowsOf("StabilityResult", *other), 1);
}

TEST_F(WallPanelTest, ClearingCoursesOrLayersEmptiesListRowsAndResults) {
    Face(utPanel, 0.2);
    // Runs for a stored panel and for one never saved, with the other panel's rows as the control.
    for (bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "saved panel" : "panel never saved");
        TWallPanel* other = StoredPanel({0.2, 0.2});
        other->AddLayer();
        other->Save();
        TWallPanel* panel = saved ? StoredPanel({0.2}) : Wall.AddPanel();
        if (!saved) panel->AddCourse(0);
        panel->AddLayer();
        if (saved) panel->Save();
        // Baselines are taken after both panels exist, so the expected drop is one course and one
        // layer for the saved panel and none otherwise.
        const long long courses = RowCount("Course"), layers = RowCount("Layer");

        // Round 0 clears courses, round 1 layers; each round first gives the panel results and
        // PASS so the clear can be seen to reset both.
        for (int what = 0; what < 2; ++what) {
            panel->SetStatus("PASS");
            panel->StabilityResults().Add(std::make_unique<TStabilityResult>(panel, nullptr, false));
            panel->AnalysisResults().Add(std::make_unique<TAnalysisResult>(panel, nullptr, false));
            if (what == 0)
                panel->ClearCourses();
            else
                panel->ClearLayers();
            EXPECT_TRUE((what == 0 ? panel->Courses().empty() : panel->Layers().empty()));
            EXPECT_TRUE(panel->AnalysisResults().empty());
            EXPECT_TRUE(panel->StabilityResults().empty());
            EXPECT_EQ(panel->Status(), "PEND");
        }
        EXPECT_EQ(RowCount("Course"), courses - (saved ? 1 : 0));
        EXPECT_EQ(RowCount("Layer"), layers - (saved ? 1 : 0));
        EXPECT_EQ(RowsOf("Course", *other), 2);
        EXPECT_EQ(RowsOf("Layer", *other), 1);
    }
}

TEST_F(WallPanelTest, AddCourseInsertsWithoutRenumberingAndRefusesABadPosition) {
    TWallPanel* panel = StoredPanel({0.1, 0.2, 0.3});
    panel->SetStatus("PASS");
    panel->StabilityResults().Add(std::make_unique<TStabilityResult>(panel, nullptr, false));
    // Valid positions run from 0 to the course count; a refused one throws before anything
    // changes, so list, status and results stay.
    for (int bad : {-1, 4}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(panel->AddCourse(bad), TKeltoException);
        EXPECT_EQ(panel->Courses().size(), 3u);
        EXPECT_EQ(panel->Status(), "PASS");
        EXPECT_EQ(panel->StabilityResults().size(), 1u);
    }
    // The new course gets number 2 and the courses after it keep theirs, so two courses share that
    // number.
    TCourse* inserted = panel->AddCourse(1);
    EXPECT_EQ(panel->Courses().IndexOf(inserted), 1);
    EXPECT_EQ(inserted->WallPanel(), panel);
    std::vector<int> numbers;
    for (const auto& c : panel->Courses()) numbers.push_back(c->Course());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(panel->Status(), "PEND");
    EXPECT_TRUE(panel->StabilityResults().empty());
    EXPECT_EQ(panel->AddCourse(4)->Course(), 5); // at the end is allowed
}

// ---- the wall's panel operations -------------------------------------------

TEST_F(WallPanelTest, WallLoadsItsPanelsByLeftSideOnce) {
    Face(utPanel, 0.2);
    // Stored out of left-side order, with one more panel on another wall that the load must skip.
    for (double left : {20.0, 0.0, 10.0}) {
        TWallPanel* panel = StoredPanel({0.2});
        panel->SetLeftSide(left);
        panel->Save();
    }
    TWall otherWall;
    otherWall.Save();
    StoredPanel({0.2}, &otherWall);

    // A second wall object with Wall's OID, so the load fills a fresh list from the stored rows.
    TWall wall;
    wall.SetOID(Wall.OID());
    wall.LoadPanels();
    ASSERT_EQ(wall.WallPanels().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(wall.WallPanels()[i]->LeftSide(), 10.0 * static_cast<double>(i));
        EXPECT_EQ(wall.WallPanels()[i]->Wall(), &wall);
        EXPECT_TRUE(wall.WallPanels()[i]->Modified());
        EXPECT_EQ(wall.WallPanels()[i]->Courses().size(), 1u);
    }
    // After one panel is removed from the list, the second load leaves two panels, not three.
    wall.WallPanels().Delete(0);
    wall.LoadPanels();
    EXPECT_EQ(wall.WallPanels().size(), 2u);
}

TEST_F(WallPanelTest, WallMeasuresItsPanels) {
    // With no panels there is no tallest panel, and width and area are zero.
    EXPECT_EQ(Wall.TallestPanel(), nullptr);
    EXPECT_EQ(Wall.WallWidth(), 0.0);
    EXPECT_EQ(Wall.WallArea(), 0.0);
    // Each row is left, right, bottom, top: widths 3, 2, 4, 1 and heights 3.5, 4, 4, 3.
    const double sides[][4] = {{0, 3, 100, 103.5}, {3, 5, 100, 104}, {5, 9, 100, 104}, {9, 10, 101, 104}};
    for (const auto& s : sides) {
        TWallPanel* panel = Wall.AddPanel();
        panel->SetLeftSide(s[0]);
        panel->SetRightSide(s[1]);
        panel->SetBottom(s[2]);
        panel->SetTop(s[3]);
    }
    EXPECT_EQ(Wall.TallestPanel(), Wall.WallPanels()[1]); // equal heights: the first
    // The widths 3, 2, 4 and 1 together span 0 to 10.
    EXPECT_DOUBLE_EQ(Wall.WallWidth(), 10.0);
    // 3 x 3.5 + 2 x 4 + 4 x 4 + 1 x 3
    EXPECT_DOUBLE_EQ(Wall.WallArea(), 37.5);
}

TEST_F(WallPanelTest, SavePanelsStoresCoursesAndLayersButNotSoilLayers) {
    Face(utPanel, 0.2);
    TWallPanel* panel = Wall.AddPanel();
    panel->AddCourse(0);
    panel->AddLayer();
    panel->SoilLayers().Add(std::make_unique<TSoilLayer>(panel));
    // Saving through the wall stores each panel with its courses and layers; soil layers are
    // stored only by the panel's own save.
    Wall.SavePanels();
    EXPECT_EQ(RowCount("WallPanel"), 1);
    EXPECT_EQ(RowsOf("Course", *panel), 1);
    EXPECT_EQ(RowsOf("Layer", *panel), 1);
    EXPECT_EQ(RowCount("SoilLayer"), 0);
}

TEST_F(WallPanelTest, ClearPanelsDeletesPanelsCoursesAndLayersOfThisWallOnly) {
    Face(utPanel, 0.2);
    TWall otherWall;
    otherWall.Save();
    for (TWall* wall : {&Wall, &Wall, &otherWall}) {
        TWallPanel* panel = StoredPanel({0.2, 0.2}, wall);
        panel->AddLayer();
        panel->SoilLayers().Add(std::make_unique<TSoilLayer>(panel));
        panel->Save();
    }
    Wall.AddPanel(); // never saved

    // Deletes this wall's two stored panels with their courses and layers and drops the unsaved
    // one from the list.
    Wall.ClearPanels();
    EXPECT_TRUE(Wall.WallPanels().empty());
    EXPECT_EQ(RowCount("WallPanel"), 1);
    EXPECT_EQ(RowsOf("Course", *otherWall.WallPanels()[0]), 2);
    EXPECT_EQ(RowCount("Course"), 2);
    EXPECT_EQ(RowCount("Layer"), 1);
    EXPECT_EQ(RowCount("SoilLayer"), 3); // left as they are
}

TEST_F(WallPanelTest, ReinforcementUseIsJudgedOnReloadedPanels) {
    Face(utPanel, 0.2);
    TWallReinforcement* used = Wall.AddReinforcement();
    TWallReinforcement* unused = Wall.AddReinforcement();
    Wall.SaveReinforcements();
    // A panel without layers, which the check must look past.
    StoredPanel({0.2});
    TWallPanel* panel = StoredPanel({0.2});
    panel->AddLayer()->SetWallReinforcement(used);
    panel->Save();

    // The check judges use on panels reloaded from the database, so only stored layers count.
    EXPECT_TRUE(Wall.ReinInUse(*used));
    panel->AddLayer()->SetWallReinforcement(unused); // unsaved: dropped by the reload
    EXPECT_FALSE(Wall.ReinInUse(*unused));
    // The reload replaced this panel's layers, dropping the unsaved one.
    EXPECT_EQ(panel->Layers().size(), 1u);
    TWallReinforcement unsaved;
    // A reinforcement never stored is used by no layer.
    EXPECT_FALSE(Wall.ReinInUse(unsaved));
}

TEST_F(WallPanelTest, RemovingAReinforcementRewritesEveryPanelAsPending) {
    Face(utPanel, 0.2);
    TWallReinforcement* a = Wall.AddReinforcement();
    TWallReinforcement* b = Wall.AddReinforcement();
    Wall.SaveReinforcements();
    TWallPanel* both = StoredPanel({0.2});
    both->AddLayer()->SetWallReinforcement(a);
    both->AddLayer()->SetWallReinforcement(b);
    TWallPanel* onlyB = StoredPanel({0.2});
    onlyB->AddLayer()->SetWallReinforcement(b);
    TWallPanel* none = StoredPanel({0.2});
    for (TWallPanel* p : {both, onlyB, none}) {
        p->SetStatus("PASS");
        p->Save();
    }

    // Removing a reinforcement deletes the layers using it and stores every panel of the wall as
    // pending, even one that never used it.
    Wall.RemoveReinFromUse(*a);
    EXPECT_EQ(RowCount("Layer"), 2);
    ASSERT_EQ(both->Layers().size(), 1u);
    EXPECT_EQ(both->Layers()[0]->WallReinforcement(), b);
    EXPECT_EQ(onlyB->Layers().size(), 1u);
    for (TWallPanel* p : {both, onlyB, none}) {
        EXPECT_EQ(p->Status(), "PEND");
        EXPECT_EQ(StoredStatus(*p), "PEND");
    }
}

TEST_F(WallPanelTest, DeletingAWallTakesItsPanelsWithoutLoadingThem) {
    // No facing unit, and a panel that would need padding on load.
    TWallPanel* panel = StoredPanel({0.2});
    panel->SetTotalCourses(5);
    panel->AddLayer();
    panel->SoilLayers().Add(std::make_unique<TSoilLayer>(panel));
    panel->Save();
    TWall otherWall;
    otherWall.Save();
    StoredPanel({0.2}, &otherWall);

    // A new wall object with the same OID, marked as stored, so the delete works from stored rows
    // without loading, and the missing unit and short course list raise nothing.
    TWall wall;
    wall.SetOID(Wall.OID());
    wall.SetInDB(true);
    wall.DeleteWithChildren();
    // Only the other wall's panel and its course remain.
    EXPECT_EQ(RowCount("WallPanel"), 1);
    EXPECT_EQ(RowCount("Course"), 1);
    EXPECT_EQ(RowCount("Layer"), 0);
    EXPECT_EQ(RowCount("SoilLayer"), 0);
}

// The re-read after a failed store loaded the panels through the load that
// stores its mend at once: with the database refusing stores, that store
// failed too and stopped the re-read part way. A re-read writes nothing;
// the mend stays in memory, marked changed, for the next store.
TEST_F(WallPanelTest, ARereadOfTheWallStoresNoRepair) {
    Face(utPanel, 0.2);
    TWallPanel* panel = StoredPanel({0.2, 0.2});
    // A total of three over two stored courses, so each read pads one course in memory.
    panel->SetTotalCourses(3);
    panel->SetStatus("PASS");
    panel->Save();
    const std::string oid = panel->OID();
    const struct {
        const char* Name;
        TWallReread What;
    } rereads[] = {{"the panels' lists", TWallReread::Layouts},
                   {"the panel list", TWallReread::Panels},
                   {"the station lists", TWallReread::StationLists},
                   {"the wall", TWallReread::Everything}};
    // Each scope of re-read is traced on its own.
    for (const auto& reread : rereads) {
        SCOPED_TRACE(reread.Name);
        TStatementTrace trace(Mgr->Handle());
        Wall.ReadStored(reread.What);
        // No scope issues a single statement that changes data.
        EXPECT_EQ(trace.Changes(), std::vector<std::string>{});
        ASSERT_EQ(Wall.WallPanels().size(), 1u);
        const TWallPanel& back = *Wall.WallPanels()[0];
        EXPECT_EQ(back.OID(), oid);
        // Padded to three courses in memory, pending for the next store.
        EXPECT_EQ(back.Courses().size(), 3u);
        EXPECT_EQ(back.Status(), "PEND");
        EXPECT_TRUE(back.Modified());
        EXPECT_EQ(RowsOf("Course", back), 2);
        EXPECT_EQ(StoredStatus(back), "PASS");
    }
}

// A read back after a failed store linked every child it read to its owner
// and so marked each course and layer of every panel changed, with values
// equal to their rows: the next store of nothing wrote them all, and with
// the disk still full it failed.
TEST_F(WallPanelTest, WhatARereadReadsFromUnchangedRowsIsNotMarkedChanged) {
    Face(utPanel, 0.2);
    for (int i = 0; i < 2; ++i) {
        // Three stored courses for a total of three and a layer already on course 2, so the load
        // has nothing to pad or place.
        TWallPanel* panel = StoredPanel({0.2, 0.2, 0.2});
        panel->SetTotalCourses(3);
        TLayer* layer = panel->AddLayer();
        layer->SetCourse(2);
        panel->Save();
    }
    // The soils the first read of the wall mends are stored first.
    Wall.ReadStored(TWallReread::Everything);
    Wall.Save();
    for (const TWallReread what : {TWallReread::Layouts, TWallReread::Panels, TWallReread::Everything}) {
        SCOPED_TRACE(static_cast<int>(what));
        Wall.ReadStored(what);
        ASSERT_EQ(Wall.WallPanels().size(), 2u);
        for (const auto& panel : Wall.WallPanels()) {
            EXPECT_FALSE(panel->Modified());
            ASSERT_EQ(panel->Courses().size(), 3u);
            for (const auto& course : panel->Courses()) EXPECT_FALSE(course->Modified());
            ASSERT_EQ(panel->Layers().size(), 1u);
            EXPECT_FALSE(panel->Layers()[0]->Modified());
        }
        TStatementTrace trace(Mgr->Handle());
        // The save after each read writes nothing, as nothing read was marked changed.
        Wall.Save();
        EXPECT_EQ(trace.Changes(), std::vector<std::string>{});
    }
}

// The re-read dropped the facing unit before its first read: with another
// program holding the database against readers too, that read failed and
// left the wall without its unit.
TEST_F(WallPanelTest, ARereadThatCannotReadLeavesTheWallAsItWas) {
    Face(utPanel, 0.2);
    const std::string unitOid = Wall.WallSRWUnit()->OID();
    TWallPanel* panel = StoredPanel({0.2, 0.2});
    // A short busy timeout makes reads fail quickly while the other connection holds its lock.
    Mgr->SetBusyTimeout(std::chrono::milliseconds(20));
    sqlite3* other = nullptr;
    // A second connection to the same file, closed by the guard when the test ends.
    ASSERT_EQ(sqlite3_open(Mgr->FileName().c_str(), &other), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(other, &sqlite3_close);
    panel->AddLayer();
    panel->Save();
    // The other connection takes an exclusive transaction, which the following reads through the
    // wall's connection fail against.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The panels' lists were emptied before the read that failed.
    EXPECT_ANY_THROW(Wall.ReadStored(TWallReread::Layouts));
    // Each failed re-read leaves the objects it had, down to the same panel pointer.
    EXPECT_EQ(panel->Layers().size(), 1u);
    EXPECT_EQ(panel->Courses().size(), 2u);
    EXPECT_ANY_THROW(Wall.ReadStored(TWallReread::Panels));
    ASSERT_EQ(Wall.WallPanels().size(), 1u);
    EXPECT_EQ(Wall.WallPanels()[0], panel);
    EXPECT_ANY_THROW(Wall.ReadStored(TWallReread::Everything));
    ASSERT_NE(Wall.WallSRWUnit(), nullptr);
    EXPECT_EQ(Wall.WallSRWUnit()->OID(), unitOid);
    ASSERT_EQ(Wall.WallPanels().size(), 1u);
    EXPECT_EQ(Wall.WallPanels()[0], panel);

    // With the lock released a full re-read succeeds, keeps the unit's OID and leaves the wall
    // unmodified.
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    Wall.ReadStored(TWallReread::Everything);
    ASSERT_NE(Wall.WallSRWUnit(), nullptr);
    EXPECT_EQ(Wall.WallSRWUnit()->OID(), unitOid);
    EXPECT_EQ(Wall.WallSRWUnitRef(), unitOid);
    EXPECT_FALSE(Wall.Modified());
    ASSERT_EQ(Wall.WallPanels().size(), 1u);
    EXPECT_EQ(Wall.WallPanels()[0]->Courses().size(), 2u);
}

// Read part way: the stations cannot be read once the unit, soils and
// reinforcements have been. The wall keeps every object it had.
TEST_F(WallPanelTest, ARereadThatFailsPartWayPutsTheWallBackAsItWas) {
    Face(utPanel, 0.2);
    const TWallSRWUnit* unit = Wall.WallSRWUnit();
    TWallPanel* panel = StoredPanel({0.2, 0.2});
    // Loads the soils so the wall holds a reinforced soil object whose identity can be checked
    // after the failure.
    Wall.LoadSoils();
    const TWallSoil* reinforced = Wall.ReinforcedWallSoil();
    ASSERT_NE(reinforced, nullptr);
    TStation* station = Wall.AddStation();
    Wall.SaveStations();
    // The unary plus turns the captureless lambda into the function pointer sqlite3_set_authorizer
    // takes; it denies reads of the Station table only.
    const auto denyStations = +[](void*, int action, const char* table, const char*, const char*, const char*) {
        return action == SQLITE_READ && table && std::string(table) == "Station" ? SQLITE_DENY : SQLITE_OK;
    };
    sqlite3_set_authorizer(Mgr->Handle(), denyStations, nullptr);
    EXPECT_ANY_THROW(Wall.ReadStored(TWallReread::StationLists));
    ASSERT_EQ(Wall.Stations().size(), 1u);
    EXPECT_EQ(Wall.Stations()[0], station);
    ASSERT_EQ(Wall.WallPanels().size(), 1u);
    EXPECT_EQ(Wall.WallPanels()[0], panel);
    EXPECT_ANY_THROW(Wall.ReadStored(TWallReread::Everything));
    // The authorizer is removed before the checks so the last re-read can read the stations.
    sqlite3_set_authorizer(Mgr->Handle(), nullptr, nullptr);
    // The same objects as before, not new ones: the failed read put back the unit, reinforced
    // soil, panel and station.
    EXPECT_EQ(Wall.WallSRWUnit(), unit);
    EXPECT_EQ(Wall.WallSRWUnitRef(), unit->OID());
    EXPECT_EQ(Wall.ReinforcedWallSoil(), reinforced);
    ASSERT_EQ(Wall.WallPanels().size(), 1u);
    EXPECT_EQ(Wall.WallPanels()[0], panel);
    ASSERT_EQ(Wall.Stations().size(), 1u);
    EXPECT_EQ(Wall.Stations()[0], station);

    Wall.ReadStored(TWallReread::Everything);
    EXPECT_EQ(Wall.Stations().size(), 1u);
    EXPECT_EQ(Wall.WallPanels().size(), 1u);
    ASSERT_NE(Wall.WallSRWUnit(), nullptr);
    EXPECT_EQ(Wall.WallSRWUnitRef(), Wall.WallSRWUnit()->OID());
}

} // namespace wall_panel_test
} // namespace kelto::test
