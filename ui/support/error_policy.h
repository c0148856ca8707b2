#pragma once
// The application-wide error policy: no exception crosses Qt's frames.
// Every connected slot runs through guarded(); what escapes an event
// handler is caught in TKeltoApplication::notify; both end in
// HandleAppException, which logs the exception and shows its box.

#include <QApplication>

#include <concepts>
#include <exception>
#include <utility>

#include "domain/persistence/busy_wait.h"

namespace kelto::ui {

// Logs "<class> Exception: <message>" and shows the box of the policy; No on
// a TKeltoException ends the event loop with status 0 without closing the
// window (so no page is saved and no backup written).
void HandleAppException(std::exception_ptr error);

// For code that must not open a box where it runs (a paint event): the
// report follows once the current event has returned.
void reportExceptionLater(std::exception_ptr error);

// Wraps fn for a signal connection: whatever fn throws is reported.
template <class F>
auto guarded(F fn) {
    return [fn = std::move(fn)](auto&&... args) mutable requires std::invocable<F&, decltype(args)...> {
        // Each command waits for another program holding the database once.
        const TBusyAction action("the command can go on", TBusyAction::Fresh);
        try {
            fn(std::forward<decltype(args)>(args)...);
        } catch (...) {
            HandleAppException(std::current_exception());
        }
    };
}

// The program's application object: Fusion style, name "Kelto", and the
// last line of the error policy for exceptions thrown by event handlers.
class TKeltoApplication : public QApplication {
public:
    TKeltoApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Fills NumberFormat from the system locale's separators.
void SetNumberFormatFromLocale();

} // namespace kelto::ui
