#pragma once
// A widget disabled for the length of a scope and enabled again on every
// exit path, so a long command cannot be started twice.

#include <QWidget>

namespace kelto::ui {

class TDisabledWhile {
public:
    explicit TDisabledWhile(QWidget* w) : FWidget(w) { FWidget->setEnabled(false); }
    ~TDisabledWhile() { FWidget->setEnabled(true); }
    TDisabledWhile(const TDisabledWhile&) = delete;
    TDisabledWhile& operator=(const TDisabledWhile&) = delete;

private:
    QWidget* FWidget;
};

} // namespace kelto::ui
