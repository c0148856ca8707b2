/*
 * Lets the user choose catalogue products for a wall's reinforcements and edit the chosen one's
 * group, connection and shear values, its multi-creep duration and the wall's panel facing.
 * FEditor holds the decisions and FRefusal wraps each store. FDisplaying is set while
 * ShowReinforcement fills controls, and every store returns early while it is set. InitDisplay
 * loads the editor, fills the supplier and used lists and shows the current product. Edits are
 * stored on Return or on focus loss, and choosing, adding or removing a product first stores the
 * typed fields of the one being left.
 */
#include "ui/pages/reinforcement/reinforcement_page.h"

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/project/wall.h"
#include "domain/project/wall_srw_unit.h"
#include "ui/support/hourglass.h"
#include "ui/pages/reinforcement/load_chart_view.h"
#include "ui/pages/reinforcement/vertical_caption.h"
#include "ui/support/error_policy.h"
#include "ui/support/filling_controls.h"
#include "ui/logic/wall_pages/stale_results.h"
#include "ui/services/message_service.h"
#include "ui/widgets/measure_edit.h"

namespace kelto::ui {

namespace {

// The order matters: a combo index is what SetSoilCategory receives, and SoilIndex is shown as an
// index into this list.
const char* const kSoilCategories[] = {"Clays and Silts", "Sands", "Well-graded/sandy gravels",
                                       "Poorly graded gravels"};

// Read-only edits take the application's tooltip background, so they stand apart from editable
// ones and still follow the theme.
void SetReadOnlyLook(QLineEdit* edit, bool readOnly) {
    edit->setReadOnly(readOnly);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(readOnly ? QPalette::ToolTipBase : QPalette::Base));
    edit->setPalette(palette);
}

// Counts whole days from the given epoch and drops any fraction: 1.75 shows as the day after the
// epoch. Zero means no date and gives an empty string.
QString ShortDate(double days) {
    if (days == 0) return {};
    return QLocale().toString(QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(days))), QLocale::ShortFormat);
}

// For example, code "A1" and name "Grid" give "A1 - Grid". Both the available and used lists use
// this text, so their entries read alike.
QString ItemText(const std::string& code, const std::string& name) {
    return QString::fromStdString(code + " - " + name);
}

} // namespace

