#pragma once
// The markers of one wall: a list over an edit panel.

#include <QDialog>

#include <memory>

#include "ui/logic/stations/marker_editor.h"
#include "ui/widgets/refusal_guard.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace kelto {
class TWall;
}

namespace kelto::ui {

class TMarkersForm : public QDialog {
public:
    TMarkersForm(TWall& wall, QWidget* parent = nullptr);
    ~TMarkersForm() override;

    TMarkerEditor& Editor() const { return *FEditor; }
    QTreeWidget* List() const { return FList; }
    QLineEdit* StationEdit() const { return FStation; }
    QLineEdit* NameEdit() const { return FName; }
    QLineEdit* NoteEdit() const { return FNote; }
    QPushButton* NewButton() const { return FNew; }
    QPushButton* SaveButton() const { return FSave; }
    QPushButton* CancelButton() const { return FCancel; }
    QPushButton* DeleteButton() const { return FDelete; }

    // Esc runs Cancel while it is enabled and otherwise does nothing.
    void reject() override;

private:
    void FillMarkers();
    void ShowMarker();
    void SetButtons();

    std::unique_ptr<TMarkerEditor> FEditor;
    TRefusalGuard FRefusal{this};
    QTreeWidget* FList = nullptr;
    QWidget* FPanel = nullptr;
    QLineEdit* FStation = nullptr;
    QLineEdit* FName = nullptr;
    QLineEdit* FNote = nullptr;
    QPushButton* FNew = nullptr;
    QPushButton* FSave = nullptr;
    QPushButton* FCancel = nullptr;
    QPushButton* FDelete = nullptr;
    QPushButton* FClose = nullptr;
    // True while the form fills its own edits.
    bool FLoading = false;
};

} // namespace kelto::ui
