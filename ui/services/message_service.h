#pragma once
// Every message box of the program goes through one replaceable service,
// so tests can answer boxes and check their texts and beeps.

#include "ui/logic/message.h"

namespace kelto::ui {

class IMessageService {
public:
    virtual ~IMessageService() = default;
    // Plays the beep, shows the box and returns the button pressed.
    virtual int Show(const TMessage& message) = 0;
};

// The installed service; the Qt boxes unless replaced.
IMessageService& Messages();
// Installs service (null: the Qt boxes) and returns the one it replaces.
IMessageService* SetMessageService(IMessageService* service);

// Shorthand for Messages().Show(message).
int ShowMessage(const TMessage& message);

// Real boxes (QMessageBox), one bell for every beep kind.
class TQtMessageService : public IMessageService {
public:
    int Show(const TMessage& message) override;
};

// For process tests: writes each box to stderr and answers its default
// button. Chosen at start-up by KELTO_TEST_MESSAGES=stderr.
class TStderrMessageService : public IMessageService {
public:
    int Show(const TMessage& message) override;
};

// Installs the service KELTO_TEST_MESSAGES asks for, if any.
void InstallMessageServiceFromEnvironment();

} // namespace kelto::ui