TWallReinFrame::TWallReinFrame(QWidget* parent) : TWallPage(parent) {
    setObjectName("WallReinFrame");
    // A store the database refused leaves the objects as stored: the page shows them again.
    FRefusal.OnFailedStore("the reinforcement", [this] { ShowReinforcement(); });
    FEditor.Messages.SetSink([](const TMessage& m) { return ShowMessage(m); });
    // Gives no value when there is no engine manager or no engine for the editor's standard code.
    FEditor.EngineLTDS = [this](const TWallReinforcement& wr) -> std::optional<double> {
        TAnalysisEngine* engine = GEngineManager ? GEngineManager->Engine(FEditor.Code()) : nullptr;
        if (!engine) return std::nullopt;
        return engine->CalculateLTDS(wr, false);
    };
    // Widths on this page are multiples of an X's width, so they scale with the font.
    const int em = fontMetrics().horizontalAdvance('X');

    FSuppliers = new QComboBox(this);
    FSuppliers->setObjectName("ReinSuppliers");
    FAvailableList = new QTreeWidget(this);
    FAvailableList->setObjectName("AvailableProducts");
    FAvailableList->setHeaderLabels({"Unit", "Version"});
    FAvailableList->setRootIsDecorated(false);
    FAvailableList->setColumnWidth(0, em * 20);
    FAvailableList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FAvailableList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* add = new QToolButton(this);
    add->setObjectName("AddRein");
    add->setArrowType(Qt::RightArrow);
    add->setToolTip("Use the selected product in this wall");
    auto* remove = new QToolButton(this);
    remove->setObjectName("RemoveRein");
    remove->setArrowType(Qt::LeftArrow);
    remove->setToolTip("Remove the product from this wall");
    FUsed = new QListWidget(this);
    FUsed->setObjectName("UsedReinforcements");
    FUnitLabel = new QLabel(this);
    FUnitLabel->setObjectName("SelectedUnitLabel");
    QFont bold = FUnitLabel->font();
    bold.setBold(true);
    FUnitLabel->setFont(bold);
    FUnitLabel->setWordWrap(true);
    FDescription = new QLineEdit(this);
    FDescription->setObjectName("Description");

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel("Suppliers", this), 0, 0);
    lists->addWidget(FSuppliers, 1, 0);
    lists->addWidget(new QLabel("Available Products", this), 2, 0);
    lists->addWidget(FAvailableList, 3, 0, 3, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    lists->addLayout(buttons, 3, 1, 3, 1);
    lists->addWidget(FUnitLabel, 0, 2, 2, 1);
    lists->addWidget(new QLabel("Used in this Wall", this), 2, 2);
    lists->addWidget(FUsed, 3, 2);
    lists->addWidget(new QLabel("Description", this), 4, 2);
    lists->addWidget(FDescription, 5, 2);
    lists->setColumnMinimumWidth(0, em * 24);
    lists->setColumnMinimumWidth(2, em * 22);

    auto* groups = new QHBoxLayout;
    // Only the project's standard shows its group.
    for (const std::string& code : ReinStandardCodes()) groups->addWidget(MakeGroup(code));
    // Every standard's group is built once and hidden here; InitDisplay shows only the group
    // matching the editor's code.
    for (auto& [code, group] : FGroups) group.Box->hide();

    auto* connection = MakeFieldGroup("Connection Properties", ReinConnectionFields(), FConnection);
    connection->setObjectName("ConnectionProperties");
    FChart = new TLoadChartView(connection);
    auto* chart = new QGridLayout;
    chart->addWidget(new TVerticalCaption("Connection Capacity", connection), 0, 0);
    chart->addWidget(FChart, 0, 1);
    auto* normal = new QLabel("Normal Load", connection);
    normal->setAlignment(Qt::AlignHCenter);
    chart->addWidget(normal, 1, 1);
    // The chart takes a fourth column beside the connection fields, spanning six rows. This relies
    // on MakeFieldGroup giving the box a QGridLayout.
    static_cast<QGridLayout*>(connection->layout())->addLayout(chart, 0, 3, 6, 1);
    auto* shear = MakeFieldGroup("Shear with Reinforcement", ReinShearFields(), FShear);
    shear->setObjectName("ShearWithReinforcement");

    FMultiCreep = new QGroupBox("Multi-Creep/Duration (applies to all grids in wall)", this);
    FMultiCreep->setObjectName("MultiCreep");
    auto* years = new QGroupBox("Years", FMultiCreep);
    auto* temp = new QGroupBox(QString::fromUtf8("Temp (C°)"), FMultiCreep);
    F60 = new QRadioButton("60", years);
    F120 = new QRadioButton("120", years);
    F20 = new QRadioButton(QString::fromUtf8("20°"), temp);
    F30 = new QRadioButton(QString::fromUtf8("30°"), temp);
    F60->setObjectName("Years60");
    F120->setObjectName("Years120");
    F20->setObjectName("Temp20");
    F30->setObjectName("Temp30");
    auto* yl = new QHBoxLayout(years);
    yl->addWidget(F60);
    yl->addWidget(F120);
    auto* tl = new QHBoxLayout(temp);
    tl->addWidget(F20);
    tl->addWidget(F30);
    auto* ml = new QHBoxLayout(FMultiCreep);
    ml->addWidget(years);
    ml->addWidget(temp);
    for (QRadioButton* r : {F60, F120, F20, F30})
        connect(r, &QRadioButton::clicked, this, guarded([this] { MultiCreepChosen(); }));

    FPanelFacing = new QGroupBox("Panel Facing", this);
    FPanelFacing->setObjectName("PanelFacing");
    FGridWidth = new QComboBox(FPanelFacing);
    FGridWidth->addItems({"Single Layer", "Double Layer"});
    FCoverage = NumberEdit("Coverage", FPanelFacing);
    // These are starting values. ShowReinforcement overwrites them when a wall is shown, and it
    // overwrites the coverage only when the wall has an RC factor.
    FCoverage->setText("0.75");
    FQFactor = NumberEdit("QFactor", FPanelFacing);
    FQFactor->setText("1.0");
    auto* pf = new QGridLayout(FPanelFacing);
    pf->addWidget(new QLabel("Grid Width", FPanelFacing), 0, 0);
    pf->addWidget(FGridWidth, 0, 1);
    pf->addWidget(new QLabel("Coverage Ratio", FPanelFacing), 1, 0);
    pf->addWidget(FCoverage, 1, 1);
    pf->addWidget(new QLabel("QF (applied to quantities)", FPanelFacing), 2, 0);
    pf->addWidget(FQFactor, 2, 1);
    FPanelFacing->hide();
    // The multi-creep box becomes visible only for a current product that uses multiple creep
    // factors.
    FMultiCreep->hide();

    auto* left = new QVBoxLayout;
    left->addLayout(lists);
    auto* values = new QHBoxLayout;
    values->addWidget(connection);
    values->addWidget(shear, 0, Qt::AlignTop);
    values->addStretch(1);
    left->addLayout(values);
    left->addWidget(FPanelFacing);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(groups);
    right->addWidget(FMultiCreep);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);
    layout->addStretch(1);

    connect(FSuppliers, &QComboBox::activated, this, guarded([this] { SupplierChosen(); }));
    connect(add, &QToolButton::clicked, this, guarded([this] { AddSelected(); }));
    connect(remove, &QToolButton::clicked, this, guarded([this] { RemoveCurrent(); }));
    connect(FUsed, &QListWidget::itemClicked, this,
            guarded([this](QListWidgetItem* item) { SelectUsed(FUsed->row(item)); }));
    // This only repaints: the chart draws from the product itself, not from the text in the edits.
    for (QLineEdit* e : FConnection) connect(e, &QLineEdit::textEdited, FChart, qOverload<>(&QWidget::update));
}

