/*
 * Edits the connection values of one facing unit with one reinforcement product. Each supplier
 * combo rebuilds its list with only that supplier's items, and the selected rows set FUnit and
 * FReinforcement. SetMarks ticks every reinforcement already connected to the unit. ShowConnection
 * loads the pair's connection into the line edits while FFilling keeps FieldChanged from reacting.
 * Typing enables Save and Cancel. Save checks the texts, writes FConn (a fresh one when it belongs
 * to another pair) and reloads it. Cancel reloads, and done asks before closing when a failed save
 * left typed values stored nowhere.
 */
#include "ui/dialogs/conn_maint/conn_props_form.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "domain/persistence/busy_wait.h"
#include "domain/catalogue/connection.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/srw_global_data.h"
#include "ui/support/error_policy.h"
#include "ui/logic/catalogue/connection_edit.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/services/message_service.h"
#include "ui/support/filling_controls.h"
#include "ui/widgets/catalogue_list.h"
#include "ui/widgets/measure_edit.h"

namespace kelto::ui {

namespace {

// Converts a std::string to a QString.
QString Q(const std::string& s) { return QString::fromStdString(s); }
// The mark flag has a role of its own, so RowMarked reads the flag instead of looking at the icon.
constexpr int kMarkRole = Qt::UserRole + 1;

// Adds each distinct supplier name once, in the order the list first gives it; the exact,
// case-sensitive match keeps names that differ only in case apart. No entry is left selected, so
// nothing is listed until a supplier is chosen.
template <class List>
void FillSuppliers(QComboBox* combo, const List& list) {
    for (const auto& item : list)
        if (combo->findText(Q(item->Supplier()), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            combo->addItem(Q(item->Supplier()));
    combo->setCurrentIndex(-1);
}

} // namespace

TConnPropsForm::TConnPropsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ConnPropsForm");
    setWindowTitle("Reinforcement/Block Interface Properties");
    // The width of 'X' is the unit for list and column widths; unitWidth leaves room for the
    // widest unit text plus a margin.
    const int x = fontMetrics().horizontalAdvance('X');
    const int unitWidth = fontMetrics().horizontalAdvance("kN/m ") + 8;
    auto* top = new QHBoxLayout(this);

    auto* units = new QGroupBox("Licensors", this);
    auto* ul = new QVBoxLayout(units);
    FSRWSupplier = new QComboBox(units);
    FSRWSupplier->setObjectName("SRWSupplierCombo");
    ul->addWidget(FSRWSupplier);
    FSRWList = new QTreeWidget(units);
    FSRWList->setObjectName("SRWListView");
    FSRWList->setHeaderLabels({"Name"});
    FSRWList->setRootIsDecorated(false);
    FSRWList->setMinimumWidth(x * 24);
    ul->addWidget(FSRWList, 1);
    top->addWidget(units);

    auto* reins = new QGroupBox("Reinforcement Supplier", this);
    auto* rl = new QVBoxLayout(reins);
    FGeoSupplier = new QComboBox(reins);
    FGeoSupplier->setObjectName("GeoSupplierCombo");
    rl->addWidget(FGeoSupplier);
    FGeoList = new QTreeWidget(reins);
    FGeoList->setObjectName("GeoListView");
    FGeoList->setHeaderLabels({"", "Code", "Name"});
    FGeoList->setRootIsDecorated(false);
    FGeoList->setColumnWidth(0, x * 3);
    FGeoList->setColumnWidth(1, x * 8);
    FGeoList->setMinimumWidth(x * 30);
    rl->addWidget(FGeoList, 1);
    top->addWidget(reins);

    auto* right = new QVBoxLayout;
    top->addLayout(right);
    FConnGroup = new QGroupBox("Connection Properties", this);
    FShearGroup = new QGroupBox("Shear with Reinforcement", this);
    auto* outside = new QWidget(this);
    // Index 0 holds the connection properties, 1 the shear group and 2 an unboxed widget; each
    // field's Group picks its grid, and rows counts the next free row of each grid.
    QGridLayout* grids[3] = {new QGridLayout(FConnGroup), new QGridLayout(FShearGroup), new QGridLayout(outside)};
    int rows[3] = {};
    // Column 2 of every grid is kept free for the unit labels added after the fields.
    for (QGridLayout* g : grids) g->setColumnMinimumWidth(2, unitWidth);
    grids[2]->setContentsMargins(0, 0, 0, 0);
    // Each field becomes a right-aligned numeric edit in its group's grid, with the label in
    // column 0 and the edit in column 1. It is kept by name in FFields, and every text change
    // reaches FieldChanged.
    for (const TConnField& f : ConnectionFields()) {
        QWidget* owner = grids[f.Group]->parentWidget();
        auto* edit = new QLineEdit(owner);
        edit->setObjectName(f.Name);
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(fontMetrics().horizontalAdvance('0') * 10);
        SetNumberInput(edit, false);
        grids[f.Group]->addWidget(new QLabel(f.Label, owner), rows[f.Group], 0);
        grids[f.Group]->addWidget(edit, rows[f.Group]++, 1);
        FFields[f.Name] = edit;
        connect(edit, &QLineEdit::textChanged, this, guarded([this](const QString&) { FieldChanged(); }));
    }
    right->addWidget(FConnGroup);
    right->addWidget(FShearGroup);
    right->addWidget(outside);
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    FSave = new QPushButton("Save", this);
    FSave->setObjectName("SaveButton");
    FSave->setDefault(true);
    FCancel = new QPushButton("Cancel", this);
    FCancel->setObjectName("CancelButton");
    FCancel->setAutoDefault(false);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("CloseButton");
    close->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(FSave);
    buttons->addWidget(FCancel);
    buttons->addWidget(close);
    right->addLayout(buttons);

    connect(FSave, &QPushButton::clicked, this, guarded([this] { SaveClick(); }));
    connect(FCancel, &QPushButton::clicked, this, guarded([this] { CancelClick(); }));
    // accept goes through the overridden done, so Close also gets the unsaved-change question.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(FSRWSupplier, &QComboBox::activated, this, guarded([this](int i) { ChooseSRWSupplier(i); }));
    connect(FGeoSupplier, &QComboBox::activated, this, guarded([this](int i) { ChooseGeoSupplier(i); }));
    connect(FSRWList, &QTreeWidget::currentItemChanged, this,
            guarded([this](QTreeWidgetItem* item, QTreeWidgetItem*) { SelectUnit(item); }));
    connect(FGeoList, &QTreeWidget::currentItemChanged, this,
            guarded([this](QTreeWidgetItem* item, QTreeWidgetItem*) { SelectReinforcement(item); }));

    // Only fields in the two boxed groups get a unit label; fields in the unboxed widget have
    // none.
    for (const TConnField& f : ConnectionFields())
        if (f.Group < 2) AddMeasureLabel(FFields.at(f.Name), f.Kind, false);
    FillSuppliers(FSRWSupplier, SRWGlobalData().SRWUnits());
    FillSuppliers(FGeoSupplier, SRWGlobalData().Reinforcements());
    // With a single unit supplier it is chosen at once so its units are listed; the reinforcement
    // supplier is never chosen automatically.
    if (FSRWSupplier->count() == 1) ChooseSRWSupplier(0);
    // With no pair selected, SetBrowse leaves both groups disabled.
    ShowConnection();
}

TConnPropsForm::~TConnPropsForm() = default;

// A null item counts as unmarked.
bool TConnPropsForm::RowMarked(const QTreeWidgetItem* item) { return item && item->data(0, kMarkRole).toBool(); }

// Sets the combo with its signals blocked so the choice does not come back through activated. It
// forgets the unit and lists only that supplier's units; index -1 lists none. The list is rebuilt
// with signals blocked, so clearing it never calls SelectUnit.
void TConnPropsForm::ChooseSRWSupplier(int index) {
    {
        const QSignalBlocker blocker(FSRWSupplier);
        FSRWSupplier->setCurrentIndex(index);
    }
    FUnit = nullptr;
    const std::string supplier = FSRWSupplier->currentText().toStdString();
    {
        const QSignalBlocker blocker(FSRWList);
        // Repainting waits until every row is added.
        FSRWList->setUpdatesEnabled(false);
        ClearRowObjects(FSRWList);
        FSRWList->clear();
        for (const auto& unit : SRWGlobalData().SRWUnits())
            if (index >= 0 && unit->Supplier() == supplier)
                SetRowObject(new QTreeWidgetItem(FSRWList, {Q(unit->Name())}), unit.get());
        FSRWList->setUpdatesEnabled(true);
    }
    // With FUnit now null, SetMarks clears every tick and SetBrowse disables both groups.
    SetMarks();
    SetBrowse();
}

void TConnPropsForm::ChooseGeoSupplier(int index) {
    {
        const QSignalBlocker blocker(FGeoSupplier);
        FGeoSupplier->setCurrentIndex(index);
    }
    // The old reinforcement is forgotten, just as the unit is in ChooseSRWSupplier.
    FReinforcement = nullptr;
    const std::string supplier = FGeoSupplier->currentText().toStdString();
    {
        const QSignalBlocker blocker(FGeoList);
        ClearRowObjects(FGeoList);
        FGeoList->clear();
        for (const auto& rein : SRWGlobalData().Reinforcements())
            if (index >= 0 && rein->Supplier() == supplier)
                SetRowObject(new QTreeWidgetItem(FGeoList, {"", Q(rein->Code()), Q(rein->Name())}), rein.get());
    }
    // The new rows are ticked against the unit still selected.
    SetMarks();
    // The mark and the code never run into the name beside them.
    const int x = fontMetrics().horizontalAdvance('X');
    // For example, with an 'X' of 7 px and 16 px small icons, column 0 becomes max(21, 16 + 14) =
    // 30 px, so the icon has an 'X' of space on each side.
    FGeoList->setColumnWidth(0, std::max(x * 3, style()->pixelMetric(QStyle::PM_SmallIconSize) + 2 * x));
    FGeoList->resizeColumnToContents(1);
    // The code column fits its widest code plus one 'X' but is never narrower than 8 'X': contents
    // of 40 px with an 'X' of 7 px give max(47, 56) = 56 px.
    FGeoList->setColumnWidth(1, std::max(FGeoList->columnWidth(1) + x, x * 8));
    SetBrowse();
}

// A row is marked when a stored connection exists between its reinforcement and FUnit; with no
// unit, every row is unmarked. The role and the icon are set together, so RowMarked always agrees
// with what is shown.
void TConnPropsForm::SetMarks() {
    const QIcon mark = style()->standardIcon(QStyle::SP_DialogApplyButton);
    for (int i = 0; i < FGeoList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = FGeoList->topLevelItem(i);
        bool marked = false;
        if (FUnit) marked = TConnection::GetConnection(RowObject<TReinforcement>(item), FUnit) != nullptr;
        item->setData(0, kMarkRole, marked);
        item->setIcon(0, marked ? mark : QIcon());
    }
}

// Marks follow the unit, and the fields then show the new pair.
void TConnPropsForm::SelectUnit(QTreeWidgetItem* item) {
    FUnit = RowObject<TSRWUnit>(item);
    SetMarks();
    ShowConnection();
}

void TConnPropsForm::SelectReinforcement(QTreeWidgetItem* item) {
    FReinforcement = RowObject<TReinforcement>(item);
    ShowConnection();
}

std::string TConnPropsForm::ConnectionText() const {
    // This is the wording used while the pair is incomplete.
    if (!FUnit || !FReinforcement) return "the connection";
    return "the connection of \"" + FUnit->Name() + "\" with \"" + FReinforcement->Code() + "\"";
}

void TConnPropsForm::done(int result) {
    // The question is asked only when a failed save left typed values unstored and Save is still
    // enabled; any answer other than Yes keeps the dialog open.
    if (FTypedUnstored && FSave->isEnabled()) {
        TMessage ask;
        ask.Kind = TMsgKind::Question;
        ask.Text = "The change to " + ConnectionText() +
                   " was not saved. Close and drop it?\r\n\r\nPress No to stay, then Save again.";
        ask.Buttons = mbYes | mbNo;
        ask.Default = mbNo;
        if (ShowMessage(ask) != mbYes) return;
    }
    // The flag is cleared so a later close does not ask again.
    FTypedUnstored = false;
    QDialog::done(result);
}

void TConnPropsForm::ShowConnection() {
    // Only a complete pair replaces FConn, with whatever GetConnection returns for it, which may
    // be null.
    if (FUnit && FReinforcement) FConn = TConnection::GetConnection(FReinforcement, FUnit);
    FTypedUnstored = false;
    {
        // The filling guard is given FFilling, which FieldChanged checks, so these setText calls
        // do not enable Save.
        TFillingControls filling(FFilling);
        for (const auto& [name, text] : ConnectionTexts(FConn.get())) FFields.at(name)->setText(Q(text));
    }
    // Save and Cancel go back to disabled after loading.
    SetBrowse();
}

void TConnPropsForm::SetBrowse() {
    FSave->setEnabled(false);
    FCancel->setEnabled(false);
    // The groups are editable only as ConnectionGroupsEnabled decides from which items are
    // selected and whether either is read-only.
    const bool enabled =
        ConnectionGroupsEnabled(FUnit != nullptr, FReinforcement != nullptr, FUnit && FUnit->ReadOnly(),
                                FReinforcement && FReinforcement->ReadOnly());
    FConnGroup->setEnabled(enabled);
    FShearGroup->setEnabled(enabled);
}

// Text set while filling is ignored, so only typing enables Save and Cancel.
void TConnPropsForm::FieldChanged() {
    if (FFilling) return;
    FSave->setEnabled(true);
    FCancel->setEnabled(true);
}

void TConnPropsForm::SaveClick() {
    // Saving needs both a unit and a reinforcement selected.
    if (!FUnit || !FReinforcement) {
        ShowMessage({TMsgKind::Warning, "Kelto", kSelectPair, mbOK, mbNone, TBeep::Warning});
        return;
    }
    TConnTexts texts;
    // Gathers every field's text by name, which is the form that ConnectionRefusal and
    // ApplyConnectionTexts take.
    for (const auto& [name, edit] : FFields) texts[name] = edit->text().toStdString();
    if (const auto refusal = ConnectionRefusal(texts)) {
        ShowMessage({TMsgKind::Warning, "Kelto", refusal->Text, mbOK, mbNone, TBeep::Warning});
        // The refused field shows what the connection holds again.
        const bool held = FConn && FConn->Reinforcement() == FReinforcement && FConn->SRWUnit() == FUnit;
        QLineEdit* edit = FFields.at(refusal->Name);
        edit->setText(QString::fromStdString(ConnectionTexts(held ? FConn.get() : nullptr).at(refusal->Name)));
        edit->setFocus();
        return;
    }
    // A connection read for another pair is never written over.
    if (!FConn || FConn->Reinforcement() != FReinforcement || FConn->SRWUnit() != FUnit)
        FConn = std::make_unique<TConnection>();
    ApplyConnectionTexts(*FConn, texts);
    // The pair is set after the texts are applied and before the store.
    FConn->SetReinforcement(FReinforcement);
    FConn->SetSRWUnit(FUnit);
    // The failure is kept so the message is shown only after the busy action has ended.
    std::exception_ptr failure;
    {
        // The store and its read back wait for another program once
        // between them; the box follows the wait.
        const TBusyAction action;
        try {
            FConn->Save();
        } catch (...) {
            // The fields show the connection as stored, or none. When even
            // that cannot be read (another program holds the database),
            // they keep what was typed, Save stores it, and Close asks
            // before dropping it.
            failure = std::current_exception();
            // Reads the stored state back: the marks and the fields now show what the database
            // holds.
            try {
                SetMarks();
                ShowConnection();
            } catch (...) {
                FTypedUnstored = true;
            }
        }
    }
    if (failure) {
        // The box names the pair and carries the caught exception.
        ShowMessage(NotSavedBox(ConnectionText(), failure));
        return;
    }
    FTypedUnstored = false;
    // On success the reinforcement row now shows the mark of its stored connection.
    SetMarks();
    // The stored values, formatted as any shown connection is.
    ShowConnection();
}

// Drops the typed text by reloading the pair's connection from the store.
void TConnPropsForm::CancelClick() { ShowConnection(); }

} // namespace kelto::ui
