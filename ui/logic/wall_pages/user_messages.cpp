#include "ui/logic/wall_pages/user_messages.h"

namespace kelto::ui {

void TUserMessages::Refuse(std::string text) const {
    TMessage message;
    message.Kind = TMsgKind::Information;
    message.Beep = TBeep::Warning;
    message.Text = std::move(text);
    Show(message);
}

std::string InvalidNumberText(std::string_view caption) {
    return "Please enter a valid number for " + std::string(caption);
}

} // namespace kelto::ui