// Builds a numeric field that stores itself on Return, and through eventFilter on focus loss.
// Coverage and QFactor go to the wall's panel facing; every other field goes to the current
// product.
QLineEdit* TWallReinFrame::NumberEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    const int em = fontMetrics().horizontalAdvance('X');
    edit->setMinimumWidth(em * 8);
    edit->setMaximumWidth(em * 10);
    SetNumberInput(edit, false);
    edit->installEventFilter(this);
    // Return stores what was typed; a field as it was stored or kept has
    // nothing to store.
    connect(edit, &QLineEdit::returnPressed, this, guarded([this, edit] {
                if (!FRefusal.Typed(edit)) return;
                if (edit == FCoverage || edit == FQFactor)
                    StorePanelFacing(edit);
                else
                    StoreCurrent(edit);
            }));
    return edit;
}

QGroupBox* TWallReinFrame::MakeFieldGroup(const char* caption, const std::vector<TWallReinField>& fields,
                                          std::vector<QLineEdit*>& edits) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), this);
    auto* grid = new QGridLayout(box);
    int row = 0;
    for (const TWallReinField& f : fields) {
        QLineEdit* edit = NumberEdit(f.Name, box);
        auto* label = new QLabel(QString::fromUtf8(f.Caption), box);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        // Edits keep the order of their fields. Read, ShowReinforcement and MarkStoredOutOfRange
        // pair each edit with its field by index.
        edits.push_back(edit);
        // On every keystroke, the LTDS is worked out again from the visible group's typed values,
        // without storing anything.
        connect(edit, &QLineEdit::textEdited, this, guarded([this] { ShowLTDS(); }));
        ++row;
    }
    // Room for the unit labels beside the edits.
    grid->setColumnMinimumWidth(2, fontMetrics().horizontalAdvance('X') * 5);
    return box;
}

