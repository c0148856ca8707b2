#include "ui/widgets/decimal_input.h"

#include <QLineEdit>

namespace kelto::ui {

void SetDecimalInput(QLineEdit* edit, TDecimalInput) {
    // A filter that dropped what it did not expect would store "-1" as 1 or
    // "1e308" as 1308; the text stays as typed for the field's own check.
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

} // namespace kelto::ui
