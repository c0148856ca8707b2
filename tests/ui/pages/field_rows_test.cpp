// Every field of the wall editor's pages that reads a row of the table of
// ranges, typed just outside its row as the user types it: the page says the
// row's words once and the store, read back from the database, holds what it
// held before. The table names the page and the field of each row.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/logic/reinforcement/wall_reinforcement_editor.h"
#include "ui/pages/loadings/loadings_frame.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/refusal_guard.h"

namespace kelto::test {
namespace field_rows_test {

using namespace kelto::ui;

// The stored value of a row, by the wall's oid.
constexpr const char* kUnit = "SELECT u.%s FROM \"Wall\" w JOIN \"WallSRWUnit\" u ON u.oid = w.WallSRWUnitRef "
                              "WHERE w.oid = ?";
constexpr const char* kWall = "SELECT %s FROM \"Wall\" WHERE oid = ?";
constexpr const char* kFoundation = "SELECT %s FROM \"WallSoil\" WHERE WallRef = ? AND UseType = 'FOUNDATION'";
constexpr const char* kPad = "SELECT %s FROM \"WallSoil\" WHERE WallRef = ? AND UseType = 'BASE'";
constexpr const char* kReinforced = "SELECT %s FROM \"WallSoil\" WHERE WallRef = ? AND UseType = 'REINFORCED'";
constexpr const char* kRetained = "SELECT %s FROM \"WallSoil\" WHERE WallRef = ? AND UseType = 'RETAINED'";
constexpr const char* kPanels = "SELECT group_concat(%s) FROM \"WallPanel\" WHERE WallRef = ?";
constexpr const char* kRein = "SELECT group_concat(%s) FROM \"WallReinforcement\" WHERE WallRef = ?";

// The page tabs of the wall editor.
enum TTab { tabWallUnit = 1, tabRein = 2, tabSite = 3, tabEvents = 4, tabStations = 5, tabLoadings = 7 };

struct TRow {
    const char* Page;
    TTab Tab;
    const char* Field; // object name; the loadings page's loads by their accessors
    const char* Typed;
    const char* Words;
    const char* Query; // one of the queries above
    const char* Column;
};

void PrintTo(const TRow& r, std::ostream* os) { *os << r.Page << " " << r.Field << " \"" << r.Typed << "\""; }

// Types over a field's text and leaves it, as the user does, with no box
// shown before.
class TTypingTest : public TMainWindowTest {
protected:
    void TypeAndLeave(QLineEdit* edit, const char* typed) {
        Messages.Shown.clear();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &out);
        Pump();
    }
};

// A BS 8006 wall cut into panels, its unit, seismic inputs and filter fabric
// set, on the wall editor.
class TFieldRowsFixture : public TTypingTest {
protected:
    void SetUp() override {
        TTypingTest::SetUp();
        Main->FirstDisplay();
        Main->show();
        // BS 8006 shows every soil column, the undrained cohesion too.
        TProject& project = NewProject("BS8006", {"North"});
        Wall = project.ActiveRevision()->Walls()[0];
        StoreBlockWall(*Wall);
        Wall->WallSRWUnit()->SetShearCapacity(10);
        Wall->WallSRWUnit()->SetMaxShearCapacity(20);
        Wall->WallSRWUnit()->SetShearAngle(30);
        Wall->WallSRWUnit()->SetMaxLayerSeparation(2);
        Wall->SetIncludeSeismic(true);
        Wall->SetSeismicPeakAccel(0.3);
        Wall->SetVariableDeflect(true);
        Wall->SetSeismicDeflectAmount(0.0762);
        Wall->SetUseFilterFabric(true);
        Wall->Save();
        ShowTab(6); // the panels page cuts the wall into panels
        ASSERT_FALSE(Wall->WallPanels().empty());
    }

    TWallPage* ShowTab(int tab) {
        SelectContentTab(1);
        return ShowWallTab(tab);
    }

