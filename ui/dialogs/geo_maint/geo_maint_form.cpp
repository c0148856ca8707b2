/*
 * Maintains the reinforcement catalogue. The supplier combo filters the list, and selecting a
 * reinforcement fills the general panel, one tab of numeric fields per reinforcement type, and a
 * read-only LTDS box computed from the current tab's texts. FFilling, set through TFillingControls
 * while the form fills its own fields, keeps those changes from counting as edits. Real edits move
 * the FMachine button state to Edited. SaveClick checks every text first, adds a new user-defined
 * reinforcement when needed, then writes and stores it. CopyClick saves a new reinforcement, then
 * copies the source into it inside a transaction. DeleteClick asks first and removes the
 * reinforcement from the global list only after the deletion from the store succeeds.
 */
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/dialogs/geo_maint/geo_maint_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

#include "domain/catalogue/reinforcement.h"
#include "domain/persistence/catalogue_store.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/srw_global_data.h"
#include "domain/support/date_time.h"
#include "ui/support/error_policy.h"
#include "ui/logic/catalogue/srw_unit_edit.h"
#include "ui/logic/catalogue/strict_number.h"
#include "ui/services/message_service.h"
#include "ui/support/filling_controls.h"
#include "ui/widgets/catalogue_list.h"
#include "ui/widgets/maint_buttons.h"
#include "ui/widgets/measure_edit.h"
#include "ui/widgets/plain_text_field.h"

namespace kelto::ui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Days since 1899-12-30 to a calendar date and back.
QDate ToQDate(TDateTime value) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(value))); }
TDateTime FromQDate(const QDate& date) { return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(date)); }

// These fields are tinted as information while multiple cr/d values are off, and are reset to "0"
// when the box is unchecked.
const char* const kWelvaneFields[] = {"RFcr60Y20C", "RFcr60Y30C", "RFcr120Y20C", "RFcr120Y30C", "RFd60Y", "RFd120Y"};

// The information shade is the window's tooltip base colour. Otherwise the edit gets the window's
// normal base colour back.
void SetInfoColour(QLineEdit* edit, bool info) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, info ? edit->window()->palette().color(QPalette::ToolTipBase)
                                    : edit->window()->palette().color(QPalette::Base));
    edit->setPalette(p);
}

} // namespace

