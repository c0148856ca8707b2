// The site conditions page on the seeded database: columns by standard,
// the factored angle, stores at once with the refused angles, the drainage
// cascade and applying soils to the other walls.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <map>
#include <string>
#include <numbers>
#include <utility>
#include <vector>

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/analysis_result.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/pages/site_conditions/site_conditions_page.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace site_conditions_page_test {

using namespace kelto::ui;

class SiteConditionsPage : public TMainWindowTest {
protected:
    TSiteConditionsFrame& Show(const std::string& code, const std::vector<std::string>& walls = {"North"},
                               int wallTab = 1) {
        if (Project) SelectContentTab(0);
        Project = &NewProject(code, walls);
        Wall = Project->ActiveRevision()->Walls()[static_cast<std::size_t>(wallTab - 1)];
        return Reshow(wallTab);
    }
    TSiteConditionsFrame& Reshow(int wallTab = 1) {
        SelectContentTab(wallTab);
        Main->WallsFrame()->TabControl()->SelectQuietly(3);
        Main->WallsFrame()->TabControlChange();
        Main->show();
        auto* page = dynamic_cast<TSiteConditionsFrame*>(Main->WallsFrame()->CurrentFrame());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // A checked panel in the database and in memory.
    static TWallPanel* CheckedPanel(TWall* wall) {
        TWallPanel* panel = wall->AddPanel();
        panel->SetStatus(PanelPass);
        panel->Save();
        panel->AnalysisResults().push_back(std::make_unique<TAnalysisResult>());
        return panel;
    }
    static std::string StoredStatus(const TWallPanel& panel) {
        const TIOValue v = IOMgr->FirstValue("SELECT \"Status\" FROM \"WallPanel\" WHERE \"oid\" = ?", {panel.OID()});
        return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "";
    }
    static std::int32_t StoredAngle(const TWallSoil& soil) {
        return IOMgr->QueryGuid<TWallSoil>(soil.OID())->FrictionAngle();
    }
    void TypeAndLeave(QWidget& page, const char* name, const QString& text) {
        auto* edit = page.findChild<QLineEdit*>(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        // Typed: a text the page puts in a field is no change of the user's.
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &out);
        // The attempt ends as the user's would, before the next one.
        QCoreApplication::processEvents();
    }

    TProject* Project = nullptr;
    TWall* Wall = nullptr;
};

TEST_F(SiteConditionsPage, ColumnsFollowTheStandardAndTheDrainageRowShowsItsFactoredAngle) {
    TSiteConditionsFrame& page = Show("AS4678");
    EXPECT_TRUE(page.findChild<QComboBox*>("ReinforcedClass")->isVisibleTo(&page));
    EXPECT_TRUE(page.findChild<QLineEdit*>("ReinforcedFactored")->isVisibleTo(&page));
    EXPECT_FALSE(page.findChild<QLineEdit*>("FoundationBSCohesion")->isVisibleTo(&page));
    TSiteConditionsFrame& bs = Show("BS8006");
    EXPECT_FALSE(bs.findChild<QComboBox*>("ReinforcedClass")->isVisibleTo(&bs));
    EXPECT_FALSE(bs.findChild<QLineEdit*>("ReinforcedFactored")->isVisibleTo(&bs));
    EXPECT_TRUE(bs.findChild<QLineEdit*>("DrainageFactored")->isVisibleTo(&bs));
    EXPECT_TRUE(bs.findChild<QLineEdit*>("FoundationBSCohesion")->isVisibleTo(&bs));
    EXPECT_TRUE(bs.findChild<QCheckBox*>("BSShortterm")->isVisibleTo(&bs));
    EXPECT_FALSE(bs.findChild<QWidget*>("FrictionAngleNote")->isVisibleTo(&bs));
    EXPECT_EQ(bs.findChild<QComboBox*>("LevelingPadSoil")->count(), 1);
    EXPECT_EQ(bs.findChild<QComboBox*>("DrainageSoil")->count(), 4);
    EXPECT_EQ(bs.findChild<QComboBox*>("ReinforcedSoil")->count(), 12);
}

// Outside AS 4678 the soil lists stayed at their narrow width beside the
// hidden classification column, cutting soils that had the room to show.
TEST_F(SiteConditionsPage, SoilListsWidenByTheHiddenClassListAndElideToTheirWidthLess24) {
    const char* const lists[] = {"ReinforcedSoil", "RetainedSoil", "FoundationSoil", "LevelingPadSoil", "DrainageSoil"};
    std::map<std::string, std::pair<int, int>> widths; // as, ncma
    int elidedAS = 0, elidedNCMA = 0;
    for (const char* code : {"AS4678", "NCMA3"}) {
        TSiteConditionsFrame& page = Show(code);
        const bool as = std::string(code) == "AS4678";
        for (const char* name : lists) {
            SCOPED_TRACE(std::string(code) + " " + name);
            auto* list = page.findChild<QComboBox*>(name);
            ASSERT_NE(list, nullptr);
            (as ? widths[name].first : widths[name].second) = list->width();
            const QFontMetrics metrics(list->font());
            for (int i = 0; i < list->count(); ++i) {
                EXPECT_LE(metrics.horizontalAdvance(list->itemText(i)), list->width() - 24) << i;
                if (list->itemText(i).endsWith(QChar(0x2026))) ++(as ? elidedAS : elidedNCMA);
            }
        }
        if (!as) {
            const int classWidth = page.findChild<QComboBox*>("ReinforcedClass")->width();
            for (const char* name : lists) EXPECT_EQ(widths[name].second, widths[name].first + classWidth) << name;
        }
    }
    EXPECT_LT(elidedNCMA, elidedAS);
}

TEST_F(SiteConditionsPage, TheFactoredAngleUsesTheWallsFactorElseTheEnginesDefaultElseTheKeptOneAndNeedsAClass) {
    Show("AS4678");
    const double rad = std::numbers::pi / 180;
    Wall->FindFactor("phitanphi1")->SetTestValue(0.8);
    TSiteConditionsFrame& page = Reshow();
    EXPECT_NEAR(*page.Editor().FactoredAngle(0, 34), 28.3516, 1e-4);
    EXPECT_NEAR(*page.Editor().FactoredAngle(0, 34), std::atan(0.8 * std::tan(34 * rad)) / rad, 1e-12);
    // A wall without its "phitanphi2" row takes the engine's default, 0.9.
    auto& list = Wall->WallCriterias();
    std::erase_if(list, [](const auto& wc) { return wc->Criteria()->Term() == "phitanphi2"; });
    EXPECT_NEAR(*page.Editor().FactoredAngle(1, 34), std::atan(0.9 * std::tan(34 * rad)) / rad, 1e-12);
    EXPECT_EQ(page.Editor().FactoredAngle(-1, 34), std::nullopt);

    // The next wall shown is NCMA: no factor of its own, none from its
    // engine, so the page keeps the factors of the last wall that had them;
    // its drainage row shows a factored angle all the same.
    TSiteConditionsFrame& ncma = Show("NCMA3");
    EXPECT_NEAR(*ncma.Editor().FactoredAngle(0, 34), 28.3516, 1e-4);
    EXPECT_FALSE(ncma.findChild<QLineEdit*>("DrainageFactored")->text().isEmpty());
    // A page that never showed a wall with factors keeps zeros.
    TSiteConditionsEditor fresh;
    EXPECT_EQ(fresh.FactoredAngle(2, 34), 0.0);
}

TEST_F(SiteConditionsPage, AChangedAngleIsStoredWhenLeftAndAnUnreadableOneIsRefused) {
    TSiteConditionsFrame& page = Show("NCMA3");
    TWallPanel* panel = CheckedPanel(Wall);
    TWallSoil* reinforced = Wall->ReinforcedWallSoil();
    const std::int32_t before = StoredAngle(*reinforced);
    for (const char* bad : {"34.5", ""}) {
        Messages.Shown.clear();
        TypeAndLeave(page, "ReinforcedAngle", bad);
        ASSERT_EQ(Messages.Shown.size(), 1u) << bad;
        EXPECT_EQ(Messages.Shown[0].Text, "Please enter a whole number from 0 to 60 for Friction Angle");
        EXPECT_EQ(StoredAngle(*reinforced), before);
        EXPECT_EQ(StoredStatus(*panel), "PASS");
    }
    Messages.Shown.clear();
    TypeAndLeave(page, "ReinforcedAngle", "36");
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(StoredAngle(*reinforced), 36);
    EXPECT_EQ(StoredStatus(*panel), "PEND");
    EXPECT_TRUE(panel->AnalysisResults().empty());
}

// Guards a unit weight of 0 or a friction angle of 90 taken where typed:
// the engines then passed the wall on "no load" or an endless pullout. Each
// is refused with the soil dialog's message, nothing is stored, and the
// field shows the stored value again.
TEST_F(SiteConditionsPage, AWeightOrAngleNoSoilCanHaveIsRefusedWhereTyped) {
    TSiteConditionsFrame& page = Show("NCMA3");
    TWallPanel* panel = CheckedPanel(Wall);
    struct TCase {
        const char* Field;
        const char* Typed;
        const char* Message;
    };
    const TCase cases[] = {
        {"ReinforcedWeight", "0", "Please enter a Unit Weight above 0 and at most 30 kN/m\u00B3"},
        {"RetainedWeight", "0.00", "Please enter a Unit Weight above 0 and at most 30 kN/m\u00B3"},
        {"FoundationWeight", "0", "Please enter a Unit Weight above 0 and at most 30 kN/m\u00B3"},
        {"ReinforcedAngle", "61", "Please enter a Friction Angle from 0 to 60"},
        {"RetainedAngle", "135", "Please enter a Friction Angle from 0 to 60"},
    };
    const auto storedSoils = [this] {
        std::vector<std::pair<std::int32_t, double>> soils;
        for (TWallSoil* s : {Wall->ReinforcedWallSoil(), Wall->RetainedWallSoil(), Wall->FoundationWallSoil()}) {
            const auto row = IOMgr->QueryGuid<TWallSoil>(s->OID());
            soils.emplace_back(row->FrictionAngle(), row->UnitWeight());
        }
        return soils;
    };
    const auto before = storedSoils();
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " " + c.Typed);
        auto* edit = page.findChild<QLineEdit*>(c.Field);
        ASSERT_NE(edit, nullptr);
        const QString shown = edit->text();
        Messages.Shown.clear();
        TypeAndLeave(page, c.Field, c.Typed);
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, c.Message);
        EXPECT_EQ(edit->text(), shown);
        EXPECT_EQ(storedSoils(), before);
        EXPECT_EQ(StoredStatus(*panel), "PASS");
    }
    // The field's key filter once dropped what it did not expect and stored
    // -1 as 1, 1e9 as 19 and 1e308 as 1308. What is typed stays as typed,
    // and leaving the field refuses it and shows the stored value again.
    auto* weight = page.findChild<QLineEdit*>("RetainedWeight");
    const QString shownWeight = weight->text();
    const struct {
        const char* Typed;
        const char* Message;
    } typedWeights[] = {{"-1", "Please enter a Unit Weight above 0 and at most 30 kN/m\u00B3"},
                        {"1e9", "Please enter a valid number for Retained Unit Weight"},
                        {"1e308", "Please enter a valid number for Retained Unit Weight"}};
    for (const auto& c : typedWeights) {
        SCOPED_TRACE(c.Typed);
        weight->clear();
        QTest::keyClicks(weight, c.Typed);
        EXPECT_EQ(weight->text(), c.Typed) << "nothing typed is dropped";
        Messages.Shown.clear();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(weight, &out);
        QCoreApplication::processEvents();
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, c.Message);
        EXPECT_EQ(weight->text(), shownWeight);
        EXPECT_EQ(storedSoils(), before);
    }
    // The edges of the range are taken.
    Messages.Shown.clear();
    TypeAndLeave(page, "ReinforcedAngle", "60");
    TypeAndLeave(page, "RetainedAngle", "0");
    TypeAndLeave(page, "ReinforcedWeight", "0.5");
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(StoredAngle(*Wall->ReinforcedWallSoil()), 60);
    EXPECT_EQ(StoredAngle(*Wall->RetainedWallSoil()), 0);
    EXPECT_EQ(StoredStatus(*panel), "PEND");
}