// Builds one standard's group: its fields, then a soil combo and a read-only LTDS field below
// them. Only the BS8006 group also gets the Use at Base box.
QGroupBox* TWallReinFrame::MakeGroup(const std::string& code) {
    TGroup group;
    group.Box = MakeFieldGroup(ReinGroupCaption(code).c_str(), ReinGroupFields(code), group.Edits);
    group.Box->setObjectName(QString::fromStdString("Group" + code));
    auto* grid = static_cast<QGridLayout*>(group.Box->layout());
    group.Soil = new QComboBox(group.Box);
    group.Soil->setObjectName(QString::fromStdString("Soil" + code));
    for (const char* s : kSoilCategories) group.Soil->addItem(s);
    // rowCount grows as rows are added, so each extra control lands on the next free row and spans
    // all three columns.
    grid->addWidget(group.Soil, grid->rowCount(), 0, 1, 3);
    group.Ltds = new QLineEdit(group.Box);
    group.Ltds->setMaximumWidth(fontMetrics().horizontalAdvance('X') * 10);
    group.Ltds->setObjectName(QString::fromStdString("LTDS" + code));
    SetReadOnlyLook(group.Ltds, true);
    const int row = grid->rowCount();
    grid->addWidget(new QLabel("LTDS", group.Box), row, 0);
    grid->addWidget(group.Ltds, row, 1);
    if (code == "BS8006") {
        FUseAtBase = new QCheckBox("Use at Base", group.Box);
        FUseAtBase->setObjectName("UseAtBase");
        FUseAtBase->setToolTip("Use this reinforcement at base of wall");
        grid->addWidget(FUseAtBase, grid->rowCount(), 0, 1, 3);
        connect(FUseAtBase, &QCheckBox::clicked, this, guarded([this](bool checked) {
                    // If storing the typed fields fails, the checkbox change is not applied to the
                    // product.
                    if (!FCurrent || FDisplaying || !StoreCurrent()) return;
                    FRefusal.Attempt("Use at Base", [&] { FEditor.SetUseAtBase(*FCurrent, checked); });
                }));
    }
    connect(group.Soil, &QComboBox::activated, this, guarded([this](int index) {
                if (!FCurrent || FDisplaying || !StoreCurrent()) return;
                if (!FRefusal.Attempt("the soil category", [&] { FEditor.SetSoilCategory(*FCurrent, index); })) return;
                // Every control is filled again from the product after its soil category changes.
                ShowReinforcement();
            }));
    // The group is copied into the map by value. Its widgets belong to the box, so the copy points
    // at the same controls.
    FGroups[code] = group;
    return group.Box;
}

bool TWallReinFrame::eventFilter(QObject* watched, QEvent* event) {
    // A focus change is not a change: a field stores only what was typed in
    // it, so a value kept after a failure is not tried again (with a wait)
    // each time the focus goes to a menu, another window or field.
    if (event->type() == QEvent::FocusOut && !FDisplaying && FCurrent &&
        FRefusal.Typed(qobject_cast<QWidget*>(watched))) {
        if (watched == FCoverage || watched == FQFactor)
            StorePanelFacing(qobject_cast<QWidget*>(watched));
        else
            StoreCurrent(qobject_cast<QWidget*>(watched));
    }
    return TWallPage::eventFilter(watched, event);
}

// Returns the group of the editor's standard code, or null when no group was built for that code.
const TWallReinFrame::TGroup* TWallReinFrame::VisibleGroup() const {
    const auto it = FGroups.find(FEditor.Code());
    return it == FGroups.end() ? nullptr : &it->second;
}

// Pairs edits with fields by index and stops at the shorter list. Each entry is what
// ReadControlMeasure makes of the text in that field's measure kind.
TFieldValues TWallReinFrame::Read(const std::vector<QLineEdit*>& edits,
                                  const std::vector<TWallReinField>& fields) const {
    TFieldValues values;
    for (std::size_t i = 0; i < edits.size() && i < fields.size(); ++i)
        values.push_back(ReadControlMeasure(edits[i], fields[i].Kind));
    return values;
}

