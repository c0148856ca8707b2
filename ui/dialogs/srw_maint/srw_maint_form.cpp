/*
 * Lists the facing units of the global catalogue for the supplier picked in the combo, shows the
 * selected unit's texts in a grid of numeric edits, and draws its outline in a TUnitOutline.
 * kFields builds that grid, and kTextFields ties each edit to a TSRWUnitTexts member so ShowTexts
 * and the Save refusal path can walk the same mapping. Every edit calls FieldChanged, which moves
 * FMachine to Edited and recomputes the read-only unit weight. SetButtons hands FMachine the list
 * and selection facts and applies the flags it returns. SaveClick validates, adds new units under
 * the user-defined supplier, applies the texts, clamps the layer separation, stores the unit and
 * rebuilds the list.
 */
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/dialogs/srw_maint/srw_maint_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "domain/catalogue/srw_panel.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/persistence/catalogue_store.h"
#include "domain/srw_global_data.h"
#include "ui/support/error_policy.h"
#include "ui/services/message_service.h"
#include "ui/support/filling_controls.h"
#include "ui/widgets/catalogue_list.h"
#include "ui/widgets/maint_buttons.h"
#include "ui/widgets/measure_edit.h"

namespace kelto::ui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// One edit of the grid: Row and Column place it, a null Label means it shares the label of the
// entry before it on that row, Kind decides through Labelled whether a unit label goes beside it,
// and Whole is passed to SetNumberInput.
struct TFieldSpec {
    const char* Name;
    const char* Label;
    int Row;
    int Column;
    mcEnum Kind;
    bool Whole;
};

// Row and column of the grid of label and fields (widths share one row).
constexpr TFieldSpec kFields[] = {
    {"HeightEdit", "Face Height", 1, 1, mcmm, false},
    {"ShortHeightEdit", "Short Height", 2, 1, mcmm, false},
    {"CopingHeightEdit", "Coping Height", 3, 1, mcmm, false},
    {"WidthEdit", "Face Widths (only 1st required)", 4, 1, mcmm, false},
    {"Width2Edit", nullptr, 4, 2, mcmm, false},
    {"Width3Edit", nullptr, 4, 3, mcmm, false},
    {"RatioEdit", "Width Ratios (Quantity Reporting)", 5, 1, mcnop, true},
    {"Ratio2Edit", nullptr, 5, 2, mcnop, true},
    {"Ratio3Edit", nullptr, 5, 3, mcnop, true},
    {"DepthEdit", "Depth - front to back", 7, 1, mcmm, false},
    {"MassEdit", "SRW Mass *", 8, 1, mcwgt, false},
    {"WeightEdit", "Unit Weight", 9, 1, mcper3, false},
    {"HollowPCEdit", "% Hollow Core", 10, 1, mcnop, false},
    {"BatterEdit", "Facia Batter", 11, 1, mcdeg, false},
    {"CoGEdit", "Center of Gravity", 12, 1, mcmm, false},
    {"ShearEdit", "Initial Shear Capacity", 13, 1, mcper, false},
    {"MaxShearEdit", "Max. Shear Capacity", 14, 1, mcper, false},
    {"ShearAngleEdit", "Apparent Shear Angle", 15, 1, mcdeg, false},
    {"MaxLayerSepEdit", "Max. Reinforcement Separation", 16, 1, mcnop, true},
};

