#pragma once
// Edit fields that hold measures: values shown in display units, read back
// into internal units, number-only input, and unit labels beside the field.

#include <optional>

#include "domain/support/srw_const.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace kelto::ui {

// Shows FormatMeasure of value (internal units) in edit and remembers value.
void SetControlMeasure(QLineEdit* edit, mcEnum kind, int decimals, bool thousands, double value);
// The edit's number in internal units; 0 for text that is no number. While
// the text is the one SetControlMeasure showed, the value it was given.
double GetControlMeasure(const QLineEdit* edit, mcEnum kind);
// The same, nothing for text that is no number: dialogs check every field
// before they write any.
std::optional<double> ReadControlMeasure(const QLineEdit* edit, mcEnum kind);

// Lets edit take only digits and, unless wholeNumbers, "." and the user's
// decimal and group separators; anything else, typed or pasted, is dropped
// (the minus sign among it).
void SetNumberInput(QLineEdit* edit, bool wholeNumbers);

// The navy unit label of kind beside control (right of it, or centred under
// it with below), made in the control's parent and kept in place when the
// control moves; nothing for mcnop. Every call makes a label.
QLabel* AddMeasureLabel(QWidget* control, mcEnum kind, bool below);
// Deletes every label AddMeasureLabel made anywhere below form.
void RemoveMeasureLabels(QWidget* form);

} // namespace kelto::ui
