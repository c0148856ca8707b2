#include "ui/logic/wall_pages/user_messages.h"

#include <cmath>

#include "domain/catalogue/input_ranges.h"
#include "domain/persistence/kept_values.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/support/srw_const.h"
#include "ui/logic/wall_pages/panel_refused.h"

namespace kelto::ui {

void TUserMessages::Refuse(std::string text) const {
    TMessage message;
    message.Kind = TMsgKind::Information;
    message.Beep = TBeep::Warning;
    message.Text = std::move(text);
    Show(message);
}

std::string InvalidNumberText(std::string_view caption) {
    return "Please enter a valid number for " + std::string(caption);
}

bool NumbersRead(const TUserMessages& messages, std::initializer_list<TReadNumber> fields) {
    for (const TReadNumber& field : fields)
        if (!field.Value) {
            messages.Refuse(InvalidNumberText(field.Caption));
            return false;
        }
    return true;
}

bool RangesHold(const TUserMessages& messages, std::initializer_list<TRangedNumber> fields) {
    for (const TRangedNumber& field : fields) {
        if (field.Value && *field.Value == field.Stored) continue;
        if (auto refusal = InputRefusal(field.Key, field.Value.value_or(std::nan("")))) {
            messages.Refuse(std::move(*refusal));
            return false;
        }
    }
    return true;
}

namespace {

// The box of a failed store: text before the system's reason.
TMessage FailureBox(std::string text, std::exception_ptr error) {
    TMessage box;
    box.Kind = TMsgKind::Error;
    box.Beep = TBeep::Error;
    std::string reason = "unknown";
    try {
        std::rethrow_exception(error);
    } catch (const TKeltoWarning& e) {
        box.Kind = TMsgKind::Information;
        box.Beep = TBeep::Information;
        box.Text = e.what();
        return box;
    } catch (const TPanelRefused& e) {
        // The engine refused the panel's inputs: nothing failed to store.
        box.Kind = TMsgKind::Information;
        box.Beep = TBeep::Warning;
        box.Text = e.what();
        return box;
    } catch (const TInputRefused& e) {
        // The same refusal where no panel was known to name.
        box.Kind = TMsgKind::Information;
        box.Beep = TBeep::Warning;
        box.Text = e.what();
        return box;
    } catch (const EDatabaseError& e) {
        reason = InUseByAnotherProgram(e) ? kDatabaseInUse : e.Message();
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
    }
    box.Text = std::move(text) + ": " + reason;
    return box;
}

} // namespace

TMessage NotSavedBox(std::string_view what, std::exception_ptr error) {
    TMessage box = NotDoneBox("The change to " + std::string(what) + " was not saved", error);
    // The question at the close names the change as this box did.
    if (box.Text.find(kKeptForNextStore) != std::string::npos) kept::Name(std::string(what));
    return box;
}

TMessage NotDoneBox(std::string_view notDone, std::exception_ptr error) {
    // A run that refused panels and then failed to store: the failure first,
    // then every refusal, in the one box.
    try {
        if (error) std::rethrow_exception(error);
    } catch (const TPanelRefused& e) {
        if (e.StoreFailure()) {
            TMessage box = NotDoneBox(notDone, e.StoreFailure());
            box.Text += std::string("\r\n\r\n") + e.what();
            return box;
        }
    } catch (...) {
    }
    TMessage box = FailureBox(std::string(notDone), error);
    // The database could not even be read back (another program holds it):
    // the screen keeps the change, and the next store writes it. Said only
    // of a failure that kept a value, not of one that read everything back.
    if (box.Kind == TMsgKind::Error && IOMgr && IOMgr->KeptByLastStore()) box.Text += kKeptForNextStore;
    return box;
}

TMessage NotOpenedBox(std::string_view what, std::exception_ptr error) {
    return FailureBox(std::string(what) + " was not opened", error);
}

TMessage NotDeletedBox(std::string_view what, std::exception_ptr error) {
    std::string subject(what);
    if (!subject.empty() && subject[0] >= 'a' && subject[0] <= 'z')
        subject[0] = static_cast<char>(subject[0] - 'a' + 'A');
    return FailureBox(subject + " was not deleted", error);
}

} // namespace kelto::ui
