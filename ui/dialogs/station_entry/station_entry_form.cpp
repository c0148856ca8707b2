/*
 * Asks for the centreline and width of a station in metres, the width preset to kStationEntryWidth
 * with two decimals. FPresetWidth keeps the preset as first shown, and both StationEntryRefusal
 * and StationEntryWidth receive it together with the current text. accept keeps the dialog open
 * while the texts are refused, and Execute reads Centre and Width only after OK.
 */
#include "ui/dialogs/station_entry/station_entry_form.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "domain/support/srw_const.h"
#include "ui/logic/stations/station_entry.h"
#include "ui/services/message_service.h"
#include "ui/widgets/decimal_input.h"
#include "ui/widgets/measure_edit.h"
#include "ui/widgets/fixed_dialog.h"

namespace kelto::ui {

TStationEntryForm::TStationEntryForm(int stationType, QWidget* parent) : QDialog(parent) {
    setObjectName("StationEntryForm");
    setWindowTitle(QString::fromStdString(StationEntryCaption(stationType)));
    const int em = fontMetrics().horizontalAdvance('M');
    const QString centreHint = "Enter the centerline. The left and right extents will be calculated";
    const QString widthHint = "The width will be used to calculate the lft and right extents";

    auto* centreLabel = new QLabel("Centerline", this);
    centreLabel->setToolTip(centreHint);
    FCentre = new QLineEdit(this);
    FCentre->setObjectName("CentreEdit");
    FCentre->setToolTip(centreHint);
    auto* widthLabel = new QLabel("Width", this);
    widthLabel->setToolTip(widthHint);
    FWidth = new QLineEdit(this);
    FWidth->setObjectName("WidthEdit");
    FWidth->setToolTip(widthHint);
    // Both edits take decimal text, right-aligned to sit against their unit labels.
    for (QLineEdit* e : {FCentre, FWidth}) {
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(em * 8);
        SetDecimalInput(e, {});
    }
    centreLabel->setBuddy(FCentre);
    widthLabel->setBuddy(FWidth);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(centreLabel, 0, 0);
    grid->addWidget(FCentre, 1, 0);
    grid->addWidget(widthLabel, 2, 0);
    grid->addWidget(FWidth, 3, 0);
    grid->setColumnMinimumWidth(1, em * 3); // the unit labels
    grid->addWidget(buttons, 4, 0, 1, 2);
    MakeFixedDialog(*this);

    AddMeasureLabel(FCentre, mcmeter, false);
    AddMeasureLabel(FWidth, mcmeter, false);
    // The preset goes in through SetControlMeasure, and its text is captured only afterwards, so
    // FPresetWidth holds the formatted preset exactly as the user sees it.
    SetControlMeasure(FWidth, mcmeter, 2, false, kStationEntryWidth);
    FPresetWidth = FWidth->text();
}

double TStationEntryForm::Centre() const { return GetControlMeasure(FCentre, mcmeter); }

double TStationEntryForm::Width() const {
    return StationEntryWidth(FWidth->text().toStdString(), FPresetWidth.toStdString());
}

void TStationEntryForm::accept() {
    if (const auto refusal = StationEntryRefusal(FCentre->text().toStdString(), FWidth->text().toStdString(),
                                                 FPresetWidth.toStdString())) {
        ShowMessage({TMsgKind::Warning, "Kelto", *refusal, mbOK, mbNone, TBeep::Warning});
        // If the centreline parses the fault lies with the width, otherwise with the centreline;
        // its text is selected so the user can type over it.
        QLineEdit* field = ParseDisplayNumber(FCentre->text().toStdString()) ? FWidth : FCentre;
        field->setFocus();
        field->selectAll();
        return;
    }
    QDialog::accept();
}

bool TStationEntryForm::Execute(int stationType, double& centre, double& width, QWidget* parent) {
    // The dialog sits over the parent's top-level window and is destroyed on return; after Cancel
    // centre and width stay untouched.
    TStationEntryForm form(stationType, parent ? parent->window() : nullptr);
    if (form.exec() != QDialog::Accepted) return false;
    centre = form.Centre();
    width = form.Width();
    return true;
}

} // namespace kelto::ui
