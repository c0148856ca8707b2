#pragma once
// The protocol every wall page answers, and the base that carries its
// posted events: after show (the page is visible and sized), a routed
// shortcut key (code and sender) and a deferred information text.

#include <QEvent>
#include <QWidget>

#include <string>

#include "domain/support/srw_const.h"

namespace kelto {
class TWall;
}

namespace kelto::ui {

inline constexpr QEvent::Type kAfterShowEvent = static_cast<QEvent::Type>(0x8001);
inline constexpr QEvent::Type kFrameShortcutEvent = static_cast<QEvent::Type>(0x8002);
inline constexpr QEvent::Type kPanelInfoEvent = static_cast<QEvent::Type>(0x83E9);

class TFrameShortcutEvent : public QEvent {
public:
    TFrameShortcutEvent(int code, QObject* sender) : QEvent(kFrameShortcutEvent), Code(code), Sender(sender) {}
    const int Code;
    QObject* const Sender;
};

// Holds its text by value, so each box shows its own.
class TPanelInfoEvent : public QEvent {
public:
    explicit TPanelInfoEvent(std::string text) : QEvent(kPanelInfoEvent), Text(std::move(text)) {}
    const std::string Text;
};

class IWallPage {
public:
    virtual ~IWallPage() = default;
    // Shows awall in the page's controls.
    virtual void InitDisplay(TWall* awall) = 0;
    // Writes the controls back and stores them; true when saved. Pages 0, 1
    // and 3 save the wall passed (none: true); the others the wall they hold.
    virtual bool Save(TWall* awall) = 0;
    // Forgets the wall so that nothing freed is drawn.
    virtual void Clear() = 0;
    // Replaces scuts by the page's keys.
    virtual void DefineShortcuts(TShortcutArray& scuts) = 0;
    // Runs after the page has been shown and sized.
    virtual void AfterShow() = 0;
    // Runs the command bound to code; nothing for a code the page does not know.
    virtual void ShortcutCommand(int code, QObject* sender) = 0;
};

class TWallPage : public QWidget, public IWallPage {
public:
    explicit TWallPage(QWidget* parent = nullptr);

    TWall* Wall() const { return FWall; }

    void InitDisplay(TWall* awall) override;
    bool Save(TWall* awall) override;
    // Forgets the wall and drops the page's pending after-show and shortcut
    // events.
    void Clear() override;
    void DefineShortcuts(TShortcutArray& scuts) override;
    void AfterShow() override {}
    void ShortcutCommand(int, QObject*) override {}

    // Posts the after-show event to the page itself.
    void PostAfterShow();
    // Posts text for an information box once the current event is over.
    void PostPanelInfo(const std::string& text);

protected:
    bool event(QEvent* event) override;

    TWall* FWall = nullptr;
};

} // namespace kelto::ui
