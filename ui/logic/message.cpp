/*
 * Gives the toolkit-free message box its decisions: which button Enter presses, the displayed form
 * of CR LF text, and names for kinds and beeps. Each function depends only on its arguments.
 */
#include "ui/logic/message.h"

namespace kelto::ui {

int TMessage::DefaultButton() const {
    // Default counts only when it is also among Buttons. For example, Yes|No with Default Cancel
    // falls through to the loop and gives Yes.
    if (Default != mbNone && (Buttons & Default)) return Default;
    for (const int button : {mbOK, mbYes, mbNo, mbCancel})
        if (Buttons & button) return button;
    // Buttons holding none of the four bits, such as 0, still give OK.
    return mbOK;
}

std::string ShownText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly followed by LF is dropped, and a lone CR is kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

const char* KindName(TMsgKind kind) {
    switch (kind) {
    case TMsgKind::Information: return "information";
    case TMsgKind::Warning: return "warning";
    case TMsgKind::Error: return "error";
    case TMsgKind::Question: return "question";
    }
    return "information";
}

const char* BeepName(TBeep beep) {
    switch (beep) {
    case TBeep::None: return "none";
    case TBeep::Information: return "information";
    case TBeep::Warning: return "warning";
    case TBeep::Error: return "error";
    case TBeep::Question: return "question";
    }
    return "none";
}

} // namespace kelto::ui
