#include "ui/logic/wall_pages/panel_refused.h"

#include <cctype>
#include <utility>

namespace kelto::ui {

namespace {

// "The live load is negative" reads on after a colon as "the live load is
// negative"; a leading abbreviation keeps its capitals.
std::string AfterColon(std::string_view reason) {
    std::string text(reason);
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    const auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
    if (text.size() >= 2 && std::isupper(static_cast<unsigned char>(text[0])) && (lower(text[1]) || text[1] == ' '))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string RefusalText(int panel, std::string_view reason, std::string_view command) {
    return "Panel " + std::to_string(panel) + " cannot be analyzed: " + AfterColon(reason) + ".\r\n\r\nMend it, then " +
           std::string(command) + " again.";
}

std::string RefusalsText(const std::vector<TPanelRefused::TRefusal>& refusals, std::string_view command) {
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

} // namespace kelto::ui
