#pragma once
// The install mode's progress window.

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;

namespace kelto::updater {

// received/1000 with the user's digit grouping, then " K".
QString SofarText(qint64 received);

class TQorVersionMainForm : public QDialog {
public:
    explicit TQorVersionMainForm(QWidget* parent = nullptr);
    // total <= 0: the length is unknown and the bar only shows activity.
    void HttpWork(qint64 received, qint64 total);
    QProgressBar* Bar() const { return FBar; }
    QLabel* SofarLabel() const { return FSofar; }

private:
    QProgressBar* FBar;
    QLabel* FSofar;
};

} // namespace kelto::updater
