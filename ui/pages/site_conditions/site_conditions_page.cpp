/*
 * Shows one wall's soils and drainage as a grid of soil rows, a drainage group and a few wall-wide
 * fields, and writes them back through FEditor. InitDisplay loads the editor and shows or hides
 * the columns and notes of one standard, chosen by the project standard's code. It then fills each
 * row's soil list and ShowSoils copies the stored values into the controls. Clicks store at once;
 * typed fields store when they lose focus, and Save stores only if something was typed. Every
 * store goes through FRefusal, which tracks typed fields and reshows the stored state after a
 * refused store. FFilling is set while the page fills its own controls, so that filling writes
 * nothing back.
 */
#include "ui/pages/site_conditions/site_conditions_page.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "analysis/standard_registration.h"
#include "domain/catalogue/input_ranges.h"
#include "domain/catalogue/soil.h"
#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/project/wall.h"
#include "domain/project/wall_soil.h"
#include "ui/support/hourglass.h"
#include "ui/support/error_policy.h"
#include "ui/support/filling_controls.h"
#include "ui/services/message_service.h"
#include "ui/widgets/measure_edit.h"

namespace kelto::ui {

namespace {

// The class combo's index is what a wall soil keeps as its class, so this order must match the
// stored numbering; index -1 leaves the combo blank.
const char* const kClasses[] = {"Class 1 Controlled Fill", "Class 2 Controlled Fill", "Uncontrolled Fill",
                                "In Situ Natural Soil"};

QLabel* Bold(const QString& text) {
    auto* label = new QLabel(text);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QLabel* RedNote(const QString& text) {
    auto* label = new QLabel(text);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(p);
    return label;
}

// Empty when there is no wall, project or standard; InitDisplay then matches no code and shows
// none of the standard-only columns or notes.
std::string ProjectCode(const TWall* wall) {
    const TProject* project = wall ? wall->Project() : nullptr;
    return project && project->Standard() ? project->Standard()->Code() : std::string();
}

} // namespace

TSiteConditionsFrame::TSiteConditionsFrame(QWidget* parent) : TWallPage(parent) {
    setObjectName("SiteConditionsFrame");
    // A store the database refused leaves the objects as stored: the page shows them again.
    FRefusal.OnFailedStore("the site conditions", [this] {
        ShowSoils();
        ShowEnables();
    });
    FEditor.Messages.SetSink([](const TMessage& m) { return ShowMessage(m); });
    // Gives the factor a term has in the common registration rows of the engine for the wall's
    // standard. It gives no value when there is no manager, engine, registration or matching row.
    FEditor.DefaultFactor = [this](std::string_view term) -> std::optional<double> {
        TAnalysisEngine* engine = GEngineManager ? GEngineManager->Engine(ProjectCode(FWall)) : nullptr;
        if (!engine || !engine->Registration()) return std::nullopt;
        if (const auto* row = FindRegistration(*engine->Registration(), atCommon, "", term)) return row->Value;
        return std::nullopt;
    };
    // The width of an 'X' serves as the unit for spacing and field widths, so the layout scales
    // with the font.
    const int em = fontMetrics().horizontalAdvance('X');

    QGridLayout* grid = BuildSoilGrid();
    QGroupBox* drainage = BuildDrainageGroup();

    FAngleNote = RedNote("* Allowable reinforced friction angle range 34 to 40 degrees");
    FAngleNote->setObjectName("FrictionAngleNote");
    auto* reset = new QPushButton("Reset to Default Soils", this);
    reset->setObjectName("ResetSoils");
    auto* apply = new QPushButton("Apply Soils to All Walls", this);
    apply->setObjectName("ApplySoils");
    FCutAngle = NumberEdit("CutAngle");
    FCutAngle->setText("0");
    FShortTerm = new QCheckBox("Check External Stability Using Short Term (Undrained) Cohesion", this);
    FShortTerm->setObjectName("BSShortterm");
    FFilterFabric = new QCheckBox("Use Filter Fabric", this);
    FFilterFabric->setObjectName("UseFilterFabric");
    FLapWidth = NumberEdit("FilterLapWidth");
    FLapWidth->setText("0");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(reset);
    buttons->addWidget(apply);
    buttons->addSpacing(em * 3);
    buttons->addWidget(new QLabel("Retained Fill Cut Angle"));
    buttons->addWidget(FCutAngle);
    buttons->addSpacing(em * 5);
    buttons->addStretch(1);
    auto* fabric = new QHBoxLayout;
    fabric->addWidget(FFilterFabric);
    fabric->addWidget(new QLabel("Filter Lap Width"));
    fabric->addWidget(FLapWidth);
    fabric->addSpacing(em * 5);
    fabric->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(RedNote("* Cohesion can have significant effect on Sliding and Bearing Capacity, use caution"));
    layout->addWidget(FAngleNote);
    layout->addLayout(buttons);
    layout->addWidget(FShortTerm);
    layout->addWidget(drainage);
    layout->addLayout(fabric);
    layout->addStretch(1);

    // The columns of one standard show only for it.
    for (TRow& row : FRows)
        for (const auto* column : {&row.ClassColumn, &row.FactoredColumn, &row.BSColumn})
            for (QWidget* w : *column) w->hide();
    // The undrained-cohesion check and the friction angle note start hidden; InitDisplay shows
    // them under BS8006 and AASHTO respectively.
    FShortTerm->hide();
    FAngleNote->hide();

    // ShowEnables runs before StoreFields, because unticking Include Drainage also unticks the
    // three drains, and the store must read them already off.
    for (QCheckBox* box : {FInclude, FFace, FBlanket, FChimney, FFilterFabric, FShortTerm})
        connect(box, &QCheckBox::clicked, this, guarded([this] {
                    ShowEnables();
                    StoreFields();
                }));
    // The percent radio is wired apart, because choosing it also limits the elevation before
    // storing.
    for (QRadioButton* r : {FAtGrade, FAtBase, FAtTop})
        connect(r, &QRadioButton::clicked, this, guarded([this] { StoreFields(); }));
    connect(FPercent, &QRadioButton::clicked, this, guarded([this] { PercentChosen(); }));
    connect(reset, &QPushButton::clicked, this, guarded([this] {
                // Typed values are stored first; if that store is refused, nothing is reset.
                if (!FWall || !StoreFields()) return;
                if (FRefusal.Attempt("the site conditions", [this] { FEditor.ResetToDefaults(); })) ShowSoils();
            }));
    connect(
        apply, &QPushButton::clicked, this, guarded([this] {
            if (!FWall) return;
            // The hourglass lasts for the whole apply across walls. The beep comes only when the
            // attempt did not fail and the editor reports the soils applied.
            THourglass hourglass;
            bool applied = false;
            // A failure stores nothing and reads the walls back: the page
            // shows what is stored before the failure is told.
            if (FRefusal.Attempt("the soils of every wall", [&] { applied = FEditor.ApplyToAllWalls(ReadFields()); }) &&
                applied)
                QApplication::beep();
        }));
}

// A row for each soil the wall uses, under the columns' headers.
QGridLayout* TSiteConditionsFrame::BuildSoilGrid() {
    const int em = fontMetrics().horizontalAdvance('X');
    auto* grid = new QGridLayout;
    // The index is the grid column. Fields sit in columns 1, 2, 3, 5, 7, 9, 10 and 12, and the
    // measured fields' unit labels fill the blank columns after them.
    const char* headers[] = {"",
                             "",
                             "Classification",
                             "Friction Angle",
                             "",
                             "Factored Angle",
                             "",
                             "Unit Weight",
                             "",
                             "Frict. Factor",
                             "Cohesion",
                             "",
                             "Undrained Cohesion"};
    for (int c = 0; c < static_cast<int>(std::size(headers)); ++c) {
        // Blank entries are the soil column and the unit columns, which get no header.
        if (!*headers[c]) continue;
        QLabel* header = Bold(headers[c]);
        // A measured column's header spans its unit too, so the caption
        // does not widen the column past its field.
        const bool measured = c == 3 || c == 5 || c == 7 || c == 10 || c == 12;
        grid->addWidget(header, 0, c, 1, measured ? 2 : 1);
        // The headers of the columns a standard may hide go with them.
        if (c == 2) FRows[srReinforced].ClassColumn.push_back(header);
        if (c == 5) FRows[srReinforced].FactoredColumn.push_back(header);
        if (c == 12) FRows[srReinforced].BSColumn.push_back(header);
    }
    int row = 1;
    // Rows 1 to 4 lie under the headers; the drainage row is built inside its own group.
    for (TSoilRole role : {srReinforced, srRetained, srFoundation, srBase}) MakeRow(grid, row++, role);
    // Room for the unit labels beside the measured columns.
    for (int c : {4, 6, 8, 11, 13}) grid->setColumnMinimumWidth(c, em * 5);
    FSoilGrid = grid;
    return grid;
}

QGroupBox* TSiteConditionsFrame::BuildDrainageGroup() {
    const int em = fontMetrics().horizontalAdvance('X');
    auto* drainage = new QGroupBox("Drainage", this);
    drainage->setObjectName("DrainageGroup");
    auto* dgrid = new QGridLayout(drainage);
    // Row 0 of the drainage group is the drainage soil row. It uses the same unit-column widths as
    // the soil grid.
    MakeRow(dgrid, 0, srDrainage);
    for (int c : {4, 6, 8, 11, 13}) dgrid->setColumnMinimumWidth(c, em * 5);
    FInclude = new QCheckBox("Include Drainage", drainage);
    FInclude->setObjectName("IncludeDrainage");
    FFace = new QCheckBox("Face Drain", drainage);
    FFace->setObjectName("FaceDrain");
    FBlanket = new QCheckBox("Blanket Drain (Reinforced only)", drainage);
    FBlanket->setObjectName("BlanketDrain");
    FChimney = new QCheckBox("Chimney Drain (Reinforced only)", drainage);
    FChimney->setObjectName("ChimneyDrain");
    FFaceThickness = NumberEdit("FaceThickness");
    FCapDepth = NumberEdit("FaceCapDepth");
    FBlanketThickness = NumberEdit("BlanketThickness");
    FChimneyThickness = NumberEdit("ChimneyThickness");
    FElevation = NumberEdit("ChimneyElevation");
    FAtGrade = new QRadioButton("At Grade", drainage);
    FAtGrade->setObjectName("AtGrade");
    FAtGrade->setChecked(true);
    FAtBase = new QRadioButton("At Base", drainage);
    FAtBase->setObjectName("AtBase");
    FAtTop = new QRadioButton("At Top", drainage);
    FAtTop->setObjectName("AtTop");
    FPercent = new QRadioButton("% of Height:", drainage);
    FPercent->setObjectName("PercentOfHeight");
    // Two button groups make two separate exclusive pairs. Since all four radios share the group
    // box as parent, they would otherwise all exclude one another.
    auto* gradeGroup = new QButtonGroup(drainage);
    // This pair gives BlanketAtBase; At Top and % of Height choose whether the chimney elevation
    // is a percentage.
    gradeGroup->addButton(FAtGrade);
    gradeGroup->addButton(FAtBase);
    auto* topGroup = new QButtonGroup(drainage);
    topGroup->addButton(FAtTop);
    topGroup->addButton(FPercent);
    auto* drains = new QGridLayout;
    drains->addWidget(FInclude, 0, 0, 1, 2);
    drains->addWidget(FFace, 1, 0);
    drains->addWidget(new QLabel("Thickness"), 1, 1);
    drains->addWidget(FFaceThickness, 1, 2);
    drains->addWidget(new QLabel("Impervious Cap Depth"), 1, 4);
    drains->addWidget(FCapDepth, 1, 5);
    drains->addWidget(FAtGrade, 1, 7);
    drains->addWidget(FAtBase, 1, 8);
    drains->addWidget(FBlanket, 2, 0);
    drains->addWidget(new QLabel("Thickness"), 2, 1);
    drains->addWidget(FBlanketThickness, 2, 2);
    drains->addWidget(FChimney, 3, 0);
    drains->addWidget(new QLabel("Thickness"), 3, 1);
    drains->addWidget(FChimneyThickness, 3, 2);
    drains->addWidget(new QLabel("Elevation"), 3, 4);
    drains->addWidget(FElevation, 3, 5);
    drains->addWidget(FAtTop, 3, 7, Qt::AlignLeft);
    drains->addWidget(FPercent, 3, 8);
    // Columns 3 and 6 are gaps between a field and the next caption or radio.
    for (int c : {3, 6}) drains->setColumnMinimumWidth(c, em * 5);
    // Room for the length unit beside "At Top".
    drains->setColumnMinimumWidth(7, em * 10);
    drains->setColumnStretch(9, 1);
    // The drain controls span all 14 columns of the soil row above them.
    dgrid->addLayout(drains, 1, 0, 1, 14);
    return drainage;
}

// Each number field starts at "0", is 6 to 8 em wide and is watched by eventFilter, so leaving it
// after typing stores the page. It is also recorded in FStoredEdits.
QLineEdit* TSiteConditionsFrame::NumberEdit(const QString& name) {
    auto* edit = new QLineEdit("0", this);
    edit->setObjectName(name);
    const int em = fontMetrics().horizontalAdvance('X');
    edit->setMinimumWidth(em * 6);
    edit->setMaximumWidth(em * 8);
    SetNumberInput(edit, false);
    edit->installEventFilter(this);
    FStoredEdits.push_back(edit);
    return edit;
}

void TSiteConditionsFrame::MakeRow(QGridLayout* grid, int r, TSoilRole role) {
    TRow& row = FRows[static_cast<std::size_t>(role)];
    // The role's caption without spaces prefixes each control's object name, so each row's
    // controls are named apart.
    const QString prefix = QString(SoilRoleCaption(role)).remove(' ');
    const int em = fontMetrics().horizontalAdvance('X');
    // The drainage row has no caption, because its group box titles it.
    if (role != srDrainage) grid->addWidget(Bold(SoilRoleCaption(role)), r, 0);
    row.Soil = new QComboBox(this);
    row.Soil->setObjectName(prefix + "Soil");
    // This is the same value for every row. It is kept so InitDisplay can widen the soil combo by
    // the class column's width when that column is hidden.
    FCombowidth = em * 17;
    row.Soil->setFixedWidth(FCombowidth);
    grid->addWidget(row.Soil, r, 1);
    row.Class = new QComboBox(this);
    row.Class->setObjectName(prefix + "Class");
    for (const char* c : kClasses) row.Class->addItem(c);
    // Wide enough for its longest class, and a known width to give the
    // soil list when the column is hidden.
    row.Class->setFixedWidth(row.Class->sizeHint().width());
    grid->addWidget(row.Class, r, 2);
    row.ClassColumn.push_back(row.Class);
    row.Angle = NumberEdit(prefix + "Angle");
    grid->addWidget(row.Angle, r, 3);
    // The factored angle is computed, never typed. It is read-only, and the tooltip background
    // sets it apart from the input fields.
    row.Factored = new QLineEdit(this);
    row.Factored->setObjectName(prefix + "Factored");
    row.Factored->setReadOnly(true);
    row.Factored->setMaximumWidth(em * 9);
    QPalette p = row.Factored->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    row.Factored->setPalette(p);
    grid->addWidget(row.Factored, r, 5);
    row.FactoredColumn.push_back(row.Factored);
    row.Weight = NumberEdit(prefix + "Weight");
    grid->addWidget(row.Weight, r, 7);
    auto na = [this] { return new QLabel("n/a", this); };
    // Only the foundation, base and drainage rows have a friction factor; the others keep
    // row.Factor null, and the code below checks it before use.
    if (role == srFoundation || role == srBase || role == srDrainage) {
        row.Factor = NumberEdit(prefix + "FrictFactor");
        grid->addWidget(row.Factor, r, 9);
    } else {
        grid->addWidget(na(), r, 9);
    }
    // Only the foundation row has cohesion and undrained cohesion. The other rows get "n/a", and
    // the non-drainage rows' undrained "n/a" joins BSColumn so it hides with that column.
    if (role == srFoundation) {
        row.Cohesion = NumberEdit(prefix + "Cohesion");
        grid->addWidget(row.Cohesion, r, 10);
        row.BSCohesion = NumberEdit(prefix + "BSCohesion");
        grid->addWidget(row.BSCohesion, r, 12);
        row.BSColumn.push_back(row.BSCohesion);
    } else {
        grid->addWidget(na(), r, 10);
        if (role != srDrainage) {
            QLabel* bsna = na();
            grid->addWidget(bsna, r, 12);
            row.BSColumn.push_back(bsna);
        }
    }
    connect(row.Soil, &QComboBox::activated, this, guarded([this, role](int index) {
                TRow& rw = FRows[static_cast<std::size_t>(role)];
                // Typed values are stored before the soil changes, so they are not lost. A refused
                // store, an index outside the list or a failed ChooseSoil leaves the row as it
                // was.
                if (!FWall || index < 0 || index >= static_cast<int>(rw.Soils.size()) || !StoreFields()) return;
                if (!FRefusal.Attempt("the soil",
                                      [&] { FEditor.ChooseSoil(role, *rw.Soils[static_cast<std::size_t>(index)]); }))
                    return;
                rw.Soil->setToolTip(QString::fromStdString(rw.Soils[static_cast<std::size_t>(index)]->Description()));
                // Every row is refreshed from the stored wall, so the controls show the chosen
                // soil's values.
                ShowSoils();
            }));
    connect(row.Class, &QComboBox::activated, this, guarded([this, role] {
                // ShowFactored reads the class from the stored soil, so the store must come first.
                if (StoreFields()) ShowFactored(role);
            }));
}

bool TSiteConditionsFrame::eventFilter(QObject* watched, QEvent* event) {
    // A focus change is not a change: only a field the user typed in stores,
    // so a value kept after a failure is not tried again on every focus
    // change. Judged before the clamps below put their text in the field.
    if (event->type() == QEvent::FocusOut && !FFilling && FWall && FRefusal.Typed(qobject_cast<QWidget*>(watched))) {
        // Leaving either the cut angle or the lap width clamps the cut angle field before the
        // store reads it.
        if (watched == FCutAngle || watched == FLapWidth) CutAngleLeft();
        if (watched == FElevation) ElevationLeft();
        // After a stored angle, only the row whose angle field was left recomputes its factored
        // angle.
        if (StoreFields(qobject_cast<QWidget*>(watched)))
            for (int r = 0; r < kSoilRoleCount; ++r)
                if (watched == FRows[static_cast<std::size_t>(r)].Angle) ShowFactored(static_cast<TSoilRole>(r));
    }
    return TWallPage::eventFilter(watched, event);
}

void TSiteConditionsFrame::InitDisplay(TWall* awall) {
    // FFilling is held while controls are rebuilt, so focus and signal handlers store nothing. It
    // is released before ShowSoils, which holds it again itself.
    TFillingControls filling(FFilling);
    TWallPage::InitDisplay(awall);
    FEditor.Load(awall);
    const std::string code = ProjectCode(awall);
    const bool as = code == "AS4678";
    const bool bs = code == "BS8006";
    FAngleNote->setVisible(code == "AASHTO");
    FShortTerm->setVisible(bs);
    // The previous wall's unit labels go first, so labels are not added twice.
    RemoveMeasureLabels(this);
    const int em = fontMetrics().horizontalAdvance('X');
    // The unit columns of the factored angle (6) and undrained cohesion (13) keep a width only
    // under their standard; at 0 they collapse.
    FSoilGrid->setColumnMinimumWidth(6, as ? em * 5 : 0);
    FSoilGrid->setColumnMinimumWidth(13, bs ? em * 5 : 0);
    for (int r = 0; r < kSoilRoleCount; ++r) {
        TRow& row = FRows[static_cast<std::size_t>(r)];
        for (QWidget* w : row.ClassColumn) w->setVisible(as);
        // When the class column is hidden, the soil combo takes its room. For example, with an
        // 8-pixel em and a 150-pixel class combo, the soil combo grows from 136 to 286 pixels.
        row.Soil->setFixedWidth(as ? FCombowidth : FCombowidth + row.Class->width());
        // The drainage row shows its factored angle under every standard.
        for (QWidget* w : row.FactoredColumn) w->setVisible(as || r == srDrainage);
        for (QWidget* w : row.BSColumn) w->setVisible(bs);
        AddMeasureLabel(row.Angle, mcdeg, false);
        if (as || r == srDrainage) AddMeasureLabel(row.Factored, mcdeg, false);
        AddMeasureLabel(row.Weight, mcper3, false);
        if (row.Cohesion) AddMeasureLabel(row.Cohesion, mcper2, false);
        if (row.BSCohesion && bs) AddMeasureLabel(row.BSCohesion, mcper2, false);
    }
    for (QLineEdit* e : {FFaceThickness, FCapDepth, FBlanketThickness, FChimneyThickness, FLapWidth})
        AddMeasureLabel(e, mcmm, false);
    AddMeasureLabel(FCutAngle, mcdeg, false);
    AddMeasureLabel(FAtTop, mcmeter, false);
    // The soil lists are filled after the combo widths are set, because their items are elided to
    // each combo's width.
    FillSoils();
    filling.End();
    ShowSoils();
}

void TSiteConditionsFrame::FillSoils() {
    for (int r = 0; r < kSoilRoleCount; ++r) {
        TRow& row = FRows[static_cast<std::size_t>(r)];
        const QSignalBlocker block(row.Soil);
        row.Soil->clear();
        // Row.Soils and the combo items share indices; the activated handler and ShowSoils rely on
        // this.
        row.Soils = AllowedSoils(static_cast<TSoilRole>(r));
        const QFontMetrics metrics(row.Soil->font());
        for (const TSoil* soil : row.Soils) {
            const QString text = QString::fromStdString(soil->Code() + " - " + soil->Description());
            // Each item reads code, dash, description, cut short with an ellipsis to the combo
            // width less 24 pixels. The full description stays in its tooltip.
            row.Soil->addItem(metrics.elidedText(text, Qt::ElideRight, row.Soil->width() - 24));
            row.Soil->setItemData(row.Soil->count() - 1, QString::fromStdString(soil->Description()), Qt::ToolTipRole);
        }
    }
}

// Combines the stored soil's class with the angle as typed in the field, taking 0 when it cannot
// be read. With no soil, or when the editor gives no factored angle, the field is cleared.
void TSiteConditionsFrame::ShowFactored(TSoilRole role) {
    TRow& row = FRows[static_cast<std::size_t>(role)];
    const TWallSoil* soil = FWall ? RoleSoil(*FWall, role) : nullptr;
    const std::optional<double> angle = ReadControlMeasure(row.Angle, mcdeg);
    const auto factored = soil ? FEditor.FactoredAngle(soil->AusClass(), angle.value_or(0.0)) : std::optional<double>{};
    if (factored)
        SetControlMeasure(row.Factored, mcdeg, 2, false, *factored);
    else
        row.Factored->clear();
}

void TSiteConditionsFrame::ShowSoils() {
    if (!FWall) return;
    TFillingControls filling(FFilling);
    for (int r = 0; r < kSoilRoleCount; ++r) {
        TRow& row = FRows[static_cast<std::size_t>(r)];
        const TWallSoil* soil = RoleSoil(*FWall, static_cast<TSoilRole>(r));
        const QSignalBlocker b1(row.Soil), b2(row.Class);
        int index = -1;
        // Finds the stored soil by code; if several match, the last one wins, and with no match
        // the index stays -1 and the combo is blank.
        if (soil)
            for (std::size_t i = 0; i < row.Soils.size(); ++i)
                if (row.Soils[i]->Code() == soil->Code()) index = static_cast<int>(i);
        row.Soil->setCurrentIndex(index);
        row.Soil->setToolTip(soil ? QString::fromStdString(soil->Description()) : QString());
        // The angle is shown as a plain number, matching ReadFields, which passes its text to the
        // editor unconverted.
        row.Angle->setText(QString::number(soil ? soil->FrictionAngle() : 0));
        row.Class->setCurrentIndex(soil ? soil->AusClass() : -1);
        SetControlMeasure(row.Weight, mcper3, 2, false, soil ? soil->UnitWeight() : 0.0);
        if (row.Factor) SetControlMeasure(row.Factor, mcnop, 2, false, soil ? soil->FrictionFactor() : 0.0);
        if (row.Cohesion) SetControlMeasure(row.Cohesion, mcper2, 2, false, soil ? soil->Cohesion() : 0.0);
        if (row.BSCohesion) SetControlMeasure(row.BSCohesion, mcper2, 2, false, soil ? soil->BSCohesion() : 0.0);
        ShowFactored(static_cast<TSoilRole>(r));
    }
    // Marks are set after every row shows its stored values, since they judge the stored values.
    MarkStoredOutOfRange();
    const TWall& w = *FWall;
    FInclude->setChecked(w.IncludeDrainage());
    FFace->setChecked(w.UseFaceDrain());
    FBlanket->setChecked(w.UseBlanketDrain());
    FChimney->setChecked(w.UseChimneyDrain());
    FAtGrade->setChecked(!w.BlanketAtBase());
    FAtBase->setChecked(w.BlanketAtBase());
    FAtTop->setChecked(!w.ChimneyElevIsPC());
    FPercent->setChecked(w.ChimneyElevIsPC());
    SetControlMeasure(FFaceThickness, mcmm, 2, false, w.FaceThickness());
    SetControlMeasure(FCapDepth, mcmm, 2, false, w.FaceCapDepth());
    SetControlMeasure(FBlanketThickness, mcmm, 2, false, w.BlanketThickness());
    SetControlMeasure(FChimneyThickness, mcmm, 2, false, w.ChimneyThickness());
    // In percent mode the elevation has no unit; otherwise it shows in meters. ReadFields reads it
    // back with the same choice.
    SetControlMeasure(FElevation, w.ChimneyElevIsPC() ? mcnop : mcmeter, 2, false, w.ChimneyTopElevation());
    SetControlMeasure(FCutAngle, mcdeg, 2, false, w.CutAngle());
    FShortTerm->setChecked(w.BSShortterm());
    FFilterFabric->setChecked(w.UseFilterFabric());
    SetControlMeasure(FLapWidth, mcmm, 2, false, w.FilterFabricLapWidth());
    // Runs last, since it reads the checkboxes set just above.
    ShowEnables();
}

void TSiteConditionsFrame::ShowEnables() {
    // The drains are cleared before DrainageEnables sees them, so their fields disable too.
    if (!FInclude->isChecked()) {
        // Drainage off takes every drain with it.
        FFace->setChecked(false);
        FBlanket->setChecked(false);
        FChimney->setChecked(false);
    }
    const TDrainageEnables e =
        DrainageEnables(FInclude->isChecked(), FFace->isChecked(), FBlanket->isChecked(), FChimney->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{FFace, FBlanket, FChimney}) w->setEnabled(e.Drains);
    for (QWidget* w : std::initializer_list<QWidget*>{FFaceThickness, FCapDepth, FAtGrade, FAtBase})
        w->setEnabled(e.FaceFields);
    FBlanketThickness->setEnabled(e.BlanketField);
    for (QWidget* w : std::initializer_list<QWidget*>{FChimneyThickness, FElevation, FAtTop, FPercent})
        w->setEnabled(e.ChimneyFields);
}

TSiteFields TSiteConditionsFrame::ReadFields() const {
    TSiteFields f;
    for (int r = 0; r < kSoilRoleCount; ++r) {
        const TRow& row = FRows[static_cast<std::size_t>(r)];
        TSoilRowFields& out = f.Rows[static_cast<std::size_t>(r)];
        // The friction angle goes to the editor as raw text, while the other values are converted
        // from the displayed units by ReadControlMeasure.
        out.FrictionAngle = row.Angle->text().toStdString();
        out.UnitWeight = ReadControlMeasure(row.Weight, mcper3);
        out.AusClass = row.Class->currentIndex();
        if (row.Factor) out.FrictionFactor = ReadControlMeasure(row.Factor, mcnop);
        if (row.Cohesion) out.Cohesion = ReadControlMeasure(row.Cohesion, mcper2);
        if (row.BSCohesion) out.BSCohesion = ReadControlMeasure(row.BSCohesion, mcper2);
    }
    f.IncludeDrainage = FInclude->isChecked();
    f.UseFaceDrain = FFace->isChecked();
    f.UseBlanketDrain = FBlanket->isChecked();
    f.UseChimneyDrain = FChimney->isChecked();
    f.BlanketAtBase = FAtBase->isChecked();
    f.ChimneyElevIsPC = FPercent->isChecked();
    f.BSShortterm = FShortTerm->isChecked();
    f.UseFilterFabric = FFilterFabric->isChecked();
    f.FaceThickness = ReadControlMeasure(FFaceThickness, mcmm);
    f.FaceCapDepth = ReadControlMeasure(FCapDepth, mcmm);
    f.BlanketThickness = ReadControlMeasure(FBlanketThickness, mcmm);
    f.ChimneyThickness = ReadControlMeasure(FChimneyThickness, mcmm);
    // The elevation is read in the unit its radio implies, percent or meters, as ShowSoils wrote
    // it.
    f.ChimneyTopElevation = ReadControlMeasure(FElevation, f.ChimneyElevIsPC ? mcnop : mcmeter);
    f.CutAngle = ReadControlMeasure(FCutAngle, mcdeg);
    f.FilterFabricLapWidth = ReadControlMeasure(FLapWidth, mcmm);
    return f;
}

bool TSiteConditionsFrame::StoreFields(QWidget* field) {
    // With no wall, or while the page fills itself, nothing is stored and the call counts as
    // success, so callers go on.
    if (!FWall || FFilling) return true;
    const bool stored = FRefusal.Store(
        [this] {
            if (FEditor.Store(ReadFields())) return true;
            // A weight or angle no soil can have goes back to the stored one.
            if (FEditor.RefusedOutOfRange()) ShowSoils();
            return false;
        },
        field);
    // Marks are refreshed only after a successful store; a refused store has already reshown the
    // stored values.
    if (stored) MarkStoredOutOfRange();
    return stored;
}

void TSiteConditionsFrame::MarkStoredOutOfRange() {
    if (!FWall) return;
    for (int r = 0; r < kSoilRoleCount; ++r) {
        const TRow& row = FRows[static_cast<std::size_t>(r)];
        // A role with no soil gets no marks, because both helpers below give nothing without a
        // soil.
        const TWallSoil* soil = RoleSoil(*FWall, static_cast<TSoilRole>(r));
        const auto refused = [soil](bool sound, std::string text) {
            return soil && !sound ? std::optional<std::string>(std::move(text)) : std::nullopt;
        };
        // The angle and unit weight are judged on every row, the drainage row included.
        MarkOutOfRange(row.Angle, refused(soil && SoundFrictionAngle(soil->FrictionAngle()), kSoilFrictionAngleText));
        MarkOutOfRange(row.Weight, refused(soil && SoundSoilUnitWeight(soil->UnitWeight()), SoilUnitWeightText()));
        // The engines refuse these too and send the user here: each is
        // marked in its row's words. The drainage soil is no engine's.
        const bool analysed = r != srDrainage;
        // InputRefusal judges a stored value under its key and gives the text to show when the
        // value is refused.
        const auto judged = [soil, analysed](const char* key, double (TWallSoil::*value)() const) {
            return soil && analysed ? InputRefusal(key, (soil->*value)()) : std::nullopt;
        };
        MarkOutOfRange(row.Factor, judged("soil.frictionfactor", &TWallSoil::FrictionFactor));
        MarkOutOfRange(row.Cohesion, judged("soil.cohesion", &TWallSoil::Cohesion));
        MarkOutOfRange(row.BSCohesion, judged("soil.undrainedcohesion", &TWallSoil::BSCohesion));
    }
}

void TSiteConditionsFrame::CutAngleLeft() {
    // When ClampCutAngle gives a value, the user is told and the field takes that value, so the
    // store that follows reads it.
    const auto clamped = ClampCutAngle(GetControlMeasure(FCutAngle, mcdeg));
    if (!clamped) return;
    TMessage message;
    message.Beep = TBeep::Information;
    message.Text = CutAngleMessage;
    ShowMessage(message);
    FCutAngle->setText(QString::number(*clamped));
}

void TSiteConditionsFrame::PercentChosen() {
    const std::optional<double> value = ParseDisplayNumber(FElevation->text().toStdString());
    if (!value) {
        // An elevation that cannot be read is refused and not stored.
        FEditor.Messages.Refuse(InvalidNumberText("Elevation"));
        return;
    }
    // Switching to percent limits the value to 70; for example, an elevation of 85 becomes 70
    // before storing.
    if (*value > 70) FElevation->setText("70");
    StoreFields();
}

void TSiteConditionsFrame::ElevationLeft() {
    // In percent mode the elevation is capped at 100; for example, 120 becomes 100. This runs
    // before eventFilter stores.
    if (!FPercent->isChecked()) return;
    const std::optional<double> value = ParseDisplayNumber(FElevation->text().toStdString());
    if (value && *value > 100) FElevation->setText("100");
}

bool TSiteConditionsFrame::Save(TWall* awall) {
    // A different wall, or none, is not this page's to store, so saving succeeds without writing.
    if (!awall || awall != FWall) return true;
    // The choices store as they are made; only typing is left to store, and
    // leaving the page with nothing typed tries no kept value again.
    if (!FRefusal.AnyTyped()) return true;
    return StoreFields();
}

void TSiteConditionsFrame::Clear() {
    TWallPage::Clear();
    // The editor lets go of the wall. The soil pointers are dropped, and InitDisplay fetches them
    // again from the catalogue.
    FEditor.Load(nullptr);
    // The catalogue's soils may be deleted while the page is away.
    for (TRow& row : FRows) {
        const QSignalBlocker block(row.Soil);
        row.Soil->clear();
        row.Soils.clear();
    }
}

} // namespace kelto::ui
