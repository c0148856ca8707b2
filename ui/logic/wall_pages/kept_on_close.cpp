#include "ui/logic/wall_pages/kept_on_close.h"

#include <exception>
#include <string>

#include "domain/persistence/sqlite_io_mgr.h"

namespace kelto::ui {

TMessage KeptAtCloseBox(const std::string& reason) {
    TMessage box;
    box.Kind = TMsgKind::Warning;
    box.Beep = TBeep::Warning;
    box.Text = "A change kept on screen after an earlier failure could not be saved: " + reason +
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
            reason = e.Message();
        } catch (const std::exception& e) {
            reason = e.what();
        }
        if (!IOMgr->HoldsUnstored()) return true;
        switch (ask ? ask(KeptAtCloseBox(reason)) : mbCancel) {
        case mbYes: continue;
        case mbNo: IOMgr->ForgetUnstored(); return true;
        default: return false;
        }
    }
    return true;
}

} // namespace kelto::ui
