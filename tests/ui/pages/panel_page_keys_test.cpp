// Every key of the panels and loadings pages, typed with the elevation
// focused, through the main window's routing: the page's own codes, the
// Edit-menu codes, and the other page's codes, which do nothing here. The
// main menu's keys run their menu's command on every page, whatever has the
// focus, and the design page's Minimize Lengths key asks first.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/layer.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/drawing/image_frame.h"
#include "ui/logic/design/design_controller.h"
#include "ui/logic/key_codes.h"
#include "ui/logic/panels/panels_controller.h"
#include "ui/pages/design/design_frame.h"
#include "ui/pages/loadings/loadings_frame.h"
#include "ui/pages/project/proj_info_frame.h"
#include "ui/pages/panels/panels_frame.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace panel_page_keys_test {

using namespace kelto::ui;

// Tab indexes in the walls frame's tab bar, as ShowTab passes them to SelectQuietly; the design
// page is tab 8, further down.
constexpr int kPanelsTab = 6;
constexpr int kLoadingsTab = 7;

// Open puts the window on a page, Press types a key code through whatever has the focus, and State
// writes out as text everything a key may change, so each case compares the text from before a key
// with the text from after it.
class PanelPageKeysTest : public TMainWindowTest {
public:
    using TMainWindowTest::Messages;

