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

bool NumbersRead(const TUserMessages& messages, std::initializer_list<TReadNumber> fields) {
    for (const TReadNumber& field : fields)
        if (!field.Value) {
            messages.Refuse(InvalidNumberText(field.Caption));
            return false;
        }
    return true;
}

} // namespace kelto::ui
