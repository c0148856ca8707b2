/*
 * Runs the Open Project dialog: a combo of the clients in the global data and a tree of that
 * client's projects. FillClients refills the combo, selects the client last remembered in
 * config.ini and then calls ListProjects. ListProjects keeps a sorted copy of the projects in
 * FProjectList, and each row stores its index into that vector. OK records the selected entry and
 * remembers the client. The two delete paths protect the open project, ask first and then refresh.
 * Execute shows the dialog modally and returns the pick.
 */
#include "ui/dialogs/open_project/project_select_form.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "domain/logging/user_folders.h"
#include "domain/project/project.h"
#include "ui/support/error_policy.h"
#include "ui/logic/open_project/project_rows.h"
#include "ui/services/message_service.h"

namespace kelto::ui {

namespace {

// TDateTime counts days from 30 Dec 1899 with the time of day as a fraction, so floor keeps only
// the day; for example 2.75 becomes 1 Jan 1900, and 0 is shown as an empty cell.
QString ShortDate(TDateTime value) {
    if (value == 0) return {};
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(value)));
    return QLocale().toString(date, QLocale::ShortFormat);
}

constexpr int kEntryRole = Qt::UserRole;

} // namespace

TProjectSelectForm::TProjectSelectForm(QWidget* parent, const TProject* openProject)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FIni(AppDataFolder() + "/config.ini") {
    setObjectName("ProjectSelectForm");
    setWindowTitle("Open Project");
    // Only the OID and the name are kept, so the form does not hold the project pointer after
    // construction.
    if (openProject) {
        FOpenOid = openProject->OID();
        FOpenName = openProject->Name();
    }
    auto* layout = new QVBoxLayout(this);
    auto* clientLabel = new QLabel("Clients", this);
    FClientCombo = new QComboBox(this);
    FClientCombo->setObjectName("ClientCombo");
    clientLabel->setBuddy(FClientCombo);
    layout->addWidget(clientLabel);
    layout->addWidget(FClientCombo);
    FListView = new QTreeWidget(this);
    FListView->setObjectName("ListView");
    FListView->setRootIsDecorated(false);
    FListView->setHeaderLabels({"Name", "Site", "Created", "Modified"});
    FListView->setSelectionMode(QAbstractItemView::SingleSelection);
    FListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FListView->header()->setSectionsClickable(false);
    FListView->setColumnWidth(0, 225);
    FListView->setColumnWidth(1, 175);
    // 75 as designed, wider where the locale's short date needs it.
    const QString sampleDate = QLocale().toString(QDate(2026, 12, 28), QLocale::ShortFormat);
    // The column is as wide as a sample short date plus 16 pixels of padding, but never under 75;
    // a sample measuring 70 gives 86, and one measuring 50 gives 75.
    FListView->setColumnWidth(2, std::max(75, FListView->fontMetrics().horizontalAdvance(sampleDate) + 16));
    FListView->setMinimumWidth(600);
    layout->addWidget(FListView, 1);
    auto* buttons = new QHBoxLayout;
    FDeleteButton = new QPushButton("Delete", this);
    FDeleteButton->setObjectName("DeleteButton");
    FDeleteClientButton = new QPushButton("Delete for Client", this);
    FDeleteClientButton->setObjectName("DeleteClientButton");
    FOkButton = new QPushButton("OK", this);
    FOkButton->setObjectName("OKButton");
    FOkButton->setDefault(true);
    FCancelButton = new QPushButton("Cancel", this);
    FCancelButton->setObjectName("CancelButton");
    buttons->addWidget(FDeleteButton);
    buttons->addWidget(FDeleteClientButton);
    buttons->addStretch(1);
    buttons->addWidget(FOkButton);
    buttons->addWidget(FCancelButton);
    layout->addLayout(buttons);

    // Changing the client reloads the list; FillClients blocks this signal while it refills, so
    // the list is built once.
    connect(FClientCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            guarded([this](int) { ListProjects(); }));
    connect(FListView, &QTreeWidget::itemDoubleClicked, this, guarded([this] { OkClick(); }));
    connect(FOkButton, &QPushButton::clicked, this, guarded([this] { OkClick(); }));
    connect(FCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(FDeleteButton, &QPushButton::clicked, this, guarded([this] { DeleteClick(); }));
    connect(FDeleteClientButton, &QPushButton::clicked, this, guarded([this] { DeleteClientClick(); }));

    FillClients();
}

std::optional<TProjectSelection> TProjectSelectForm::Execute(QWidget* parent, const TProject* openProject) {
    TProjectSelectForm form(parent, openProject);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.Pick();
}

void TProjectSelectForm::FillClients() {
    {
        const QSignalBlocker blocker(FClientCombo);
        FClientCombo->clear();
        FListView->clear();
        std::vector<std::string> clients;
        SRWGlobalData().UniqueClients(clients);
        for (const std::string& c : clients) FClientCombo->addItem(QString::fromStdString(c));
        // When the remembered client is not found, index -1 leaves the combo with no selection,
        // and ListProjects then asks for the projects of an empty client name.
        const auto index = FindClient(clients, FIni.ReadString(kLastClientSection, kLastClientKey, kDefaultClient));
        FClientCombo->setCurrentIndex(index ? static_cast<int>(*index) : -1);
    }
    ListProjects();
}

void TProjectSelectForm::ListProjects() {
    FListView->clear();
    FProjectList.clear();
    SRWGlobalData().ProjectsByClient(FClientCombo->currentText().toStdString(), FProjectList);
    // The rows are sorted before they are added, so row i always shows FProjectList[i].
    SortProjectRows(FProjectList);
    for (std::size_t i = 0; i < FProjectList.size(); ++i) {
        const TProjectSelection& p = FProjectList[i];
        auto* item = new QTreeWidgetItem(FListView, {QString::fromStdString(p.Name), QString::fromStdString(p.Site),
                                                     ShortDate(p.CreationDate), ShortDate(p.ModifyDate)});
        // The row keeps an index rather than a pointer, and SelectedEntry checks it against the
        // vector's size before using it.
        item->setData(0, kEntryRole, QVariant::fromValue(static_cast<qulonglong>(i)));
    }
}

const TProjectSelection* TProjectSelectForm::SelectedEntry() const {
    const QList<QTreeWidgetItem*> selected = FListView->selectedItems();
    if (selected.isEmpty()) return nullptr;
    const auto index = static_cast<std::size_t>(selected[0]->data(0, kEntryRole).toULongLong());
    return index < FProjectList.size() ? &FProjectList[index] : nullptr;
}

void TProjectSelectForm::OkClick() {
    if (const TProjectSelection* entry = SelectedEntry()) {
        FSelectedProject = *entry;
        // The client is remembered only when a row is picked; a non-empty note from the store is
        // shown as information before the dialog closes.
        if (const auto note = RememberLastClient(FIni, FClientCombo->currentText().toStdString())) {
            TMessage box;
            box.Kind = TMsgKind::Information;
            box.Beep = TBeep::Information;
            box.Text = *note;
            ShowMessage(box);
        }
    } else {
        // OK with no row still accepts, but Pick is then empty, so Execute returns no selection.
        FSelectedProject.reset();
    }
    accept();
}

void TProjectSelectForm::DeleteClick() {
    const TProjectSelection* entry = SelectedEntry();
    if (!entry) return;
    // An empty FOpenOid means no project is open; otherwise the open project cannot be deleted.
    if (!FOpenOid.empty() && entry->OID == FOpenOid) {
        TMessage box;
        box.Kind = TMsgKind::Information;
        box.Beep = TBeep::Information;
        box.Text = kOpenProjectNotDeleted;
        ShowMessage(box);
        return;
    }
    TMessage question;
    question.Kind = TMsgKind::Question;
    question.Beep = TBeep::Question;
    question.Text = DeleteProjectQuestion(entry->Name);
    question.Buttons = mbYes | mbNo;
    if (ShowMessage(question) != mbYes) return;
    // The list is rebuilt from the store after the delete; entry is not used again.
    SRWGlobalData().DeleteProject(entry->OID);
    ListProjects();
}

void TProjectSelectForm::DeleteClientClick() {
    const std::string client = FClientCombo->currentText().toStdString();
    TMessage question;
    question.Kind = TMsgKind::Warning;
    question.Beep = TBeep::Warning;
    question.Title = kDeleteClientTitle;
    question.Text = DeleteClientQuestion(client);
    question.Buttons = mbYes | mbNo;
    // No is the default button, because this removes every project of the client.
    question.Default = mbNo;
    if (ShowMessage(question) != mbYes) return;
    // The open project's OID is passed along; a true result is reported as the open project having
    // been kept.
    const bool kept = SRWGlobalData().DeleteProjectsForClient(client, FOpenOid);
    // The clients are read again, so the combo lists only the clients that still have stored
    // projects.
    FillClients();
    if (kept) {
        TMessage box;
        box.Kind = TMsgKind::Information;
        box.Beep = TBeep::Information;
        box.Text = OpenProjectKeptText(FOpenName);
        ShowMessage(box);
    }
}

} // namespace kelto::ui
