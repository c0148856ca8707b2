// An edit that leaves panels pending shows it at once where the pages show
// a status: the panel list's colours and the design page's quick results,
// read from what the screen last showed, not from a fresh paint.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

#include <string>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_soil.h"
#include "domain/srw_global_data.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/dialogs/options/options_form.h"
#include "ui/pages/design/design_frame.h"
#include "ui/pages/loadings/loadings_frame.h"
#include "ui/wall_editor/walls_frame.h"

namespace kelto::test {
namespace status_shown_test {

using namespace kelto::ui;

class StatusShownTest : public TMainWindowTest {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        Main->FirstDisplay();
        Main->show();
        TProject& project = NewProject("NCMA3", {"North"});
        Wall = project.ActiveRevision()->Walls()[0];
        StoreBlockWall(*Wall);
        SelectContentTab(1);
        ShowWallTab(6);
        ASSERT_GE(Wall->WallPanels().size(), 3u);
        LayOutPassingPanels(*Wall);
    }

    // The colour the screen shows at the middle of row of list, as last
    // painted.
    static QColor Shown(QListWidget* list, int row) {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        const QRect rect = list->visualItemRect(list->item(row));
        const QPoint at = list->viewport()->mapTo(list->window(), rect.center());
        return list->screen()->grabWindow(list->window()->winId(), at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
    }
    // A pending panel's row: the list's own background.
    static QColor Pending(QListWidget* list) { return list->palette().color(QPalette::Base); }

    TWall* Wall = nullptr;
};

// The design page kept its green rows and its quick results after Include
// ICS was ticked, or the options' wedge count changed, until the user left
// the page and came back.
TEST_F(StatusShownTest, TheDesignPageShowsPendingPanelsAtOnce) {
    auto* page = dynamic_cast<TDesignFrame*>(ShowWallTab(8));
    ASSERT_NE(page, nullptr);
    auto* quick = page->findChild<QTreeWidget*>("FSListView");
    ASSERT_NE(quick, nullptr);
    QListWidget* list = page->PanelListBox();
    page->findChild<QPushButton*>("AnalyzeAllButton")->click();
    ASSERT_GT(quick->topLevelItemCount(), 0);
    ASSERT_NE(Wall->WallPanels()[1]->Status(), "PEND");
    // The rows of panels other than the current one show their status.
    ASSERT_NE(Shown(list, 1), Pending(list));

    page->findChild<QCheckBox*>("ICSCheck")->click();
    EXPECT_EQ(Wall->WallPanels()[1]->Status(), "PEND");
    EXPECT_EQ(Shown(list, 1), Pending(list));
    EXPECT_EQ(quick->topLevelItemCount(), 0);

    // Analysed again, then new options through the dialog.
    page->findChild<QPushButton*>("AnalyzeAllButton")->click();
    ASSERT_GT(quick->topLevelItemCount(), 0);
    ASSERT_NE(Shown(list, 1), Pending(list));
    QTimer::singleShot(0, [] {
        auto* form = dynamic_cast<TOptionsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        auto* wedges = form->findChild<QLineEdit*>("WedgesEdit");
        wedges->setText(wedges->text() == "30" ? "25" : "30");
        form->OKClick();
    });
    Main->Action("aOptions")->trigger();
    Pump();
    page = dynamic_cast<TDesignFrame*>(Main->WallsFrame()->CurrentFrame());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Wall->WallPanels()[1]->Status(), "PEND");
    EXPECT_EQ(Shown(page->PanelListBox(), 1), Pending(page->PanelListBox()));
    EXPECT_EQ(page->findChild<QTreeWidget*>("FSListView")->topLevelItemCount(), 0);
}

// Guards Analyze All stopping at the first panel under a slope steeper than
// its soil: the engine's refusal ended the run with a bare box that named no
// panel, and the panels after it were left unanalysed. The run goes on past
// it, its one box names the panel, and the panel is stored pending.
TEST_F(StatusShownTest, AnalyzeAllGoesOnPastAPanelUnderASlopeItsSoilCannotHold) {
    Wall->RetainedWallSoil()->SetFrictionAngle(28);
    Wall->RetainedWallSoil()->Save();
    TWallPanel& steep = *Wall->WallPanels()[1];
    steep.SetUpperSlopeAngle(30);
    steep.SetUpperSlopeCrest(0);
    steep.Save();
    auto* page = dynamic_cast<TDesignFrame*>(ShowWallTab(8));
    ASSERT_NE(page, nullptr);
    Messages.Shown.clear();
    page->findChild<QPushButton*>("AnalyzeAllButton")->click();
    Pump();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    const std::string told = Messages.Shown[0].Text;
    EXPECT_NE(told.find("Panel 2 cannot be analyzed: slope angle (\u03B2) exceeds Soil Friction Angle (\u03C6)"),
              std::string::npos)
        << told;
    const auto& panels = Wall->WallPanels();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        SCOPED_TRACE(i);
        const TIOValue stored =
            IOMgr->FirstValue("SELECT \"Status\" FROM \"WallPanel\" WHERE \"oid\" = ?", {panels[i]->OID()});
        if (i == 1)
            EXPECT_EQ(stored, TIOValue(std::string("PEND")));
        else
            EXPECT_NE(stored, TIOValue(std::string("PEND")));
    }
}

// The loadings list kept the colour of panels an edit had just made
// pending until the next click.
TEST_F(StatusShownTest, TheLoadingsListRecoloursPanelsAnEditLeftPending) {
    Wall->WallPanels()[1]->SetLiveLoad(12);
    Wall->WallPanels()[1]->Save();
    SRWGlobalData().SetPanelIndex(1);
    auto* page = dynamic_cast<TLoadingsFrame*>(ShowWallTab(7));
    ASSERT_NE(page, nullptr);
    QListWidget* list = page->PanelListBox();
    ASSERT_EQ(Shown(list, 0), QColor(205, 252, 207)) << "the passed colour";
    page->ExtendButtonClick(true);
    EXPECT_EQ(Wall->WallPanels()[0]->Status(), "PEND");
    EXPECT_EQ(Shown(list, 0), Pending(list));
}

} // namespace status_shown_test
} // namespace kelto::test
