/*
 * Runs the wall editor page where a wall's facing unit is picked from the catalogue by supplier
 * and name, the unit's catalogue dimensions are shown read-only, and the wall's own shear values,
 * levelling pad and coping are edited. InitDisplay fills the supplier and unit combos, then
 * ShowUnit writes every field from the wall and its unit inside a TFillingControls scope on
 * FFilling. SupplierChosen, UnitChosen, StoreFields and the focus filter all check FFilling before
 * storing. Choices store at once through FEditor inside FRefusal, while typed fields store on
 * Return or on losing focus, and only when FRefusal reports them typed. After a successful store
 * MarkStoredOutOfRange marks the values the input ranges refuse, and Clear detaches the unit from
 * both drawings.
 */
#include "ui/pages/facing_unit/facing_unit_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "domain/catalogue/input_ranges.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/project/wall.h"
#include "domain/project/wall_srw_unit.h"
#include "ui/pages/facing_unit/base_diagram_view.h"
#include "ui/pages/facing_unit/unit_sketch_view.h"
#include "ui/support/error_policy.h"
#include "ui/support/filling_controls.h"
#include "ui/services/message_service.h"
#include "ui/widgets/measure_edit.h"

namespace kelto::ui {

namespace {

// Read-only fields take the application's tooltip background, and editable ones get the normal
// base colour back. The same call therefore also removes the look, which ShowUnit relies on when a
// unit is no longer locked.
void SetReadOnlyLook(QLineEdit* edit, bool readOnly) {
    edit->setReadOnly(readOnly);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(readOnly ? QPalette::ToolTipBase : QPalette::Base));
    edit->setPalette(palette);
}

QString ShortDate(double days) {
    // Zero means no date and gives an empty string. Any other value is a day count from the fixed
    // epoch below, and floor drops the fraction of a day, so 1.75 shows the day after the epoch.
    if (days == 0) return {};
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(days)));
    return QLocale().toString(date, QLocale::ShortFormat);
}

QLabel* Caption(const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(text));
    // Each caption becomes the buddy of the widget passed in, which BuildUnitGrid takes as the
    // first field of its row.
    label->setBuddy(buddy);
    return label;
}

} // namespace

TWallSRWFrame::TWallSRWFrame(QWidget* parent) : TWallPage(parent) {
    setObjectName("WallSRWFrame");
    // A store the database refused leaves the objects as stored: the page shows them again.
    FRefusal.OnFailedStore("the facing unit", [this] { ShowUnit(); });
    // The editor's messages go out through the shared message service, and the sink returns what
    // ShowMessage returns to the editor.
    FEditor.Messages.SetSink([](const TMessage& m) { return ShowMessage(m); });

    FSuppliers = new QComboBox(this);
    FSuppliers->setObjectName("Suppliers");
    FUnitList = new QComboBox(this);
    FUnitList->setObjectName("Units");
    FUnitList->setMaxVisibleItems(20);
    // em is the width of 'X' in the page font. Every size below is a multiple of it, so the layout
    // scales with the font.
    const int em = fontMetrics().horizontalAdvance('X');
    FSuppliers->setMinimumWidth(em * 22);
    FUnitList->setMinimumWidth(em * 22);
    FSelected = new QLabel(this);
    FSelected->setObjectName("SelectedLabel");
    FVersionDate = new QLabel(this);
    FVersionDate->setObjectName("VersionDateLabel");
    QFont bold = FSelected->font();
    bold.setBold(true);
    FSelected->setFont(bold);
    FVersionDate->setFont(bold);

    // The order matters. The edits must exist before the grid and the pad group place them,
    // BuildPadGroup creates FDiagram, which the textEdited connections below use, and
    // BuildCopingGroup creates FCoping and the controls connected below.
    CreateUnitEdits();
    QGridLayout* grid = BuildUnitGrid();
    FSketch = new TUnitSketchView(this);
    FSketch->setMaximumSize(em * 34, em * 24);
    QGroupBox* pad = BuildPadGroup();
    BuildCopingGroup();

    auto* choice = new QGridLayout;
    choice->addWidget(Caption("Licensors", FSuppliers), 0, 0);
    choice->addWidget(FSuppliers, 0, 1);
    choice->addWidget(Caption("Units", FUnitList), 1, 0);
    choice->addWidget(FUnitList, 1, 1);
    choice->addWidget(FSelected, 2, 0, 1, 2);
    choice->addWidget(FVersionDate, 3, 0, 1, 2);
    choice->setColumnStretch(2, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(choice);
    left->addLayout(grid);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(FSketch, 0, Qt::AlignHCenter);
    right->addWidget(pad);
    right->addWidget(FCoping);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    connect(FSuppliers, &QComboBox::activated, this, guarded([this](int index) { SupplierChosen(index); }));
    connect(FUnitList, &QComboBox::activated, this, guarded([this](int index) { UnitChosen(index); }));
    connect(FBlocks, &QRadioButton::clicked, this, guarded([this] { CopingChosen(); }));
    connect(FCastInPlace, &QRadioButton::clicked, this, guarded([this] { CopingChosen(); }));
    // Toggling either coping checkbox stores at once, as the coping radio buttons do through
    // CopingChosen.
    for (QCheckBox* box : {FIncludeInHeight, FOverlap})
        connect(box, &QCheckBox::clicked, this, guarded([this] { StoreFields(); }));
    // Typing in a pad field only repaints the diagram, which reads both fields through its reader.
    // Nothing is stored until Return or focus loss.
    for (QLineEdit* edit : {FBaseWidth, FBaseThickness})
        connect(edit, &QLineEdit::textEdited, FDiagram, qOverload<>(&QWidget::update));
    // FStoredEdits holds every editable field AddEdit made, so each one gets the focus-out filter
    // and stores on Return, but only when FRefusal reports it was typed in.
    for (QLineEdit* edit : FStoredEdits) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::returnPressed, this, guarded([this, edit] {
                    if (FRefusal.Typed(edit)) StoreFields(edit);
                }));
    }
    // Keeps the unit combo directly after the supplier combo when tabbing.
    setTabOrder(FSuppliers, FUnitList);
}