// A refused value once raised its box twice on every focus change (the box
// and the Tab both moved the focus), the keys typed meanwhile went to
// another field, and a tab change left the page with the value unsaved.
// The boxes here take the focus as real ones do: the focus-out the first box
// sends from the next field reached the store again while it was running.
TEST_F(SiteConditionsPage, ARefusedValueGivesOneBoxPerAttemptKeepsTheFocusAndTheTab) {
    BoxesTakeTheFocus();
    Main->FirstDisplay();
    TSiteConditionsFrame& page = Show("NCMA3");
    QApplication::setActiveWindow(Main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    TWallSoil* reinforced = Wall->ReinforcedWallSoil();
    const std::int32_t before = StoredAngle(*reinforced);
    auto* angle = page.findChild<QLineEdit*>("ReinforcedAngle");
    ASSERT_NE(angle, nullptr);
    angle->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), angle);
    angle->selectAll();
    QTest::keyClicks(angle, "34.5");

    // Tab: the focus leaves, the box speaks once, the focus comes back to
    // the field, which shows the stored value again.
    const QString shown = QString::number(before);
    Messages.Shown.clear();
    QTest::keyClick(angle, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Please enter a whole number from 0 to 60 for Friction Angle");
    EXPECT_EQ(QApplication::focusWidget(), angle);
    EXPECT_EQ(angle->text(), shown);
    EXPECT_EQ(StoredAngle(*reinforced), before);

    // Leaving it again, or changing the tab, repeats no box.
    QTest::keyClick(angle, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Messages.Shown.size() == 1u);
    angle->setFocus();
    QCoreApplication::processEvents();
    auto* tabs = Main->WallsFrame()->TabControl();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(StoredAngle(*reinforced), before);

    // A sound value is stored and the tab may change.
    SelectContentTab(1);
    Main->WallsFrame()->TabControl()->SelectQuietly(3);
    Main->WallsFrame()->TabControlChange();
    angle = Main->WallsFrame()->CurrentFrame()->findChild<QLineEdit*>("ReinforcedAngle");
    ASSERT_NE(angle, nullptr);
    angle->setFocus();
    QCoreApplication::processEvents();
    angle->selectAll();
    QTest::keyClicks(angle, "36");
    Messages.Shown.clear();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(StoredAngle(*reinforced), 36);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(SiteConditionsPage, DrainageOffTakesTheDrainsWithItAndTheCutAngleIsClamped) {
    TSiteConditionsFrame& page = Show("NCMA3");
    page.findChild<QCheckBox*>("IncludeDrainage")->click();
    page.findChild<QCheckBox*>("FaceDrain")->click();
    page.findChild<QCheckBox*>("ChimneyDrain")->click();
    EXPECT_TRUE(Wall->UseFaceDrain());
    EXPECT_TRUE(page.findChild<QLineEdit*>("FaceThickness")->isEnabled());
    EXPECT_FALSE(page.findChild<QLineEdit*>("BlanketThickness")->isEnabled());
    page.findChild<QCheckBox*>("IncludeDrainage")->click();
    EXPECT_FALSE(Wall->IncludeDrainage());
    EXPECT_FALSE(Wall->UseFaceDrain());
    EXPECT_FALSE(Wall->UseChimneyDrain());
    EXPECT_FALSE(page.findChild<QCheckBox*>("FaceDrain")->isEnabled());
    EXPECT_FALSE(IOMgr->QueryGuid<TWall>(Wall->OID())->UseFaceDrain());

    TypeAndLeave(page, "CutAngle", "15");
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Cut Angle must be between 20 and 75 degrees");
    EXPECT_EQ(Wall->CutAngle(), 20.0);
    TypeAndLeave(page, "CutAngle", "80");
    EXPECT_EQ(Wall->CutAngle(), 75.0);
    TypeAndLeave(page, "CutAngle", "0");
    EXPECT_EQ(Wall->CutAngle(), 0.0);
    EXPECT_EQ(Messages.Shown.size(), 2u);
}

TEST_F(SiteConditionsPage, TheChimneyElevationReadsStrictlyAndHoldsAtItsPercentBounds) {
    TSiteConditionsFrame& page = Show("NCMA3");
    page.findChild<QCheckBox*>("IncludeDrainage")->click();
    page.findChild<QCheckBox*>("ChimneyDrain")->click();
    auto* elevation = page.findChild<QLineEdit*>("ChimneyElevation");
    elevation->setText("1.2.3");
    page.findChild<QRadioButton*>("PercentOfHeight")->click();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Please enter a valid number for Elevation");
    EXPECT_FALSE(IOMgr->QueryGuid<TWall>(Wall->OID())->ChimneyElevIsPC());
    elevation->setText("85");
    page.findChild<QRadioButton*>("PercentOfHeight")->click();
    EXPECT_EQ(elevation->text(), "70");
    EXPECT_TRUE(Wall->ChimneyElevIsPC());
    EXPECT_EQ(Wall->ChimneyTopElevation(), 70.0);
    TypeAndLeave(page, "ChimneyElevation", "120");
    EXPECT_EQ(Wall->ChimneyTopElevation(), 100.0);
    EXPECT_EQ(IOMgr->QueryGuid<TWall>(Wall->OID())->ChimneyTopElevation(), 100.0);
}

TEST_F(SiteConditionsPage, ResetTakesTheDefaultSoilsAndStoresThem) {
    TSiteConditionsFrame& page = Show("NCMA3");
    TypeAndLeave(page, "ReinforcedAngle", "41");
    ASSERT_EQ(StoredAngle(*Wall->ReinforcedWallSoil()), 41);
    page.findChild<QPushButton*>("ResetSoils")->click();
    // The seeded default of the reinforced fill is SW at 35 degrees.
    EXPECT_EQ(Wall->ReinforcedWallSoil()->Code(), "SW");
    EXPECT_EQ(StoredAngle(*Wall->ReinforcedWallSoil()), 35);
    EXPECT_EQ(page.findChild<QLineEdit*>("ReinforcedAngle")->text(), "35");
}

TEST_F(SiteConditionsPage, ApplySoilsCopiesFourRolesToTheOtherWallsAndClearsTheirPanels) {
    Show("NCMA3", {"North", "South", "East"});
    TWall* south = Project->ActiveRevision()->Walls()[1];
    TWall* east = Project->ActiveRevision()->Walls()[2];
    south->SetWallSRWUnit(std::make_unique<TWallSRWUnit>());
    south->Save();
    TWallPanel* southPanel = CheckedPanel(south);
    south->DrainageWallSoil()->SetFrictionAngle(41);
    south->DrainageWallSoil()->SetAusClass(2);
    south->Save();
    east->ReinforcedWallSoil()->SetAusClass(3);
    east->Save();
    TSiteConditionsFrame& page = Reshow();
    TypeAndLeave(page, "RetainedAngle", "31");
    TypeAndLeave(page, "FoundationAngle", "29");
    page.findChild<QPushButton*>("ApplySoils")->click();
    EXPECT_TRUE(Messages.Shown.empty());
    for (TWall* other : {south, east}) {
        for (TSoilRole role : {srReinforced, srRetained, srFoundation, srBase}) {
            const auto stored = IOMgr->QueryGuid<TWallSoil>(RoleSoil(*other, role)->OID());
            EXPECT_EQ(stored->Code(), RoleSoil(*Wall, role)->Code());
            EXPECT_EQ(stored->FrictionAngle(), RoleSoil(*Wall, role)->FrictionAngle());
        }
    }
    EXPECT_EQ(IOMgr->QueryGuid<TWallSoil>(south->RetainedWallSoil()->OID())->FrictionAngle(), 31);
    EXPECT_EQ(IOMgr->QueryGuid<TWallSoil>(south->DrainageWallSoil()->OID())->FrictionAngle(), 41);
    EXPECT_EQ(south->DrainageWallSoil()->AusClass(), 2);
    EXPECT_EQ(east->ReinforcedWallSoil()->AusClass(), 3);
    EXPECT_EQ(StoredStatus(*southPanel), "PEND");
}

// Applying the soils stored one wall at a time: a failure on a later wall
// kept the earlier walls' new soils stored, and the soils and pending
// panels in memory no longer matched the database.
TEST_F(SiteConditionsPage, ApplySoilsIsOneStoreAndAFailureLeavesEveryWallAsStored) {
    Show("NCMA3", {"North", "South", "East"});
    TWall* south = Project->ActiveRevision()->Walls()[1];
    TWall* east = Project->ActiveRevision()->Walls()[2];
    south->SetWallSRWUnit(std::make_unique<TWallSRWUnit>());
    south->Save();
    TWallPanel* southPanel = CheckedPanel(south);
    TSiteConditionsFrame& page = Reshow();
    TypeAndLeave(page, "RetainedAngle", "31");
    const std::int32_t southRetained = south->RetainedWallSoil()->FrictionAngle();
    ASSERT_NE(southRetained, 33);
    dynamic_cast<TSqliteMgr&>(*IOMgr).Execute(
        "CREATE TEMP TRIGGER refuse_east BEFORE UPDATE ON \"WallSoil\" WHEN NEW.WallRef = '" + east->OID() +
        "' BEGIN SELECT RAISE(ABORT, 'soil refused'); END");
    // Typed and applied at once: the page's own wall is stored with the rest.
    auto* retained = page.findChild<QLineEdit*>("RetainedAngle");
    retained->setText("33");
    page.findChild<QPushButton*>("ApplySoils")->click();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_NE(Messages.Shown[0].Text.find("soil refused"), std::string::npos) << Messages.Shown[0].Text;
    for (TWall* w : {Wall, south, east})
        for (const auto& soil : w->WallSoils()) {
            EXPECT_EQ(soil->FrictionAngle(), StoredAngle(*soil)) << w->Title() << " " << soil->UseType();
            EXPECT_FALSE(soil->Modified());
        }
    EXPECT_EQ(Wall->RetainedWallSoil()->FrictionAngle(), 31);
    EXPECT_EQ(south->RetainedWallSoil()->FrictionAngle(), southRetained);
    EXPECT_EQ(retained->text(), "31");
    EXPECT_EQ(StoredStatus(*southPanel), "PASS");
    EXPECT_EQ(southPanel->Status(), "PASS");
}

} // namespace site_conditions_page_test
} // namespace kelto::test
