#pragma once
// How page logic, which knows no toolkit, reaches the user: the page hands
// it the program's message service; without one, each box is answered with
// its default button.

#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "ui/logic/message.h"

namespace kelto::ui {

using TMessageSink = std::function<int(const TMessage&)>;

class TUserMessages {
public:
    void SetSink(TMessageSink sink) { FSink = std::move(sink); }
    int Show(const TMessage& message) const { return FSink ? FSink(message) : message.DefaultButton(); }
    // An information box after a warning beep.
    void Refuse(std::string text) const;

private:
    TMessageSink FSink;
};

// The refusal of a store whose field does not read as a number; caption
// is the field's caption without its colon.
std::string InvalidNumberText(std::string_view caption);

// A number field as read: nothing for text that is no number.
struct TReadNumber {
    std::string_view Caption;
    const std::optional<double>& Value;
};

// The one rule of every page for a typed number: true when each field reads
// as a number; else the first that does not is refused with one box and the
// caller stores nothing (a mistyped value is never stored as 0).
bool NumbersRead(const TUserMessages& messages, std::initializer_list<TReadNumber> fields);

// A number field judged by its row of the table of ranges (the row's key);
// stored is the value the field was filled with.
struct TRangedNumber {
    std::string_view Key;
    const std::optional<double>& Value;
    double Stored;
};

// The rule of a page for typed numbers with a row: a field whose value is
// the stored one passes as it stands (a value from an older file is the
// engines' to refuse, and must not hold the page), any other must read as
// a number within its row; the first that does not is refused with its
// row's words in one box and the caller stores nothing.
bool RangesHold(const TUserMessages& messages, std::initializer_list<TRangedNumber> fields);

// What a failed split, merge, layout or edge move of panels did not save,
// on the panels and design pages alike.
inline constexpr const char* kPanelsChange = "the panels";

// The one box of an action whose store failed: "The change to <what> was
// not saved: <reason>", the reason as the system gave it. A warning the
// user must act on, and an engine's refusal of a panel (TPanelRefused),
// are told as they stand: nothing failed to store.
// When the failure left a change on screen that the database does not hold
// (it could not be read back either), the box ends with kKeptForNextStore.
TMessage NotSavedBox(std::string_view what, std::exception_ptr error);
// The same box in an action's own words: "Revision 2 was not made active:
// <reason>".
TMessage NotDoneBox(std::string_view notDone, std::exception_ptr error);
inline constexpr const char* kKeptForNextStore = ". It is kept on screen and will be stored with the next change.";
// The reason a box gives when another program's lock refused the database.
inline constexpr const char* kDatabaseInUse = "the database is in use by another program";

// The one box of something that could not be opened: "<what> was not
// opened: <reason>", what as the sentence begins it ("The project \"A\"").
TMessage NotOpenedBox(std::string_view what, std::exception_ptr error);

// The one box of a delete that failed: "<What> was not deleted: <reason>",
// what as NotSavedBox takes it ("the soil \"GW\"").
TMessage NotDeletedBox(std::string_view what, std::exception_ptr error);

} // namespace kelto::ui
