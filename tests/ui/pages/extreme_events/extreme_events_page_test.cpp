// The extreme events page on the seeded database: the AS 4678 group swap,
// the default and entered deflections with their 1-inch limit, the stores
// at once and the engine's coefficients.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/analysis_result.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/support/srw_const.h"
#include "tests/engines/fake_analysis_engine.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/pages/extreme_events/extreme_events_page.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace extreme_events_page_test {

using namespace kelto::ui;

class ExtremeEventsPage : public TMainWindowTest {
protected:
    TEventsFrame& Show(const std::string& code) {
        if (Wall) SelectContentTab(0);
        TProject& project = NewProject(code, {"North"});
        Wall = project.ActiveRevision()->Walls()[0];
        // Start with no deflection used, whatever a new wall takes.
        Wall->SetSeismicDeflectAmount(0);
        Wall->SetVariableDeflect(false);
        Wall->Save();
        return Reshow();
    }
    TEventsFrame& Reshow() {
        SelectContentTab(1);
        Main->WallsFrame()->TabControl()->SelectQuietly(4);
        Main->WallsFrame()->TabControlChange();
        Main->show();
        auto* page = dynamic_cast<TEventsFrame*>(Main->WallsFrame()->CurrentFrame());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    std::unique_ptr<TWall> Stored() const { return IOMgr->QueryGuid<TWall>(Wall->OID()); }
    static void Leave(QLineEdit* edit, const QString& text) {
        // Typed: a text the page puts in a field is no change of the user's.
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &out);
    }
    TWall* Wall = nullptr;
};

// Guards a peak acceleration of -0.8, 2 or 1e9 taken where typed: past 1 g
// the seismic coefficients turn negative and five checks printed NaN. Each
// is refused with the range, nothing is stored, and the field shows the
// stored value again, so leaving it once more asks nothing.
TEST_F(ExtremeEventsPage, APeakAccelerationOutsideItsRangeIsRefusedAndTheStoredOneShownAgain) {
    Show("NCMA3");
    Wall->SetSeismicPeakAccel(0.3);
    Wall->Save();
    TEventsFrame& page = Reshow();
    TWallPanel* panel = Wall->AddPanel();
    panel->SetStatus(PanelPass);
    panel->Save();
    auto* peak = page.findChild<QLineEdit*>("PeakAccel");
    ASSERT_NE(peak, nullptr);
    for (const char* typed : {"-0.8", "2", "0.73", "1e9", "abc", ""}) {
        SCOPED_TRACE(typed);
        Messages.Shown.clear();
        Leave(peak, typed);
        QCoreApplication::processEvents();
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, "Please enter a Peak Acceleration from 0 to 0.725");
        EXPECT_EQ(peak->text(), "0.30");
        EXPECT_EQ(Stored()->SeismicPeakAccel(), 0.3);
        EXPECT_EQ(IOMgr->QueryGuid<TWallPanel>(panel->OID())->Status(), "PASS");
        Messages.Shown.clear();
        Leave(peak, peak->text());
        EXPECT_TRUE(Messages.Shown.empty()) << "no second box";
    }
    Leave(peak, "0.725");
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(Stored()->SeismicPeakAccel(), 0.725);
}

TEST_F(ExtremeEventsPage, AnAS4678ProjectShowsOnlyItsCategoryAndStoresNoSeismicAnalysis) {
    Show("AS4678");
    Wall->SetIncludeSeismic(true);
    Wall->SetAusSeismicCategory(1);
    Wall->Save();
    TEventsFrame& page = Reshow();
    EXPECT_FALSE(page.findChild<QGroupBox*>("SeismicGroup")->isVisibleTo(&page));
    EXPECT_TRUE(page.findChild<QGroupBox*>("AusSeismicGroup")->isVisibleTo(&page));
    EXPECT_TRUE(page.findChild<QRadioButton*>("Category1")->isChecked());
    page.findChild<QRadioButton*>("Category2")->click();
    EXPECT_EQ(Stored()->AusSeismicCategory(), 2);
    EXPECT_FALSE(Stored()->IncludeSeismic());
}

TEST_F(ExtremeEventsPage, TheDefaultDeflectionIsStoredExactlyAndTheCoefficientsFollowTheStoredWall) {
    for (const bool imperial : {false, true}) {
        SCOPED_TRACE(imperial);
        Wall = nullptr;
        SelectContentTab(0);
        TEventsFrame& page = Show("AASHTO");
        ImperialUnits = imperial;
        Reshow();
        TWallPanel* panel = Wall->AddPanel();
        panel->SetStatus(PanelPass);
        panel->Save();
        page.findChild<QLineEdit*>("PeakAccel")->setText("0.3");
        page.findChild<QCheckBox*>("UseDeflection")->click();
        EXPECT_EQ(page.findChild<QLineEdit*>("Deflection")->text(), imperial ? "3.00" : "76.20");
        EXPECT_TRUE(page.findChild<QLineEdit*>("Deflection")->isReadOnly());
        EXPECT_EQ(Stored()->SeismicDeflectAmount(), 0.0762);
        EXPECT_EQ(Stored()->SeismicPeakAccel(), 0.3);
        TAnalysisEngine* engine = GEngineManager->Engine("AASHTO");
        EXPECT_EQ(page.findChild<QLineEdit*>("KhExt")->text().toStdString(),
                  FormatMeasure(mcnop, 2, true, engine->GetkhExt(*Wall)));
        EXPECT_EQ(page.findChild<QLineEdit*>("KhInt")->text().toStdString(),
                  FormatMeasure(mcnop, 2, true, engine->GetkhInt(*Wall)));
        EXPECT_EQ(IOMgr->QueryGuid<TWallPanel>(panel->OID())->Status(), "PEND");
        EXPECT_TRUE(Messages.Shown.empty());
    }
}

