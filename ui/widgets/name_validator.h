#pragma once
// Refuses text holding a character that cannot stand in a file name or a
// path (" * / : < > ? \ | and control characters), typed or pasted alike.

#include <QValidator>

namespace kelto::ui {

class TNameValidator : public QValidator {
public:
    explicit TNameValidator(QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
};

} // namespace kelto::ui
