#pragma once
// A message box as the program asks for it, free of any toolkit, so the
// texts, buttons and beeps can be decided and checked without a display.

#include <string>

namespace kelto::ui {

enum class TMsgKind { Information, Warning, Error, Question };

// The system sound played before a box; None plays nothing.
enum class TBeep { None, Information, Warning, Error, Question };

enum TMsgButton : int { mbNone = 0, mbOK = 1, mbYes = 2, mbNo = 4, mbCancel = 8 };

struct TMessage {
    TMsgKind Kind = TMsgKind::Information;
    // "Kelto" where the program names no title.
    std::string Title = "Kelto";
    // Line breaks are kept as the program writes them ("\r\n").
    std::string Text;
    int Buttons = mbOK;
    // The button Enter presses; mbNone takes the first of Buttons.
    int Default = mbNone;
    TBeep Beep = TBeep::None;
    bool StayOnTop = false;

    // The default button actually used: Default, or the first of Buttons in
    // the order OK, Yes, No, Cancel.
    int DefaultButton() const;
};

// The text as shown on screen: every "\r\n" becomes "\n".
std::string ShownText(const std::string& text);

// "information", "warning", "error", "question": for logs and test output.
const char* KindName(TMsgKind kind);
const char* BeepName(TBeep beep);

} // namespace kelto::ui
