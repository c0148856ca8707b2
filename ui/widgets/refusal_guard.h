#pragma once
// A page that stores its fields when one loses the focus meets a refused
// value several times in one attempt: the box itself takes the focus, Tab
// has already moved it on, and a tab change saves too. The guard lets the
// first store of an attempt speak, answers the others with a quiet refusal,
// and gives the focus back to the field the user was typing in, so that
// no keystroke lands in another field.
//
// A store that fails (the database refused it) is told once, with what was
// not saved and the system's reason; the page then shows what is stored,
// as the store left memory, and the attempt counts as refused.
//
// A focus change is not a change: each text field of the page remembers
// the text it settled at (what the page filled it with, or what a store of
// it stored or kept), and only a field whose text differs from it has
// anything to store when it is left. A refusal shows that text again, and
// Escape in a page's field abandons what was typed for it.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace kelto::ui {

// A field whose own text is one of its choices (a radio button) carries the
// words of its change in this property ("Earthquake Category").
inline constexpr const char* kChangeName = "changeName";

// What an action that failed did not do, as a whole sentence: "Revision 2
// was not made active". The database's reason follows it.
struct TNotDone {
    std::string Text;
};

// Marks field as showing a stored value outside its range (refusal: the
// range's words), or unmarks it (none): the value stays on screen as
// stored, to be typed over; the analysis refuses it until then.
void MarkOutOfRange(QWidget* field, const std::optional<std::string>& refusal);
// True while field is marked.
bool MarkedOutOfRange(const QWidget* field);
// The tip of a marked field or cell: the range's words and what to do.
std::string StoredOutOfRangeTip(const std::string& refusal);

class TRefusalGuard {
public:
    explicit TRefusalGuard(QWidget* page);

    // subject names a change no field names ("the site conditions"); reshow
    // fills the page again from the objects after a failed store.
    void OnFailedStore(std::string subject, std::function<void()> reshow) {
        FSubject = std::move(subject);
        FReshow = std::move(reshow);
    }

    // Runs store unless this attempt was refused already or a store is
    // still running (false then, without running it: the box a store raises
    // takes the focus, and the focus-out that sends comes back here). On a
    // refusal the focus returns to field, or to the page's focused field
    // when none is given, once the events of this attempt are handled; a
    // text field shows the text it settled at again (the value last stored
    // or kept for it, or the value a measure field was last filled with), so
    // the refused text never stays and leaving the field once more asks
    // nothing. What a store of a text field stores or keeps settles it.
    // A store that throws is a refusal told by the guard itself; a warning
    // (a condition the user is only told about) passes on as it stands.
    bool Store(const std::function<bool()>& store, QWidget* field = nullptr);
    // As Store, a failure shown again by reshow in place of the page's: a
    // store of one field shows that field as stored and leaves what the
    // user typed in the others on screen.
    bool Store(const std::function<bool()>& store, QWidget* field, const std::function<void()>& reshow);
    // An action that stores (a button, a choice): false when it failed,
    // told as a change to change.
    bool Attempt(const std::string& change, const std::function<void()>& action);
    // As Attempt, a failure shown again by reshow in place of the page's:
    // what the user typed and has not stored yet stays on screen.
    bool Attempt(const std::string& change, const std::function<void()>& action, const std::function<void()>& reshow);
    // As Attempt, told in the action's own words.
    bool Attempt(const TNotDone& notDone, const std::function<void()>& action);
    bool Attempt(const TNotDone& notDone, const std::function<void()>& action, const std::function<void()>& reshow);
    // What a failed store of field did not save: its label's caption, a
    // button's text, else the subject.
    std::string ChangeOf(const QWidget* field) const;
    // True from a refusal until the focus is back on its field.
    bool Refusing() const { return FRefusing; }
    // True when field is a text field whose text differs from the text it
    // settled at: the user typed something not yet stored, kept or refused.
    bool Typed(const QWidget* field) const;
    // True when any text field of the page is Typed.
    bool AnyTyped() const;
    // The field's text becomes the one it settled at: a page that stores a
    // field by itself says so.
    static void Settle(QWidget* field);

private:
    bool StoreShowing(const std::function<bool()>& store, QWidget* field, const std::function<void()>* reshow);
    bool AttemptShowing(const TNotDone& notDone, const std::function<void()>& action,
                        const std::function<void()>* reshow);
    // Runs store; a failure is shown again by reshow (null: the page's),
    // told as notDone (null: a change named after field) and counts as a
    // refusal.
    bool Run(const std::function<bool()>& store, QWidget* field, const TNotDone* notDone,
             const std::function<void()>* reshow = nullptr);
    void ShowStartAgain(const QPointer<QWidget>& back);
    void Refuse(const QPointer<QWidget>& back);

    QWidget* FPage;
    std::string FSubject = "this page";
    std::function<void()> FReshow;
    bool FStoring = false;
    bool FRefusing = false;
};

} // namespace kelto::ui
