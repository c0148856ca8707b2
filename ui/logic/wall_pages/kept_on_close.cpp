/*
 * Before a project closes, stores the values the IO manager still holds unstored; when that fails,
 * asks the user what to do and loops on the answer. KeptChanges names what is held for the box,
 * using the names recorded when the failures were shown and otherwise a description of each held
 * row, and Listed joins those names.
 */
#include "ui/logic/wall_pages/kept_on_close.h"

#include <exception>
#include <string>
#include <vector>

#include "domain/persistence/kept_values.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "ui/logic/wall_pages/user_messages.h"

namespace kelto::ui {

namespace {

// "Tult", "Tult and the soil \"GW\"", "A, B and C".
std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // With three names, i=1 adds ", " and i=2 (i+1 == 3) adds " and ", giving "A, B and C";
        // one name gets no separator, and none gives an empty string.
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

} // namespace

std::string KeptChanges() {
    std::vector<std::string> names = kept::Names();
    // Rows are described only when no name was recorded, and only with an IO manager; a repeated
    // description is skipped so each object is named once.
    if (names.empty() && IOMgr)
        for (const kept::TKeptRow& row : kept::Rows(IOMgr)) {
            const std::string name = "the " + row.Row().Describe();
            bool known = false;
            for (const std::string& n : names) known = known || n == name;
            if (!known) names.push_back(name);
        }
    return Listed(names);
}

TMessage KeptAtCloseBox(const std::string& what, const std::string& reason) {
    TMessage box;
    box.Kind = TMsgKind::Warning;
    box.Beep = TBeep::Warning;
    box.Text = "The change to " + (what.empty() ? std::string("the project") : what) +
               ", kept on screen after an earlier failure, could not be saved: " + reason +
               "\r\nPress Yes to try again, No to discard the change, Cancel to keep the project open.";
    box.Buttons = mbYes | mbNo | mbCancel;
    box.Default = mbCancel;
    return box;
}

bool StoreKeptBeforeClose(const std::function<int(const TMessage&)>& ask) {
    while (IOMgr && IOMgr->HoldsUnstored()) {
        std::string reason;
        try {
            IOMgr->StoreUnstored();
            return true;
        } catch (const EDatabaseError& e) {
            reason = InUseByAnotherProgram(e) ? kDatabaseInUse : e.Message();
        } catch (const std::exception& e) {
            reason = e.what();
        }
        if (!IOMgr->HoldsUnstored()) return true;
        // Without an ask callback the answer counts as Cancel and the close is refused; Yes loops
        // back to retry, and any answer but Yes or No keeps the project open.
        switch (ask ? ask(KeptAtCloseBox(KeptChanges(), reason)) : mbCancel) {
        case mbYes: continue;
        case mbNo: IOMgr->ForgetUnstored(); return true;
        default: return false;
        }
    }
    return true;
}

} // namespace kelto::ui
