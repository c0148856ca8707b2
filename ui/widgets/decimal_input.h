#pragma once
// Edits that take a decimal number as typed: digits, "." and the user's
// decimal separator, optionally a minus sign, optionally one separator only.

class QLineEdit;

namespace kelto::ui {

struct TDecimalInput {
    bool Minus = false;
    // At most one separator, of either kind.
    bool SingleSeparator = false;
};

// Drops every other character, typed or pasted.
void SetDecimalInput(QLineEdit* edit, TDecimalInput rules);

} // namespace kelto::ui
