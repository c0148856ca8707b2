#pragma once
// Asks for the centreline and width of a corner or slip joint.

#include <QDialog>

class QLineEdit;

namespace kelto::ui {

class TStationEntryForm : public QDialog {
public:
    TStationEntryForm(int stationType, QWidget* parent = nullptr);

    QLineEdit* CentreEdit() const { return FCentre; }
    QLineEdit* WidthEdit() const { return FWidth; }
    // The two values in metres, as OK takes them.
    double Centre() const;
    double Width() const;

    // Shows the dialog modally over parent; on OK fills centre and width
    // (metres) and returns true, else leaves them as they are.
    static bool Execute(int stationType, double& centre, double& width, QWidget* parent);

    // OK refuses a text that is no number, naming the field.
    void accept() override;

private:
    QLineEdit* FCentre = nullptr;
    QLineEdit* FWidth = nullptr;
    QString FPresetWidth;
};

} // namespace kelto::ui