void TWallReinFrame::InitDisplay(TWall* awall) {
    TFillingControls displaying(FDisplaying);
    TWallPage::InitDisplay(awall);
    const TProject* project = awall ? awall->Project() : nullptr;
    // With no wall, or a project without a standard, the editor gets an empty code.
    FEditor.Load(awall, project && project->Standard() ? project->Standard()->Code() : std::string());
    // Old measure labels are removed before new ones are added to every group, connection and
    // shear field.
    RemoveMeasureLabels(this);
    for (auto& [code, group] : FGroups) {
        const auto& fields = ReinGroupFields(code);
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].Kind != mcnop) AddMeasureLabel(group.Edits[i], fields[i].Kind, false);
        AddMeasureLabel(group.Ltds, mcper, false);
        group.Box->setVisible(code == FEditor.Code());
    }
    for (std::size_t i = 0; i < FConnection.size(); ++i) AddMeasureLabel(FConnection[i], mcper, false);
    for (std::size_t i = 0; i < FShear.size(); ++i) AddMeasureLabel(FShear[i], ReinShearFields()[i].Kind, false);
    FAvailableList->clear();
    FAvailable.clear();
    FillSuppliers();
    FillUsed();
    FPanelFacing->hide();
    // The filling guard ends here, before ShowReinforcement opens its own guard.
    displaying.End();
    ShowReinforcement();
    // Selecting the catalogue entry fills the available list for the first used product's
    // supplier.
    if (FCurrent) SelectCatalogueEntry();
}

void TWallReinFrame::FillSuppliers() {
    // Signals are blocked while the supplier list is rebuilt.
    const QSignalBlocker block(FSuppliers);
    FSuppliers->clear();
    const TWallSRWUnit* unit = FWall ? FWall->WallSRWUnit() : nullptr;
    QPalette palette = FUnitLabel->palette();
    // Without an SRW unit on the wall, no supplier is offered and the label shows NoWallUnitText
    // in red.
    if (unit) {
        FUnitLabel->setText(QString("Selected SRW Unit: %1 (%2)")
                                .arg(QString::fromStdString(unit->Name()), QString::fromStdString(unit->Supplier())));
        palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
        for (const std::string& s : FEditor.Suppliers()) FSuppliers->addItem(QString::fromStdString(s));
    } else {
        FUnitLabel->setText(NoWallUnitText);
        palette.setColor(QPalette::WindowText, Qt::red);
    }
    FUnitLabel->setPalette(palette);
    // No supplier starts chosen; SelectCatalogueEntry picks one when a product is current.
    FSuppliers->setCurrentIndex(-1);
}

void TWallReinFrame::SupplierChosen() {
    FAvailableList->clear();
    // FAvailable and the list rows keep the same order. AddSelected and SelectCatalogueEntry map a
    // row to FAvailable by index.
    FAvailable = FEditor.Available(FSuppliers->currentText().toStdString());
    for (const TReinforcement* r : FAvailable)
        FAvailableList->addTopLevelItem(
            new QTreeWidgetItem({ItemText(r->Code(), r->Name()), ShortDate(r->VersionDate())}));
    // Each product's name shows whole; the date takes what is left.
    const int least = fontMetrics().horizontalAdvance('X') * 20;
    // For example, if the widest entry needs 15 X widths, the column stays at 20; if it needs 30,
    // the column widens to 30.
    FAvailableList->resizeColumnToContents(0);
    FAvailableList->setColumnWidth(0, std::max(least, FAvailableList->columnWidth(0)));
}

void TWallReinFrame::FillUsed() {
    const QSignalBlocker block(FUsed);
    FUsed->clear();
    // FCurrent is reset so it never points at a product the list does not show. The first product
    // becomes current when there is one.
    FCurrent = nullptr;
    if (!FWall) return;
    for (const auto& wr : FWall->WallReinforcements()) FUsed->addItem(ItemText(wr->Code(), wr->Name()));
    if (FUsed->count() > 0) {
        FUsed->setCurrentRow(0);
        FCurrent = FWall->WallReinforcements()[0];
    }
}

