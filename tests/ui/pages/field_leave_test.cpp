// What leaving a field of a wall page does: it stores only what was typed
// there. A value stored outside its range (from an older file) is shown
// marked and never holds the page; a refusal shows what was last stored;
// Escape abandons what was typed; and under another program's lock a kept
// value waits for the next change, not for every focus change.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/persistence/busy_wait.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/logic/reinforcement/wall_reinforcement_editor.h"
#include "ui/logic/site_conditions/site_conditions_editor.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/pages/loadings/loadings_frame.h"
#include "ui/pages/reinforcement/reinforcement_page.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/refusal_guard.h"
#include "ui/widgets/veto_tab_bar.h"
#include "tests/ui/support/other_program.h"

namespace kelto::test {
namespace field_leave_test {

using namespace kelto::ui;

// Counts the waits for another program's lock.
class TCountedWaits : public TLockWaitDisplay {
public:
    TCountedWaits() { SetLockWaitDisplay(this); }
    ~TCountedWaits() override { SetLockWaitDisplay(nullptr); }
    TCountedWaits(const TCountedWaits&) = delete;
    TCountedWaits& operator=(const TCountedWaits&) = delete;
    void WaitBegins(const std::string&) override { ++Waits; }
    void StillWaiting() override {}
    void WaitEnds() override {}
    int Waits = 0;
};

struct TKeptField;

class FieldLeaveTest : public TMainWindowTest {
public:
    // A panelized NCMA wall of the seeded block with a catalogue product,
    // every panel passed.
    void Open(const std::string& code = "NCMA3") {
        BoxesTakeTheFocus();
        Main->FirstDisplay();
        Main->show();
        TProject& project = NewProject(code, {"North"});
        Wall = project.ActiveRevision()->Walls()[0];
        StoreBlockWall(*Wall);
        SelectContentTab(1);
        ShowWallTab(6); // cuts the wall into panels
        ASSERT_GE(Wall->WallPanels().size(), 2u);
        for (const auto& p : Wall->WallPanels()) p->SetStatus("PASS");
        Wall->SavePanels();
        auto& page = Page<TWallReinFrame>(2);
        for (const auto& r : SRWGlobalData().Reinforcements())
            if (r->Name() == "Geogrid PET 55") Rein = page.Editor().Add(*r);
        ASSERT_NE(Rein, nullptr);
        QApplication::setActiveWindow(Main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    }

    using TMainWindowTest::Pump;
    QWidget* Current() const { return Main->WallsFrame()->CurrentFrame(); }
    int CurrentTab() const { return Main->WallsFrame()->TabControl()->currentIndex(); }

    template <class T>
    T& Page(int tab) {
        auto* page = dynamic_cast<T*>(ShowWallTab(tab));
        EXPECT_NE(page, nullptr);
        return *page;
    }
    QLineEdit* Field(int tab, const QString& name) {
        auto* field = ShowWallTab(tab)->findChild<QLineEdit*>(name);
        EXPECT_NE(field, nullptr) << name.toStdString();
        return field;
    }

    static void Focus(QLineEdit* field) {
        field->setFocus(Qt::MouseFocusReason);
        Pump();
    }
    static void TypeIn(QLineEdit* field, const QString& text) {
        Focus(field);
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    static void Press(QLineEdit* field, Qt::Key key) {
        QTest::keyClick(field, key);
        Pump();
    }
    // The page tab change a user makes: the page shown stores first.
    bool LeavePage() {
        const bool left = Main->WallsFrame()->TabControl()->CanChange(0);
        Pump();
        return left;
    }

    double StoredValue(const char* table, const char* column, const std::string& oid) const {
        const TIOValue v =
            IOMgr->FirstValue(std::string("SELECT \"") + column + "\" FROM \"" + table + "\" WHERE \"oid\" = ?", {oid});
        return std::holds_alternative<double>(v) ? std::get<double>(v) : -999;
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const TMessage& m : Messages.Shown)
            if (m.Kind != TMsgKind::Question) out.push_back(m.Text);
        return out;
    }

    // A fresh window on a fresh wall, the page of c shown: its field and
    // the other one.
    std::pair<QLineEdit*, QLineEdit*> Reopen(const TKeptField& c);

    TWall* Wall = nullptr;
    TWallReinforcement* Rein = nullptr;
};

// A file with RFcr 0: a click on Tult and then on RFcr said "Please enter a
// RFcr 1 or above" and put the focus back on Tult, and every click on RFcr,
// another page tab, Design or Project said it again; only Exit got out.
TEST_F(FieldLeaveTest, AStoredValueOutsideItsRangeIsShownMarkedCanBeTypedOverAndNeverHoldsThePage) {
    Open();
    Rein->SetCreep(0);
    Rein->Save();
    auto& page = Page<TWallReinFrame>(2);
    QLineEdit* tult = page.findChild<QLineEdit*>("ncTult");
    QLineEdit* creep = page.findChild<QLineEdit*>("ncRFcr");
    ASSERT_TRUE(ReinFieldRefusal(ReinGroupFields("NCMA3")[1], 0).has_value());
    EXPECT_EQ(creep->text(), "0.00");
    EXPECT_TRUE(MarkedOutOfRange(creep));
    EXPECT_FALSE(MarkedOutOfRange(tult));
    Messages.Shown.clear();

    Focus(tult);
    Focus(creep);
    Focus(tult);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    // Another field of the product stores with the stored value beside it.
    TypeIn(tult, "62");
    Press(tult, Qt::Key_Tab);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(StoredValue("WallReinforcement", "Tult", Rein->OID()), 62);
    EXPECT_EQ(StoredValue("WallReinforcement", "Creep", Rein->OID()), 0);
    EXPECT_TRUE(LeavePage());
    EXPECT_EQ(Boxes(), std::vector<std::string>{});

    // Typed over, the value is judged and stored, and the mark goes.
    Page<TWallReinFrame>(2);
    TypeIn(creep, "1.7");
    Press(creep, Qt::Key_Tab);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(StoredValue("WallReinforcement", "Creep", Rein->OID()), 1.7);
    EXPECT_FALSE(MarkedOutOfRange(creep));
}

// RFcr 1.7 and Return stored 1.7; 0 and Return was refused and the field
// showed 2.6, what it held when it took the focus; leaving the page stored
// 2.6, a value the user had replaced. phi-rc the same.
TEST_F(FieldLeaveTest, ARefusalShowsTheValueLastStoredAndLeavingThePageKeepsIt) {
    struct TCase {
        const char* code;
        const char* field;
        const char* column;
        const char* sound;
        const char* refused;
        double stored;
    };
    for (const TCase& c :
         {TCase{"NCMA3", "ncRFcr", "Creep", "1.7", "0", 1.7}, TCase{"AS4678", "auphirc", "auphirc", "0.6", "5", 0.6}}) {
        SCOPED_TRACE(c.field);
        TearDown();
        SetUp();
        Open(c.code);
        auto& page = Page<TWallReinFrame>(2);
        QLineEdit* field = page.findChild<QLineEdit*>(c.field);
        ASSERT_NE(field, nullptr);
        Messages.Shown.clear();
        TypeIn(field, c.sound);
        Press(field, Qt::Key_Return);
        EXPECT_EQ(Boxes(), std::vector<std::string>{});
        EXPECT_EQ(StoredValue("WallReinforcement", c.column, Rein->OID()), c.stored);
        TypeIn(field, c.refused);
        Press(field, Qt::Key_Return);
        EXPECT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(field->text(), c.sound);
        Focus(page.findChild<QLineEdit*>(QString(c.field).left(2) + "Tult"));
        EXPECT_TRUE(LeavePage());
        EXPECT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(StoredValue("WallReinforcement", c.column, Rein->OID()), c.stored);
    }
}

// Live Load "7", Escape and a click elsewhere stored 7.
TEST_F(FieldLeaveTest, EscapeInAPageFieldAbandonsWhatWasTyped) {
    Open();
    QLineEdit* tult = Field(2, "ncTult");
    const QString shownTult = tult->text();
    TypeIn(tult, "99");
    Press(tult, Qt::Key_Escape);
    EXPECT_EQ(tult->text(), shownTult);
    Focus(Field(2, "ncRFcr"));
    EXPECT_TRUE(LeavePage());
    EXPECT_EQ(StoredValue("WallReinforcement", "Tult", Rein->OID()), Rein->Tult());
    EXPECT_NE(Rein->Tult(), 99);

    auto& loadings = Page<TLoadingsFrame>(7);
    QLineEdit* live = loadings.LiveLoadEdit();
    const std::string panel = Wall->WallPanels()[0]->OID();
    const double before = StoredValue("WallPanel", "LiveLoad", panel);
    TypeIn(live, "7");
    Press(live, Qt::Key_Escape);
    Focus(loadings.DeadLoadEdit());
    EXPECT_EQ(StoredValue("WallPanel", "LiveLoad", panel), before);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    // Escape without typing is no abandon: the field still stores what is
    // typed next.
    TypeIn(live, "7");
    Press(live, Qt::Key_Tab);
    EXPECT_NE(StoredValue("WallPanel", "LiveLoad", panel), before);
}

// A field of a page typed under another program's lock, kept on screen.
struct TKeptField {
    int tab;
    QString field, other;
    QString typed;
    // The field's value as stored, and as memory holds it.
    std::function<double(FieldLeaveTest&)> stored, held;
    // A change of another kind on the page, once the lock has gone.
    std::function<void(FieldLeaveTest&)> nextChange;
    // The panels whose results the value makes stale.
    enum { NoPanel, FirstPanel, EveryPanel } stales;
};

std::vector<TKeptField> KeptFields() {
    const auto typeIn = [](const QString& other, const QString& text) {
        return [other, text](FieldLeaveTest& t) {
            QLineEdit* next = t.Field(t.CurrentTab(), other);
            FieldLeaveTest::TypeIn(next, text);
            FieldLeaveTest::Press(next, Qt::Key_Tab);
        };
    };
    const QString retained = QString(SoilRoleCaption(srRetained)).remove(' ');
    return {
        // No layer uses the product yet.
        {2, "ncTult", "ncRFd", "62",
         [](FieldLeaveTest& t) { return t.StoredValue("WallReinforcement", "Tult", t.Rein->OID()); },
         [](FieldLeaveTest& t) { return t.Rein->Tult(); }, typeIn("ncRFd", "1.3"), TKeptField::NoPanel},
        // The unit's shear capacities are both 0: the maximum goes up first.
        {1, "MaxShearCapacity", "ShearCapacity", "7",
         [](FieldLeaveTest& t) {
             return t.StoredValue("WallSRWUnit", "MaxShearCapacity", t.Wall->WallSRWUnit()->OID());
         },
         [](FieldLeaveTest& t) { return t.Wall->WallSRWUnit()->MaxShearCapacity(); }, typeIn("ShearCapacity", "5"),
         TKeptField::EveryPanel},
        {3, retained + "Weight", retained + "Angle", "19.5",
         [](FieldLeaveTest& t) {
             return t.StoredValue("WallSoil", "UnitWeight", RoleSoil(*t.Wall, srRetained)->OID());
         },
         [](FieldLeaveTest& t) { return RoleSoil(*t.Wall, srRetained)->UnitWeight(); },
         typeIn(retained + "Angle", "31"), TKeptField::EveryPanel},
        {4, "PeakAccel", "Deflection", "0.2",
         [](FieldLeaveTest& t) { return t.StoredValue("Wall", "SeismicPeakAccel", t.Wall->OID()); },
         [](FieldLeaveTest& t) { return t.Wall->SeismicPeakAccel(); },
         [](FieldLeaveTest& t) {
             auto* include = t.Current()->findChild<QAbstractButton*>("IncludeSeismic");
             ASSERT_NE(include, nullptr);
             include->click();
             FieldLeaveTest::Pump();
         },
         TKeptField::EveryPanel},
        {7, "LiveLoad", "DeadLoad", "7",
         [](FieldLeaveTest& t) { return t.StoredValue("WallPanel", "LiveLoad", t.Wall->WallPanels()[0]->OID()); },
         [](FieldLeaveTest& t) { return t.Wall->WallPanels()[0]->LiveLoad(); },
         [](FieldLeaveTest& t) {
             auto* page = dynamic_cast<TLoadingsFrame*>(t.Current());
             ASSERT_NE(page, nullptr);
             FieldLeaveTest::TypeIn(page->DeadLoadEdit(), "3");
             FieldLeaveTest::Press(page->DeadLoadEdit(), Qt::Key_Tab);
         },
         TKeptField::FirstPanel},
    };
}

std::pair<QLineEdit*, QLineEdit*> FieldLeaveTest::Reopen(const TKeptField& c) {
    TearDown();
    SetUp();
    Open();
    IOMgr->SetBusyTimeout(std::chrono::milliseconds(20));
    ShowWallTab(c.tab);
    if (c.tab == 7) {
        auto* page = dynamic_cast<TLoadingsFrame*>(Current());
        return {page->LiveLoadEdit(), page->DeadLoadEdit()};
    }
    return {Field(c.tab, c.field), Field(c.tab, c.other)};
}

// After the "kept" box, switching to another program, opening a menu,
// clicking another field or a page tab each waited the whole busy timeout
// again and showed the same box; File > Exit could not be reached.
TEST_F(FieldLeaveTest, AKeptValueWaitsForTheNextChangeNotForAFocusChange) {
    for (const TKeptField& c : KeptFields()) {
        SCOPED_TRACE(c.field.toStdString());
        const auto [field, other] = Reopen(c);
        ASSERT_NE(field, nullptr);
        ASSERT_NE(other, nullptr);
        TOtherProgram otherProgram(IOMgr->FileName());
        TCountedWaits waits;
        const double before = c.stored(*this);
        Messages.Shown.clear();

        otherProgram.Run("BEGIN EXCLUSIVE");
        TypeIn(field, c.typed);
        Press(field, Qt::Key_Tab);
        EXPECT_EQ(waits.Waits, 1);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_NE(Boxes()[0].find("in use by another program"), std::string::npos) << Boxes()[0];
        const QString kept = field->text();
        const double held = c.held(*this);
        EXPECT_NE(held, before);

        // Another field, a menu, another program, a page tab: no change.
        Focus(field);
        Focus(other);
        Focus(field);
        for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
            QFocusEvent out(QEvent::FocusOut, reason);
            QApplication::sendEvent(field, &out);
        }
        Pump();
        EXPECT_TRUE(LeavePage());
        EXPECT_EQ(waits.Waits, 1);
        EXPECT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(field->text(), kept);
        otherProgram.Run("ROLLBACK");
        EXPECT_EQ(c.stored(*this), before);

        // The next change stores the kept value with it.
        c.nextChange(*this);
        EXPECT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(c.stored(*this), held);
        EXPECT_FALSE(IOMgr->HoldsUnstored());
    }
}

// The reinforced friction angle from 35 to 34 under another program's
// exclusive lock gave the "kept on screen" box; Exit then stored 34 alone,
// and every panel kept the PASS it earned at 35, green after a reopen.
// Exit stores the panels the kept value makes stale pending with it.
TEST_F(FieldLeaveTest, AKeptValueStoredByExitTakesThePanelsItMakesStaleToPending) {
    for (const TKeptField& c : KeptFields()) {
        SCOPED_TRACE(c.field.toStdString());
        QLineEdit* field = Reopen(c).first;
        ASSERT_NE(field, nullptr);
        TOtherProgram otherProgram(IOMgr->FileName());
        Messages.Shown.clear();
        otherProgram.Run("BEGIN EXCLUSIVE");
        TypeIn(field, c.typed);
        Press(field, Qt::Key_Tab);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_NE(Boxes()[0].find(kKeptForNextStore), std::string::npos) << Boxes()[0];
        const double held = c.held(*this);
        const auto stale = [&](std::size_t i) {
            return c.stales == TKeptField::EveryPanel || (c.stales == TKeptField::FirstPanel && i == 0);
        };
        const auto& panels = Wall->WallPanels();
        // Shown pending at once: no verdict stands beside the value shown.
        for (std::size_t i = 0; i < panels.size(); ++i)
            EXPECT_EQ(panels[i]->Status(), stale(i) ? "PEND" : "PASS") << "panel " << i + 1 << " in memory";
        otherProgram.Run("ROLLBACK");

        EXPECT_TRUE(Main->close());
        EXPECT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(c.stored(*this), held);
        EXPECT_FALSE(IOMgr->HoldsUnstored());
        for (std::size_t i = 0; i < panels.size(); ++i) {
            const TIOValue status =
                IOMgr->FirstValue("SELECT \"Status\" FROM \"WallPanel\" WHERE \"oid\" = ?", {panels[i]->OID()});
            EXPECT_EQ(status, TIOValue(std::string(stale(i) ? "PEND" : "PASS"))) << "panel " << i + 1;
        }
    }
}

} // namespace field_leave_test
} // namespace kelto::test
