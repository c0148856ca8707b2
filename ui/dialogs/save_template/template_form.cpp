/*
 * Runs in one of two modes fixed at construction. In save mode the constructor fills read-only
 * labels from the current project and the first wall of its active revision, and disables every
 * check box. OK then stores the project under the trimmed name through the template manager. In
 * apply mode the combo lists the stored templates. Picking one parses it into tmprec and shows its
 * parts, with the check boxes set from its mask; OK turns the boxes the user left checked into an
 * item mask and applies the named template to the current project. Both modes reach the project
 * through CurrentProject, which throws a warning when none is open.
 */
#include "ui/dialogs/save_template/template_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "domain/support/srw_const.h"
#include "ui/support/error_policy.h"
#include "ui/logic/message.h"
#include "ui/services/message_service.h"
#include "ui/widgets/plain_text_field.h"

namespace kelto::ui {

namespace {

using TM = TTemplateManager;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Joins the two as "name (supplier)": for example name A and supplier B give "A (B)". Wall units
// and reinforcements in both modes are shown this way.
QString NameAndSupplier(const std::string& name, const std::string& supplier) {
    return Q(name + " (" + supplier + ")");
}

// Boxes start checked. In save mode they stay checked and disabled, which shows every listed
// property as part of the template.
QCheckBox* Check(const char* text, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(true);
    return box;
}

QLabel* ValueLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// Callers get a reference or a thrown TKeltoWarning, never a null. The save-mode constructor and
// OkClick in both modes rely on this.
TProject& CurrentProject() {
    TProject* prj = SRWGlobalData().CurrentProject();
    if (!prj) throw TKeltoWarning("No project is open");
    return *prj;
}

} // namespace

// Each dialog owns a fresh template manager, so SetItems in apply mode affects only this dialog's
// ApplyTemplate call.
TTemplateForm::TTemplateForm(TMode m, QWidget* parent) : QDialog(parent), Mgr(std::make_unique<TM>()), FMode(m) {
    setObjectName("TemplateForm");
    setWindowTitle("Save Template");
    FHintLabel = new QLabel(this);
    FHintLabel->setObjectName("HintLabel");
    FHintLabel->setWordWrap(true);
    FHintLabel->setAlignment(Qt::AlignCenter);
    QFont hint = FHintLabel->font();
    hint.setPointSize(12);
    FHintLabel->setFont(hint);

    FNameEdit = new QLineEdit(this);
    FNameEdit->setObjectName("NameEdit");
    FNameCombo = new QComboBox(this);
    FNameCombo->setObjectName("NameCombo");
    FMethodology = Check("Methodology", "MethodologyCheck", this);
    FMeasure = Check("Measure", "MeasureCheck", this);
    FSeismic = Check("Seismic Analysis", "SeismicCheck", this);
    FWallUnit = Check("Wall Unit", "WallUnitCheck", this);
    FReinforcements = Check("Reinforcements", "ReinforcementsCheck", this);
    FMethodologyLabel = ValueLabel("MethodologyLabel", this);
    FMeasureLabel = ValueLabel("MeasureLabel", this);
    FSeismicLabel = ValueLabel("SeismicLabel", this);
    FWallUnitLabel = ValueLabel("WallUnitLabel", this);
    FGridList = new TPlainTextField(this);
    FGridList->setObjectName("GridList");
    FGridList->setReadOnly(true);
    FGridList->setFrameShape(QFrame::NoFrame);
    FGridList->setBackgroundRole(QPalette::Button);
    // Sized to six text lines, whatever the font.
    FGridList->setFixedHeight(FGridList->fontMetrics().height() * 6);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Template Name", this), 0, 0);
    grid->addWidget(FNameEdit, 0, 1);
    // Edit and combo share cell (0,1); the mode branch below hides the one it does not use.
    grid->addWidget(FNameCombo, 0, 1);
    grid->addWidget(FMethodology, 1, 0);
    grid->addWidget(FMethodologyLabel, 1, 1);
    grid->addWidget(FMeasure, 2, 0);
    grid->addWidget(FMeasureLabel, 2, 1);
    grid->addWidget(FSeismic, 3, 0);
    grid->addWidget(FSeismicLabel, 3, 1);
    grid->addWidget(FWallUnit, 4, 0);
    grid->addWidget(FWallUnitLabel, 4, 1);
    auto* indented = new QHBoxLayout;
    indented->addSpacing(20);
    indented->addWidget(FReinforcements);
    // Indented 20 pixels under Wall Unit. ShowTemplate sets the reinforcements box only inside the
    // wall-unit branch.
    grid->addLayout(indented, 5, 0);
    grid->addWidget(FGridList, 6, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    FOkButton = new QPushButton("OK", this);
    FOkButton->setObjectName("OkButton");
    FOkButton->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CancelButton");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FOkButton);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FHintLabel);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(FOkButton, &QPushButton::clicked, this, guarded([this] { OkClick(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    if (FMode == SaveMode) {
        FNameCombo->hide();
        FHintLabel->setText("All available properties listed below will be saved as part of this template. When the "
                            "template is used, you can choose which properties are to be applied.");
        for (QCheckBox* box : {FMethodology, FMeasure, FSeismic, FWallUnit, FReinforcements}) box->setEnabled(false);
        const TProject& prj = CurrentProject();
        if (prj.Standard()) FMethodologyLabel->setText(Q(prj.Standard()->Description()));
        FMeasureLabel->setText(prj.Imperial() ? "Imperial" : "S.I.");
        const TRevision* rev = prj.ActiveRevision();
        // Only the first wall is shown. With no active revision or no walls, the seismic,
        // wall-unit and reinforcement fields stay empty.
        if (rev && !rev->Walls().empty()) {
            const TWall& wall = *rev->Walls()[0];
            FSeismicLabel->setText(wall.IncludeSeismic() ? "Yes" : "No");
            if (const TWallSRWUnit* unit = wall.WallSRWUnit())
                FWallUnitLabel->setText(NameAndSupplier(unit->Name(), unit->Supplier()));
            QStringList lines;
            for (const auto& r : wall.WallReinforcements()) lines << NameAndSupplier(r->Name(), r->Supplier());
            FGridList->setPlainText(lines.join("\n"));
        }
    } else {
        FNameEdit->hide();
        FHintLabel->setText("You can choose which properties from the selections below are to be applied to the "
                            "new wall. ");
        for (const auto& t : SRWGlobalData().Templates()) FNameCombo->addItem(Q(t->Name()));
        // The index is set to -1 before the signal is connected. No template is chosen and
        // ShowTemplate does not run until the user picks one.
        FNameCombo->setCurrentIndex(-1);
        connect(FNameCombo, &QComboBox::currentIndexChanged, this, guarded([this](int i) { ShowTemplate(i); }));
    }
}

TTemplateForm::~TTemplateForm() = default;

void TTemplateForm::Execute(TMode m) {
    TTemplateForm form(m);
    form.exec();
}

void TTemplateForm::ShowTemplate(int index) {
    // Clears every value first, so a part missing from the new template shows blank rather than
    // the previous template's value.
    for (QLabel* l : {FMethodologyLabel, FMeasureLabel, FSeismicLabel, FWallUnitLabel}) l->clear();
    FGridList->clear();
    if (index < 0) return;
    // The template is looked up by the combo's text, not by its position in the global list.
    tmprec = Mgr->ParseTemplate(FNameCombo->itemText(index).toStdString());
    TSRWGlobalData& data = SRWGlobalData();
    // True when the item's bit is set in the parsed mask.
    const auto has = [this](TM::TTemplateEnum item) { return (tmprec.Mask & TM::Bit(item)) != 0; };
    FMethodology->setChecked(has(TM::Methodology));
    if (has(TM::Methodology))
        for (const auto& s : data.Standards())
            if (s->OID() == tmprec.MethodologyID) FMethodologyLabel->setText(Q(s->Description()));
    FMeasure->setChecked(has(TM::Measure));
    if (has(TM::Measure)) FMeasureLabel->setText(tmprec.Imperial ? "Imperial" : "S.I.");
    FSeismic->setChecked(has(TM::Seismic));
    if (has(TM::Seismic)) FSeismicLabel->setText(tmprec.Seismic ? "Yes" : "No");
    FWallUnit->setChecked(has(TM::WallUnit));
    // Reinforcements are read only with the wall unit. When the wall-unit bit is clear, the
    // reinforcement box keeps whatever state it had and the list stays empty.
    if (has(TM::WallUnit)) {
        for (const auto& u : data.SRWUnits())
            if (u->OID() == tmprec.WallUnitID) FWallUnitLabel->setText(NameAndSupplier(u->Name(), u->Supplier()));
        FReinforcements->setChecked(has(TM::Reinforcement));
        QStringList lines;
        // Each stored OID is matched against the catalogue in the template's order. OIDs with no
        // catalogue entry add no line.
        for (const std::string& oid : tmprec.Reinforcements)
            for (const auto& r : data.Reinforcements())
                if (r->OID() == oid) lines << NameAndSupplier(r->Name(), r->Supplier());
        FGridList->setPlainText(lines.join("\n"));
    }
}

void TTemplateForm::OkClick() {
    if (FMode == SaveMode) {
        // The trimmed name is written back, so the edit shows exactly the name that will be saved.
        const QString name = FNameEdit->text().trimmed();
        FNameEdit->setText(name);
        // Throwing skips accept() below, so the dialog stays open for another try.
        if (name.isEmpty()) throw TKeltoWarning("Please enter a name for the template");
        // Names compare exactly as std::string. Only the first match prompts; answering anything
        // but Yes returns with the dialog still open.
        for (const auto& t : SRWGlobalData().Templates()) {
            if (t->Name() != name.toStdString()) continue;
            TMessage ask;
            ask.Kind = TMsgKind::Warning;
            ask.Beep = TBeep::Warning;
            ask.Text = "Will overwrite existing template with this name. Proceed?";
            ask.Buttons = mbYes | mbNo;
            if (ShowMessage(ask) != mbYes) return;
            break;
        }
        Mgr->SaveTemplate(name.toStdString(), CurrentProject());
    } else {
        // The mask is built only from the boxes, so an unchecked box keeps that part out even when
        // the template holds it.
        TM::TTemplateItems items = 0;
        if (FMethodology->isChecked()) items |= TM::Bit(TM::Methodology);
        if (FMeasure->isChecked()) items |= TM::Bit(TM::Measure);
        if (FWallUnit->isChecked()) items |= TM::Bit(TM::WallUnit);
        if (FReinforcements->isChecked()) items |= TM::Bit(TM::Reinforcement);
        if (FSeismic->isChecked()) items |= TM::Bit(TM::Seismic);
        Mgr->SetItems(items);
        Mgr->ApplyTemplate(FNameCombo->currentText().toStdString(), CurrentProject());
    }
    // Reached only when nothing threw and the overwrite was not declined.
    accept();
}

} // namespace kelto::ui
