#include "ui/widgets/plain_text_field.h"

#include <QMimeData>

namespace kelto::ui {

namespace {

// The text a paste or a drop brings; empty when it brings none.
QString OfferedText(const QMimeData* source) { return source && source->hasText() ? source->text() : QString(); }

} // namespace

bool TPlainTextField::canInsertFromMimeData(const QMimeData* source) const { return !OfferedText(source).isEmpty(); }

void TPlainTextField::insertFromMimeData(const QMimeData* source) {
    const QString text = OfferedText(source);
    if (!text.isEmpty()) insertPlainText(text);
}

} // namespace kelto::ui
