#pragma once
// What the application-wide error policy says about an exception: the class
// name for the log, the box the user sees and whether the user may go on.

#include <exception>
#include <string>

#include "ui/logic/message.h"

namespace kelto::ui {

// Refused: an engine refused the inputs it was given (TInputRefused); the
// user mends them, so the box informs and nothing offers to end the program.
enum class TExceptionKind { Failure, Warning, Refused, Unexpected };

struct TExceptionReport {
    TExceptionKind Kind = TExceptionKind::Unexpected;
    // "TKeltoException", "TInputRefused", "TKeltoWarning", "EDatabaseError", else the
    // demangled type; "unknown" for a throw of something not derived from
    // std::exception.
    std::string ClassName;
    std::string Message;

    // "<class> Exception: <message>"
    std::string LogLine() const;
    // The box: a failure asks Yes (go on) or No (end the program).
    TMessage Box() const;
};

TExceptionReport DescribeException(std::exception_ptr error);

// The box shown when start-up fails, before any handler exists.
TMessage StartupFailureBox(const std::string& message);

inline constexpr const char* kUnexpectedError = "Unexpected error encountered:\r\n";
inline constexpr const char* kContactSupport = "Please contact support";
inline constexpr const char* kContinueOrExit = "\r\nPress Yes to continue, No to exit";

} // namespace kelto::ui
