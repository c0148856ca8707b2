#pragma once
// A multi-line plain-text field that takes from a paste or a drop only the
// text offered, and nothing when none is offered. The platform's own
// insertion of clipboard data that holds no formats at all (an emptied
// clipboard) ends the program, and would lose the note being typed.

#include <QPlainTextEdit>

class QMimeData;

namespace kelto::ui {

class TPlainTextField : public QPlainTextEdit {
public:
    explicit TPlainTextField(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace kelto::ui
