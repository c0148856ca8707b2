// Every wall page of a laid-out wall, shown in the main window as it opens
// on a screen, comes to rest: once it has settled no widget changes size
// and no drawing repaints, so the program at rest uses no processor; and
// every drawing it shows stands the right way up.

#include <gtest/gtest.h>

#include <QEvent>
#include <QScreen>
#include <QTest>

#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "domain/project/marker.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "report/drawing/virtual_image.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/drawing/image_frame.h"

namespace kelto::test {
namespace pages_at_rest_test {

using namespace kelto::ui;

// Counts what a window does on its own: a change of any widget's size, a
// repaint of a drawing.
class TRestWatch : public QObject {
public:
    TRestWatch(QWidget* window, std::set<const QObject*> drawings) : FWindow(window), FDrawings(std::move(drawings)) {
        qApp->installEventFilter(this);
    }
    ~TRestWatch() override { qApp->removeEventFilter(this); }

    int Resizes = 0;
    int Repaints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == FWindow) {
            if (event->type() == QEvent::Resize) ++Resizes;
            if (event->type() == QEvent::Paint && FDrawings.count(watched)) ++Repaints;
        }
        return false;
    }

private:
    QWidget* FWindow;
    std::set<const QObject*> FDrawings;
};

class PagesAtRestTest : public TMainWindowTest, public testing::WithParamInterface<std::tuple<const char*, bool>> {
protected:
    void SetUp() override {
        TMainWindowTest::SetUp();
        if (std::get<1>(GetParam())) {
            ASSERT_NE(SmallScreen(), nullptr);
            Main->setScreen(SmallScreen());
        }
        Main->FirstDisplay();
        Main->show();
        TProject& project = NewProject(std::get<0>(GetParam()), {"North"});
        Wall = project.ActiveRevision()->Walls()[0];
        StoreBlockWall(*Wall);
        for (const auto& [name, origin] : {std::pair{"Gate", 3.0}, std::pair{"Drain", 9.0}}) {
            TMarker* m = Wall->AddMarker();
            m->SetName(name);
            m->SetOrigin(origin);
        }
        Wall->SaveMarkers();
        SelectContentTab(1);
        ShowWallTab(6);
        ASSERT_GE(Wall->WallPanels().size(), 2u);
        // Long layers make each section wider than it is high.
        LayOutPassingPanels(*Wall);
    }

    TWall* Wall = nullptr;
};

// The section view refitted on every change of its size, and its own
// scroll bar changed that size: the design page never came to rest.
TEST_P(PagesAtRestTest, EveryPageComesToRestOnceShown) {
    for (int tab = 0; tab < 9; ++tab) {
        SCOPED_TRACE(tab);
        ShowWallTab(tab);
        QTest::qWait(150);
        std::set<const QObject*> drawings;
        for (TVImageFrame* frame : Main->findChildren<TVImageFrame*>()) {
            if (!frame->isVisible() || !frame->Image()) continue;
            drawings.insert(frame->PaintBox());
            // Upside down: a window lower than the drawing's margins gave a
            // negative scale.
            EXPECT_GT(frame->Image()->XScale(), 0) << frame->objectName().toStdString();
            EXPECT_GT(frame->Image()->YScale(), 0) << frame->objectName().toStdString();
        }
        TRestWatch watch(Main.get(), drawings);
        QTest::qWait(400);
        EXPECT_EQ(watch.Resizes, 0);
        EXPECT_EQ(watch.Repaints, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PagesAtRestTest,
                         testing::Values(std::tuple{"NCMA3", true}, std::tuple{"BS8006", true},
                                         std::tuple{"AASHTO", false}),
                         // Named by standard and screen, so the test's name stays
                         // the same from one run to the next.
                         [](const testing::TestParamInfo<std::tuple<const char*, bool>>& info) {
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_SmallScreen" : "_WideScreen");
                         });

} // namespace pages_at_rest_test
} // namespace kelto::test