    QLineEdit* Field(TWallPage& page, const TRow& r) {
        if (r.Tab == tabLoadings) {
            auto& loadings = dynamic_cast<TLoadingsFrame&>(page);
            return std::string_view(r.Field) == "Live Load" ? loadings.LiveLoadEdit() : loadings.DeadLoadEdit();
        }
        return page.findChild<QLineEdit*>(r.Field);
    }

    std::string Stored(const TRow& r) const { return Stored(r.Query, r.Column); }
    std::string Stored(const char* query, const char* column) const {
        std::string sql = query;
        sql.replace(sql.find("%s"), 2, column);
        const TIOValue v = IOMgr->FirstValue(sql, {Wall->OID()});
        if (const auto* d = std::get_if<double>(&v)) return std::to_string(*d);
        if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
        if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
        if (const auto* s = std::get_if<std::string>(&v)) return *s;
        return "none";
    }

    TWall* Wall = nullptr;
};

class FieldRows : public TFieldRowsFixture, public ::testing::WithParamInterface<TRow> {};

TEST_P(FieldRows, AValueJustOutsideItsRowIsRefusedInItsWordsAndNothingIsStored) {
    const TRow& r = GetParam();
    TWallPage* page = ShowTab(r.Tab);
    ASSERT_NE(page, nullptr);
    QLineEdit* edit = Field(*page, r);
    ASSERT_NE(edit, nullptr) << r.Field;
    const std::string before = Stored(r);
    TypeAndLeave(edit, r.Typed);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, r.Words);
    EXPECT_EQ(Stored(r), before);
}

