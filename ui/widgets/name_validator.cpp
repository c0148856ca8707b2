/*
 * Refuses text with an ASCII character that ValidNameChar rejects, or a code unit from 0x80 to
 * 0x9F. All other text is Acceptable.
 */
#include "ui/widgets/name_validator.h"

#include "ui/logic/project/project_names.h"

namespace kelto::ui {

TNameValidator::TNameValidator(QObject* parent) : QValidator(parent) {}

QValidator::State TNameValidator::validate(QString& input, int&) const {
    for (const QChar c : input) {
        const char16_t u = c.unicode();
        // Only code units below 0x80 are checked by ValidNameChar; higher ones are decided by the
        // next check.
        if (u < 0x80 && !ValidNameChar(static_cast<char>(u))) return Invalid;
        if (u >= 0x80 && u < 0xA0) return Invalid; // C1 controls
    }
    return Acceptable;
}

} // namespace kelto::ui