// Shows the current product's supplier and entry in the catalogue lists. findText gives -1 when
// the supplier is not offered, which leaves no supplier chosen.
void TWallReinFrame::SelectCatalogueEntry() {
    if (!FCurrent) return;
    const int index = FSuppliers->findText(QString::fromStdString(FCurrent->Supplier()));
    {
        const QSignalBlocker block(FSuppliers);
        FSuppliers->setCurrentIndex(index);
    }
    // This is called directly, because the blocked combo emitted nothing.
    SupplierChosen();
    for (std::size_t i = 0; i < FAvailable.size(); ++i)
        if (FAvailable[i]->Name() == FCurrent->Name() && FAvailable[i]->VersionDate() == FCurrent->VersionDate()) {
            FAvailableList->setCurrentItem(FAvailableList->topLevelItem(static_cast<int>(i)));
            break;
        }
}

// Fills every group, not only the visible one, from the current product. With no product, a
// default-constructed one is used. The out-of-range marks and the LTDS are then brought up to
// date.
void TWallReinFrame::ShowReinforcement() {
    TFillingControls displaying(FDisplaying);
    const TWallReinforcement blank;
    const TBaseWallReinforcement& wr = FCurrent ? static_cast<const TBaseWallReinforcement&>(*FCurrent) : blank;
    FDescription->setText(FCurrent ? QString::fromStdString(FCurrent->Name()) : QString());
    for (auto& [code, group] : FGroups) {
        const auto& fields = ReinGroupFields(code);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Each field holds a pointer to a member getter, which is called on the product.
            double value = (wr.*fields[i].Get)();
            // An empty page shows the reduction that changes nothing.
            if (!FCurrent && std::string(fields[i].Name) == "aaTlotReduction") value = 1;
            SetControlMeasure(group.Edits[i], fields[i].Kind, 2, false, value);
        }
        const QSignalBlocker block(group.Soil);
        // Index -1 leaves the soil combo blank when no product is current.
        group.Soil->setCurrentIndex(FCurrent ? wr.SoilIndex() : -1);
    }
    FUseAtBase->setChecked(wr.bsUseAtBase());
    for (std::size_t i = 0; i < FConnection.size(); ++i)
        SetControlMeasure(FConnection[i], mcper, 2, false, (wr.*ReinConnectionFields()[i].Get)());
    for (std::size_t i = 0; i < FShear.size(); ++i)
        SetControlMeasure(FShear[i], ReinShearFields()[i].Kind, 2, false, (wr.*ReinShearFields()[i].Get)());
    if (FWall) {
        FGridWidth->setCurrentIndex(FWall->GridLayout());
        // The coverage is shown only when the wall has an RC factor; otherwise the field keeps its
        // previous text.
        if (const auto rc = FWall->FindFactor("RC")) SetControlMeasure(FCoverage, mcnop, 2, false, rc->TestValue());
        SetControlMeasure(FQFactor, mcnop, 2, false, FWall->QFactor());
    }
    // Any duration other than 60 checks 120, and any temperature other than 20 checks 30.
    FMultiCreep->setVisible(FCurrent && FCurrent->UseMultiRFcrd());
    if (FCurrent && FCurrent->UseMultiRFcrd() && FWall) {
        (FWall->RFDuration() == 60 ? F60 : F120)->setChecked(true);
        (FWall->RFTemperature() == 20 ? F20 : F30)->setChecked(true);
    }
    // With no product, or a read-only one, the description, connection and shear fields become
    // read-only. The group fields are left as they are.
    const bool readOnly = !FCurrent || FCurrent->ReadOnly();
    SetReadOnlyLook(FDescription, readOnly);
    for (QLineEdit* e : FConnection) SetReadOnlyLook(e, readOnly);
    for (QLineEdit* e : FShear) SetReadOnlyLook(e, readOnly);
    FChart->SetReinforcement(FCurrent);
    displaying.End();
    MarkStoredOutOfRange();
    ShowLTDS();
}