// Each of these pages once checked the field for being a number only and
// stored the value without a word, or had no top where a typo reached a
// verdict.
INSTANTIATE_TEST_SUITE_P(
    Pages, FieldRows,
    ::testing::Values(
        TRow{"Wall Unit", tabWallUnit, "ShearCapacity", "-1", "Please enter an Initial Shear Capacity 0 or above",
             kUnit, "ShearCapacity"},
        TRow{"Wall Unit", tabWallUnit, "MaxShearCapacity", "-2", "Please enter a Max. Shear Capacity 0 or above", kUnit,
             "MaxShearCapacity"},
        TRow{"Wall Unit", tabWallUnit, "MaxShearCapacity", "5",
             "Please enter a Max. Shear Capacity not below the Initial Shear Capacity", kUnit, "MaxShearCapacity"},
        TRow{"Wall Unit", tabWallUnit, "ShearAngle", "90", "Please enter an Apparent Shear Angle from 0 to 89", kUnit,
             "ShearAngle"},
        TRow{"Wall Unit", tabWallUnit, "ShearAngle", "-5", "Please enter an Apparent Shear Angle from 0 to 89", kUnit,
             "ShearAngle"},
        TRow{"Wall Unit", tabWallUnit, "MaxSeparation", "0",
             "Please enter a Max. Reinforcement Separation from 1 to 100", kUnit, "MaxLayerSeparation"},
        TRow{"Wall Unit", tabWallUnit, "MaxSeparation", "101",
             "Please enter a Max. Reinforcement Separation from 1 to 100", kUnit, "MaxLayerSeparation"},
        TRow{"Wall Unit", tabWallUnit, "BaseWidth", "-1", "Please enter a Base Extent 0 or above", kWall, "BaseWidth"},
        TRow{"Wall Unit", tabWallUnit, "BaseThickness", "-1", "Please enter a Base Thickness 0 or above", kWall,
             "BaseThickness"},
        TRow{"Site Conditions", tabSite, "FoundationFrictFactor", "1.01", "Please enter a Friction Factor from 0 to 1",
             kFoundation, "FrictionFactor"},
        TRow{"Site Conditions", tabSite, "FoundationFrictFactor", "-1", "Please enter a Friction Factor from 0 to 1",
             kFoundation, "FrictionFactor"},
        TRow{"Site Conditions", tabSite, "LevelingPadFrictFactor", "-1", "Please enter a Friction Factor from 0 to 1",
             kPad, "FrictionFactor"},
        TRow{"Site Conditions", tabSite, "FoundationCohesion", "-1",
             "Please enter a Cohesion from 0 to 1000 kN/m\u00B2", kFoundation, "Cohesion"},
        TRow{"Site Conditions", tabSite, "FoundationCohesion", "1000.01",
             "Please enter a Cohesion from 0 to 1000 kN/m\u00B2", kFoundation, "Cohesion"},
        TRow{"Site Conditions", tabSite, "FoundationBSCohesion", "1000.01",
             "Please enter an Undrained Cohesion from 0 to 1000 kN/m\u00B2", kFoundation, "BSCohesion"},
        // No soil reaches a friction angle of 60 degrees.
        TRow{"Site Conditions", tabSite, "ReinforcedAngle", "61", "Please enter a Friction Angle from 0 to 60",
             kReinforced, "FrictionAngle"},
        TRow{"Site Conditions", tabSite, "RetainedAngle", "61", "Please enter a Friction Angle from 0 to 60", kRetained,
             "FrictionAngle"},
        TRow{"Site Conditions", tabSite, "FoundationAngle", "75", "Please enter a Friction Angle from 0 to 60",
             kFoundation, "FrictionAngle"},
        // A whole-degree or whole-number field once called these "not a
        // valid number" without its range.
        TRow{"Site Conditions", tabSite, "ReinforcedAngle", "60.5",
             "Please enter a whole number from 0 to 60 for Friction Angle", kReinforced, "FrictionAngle"},
        TRow{"Site Conditions", tabSite, "RetainedAngle", "1e3",
             "Please enter a whole number from 0 to 60 for Friction Angle", kRetained, "FrictionAngle"},
        TRow{"Wall Unit", tabWallUnit, "ShearAngle", "1.01",
             "Please enter a whole number from 0 to 89 for Apparent Shear Angle", kUnit, "ShearAngle"},
        // The densest fill weighs some 24 kN/m³: 120 is a weight in pcf.
        TRow{"Site Conditions", tabSite, "RetainedWeight", "30.01",
             "Please enter a Unit Weight above 0 and at most 30 kN/m\u00B3", kRetained, "UnitWeight"},
        TRow{"Site Conditions", tabSite, "FilterLapWidth", "-1", "Please enter a Filter Lap Width 0 or above", kWall,
             "FilterFabricLapWidth"},
        TRow{"Extreme Events", tabEvents, "Deflection", "203.3", "Please enter a Deflection from 25 to 203.2 mm", kWall,
             "SeismicDeflectAmount"},
        // The bottom once had a box of its own, at 25.4 mm.
        TRow{"Extreme Events", tabEvents, "Deflection", "24.9", "Please enter a Deflection from 25 to 203.2 mm", kWall,
             "SeismicDeflectAmount"},
        TRow{"Loading Conditions", tabLoadings, "Dead Load", "1000.01",
             "Please enter a Dead Load from 0 to 1000 kN/m\u00B2", kPanels, "DeadLoad"},
        // 10000 typed for 10: the live load had no top.
        TRow{"Loading Conditions", tabLoadings, "Live Load", "1000.01",
             "Please enter a Live Load from 0 to 1000 kN/m\u00B2", kPanels, "LiveLoad"}),
    [](const ::testing::TestParamInfo<TRow>& info) { return "Row" + std::to_string(info.index); });

// A value outside its row, stored by another program or an older file, and
// a sound value then typed into another field of the page.
struct TStoredRow {
    const char* Page;
    TTab Tab;
    const char* Field;
    std::function<void(TWall&)> Store; // in memory; the wall's save stores it
    const char* Words;
    const char* Other;
    const char* OtherTyped;
    const char* Query;
    const char* Column;
};

void PrintTo(const TStoredRow& r, std::ostream* os) { *os << r.Page << " " << r.Field; }

class StoredOutsideRows : public TFieldRowsFixture, public ::testing::WithParamInterface<TStoredRow> {};

