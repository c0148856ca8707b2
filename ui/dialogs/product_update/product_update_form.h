#pragma once
// "Product Update": asks whether to download and open the new build.

#include <QDialog>

class QPushButton;

namespace kelto::ui {

class TProductUpdateForm : public QDialog {
public:
    explicit TProductUpdateForm(QWidget* parent = nullptr);
    QPushButton* YesButton() const { return FYes; }
    QPushButton* NoButton() const { return FNo; }

private:
    QPushButton* FYes;
    QPushButton* FNo;
};

// Asks the user; true for Yes. Replaceable so tests can answer by script.
class IUpdatePrompt {
public:
    virtual ~IUpdatePrompt() = default;
    virtual bool AskToUpdate() = 0;
};

// Shows TProductUpdateForm modally, centred on the screen.
class TProductUpdatePrompt : public IUpdatePrompt {
public:
    bool AskToUpdate() override;
};

} // namespace kelto::ui
