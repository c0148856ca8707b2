/*
 * Maintains the soil catalogue held in SRWGlobalData. A sorted tree of codes and descriptions sits
 * on the left; edit fields and buttons sit on the right. Selecting a row sets FSoil and shows its
 * texts. Typing moves FMachine to Edited, and New fills default texts. TFillingControls raises
 * FFilling while code writes the fields, so FieldChanged ignores those writes. Save checks the
 * texts, then the values, before adding, applying and storing. Delete refuses a soil used as a
 * default, asks, deletes from the store, then removes it from the catalogue. Both end in ShowList,
 * which rebuilds the tree and reselects FSoil.
 */
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/dialogs/soil_maint/soil_maint_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "domain/catalogue/input_ranges.h"
#include "domain/catalogue/soil.h"
#include "domain/persistence/catalogue_store.h"
#include "domain/srw_global_data.h"
#include "ui/support/error_policy.h"
#include "ui/dialogs/system_defaults/system_defaults_form.h"
#include "ui/logic/catalogue/soil_edit.h"
#include "ui/services/message_service.h"
#include "ui/support/filling_controls.h"
#include "ui/widgets/catalogue_list.h"
#include "ui/widgets/maint_buttons.h"
#include "ui/widgets/measure_edit.h"

namespace kelto::ui {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QLineEdit* e) { return e->text().toStdString(); }
} // namespace

