/*
 * Builds a frameless, always-on-top, translucent splash window of a fixed 612 x 412 size. A
 * centred picture fills the window, and an italic wait label sits in a 16-pixel band near its
 * bottom; callers set the label's text as start-up proceeds. The global SplashForm pointer is
 * cleared when the form it names is destroyed.
 */
#include "ui/app/splash_form.h"

#include <QApplication>
#include <QLabel>

#include "ui/support/pictures.h"
#include "ui/logic/message.h"
#include "ui/services/message_service.h"

namespace kelto::ui {

TSplashForm* SplashForm = nullptr;

namespace {
constexpr int kWidth = 612;
constexpr int kHeight = 412;
constexpr int kWaitTop = 384;
constexpr int kWaitHeight = 16;
} // namespace

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("SplashForm");
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kWidth, kHeight);
    FImage = new QLabel(this);
    FImage->setObjectName("SplashImage");
    FImage->setGeometry(0, 0, kWidth, kHeight);
    FImage->setAlignment(Qt::AlignCenter);
    // The picture label is shown only after setPixmap succeeds; if loading throws, it stays hidden
    // and only the wait label is drawn.
    FImage->hide();
    FWaitLabel = new QLabel(this);
    FWaitLabel->setObjectName("WaitLabel");
    FWaitLabel->setGeometry(0, kWaitTop, kWidth, kWaitHeight);
    FWaitLabel->setAlignment(Qt::AlignCenter);
    QFont font = FWaitLabel->font();
    font.setItalic(true);
    FWaitLabel->setFont(font);
    try {
        FImage->setPixmap(LoadProgramPicture("images/splashkelto.png"));
        FImage->show();
    } catch (const std::exception& e) {
        TMessage box;
        box.Kind = TMsgKind::Error;
        box.Text = e.what();
        ShowMessage(box);
    }
}

TSplashForm::~TSplashForm() {
    // The global is cleared only when it names this form, so destroying any other instance leaves
    // it alone.
    if (SplashForm == this) SplashForm = nullptr;
}

void TSplashForm::SetWaitMessage(const std::string& msg) {
    FWaitLabel->setText(QString::fromStdString(msg));
    // repaint draws at once instead of queuing an update, so the text appears even if the event
    // loop does not run before the next start-up step.
    repaint();
}

} // namespace kelto::ui
