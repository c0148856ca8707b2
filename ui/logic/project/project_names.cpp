/*
 * Checks wall-name characters against a fixed set of characters not allowed in paths, plus control
 * bytes, and builds the proposed project-file names from client, name, revision and, for Save As,
 * a stamp.
 */
#include "ui/logic/project/project_names.h"

#include <filesystem>
#include <system_error>

#include "domain/support/path_names.h"

namespace kelto::ui {

namespace {
constexpr std::string_view kInvalidNameChars = "\"*/:<>?\\|";
} // namespace

bool ValidNameChar(char c) {
    // Casting to unsigned char keeps bytes from 0x80 up above 0x20 where char is signed, so they
    // pass; bytes below 0x20 and 0x7F fail.
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u != 0x7F && kInvalidNameChars.find(c) == std::string_view::npos;
}

bool ValidWallName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!ValidNameChar(c)) return false;
    return true;
}

std::string InvalidWallNameText() {
    std::string list;
    // The list joins each invalid character with ", ", so the warning shows " , * , / and so on in
    // that order.
    for (char c : kInvalidNameChars) {
        if (!list.empty()) list += ", ";
        list += c;
    }
    return "Name cannot contain any of the following:\r\n" + list + "\r\nPlease, re-enter the name";
}

std::string SaveAsFileName(const std::string& client, const std::string& name, int revision, TDateTime modified) {
    // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS.SSS": the digits of the first
    // twelve places are the stamp; a date without a time is at 00:00.
    std::string stamp;
    // Only digits are kept, up to twelve: "YYYY-MM-DD HH:MM:SS" gives yyyymmddhhMM, and a
    // date-only text gives eight digits padded with four zeros.
    for (char c : DateTimeToText(modified))
        if (c >= '0' && c <= '9' && stamp.size() < 12) stamp += c;
    while (stamp.size() < 12) stamp += '0';
    return SafePathPart(client) + "_" + SafePathPart(name) + "_Rev" + std::to_string(revision) + "_" + stamp + ".klt";
}

std::string BackupFileName(const std::string& client, const std::string& name, int revision) {
    return SafePathPart(client) + "_" + SafePathPart(name) + "_Rev" + std::to_string(revision) + ".klt";
}

bool FolderExists(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder, ec);
}

} // namespace kelto::ui