// Which edit shows which text of a unit.
constexpr std::pair<const char*, std::string TSRWUnitTexts::*> kTextFields[] = {
    {"HeightEdit", &TSRWUnitTexts::Height},
    {"ShortHeightEdit", &TSRWUnitTexts::ShortHeight},
    {"CopingHeightEdit", &TSRWUnitTexts::CopingHeight},
    {"WidthEdit", &TSRWUnitTexts::Width},
    {"Width2Edit", &TSRWUnitTexts::Width2},
    {"Width3Edit", &TSRWUnitTexts::Width3},
    {"RatioEdit", &TSRWUnitTexts::Ratio},
    {"Ratio2Edit", &TSRWUnitTexts::Ratio2},
    {"Ratio3Edit", &TSRWUnitTexts::Ratio3},
    {"DepthEdit", &TSRWUnitTexts::Depth},
    {"MassEdit", &TSRWUnitTexts::Mass},
    {"WeightEdit", &TSRWUnitTexts::Weight},
    {"HollowPCEdit", &TSRWUnitTexts::HollowCore},
    {"BatterEdit", &TSRWUnitTexts::Batter},
    {"CoGEdit", &TSRWUnitTexts::CenterOfGravity},
    {"ShearEdit", &TSRWUnitTexts::Shear},
    {"MaxShearEdit", &TSRWUnitTexts::MaxShear},
    {"ShearAngleEdit", &TSRWUnitTexts::ShearAngle},
    {"MaxLayerSepEdit", &TSRWUnitTexts::MaxSeparation}};

// Every measured field has its unit beside it; the three widths share
// one, after the third.
bool Labelled(const TFieldSpec& f) {
    // For example "WidthEdit" (mcmm) gives false, "Width3Edit" (mcmm) gives true so the single
    // unit label sits after the third width, and "RatioEdit" (mcnop) gives false because ratios
    // have no unit.
    const std::string name = f.Name;
    return f.Kind != mcnop && name != "WidthEdit" && name != "Width2Edit";
}

} // namespace

TUnitOutline::TUnitOutline(QWidget* parent) : QWidget(parent) {
    setObjectName("PaintBox");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

// A square 24 character widths on each side, the same width the constructor gives the list above
// it.
QSize TUnitOutline::sizeHint() const {
    const int x = fontMetrics().horizontalAdvance('X');
    return {x * 24, x * 24};
}

// Only the pointers are kept; DeleteClick clears them here before the unit is removed from the
// catalogue, so a repaint never reads a removed unit.
void TUnitOutline::SetUnit(const TSRWUnit* unit, const TBaseSRWPanel* panel) {
    FUnit = unit;
    FPanel = panel;
    update();
}

void TUnitOutline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The painter is made first, so with no unit the widget still shows its white background and
    // nothing else.
    if (!FUnit) return;
    // Logical units of 0.1 mm on the screen, y counting upward.
    const double dpi = logicalDpiX();
    // There are 254 tenths of a millimetre in an inch, so this is device pixels per 0.1 mm; at 96
    // dpi it is about 0.378, and a 240-pixel-wide box gives W of about 635 logical units.
    const double toDevice = dpi / 254.0;
    const int W = static_cast<int>(width() / toDevice);
    // Negative because the transform below flips y: the widget spans logical y from 0 at the top
    // down to H at the bottom.
    const int H = -static_cast<int>(height() / toDevice);
    const auto placement = PlaceOutline(W, H, FUnit->Depth(), FUnit->Height());
    // When PlaceOutline gives no placement for this depth and height, the box stays empty.
    if (!placement) return;
    std::vector<TPoint> points;
    // Every call in this dialog passes no panel, so here the unit's own Normal outline is drawn.
    if (FPanel)
        TSRWPanel::PolyPoints(*FPanel, placement->Scale, placement->Scale, placement->Origin, points, false);
    else
        TSRWUnit::PolyPoints(*FUnit, TSRWUnit::PolyType::Normal, placement->Scale, placement->Scale, placement->Origin,
                             points, false);
    QPolygon polygon;
    for (const TPoint& p : points) polygon << QPoint(p.X, p.Y);
    // Maps the 0.1 mm logical units to pixels and flips y, matching the negative H handed to
    // PlaceOutline.
    painter.setTransform(QTransform::fromScale(toDevice, -toDevice));
    painter.setPen(Qt::black);
    painter.setBrush(QColor(192, 192, 192));
    painter.drawPolygon(polygon);
}

