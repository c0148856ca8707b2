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

// Puts back the text SetControlMeasure last showed in edit (the stored
// value after a refused one), as not modified; false when it showed none.
bool ShowStoredAgain(QLineEdit* edit);

// Marks edit as a field for a number (whole numbers with wholeNumbers).
// What is typed or pasted stays as it is: the field's check refuses a text
// that is no number, or a number outside its range, with the field's name,
// and never reads a changed text as another number.
void SetNumberInput(QLineEdit* edit, bool wholeNumbers);

// The navy unit label of kind beside control (right of it, or centred under
// it with below), made in the control's parent and kept in place when the
// control moves; nothing for mcnop. Every call makes a label.
QLabel* AddMeasureLabel(QWidget* control, mcEnum kind, bool below);
// Deletes every label AddMeasureLabel made anywhere below form.
void RemoveMeasureLabels(QWidget* form);

} // namespace kelto::ui
