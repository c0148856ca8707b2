// The application-wide error policy seen from where exceptions start: a
// connected slot and an event handler.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "domain/logging/logging.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/support/srw_const.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/logic/wall_pages/panel_refused.h"
#include "ui/support/error_policy.h"

namespace kelto::test {
namespace error_policy_test {

using namespace kelto::ui;

// An empty type outside the std::exception family, thrown in the "non-standard" case; the policy
// can only reach it through a catch-all, so its box and log line read "unknown".
struct TOdd {};

// A widget whose key handler throws what it was given.
class TThrowingWidget : public QWidget {
public:
    // Called by keyPressEvent without a check, so it must be set before a key event is sent; an
    // empty std::function would throw std::bad_function_call instead of the case's exception.
    std::function<void()> Throw;

protected:
    void keyPressEvent(QKeyEvent*) override { Throw(); }
};

// The debug log for the length of a test; its lines are UTF-16LE.
class TLogScope {
public:
    // Points the global logger at a fresh log file and keeps the previous one. The destructor body
    // puts it back before FLogger itself is destroyed, so GLogger never points at a dead logger.
    explicit TLogScope(const std::string& file) : FPrevious(GLogger), FLogger(file, false) { GLogger = &FLogger; }
    ~TLogScope() { GLogger = FPrevious; }
    // Drops every zero byte of the UTF-16LE file, which turns ASCII text back into plain text: the
    // bytes 'D',0,'i',0 become "Di". It reads the whole file on each call.
    std::string Text() const {
        std::ifstream in(FLogger.FileName(), std::ios::binary);
        std::string raw{std::istreambuf_iterator<char>(in), {}}, text;
        for (char c : raw)
            if (c != '\0') text += c;
        return text;
    }

private:
    // Declared before FLogger, so both are initialised in the order the constructor's list gives
    // them.
    TLogger* FPrevious;
    TLogger FLogger;
};

class ErrorPolicy : public TUiTest {};

// Each case runs twice. From a slot, the callable goes through guarded; from an event handler it
// is thrown bare out of keyPressEvent, so there the box, beep and log line must come from the
// application-wide handling around event delivery.
TEST_F(ErrorPolicy, EachExceptionFromASlotOrAnEventHandlerGivesItsBoxBeepAndLogLine) {
    struct TCase {
        const char* Name;
        std::function<void()> Throw;
        const char* LogLine;
        TMsgKind Kind;
        const char* Text;
        int Buttons;
        int Default;
        TBeep Beep;
    };
    // Only TKeltoException offers Yes/No to go on. Warnings and both refusals show their text
    // alone with OK. A refusal is an Information box with a Warning beep, and TPanelRefused logs
    // under TInputRefused with its panel sentence.
    const TCase cases[] = {
        {"failure", [] { throw TKeltoException("Disk full"); }, "TKeltoException Exception: Disk full",
         TMsgKind::Warning, "Unexpected error encountered:\r\nDisk full\r\n\r\nPress Yes to continue, No to exit",
         mbYes | mbNo, mbYes, TBeep::Warning},
        {"warning", [] { throw TKeltoWarning("Nothing to copy"); }, "TKeltoWarning Exception: Nothing to copy",
         TMsgKind::Information, "Nothing to copy", mbOK, mbOK, TBeep::Information},
        {"engine refusal", [] { throw TInputRefused("The live load is negative"); },
         "TInputRefused Exception: The live load is negative", TMsgKind::Information, "The live load is negative", mbOK,
         mbOK, TBeep::Warning},
        {"panel refusal", [] { throw TPanelRefused(3, "The live load is negative", "Analyze"); },
         "TInputRefused Exception: Panel 3 cannot be analyzed", TMsgKind::Information,
         "Panel 3 cannot be analyzed: the live load is negative.\r\n\r\nMend it, then Analyze again.", mbOK, mbOK,
         TBeep::Warning},
        {"database", [] { throw EDatabaseError("no such table: Wall"); },
         "EDatabaseError Exception: no such table: Wall", TMsgKind::Error,
         "Unexpected error encountered:\r\nno such table: Wall\r\nPlease contact support", mbOK, mbOK, TBeep::Error},
        {"runtime", [] { throw std::runtime_error("bad state"); }, "std::runtime_error Exception: bad state",
         TMsgKind::Error, "Unexpected error encountered:\r\nbad state\r\nPlease contact support", mbOK, mbOK,
         TBeep::Error},
        {"non-standard", [] { throw TOdd{}; }, "unknown Exception: unknown", TMsgKind::Error,
         "Unexpected error encountered:\r\nunknown\r\nPlease contact support", mbOK, mbOK, TBeep::Error},
    };
    // One log for all fourteen passes; each check only asks that the case's line is somewhere in
    // it.
    TLogScope log(TempHome.Root() + "/policy.log");
    for (const TCase& c : cases) {
        for (const bool fromEvent : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (fromEvent ? " from an event handler" : " from a slot"));
            // Cleared before every pass so that the size check counts only this throw's box.
            Messages.Shown.clear();
            if (fromEvent) {
                TThrowingWidget widget;
                widget.Throw = c.Throw;
                QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
                QApplication::sendEvent(&widget, &key);
            } else {
                QAction source;
                // trigger emits synchronously, so the box is already recorded when trigger
                // returns.
                QObject::connect(&source, &QAction::triggered, guarded(c.Throw));
                source.trigger();
            }
            ASSERT_EQ(Messages.Shown.size(), 1u);
            const TMessage& box = Messages.Shown.front();
            EXPECT_EQ(box.Kind, c.Kind);
            EXPECT_EQ(box.Title, "Kelto");
            EXPECT_EQ(box.Text, c.Text);
            EXPECT_EQ(box.Buttons, c.Buttons);
            EXPECT_EQ(box.DefaultButton(), c.Default);
            EXPECT_EQ(box.Beep, c.Beep);
            EXPECT_NE(log.Text().find(c.LogLine), std::string::npos) << log.Text();
        }
    }
}

// The box gets one scripted answer. No must quit the running loop, so exec returns 0; after Yes
// only the 50 ms timer ends it, with 7.
TEST_F(ErrorPolicy, NoOnAFailureEndsTheEventLoopAndYesGoesOn) {
    // Yes first: once the loop was ended, Qt ends every further local loop at
    // once until the application loop runs again.
    for (const int answer : {mbYes, mbNo}) {
        SCOPED_TRACE(answer == mbNo ? "No" : "Yes");
        Messages.Answers = {answer};
        QEventLoop loop;
        QTimer::singleShot(0, guarded([] { throw TKeltoException("Disk full"); }));
        // Only reached when the box did not end the loop.
        QTimer::singleShot(50, &loop, [&loop] { loop.exit(7); });
        EXPECT_EQ(loop.exec(), answer == mbNo ? 0 : 7);
        // Lets pending events settle before the next answer is tried.
        Pump();
    }
}

// A refusal's box offers only OK, yet it is scripted to answer No. The loop must still end only by
// the timer, returning 7.
TEST_F(ErrorPolicy, NoAnswerToARefusalEndsNothing) {
    // Even an answer the box does not offer must not end the program.
    for (const std::function<void()>& refuse : std::initializer_list<std::function<void()>>{
             [] { throw TInputRefused("Unable to find criteria Hemb"); },
             [] { throw TPanelRefused(2, "Unable to find criteria Rs", "Generate"); }}) {
        Messages.Answers = {mbNo};
        QEventLoop loop;
        QTimer::singleShot(0, guarded(refuse));
        QTimer::singleShot(50, &loop, [&loop] { loop.exit(7); });
        EXPECT_EQ(loop.exec(), 7);
        Pump();
    }
}

// Throws on the first paint only, so later repaints add no further boxes. grab() paints at once,
// so the exception is raised inside the paint event, and the box has to come after it returns.
TEST_F(ErrorPolicy, AnExceptionWhilePaintingIsReportedAfterThePaintEvent) {
    struct TThrowingPainter : QWidget {
        void paintEvent(QPaintEvent*) override {
            if (!Thrown) {
                Thrown = true;
                throw std::runtime_error("cannot draw");
            }
        }
        bool Thrown = false;
    } widget;
    widget.resize(50, 50);
    widget.show();
    (void)widget.grab();
    EXPECT_TRUE(widget.Thrown);
    EXPECT_TRUE(Messages.Shown.empty()) << "no box inside the paint event";
    ASSERT_TRUE(WaitFor([&] { return !Messages.Shown.empty(); }));
    EXPECT_EQ(Messages.Shown.front().Text, "Unexpected error encountered:\r\ncannot draw\r\nPlease contact support");
}

// The real box, answered from a timer as a user would.
TEST_F(ErrorPolicy, TheRealMessageBoxShowsTheTextAndAnswersTheButtonPressed) {
    // With no service set, ShowMessage puts up the real QMessageBox; the fake is set back at the
    // end so later tests record again.
    SetMessageService(nullptr);
    std::string shownText;
    // The zero timer fires inside the modal box's own event loop and presses No. If no modal box
    // is active, it does nothing and shownText stays empty.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shownText = box->text().toStdString();
        box->button(QMessageBox::No)->click();
    });
    TMessage message;
    message.Kind = TMsgKind::Warning;
    message.Text = "first line\r\nsecond line";
    message.Buttons = mbYes | mbNo;
    EXPECT_EQ(ShowMessage(message), mbNo);
    // The message's "\r\n" reaches the box as "\n".
    EXPECT_EQ(shownText, "first line\nsecond line");
    SetMessageService(&Messages);
}

} // namespace error_policy_test
} // namespace kelto::test
