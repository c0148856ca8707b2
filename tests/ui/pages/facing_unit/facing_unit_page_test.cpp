// The facing unit page in the wall editor on the seeded catalogue: filling
// runs no handler, the two choices with their question, the stores at once
// and the refused shear angle.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "domain/catalogue/srw_unit.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/analysis_result.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/pages/facing_unit/facing_unit_page.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace facing_unit_page_test {

using namespace kelto::ui;

// Fixture for the facing unit page: MakeWall builds the wall, Show opens the page on it, and the
// tests check both the page's controls and the stored rows. Wall stays null until MakeWall runs.
class FacingUnitPage : public TMainWindowTest {
protected:
    // An NCMA project with one wall; with a unit, the seeded block copied
    // onto it; with panels, one checked panel and one product.
    void MakeWall(bool unit, bool panels) {
        // Each call makes a new NCMA3 project with one wall named North, and Wall is replaced by
        // that project's first wall.
        TProject& project = NewProject("NCMA3", {"North"});
        Wall = project.ActiveRevision()->Walls()[0];
        if (unit) {
            // The wall gets its own TWallSRWUnit copied from the catalogue entry, and is saved so
            // the unit's row exists before the page opens.
            auto copy = std::make_unique<TWallSRWUnit>();
            copy->CopyFrom(*Catalogue("Generic Block 200"));
            Wall->SetWallSRWUnit(std::move(copy));
            Wall->Save();
        }
        if (panels) {
            TWallPanel* panel = Wall->AddPanel();
            panel->SetStatus(PanelPass);
            panel->Save();
            // The result is added in memory after the panel was saved, so no result is stored; the
            // shear capacity test checks that this list gets emptied.
            panel->AnalysisResults().push_back(std::make_unique<TAnalysisResult>());
            // One stored product, so the unit-change test can see ProductCount go from 1 to 0.
            Wall->AddReinforcement()->SetName("Grid A");
            Wall->SaveReinforcements();
        }
    }

    TWallSRWFrame& Show() {
        // Content tab 1 is the wall; the wall editor's tab 1 is the facing unit page. The tab is
        // selected quietly and then the change handler is called directly, so the page is built
        // and filled.
        SelectContentTab(1);
        Main->WallsFrame()->TabControl()->SelectQuietly(1);
        Main->WallsFrame()->TabControlChange();
        Main->show();
        // A page of another type gives null; EXPECT_NE records the failure, but the reference is
        // still returned.
        auto* page = dynamic_cast<TWallSRWFrame*>(Main->WallsFrame()->CurrentFrame());
        EXPECT_NE(page, nullptr);
        return *page;
    }

    static TSRWUnit* Catalogue(const std::string& name) {
        // A linear search of the seeded units by exact name: the first match wins, and null comes
        // back if there is none.
        for (const auto& u : SRWGlobalData().SRWUnits())
            if (u->Name() == name) return u.get();
        return nullptr;
    }

    // Runs a one-value query with the wall's OID bound to its one parameter and returns text. A
    // double goes through std::to_string, which gives six decimals, so callers compare against
    // std::to_string of the expected value. Null or any other kind of value gives an empty string.
    std::string Stored(const std::string& sql) const {
        const TIOValue v = IOMgr->FirstValue(sql, {Wall->OID()});
        if (std::holds_alternative<std::string>(v)) return std::get<std::string>(v);
        if (std::holds_alternative<double>(v)) return std::to_string(std::get<double>(v));
        if (std::holds_alternative<std::int64_t>(v)) return std::to_string(std::get<std::int64_t>(v));
        if (std::holds_alternative<std::int32_t>(v)) return std::to_string(std::get<std::int32_t>(v));
        return "";
    }
    std::string PanelCount() const { return Stored("SELECT COUNT(*) FROM \"WallPanel\" WHERE \"WallRef\" = ?"); }
    std::string ProductCount() const {
        return Stored("SELECT COUNT(*) FROM \"WallReinforcement\" WHERE \"WallRef\" = ?");
    }
    // With one panel this is that panel's status; with several, it is whichever row SQLite returns
    // first.
    std::string PanelStatus() const { return Stored("SELECT \"Status\" FROM \"WallPanel\" WHERE \"WallRef\" = ?"); }
    // Every stored column of the wall and its unit, as text.
    std::string WallRows() const {
        // quote() gives SQL literals such as NULL or 0.2, so a column that changes between NULL
        // and a value also changes the text. The LEFT JOIN keeps the wall's row when it has no
        // unit.
        return Stored("SELECT group_concat(quote(w.BaseWidth) || quote(w.BaseThickness) || quote(w.MaxCopingDepth) || "
                      "quote(w.MinCopingDepth) || quote(w.PouredCoping) || quote(w.CopingInHeight) || "
                      "quote(w.OverlapCoping) || quote(u.Name) || quote(u.ShearCapacity) || quote(u.ShearAngle) || "
                      "quote(u.MaxShearCapacity) || quote(u.MaxLayerSeparation)) FROM \"Wall\" w LEFT JOIN "
                      "\"WallSRWUnit\" u ON u.oid = w.WallSRWUnitRef WHERE w.oid = ?");
    }

