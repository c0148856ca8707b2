/*
 * Routes every message box through one replaceable service. Messages returns the installed service
 * or the Qt one, SetMessageService swaps it and returns the previous one, and ShowMessage forwards
 * to whichever is current. The Qt service maps the program's button flags to QMessageBox buttons
 * and back. The stderr service is installed only when KELTO_TEST_MESSAGES is exactly "stderr"; it
 * logs the box and answers its default button.
 */
#include "ui/services/message_service.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace kelto::ui {

namespace {

TQtMessageService gQtMessages;
IMessageService* gMessages = nullptr;

// Any value other than mbYes, mbNo or mbCancel becomes Ok; this covers both the shown buttons and
// the default button.
QMessageBox::StandardButton ToQt(int button) {
    switch (button) {
    case mbYes: return QMessageBox::Yes;
    case mbNo: return QMessageBox::No;
    case mbCancel: return QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

// An unrecognised Qt button counts as Cancel, so the caller reads it as declined.
int FromQt(int button) {
    switch (button) {
    case QMessageBox::Yes: return mbYes;
    case QMessageBox::No: return mbNo;
    case QMessageBox::Cancel: return mbCancel;
    case QMessageBox::Ok: return mbOK;
    default: return mbCancel;
    }
}

} // namespace

IMessageService& Messages() { return gMessages ? *gMessages : gQtMessages; }

IMessageService* SetMessageService(IMessageService* service) {
    IMessageService* previous = gMessages;
    gMessages = service;
    return previous;
}

int ShowMessage(const TMessage& message) { return Messages().Show(message); }

int TQtMessageService::Show(const TMessage& message) {
    // Every beep kind other than None plays the same single bell.
    if (message.Beep != TBeep::None) QApplication::beep();
    QMessageBox box(QApplication::activeWindow());
    switch (message.Kind) {
    case TMsgKind::Information: box.setIcon(QMessageBox::Information); break;
    case TMsgKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case TMsgKind::Error: box.setIcon(QMessageBox::Critical); break;
    case TMsgKind::Question: box.setIcon(QMessageBox::Question); break;
    }
    box.setWindowTitle(QString::fromStdString(message.Title));
    box.setText(QString::fromStdString(ShownText(message.Text)));
    QMessageBox::StandardButtons buttons;
    // The Qt button set is built by testing each flag in turn. For example, Buttons holding mbYes
    // and mbNo shows only Yes and No.
    for (const int b : {mbOK, mbYes, mbNo, mbCancel})
        if (message.Buttons & b) buttons |= ToQt(b);
    box.setStandardButtons(buttons);
    box.setDefaultButton(ToQt(message.DefaultButton()));
    if (message.StayOnTop) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const int result = box.exec();
    // Closing the box with Escape or its frame answers the escape button.
    return FromQt(box.clickedButton() ? box.standardButton(box.clickedButton()) : result);
}

int TStderrMessageService::Show(const TMessage& message) {
    std::cerr << "[" << KindName(message.Kind) << " box, beep " << BeepName(message.Beep) << "] " << message.Title
              << ": " << ShownText(message.Text) << std::endl;
    return message.DefaultButton();
}

void InstallMessageServiceFromEnvironment() {
    // Static, so the pointer given to SetMessageService stays valid after this function returns.
    static TStderrMessageService stderrMessages;
    const char* value = std::getenv("KELTO_TEST_MESSAGES");
    if (value && std::strcmp(value, "stderr") == 0) SetMessageService(&stderrMessages);
}

} // namespace kelto::ui