// The unit's own fields, in their tab order.
void TWallSRWFrame::CreateUnitEdits() {
    FHeight = AddEdit("Height", true);
    FShortHeight = AddEdit("ShortHeight", true);
    FWidth = AddEdit("Width", true);
    FWidth2 = AddEdit("Width2", true);
    FWidth3 = AddEdit("Width3", true);
    FWidthRatio = AddEdit("WidthRatio", true);
    FWidth2Ratio = AddEdit("Width2Ratio", true);
    FWidth3Ratio = AddEdit("Width3Ratio", true);
    // The box is disabled here and never enabled on this page: it only reports the unit's flag,
    // which ShowUnit sets.
    FFullWidthOnBase = new QCheckBox("Full Widths on Base Course", this);
    FFullWidthOnBase->setObjectName("FullWidthOnBase");
    FFullWidthOnBase->setEnabled(false);
    FCopingHeight = AddEdit("CopingHeight", true);
    FDepth = AddEdit("Depth", true);
    FMass = AddEdit("Mass", true);
    FWeight = AddEdit("Weight", true);
    FCenterOfGravity = AddEdit("CenterOfGravity", true);
    FBatter = AddEdit("Batter", true);
    FHollowCore = AddEdit("HollowCore", true);
    // From here on the fields are editable. AddEdit with false puts them in FStoredEdits, so
    // these, the pad fields and the coping depths are the only fields that store.
    FShearCapacity = AddEdit("ShearCapacity", false);
    // Takes "." like every number field here; the store refuses a fraction.
    FShearAngle = AddEdit("ShearAngle", false);
    FMaxShearCapacity = AddEdit("MaxShearCapacity", false);
    FMaxSeparation = AddEdit("MaxSeparation", false);
    FBaseWidth = AddEdit("BaseWidth", false);
    FBaseWidth->setToolTip("Extension in front and behind wall");
    FBaseThickness = AddEdit("BaseThickness", false);
}

