/*
 * Casts a widget's top-level window to the host; a null widget or any other window gives null.
 */
#include "ui/support/main_window_host.h"

#include <QWidget>

namespace kelto::ui {

IMainWindowHost* MainWindowHost(QWidget* widget) {
    return widget ? dynamic_cast<IMainWindowHost*>(widget->window()) : nullptr;
}

} // namespace kelto::ui
