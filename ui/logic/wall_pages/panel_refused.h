#pragma once
// An engine's refusal of one panel's inputs, met by Generate or Analyze: the
// run stops there and the user is told which panel and why. Nothing failed
// to store, so the box never says that something was not saved.

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "domain/support/srw_const.h"

namespace kelto::ui {

// Still a refusal of the inputs, so whatever handler it reaches tells it
// as one and never offers to end the program.
class TPanelRefused : public TInputRefused {
public:
    // panel: the panel's number in the list, from 1; reason: the engine's
    // text; command: what to run again once it is mended ("Analyze").
    TPanelRefused(int panel, std::string_view reason, std::string_view command);

    // One panel a run refused: its number from 1 and the engine's text.
    struct TRefusal {
        int Panel = 0;
        std::string Reason;
    };
    // Every panel one run refused, told together; storeFailure: the run's
    // store that failed too (null when it stored), told first in the same
    // box.
    TPanelRefused(const std::vector<TRefusal>& refusals, std::string_view command,
                  std::exception_ptr storeFailure = nullptr);

    // The failure of the run's store, told with the refusals.
    const std::exception_ptr& StoreFailure() const { return FStoreFailure; }

    // The refusal e of the panel numbered panel: a missing design criterion
    // is told as that criterion, which no page of the wall mends, with how
    // the wall gets its standard's rows back; any other as above.
    static TPanelRefused Of(int panel, const TInputRefused& e, std::string_view command);
    // What a run that goes on past the panel tells of e.
    static std::string Reason(const TInputRefused& e);

private:
    struct TText {
        std::string Text;
    };
    explicit TPanelRefused(TText text) : TInputRefused(std::move(text.Text)) {}

    std::exception_ptr FStoreFailure;
};

// Runs an engine's work on the panel numbered panel; the engine's refusal of
// its inputs (TInputRefused) comes out as TPanelRefused. A warning, a failed
// store (EDatabaseError, or a row gone while the work stored it) and any
// other fault pass on as they are: none of them is the panel's to mend.
template <class F>
void RefusedAsPanel(int panel, std::string_view command, F&& work) {
    try {
        work();
    } catch (const TPanelRefused&) {
        throw;
    } catch (const TInputRefused& e) {
        throw TPanelRefused::Of(panel, e, command);
    }
}

} // namespace kelto::ui