QGridLayout* TWallSRWFrame::BuildUnitGrid() {
    const int em = fontMetrics().horizontalAdvance('X');
    auto* grid = new QGridLayout;
    int row = 0;
    // addRow puts the caption in column 0 as the buddy of the row's first field, and the fields in
    // columns 1 onward. Each call must pass at least one field, because the caption takes the
    // first one.
    auto addRow = [&](const char* caption, std::initializer_list<QWidget*> fields) {
        auto it = fields.begin();
        grid->addWidget(Caption(caption, *it), row, 0);
        int column = 1;
        for (QWidget* field : fields) grid->addWidget(field, row, column++);
        ++row;
    };
    addRow("Face Height:", {FHeight, FShortHeight});
    addRow("Face Widths:", {FWidth, FWidth2, FWidth3});
    addRow("Width Ratios:", {FWidthRatio, FWidth2Ratio, FWidth3Ratio});
    // The checkbox takes a row of its own across columns 1 to 3, with no caption.
    grid->addWidget(FFullWidthOnBase, row++, 1, 1, 3);
    addRow("Coping Height:", {FCopingHeight});
    addRow("Depth Front to Back:", {FDepth});
    addRow("Mass:", {FMass});
    addRow("Unit Weight:", {FWeight});
    addRow("Center of Gravity:", {FCenterOfGravity});
    addRow("Facia Batter (deg):", {FBatter});
    addRow("Hollow Core %:", {FHollowCore});
    addRow("Initial Shear Capacity:", {FShearCapacity});
    addRow("Apparent Shear Angle (deg):", {FShearAngle});
    addRow("Maximum Shear Capacity:", {FMaxShearCapacity});
    addRow("Max. Reinforcement Separation:", {FMaxSeparation});
    auto* courses = new QLabel("courses", this);
    QPalette navy = courses->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    courses->setPalette(navy);
    // row - 1 is the last row added, Max. Reinforcement Separation, so "courses" sits beside that
    // field in column 2.
    grid->addWidget(courses, row - 1, 2);
    // Room for the unit labels that sit beside each row's last edit.
    for (int c = 1; c <= 3; ++c) grid->setColumnMinimumWidth(c, em * 9);
    grid->setColumnMinimumWidth(4, em * 5);
    return grid;
}

QGroupBox* TWallSRWFrame::BuildPadGroup() {
    const int em = fontMetrics().horizontalAdvance('X');
    auto* pad = new QGroupBox("Leveling Pad", this);
    pad->setObjectName("LevelingPad");
    auto* padGrid = new QGridLayout(pad);
    padGrid->addWidget(Caption("Base Extent", FBaseWidth), 0, 0);
    padGrid->addWidget(FBaseWidth, 0, 1);
    padGrid->addWidget(Caption("Base Thickness", FBaseThickness), 1, 0);
    padGrid->addWidget(FBaseThickness, 1, 1);
    padGrid->setColumnMinimumWidth(2, em * 5);
    // The diagram reads the typed pad fields itself each time it paints, thickness first and then
    // extent, in the order of TPadReader's pair. This lets an unstored value show at once.
    FDiagram = new TBaseDiagramView(
        [this] {
            return std::pair{ReadControlMeasure(FBaseThickness, mcmm), ReadControlMeasure(FBaseWidth, mcmm)};
        },
        pad);
    // The diagram spans three rows in column 3, and the stretch on column 3 and row 2 gives it all
    // the spare room.
    padGrid->addWidget(FDiagram, 0, 3, 3, 1);
    padGrid->setColumnStretch(3, 1);
    padGrid->setRowStretch(2, 1);
    return pad;
}

void TWallSRWFrame::BuildCopingGroup() {
    FCoping = new QGroupBox("Coping", this);
    FCoping->setObjectName("Coping");
    FBlocks = new QRadioButton("Blocks", FCoping);
    FBlocks->setObjectName("CopingBlocks");
    // Blocks is only the initial choice; ShowUnit sets the wall's choice once there is a wall.
    FBlocks->setChecked(true);
    FCastInPlace = new QRadioButton("Cast in Place", FCoping);
    FCastInPlace->setObjectName("CopingCastInPlace");
    FIncludeInHeight = new QCheckBox("&Include Coping in Height", FCoping);
    FIncludeInHeight->setObjectName("CopingInHeight");
    FOverlap = new QCheckBox("&Overlap at each step up/down", FCoping);
    FOverlap->setObjectName("OverlapCoping");
    FMinCopingDepth = AddEdit("MinCopingDepth", false);
    FMaxCopingDepth = AddEdit("MaxCopingDepth", false);
    FMinCopingDepth->setText("0");
    FMaxCopingDepth->setText("0");
    auto* copingGrid = new QGridLayout(FCoping);
    copingGrid->addWidget(FBlocks, 0, 0);
    copingGrid->addWidget(FCastInPlace, 0, 1);
    copingGrid->addWidget(FIncludeInHeight, 1, 0, 1, 2);
    copingGrid->addWidget(FOverlap, 2, 0, 1, 2);
    copingGrid->addWidget(Caption("Minimum Depth", FMinCopingDepth), 3, 0);
    copingGrid->addWidget(FMinCopingDepth, 3, 1);
    copingGrid->addWidget(Caption("Maximum Depth", FMaxCopingDepth), 4, 0);
    copingGrid->addWidget(FMaxCopingDepth, 4, 1);
    // The group starts hidden, InitDisplay hides it again, and nothing on this page shows it.
    FCoping->hide();
}

