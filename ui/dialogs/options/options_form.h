#pragma once
// "Options": analysis switches, the project root, the report's company data
// and title image, and the panel schedule of the wall on display.

#include <QDialog>

#include <string>

#include <QImage>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace kelto::ui {

class TOptionsForm : public QDialog {
public:
    explicit TOptionsForm(QWidget* parent);

    QTabWidget* Tabs() const { return FTabs; }
    const std::string& ImagePath() const { return FImagePath; }
    bool HasPicture() const;

    void BrowseRootClick();
    void ChooseImageClick();
    void ClearImageClick();
    void OKClick();
    void SaveScheduleClick();

private:
    // The options as stored, in the controls.
    void ShowStored();
    void LoadPicture(const std::string& file);
    void ShowPicture();
    void LimitAddress();

    QTabWidget* FTabs = nullptr;
    QCheckBox* FVertical = nullptr;
    QCheckBox* FPassive = nullptr;
    QRadioButton* FEntry10 = nullptr;
    QRadioButton* FEntry20 = nullptr;
    QLineEdit* FWedges = nullptr;
    QLineEdit* FRoot = nullptr;
    QLineEdit* FCode = nullptr;
    QLineEdit* FCompany = nullptr;
    QPlainTextEdit* FAddress = nullptr;
    QLabel* FImage = nullptr;
    QImage FPicture;
    std::string FImagePath;
    // The file the user chose, copied to FImagePath on OK.
    std::string FChosenImage;
};

} // namespace kelto::ui
