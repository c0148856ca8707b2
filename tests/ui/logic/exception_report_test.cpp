// What the error policy makes of each kind of exception: the log line and
// the box the user sees.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/support/srw_const.h"
#include "ui/logic/exception_report.h"

namespace kelto::test {
namespace exception_report_test {

using namespace kelto::ui;

// Each case pairs one thrown object with the log line and message box DescribeException should
// make of it. Buttons is a bitmask of mb flags, and Default is the button the box reports as its
// default.
struct TCase {
    const char* Name;
    std::exception_ptr Error;
    const char* LogLine;
    TMsgKind Kind;
    const char* Text;
    int Buttons;
    int Default;
    TBeep Beep;
};

// This type does not derive from std::exception, so its message and type name both read "unknown",
// in the log line and in the box text.
struct TOdd {};

TEST(ExceptionReport, EachKindGetsItsBoxBeepAndLogLine) {
    // Only TKeltoException offers Yes/No, so the user can continue or exit. Only TKeltoWarning
    // shows its text alone in an information box. The database, standard and foreign errors all
    // end with the contact-support line.
    const TCase cases[] = {
        {"failure", std::make_exception_ptr(TKeltoException("Disk full")), "TKeltoException Exception: Disk full",
         TMsgKind::Warning, "Unexpected error encountered:\r\nDisk full\r\n\r\nPress Yes to continue, No to exit",
         mbYes | mbNo, mbYes, TBeep::Warning},
        {"warning", std::make_exception_ptr(TKeltoWarning("Nothing to copy")),
         "TKeltoWarning Exception: Nothing to copy", TMsgKind::Information, "Nothing to copy", mbOK, mbOK,
         TBeep::Information},
        {"database", std::make_exception_ptr(EDatabaseError("no such table: Wall")),
         "EDatabaseError Exception: no such table: Wall", TMsgKind::Error,
         "Unexpected error encountered:\r\nno such table: Wall\r\nPlease contact support", mbOK, mbOK, TBeep::Error},
        {"standard", std::make_exception_ptr(std::runtime_error("bad state")),
         "std::runtime_error Exception: bad state", TMsgKind::Error,
         "Unexpected error encountered:\r\nbad state\r\nPlease contact support", mbOK, mbOK, TBeep::Error},
        {"not a std::exception", std::make_exception_ptr(TOdd{}), "unknown Exception: unknown", TMsgKind::Error,
         "Unexpected error encountered:\r\nunknown\r\nPlease contact support", mbOK, mbOK, TBeep::Error},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TExceptionReport report = DescribeException(c.Error);
        EXPECT_EQ(report.LogLine(), c.LogLine);
        const TMessage box = report.Box();
        EXPECT_EQ(box.Kind, c.Kind);
        EXPECT_EQ(box.Title, "Kelto");
        EXPECT_EQ(box.Text, c.Text);
        EXPECT_EQ(box.Buttons, c.Buttons);
        // Default is checked apart from Buttons because the Yes|No box holds two buttons and its
        // default must be Yes.
        EXPECT_EQ(box.DefaultButton(), c.Default);
        EXPECT_EQ(box.Beep, c.Beep);
    }
}

// This box has the same text form as the Error cases above, but TBeep::None replaces their
// TBeep::Error.
TEST(ExceptionReport, StartupFailureIsAPlainErrorBoxWithoutBeep) {
    const TMessage box = StartupFailureBox("Cannot open the database /x/kelto.db: gone");
    EXPECT_EQ(box.Kind, TMsgKind::Error);
    EXPECT_EQ(box.Text,
              "Unexpected error encountered:\r\nCannot open the database /x/kelto.db: gone\r\nPlease contact support");
    EXPECT_EQ(box.Buttons, mbOK);
    EXPECT_EQ(box.Beep, TBeep::None);
}

TEST(Message, ShownTextTurnsEveryCrLfIntoOneLineBreakAndKeepsLoneCarriageReturns) {
    // "\r\n\r\n" becomes "\n\n", so the blank line between the error and the Yes/No prompt is
    // kept.
    EXPECT_EQ(ShownText("a\r\nb\r\n\r\nc"), "a\nb\n\nc");
    EXPECT_EQ(ShownText("a\rb\n"), "a\rb\n");
}

} // namespace exception_report_test
} // namespace kelto::test
