/*
 * Turns exceptions thrown while Qt delivers an event into a log line and a message box. When the
 * exception comes from a paint event, the box is put off to a later turn of the event loop. The
 * file also sets up the application's style and name, and takes the number separators from the
 * system locale.
 */
#include "ui/support/error_policy.h"

#include <QLocale>
#include <QStyleFactory>
#include <QTimer>

#include "domain/logging/logging.h"
#include "domain/support/srw_const.h"
#include "ui/logic/exception_report.h"
#include "ui/services/message_service.h"

namespace kelto::ui {

// The exception is logged before the box is shown. The program quits with status 0 only for a
// Failure answered No; any other kind or answer returns and the program goes on.
void HandleAppException(std::exception_ptr error) {
    const TExceptionReport report = DescribeException(error);
    LogMessage(report.LogLine(), 0);
    const int answer = ShowMessage(report.Box());
    if (report.Kind == TExceptionKind::Failure && answer == mbNo) QCoreApplication::exit(0);
}

// A zero-delay single shot runs the handler on a later loop turn, after painting has ended. The
// captured exception_ptr keeps the exception alive until then.
void reportExceptionLater(std::exception_ptr error) {
    QTimer::singleShot(0, QCoreApplication::instance(), [error] { HandleAppException(error); });
}

TKeltoApplication::TKeltoApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setStyle(QStyleFactory::create("Fusion"));
    setApplicationName("Kelto");
}

bool TKeltoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // A box opened while painting repaints, throws again and never ends.
        if (event->type() == QEvent::Paint)
            reportExceptionLater(std::current_exception());
        else
            HandleAppException(std::current_exception());
        // The event is reported as not handled.
        return false;
    }
}

void SetNumberFormatFromLocale() {
    const QLocale locale = QLocale::system();
    NumberFormat.DecimalSeparator = locale.decimalPoint().toStdString();
    NumberFormat.ThousandSeparator = locale.groupSeparator().toStdString();
}

} // namespace kelto::ui