    // A block wall in three panels or more, on the page of tab, the first
    // panel current and the elevation focused.
    void Open(int tab) {
        Main->FirstDisplay();
        Main->show();
        TProject& project = NewProject("NCMA3", {"North"});
        Wall = project.ActiveRevision()->Walls()[0];
        StoreBlockWall(*Wall);
        // The panels page is shown before the page asked for; when tab is the panels page, the
        // second call shows it again.
        ShowTab(kPanelsTab);
        Page = ShowTab(tab);
        ASSERT_NE(Page, nullptr);
        // The cases need at least three panels. With three, the wrap, the next panel and
        // Alt+Right's check that panel 2 stays untouched all name different panels.
        N = static_cast<int>(Wall->WallPanels().size());
        ASSERT_GE(N, 3);
        // Press sends keys to QApplication::focusWidget(), which only follows setFocus once the
        // window is active, so the wait must come before the elevation takes the focus.
        QApplication::setActiveWindow(Main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
        Elevation()->setFocus();
        // Boxes shown while the page opens are dropped, so a case counts only the boxes its own
        // key shows.
        Messages.Shown.clear();
    }

    // The quiet select changes the tab bar, and the explicit TabControlChange call switches the
    // page. Pump lets the switch settle before the current frame is read.
    TWallPage* ShowTab(int tab) {
        SelectContentTab(1);
        TWallsFrame* frame = Main->WallsFrame();
        frame->TabControl()->SelectQuietly(tab);
        frame->TabControlChange();
        Pump();
        return frame->CurrentFrame();
    }

    // Both pages expose the same parts under their own types. Any page that is not a panels frame
    // is taken here as the loadings frame.
    QListWidget* List() const {
        if (auto* p = dynamic_cast<TPanelsFrame*>(Page)) return p->PanelListBox();
        return dynamic_cast<TLoadingsFrame*>(Page)->PanelListBox();
    }
    QWidget* Elevation() const {
        if (auto* p = dynamic_cast<TPanelsFrame*>(Page)) return p->ImageFrame();
        return dynamic_cast<TLoadingsFrame*>(Page)->WallImageFrame();
    }
    const TPanelSelectionState& Selection() const {
        if (auto* p = dynamic_cast<TPanelsFrame*>(Page)) return p->Selection();
        return dynamic_cast<TLoadingsFrame*>(Page)->Selection();
    }

    // The low byte of the code is the key and the flag bits become modifiers. For example,
    // kCtrlFlag | vk::Left becomes Qt::Key_Left with ControlModifier. Letters such as 'A' (0x41)
    // already equal Qt::Key_A, so the default case keeps them. The virtual keys listed are mapped
    // to Qt's own codes.
    void Press(int code) {
        int key = code & 0xFF;
        Qt::KeyboardModifiers mods;
        if (code & kCtrlFlag) mods |= Qt::ControlModifier;
        if (code & kShiftFlag) mods |= Qt::ShiftModifier;
        if (code & kAltFlag) mods |= Qt::AltModifier;
        Qt::Key qkey = static_cast<Qt::Key>(key);
        switch (key) {
        case vk::Left: qkey = Qt::Key_Left; break;
        case vk::Right: qkey = Qt::Key_Right; break;
        case vk::Insert: qkey = Qt::Key_Insert; break;
        case vk::Delete: qkey = Qt::Key_Delete; break;
        case vk::F1: qkey = Qt::Key_F1; break;
        case vk::F1 + 7: qkey = Qt::Key_F8; break;
        default: break;
        }
        // The key goes to the focused widget, so it travels the main window's own routing the way
        // a typed key does.
        QTest::keyClick(QApplication::focusWidget(), qkey, mods);
        Pump();
    }

    // Writes one mark for each flag: for example {true, false, false} gives "x..".
    static std::string Bits(const std::vector<bool>& v) {
        std::string s;
        for (bool b : v) s += b ? 'x' : '.';
        return s;
    }
    // Uses the same marks as Bits, so the list's selection, the elevation's flags and Only can be
    // compared as strings.
    std::string ListMarks() const {
        std::string s;
        for (int i = 0; i < List()->count(); ++i) s += List()->item(i)->isSelected() ? 'x' : '.';
        return s;
    }
    // n marks with those set.
    std::string Only(std::vector<int> set) const {
        // For example, with N = 4, Only({0, 2}) gives "x.x.".
        std::string s(N, '.');
        for (int i : set) s[i] = 'x';
        return s;
    }

    // Everything a key may change: the selection as list and elevation
    // show it, the panels in memory and in the database, the boxes shown.
    std::string State() {
        // The first line holds the current row, the list marks, the elevation flags and the count
        // of boxes shown. Then one line lists the panels in memory and one lists the panels as
        // stored, so a key that changes only one of the two still alters the text.
        std::ostringstream out;
        out << "row " << List()->currentRow() << " marks " << ListMarks() << " flags " << Bits(Selection().Flags())
            << " boxes " << Messages.Shown.size() << '\n';
        const auto panels = [&out](const auto& list) {
            for (const auto& p : list) {
                // Each panel is written as its courses, top, bottom, live load and status, then
                // course@width for each layer, and ends with ';'.
                out << p->TotalCourses() << ' ' << p->Top() << ' ' << p->Bottom() << ' ' << p->LiveLoad() << ' '
                    << p->Status();
                for (const auto& layer : p->Layers()) out << ' ' << layer->Course() << '@' << layer->Width();
                out << ';';
            }
            out << '\n';
        };
        panels(Wall->WallPanels());
        // LoadList reads the panels into a list of their own, so this line shows what was saved
        // rather than the objects in memory.
        TWallPanelList stored;
        TWallPanel::LoadList(Wall, stored);
        panels(stored);
        return out.str();
    }

    // Saving keeps the stored line of State equal to the one in memory, so a case starts with both
    // agreeing.
    void SetLive(int index, double load) {
        Wall->WallPanels()[index]->SetLiveLoad(load);
        Wall->WallPanels()[index]->Save();
    }
    double Live(int index) { return Wall->WallPanels()[index]->LiveLoad(); }
    int Courses(int index) { return Wall->WallPanels()[index]->TotalCourses(); }

    TWall* Wall = nullptr;
    TWallPage* Page = nullptr;
    int N = 0;
};

// Each code joins the flag bits with a key in the low byte, in the form Press takes apart.
constexpr int kCtrlLeft = kCtrlFlag | vk::Left;
constexpr int kCtrlRight = kCtrlFlag | vk::Right;
constexpr int kShiftLeft = kShiftFlag | vk::Left;
constexpr int kShiftRight = kShiftFlag | vk::Right;
constexpr int kCtrlA = kCtrlFlag | 'A';
constexpr int kCtrlIns = kCtrlFlag | vk::Insert;
constexpr int kCtrlDel = kCtrlFlag | vk::Delete;
constexpr int kCtrlShiftIns = kCtrlFlag | kShiftFlag | vk::Insert;
constexpr int kCtrlShiftDel = kCtrlFlag | kShiftFlag | vk::Delete;
constexpr int kShiftDel = kShiftFlag | vk::Delete;
constexpr int kAltLeft = kAltFlag | vk::Left;
constexpr int kAltRight = kAltFlag | vk::Right;
constexpr int kCtrlC = kCtrlFlag | 'C';
constexpr int kCtrlV = kCtrlFlag | 'V';
// F8 is written as seven past F1, the value Press maps to Qt::Key_F8.
constexpr int kF8 = vk::F1 + 7;
constexpr int kAltS = kAltFlag | 'S';
constexpr int kAltM = kAltFlag | 'M';

// One key to type on one page: its name for the trace, the page's tab, the code, an optional step
// run first and an optional check.
struct TKeyCase {
    const char* name;
    int tab;
    int code;
    // Run before the key, from the state the page opens in.
    std::function<void(PanelPageKeysTest&)> before;
    // Checks what the key did; empty: the key changes nothing.
    std::function<void(PanelPageKeysTest&, int courses0)> after;
};

// Builds the full list of cases first, then runs each one on a freshly built fixture.
TEST_F(PanelPageKeysTest, EveryCodeOfBothPagesThroughEachPagesDispatch) {
    using T = PanelPageKeysTest;
    // Four moves shared by both pages, each starting with the first panel current. The Shift keys
    // range the elevation's flags but leave the list's marks on panel 0. For example, with N = 4,
    // Shift+Left leaves row 3, marks "x..." and flags "xxxx".
    const auto steps = [](int tab, std::vector<TKeyCase>& out) {
        out.push_back({"Ctrl+Left wraps to the last panel alone", tab, kCtrlLeft, {}, [](T& t, int) {
                           EXPECT_EQ(t.List()->currentRow(), t.N - 1);
                           EXPECT_EQ(t.ListMarks(), t.Only({t.N - 1}));
                           EXPECT_EQ(T::Bits(t.Selection().Flags()), t.Only({t.N - 1}));
                       }});
        out.push_back({"Ctrl+Right moves to the next panel alone", tab, kCtrlRight, {}, [](T& t, int) {
                           EXPECT_EQ(t.List()->currentRow(), 1);
                           EXPECT_EQ(t.ListMarks(), t.Only({1}));
                       }});
        out.push_back({"Shift+Left wraps and ranges the elevation only", tab, kShiftLeft, {}, [](T& t, int) {
                           EXPECT_EQ(t.List()->currentRow(), t.N - 1);
                           EXPECT_EQ(t.ListMarks(), t.Only({0}));
                           EXPECT_EQ(T::Bits(t.Selection().Flags()), std::string(t.N, 'x'));
                       }});
        out.push_back({"Shift+Right ranges to the next panel", tab, kShiftRight, {}, [](T& t, int) {
                           EXPECT_EQ(t.List()->currentRow(), 1);
                           EXPECT_EQ(t.ListMarks(), t.Only({0}));
                           EXPECT_EQ(T::Bits(t.Selection().Flags()), t.Only({0, 1}));
                       }});
    };
    std::vector<TKeyCase> cases;
    steps(kPanelsTab, cases);
    // Makes a before step that types another key first.
    const auto press = [](int code) { return [code](T& t) { t.Press(code); }; };
    cases.push_back({"Ctrl+A does nothing on the panels page", kPanelsTab, kCtrlA, {}, {}});
    cases.push_back({"Ctrl+Ins adds a course at the top", kPanelsTab, kCtrlIns, {}, [](T& t, int c0) {
                         EXPECT_EQ(t.Courses(0), c0 + 1);
                     }});
    // courses0 is read after the before step, so it already counts the course Ctrl+Ins added. If
    // panel 0 had 10 courses, the before step makes 11, c0 is 11, and the delete must leave 10.
    cases.push_back({"Ctrl+Del deletes the course Ctrl+Ins added", kPanelsTab, kCtrlDel, press(kCtrlIns),
                     [](T& t, int c0) { EXPECT_EQ(t.Courses(0), c0 - 1); }});
    cases.push_back({"Ctrl+Shift+Ins adds a course at the bottom", kPanelsTab, kCtrlShiftIns, {}, [](T& t, int c0) {
                         EXPECT_EQ(t.Courses(0), c0 + 1);
                     }});
    cases.push_back({"Ctrl+Shift+Del deletes the course at the bottom", kPanelsTab, kCtrlShiftDel, press(kCtrlShiftIns),
                     [](T& t, int c0) { EXPECT_EQ(t.Courses(0), c0 - 1); }});
    // No answer is queued, so only the question is checked, not a new layout.
    cases.push_back({"F8 asks before generating again", kPanelsTab, kF8, {}, [](T& t, int) {
                         ASSERT_EQ(t.Messages.Shown.size(), 1u);
                         EXPECT_EQ(t.Messages.Shown[0].Text, ui::kRegenerateText);
                     }});
    cases.push_back({"Alt+S splits the current panel", kPanelsTab, kAltS, {}, [](T& t, int) {
                         EXPECT_EQ(static_cast<int>(t.Wall->WallPanels().size()), t.N + 1);
                     }});
    cases.push_back({"Alt+M merges the current panel with its neighbour", kPanelsTab, kAltM, {}, [](T& t, int) {
                         EXPECT_EQ(static_cast<int>(t.Wall->WallPanels().size()), t.N - 1);
                     }});
    // With no check, each of these keys must leave State exactly as it was.
    for (int code : {kShiftDel, kAltLeft, kAltRight, kCtrlC, kCtrlV})
        cases.push_back({"a loadings key does nothing on the panels page", kPanelsTab, code, {}, {}});

    steps(kLoadingsTab, cases);
    cases.push_back({"Ctrl+A marks every panel", kLoadingsTab, kCtrlA, {}, [](T& t, int) {
                         EXPECT_EQ(t.ListMarks(), std::string(t.N, 'x'));
                         EXPECT_EQ(T::Bits(t.Selection().Flags()), std::string(t.N, 'x'));
                         EXPECT_EQ(t.List()->currentRow(), 0);
                     }});
    // Panel 0 gets a load of 5 first, so clearing it shows up as 0.
    cases.push_back({"Shift+Del clears the selected panel", kLoadingsTab, kShiftDel, [](T& t) { t.SetLive(0, 5); },
                     [](T& t, int) { EXPECT_EQ(t.Live(0), 0.0); }});
    // The before step makes panel 1 current and gives it the load, so the copy can only land on
    // panel 0.
    cases.push_back({"Alt+Left copies the current panel's loads to its left", kLoadingsTab, kAltLeft,
                     [](T& t) {
                         t.Press(kCtrlRight);
                         t.SetLive(1, 5);
                     },
                     [](T& t, int) { EXPECT_EQ(t.Live(0), 5.0); }});
    cases.push_back({"Alt+Right copies the current panel's loads to its right", kLoadingsTab, kAltRight,
                     [](T& t) { t.SetLive(0, 5); },
                     [](T& t, int) {
                         // Panel 2 staying at 0 shows that the copy reaches just the one
                         // neighbour.
                         EXPECT_EQ(t.Live(1), 5.0);
                         EXPECT_EQ(t.Live(2), 0.0);
                     }});
    cases.push_back({"Ctrl+C copies the current panel", kLoadingsTab, kCtrlC, {}, [](T& t, int) {
                         EXPECT_EQ(dynamic_cast<TLoadingsFrame*>(t.Page)->CopyPanel(), t.Wall->WallPanels()[0]);
                     }});
    // Panel 0 is copied with a load of 5, every panel is marked, and Yes is queued for the paste
    // question, so every panel should end with 5.
    cases.push_back({"Ctrl+V pastes into the selected panels after the question", kLoadingsTab, kCtrlV,
                     [](T& t) {
                         t.SetLive(0, 5);
                         t.Press(kCtrlC);
                         t.Press(kCtrlA);
                         t.Messages.Answers.push_back(mbYes);
                     },
                     [](T& t, int) {
                         ASSERT_EQ(t.Messages.Shown.size(), 1u);
                         EXPECT_EQ(t.Messages.Shown[0].Text, ui::kPasteQuestionText);
                         for (int i = 0; i < t.N; ++i) EXPECT_EQ(t.Live(i), 5.0) << i;
                     }});
    for (int code : {kCtrlIns, kCtrlDel, kCtrlShiftIns, kCtrlShiftDel, kF8, kAltS, kAltM})
        cases.push_back({"a panels key does nothing on the loadings page", kLoadingsTab, code, {}, {}});

    for (const TKeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", code " + std::to_string(c.code));
        // Tearing down and setting up again gives every case a fresh window and project, so
        // splits, merges and loads from earlier cases do not carry over.
        TearDown();
        SetUp();
        Open(c.tab);
        // An ASSERT inside Open only leaves Open, so the test stops here on its fatal failure.
        if (HasFatalFailure()) return;
        if (c.before) c.before(*this);
        // Read after the before step, so courses0 counts any course that step added.
        const int courses0 = Courses(0);
        const std::string before = State();
        Press(c.code);
        if (c.after)
            c.after(*this, courses0);
        else
            EXPECT_EQ(State(), before);
    }
}

