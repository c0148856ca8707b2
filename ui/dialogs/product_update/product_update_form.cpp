/*
 * Builds a fixed-size modal prompt with a bold blue headline, three lines of explanation and
 * Yes/No buttons, and wraps it in TProductUpdatePrompt so callers get a plain bool. Yes accepts
 * the dialog and No rejects it, so AskToUpdate returns true only when exec reports Accepted.
 */
#include "ui/dialogs/product_update/product_update_form.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kelto::ui {

TProductUpdateForm::TProductUpdateForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Product Update");
    // A title bar with no close, minimise or maximise buttons, so the dialog is normally left
    // through Yes or No.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(427, 220);

    auto* layout = new QVBoxLayout(this);
    auto* headline = new QLabel("A Product Update is available. ", this);
    headline->setObjectName("HeadlineLabel");
    QFont font = headline->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    headline->setFont(font);
    headline->setStyleSheet("color: blue;");
    layout->addWidget(headline);
    layout->addWidget(new QLabel("Would you like to download and install the update now?", this));
    layout->addWidget(new QLabel("(If No, you will be reminded next time you start)", this));
    auto* detail =
        new QLabel("Clicking Yes will download the update and open it with your system's package installer.", this);
    detail->setWordWrap(true);
    layout->addWidget(detail);
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    FYes = new QPushButton("&Yes", this);
    FNo = new QPushButton("&No", this);
    // Enter answers Yes; No has auto-default turned off, so giving it focus does not make it the
    // Enter target.
    FYes->setDefault(true);
    FYes->setAutoDefault(true);
    FNo->setAutoDefault(false);
    buttons->addWidget(FYes);
    buttons->addWidget(FNo);
    layout->addLayout(buttons);
    connect(FYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(FNo, &QPushButton::clicked, this, &QDialog::reject);

    // Centred on the primary screen's usable area, as worked out from the fixed 427×220 size; with
    // no primary screen the dialog keeps its default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TProductUpdatePrompt::AskToUpdate() {
    TProductUpdateForm form;
    return form.exec() == QDialog::Accepted;
}

} // namespace kelto::ui
