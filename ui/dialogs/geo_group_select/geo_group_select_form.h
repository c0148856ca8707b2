#pragma once
// "Add Panel to Group": the letter and description of the grid group the
// marked panels of the design page join.

#include <QDialog>

#include <string>

class QLineEdit;

namespace kelto::ui {

class TGeoGroupSelectForm : public QDialog {
public:
    explicit TGeoGroupSelectForm(QWidget* parent = nullptr);

    // Shows the dialog modally; on OK group and desc receive the two texts
    // trimmed and true is returned, otherwise both stay as they were.
    static bool Execute(QWidget* owner, std::string& group, std::string& desc);

    QLineEdit* GroupEdit() const { return FGroup; }
    QLineEdit* DescEdit() const { return FDesc; }

private:
    QLineEdit* FGroup = nullptr;
    QLineEdit* FDesc = nullptr;
};

} // namespace kelto::ui