// Site Conditions once marked only a friction angle and a unit weight, though
// the engines send the user there for a friction factor or a cohesion too.
// The field is marked in its row's words, and typing elsewhere on the page
// neither judges it nor writes its shown rounding over it.
TEST_P(StoredOutsideRows, IsMarkedInItsRowsWordsAndNeverJudgedUntilTyped) {
    const TStoredRow& r = GetParam();
    r.Store(*Wall);
    Wall->Save();
    const std::string before = Stored(r.Query, r.Column);
    TWallPage* page = ShowTab(r.Tab);
    ASSERT_NE(page, nullptr);
    auto* field = page->findChild<QLineEdit*>(r.Field);
    ASSERT_NE(field, nullptr) << r.Field;
    EXPECT_TRUE(MarkedOutOfRange(field));
    EXPECT_TRUE(field->toolTip().startsWith(r.Words)) << field->toolTip().toStdString();
    auto* other = page->findChild<QLineEdit*>(r.Other);
    ASSERT_NE(other, nullptr) << r.Other;
    TypeAndLeave(other, r.OtherTyped);
    EXPECT_TRUE(Messages.Shown.empty()) << (Messages.Shown.empty() ? "" : Messages.Shown[0].Text);
    EXPECT_EQ(Stored(r.Query, r.Column), before);
    EXPECT_TRUE(MarkedOutOfRange(field));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, StoredOutsideRows,
    ::testing::Values(
        TStoredRow{"Site Conditions", tabSite, "FoundationFrictFactor",
                   [](TWall& w) { w.FoundationWallSoil()->SetFrictionFactor(1.0049); },
                   "Please enter a Friction Factor from 0 to 1", "ReinforcedWeight", "19", kFoundation,
                   "FrictionFactor"},
        TStoredRow{"Site Conditions", tabSite, "FoundationCohesion",
                   [](TWall& w) { w.FoundationWallSoil()->SetCohesion(1000.004); },
                   "Please enter a Cohesion from 0 to 1000 kN/m\u00B2", "ReinforcedWeight", "19", kFoundation,
                   "Cohesion"},
        TStoredRow{"Wall Unit", tabWallUnit, "ShearAngle", [](TWall& w) { w.WallSRWUnit()->SetShearAngle(95); },
                   "Please enter an Apparent Shear Angle from 0 to 89", "BaseThickness", "200", kUnit, "ShearAngle"},
        TStoredRow{"Extreme Events", tabEvents, "Deflection", [](TWall& w) { w.SetSeismicDeflectAmount(0.0100004); },
                   "Please enter a Deflection from 25 to 203.2 mm", "PeakAccel", "0.25", kWall, "SeismicDeflectAmount"},
        // Loading Conditions and the Reinforcement page marked nothing, though
        // the refusals send the user there.
        TStoredRow{"Loading Conditions", tabLoadings, "LiveLoadEdit",
                   [](TWall& w) {
                       w.WallPanels()[0]->SetLiveLoad(5000);
                       w.WallPanels()[0]->Save();
                   },
                   "Please enter a Live Load from 0 to 1000 kN/m\u00B2", "SlopeEdit", "5", kPanels, "LiveLoad"},
        TStoredRow{"Loading Conditions", tabLoadings, "DeadOffsetEdit",
                   [](TWall& w) {
                       w.WallPanels()[0]->SetDeadLoad(10);
                       w.WallPanels()[0]->SetDeadOffset(-1);
                       w.WallPanels()[0]->Save();
                   },
                   "Please enter a Dead Load Offset 0 or above", "LiveLoadEdit", "12", kPanels, "DeadOffset"},
        TStoredRow{"Loading Conditions", tabLoadings, "StripLoadEdit",
                   [](TWall& w) {
                       TWallPanel& p = *w.WallPanels()[0];
                       p.SetBSAbutment(true);
                       p.SetBSAbutmentWidth(1);
                       p.SetBSAbutmentOffset(2);
                       p.SetBSStripLoad(-5);
                       p.Save();
                   },
                   "Please enter a Strip Load 0 or above", "LiveLoadEdit", "12", kPanels, "BSStripLoad"},
        TStoredRow{"Reinforcement", tabRein, "MaxConnectCapacity",
                   [](TWall& w) {
                       TWallReinforcement& wr = AddPassingGrid(w);
                       wr.SetMinConnectCapacity(5);
                       wr.SetLoadIP1(10);
                       wr.SetConnectCapacity(80);
                       wr.SetLoadIP2(20);
                       wr.SetMaxConnectCapacity(12);
                       w.SaveReinforcements();
                   },
                   "Please enter a Max. Conn Capacity (IP-2) not below the Conn. Capacity (IP-1)", "ReinShearCapacity",
                   "10", kRein, "MaxConnectCapacity"}),
    [](const ::testing::TestParamInfo<TStoredRow>& info) { return "Row" + std::to_string(info.index); });

