#include "updater/progress_form.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "updater/update_rules.h"

namespace kelto::updater {

QString SofarText(qint64 received) { return QLocale().toString(static_cast<double>(received) / 1000.0, 'f', 0) + " K"; }

TQorVersionMainForm::TQorVersionMainForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("QorVersion");
    setFixedSize(425, 97);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Downloading update ...", this));
    FBar = new QProgressBar(this);
    FBar->setRange(0, 100);
    FBar->setValue(0);
    layout->addWidget(FBar);
    FSofar = new QLabel("bytes", this);
    layout->addWidget(FSofar);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TQorVersionMainForm::HttpWork(qint64 received, qint64 total) {
    if (total > 0) {
        FBar->setRange(0, 100);
        FBar->setValue(ProgressPercent(received, total));
    } else {
        FBar->setRange(0, 0);
    }
    FSofar->setText(SofarText(received));
    repaint();
}

} // namespace kelto::updater