    // Types into a field and leaves it, as the user does.
    void TypeAndLeave(TWallSRWFrame& page, const char* name, const QString& text) {
        auto* edit = page.findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // selectAll makes the typed text replace the whole field rather than add to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // The FocusOut is sent straight to the edit, so the page's leave handler runs before the
        // next check.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &out);
    }

    TWall* Wall = nullptr;
};

TEST_F(FacingUnitPage, AWallWithoutAUnitShowsNoneZerosAndTheOnlySupplier) {
    MakeWall(false, false);
    TWallSRWFrame& page = Show();
    EXPECT_EQ(page.findChild<QLabel*>("SelectedLabel")->text(), "Selected: none");
    EXPECT_EQ(page.findChild<QLineEdit*>("Height")->text(), "0.000");
    EXPECT_EQ(page.findChild<QLineEdit*>("ShearAngle")->text(), "0");
    EXPECT_EQ(page.findChild<QComboBox*>("Suppliers")->currentText(), "Generic");
    EXPECT_EQ(page.findChild<QComboBox*>("Units")->currentIndex(), -1);
    // Saving with no unit chosen must succeed and must not create a unit.
    EXPECT_TRUE(page.Save(Wall));
    EXPECT_EQ(Wall->WallSRWUnit(), nullptr);
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(FacingUnitPage, ChoosingAUnitCopiesItWithThePadAndCopingRules) {
    MakeWall(false, false);
    Wall->SetBaseWidth(0);
    Wall->SetPouredCoping(true);
    Wall->Save();
    TWallSRWFrame& page = Show();
    auto* units = page.findChild<QComboBox*>("Units");
    const int index = units->findText("Generic Block 200");
    ASSERT_GE(index, 0);
    // setCurrentIndex does not emit activated, which is the user's choice, so the test emits it to
    // run the page's handler.
    units->setCurrentIndex(index);
    emit units->activated(index);
    ASSERT_NE(Wall->WallSRWUnit(), nullptr);
    EXPECT_EQ(Wall->WallSRWUnit()->Name(), "Generic Block 200");
    // For Generic Block 200 the test expects a base width of max(0.2, 0.1525) = 0.2 in place of
    // the zero, poured coping off, and a maximum coping depth of 0.2 + 0.05 = 0.25.
    EXPECT_EQ(Wall->BaseWidth(), std::max(0.2, 0.1525));
    EXPECT_FALSE(Wall->PouredCoping());
    EXPECT_EQ(Wall->MaxCopingDepth(), 0.2 + 0.05);
    // A 0.2 m block is shown in millimetres with three decimals: 200.000.
    EXPECT_EQ(page.findChild<QLineEdit*>("Height")->text(), "200.000");
    EXPECT_EQ(
        Stored("SELECT u.Name FROM \"Wall\" w JOIN \"WallSRWUnit\" u ON u.oid = w.WallSRWUnitRef WHERE w.oid = ?"),
        "Generic Block 200");
    EXPECT_TRUE(Messages.Shown.empty()) << "a wall without panels is not asked";
}

// A unit copied onto the wall's existing one once skipped the levelling pad
// rule, which only the first assignment applied.
TEST_F(FacingUnitPage, AnotherUnitOnAWallWithAUnitTakesThePadRuleToo) {
    MakeWall(true, false);
    Wall->SetBaseWidth(0);
    Wall->SetBaseThickness(-0.1);
    Wall->Save();
    TWallSRWFrame& page = Show();
    auto* units = page.findChild<QComboBox*>("Units");
    const int other = units->findText("Generic Block 250 Deep");
    ASSERT_GE(other, 0);
    units->setCurrentIndex(other);
    emit units->activated(other);
    // The wall is read back from the database, so the pad rule must have been stored, not only set
    // in memory.
    const auto stored = IOMgr->QueryGuid<TWall>(Wall->OID());
    ASSERT_NE(stored, nullptr);
    // A zero width and a thickness of -0.1 must both end at 0.25 with the 250 Deep block.
    EXPECT_EQ(stored->BaseWidth(), 0.25);
    EXPECT_EQ(stored->BaseThickness(), 0.25);
}

TEST_F(FacingUnitPage, ANewUnitOnAPanelizedWallAsksAndNoLeavesEverything) {
    MakeWall(true, true);
    TWallSRWFrame& page = Show();
    // A snapshot of every stored wall and unit column, compared after No to show that nothing was
    // written.
    const std::string before = WallRows();
    auto* units = page.findChild<QComboBox*>("Units");
    const int other = units->findText("Generic Block 250 Deep");
    ASSERT_GE(other, 0);
    // Answers are used in order: one No for the one question.
    Messages.Answers = {mbNo};
    units->setCurrentIndex(other);
    emit units->activated(other);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Current Panelization and Design data will be lost. Continue?");
    EXPECT_EQ(Messages.Shown[0].Buttons, mbYes | mbNo);
    // After No the combo shows the wall's unit again, and the panel and the product stay stored.
    EXPECT_EQ(units->currentText(), "Generic Block 200");
    EXPECT_EQ(WallRows(), before);
    EXPECT_EQ(PanelCount(), "1");
    EXPECT_EQ(ProductCount(), "1");

    // The index is set again for the Yes round, because No put the combo back.
    Messages.Answers = {mbYes};
    units->setCurrentIndex(other);
    emit units->activated(other);
    EXPECT_EQ(Wall->WallSRWUnit()->Name(), "Generic Block 250 Deep");
    // 0.25 + 0.05 = 0.30: the coping depth follows the new unit's height.
    EXPECT_EQ(Wall->MaxCopingDepth(), 0.25 + 0.05);
    EXPECT_EQ(PanelCount(), "0");
    EXPECT_EQ(ProductCount(), "0");
    EXPECT_NE(WallRows(), before);
}

TEST_F(FacingUnitPage, ChoosingTheSameUnitAgainDoesNothing) {
    MakeWall(true, true);
    TWallSRWFrame& page = Show();
    auto* units = page.findChild<QComboBox*>("Units");
    // Activating the unit the wall already has must ask nothing and must leave the one panel
    // stored.
    emit units->activated(units->currentIndex());
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(PanelCount(), "1");
}

TEST_F(FacingUnitPage, AShearAngleThatIsNoWholeNumberIsRefusedAndNothingIsWritten) {
    MakeWall(true, true);
    TWallSRWFrame& page = Show();
    const std::string before = WallRows();
    // 99 is set without leaving the field; the refused angle must keep it out of the unit in
    // memory too.
    page.findChild<QLineEdit*>("ShearCapacity")->setText("99");
    // 12.5 is not a whole number, so it is refused even though it lies within 0 to 89.
    TypeAndLeave(page, "ShearAngle", "12.5");
    ASSERT_FALSE(Messages.Shown.empty());
    EXPECT_EQ(Messages.Shown.back().Text, "Please enter a whole number from 0 to 89 for Apparent Shear Angle");
    EXPECT_EQ(WallRows(), before);
    EXPECT_NE(Wall->WallSRWUnit()->ShearCapacity(), FromDisplayUnits(mcper, 99));
    // The page's Save also refuses while the angle field holds 12.5, and the panel keeps PASS.
    EXPECT_FALSE(page.Save(Wall));
    EXPECT_EQ(PanelStatus(), "PASS");
}

TEST_F(FacingUnitPage, AChangedShearCapacityIsStoredWhenLeftAndClearsThePanelResults) {
    MakeWall(true, true);
    TWallSRWFrame& page = Show();
    // 12.5 is read in the mcper display unit and converted by FromDisplayUnits before it is
    // stored.
    TypeAndLeave(page, "ShearCapacity", "12.5");
    EXPECT_EQ(Wall->WallSRWUnit()->ShearCapacity(), FromDisplayUnits(mcper, 12.5));
    EXPECT_EQ(Stored("SELECT u.ShearCapacity FROM \"Wall\" w JOIN \"WallSRWUnit\" u ON u.oid = w.WallSRWUnitRef "
                     "WHERE w.oid = ?"),
              std::to_string(FromDisplayUnits(mcper, 12.5)));
    // A stored change sets the panel to PEND and empties the results MakeWall added in memory.
    EXPECT_EQ(PanelStatus(), "PEND");
    EXPECT_TRUE(Wall->WallPanels()[0]->AnalysisResults().empty());
}

TEST_F(FacingUnitPage, OpeningAndLeavingInImperialKeepsEveryValueBitForBit) {
    MakeWall(true, true);
    // Values no 3-decimal imperial text gives back.
    Wall->WallSRWUnit()->SetShearCapacity(12.3456789);
    Wall->WallSRWUnit()->SetMaxShearCapacity(45.678901);
    Wall->SetBaseWidth(0.1523456);
    Wall->SetBaseThickness(0.1987654);
    Wall->SetMinCopingDepth(0.0123456);
    Wall->SetMaxCopingDepth(0.2512345);
    Wall->Save();
    // Imperial is set after the wall is saved but before the page is filled, so the fields show
    // rounded imperial text.
    ImperialUnits = true;
    const std::string before = WallRows();
    TWallSRWFrame& page = Show();
    // Each field is left without any typing; if leaving parsed the rounded text back, the stored
    // values would no longer match the snapshot.
    for (const char* name : {"ShearCapacity", "MaxShearCapacity", "BaseWidth", "BaseThickness"}) {
        auto* edit = page.findChild<QLineEdit*>(name);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &out);
    }
    // The whole page is saved and the wall left by switching to tab 0. The rows must still match
    // bit for bit and the panel stay PASS.
    EXPECT_TRUE(Main->WallsFrame()->Save(Wall));
    SelectContentTab(0);
    EXPECT_EQ(WallRows(), before);
    EXPECT_EQ(PanelStatus(), "PASS");
}

} // namespace facing_unit_page_test
} // namespace kelto::test