class ImperialTops : public TFieldRowsFixture {};

// In imperial units the top a refusal stated was itself refused: a unit
// weight "at most 190.9764 lb/ft³" refused 190.9764. Each field's bound, read
// from the words of its refusal, is taken as typed and stored inside the
// row (read back from the database); a step of the stated decimals past it
// is refused in the same words (the loads: LoadingsFrameTest).
TEST_F(ImperialTops, EachBoundAsTheRefusalStatesItIsTakenAndStoredInsideTheRow) {
    Wall->Project()->SetImperial(true);
    ImperialUnits = true;
    const struct {
        TTab Tab;
        const char* Field;
        const char* Past; // typed past the bound, for its words
        const char* Query;
        const char* Column;
        double Bound; // metres, kN and kilograms, as stored
    } cases[] = {
        {tabSite, "RetainedWeight", "999", kRetained, "UnitWeight", 30},
        {tabSite, "FoundationCohesion", "999999", kFoundation, "Cohesion", 1000},
        {tabEvents, "Deflection", "9", kWall, "SeismicDeflectAmount", 0.2032},
        {tabEvents, "Deflection", "0.5", kWall, "SeismicDeflectAmount", 0.025},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " " + c.Past);
        TWallPage* page = ShowTab(c.Tab);
        ASSERT_NE(page, nullptr);
        auto* edit = page->findChild<QLineEdit*>(c.Field);
        ASSERT_NE(edit, nullptr);
        TypeAndLeave(edit, c.Past);
        ASSERT_EQ(Messages.Shown.size(), 1u);
        const std::string said = Messages.Shown[0].Text;
        // "from A to B unit", "above A and at most B unit": the bound on the
        // side typed past.
        const bool top = std::stod(c.Past) > 1;
        const std::size_t at = top ? said.rfind(' ', said.rfind(' ') - 1) + 1 : said.find("from ") + 5;
        const std::string stated = said.substr(at, said.find(' ', at) - at);
        SCOPED_TRACE(said);
        TypeAndLeave(edit, stated.c_str());
        EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown[0].Text;
        const double stored = std::stod(Stored(c.Query, c.Column));
        EXPECT_LE(stored, c.Bound + (top ? 0 : 1e-3)) << stored;
        EXPECT_GE(stored, c.Bound - (top ? 1e-3 : 0)) << stored;
        const std::string past = std::to_string(std::stod(stated) + (top ? 1e-4 : -1e-4));
        TypeAndLeave(edit, past.c_str());
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, said);
    }
}

class BenchWidth : public TFieldRowsFixture {};

// A negative bench typed on the Stations page was stored without a word,
// and one stored by a file was shown as no bench at all (box unchecked,
// field disabled), though every analysis refused the wall's panels naming
// this page. The stored one shows marked and can be typed over; a negative
// one typed is refused in its row's words and nothing is stored.
TEST_F(BenchWidth, IsMarkedWhereStoredBelowZeroAndRefusedWhereTyped) {
    // The bench is typed with the toe's geometry from the stations.
    Wall->SetUseStationToeInput(true);
    Wall->SetBenchWidth(-1);
    Wall->Save();
    TWallPage* page = ShowTab(tabStations);
    ASSERT_NE(page, nullptr);
    auto* bench = page->findChild<QLineEdit*>("BenchEdit");
    ASSERT_NE(bench, nullptr);
    const char* const words = "Please enter a Bench Width 0 or above";
    EXPECT_TRUE(bench->isEnabled());
    EXPECT_TRUE(MarkedOutOfRange(bench));
    EXPECT_TRUE(bench->toolTip().startsWith(words)) << bench->toolTip().toStdString();
    TypeAndLeave(bench, "-0.5");
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, words);
    EXPECT_EQ(Stored(kWall, "BenchWidth"), std::to_string(-1.0));
    TypeAndLeave(bench, "0.5");
    EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown[0].Text;
    EXPECT_EQ(Stored(kWall, "BenchWidth"), std::to_string(0.5));
    EXPECT_FALSE(MarkedOutOfRange(bench));
}