QLineEdit* TWallSRWFrame::AddEdit(const char* name, bool readOnly) {
    auto* edit = new QLineEdit("0.00", this);
    edit->setObjectName(name);
    const int em = fontMetrics().horizontalAdvance('X');
    edit->setMinimumWidth(em * 8);
    edit->setMaximumWidth(em * 11);
    SetNumberInput(edit, false);
    SetReadOnlyLook(edit, readOnly);
    // Only editable fields join FStoredEdits. AddEdit must run before the constructor's loop over
    // FStoredEdits, or the field would never be wired to store.
    if (!readOnly) FStoredEdits.push_back(edit);
    return edit;
}

bool TWallSRWFrame::eventFilter(QObject* watched, QEvent* event) {
    // A focus change is not a change: only a field the user typed in stores.
    if (event->type() == QEvent::FocusOut && !FFilling && FWall && FRefusal.Typed(qobject_cast<QWidget*>(watched)))
        StoreFields(qobject_cast<QWidget*>(watched));
    // The focus-out still passes on to TWallPage, so the filter never consumes the event.
    return TWallPage::eventFilter(watched, event);
}

void TWallSRWFrame::InitDisplay(TWall* awall) {
    // FFilling stays set through the base init and both combo fills. End releases it before
    // ShowUnit, which sets it again for its own fills.
    TFillingControls filling(FFilling);
    FCoping->hide();
    TWallPage::InitDisplay(awall);
    // Old measure labels go first, so a repeated InitDisplay does not stack a second set beside
    // the fields.
    RemoveMeasureLabels(this);
    for (QLineEdit* e : {FShortHeight, FWidth3, FDepth, FCopingHeight, FCenterOfGravity, FBaseWidth, FBaseThickness,
                         FMinCopingDepth, FMaxCopingDepth})
        AddMeasureLabel(e, mcmm, false);
    AddMeasureLabel(FMass, mcwgt, false);
    AddMeasureLabel(FWeight, mcper3, false);
    AddMeasureLabel(FBatter, mcdeg, false);
    AddMeasureLabel(FShearAngle, mcdeg, false);
    AddMeasureLabel(FShearCapacity, mcper, false);
    AddMeasureLabel(FMaxShearCapacity, mcper, false);
    // Suppliers must be filled first, because FillUnits reads the supplier combo's current text.
    FillSuppliers();
    FillUnits();
    filling.End();
    ShowUnit();
}

void TWallSRWFrame::FillSuppliers() {
    // No signal leaves the combo while it is cleared and rebuilt. The selection comes from the
    // wall, not from the user's last pick.
    const QSignalBlocker block(FSuppliers);
    FSuppliers->clear();
    const auto suppliers = TFacingUnitEditor::Suppliers();
    for (const std::string& s : suppliers) FSuppliers->addItem(QString::fromStdString(s));
    FSuppliers->setCurrentIndex(TFacingUnitEditor::SupplierIndex(FWall, suppliers));
}

void TWallSRWFrame::FillUnits() {
    const QSignalBlocker block(FUnitList);
    FUnitList->clear();
    // With no supplier selected the unit list is empty. FUnits and the combo rows stay in the same
    // order, and UnitChosen relies on that to map a row to a unit.
    FUnits = FSuppliers->currentIndex() < 0 ? std::vector<TSRWUnit*>{}
                                            : TFacingUnitEditor::Units(FSuppliers->currentText().toStdString());
    for (const TSRWUnit* unit : FUnits) FUnitList->addItem(QString::fromStdString(unit->Name()));
    FUnitList->setCurrentIndex(TFacingUnitEditor::UnitIndex(FWall, FUnits));
}