TSRWMaintForm::TSRWMaintForm(QWidget* parent) : QDialog(parent) {
    setObjectName("SRWMaintForm");
    setWindowTitle("Facing Unit Maintenance");
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    left->addWidget(new QLabel("Licensors", this));
    FSupplier = new QComboBox(this);
    FSupplier->setObjectName("SRWSupplierCombo");
    left->addWidget(FSupplier);
    FList = new QTreeWidget(this);
    FList->setObjectName("ListView");
    FList->setHeaderLabels({"Name"});
    FList->setRootIsDecorated(false);
    // The same 24 character widths as the outline's size hint, so list and drawing line up.
    FList->setMinimumWidth(fontMetrics().horizontalAdvance('X') * 24);
    left->addWidget(FList, 1);
    FPaint = new TUnitOutline(this);
    left->addWidget(FPaint);

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    FEditPanel = new QWidget(this);
    FEditPanel->setObjectName("EditPanel");
    auto* grid = new QGridLayout(FEditPanel);
    // Column 4, right of the third width column, is kept wide enough for the longest unit text.
    const int unitWidth = fontMetrics().horizontalAdvance("kN/m³ ") + 8;
    grid->setColumnMinimumWidth(4, unitWidth);
    grid->addWidget(new QLabel("Name", FEditPanel), 0, 0);
    FName = new QLineEdit(FEditPanel);
    FName->setObjectName("NameEdit");
    grid->addWidget(FName, 0, 1, 1, 3);
    for (const TFieldSpec& f : kFields) {
        if (f.Label) grid->addWidget(new QLabel(f.Label, FEditPanel), f.Row, 0);
        QLineEdit* edit = AddField(grid, f.Row, f.Column, f.Name, f.Kind, f.Whole);
        // Rows 4 and 5 hold the three widths and three ratios; each of the six gets the same tip.
        if (f.Row == 4 || f.Row == 5)
            edit->setToolTip(
                "Up to 3 widths may be entered. Enter from largest to smallest. Zero means not applicable.");
    }
    // MaxLayerSepEdit is mcnop and gets no measure label, so this text gives its unit.
    grid->addWidget(new QLabel("courses", FEditPanel), 16, 2);
    FFullOnBase = new QCheckBox("Full Width on Base Course", FEditPanel);
    FFullOnBase->setObjectName("FullOnBaseEdit");
    // Row 6 is the one kFields leaves free between the ratios and the depth.
    grid->addWidget(FFullOnBase, 6, 1, 1, 3);
    // The unit weight is computed, not typed: read-only, unfocusable, tinted, and left out of the
    // textChanged connections below so the setText in FieldChanged does not call FieldChanged
    // again.
    QLineEdit* weight = FFields.at("WeightEdit");
    weight->setReadOnly(true);
    weight->setFocusPolicy(Qt::NoFocus);
    QPalette p = weight->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
    weight->setPalette(p);
    grid->addWidget(new QLabel("* Includes infill if applicable", FEditPanel), 17, 0, 1, 4);
    grid->setRowStretch(18, 1);
    right->addWidget(FEditPanel);

    auto* buttons = new QHBoxLayout;
    MakeEditButtons(this, FNew, FSave, FCancel, FDelete);
    for (QPushButton* b : {FNew, FSave, FCancel, FDelete}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* close = MaintButton(this, "Close", "CloseButton");
    buttons->addWidget(close);
    right->addLayout(buttons);

    connect(FNew, &QPushButton::clicked, this, guarded([this] { NewClick(); }));
    connect(FSave, &QPushButton::clicked, this, guarded([this] { SaveClick(); }));
    connect(FCancel, &QPushButton::clicked, this, guarded([this] { CancelClick(); }));
    connect(FDelete, &QPushButton::clicked, this, guarded([this] { DeleteClick(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // activated fires only for the user's choice; ChooseSupplier then sets the index itself with
    // signals blocked.
    connect(FSupplier, &QComboBox::activated, this, guarded([this](int index) { ChooseSupplier(index); }));
    connect(FList, &QTreeWidget::currentItemChanged, this,
            guarded([this](QTreeWidgetItem* item, QTreeWidgetItem*) { SelectItem(item); }));
    connect(FName, &QLineEdit::textChanged, this, guarded([this](const QString&) { FieldChanged(); }));
    connect(FFullOnBase, &QCheckBox::toggled, this, guarded([this](bool) { FieldChanged(); }));
    for (const auto& [name, edit] : FFields)
        if (edit != weight)
            connect(edit, &QLineEdit::textChanged, this, guarded([this](const QString&) { FieldChanged(); }));

    for (const TFieldSpec& f : kFields)
        if (Labelled(f)) AddMeasureLabel(FFields.at(f.Name), f.Kind, false);
    // Each distinct supplier name goes in once, in catalogue order; the exact, case-sensitive
    // match keeps names differing only in case apart.
    for (const auto& unit : SRWGlobalData().SRWUnits())
        if (FSupplier->findText(Q(unit->Supplier()), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            FSupplier->addItem(Q(unit->Supplier()));
    // No supplier is chosen at first, so the list stays empty and the fields blank until one is.
    FSupplier->setCurrentIndex(-1);
    ShowTexts(SRWUnitTexts(nullptr));
    SetButtons(TEditState::Browse);
}

// The kind is not used here; labels come from Labelled in the constructor. Registering the edit in
// FFields by name is what lets ShowTexts, ReadTexts, FieldChanged and Field find it with at(),
// which throws std::out_of_range for any name never added.
QLineEdit* TSRWMaintForm::AddField(QGridLayout* grid, int row, int column, const char* name, mcEnum, bool whole) {
    auto* edit = new QLineEdit(FEditPanel);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    // Room for a shear capacity in lb/ft (60 kN/m is 4,111.307) beside
    // the unit labels.
    edit->setMinimumWidth(fontMetrics().horizontalAdvance("00000.000") + 12);
    edit->setMaximumWidth(fontMetrics().horizontalAdvance('0') * 11);
    SetNumberInput(edit, whole);
    grid->addWidget(edit, row, column);
    FFields[name] = edit;
    return edit;
}

// Public so it can be driven directly; clearing FUnit keeps the previous supplier's unit from
// being looked for in the new list.
void TSRWMaintForm::ChooseSupplier(int index) {
    {
        const QSignalBlocker blocker(FSupplier);
        FSupplier->setCurrentIndex(index);
    }
    FUnit = nullptr;
    ShowTexts(SRWUnitTexts(nullptr));
    ShowList();
}

void TSRWMaintForm::ShowList() {
    const std::string supplier = FSupplier->currentText().toStdString();
    {
        // With the list's signals blocked, clearing and refilling it does not fire
        // currentItemChanged into SelectItem on a half-built list.
        const QSignalBlocker blocker(FList);
        ClearRowObjects(FList);
        FList->clear();
        // With no supplier chosen (index -1) the list stays empty; each row carries its unit
        // through SetRowObject.
        if (FSupplier->currentIndex() >= 0)
            for (const auto& unit : SRWGlobalData().SRWUnits())
                if (unit->Supplier() == supplier)
                    SetRowObject(new QTreeWidgetItem(FList, {Q(unit->Name())}), unit.get());
    }
    // After a save or supplier change the unit in FUnit is selected again if it is still listed,
    // and SelectItem is called to show it; otherwise the drawing is cleared and the buttons return
    // to Browse.
    QTreeWidgetItem* item = SelectRowQuietly(FList, FUnit);
    if (item) {
        SelectItem(item);
    } else {
        FUnit = nullptr;
        FPaint->SetUnit(nullptr, nullptr);
        SetButtons(TEditState::Browse);
    }
}

void TSRWMaintForm::SelectItem(QTreeWidgetItem* item) {
    // The unit comes from the row object, then its texts, the Browse buttons and the outline
    // follow from it, so any unsaved edits on screen are replaced.
    FUnit = RowObject<TSRWUnit>(item);
    ShowTexts(SRWUnitTexts(FUnit));
    SetButtons(TEditState::Browse);
    FPaint->SetUnit(FUnit, nullptr);
}

void TSRWMaintForm::ShowTexts(const TSRWUnitTexts& t) {
    // While this lives FFilling is set, so FieldChanged ignores the textChanged signals these
    // setText calls raise.
    TFillingControls filling(FFilling);
    FName->setText(Q(t.Name));
    for (const auto& [name, text] : kTextFields) FFields.at(name)->setText(Q(t.*text));
    FFullOnBase->setChecked(t.FullOnBase);
    // The unit type has no control; it is held here so ReadTexts hands it back unchanged.
    FUnitType = t.UnitType;
}

// The reverse of ShowTexts, spelled out member by member, so a new field needs an entry both here
// and in kTextFields.
TSRWUnitTexts TSRWMaintForm::ReadTexts() const {
    auto f = [this](const char* name) { return FFields.at(name)->text().toStdString(); };
    TSRWUnitTexts t;
    t.Name = FName->text().toStdString();
    t.Height = f("HeightEdit");
    t.ShortHeight = f("ShortHeightEdit");
    t.CopingHeight = f("CopingHeightEdit");
    t.Width = f("WidthEdit");
    t.Width2 = f("Width2Edit");
    t.Width3 = f("Width3Edit");
    t.Ratio = f("RatioEdit");
    t.Ratio2 = f("Ratio2Edit");
    t.Ratio3 = f("Ratio3Edit");
    t.FullOnBase = FFullOnBase->isChecked();
    t.Depth = f("DepthEdit");
    t.Mass = f("MassEdit");
    t.HollowCore = f("HollowPCEdit");
    t.Batter = f("BatterEdit");
    t.CenterOfGravity = f("CoGEdit");
    t.Shear = f("ShearEdit");
    t.MaxShear = f("MaxShearEdit");
    t.ShearAngle = f("ShearAngleEdit");
    t.MaxSeparation = f("MaxLayerSepEdit");
    t.UnitType = FUnitType;
    return t;
}

void TSRWMaintForm::SetButtons(TEditState state) {
    // FMachine gets the asked-for state with three facts: the list is empty, a unit is selected,
    // and that unit is read-only; the flags it returns enable the four buttons and the edit panel.
    const TCatalogueButtons b = FMachine.Enter(
        state, {FList->topLevelItemCount() == 0, FUnit != nullptr, FUnit != nullptr && FUnit->ReadOnly()});
    FNew->setEnabled(b.New);
    FSave->setEnabled(b.Save);
    FCancel->setEnabled(b.Cancel);
    FDelete->setEnabled(b.Delete);
    FEditPanel->setEnabled(b.Panel);
}

void TSRWMaintForm::FieldChanged() {
    // Each change moves to Edited and recomputes the weight text from all the current texts.
    if (FFilling) return;
    SetButtons(TEditState::Edited);
    FFields.at("WeightEdit")->setText(Q(WeightText(ReadTexts())));
}

void TSRWMaintForm::NewClick() {
    // IsNew is set before SetButtons so the machine sees a new entry; FUnit stays, so Cancel
    // brings its texts back.
    FMachine.IsNew = true;
    ShowTexts(SRWUnitTexts(nullptr));
    FUnitType = 0;
    SetButtons(TEditState::New);
    FName->setFocus();
}

void TSRWMaintForm::SaveClick() {
    const TSRWUnitTexts texts = ReadTexts();
    // Also adding when nothing is selected, so Save with an empty selection creates a unit.
    const bool adding = FMachine.IsNew || !FUnit;
    // The check sees the whole catalogue and, when editing, the unit itself; a new unit is checked
    // as user-defined.
    if (const auto refusal = SRWUnitRefusal(texts, adding ? std::string(kUserDefined) : FUnit->Supplier(),
                                            SRWGlobalData().SRWUnits(), adding ? nullptr : FUnit)) {
        ShowMessage({TMsgKind::Warning, "Kelto", *refusal, mbOK, mbNone, TBeep::Warning});
        // A refused number goes back to what the unit holds, and the user
        // types it again there.
        if (const auto field = SRWUnitFieldRefusal(texts)) {
            const TSRWUnitTexts stored = SRWUnitTexts(adding ? nullptr : FUnit);
            for (const auto& [name, text] : kTextFields)
                if (text == field->Field) {
                    // Still an edit: the unit weight follows the field.
                    FFields.at(name)->setText(Q(stored.*text));
                    FFields.at(name)->setFocus();
                }
        }
        // The state is left as it was, so the user can correct the entry and save again.
        return;
    }
    if (adding) {
        // The new unit joins the catalogue under the user-defined supplier, and that supplier is
        // added to the combo if missing and selected, so the rebuilt list shows the new unit.
        auto unit = std::make_unique<TSRWUnit>();
        unit->SetSupplier(kUserDefined);
        FUnit = SRWGlobalData().SRWUnits().Add(std::move(unit));
        int index = FSupplier->findText(kUserDefined, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0) {
            FSupplier->addItem(kUserDefined);
            index = FSupplier->count() - 1;
        }
        const QSignalBlocker blocker(FSupplier);
        FSupplier->setCurrentIndex(index);
    }
    // Applied before the clamp, since ClampedSeparation reads the unit's stored height and
    // separation.
    ApplySRWUnitTexts(*FUnit, texts);
    if (const auto clamped = ClampedSeparation(FUnit->Height(), FUnit->MaxLayerSeparation())) {
        FUnit->SetMaxLayerSeparation(*clamped);
        ShowMessage({TMsgKind::Information, "Kelto", SeparationMessage(*clamped), mbOK, mbNone, TBeep::Information});
    }
    // On a failed store the list is still rebuilt and IsNew cleared before the message, so the
    // dialog shows what the catalogue now holds.
    if (const std::exception_ptr failure = StoreOrDropNew(SRWGlobalData().SRWUnits(), FUnit)) {
        FMachine.IsNew = false;
        ShowList();
        ShowMessage(NotSavedBox("the facing unit \"" + texts.Name + "\"", failure));
        return;
    }
    FMachine.IsNew = false;
    ShowList();
}

// Reloads the stored texts of FUnit, or blanks with none selected, discarding what was typed.
void TSRWMaintForm::CancelClick() {
    FMachine.IsNew = false;
    ShowTexts(SRWUnitTexts(FUnit));
    SetButtons(TEditState::Browse);
}

void TSRWMaintForm::DeleteClick() {
    // A read-only or missing unit is ignored here as well as through the disabled button.
    if (!FUnit || FUnit->ReadOnly()) return;
    const TMessage question{TMsgKind::Question, "Confirm", DeleteUnitQuestion(FUnit->Name()),
                            mbYes | mbNo,       mbNone,    TBeep::Question};
    if (ShowMessage(question) != mbYes) return;
    if (const std::exception_ptr failure = DeleteOrKeep(*FUnit)) {
        const std::string name = FUnit->Name();
        ShowList();
        ShowMessage(NotDeletedBox("the facing unit \"" + name + "\"", failure));
        return;
    }
    // The outline and the row drop their pointers before the unit is removed, so neither is left
    // pointing at it.
    FPaint->SetUnit(nullptr, nullptr);
    if (QTreeWidgetItem* row = FindRowOf(FList, FUnit)) SetRowObject(row, nullptr);
    SRWGlobalData().SRWUnits().Remove(FUnit);
    FUnit = nullptr;
    ShowList();
}

void TSRWMaintForm::reject() { CancelOrClose(*this, FCancel); }

} // namespace kelto::ui
