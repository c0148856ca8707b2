/*
 * Turns a caught exception into what the user and the log see. DescribeException rethrows it to
 * sort it by type into a kind, a class name and a message. LogLine and Box then render that
 * report, and StartupFailureBox builds the error box that the unexpected kind reuses.
 */
#include "ui/logic/exception_report.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/support/srw_const.h"

namespace kelto::ui {

namespace {

// abi::__cxa_demangle returns a malloc'd buffer, which the unique_ptr frees with std::free; when
// demangling fails (status not 0), the raw type name is returned.
std::string Demangled(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace

std::string TExceptionReport::LogLine() const { return ClassName + " Exception: " + Message; }

TMessage TExceptionReport::Box() const {
    TMessage box;
    switch (Kind) {
    case TExceptionKind::Failure:
        box.Kind = TMsgKind::Warning;
        box.Beep = TBeep::Warning;
        // The text is the fixed lead, then the message, then the Yes/No prompt; Yes is the default
        // button.
        box.Text = std::string(kUnexpectedError) + Message + "\r\n" + kContinueOrExit;
        box.Buttons = mbYes | mbNo;
        box.Default = mbYes;
        break;
    case TExceptionKind::Warning:
        box.Kind = TMsgKind::Information;
        box.Beep = TBeep::Information;
        box.Text = Message;
        break;
    case TExceptionKind::Refused:
        box.Kind = TMsgKind::Information;
        // A refusal is informational in kind but sounds the warning beep.
        box.Beep = TBeep::Warning;
        box.Text = Message;
        break;
    case TExceptionKind::Unexpected:
        // Reuses the start-up box for its error kind and support text, then adds the error beep.
        box = StartupFailureBox(Message);
        box.Beep = TBeep::Error;
        break;
    }
    return box;
}

TExceptionReport DescribeException(std::exception_ptr error) {
    TExceptionReport report;
    try {
        // Handlers are tried in order, so a type caught earlier keeps its kind even where a later
        // handler would also match it.
        std::rethrow_exception(error);
    } catch (const TInputRefused& e) {
        report = {TExceptionKind::Refused, "TInputRefused", e.what()};
    } catch (const TKeltoException& e) {
        report = {TExceptionKind::Failure, "TKeltoException", e.what()};
    } catch (const TKeltoWarning& e) {
        report = {TExceptionKind::Warning, "TKeltoWarning", e.what()};
    } catch (const EDatabaseError& e) {
        report = {TExceptionKind::Unexpected, "EDatabaseError", e.what()};
    } catch (const std::exception& e) {
        report = {TExceptionKind::Unexpected, Demangled(typeid(e)), e.what()};
    } catch (...) {
        report = {TExceptionKind::Unexpected, "unknown", "unknown"};
    }
    return report;
}

TMessage StartupFailureBox(const std::string& message) {
    TMessage box;
    box.Kind = TMsgKind::Error;
    box.Text = std::string(kUnexpectedError) + message + "\r\n" + kContactSupport;
    return box;
}

} // namespace kelto::ui
