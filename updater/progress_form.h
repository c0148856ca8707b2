#pragma once
// The install mode's progress window.

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kelto::updater {

// received/1000 with the user's digit grouping, then " K".
QString SofarText(qint64 received);

class TQorVersionMainForm : public QDialog {
public:
    explicit TQorVersionMainForm(QWidget* parent = nullptr);
    // total <= 0: the length is unknown and the bar only shows activity.
    void HttpWork(qint64 received, qint64 total);
    // handler runs when the user cancels: the Cancel button, Escape or
    // closing the window.
    void OnCancel(std::function<void()> handler);
    QProgressBar* Bar() const { return FBar; }
    QLabel* SofarLabel() const { return FSofar; }
    QPushButton* CancelButton() const { return FCancel; }

private:
    QProgressBar* FBar;
    QLabel* FSofar;
    QPushButton* FCancel;
};

} // namespace kelto::updater
