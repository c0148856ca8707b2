#pragma once
// The wait cursor for the length of a scope, restored on every exit path.

#include <QApplication>
#include <QCursor>

namespace kelto::ui {

class THourglass {
public:
    THourglass() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~THourglass() { QApplication::restoreOverrideCursor(); }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;
};

} // namespace kelto::ui
