#pragma once
// "Detailed Results": every check of one analysed panel, the calculation
// lines behind the selected check, the lowest ICS result of each course and
// the values of a selected critical circle. It changes nothing.

#include <QDialog>

#include <memory>

class QRadioButton;
class QTreeWidgetItem;

namespace kelto {
class TAnalysisEngineManager;
class TWallPanel;
} // namespace kelto

namespace kelto::ui {

class TDetailedResultsModel;
class TResultList;

class TAnalysisResultsForm : public QDialog {
public:
    explicit TAnalysisResultsForm(QWidget* owner);
    ~TAnalysisResultsForm() override;

    // Fills the dialog for panel from the manager's ICS search and the
    // current engine's glossary; the caller shows it.
    void DisplayPanel(TWallPanel& panel, TAnalysisEngineManager& manager);

    TResultList* ResultsList() const { return FSafetyList; }
    TResultList* CalcList() const { return FCalcList; }
    TResultList* ICSList() const { return FICSList; }
    TResultList* ICSDetailList() const { return FICSDetailList; }

private:
    void ShowResults();
    void ShowCalcDetails(const void* result);
    void ResultSelected(QTreeWidgetItem* item);
    void ICSSelected(QTreeWidgetItem* item);

    std::unique_ptr<TDetailedResultsModel> FModel;
    QRadioButton* FStatic = nullptr;
    QRadioButton* FSeismic = nullptr;
    TResultList* FSafetyList = nullptr;
    TResultList* FCalcList = nullptr;
    TResultList* FICSList = nullptr;
    TResultList* FICSDetailList = nullptr;
};

// Shows the detailed results of a panel; replaceable so tests never block.
class IDetailedResultsService {
public:
    virtual ~IDetailedResultsService() = default;
    virtual void ShowPanel(TWallPanel& panel, QWidget* owner) = 0;
};

// The installed service; the modal dialog unless replaced.
IDetailedResultsService& DetailedResults();
// Installs service (null: the modal dialog) and returns the one it replaces.
IDetailedResultsService* SetDetailedResultsService(IDetailedResultsService* service);

// The dialog, modal, over the program's engine manager.
class TModalDetailedResults : public IDetailedResultsService {
public:
    void ShowPanel(TWallPanel& panel, QWidget* owner) override;
};

} // namespace kelto::ui
