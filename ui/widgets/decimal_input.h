#pragma once
// Edits that take a decimal number as typed: the rules say what the field
// expects (a minus sign, one separator only); the text is never filtered,
// so the field's check sees and refuses anything else as typed.

class QLineEdit;

namespace kelto::ui {

struct TDecimalInput {
    bool Minus = false;
    // At most one separator, of either kind.
    bool SingleSeparator = false;
};

// Marks edit as a decimal field; what is typed or pasted stays as it is.
void SetDecimalInput(QLineEdit* edit, TDecimalInput rules);

} // namespace kelto::ui
