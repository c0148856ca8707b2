#include "ui/widgets/decimal_input.h"

#include <QLineEdit>
#include <QValidator>

#include "domain/support/srw_const.h"

namespace kelto::ui {

namespace {

class TDecimalValidator : public QValidator {
public:
    TDecimalValidator(TDecimalInput rules, QObject* parent) : QValidator(parent), FRules(rules) {}

    State validate(QString& input, int& pos) const override {
        const QString decimal = QString::fromStdString(NumberFormat.DecimalSeparator);
        QString kept;
        int keptPos = pos;
        bool separator = false;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            const bool isSeparator = c == u'.' || (!decimal.isEmpty() && decimal.contains(c));
            bool allowed = (c >= u'0' && c <= u'9') || (FRules.Minus && c == u'-');
            if (isSeparator) allowed = !(FRules.SingleSeparator && separator);
            if (allowed) {
                kept += c;
                separator = separator || isSeparator;
            } else if (i < pos) {
                --keptPos;
            }
        }
        input = kept;
        pos = keptPos;
        return Acceptable;
    }

private:
    TDecimalInput FRules;
};

} // namespace

void SetDecimalInput(QLineEdit* edit, TDecimalInput rules) { edit->setValidator(new TDecimalValidator(rules, edit)); }

} // namespace kelto::ui