void TWallSRWFrame::ShowUnit() {
    TFillingControls filling(FFilling);
    const TWallSRWUnit* unit = FWall ? FWall->WallSRWUnit() : nullptr;
    auto show = [](QLineEdit* e, mcEnum kind, int decimals, double value) {
        SetControlMeasure(e, kind, decimals, false, value);
    };
    const TWallSRWUnit blank;
    // Without a unit, u refers to the default-constructed blank, so the dimension fields show its
    // values.
    const TBaseWallSRWUnit& u = unit ? static_cast<const TBaseWallSRWUnit&>(*unit) : blank;
    FSelected->setText(QString("Selected: %1").arg(unit ? QString::fromStdString(unit->Name()) : "none"));
    FVersionDate->setText(QString("Version Date: %1").arg(unit ? ShortDate(unit->VersionDate()) : QString()));
    // With no unit the combo's selection is cleared without signals, so it shows no unit the wall
    // lacks.
    if (!unit) {
        const QSignalBlocker block(FUnitList);
        FUnitList->setCurrentIndex(-1);
    }
    show(FHeight, mcmm, 3, u.Height());
    show(FShortHeight, mcmm, 3, u.ShortHeight());
    show(FWidth, mcmm, 3, u.Width());
    show(FWidth2, mcmm, 3, u.Width2());
    show(FWidth3, mcmm, 3, u.Width3());
    // Without a unit every field shows 0, whatever a new unit would hold.
    show(FWidthRatio, mcnop, 0, unit ? u.WidthRatio() : 0);
    show(FWidth2Ratio, mcnop, 0, unit ? u.Width2Ratio() : 0);
    show(FWidth3Ratio, mcnop, 0, unit ? u.Width3Ratio() : 0);
    FFullWidthOnBase->setChecked(unit && u.FullWidthOnBase());
    show(FCopingHeight, mcmm, 3, u.CopingHeight());
    show(FDepth, mcmm, 3, u.Depth());
    show(FMass, mcwgt, 3, u.Mass());
    // Weight is read from the wall's unit itself rather than through u, so it shows 0 without one.
    show(FWeight, mcper3, 3, unit ? unit->Weight() : 0.0);
    show(FCenterOfGravity, mcmm, 3, u.CenterOfGravity());
    show(FBatter, mcdeg, 3, u.Batter());
    show(FHollowCore, mcnop, 2, u.HollowCorePercent());
    show(FShearCapacity, mcper, 3, u.ShearCapacity());
    // The shear angle is written as plain text by QString::number rather than by
    // SetControlMeasure, matching ReadFields, which passes the raw text on.
    FShearAngle->setText(QString::number(u.ShearAngle()));
    show(FMaxShearCapacity, mcper, 3, u.MaxShearCapacity());
    SetControlMeasure(FMaxSeparation, mcnop, 0, true, u.MaxLayerSeparation());
    // A read-only catalogue unit locks the four shear fields; otherwise they are made editable
    // again.
    const bool locked = unit && unit->ReadOnly();
    for (QLineEdit* e : {FShearCapacity, FShearAngle, FMaxShearCapacity, FMaxSeparation}) SetReadOnlyLook(e, locked);
    // Pad and coping values belong to the wall. Without a wall these fields keep whatever they
    // last showed.
    if (FWall) {
        show(FBaseWidth, mcmm, 3, FWall->BaseWidth());
        show(FBaseThickness, mcmm, 3, FWall->BaseThickness());
        FIncludeInHeight->setChecked(FWall->CopingInHeight());
        FOverlap->setChecked(FWall->OverlapCoping());
        FBlocks->setChecked(!FWall->PouredCoping());
        FCastInPlace->setChecked(FWall->PouredCoping());
        show(FMinCopingDepth, mcmm, 2, FWall->MinCopingDepth());
        show(FMaxCopingDepth, mcmm, 2, FWall->MaxCopingDepth());
    }
    // Both drawings keep this pointer and read it when they paint, which is why Clear resets them.
    FSketch->SetUnit(unit);
    FDiagram->SetUnit(unit);
    MarkStoredOutOfRange();
}

void TWallSRWFrame::MarkStoredOutOfRange() {
    const TWallSRWUnit* unit = FWall ? FWall->WallSRWUnit() : nullptr;
    // judged gives no mark when its owner is absent, and otherwise InputRefusal on the key
    // decides. With a wall but no unit, the three shear fields lose their marks while the pad
    // thickness is still judged.
    const auto judged = [](bool held, const char* key, double value) {
        return held ? InputRefusal(key, value) : std::nullopt;
    };
    MarkOutOfRange(FShearCapacity, judged(unit, "unit.shearcapacity", unit ? unit->ShearCapacity() : 0));
    MarkOutOfRange(FShearAngle, judged(unit, "unit.shearangle", unit ? unit->ShearAngle() : 0));
    MarkOutOfRange(FMaxShearCapacity, judged(unit, "unit.maxshearcapacity", unit ? unit->MaxShearCapacity() : 0));
    MarkOutOfRange(FBaseThickness, judged(FWall, "wall.basethickness", FWall ? FWall->BaseThickness() : 0));
}

