#pragma once
// The start-up window that shows the database's progress while the main
// window is built.

#include <QWidget>

#include <string>

class QLabel;

namespace kelto::ui {

class TSplashForm : public QWidget {
public:
    // A missing picture is reported in a plain box and the splash shows
    // without it.
    TSplashForm();
    ~TSplashForm() override;

    // Shows msg in the wait label and repaints at once.
    void SetWaitMessage(const std::string& msg);
    QLabel* WaitLabel() const { return FWaitLabel; }

private:
    QLabel* FImage = nullptr;
    QLabel* FWaitLabel = nullptr;
};

// The splash while it exists, else null; the data manager's progress goes
// to it only then.
extern TSplashForm* SplashForm;

} // namespace kelto::ui