// With the project page shown in place of the walls, none of either page's keys may change
// anything. The load of 5 on panel 0 makes a clear or a paste visible in State.
TEST_F(PanelPageKeysTest, WithTheProjectPageShownNeitherPageTakesItsKeys) {
    for (int tab : {kPanelsTab, kLoadingsTab}) {
        SCOPED_TRACE(tab);
        TearDown();
        SetUp();
        Open(tab);
        if (HasFatalFailure()) return;
        SetLive(0, 5);
        SelectContentTab(0);
        Pump();
        const std::string before = State();
        for (int code : {kCtrlLeft, kCtrlRight, kShiftLeft, kCtrlA, kCtrlIns, kCtrlShiftDel, kAltS, kAltM, kShiftDel,
                         kAltRight, kCtrlC, kCtrlV}) {
            Press(code);
        }
        EXPECT_EQ(State(), before);
    }
}

// The last wall page; the loop below walks tabs 0 to 8.
constexpr int kDesignTab = 8;

// Ctrl+L ran Minimize Lengths on the design page, where the File menu shows
// it for Load Project From: pressed with panel 1 chosen, it stored new layer
// lengths without a question.
TEST_F(PanelPageKeysTest, TheMainMenusKeysRunTheirCommandWhereverTheFocusIs) {
    Open(kPanelsTab);
    if (HasFatalFailure()) return;
    LayOutPassingPanels(*Wall);
    // Each menu action's name, paired with the code that should run it.
    const std::pair<const char*, int> menuKeys[] = {{"aNewProject", kCtrlFlag | 'N'}, {"aOpenProject", kCtrlFlag | 'O'},
                                                    {"aSaveAs", kCtrlFlag | 'S'},     {"aLoadFrom", kCtrlFlag | 'L'},
                                                    {"aReport", kCtrlFlag | 'P'},     {"aHelpAction", vk::F1}};
    std::map<std::string, int> runs;
    // Each command is replaced by a counter. The init-capture copies name, since a structured
    // binding cannot be captured directly before C++20.
    for (const auto& [name, code] : menuKeys) Main->SetActionHandler(name, [&runs, name = name] { ++runs[name]; });
    Main->UpdateActions();

    // The project page, then every wall page; on each, the first focusable
    // widget of each kind.
    for (int tab = -1; tab <= kDesignTab; ++tab) {
        QWidget* page = nullptr;
        if (tab < 0) {
            SelectContentTab(0);
            Pump();
            page = Main->ProjectPage();
        } else {
            page = ShowTab(tab);
        }
        ASSERT_NE(page, nullptr) << tab;
        std::map<std::string, QWidget*> focusable;
        // emplace keeps the first widget of each class and ignores later ones. Buttons and hidden
        // or disabled widgets are left out.
        for (QWidget* w : page->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
                !qobject_cast<QAbstractButton*>(w))
                focusable.emplace(w->metaObject()->className(), w);
        ASSERT_FALSE(focusable.empty()) << tab;
        for (const auto& [kind, widget] : focusable) {
            widget->setFocus();
            Pump();
            // A widget that did not take the focus is skipped rather than failed.
            if (QApplication::focusWidget() != widget) continue;
            const std::string before = State();
            for (const auto& [name, code] : menuKeys) {
                SCOPED_TRACE("page " + std::to_string(tab) + ", focus on " + kind + ", " + name);
                const int was = runs[name];
                // Each menu key must run its own command exactly once, whichever widget has the
                // focus, and leave the panels and selection as they were.
                Press(code);
                EXPECT_EQ(runs[name], was + 1);
            }
            EXPECT_EQ(State(), before) << "page " << tab << ", focus on " << kind;
        }
    }
    // None of the menu keys may show a box on any page.
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(PanelPageKeysTest, MinimizeLengthsByItsKeyStoresNothingUnlessAnsweredYes) {
    Open(kPanelsTab);
    if (HasFatalFailure()) return;
    LayOutPassingPanels(*Wall);
    auto* design = dynamic_cast<TDesignFrame*>(ShowTab(kDesignTab));
    ASSERT_NE(design, nullptr);
    design->PanelListBox()->setFocus();
    Pump();
    // Reads panel 0's layer widths from storage, not from memory.
    const auto storedWidths = [this] {
        TWallPanelList stored;
        TWallPanel::LoadList(Wall, stored);
        std::vector<double> widths;
        for (const auto& layer : stored[0]->Layers()) widths.push_back(layer->Width());
        return widths;
    };
    const std::vector<double> laid = storedWidths();
    ASSERT_FALSE(laid.empty());
    const std::string before = State();

    const int key = kCtrlFlag | kShiftFlag | 'L';
    Press(key);
    // The first press, with no answer queued, must ask the question with No as the default and
    // store nothing.
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, kMinimizeText);
    EXPECT_EQ(Messages.Shown[0].DefaultButton(), mbNo);
    Messages.Shown.clear();
    EXPECT_EQ(State(), before) << "No stores nothing";

    // With Yes queued, every stored layer of panel 0 must come out shorter, and the panel must be
    // marked PEND.
    Messages.Answers.push_back(mbYes);
    Press(key);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    const std::vector<double> minimized = storedWidths();
    ASSERT_EQ(minimized.size(), laid.size());
    for (std::size_t i = 0; i < laid.size(); ++i) EXPECT_LT(minimized[i], laid[i]) << "layer " << i;
    EXPECT_EQ(Wall->WallPanels()[0]->Status(), "PEND");
}

} // namespace panel_page_keys_test
} // namespace kelto::test
