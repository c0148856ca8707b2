/*
 * Builds the text of a panel refusal: one or several panels, each reason set after "cannot be
 * analyzed:" and closed by the command to run again. Of and Reason detect a missing design
 * criterion by its type and replace the engine's text with how the wall gets the criterion back;
 * any other refusal keeps the engine's text.
 */
#include "ui/logic/wall_pages/panel_refused.h"

#include <cctype>
#include <utility>

#include "domain/support/missing_criterion.h"

namespace kelto::ui {

namespace {

// "The live load is negative" reads on after a colon as "the live load is
// negative"; a leading abbreviation keeps its capitals.
std::string AfterColon(std::string_view reason) {
    std::string text(reason);
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    const auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
    // Only a capital followed by a lower-case letter or a blank is lowered, so "The load" gives
    // "the load" and "A wall" gives "a wall", while "GW is weak" keeps its capitals.
    if (text.size() >= 2 && std::isupper(static_cast<unsigned char>(text[0])) && (lower(text[1]) || text[1] == ' '))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string RefusalText(int panel, std::string_view reason, std::string_view command) {
    return "Panel " + std::to_string(panel) + " cannot be analyzed: " + AfterColon(reason) + ".\r\n\r\nMend it, then " +
           std::string(command) + " again.";
}

std::string RefusalsText(const std::vector<TPanelRefused::TRefusal>& refusals, std::string_view command) {
    // A single refusal uses the one-panel wording ("Mend it"); more are listed one per line and
    // end with "Mend them". An empty list gives only the closing line.
    if (refusals.size() == 1) return RefusalText(refusals[0].Panel, refusals[0].Reason, command);
    std::string text;
    for (const TPanelRefused::TRefusal& r : refusals)
        text += "Panel " + std::to_string(r.Panel) + " cannot be analyzed: " + AfterColon(r.Reason) + ".\r\n";
    return text + "\r\nMend them, then " + std::string(command) + " again.";
}

} // namespace

TPanelRefused::TPanelRefused(int panel, std::string_view reason, std::string_view command)
    : TInputRefused(RefusalText(panel, reason, command)) {}

TPanelRefused::TPanelRefused(const std::vector<TRefusal>& refusals, std::string_view command,
                             std::exception_ptr storeFailure)
    : TInputRefused(RefusalsText(refusals, command)), FStoreFailure(std::move(storeFailure)) {}

TPanelRefused TPanelRefused::Of(int panel, const TInputRefused& e, std::string_view command) {
    const auto* missing = dynamic_cast<const TMissingCriterion*>(&e);
    if (!missing) return TPanelRefused(panel, e.what(), command);
    // Opening a wall gives it every criterion of its standard it lacks, at
    // the standard's value: the rows come back through Open Project.
    return TPanelRefused(TText{"The design criterion " + missing->Term() +
                               " is missing from this wall's criteria, and no page of the wall can add it.\r\n\r\n"
                               "Open the project again (Open Project): each wall then takes every criterion of its "
                               "standard that it lacks, at the standard's value. Then " +
                               std::string(command) + " again."});
}

std::string TPanelRefused::Reason(const TInputRefused& e) {
    const auto* missing = dynamic_cast<const TMissingCriterion*>(&e);
    if (!missing) return e.what();
    // Starts in lower case and has no closing period, unlike the box Of builds, so it reads on as
    // a clause after another sentence's colon.
    return "the design criterion " + missing->Term() +
           " is missing from this wall's criteria, and no page of the wall can add it: open the project again "
           "(Open Project), and each wall then takes every criterion of its standard that it lacks";
}

} // namespace kelto::ui
