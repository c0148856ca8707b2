/*
 * Modal dialog that asks for a one-letter group and a description of up to 80 characters. The
 * group edit's validator upper-cases whatever is typed and refuses anything but a single letter A
 * to Z. Execute builds the dialog, runs it and copies both texts out, trimmed, only when OK is
 * pressed.
 */
#include "ui/dialogs/geo_group_select/geo_group_select_form.h"
#include "ui/widgets/fixed_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace kelto::ui {

namespace {

// One letter, shown upper-cased as typed; anything else is refused.
class TGroupLetterValidator : public QValidator {
public:
    using QValidator::QValidator;
    // The input is upper-cased in place, so a typed "b" shows as "B". An empty text is Acceptable
    // so the field can be cleared. A digit such as "1" is Invalid, and only ASCII A to Z passes.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        if (input.isEmpty()) return Acceptable;
        if (input.size() == 1 && input[0] >= QChar('A') && input[0] <= QChar('Z')) return Acceptable;
        return Invalid;
    }
};

} // namespace

TGeoGroupSelectForm::TGeoGroupSelectForm(QWidget* parent) : QDialog(parent) {
    setObjectName("GeoGroupSelectForm");
    setWindowTitle("Add Panel to Group");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Group", this), 0, 0);
    FGroup = new QLineEdit(this);
    FGroup->setObjectName("GroupEdit");
    // The one-character limit works together with the validator. A pasted "ab" is cut to "a" and
    // then shown as "A".
    FGroup->setMaxLength(1);
    FGroup->setValidator(new TGroupLetterValidator(FGroup));
    FGroup->setFixedWidth(fontMetrics().horizontalAdvance("MMM"));
    grid->addWidget(FGroup, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel("Description", this), 1, 0);
    FDesc = new QLineEdit(this);
    FDesc->setObjectName("DescEdit");
    FDesc->setMaxLength(80);
    FDesc->setMinimumWidth(fontMetrics().horizontalAdvance('X') * 32);
    grid->addWidget(FDesc, 1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelButton");
    grid->addWidget(buttons, 2, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    MakeFixedDialog(*this);
}

bool TGeoGroupSelectForm::Execute(QWidget* owner, std::string& group, std::string& desc) {
    TGeoGroupSelectForm form(owner);
    // Cancel, Escape or closing the window returns false before group or desc are written.
    if (form.exec() != QDialog::Accepted) return false;
    group = form.FGroup->text().trimmed().toStdString();
    desc = form.FDesc->text().trimmed().toStdString();
    return true;
}

} // namespace kelto::ui
