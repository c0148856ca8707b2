/*
 * Gives wall pages their defaults: InitDisplay sets the held wall, Clear drops it, Save has
 * nothing to write, and event() dispatches the page's own posted events, running after-show and
 * shortcut work only while a wall is held.
 */
#include "ui/wall_editor/wall_page.h"

#include <QCoreApplication>

#include "ui/services/message_service.h"

namespace kelto::ui {

TWallPage::TWallPage(QWidget* parent) : QWidget(parent) {}

void TWallPage::InitDisplay(TWall* awall) { FWall = awall; }

// The base page has nothing to write back, so it always reports success.
bool TWallPage::Save(TWall*) { return true; }

void TWallPage::Clear() {
    FWall = nullptr;
    // Dropping the queued events means an after-show or shortcut posted for the previous wall
    // never runs against the next wall this page is given.
    QCoreApplication::removePostedEvents(this, kAfterShowEvent);
    QCoreApplication::removePostedEvents(this, kFrameShortcutEvent);
}

void TWallPage::DefineShortcuts(TShortcutArray& scuts) { scuts.clear(); }

void TWallPage::PostAfterShow() { QCoreApplication::postEvent(this, new QEvent(kAfterShowEvent)); }

void TWallPage::PostPanelInfo(const std::string& text) { QCoreApplication::postEvent(this, new TPanelInfoEvent(text)); }

bool TWallPage::event(QEvent* event) {
    switch (static_cast<int>(event->type())) {
    case kAfterShowEvent:
        // A page holding no wall has nothing to bind or fit.
        if (FWall) AfterShow();
        return true;
    case kFrameShortcutEvent:
        if (FWall) {
            const auto* e = static_cast<TFrameShortcutEvent*>(event);
            ShortcutCommand(e->Code, e->Sender);
        }
        return true;
    case kPanelInfoEvent: {
        TMessage box;
        box.Kind = TMsgKind::Information;
        box.Beep = TBeep::Information;
        box.Text = static_cast<TPanelInfoEvent*>(event)->Text;
        ShowMessage(box);
        return true;
    }
    default: return QWidget::event(event);
    }
}

} // namespace kelto::ui