// Marks each field whose stored product value ReinFieldRefusal refuses, and clears every mark when
// no product is current. Fields of groups other than the visible one are always cleared.
void TWallReinFrame::MarkStoredOutOfRange() {
    const auto mark = [this](const std::vector<QLineEdit*>& edits, const std::vector<TWallReinField>& fields) {
        for (std::size_t i = 0; i < edits.size() && i < fields.size(); ++i)
            MarkOutOfRange(edits[i],
                           FCurrent ? ReinFieldRefusal(fields[i], (FCurrent->*fields[i].Get)()) : std::nullopt);
    };
    for (auto& [code, group] : FGroups) {
        if (code == FEditor.Code())
            mark(group.Edits, ReinGroupFields(code));
        else
            for (QLineEdit* e : group.Edits) MarkOutOfRange(e, std::nullopt);
    }
    mark(FConnection, ReinConnectionFields());
    mark(FShear, ReinShearFields());
    // An envelope folding back is refused by every engine: marked on the
    // field where it is mended, unless that field's own value is refused.
    if (const std::optional<TReinFieldMark> envelope = FCurrent ? EnvelopeMark(*FCurrent) : std::nullopt)
        for (std::size_t i = 0; i < FConnection.size(); ++i)
            if (ReinConnectionFields()[i].Name == std::string_view(envelope->Name) && !MarkedOutOfRange(FConnection[i]))
                MarkOutOfRange(FConnection[i], envelope->Text);
}

// Reads the visible group's typed values rather than the stored ones, so the LTDS follows
// keystrokes.
void TWallReinFrame::ShowLTDS() {
    const TGroup* group = VisibleGroup();
    if (!group) return;
    const std::optional<double> ltds =
        FCurrent ? FEditor.LTDS(Read(group->Edits, ReinGroupFields(FEditor.Code()))) : std::nullopt;
    if (ltds)
        SetControlMeasure(group->Ltds, mcper, 2, false, *ltds);
    else
        group->Ltds->clear();
}

// Returns true when there is nothing to store: no product, controls being filled, or nothing
// typed. Otherwise it returns FRefusal.Store's result, and callers stop their own action on false.
bool TWallReinFrame::StoreCurrent(QWidget* field) {
    if (!FCurrent || FDisplaying) return true;
    // Nothing typed, nothing to store: a value kept after a failure waits
    // for the next change, the close or a Save.
    if (!FRefusal.AnyTyped()) return true;
    const TGroup* group = VisibleGroup();
    const bool stored = FRefusal.Store(
        [&] {
            // With no visible group, the group values are empty.
            const TFieldValues values = group ? Read(group->Edits, ReinGroupFields(FEditor.Code())) : TFieldValues{};
            return FEditor.Store(*FCurrent, values, Read(FConnection, ReinConnectionFields()),
                                 Read(FShear, ReinShearFields()));
        },
        field);
    // The repaint, the marks and the LTDS follow every attempt, whether or not it stored.
    FChart->update();
    MarkStoredOutOfRange();
    ShowLTDS();
    return stored;
}

// Works in two steps. First both numbers must read. Then StoreWallEdit runs only when the grid
// width, the factor or the coverage differs from the wall. Without an RC factor, the coverage
// counts as read with 0 and is never written.
bool TWallReinFrame::StorePanelFacing(QWidget* field) {
    if (!FWall) return true;
    const auto rc = FWall->FindFactor("RC");
    const std::optional<double> qf = ReadControlMeasure(FQFactor, mcnop);
    const std::optional<double> coverage = rc ? ReadControlMeasure(FCoverage, mcnop) : std::optional<double>(0.0);
    const bool read = FRefusal.Store(
        [&] {
            return NumbersRead(FEditor.Messages, {{"Coverage Ratio", coverage}, {"QF (applied to quantities)", qf}});
        },
        field);
    if (!read) return false;
    bool changed = false;
    // An unchosen width (index -1) counts as the first layout.
    const int layout = std::max(0, FGridWidth->currentIndex());
    if (FWall->GridLayout() != layout) {
        FWall->SetGridLayout(layout);
        changed = true;
    }
    // For example, typing 1.0 when the wall holds 1.0 changes nothing and stores nothing.
    if (FWall->QFactor() != *qf) {
        FWall->SetQFactor(*qf);
        changed = true;
    }
    if (rc && rc->TestValue() != *coverage) {
        rc->SetTestValue(*coverage);
        changed = true;
    }
    // The coverage and the factor scale every layer's strength: the results
    // judged with the old ones go.
    if (!changed) return true;
    return FRefusal.Store(
        [this] {
            StoreWallEdit(*FWall);
            return true;
        },
        field);
}