// The deflection once had a box of its own below 1 inch and the row's words
// above 8: one row speaks for both ends, from the 25 mm engineers type.
TEST_F(ExtremeEventsPage, AnEnteredDeflectionFrom25MmPassesAndLessIsRefusedOnceInTheRowsWords) {
    struct TCase {
        bool Imperial;
        const char* Text;
        bool Accepted;
    };
    const TCase cases[] = {{false, "25", true},    {true, "1", true},     {false, "20", false},
                           {false, "24.9", false}, {true, "0.98", false}, {false, "25.4", true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TEventsFrame& page = Show("NCMA3");
        ImperialUnits = c.Imperial;
        Reshow();
        page.findChild<QCheckBox*>("UseDeflection")->click();
        page.findChild<QRadioButton*>("VariableDeflection")->click();
        const double before = Stored()->SeismicDeflectAmount();
        // The clicks end as the user's would, before the value is typed.
        QCoreApplication::processEvents();
        Messages.Shown.clear();
        Leave(page.findChild<QLineEdit*>("Deflection"), c.Text);
        const double entered = FromDisplayUnits(mcmm, std::stod(c.Text));
        if (c.Accepted) {
            EXPECT_TRUE(Messages.Shown.empty());
            EXPECT_EQ(Stored()->SeismicDeflectAmount(), entered);
            EXPECT_TRUE(page.Save(Wall));
        } else {
            ASSERT_EQ(Messages.Shown.size(), 1u);
            EXPECT_EQ(Messages.Shown[0].Text, c.Imperial ? "Please enter a Deflection from 0.9843 to 8 inch"
                                                         : "Please enter a Deflection from 25 to 203.2 mm");
            EXPECT_EQ(Stored()->SeismicDeflectAmount(), before);
            // Leaving the page refuses too, without a second box.
            EXPECT_FALSE(page.Save(Wall));
            EXPECT_EQ(Messages.Shown.size(), 1u);
        }
    }
}

TEST_F(ExtremeEventsPage, UncheckingUseDeflectionStoresZeroWithoutABox) {
    TEventsFrame& page = Show("BS8006");
    page.findChild<QCheckBox*>("UseDeflection")->click();
    page.findChild<QRadioButton*>("VariableDeflection")->click();
    page.findChild<QLineEdit*>("Deflection")->setText("5");
    page.findChild<QCheckBox*>("UseDeflection")->click();
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(Stored()->SeismicDeflectAmount(), 0.0);
    EXPECT_TRUE(page.findChild<QLineEdit*>("Deflection")->text().isEmpty());
    TEventsFrame& again = Reshow();
    EXPECT_FALSE(again.findChild<QCheckBox*>("UseDeflection")->isChecked());
}

TEST_F(ExtremeEventsPage, WithoutAnEngineTheCoefficientsStayEmpty) {
    TEventsFrame& page = Show("");
    page.findChild<QCheckBox*>("IncludeSeismic")->click();
    EXPECT_TRUE(Stored()->IncludeSeismic());
    EXPECT_TRUE(page.findChild<QLineEdit*>("KhExt")->text().isEmpty());
    EXPECT_TRUE(Messages.Shown.empty());
}

// An engine whose coefficient fails, as any step of showing a wall may.
class TFailingCoefficients : public TFakeAnalysisEngine {
public:
    double GetkhExt(const TWall&) const override { throw TKeltoException("coefficient failed"); }
};

// Guards an exception while the page filled its controls leaving it marked
// as filling for good, so that no later edit on it was stored.
TEST_F(ExtremeEventsPage, AnErrorWhileShowingAWallDoesNotSilenceLaterEdits) {
    Show("NCMA3");
    {
        TAnalysisEngineManager failing(
            TEngineTable{{"NCMA3", [] { return std::make_unique<TFailingCoefficients>(); }}});
        TAnalysisEngineManager* const previous = GEngineManager;
        GEngineManager = &failing;
        EXPECT_THROW(Reshow(), TKeltoException);
        GEngineManager = previous;
    }
    auto* page = dynamic_cast<TEventsFrame*>(Main->WallsFrame()->CurrentFrame());
    ASSERT_NE(page, nullptr);
    Leave(page->findChild<QLineEdit*>("PeakAccel"), "0.3");
    EXPECT_DOUBLE_EQ(Stored()->SeismicPeakAccel(), 0.3);
}

} // namespace extreme_events_page_test
} // namespace kelto::test
