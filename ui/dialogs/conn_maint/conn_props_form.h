#pragma once
// "Reinforcement/Block Interface Properties": the connection values of one
// facing unit with one reinforcement product.

#include <QDialog>

#include <map>
#include <memory>
#include <string>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelto {
class TConnection;
class TReinforcement;
class TSRWUnit;
} // namespace kelto

namespace kelto::ui {

class TConnPropsForm : public QDialog {
public:
    explicit TConnPropsForm(QWidget* parent);
    ~TConnPropsForm() override;
    // Every way of closing: a Save that failed without reading back asks
    // first, for what was typed is stored nowhere.
    void done(int result) override;

    QComboBox* SRWSupplierCombo() const { return FSRWSupplier; }
    QComboBox* GeoSupplierCombo() const { return FGeoSupplier; }
    QTreeWidget* SRWListView() const { return FSRWList; }
    QTreeWidget* GeoListView() const { return FGeoList; }
    QLineEdit* Field(const std::string& name) const { return FFields.at(name); }
    // The reinforcement row shows the mark of a stored connection.
    static bool RowMarked(const QTreeWidgetItem* item);

    void ChooseSRWSupplier(int index);
    void ChooseGeoSupplier(int index);
    void SaveClick();
    void CancelClick();

private:
    void SelectUnit(QTreeWidgetItem* item);
    void SelectReinforcement(QTreeWidgetItem* item);
    void SetMarks();
    // "the connection of "<unit>" with "<code>"", as the boxes name it.
    std::string ConnectionText() const;
    void ShowConnection();
    void SetBrowse();
    void FieldChanged();

    TSRWUnit* FUnit = nullptr;
    TReinforcement* FReinforcement = nullptr;
    std::unique_ptr<TConnection> FConn;
    bool FFilling = false;
    // A failed Save could not read the stored connection back: the fields
    // show what was typed, which no row holds.
    bool FTypedUnstored = false;
    QComboBox* FSRWSupplier = nullptr;
    QComboBox* FGeoSupplier = nullptr;
    QTreeWidget* FSRWList = nullptr;
    QTreeWidget* FGeoList = nullptr;
    QGroupBox* FConnGroup = nullptr;
    QGroupBox* FShearGroup = nullptr;
    std::map<std::string, QLineEdit*> FFields;
    QPushButton* FSave = nullptr;
    QPushButton* FCancel = nullptr;
};

} // namespace kelto::ui