void TWallSRWFrame::SupplierChosen(int) {
    if (!FWall || FFilling) return;
    TChoiceOutcome outcome = TChoiceOutcome::Unchanged;
    // When Attempt returns false the choice counts as Declined, and both combos are rebuilt from
    // the wall so they show its stored supplier and unit again.
    if (!FRefusal.Attempt("the supplier",
                          [&] { outcome = FEditor.ChooseSupplier(*FWall, FSuppliers->currentText().toStdString()); }))
        outcome = TChoiceOutcome::Declined;
    if (outcome == TChoiceOutcome::Declined) {
        FillSuppliers();
        FillUnits();
        return;
    }
    // Unchanged needs no refresh. A changed supplier reloads its unit list and then shows the
    // wall's unit.
    if (outcome == TChoiceOutcome::Unchanged) return;
    FillUnits();
    ShowUnit();
}

void TWallSRWFrame::UnitChosen(int index) {
    // index must fall inside FUnits, so -1 or a row beyond the list is ignored.
    if (!FWall || FFilling || index < 0 || index >= static_cast<int>(FUnits.size())) return;
    TChoiceOutcome outcome = TChoiceOutcome::Unchanged;
    if (!FRefusal.Attempt("the facing unit",
                          [&] { outcome = FEditor.ChooseUnit(*FWall, *FUnits[static_cast<std::size_t>(index)]); }))
        outcome = TChoiceOutcome::Declined;
    if (outcome == TChoiceOutcome::Declined) {
        FillSuppliers();
        FillUnits();
        return;
    }
    if (outcome == TChoiceOutcome::Changed) ShowUnit();
}

void TWallSRWFrame::CopingChosen() {
    // The radio state is read after the click, so the button states and the store both see the new
    // choice. Blocks enables the two checkboxes and disables the depths; cast in place does the
    // reverse.
    const bool blocks = FBlocks->isChecked();
    FIncludeInHeight->setEnabled(blocks);
    FOverlap->setEnabled(blocks);
    FMinCopingDepth->setEnabled(!blocks);
    FMaxCopingDepth->setEnabled(!blocks);
    StoreFields();
}

TFacingUnitFields TWallSRWFrame::ReadFields() const {
    // Gathers only the fields the user may change. The shear angle goes as raw text so that the
    // store can refuse a fraction.
    TFacingUnitFields f;
    f.ShearCapacity = ReadControlMeasure(FShearCapacity, mcper);
    f.ShearAngle = FShearAngle->text().toStdString();
    f.MaxShearCapacity = ReadControlMeasure(FMaxShearCapacity, mcper);
    f.MaxLayerSeparation = ReadControlMeasure(FMaxSeparation, mcnop);
    f.BaseWidth = ReadControlMeasure(FBaseWidth, mcmm);
    f.BaseThickness = ReadControlMeasure(FBaseThickness, mcmm);
    f.CastInPlace = FCastInPlace->isChecked();
    f.IncludeInHeight = FIncludeInHeight->isChecked();
    f.Overlap = FOverlap->isChecked();
    f.MinCopingDepth = ReadControlMeasure(FMinCopingDepth, mcmm);
    f.MaxCopingDepth = ReadControlMeasure(FMaxCopingDepth, mcmm);
    return f;
}

bool TWallSRWFrame::StoreFields(QWidget* field) {
    // With no wall, or while filling, nothing is stored and the result is true, so Save lets the
    // user go. field lets FRefusal tie a refusal to the field being left.
    if (!FWall || FFilling) return true;
    const bool stored = FRefusal.Store([this] { return FEditor.Store(*FWall, ReadFields()); }, field);
    if (stored) MarkStoredOutOfRange();
    return stored;
}

bool TWallSRWFrame::Save(TWall* awall) {
    // Only this page's own wall is saved; null or any other wall passes at once.
    if (!awall || awall != FWall) return true;
    // The choices store as they are made; only typing is left to store, and
    // a value as stored (in or out of its range) never keeps the user here.
    if (!FRefusal.AnyTyped()) return true;
    return StoreFields();
}

void TWallSRWFrame::Clear() {
    TWallPage::Clear();
    // The drawings read the unit when they paint.
    FSketch->SetUnit(nullptr);
    FDiagram->SetUnit(nullptr);
    // The catalogue's units may be read again while the page is away.
    const QSignalBlocker block(FUnitList);
    FUnitList->clear();
    FUnits.clear();
}

} // namespace kelto::ui