class MaxBelowMin : public TTypingTest {};

// The reinforcement page's pairs and envelope, each typed into one field of a
// stored product: a maximum below its minimum (Maximum Shear 5 under an
// Initial Shear of 10), an envelope folding back (300 typed for 30 at IP-1),
// a coefficient past what a grid grips (6.5 typed for 0.65). The page says
// the words once and the store, read back, keeps what it held; a value
// taken is stored. An upper value still 0 bounds nothing, so a new
// product's minimum is taken when typed first.
TEST_F(MaxBelowMin, TheReinforcementPageKeepsEveryPairAndTheEnvelopeInShape) {
    TProject& project = NewProject("NCMA3", {"North"});
    TWall* wall = project.ActiveRevision()->Walls()[0];
    StoreBlockWall(*wall);
    TWallReinforcement* rein = &AddPassingGrid(*wall);
    TWallReinforcement* fresh = &AddPassingGrid(*wall); // every connection value 0, as a new product's
    fresh->SetName("Fresh");
    rein->SetShearCapacity(10);
    rein->SetMaxShearCapacity(20);
    rein->SetMinConnectCapacity(5);
    rein->SetLoadIP1(15);
    rein->SetConnectCapacity(30);
    rein->SetLoadIP2(50);
    rein->SetMaxConnectCapacity(40);
    wall->SaveReinforcements();
    std::vector<std::string> said;
    TWallReinforcementEditor editor;
    editor.Messages.SetSink([&said](const TMessage& m) {
        said.push_back(m.Text);
        return m.DefaultButton();
    });
    editor.Load(wall, "NCMA3");
    const auto values = [](const TWallReinforcement& wr, const std::vector<TWallReinField>& fields, const char* name,
                           double typed) {
        TFieldValues out;
        for (const TWallReinField& f : fields) out.push_back(std::string_view(f.Name) == name ? typed : (wr.*f.Get)());
        return out;
    };
    const auto stored = [](const TWallReinforcement& wr, const char* column) {
        const TIOValue v = IOMgr->FirstValue(
            std::string("SELECT ") + column + " FROM \"WallReinforcement\" WHERE oid = ?", {wr.OID()});
        return std::get<double>(v);
    };
    enum TList { lGroup, lConnection, lShear };
    const struct {
        bool Fresh;
        TList List;
        const char* Field;
        double Typed;
        const char* Words; // nullptr: taken
        const char* Column;
    } cases[] = {
        {false, lShear, "ReinMaxShearCapacity", 5, "Please enter a Maximum Shear not below the Initial Shear",
         "MaxShearCapacity"},
        {false, lConnection, "MaxConnectCapacity", 4,
         "Please enter a Max. Conn Capacity (IP-2) not below the Conn. Capacity (IP-1)", "MaxConnectCapacity"},
        {false, lConnection, "ConnectCapacity", 300,
         "Please enter a Conn. Capacity (IP-1) not above the Max. Conn Capacity (IP-2)", "ConnectCapacity"},
        {false, lConnection, "ConnectCapacity", 4.99,
         "Please enter a Conn. Capacity (IP-1) not below the Min. Connection Capacity", "ConnectCapacity"},
        {false, lConnection, "LoadIP2", 15, "Please enter a Normal Load (IP-2) above the Normal Load (IP-1)",
         "LoadIP2"},
        {false, lConnection, "LoadIP1", 50, "Please enter a Normal Load (IP-1) below the Normal Load (IP-2)",
         "LoadIP1"},
        {false, lGroup, "ncCi", 6.5, "Please enter a Ci from 0 to 1.5", "PulloutCoeff"},
        {false, lGroup, "ncCds", 1.51, "Please enter a Cds from 0 to 1.5", "SlidingCoeff"},
        {false, lShear, "ReinMaxShearCapacity", 10, nullptr, "MaxShearCapacity"},
        {false, lConnection, "ConnectCapacity", 40, nullptr, "ConnectCapacity"},
        {true, lShear, "ReinShearCapacity", 10, nullptr, "ShearCapacity"},
        {true, lConnection, "MinConnectCapacity", 20, nullptr, "MinConnectCapacity"},
        {true, lConnection, "LoadIP1", 15, nullptr, "LoadIP1"},
        {true, lConnection, "ConnectCapacity", 30, nullptr, "ConnectCapacity"},
        {true, lConnection, "LoadIP2", 50, nullptr, "LoadIP2"},
        {true, lConnection, "MaxConnectCapacity", 29,
         "Please enter a Max. Conn Capacity (IP-2) not below the Conn. "
         "Capacity (IP-1)",
         "MaxConnectCapacity"},
        {true, lConnection, "MaxConnectCapacity", 40, nullptr, "MaxConnectCapacity"},
    };
    const auto& group = ReinGroupFields("NCMA3");
    for (const auto& c : cases) {
        TWallReinforcement& wr = c.Fresh ? *fresh : *rein;
        SCOPED_TRACE(wr.Name() + " " + c.Field + " " + std::to_string(c.Typed));
        const double before = stored(wr, c.Column);
        said.clear();
        const bool taken =
            editor.Store(wr, values(wr, group, c.List == lGroup ? c.Field : "", c.Typed),
                         values(wr, ReinConnectionFields(), c.List == lConnection ? c.Field : "", c.Typed),
                         values(wr, ReinShearFields(), c.List == lShear ? c.Field : "", c.Typed));
        if (c.Words) {
            EXPECT_FALSE(taken);
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0], c.Words);
            EXPECT_EQ(stored(wr, c.Column), before);
        } else {
            EXPECT_TRUE(taken);
            EXPECT_TRUE(said.empty());
            EXPECT_EQ(stored(wr, c.Column), c.Typed);
        }
    }
}

