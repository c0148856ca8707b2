#pragma once
// A project that closes (Exit, New Project, Open Project) is the last
// chance for the values a failed store kept on screen: they are stored now,
// and when they still cannot be, the user says what becomes of them.

#include <functional>
#include <string>

#include "ui/logic/message.h"

namespace kelto::ui {

// What the kept values are, as the boxes of their failures named them
// ("Tult"), else the objects that hold them ("the reinforcement \"A\"").
std::string KeptChanges();

// The box asked when kept values cannot be stored at the close: what is
// kept (KeptChanges) and why it cannot be stored.
TMessage KeptAtCloseBox(const std::string& what, const std::string& reason);

// Stores what the IO manager keeps; when that fails, asks through ask: Yes
// tries again, No discards the kept values, Cancel keeps the project open.
// True when the close may go on.
bool StoreKeptBeforeClose(const std::function<int(const TMessage&)>& ask);

} // namespace kelto::ui
