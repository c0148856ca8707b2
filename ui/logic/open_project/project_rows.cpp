/*
 * Implements the open-project dialog's choices as plain functions: a stable sort of the rows, a
 * case-insensitive client lookup, remembering the last client with any failure turned into text,
 * and the delete confirmation texts.
 */
#include "ui/logic/open_project/project_rows.h"

#include <algorithm>
#include <exception>

namespace kelto::ui {

namespace {
// Only ASCII a to z are upper-cased, so bytes of UTF-8 sequences compare unchanged.
char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
} // namespace

void SortProjectRows(std::vector<TProjectSelection>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const TProjectSelection& a, const TProjectSelection& b) {
        // std::string compares as unsigned bytes (char_traits<char>::compare).
        if (const int c = a.Name.compare(b.Name); c != 0) return c < 0;
        // The greater-than comparison puts the later ModifyDate first among equal names, and
        // stable_sort keeps the input order when both name and date tie.
        return a.ModifyDate > b.ModifyDate;
    });
}

std::optional<std::size_t> FindClient(const std::vector<std::string>& clients, const std::string& wanted) {
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const std::string& c = clients[i];
        // The sizes are compared first because this std::equal overload reads wanted only for c's
        // length. For example, "inhouse" matches "Inhouse", and the first match wins.
        if (c.size() == wanted.size() &&
            std::equal(c.begin(), c.end(), wanted.begin(), [](char x, char y) { return Fold(x) == Fold(y); }))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> RememberLastClient(TIniFile& ini, const std::string& client) {
    try {
        ini.WriteString(kLastClientSection, kLastClientKey, client);
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string("The project opens, but its client could not be remembered for the next Open Project:\r\n") +
               e.what() + "\r\nMake the settings file writable to have the client remembered.";
    }
}

std::string DeleteProjectQuestion(const std::string& name) {
    return "Deleting project " + name + ". Are you sure (cannot be undone)?";
}

std::string DeleteClientQuestion(const std::string& client) {
    return "Deleting ALL projects for " + client + "\r\nTHIS CANNOT BE UNDONE!\r\nAre you absolutely sure?";
}

std::string OpenProjectKeptText(const std::string& name) { return "The open project " + name + " was not deleted."; }

} // namespace kelto::ui