// A new unit's Max. Shear Capacity is 0 until typed: the Initial Shear
// Capacity typed first on the Wall Unit page is taken and stored, and the
// maximum typed next is judged against it.
TEST_F(MaxBelowMin, TheWallUnitPageTakesTheInitialShearTypedFirst) {
    Main->FirstDisplay();
    Main->show();
    TProject& project = NewProject("NCMA3", {"North"});
    TWall* wall = project.ActiveRevision()->Walls()[0];
    StoreBlockWall(*wall);
    wall->WallSRWUnit()->SetShearCapacity(0);
    wall->WallSRWUnit()->SetMaxShearCapacity(0);
    wall->Save();
    SelectContentTab(1);
    TWallPage* page = ShowWallTab(1);
    ASSERT_NE(page, nullptr);
    const auto type = [&](const char* name, const char* text) {
        QLineEdit* edit = page->findChild<QLineEdit*>(name);
        EXPECT_NE(edit, nullptr) << name;
        if (edit) TypeAndLeave(edit, text);
    };
    const auto stored = [wall](const char* column) {
        std::string sql = kUnit;
        sql.replace(sql.find("%s"), 2, column);
        return std::get<double>(IOMgr->FirstValue(sql, {wall->OID()}));
    };
    type("ShearCapacity", "10");
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(stored("ShearCapacity"), 10.0);
    type("MaxShearCapacity", "9");
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Please enter a Max. Shear Capacity not below the Initial Shear Capacity");
    EXPECT_EQ(stored("MaxShearCapacity"), 0.0);
    type("MaxShearCapacity", "20");
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(stored("MaxShearCapacity"), 20.0);
}

} // namespace field_rows_test
} // namespace kelto::test