TSoilMaintForm::TSoilMaintForm(QWidget* parent) : QDialog(parent) {
    setObjectName("SoilMaintForm");
    setWindowTitle("Soil Maintenance");
    auto* top = new QHBoxLayout(this);

    FList = new QTreeWidget(this);
    FList->setObjectName("ListView");
    FList->setHeaderLabels({"Code", "Description"});
    FList->setRootIsDecorated(false);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The code column is ten 'X' widths wide.
    FList->setColumnWidth(0, fontMetrics().horizontalAdvance('X') * 10);
    // Wide enough for the catalogue's longest descriptions beside their codes.
    FList->setMinimumWidth(fontMetrics().horizontalAdvance('X') * 52);
    top->addWidget(FList, 1);

    auto* right = new QVBoxLayout;
    top->addLayout(right);
    FEditPanel = new QWidget(this);
    FEditPanel->setObjectName("EditPanel");
    auto* grid = new QGridLayout(FEditPanel);
    grid->setColumnMinimumWidth(1, fontMetrics().horizontalAdvance('X') * 22);
    // The unit column fits "kN/m³ " plus an eight-pixel margin, the widest unit label beside these
    // fields.
    grid->setColumnMinimumWidth(2, fontMetrics().horizontalAdvance("kN/m³ ") + 8);
    // Every field is parented to FEditPanel, so SetButtons can enable or disable them all at once
    // through the panel.
    FCode = AddField(grid, 0, "Code", "CodeEdit");
    FDesc = AddField(grid, 1, "Description", "DescEdit");
    // No unit beside the description: it takes that column's width too.
    grid->addWidget(FDesc, 1, 1, 1, 2);
    FAngle = AddField(grid, 2, "Friction Angle", "AngleEdit");
    FFactor = AddField(grid, 3, "Friction Factor", "FactorEdit");
    FWeight = AddField(grid, 4, "Unit Weight", "WeightEdit");
    FCohesion = AddField(grid, 5, "Cohesion", "CohesionEdit");
    FBSCohesion = AddField(grid, 6, "Undrained Coh.", "BSCohesionEdit");
    FBSCohesion->setToolTip("British Standard");
    SetNumberInput(FAngle, true);
    for (QLineEdit* e : {FAngle, FFactor, FWeight, FCohesion, FBSCohesion}) e->setAlignment(Qt::AlignRight);
    for (QLineEdit* e : {FFactor, FWeight, FCohesion, FBSCohesion}) SetNumberInput(e, false);
    grid->setRowStretch(7, 1);
    right->addWidget(FEditPanel);

    auto* buttons = new QGridLayout;
    MakeEditButtons(this, FNew, FSave, FCancel, FDelete);
    auto* defaults = MaintButton(this, "Set Soil Defaults", "DefaultsButton");
    auto* close = MaintButton(this, "Close", "CloseButton");
    buttons->addWidget(FNew, 0, 0);
    buttons->addWidget(FSave, 0, 1);
    buttons->addWidget(FCancel, 1, 0);
    buttons->addWidget(FDelete, 1, 1);
    buttons->addWidget(defaults, 2, 0, 1, 2);
    buttons->addWidget(close, 3, 0, 1, 2);
    right->addLayout(buttons);
    right->addStretch(1);

    connect(FNew, &QPushButton::clicked, this, guarded([this] { NewClick(); }));
    connect(FSave, &QPushButton::clicked, this, guarded([this] { SaveClick(); }));
    connect(FCancel, &QPushButton::clicked, this, guarded([this] { CancelClick(); }));
    connect(FDelete, &QPushButton::clicked, this, guarded([this] { DeleteClick(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(defaults, &QPushButton::clicked, this, guarded([this] {
                TSystemDefaultsForm form(this);
                form.exec();
            }));
    connect(FList, &QTreeWidget::currentItemChanged, this,
            guarded([this](QTreeWidgetItem* item, QTreeWidgetItem*) { SelectItem(item); }));
    // Every edit, code and description included, marks the form as edited on any user change.
    for (QLineEdit* e : {FCode, FDesc, FAngle, FFactor, FWeight, FCohesion, FBSCohesion})
        connect(e, &QLineEdit::textChanged, this, guarded([this](const QString&) { FieldChanged(); }));

    AddMeasureLabel(FAngle, mcdeg, false);
    AddMeasureLabel(FWeight, mcper3, false);
    AddMeasureLabel(FCohesion, mcper2, false);
    AddMeasureLabel(FBSCohesion, mcper2, false);
    setTabOrder(FCode, FDesc);
    // Runs last, after the buttons and signals exist, so the first selection also sets the
    // buttons.
    ShowList();
}

// The caption goes in column 0 and the edit in column 1; column 2 is left for the unit label.
QLineEdit* TSoilMaintForm::AddField(QGridLayout* grid, int row, const char* label, const char* name) {
    auto* edit = new QLineEdit(FEditPanel);
    edit->setObjectName(name);
    auto* caption = new QLabel(label, FEditPanel);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

void TSoilMaintForm::ShowList() {
    auto& soils = SRWGlobalData().Soils();
    {
        // With signals blocked, clearing and refilling does not call SelectItem on a half-built
        // tree.
        const QSignalBlocker blocker(FList);
        // Row objects are cleared before the items go, so no row keeps a soil pointer past the
        // rebuild.
        ClearRowObjects(FList);
        FList->clear();
        for (const auto& soil : soils) {
            auto* item = new QTreeWidgetItem(FList, {Q(soil->Code()), Q(soil->Description())});
            SetRowObject(item, soil.get());
        }
        FList->sortItems(0, Qt::AscendingOrder);
    }
    // The row is selected quietly, so SelectItem is called here by hand. This also returns the
    // buttons to Browse.
    SelectItem(SelectRowQuietly(FList, FSoil));
}

void TSoilMaintForm::SelectItem(QTreeWidgetItem* item) {
    FSoil = RowObject<TSoil>(item);
    ShowSoil();
    // Any selection returns to Browse, and the fields show the stored soil, not text typed before.
    SetButtons(TEditState::Browse);
}

void TSoilMaintForm::ShowSoil() {
    // The undrained cohesion field's current text is passed along with the soil.
    ShowTexts(SoilTexts(FSoil, S(FBSCohesion)));
    FDesc->setCursorPosition(0);
}

void TSoilMaintForm::ShowTexts(const TSoilTexts& t) {
    // While filling is alive, FFilling is raised, so the setText calls below do not mark the form
    // as edited.
    TFillingControls filling(FFilling);
    FCode->setText(Q(t.Code));
    FDesc->setText(Q(t.Description));
    FAngle->setText(Q(t.Angle));
    FFactor->setText(Q(t.Factor));
    FWeight->setText(Q(t.Weight));
    FCohesion->setText(Q(t.Cohesion));
    FBSCohesion->setText(Q(t.BSCohesion));
}

void TSoilMaintForm::SetButtons(TEditState state) {
    // FMachine is told whether the list is empty and whether a soil is selected; its answer sets
    // each button and the edit panel.
    const TCatalogueButtons b = FMachine.Enter(state, {FList->topLevelItemCount() == 0, FSoil != nullptr, false});
    FNew->setEnabled(b.New);
    FSave->setEnabled(b.Save);
    FCancel->setEnabled(b.Cancel);
    FDelete->setEnabled(b.Delete);
    FEditPanel->setEnabled(b.Panel);
}

void TSoilMaintForm::FieldChanged() {
    // Writes made by code while filling are not edits.
    if (FFilling) return;
    SetButtons(TEditState::Edited);
}

void TSoilMaintForm::NewClick() {
    // IsNew is set before SetButtons. FSoil is kept, so Cancel can show it again.
    FMachine.IsNew = true;
    ShowTexts(NewSoilTexts());
    SetButtons(TEditState::New);
    FCode->setFocus();
}

void TSoilMaintForm::SaveClick() {
    // Every field is read before the soil is touched, so a bad one leaves
    // the catalogue soil as it was.
    const TSoilTexts texts{S(FCode), S(FDesc), S(FAngle), S(FFactor), S(FWeight), S(FCohesion), S(FBSCohesion)};
    // The first check is on the raw texts; the soil and catalogue stay untouched on refusal.
    if (const auto refusal = SoilTextsRefusal(texts)) {
        ShowMessage({TMsgKind::Warning, "Kelto", refusal->Text, mbOK, mbNone, TBeep::Warning});
        // What the field holds comes back, and the user types again there.
        const TSoilTexts stored = FMachine.IsNew || !FSoil ? NewSoilTexts() : SoilTexts(FSoil, S(FBSCohesion));
        // Only numeric fields are listed. A refusal of the code or description restores nothing
        // and moves no focus.
        const std::pair<std::string TSoilTexts::*, QLineEdit*> edits[] = {{&TSoilTexts::Angle, FAngle},
                                                                          {&TSoilTexts::Factor, FFactor},
                                                                          {&TSoilTexts::Weight, FWeight},
                                                                          {&TSoilTexts::Cohesion, FCohesion},
                                                                          {&TSoilTexts::BSCohesion, FBSCohesion}};
        for (const auto& [field, edit] : edits)
            if (field == refusal->Field) {
                {
                    TFillingControls filling(FFilling);
                    // The inner scope ends the filling guard before focus moves.
                    edit->setText(Q(stored.*field));
                }
                edit->setFocus();
            }
        return;
    }
    const TSoilValues values = ReadSoilTexts(texts);
    // When editing, FSoil is excluded so it is not compared with itself. For a new soil every
    // catalogue soil counts.
    if (const auto refusal = SoilRefusal(values, SRWGlobalData().Soils(), FMachine.IsNew ? nullptr : FSoil)) {
        ShowMessage({TMsgKind::Warning, "Kelto", *refusal, mbOK, mbNone, TBeep::Warning});
        // A weight or angle no soil can have goes back to what the soil holds.
        const TSoilTexts stored = FMachine.IsNew || !FSoil ? NewSoilTexts() : SoilTexts(FSoil, S(FBSCohesion));
        TFillingControls filling(FFilling);
        // Only an unsound angle or unit weight is put back; other fields keep what the user typed.
        if (!SoundFrictionAngle(values.FrictionAngle)) FAngle->setText(Q(stored.Angle));
        if (!SoundSoilUnitWeight(values.UnitWeight)) FWeight->setText(Q(stored.Weight));
        return;
    }
    // A new soil enters the catalogue before its values are applied and stored.
    if (FMachine.IsNew || !FSoil) FSoil = SRWGlobalData().Soils().Add(std::make_unique<TSoil>());
    ApplySoilValues(*FSoil, values);
    if (const std::exception_ptr failure = StoreOrDropNew(SRWGlobalData().Soils(), FSoil)) {
        // On failure the list is still rebuilt before the message, so it shows the catalogue as it
        // now stands.
        FMachine.IsNew = false;
        ShowList();
        ShowMessage(NotSavedBox("the soil \"" + values.Code + "\"", failure));
        return;
    }
    FMachine.IsNew = false;
    ShowList();
}

void TSoilMaintForm::CancelClick() {
    FMachine.IsNew = false;
    ShowSoil();
    SetButtons(TEditState::Browse);
}

void TSoilMaintForm::DeleteClick() {
    if (!FSoil) return;
    auto& global = SRWGlobalData();
    // A soil used by the default soils is refused before the question is asked.
    if (DefaultSoilUsing(global.DefaultSoils(), FSoil)) {
        ShowMessage(
            {TMsgKind::Information, "Kelto", DefaultSoilRefusal(FSoil->Code()), mbOK, mbNone, TBeep::Information});
        return;
    }
    const TMessage question{TMsgKind::Question, "Confirm", DeleteSoilQuestion(FSoil->Code()),
                            mbYes | mbNo,       mbNone,    TBeep::Question};
    if (ShowMessage(question) != mbYes) return;
    // The code is copied before ShowList, because the message is built after the list is rebuilt.
    if (const std::exception_ptr failure = DeleteOrKeep(*FSoil)) {
        const std::string code = FSoil->Code();
        ShowList();
        ShowMessage(NotDeletedBox("the soil \"" + code + "\"", failure));
        return;
    }
    // The row's pointer is cleared before the soil leaves the catalogue, so the tree never holds
    // it afterwards.
    if (QTreeWidgetItem* row = FindRowOf(FList, FSoil)) SetRowObject(row, nullptr);
    global.Soils().Remove(FSoil);
    FSoil = nullptr;
    ShowList();
}

// Closing by Escape or the window goes through CancelOrClose with the Cancel button instead of
// rejecting directly.
void TSoilMaintForm::reject() { CancelOrClose(*this, FCancel); }

} // namespace kelto::ui