TGeoMaintForm::TGeoMaintForm(QWidget* parent) : QDialog(parent) {
    setObjectName("GeoMaintForm");
    setWindowTitle("Reinforcement Maintenance");
    const int x = fontMetrics().horizontalAdvance('X');
    auto* top = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    top->addLayout(left);
    left->addWidget(new QLabel("Supplier", this));
    FSupplier = new QComboBox(this);
    FSupplier->setObjectName("SupplierCombo");
    left->addWidget(FSupplier);
    FList = new QTreeWidget(this);
    FList->setObjectName("ListView");
    FList->setHeaderLabels({"Code", "Name"});
    FList->setRootIsDecorated(false);
    FList->setColumnWidth(0, x * 8);
    FList->setMinimumWidth(x * 30);
    left->addWidget(FList, 1);
    auto* buttons = new QGridLayout;
    MakeEditButtons(this, FNew, FSave, FCancel, FDelete);
    FCopy = MaintButton(this, "Copy", "CopyButton");
    auto* close = MaintButton(this, "Close", "CloseButton");
    buttons->addWidget(FNew, 0, 0);
    buttons->addWidget(FSave, 0, 1);
    buttons->addWidget(FCancel, 0, 2);
    buttons->addWidget(FDelete, 1, 0);
    buttons->addWidget(FCopy, 1, 1);
    buttons->addWidget(close, 1, 2);
    left->addLayout(buttons);

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    BuildGeneralPanel();
    right->addWidget(FGeneral);

    BuildReinforcementTabs();
    right->addWidget(FTabs, 1);

    QGroupBox* ltds = BuildLTDSBox();
    right->addWidget(ltds);

    connect(FNew, &QPushButton::clicked, this, guarded([this] { NewClick(); }));
    connect(FSave, &QPushButton::clicked, this, guarded([this] { SaveClick(); }));
    connect(FCancel, &QPushButton::clicked, this, guarded([this] { CancelClick(); }));
    connect(FDelete, &QPushButton::clicked, this, guarded([this] { DeleteClick(); }));
    connect(FCopy, &QPushButton::clicked, this, guarded([this] { CopyClick(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // activated comes only from the user's choice, so setting the supplier in code does not refill
    // the list through this connection.
    connect(FSupplier, &QComboBox::activated, this, guarded([this](int index) { ChooseSupplier(index); }));
    connect(FList, &QTreeWidget::currentItemChanged, this,
            guarded([this](QTreeWidgetItem* item, QTreeWidgetItem*) { SelectItem(item); }));
    // The tab is an input to LTDSFor, so every tab change recomputes the box. Field edits alone do
    // not recompute it.
    connect(FTabs, &QTabWidget::currentChanged, this, guarded([this](int) { ShowLTDS(); }));
    connect(FMultiRFcrd, &QCheckBox::clicked, this, guarded([this](bool) { MultiRFcrdClicked(); }));
    // Every editable field reports its changes to FieldChanged. FieldChanged ignores them while
    // the form is filling its own controls.
    for (QLineEdit* e : {FCode, FDesc})
        connect(e, &QLineEdit::textChanged, this, guarded([this](const QString&) { FieldChanged(); }));
    connect(FComments, &QPlainTextEdit::textChanged, this, guarded([this] { FieldChanged(); }));
    connect(FDate, &QDateEdit::dateChanged, this, guarded([this](const QDate&) { FieldChanged(); }));
    for (const auto& [name, edit] : FFields)
        connect(edit, &QLineEdit::textChanged, this, guarded([this](const QString&) { FieldChanged(); }));

    AddMeasureLabel(FFields.at("ncTult"), mcper, false);
    for (QLineEdit* edit : FLTDS) AddMeasureLabel(edit, mcper, false);
    // Each distinct supplier, compared exactly and case-sensitively, is added once, in the order
    // it first appears.
    for (const auto& rein : SRWGlobalData().Reinforcements())
        if (FSupplier->findText(Q(rein->Supplier()), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            FSupplier->addItem(Q(rein->Supplier()));
    // With no supplier chosen the list stays empty. The fields then show the defaults of
    // ReinforcementTexts(nullptr) in Browse state.
    FSupplier->setCurrentIndex(-1);
    FTabs->setCurrentIndex(rtNCMA);
    ShowReinforcement();
    SetButtons(TEditState::Browse);
}

// Code, date, name and comments of the reinforcement.
void TGeoMaintForm::BuildGeneralPanel() {
    FGeneral = new QWidget(this);
    FGeneral->setObjectName("GeneralPanel");
    auto* general = new QGridLayout(FGeneral);
    general->setContentsMargins(0, 0, 0, 0);
    general->addWidget(new QLabel("Abbreviation", FGeneral), 0, 0);
    FCode = new QLineEdit(FGeneral);
    FCode->setObjectName("CodeEdit");
    FCode->setToolTip("Abbreviation shown on diagrams");
    general->addWidget(FCode, 0, 1);
    general->addWidget(new QLabel("Version Date", FGeneral), 0, 2);
    FDate = new QDateEdit(FGeneral);
    FDate->setObjectName("DateEdit");
    FDate->setCalendarPopup(true);
    general->addWidget(FDate, 0, 3);
    general->addWidget(new QLabel("Reinforcement Name", FGeneral), 1, 0);
    FDesc = new QLineEdit(FGeneral);
    FDesc->setObjectName("DescEdit");
    general->addWidget(FDesc, 1, 1, 1, 3);
    general->addWidget(new QLabel("Comments", FGeneral), 2, 0, Qt::AlignTop);
    FComments = new TPlainTextField(FGeneral);
    FComments->setObjectName("CommentsEdit");
    FComments->setTabChangesFocus(true);
    FComments->setFixedHeight(fontMetrics().height() * 3 + 10);
    general->addWidget(FComments, 2, 1, 1, 3);
}

// A page of values for each standard's reinforcement type.
void TGeoMaintForm::BuildReinforcementTabs() {
    const int fieldWidth = fontMetrics().horizontalAdvance('0') * 10;
    const int unitWidth = fontMetrics().horizontalAdvance("kN/m ") + 8;
    FTabs = new QTabWidget(this);
    FTabs->setObjectName("PageControl");
    // Each reinforcement type t gets a page that holds only the fields whose Tab is t. A field
    // with Column < 0 is a label and edit at its Row in columns 0 and 1. A class-grid field goes
    // to row 1 + Row and column 4 + Column: Row 2 and Column 1 land in cell (3, 5). Only fields
    // with Row 0 add a column header, in grid row 0.
    for (int t = 0; t < rtCount; ++t) {
        auto* page = new QWidget;
        page->setObjectName(QString(kReinTabNames[t]) + "Panel");
        auto* grid = new QGridLayout(page);
        grid->setColumnMinimumWidth(2, unitWidth);
        FTabPanels[static_cast<std::size_t>(t)] = page;
        // Single values in columns 0-2, the class grid from column 3.
        bool hasClasses = false;
        for (const TReinField& f : ReinforcementFields()) {
            if (f.Tab != t) continue;
            auto* edit = new QLineEdit(page);
            edit->setObjectName(f.Name);
            edit->setAlignment(Qt::AlignRight);
            edit->setMaximumWidth(fieldWidth);
            SetNumberInput(edit, false);
            // Fields are later looked up by name with at(), which throws std::out_of_range for a
            // name not created here.
            FFields[f.Name] = edit;
            if (f.Column < 0) {
                grid->addWidget(new QLabel(QString::fromUtf8(f.Label), page), f.Row, 0);
                grid->addWidget(edit, f.Row, 1);
            } else {
                hasClasses = true;
                if (f.Row == 0)
                    grid->addWidget(new QLabel(QString::fromUtf8(f.Label), page), 0, 4 + f.Column, Qt::AlignCenter);
                grid->addWidget(edit, 1 + f.Row, 4 + f.Column);
            }
        }
        if (hasClasses)
            for (int i = 0; i < 4; ++i) grid->addWidget(new QLabel(kSoilClasses[i], page), 1 + i, 3);
        if (t == rtWelvane) {
            FMultiRFcrd = new QCheckBox("Multiple cr/d values", page);
            FMultiRFcrd->setObjectName("UseMultiRFcrd");
            grid->addWidget(FMultiRFcrd, 6, 0, 1, 2);
        }
        grid->setColumnStretch(8, 1);
        grid->setRowStretch(13, 1);
        FTabs->addTab(page, kReinTabNames[t]);
    }
    // The Welvane page is built but its tab is hidden. Its fields are still filled, read and saved
    // like the others.
    FTabs->setTabVisible(rtWelvane, false);
}

QGroupBox* TGeoMaintForm::BuildLTDSBox() {
    const int fieldWidth = fontMetrics().horizontalAdvance('0') * 10;
    const int unitWidth = fontMetrics().horizontalAdvance("kN/m ") + 8;
    auto* ltds = new QGroupBox("LTDS", this);
    FLTDSBox = ltds;
    ltds->setObjectName("LTDSBox");
    auto* lg = new QGridLayout(ltds);
    // There is one read-only, unfocusable edit per soil class. The label is in row 0 and the edit
    // in row 1 of even columns, and each odd column is kept wide enough for the unit label.
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(ltds);
        edit->setObjectName(QString("LTDSEdit%1").arg(i + 1));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(fieldWidth);
        SetInfoColour(edit, true);
        lg->addWidget(new QLabel(kSoilClasses[i], ltds), 0, 2 * i, Qt::AlignCenter);
        lg->addWidget(edit, 1, 2 * i, Qt::AlignCenter);
        lg->setColumnMinimumWidth(2 * i + 1, unitWidth);
        FLTDS[static_cast<std::size_t>(i)] = edit;
    }
    return ltds;
}

void TGeoMaintForm::SelectSupplier(const std::string& supplier) {
    int index = FSupplier->findText(Q(supplier), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A supplier not yet listed is appended, as kUserDefined is on the first save of a new
    // reinforcement.
    if (index < 0) {
        FSupplier->addItem(Q(supplier));
        index = FSupplier->count() - 1;
    }
    // Signals are blocked so setting the index changes only what the combo shows. The caller
    // refills the list itself.
    const QSignalBlocker blocker(FSupplier);
    FSupplier->setCurrentIndex(index);
}

void TGeoMaintForm::ChooseSupplier(int index) {
    {
        const QSignalBlocker blocker(FSupplier);
        FSupplier->setCurrentIndex(index);
    }
    // FRein is cleared before ShowList, so the previous reinforcement is not looked for among the
    // new supplier's rows.
    FRein = nullptr;
    SetButtons(TEditState::Browse);
    ShowList();
}

void TGeoMaintForm::ShowList() {
    const std::string supplier = FSupplier->currentText().toStdString();
    {
        const QSignalBlocker blocker(FList);
        // Signals stay blocked while rows are removed and added, so currentItemChanged does not
        // call SelectItem for each row. SelectItem runs once, after the block ends.
        ClearRowObjects(FList);
        FList->clear();
        // With no supplier chosen, the list stays empty.
        if (FSupplier->currentIndex() >= 0)
            for (const auto& rein : SRWGlobalData().Reinforcements())
                if (rein->Supplier() == supplier)
                    SetRowObject(new QTreeWidgetItem(FList, {Q(rein->Code()), Q(rein->Name())}), rein.get());
    }
    SelectItem(SelectRowQuietly(FList, FRein));
}

void TGeoMaintForm::SelectItem(QTreeWidgetItem* item) {
    FRein = RowObject<TReinforcement>(item);
    ShowReinforcement();
    SetButtons(TEditState::Browse);
}

void TGeoMaintForm::ShowReinforcement() {
    // The filling guard ends before ShowLTDS, so only the field fills themselves are hidden from
    // FieldChanged.
    TFillingControls filling(FFilling);
    const TReinTexts texts = ReinforcementTexts(FRein);
    for (const auto& [name, text] : texts) FFields.at(name)->setText(Q(text));
    FCode->setText(FRein ? Q(FRein->Code()) : QString());
    FDesc->setText(FRein ? Q(FRein->Name()) : QString());
    FComments->setPlainText(FRein ? Q(FRein->Comments()) : QString());
    // With no reinforcement selected, the date shows today.
    FDate->setDate(FRein ? ToQDate(FRein->VersionDate()) : ToQDate(Date()));
    const bool multi = FRein && FRein->UseMultiRFcrd();
    FMultiRFcrd->setChecked(multi);
    for (const char* name : kWelvaneFields) SetInfoColour(FFields.at(name), !multi);
    filling.End();
    ShowLTDS();
}

void TGeoMaintForm::ShowLTDS() {
    const auto tab = static_cast<TReinTab>(FTabs->currentIndex());
    // The LTDS box is hidden on the Welvane tab. When LTDSFor returns no values, the box keeps
    // whatever it showed before.
    FLTDSBox->setVisible(tab != rtWelvane);
    std::optional<std::array<double, 4>> ltds;
    try {
        ltds = LTDSFor(tab, ReadTexts());
    } catch (const EConvertError&) {
        // A factor still being typed gives no strength yet; Save names it.
        for (QLineEdit* edit : FLTDS) edit->clear();
        return;
    }
    if (!ltds) return;
    for (int i = 0; i < 4; ++i)
        SetControlMeasure(FLTDS[static_cast<std::size_t>(i)], mcper, 2, false, (*ltds)[static_cast<std::size_t>(i)]);
}

TReinTexts TGeoMaintForm::ReadTexts() const {
    TReinTexts texts;
    for (const auto& [name, edit] : FFields) texts[name] = edit->text().toStdString();
    return texts;
}

void TGeoMaintForm::SetButtons(TEditState state) {
    // The state machine is given whether the list is empty, whether a reinforcement is selected
    // and whether that one is read-only. Copy is enabled only in Browse with a selection.
    const TCatalogueButtons b = FMachine.Enter(
        state, {FList->topLevelItemCount() == 0, FRein != nullptr, FRein != nullptr && FRein->ReadOnly()});
    FNew->setEnabled(b.New);
    FSave->setEnabled(b.Save);
    FCancel->setEnabled(b.Cancel);
    FDelete->setEnabled(b.Delete);
    FCopy->setEnabled(FRein != nullptr && state == TEditState::Browse);
    FGeneral->setEnabled(b.Panel);
    for (QWidget* panel : FTabPanels) panel->setEnabled(b.Panel);
}

void TGeoMaintForm::FieldChanged() {
    if (FFilling) return;
    SetButtons(TEditState::Edited);
}

void TGeoMaintForm::MultiRFcrdClicked() {
    const bool multi = FMultiRFcrd->isChecked();
    TFillingControls filling(FFilling);
    for (const char* name : kWelvaneFields) {
        QLineEdit* edit = FFields.at(name);
        SetInfoColour(edit, !multi);
        // Unchecking resets every Welvane field to "0". Checking keeps the texts they hold.
        if (!multi) edit->setText("0");
    }
    filling.End();
    SetButtons(TEditState::Edited);
}

void TGeoMaintForm::NewClick() {
    // IsNew is set first, so the next save adds a new reinforcement instead of changing FRein.
    FMachine.IsNew = true;
    TFillingControls filling(FFilling);
    for (const auto& [name, text] : ReinforcementTexts(nullptr)) FFields.at(name)->setText(Q(text));
    FCode->clear();
    FDesc->clear();
    FComments->clear();
    FDate->setDate(ToQDate(Date()));
    // The LTDS box shows "0.00" until ShowLTDS runs again, on a tab change or when a reinforcement
    // is shown.
    for (QLineEdit* edit : FLTDS) edit->setText("0.00");
    filling.End();
    SetButtons(TEditState::New);
    FCode->setFocus();
}

bool TGeoMaintForm::SaveClick() {
    // Every field is read before the product is touched.
    const TReinTexts texts = ReadTexts();
    // Format refusals are checked over all texts before range refusals. The refused field goes
    // back to FRein's value, or to the default for a new one.
    if (const auto refusal = ReinforcementRefusal(texts)) {
        ShowMessage({TMsgKind::Warning, "Kelto", refusal->Text, mbOK, mbNone, TBeep::Warning});
        // The refused field shows what the product holds again.
        QLineEdit* edit = FFields.at(refusal->Name);
        edit->setText(Q(ReinforcementTexts(FMachine.IsNew ? nullptr : FRein).at(refusal->Name)));
        edit->setFocus();
        return false;
    }
    TReinforcement probe;
    ApplyReinforcementTexts(probe, texts);
    if (auto refusal = ReinforcementRangeRefusal(FMachine.IsNew ? nullptr : FRein, texts)) {
        ShowMessage({TMsgKind::Warning, "Kelto", refusal->Text, mbOK, mbNone, TBeep::Warning});
        // As above: the refused field shows what the product holds again.
        QLineEdit* edit = FFields.at(refusal->Name);
        edit->setText(Q(ReinforcementTexts(FMachine.IsNew ? nullptr : FRein).at(refusal->Name)));
        edit->setFocus();
        return false;
    }
    // Saving in new mode or with nothing selected adds a reinforcement with supplier kUserDefined.
    // The combo is switched to that supplier so the ShowList that follows lists it.
    if (FMachine.IsNew || !FRein) {
        auto rein = std::make_unique<TReinforcement>();
        rein->SetSupplier(kUserDefined);
        FRein = SRWGlobalData().Reinforcements().Add(std::move(rein));
        SelectSupplier(kUserDefined);
    }
    ApplyReinforcementTexts(*FRein, texts);
    FRein->SetCode(FCode->text().toStdString());
    FRein->SetName(FDesc->text().toStdString());
    FRein->SetVersionDate(FromQDate(FDate->date()));
    FRein->SetComments(FComments->toPlainText().toStdString());
    FRein->SetUseMultiRFcrd(FMultiRFcrd->isChecked());
    // When the store fails, the form leaves new mode, refreshes the list and reports. The false
    // return makes CopyClick stop.
    if (const std::exception_ptr failure = StoreOrDropNew(SRWGlobalData().Reinforcements(), FRein)) {
        FMachine.IsNew = false;
        ShowList();
        ShowMessage(NotSavedBox("the reinforcement \"" + FCode->text().toStdString() + "\"", failure));
        return false;
    }
    FMachine.IsNew = false;
    // ShowList selects FRein's row again, and SelectItem puts the buttons back in Browse.
    ShowList();
    return true;
}

void TGeoMaintForm::CancelClick() {
    // Leaving new mode and showing FRein again puts back its stored values, or the defaults when
    // nothing is selected.
    FMachine.IsNew = false;
    ShowReinforcement();
    SetButtons(TEditState::Browse);
}

void TGeoMaintForm::DeleteClick() {
    // With nothing selected, or a read-only reinforcement, nothing happens and no question is
    // asked.
    if (!FRein || FRein->ReadOnly()) return;
    const TMessage question{TMsgKind::Question, "Confirm", DeleteReinforcementQuestion(FRein->Code()),
                            mbYes | mbNo,       mbNone,    TBeep::Question};
    if (ShowMessage(question) != mbYes) return;
    if (const std::exception_ptr failure = DeleteOrKeep(*FRein)) {
        // The code is copied before ShowList, because ShowList goes through SelectItem, which sets
        // FRein again from the selected row.
        const std::string code = FRein->Code();
        ShowList();
        ShowMessage(NotDeletedBox("the reinforcement \"" + code + "\"", failure));
        return;
    }
    // The row stops pointing at the reinforcement before it is taken out of the global list.
    if (QTreeWidgetItem* row = FindRowOf(FList, FRein)) SetRowObject(row, nullptr);
    SRWGlobalData().Reinforcements().Remove(FRein);
    FRein = nullptr;
    ShowList();
}

void TGeoMaintForm::CopyClick() {
    // The source is kept here because SaveClick replaces FRein with the newly added reinforcement.
    TReinforcement* source = FRein;
    if (!source) return;
    FMachine.IsNew = true;
    {
        // The date is set to today with signals blocked, so this change does not count as an edit.
        const QSignalBlocker blocker(FDate);
        FDate->setDate(ToQDate(Date()));
    }
    // A refused field or a failed store leaves nothing to copy into.
    if (!SaveClick() || !FRein || !FRein->InDB()) return;
    try {
        // Commit is reached only when CopyFrom succeeds. On an exception the transaction leaves
        // scope without committing.
        TTransaction transaction(*IOMgr);
        FRein->CopyFrom(*source, SRWGlobalData().SRWUnits());
        transaction.Commit();
    } catch (...) {
        // The copy keeps what its first store wrote, as read back.
        const std::exception_ptr failure = std::current_exception();
        ShowList();
        ShowMessage(NotSavedBox("the copy of the reinforcement \"" + source->Code() + "\"", failure));
        return;
    }
    ShowList();
    // After a successful copy the buttons go back to New state, with focus on the code.
    SetButtons(TEditState::New);
    FCode->setFocus();
}

void TGeoMaintForm::reject() { CancelOrClose(*this, FCancel); }

} // namespace kelto::ui