void TWallReinFrame::MultiCreepChosen() {
    if (!FCurrent || FDisplaying || !StoreCurrent()) return;
    // 0 stands for neither button being checked.
    const int years = F60->isChecked() ? 60 : F120->isChecked() ? 120 : 0;
    const int temperature = F20->isChecked() ? 20 : F30->isChecked() ? 30 : 0;
    if (!FRefusal.Attempt("the design life", [&] { FEditor.ApplyMultiCreep(FCurrent, years, temperature); })) return;
    ShowReinforcement();
}

void TWallReinFrame::AddSelected() {
    const int row = FAvailableList->indexOfTopLevelItem(FAvailableList->currentItem());
    // row is -1 when no item is current.
    if (!FWall || row < 0 || row >= static_cast<int>(FAvailable.size())) return;
    // The typed fields of the product being left are stored first; if that fails, it stays
    // current.
    if (!StoreCurrent()) return;
    TWallReinforcement* added = nullptr;
    if (!FRefusal.Attempt("the wall's reinforcements",
                          [&] { added = FEditor.Add(*FAvailable[static_cast<std::size_t>(row)]); }))
        return;
    // A null result from Add leaves the page as it was.
    if (!added) return;
    FCurrent = added;
    const QSignalBlocker block(FUsed);
    FUsed->addItem(ItemText(added->Code(), added->Name()));
    // Only the new row is appended, instead of calling FillUsed, which would make the first
    // product current.
    FUsed->setCurrentRow(FUsed->count() - 1);
    ShowReinforcement();
}

void TWallReinFrame::RemoveCurrent() {
    if (!FWall || !FCurrent) return;
    THourglass hourglass;
    bool removed = false;
    if (!FRefusal.Attempt("the wall's reinforcements", [&] { removed = FEditor.Remove(FCurrent); }) || !removed) return;
    // FillUsed makes the first remaining product current, or none when the wall has no products
    // left.
    FillUsed();
    ShowReinforcement();
}

void TWallReinFrame::SelectUsed(int row) {
    if (!FWall || row < 0 || row >= static_cast<int>(FWall->WallReinforcements().size())) return;
    if (!StoreCurrent()) {
        // The field being left did not read: stay on its product.
        const QSignalBlocker block(FUsed);
        for (std::size_t i = 0; i < FWall->WallReinforcements().size(); ++i)
            if (FWall->WallReinforcements()[i] == FCurrent) FUsed->setCurrentRow(static_cast<int>(i));
        return;
    }
    FCurrent = FWall->WallReinforcements()[static_cast<std::size_t>(row)];
    // The catalogue lists follow the newly chosen product.
    SelectCatalogueEntry();
    ShowReinforcement();
}

bool TWallReinFrame::Save(TWall*) {
    // With no current product, nothing is stored, not even the panel facing. The panel facing is
    // stored only after the product's fields have stored.
    if (!FCurrent) return true;
    if (!StoreCurrent()) return false;
    return StorePanelFacing();
}

void TWallReinFrame::Clear() {
    TWallPage::Clear();
    // The product is the wall's: its fields store nothing and the chart
    // draws nothing once the wall is gone.
    FCurrent = nullptr;
    FChart->SetReinforcement(nullptr);
    // The editor drops the wall but keeps its standard code.
    FEditor.Load(nullptr, FEditor.Code());
    // The catalogue's products may be read again while the page is away.
    const QSignalBlocker block(FAvailableList);
    FAvailableList->clear();
    FAvailable.clear();
}

} // namespace kelto::ui
