/*
 * Builds the install mode's fixed-size progress dialog and feeds it from the download. HttpWork
 * sets the bar and the kilobyte label from each progress report. OnCancel hooks the caller's
 * handler to the dialog's rejected signal, which the Cancel button raises through reject.
 */
#include "updater/progress_form.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "updater/update_rules.h"

namespace kelto::updater {

// Divides by 1000, not 1024, and rounds to whole units: 1,536,000 bytes reads as 1,536 K in an
// English locale.
QString SofarText(qint64 received) { return QLocale().toString(static_cast<double>(received) / 1000.0, 'f', 0) + " K"; }

TQorVersionMainForm::TQorVersionMainForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("QorVersion");
    setFixedSize(425, 97);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Downloading update ...", this), 0, 0, 1, 2);
    FBar = new QProgressBar(this);
    FBar->setObjectName("ProgressBar");
    FBar->setRange(0, 100);
    FBar->setValue(0);
    layout->addWidget(FBar, 1, 0);
    FCancel = new QPushButton("Cancel", this);
    FCancel->setObjectName("CancelButton");
    FCancel->setAutoDefault(false);
    layout->addWidget(FCancel, 1, 1);
    FSofar = new QLabel("bytes", this);
    FSofar->setObjectName("SofarLabel");
    layout->addWidget(FSofar, 2, 0, 1, 2);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Centred on the available area of the primary screen; left where it is when there is no
    // screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TQorVersionMainForm::HttpWork(qint64 received, qint64 total) {
    if (total > 0) {
        // The range is set again on each call, since an earlier unknown total may have left it at
        // 0..0.
        FBar->setRange(0, 100);
        FBar->setValue(ProgressPercent(received, total));
    } else {
        // A 0..0 range turns the bar into a busy indicator.
        FBar->setRange(0, 0);
    }
    FSofar->setText(SofarText(received));
    repaint();
}

void TQorVersionMainForm::OnCancel(std::function<void()> handler) {
    connect(this, &QDialog::rejected, this, [this, handler = std::move(handler)] {
        FCancel->setEnabled(false);
        // Runs on every rejection; with an empty handler, rejecting only disables the button.
        if (handler) handler();
    });
}

} // namespace kelto::updater
