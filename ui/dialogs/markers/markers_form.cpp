/*
 * Shows the markers of one wall as a list above an edit panel, and edits one marker at a time. A
 * TMarkerEditor holds the selection, the edit state and the save and delete rules, and the form
 * only mirrors it. Picking a row calls Select and then ShowMarker, and typing calls Edited and
 * then SetButtons. New, Save, Cancel and Delete each go through the editor. After a change,
 * FillMarkers rebuilds the rows from the wall and selects the editor's current marker again.
 * FLoading is raised while the form writes its own controls, and stores and deletes run through
 * FRefusal.
 */
#include "ui/dialogs/markers/markers_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "domain/project/marker.h"
#include "domain/project/wall.h"
#include "domain/support/srw_const.h"
#include "ui/support/error_policy.h"
#include "ui/services/message_service.h"
#include "ui/support/filling_controls.h"
#include "ui/widgets/decimal_input.h"
#include "ui/widgets/measure_edit.h"

namespace kelto::ui {

TMarkersForm::TMarkersForm(TWall& wall, QWidget* parent) : QDialog(parent) {
    setObjectName("MarkersForm");
    setWindowTitle("Markers");
    // The width of an 'M' is the unit for every size below, so the layout grows with the font.
    const int em = fontMetrics().horizontalAdvance('M');
    // The editor works on the wall by reference and shows its messages through this callback,
    // which hands back the button the user chose.
    FEditor = std::make_unique<TMarkerEditor>(wall, [](const TMessage& m) { return ShowMessage(m); });

    FList = new QTreeWidget(this);
    FList->setObjectName("MarkerList");
    FList->setColumnCount(3);
    FList->setHeaderLabels({"Station", "Name", "Description"});
    FList->setRootIsDecorated(false);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setColumnWidth(0, em * 6);
    FList->setColumnWidth(1, em * 8);
    FList->header()->setStretchLastSection(true);
    FList->setMinimumWidth(em * 28);

    FPanel = new QWidget(this);
    FStation = new QLineEdit("0.00", FPanel);
    FStation->setObjectName("StationEdit");
    FStation->setAlignment(Qt::AlignRight);
    FStation->setMaximumWidth(em * 7);
    SetDecimalInput(FStation, {});
    FName = new QLineEdit(FPanel);
    FName->setObjectName("NameEdit");
    FNote = new QLineEdit(FPanel);
    FNote->setObjectName("NoteEdit");
    auto* panel = new QGridLayout(FPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(new QLabel("Station", FPanel), 0, 0);
    panel->addWidget(FStation, 0, 1, Qt::AlignLeft);
    panel->setColumnMinimumWidth(2, em * 3);
    panel->addWidget(new QLabel("Name", FPanel), 1, 0);
    panel->addWidget(FName, 1, 1, 1, 3);
    panel->addWidget(new QLabel("Description", FPanel), 2, 0);
    panel->addWidget(FNote, 2, 1, 1, 3);
    panel->setColumnStretch(3, 1);
    AddMeasureLabel(FStation, mcmeter, false);

    FNew = new QPushButton("New", this);
    FNew->setObjectName("NewButton");
    FSave = new QPushButton("Save", this);
    FSave->setObjectName("SaveButton");
    FCancel = new QPushButton("Cancel", this);
    FCancel->setObjectName("CancelButton");
    FDelete = new QPushButton("Delete", this);
    FDelete->setObjectName("DeleteButton");
    FClose = new QPushButton("Close", this);
    FClose->setObjectName("CloseButton");
    // Only Save is the default button; the others are not auto-default, so Enter in an edit runs
    // Save rather than the button that last had focus.
    for (QPushButton* b : {FNew, FCancel, FDelete, FClose}) b->setAutoDefault(false);
    FSave->setDefault(true);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {FNew, FSave, FCancel, FDelete}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(FClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FList, 1);
    layout->addWidget(FPanel);
    layout->addLayout(buttons);
    resize(em * 32, em * 22);

    // Column 0 of each row carries the raw TMarker pointer; a null item or a fill in progress is
    // ignored, so clearing and rebuilding the list never changes the editor's selection.
    connect(FList, &QTreeWidget::currentItemChanged, this, guarded([this](QTreeWidgetItem* item) {
                if (FLoading || !item) return;
                FEditor->Select(static_cast<TMarker*>(item->data(0, Qt::UserRole).value<void*>()));
                ShowMarker();
            }));
    // textEdited fires only on typing, not on setText or clear, so the form's own fills never
    // count as an edit.
    for (QLineEdit* e : {FStation, FName, FNote})
        connect(e, &QLineEdit::textEdited, this, guarded([this] {
                    FEditor->Edited();
                    SetButtons();
                }));
    connect(FNew, &QPushButton::clicked, this, guarded([this] {
                // The fields are cleared under FLoading, and the panel is enabled here because it
                // starts disabled on a wall with no markers.
                FEditor->New();
                {
                    TFillingControls loading(FLoading);
                    FStation->clear();
                    FName->clear();
                    FNote->clear();
                }
                FPanel->setEnabled(true);
                SetButtons();
                FStation->setFocus();
            }));
    // A store the database refused has left the markers as stored: the
    // list shows them again.
    FRefusal.OnFailedStore("the markers", [this] { FillMarkers(); });
    // Attempt returns false when the store was refused, and the OnFailedStore callback has then
    // already refilled the list; a save refused for any other reason leaves the typed text in
    // place.
    connect(FSave, &QPushButton::clicked, this, guarded([this] {
                bool saved = false;
                if (!FRefusal.Attempt("the markers", [this, &saved] {
                        saved = FEditor->Save(FStation->text().toStdString(), FName->text().toStdString(),
                                              FNote->text().toStdString());
                    }))
                    return;
                if (saved) {
                    FillMarkers();
                } else if (FEditor->StationRefused()) {
                    // The refused station goes: the field shows the stored one.
                    TFillingControls loading(FLoading);
                    // A new entry has no stored station, so the field is emptied; otherwise it
                    // shows the station text of the current marker.
                    const TMarker* m = FEditor->IsNew() ? nullptr : FEditor->Current();
                    FStation->setText(m ? QString::fromStdString(TMarkerEditor::StationText(*m)) : QString());
                    FStation->setFocus();
                }
            }));
    connect(FCancel, &QPushButton::clicked, this, guarded([this] {
                FEditor->Cancel();
                ShowMarker();
            }));
    connect(FDelete, &QPushButton::clicked, this, guarded([this] {
                bool deleted = false;
                const TMarker* marker = FEditor->Current();
                // The text is built before Delete runs, so it names the marker that was selected
                // when the button was pressed.
                const TNotDone notDone{marker ? "The marker \"" + marker->Name() + "\" was not deleted"
                                              : "The marker was not deleted"};
                if (!FRefusal.Attempt(notDone, [this, &deleted] { deleted = FEditor->Delete(); })) return;
                if (deleted) FillMarkers();
            }));
    connect(FClose, &QPushButton::clicked, this, &QDialog::accept);

    // With no markers yet the panel stays disabled until New is pressed.
    FPanel->setEnabled(!wall.Markers().empty());
    FillMarkers();
}

TMarkersForm::~TMarkersForm() = default;

// Esc does what Cancel does while an edit is open, and closes the dialog
// while browsing, where nothing is unsaved.
void TMarkersForm::reject() {
    // An enabled Cancel button is the sign that an edit is open.
    if (FCancel->isEnabled())
        FCancel->click();
    else
        FClose->click();
}

// Rebuilds every row from the wall, then selects the row of the editor's current marker while
// FLoading is still set, so the selection handler does not call Select again.
void TMarkersForm::FillMarkers() {
    TFillingControls loading(FLoading);
    FList->clear();
    QTreeWidgetItem* selected = nullptr;
    for (const auto& m : FEditor->Wall().Markers()) {
        auto* item = new QTreeWidgetItem(FList);
        item->setText(0, QString::fromStdString(TMarkerEditor::StationText(*m)));
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(1, QString::fromStdString(m->Name()));
        item->setText(2, QString::fromStdString(m->Note()));
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(m.get())));
        // When the current marker has no row, for example while a new one is open, no row is
        // selected, and ShowMarker still shows the editor's state.
        if (m.get() == FEditor->Current()) selected = item;
    }
    if (selected) FList->setCurrentItem(selected);
    // The flag is released before ShowMarker, which raises it again for its own writes.
    loading.End();
    ShowMarker();
}

void TMarkersForm::ShowMarker() {
    TFillingControls loading(FLoading);
    // A null current marker, meaning nothing selected or a new entry, leaves all three fields
    // empty.
    if (const TMarker* m = FEditor->Current()) {
        FStation->setText(QString::fromStdString(TMarkerEditor::StationText(*m)));
        FName->setText(QString::fromStdString(m->Name()));
        FNote->setText(QString::fromStdString(m->Note()));
    } else {
        FStation->clear();
        FName->clear();
        FNote->clear();
    }
    loading.End();
    SetButtons();
}

void TMarkersForm::SetButtons() {
    // Enabling comes only from the editor's state, never from the form's own checks.
    const TMarkerButtons b = FEditor->Buttons();
    FNew->setEnabled(b.New);
    FSave->setEnabled(b.Save);
    FCancel->setEnabled(b.Cancel);
    FDelete->setEnabled(b.Delete);
}

} // namespace kelto::ui
