/*
 * Lays the version notes file out as styled runs: its first line as an 18-point navy title, each
 * line starting with [KELTO] or [ALL] as a green Version heading (none when nothing follows the
 * tag), and the lines below it, up to the next line starting with "[", as black bullets.
 */
#include "ui/logic/help/version_notes.h"

#include <fstream>

namespace kelto::ui {

namespace {

// Bytes up to space count as blank; the unsigned cast keeps bytes of 0x80 and over from being
// trimmed.
std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

// The length of the header tag the line starts with, 0 for none.
std::size_t HeaderTag(const std::string& line) {
    if (Trim(line).empty()) return 0;
    for (const std::string_view tag : {"[KELTO]", "[ALL]"})
        if (line.starts_with(tag)) return tag.size();
    return 0;
}

} // namespace

std::vector<TStyledRun> VersionNoteRuns(const std::vector<std::string>& lines) {
    std::vector<TStyledRun> runs;
    if (lines.empty()) return runs;
    runs.push_back({lines[0] + "\r\n", 18, kNavy});
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::size_t tag = HeaderTag(lines[i]);
        if (tag == 0) {
            ++i;
            continue;
        }
        const std::string version = Trim(lines[i].substr(tag));
        if (!version.empty()) runs.push_back({"\r\nVersion " + version + "\r\n", 12, kGreen});
        ++i;
        // A bracketed line ends the section even under an unknown tag; blank lines give no bullet.
        for (; i < lines.size() && !lines[i].starts_with("["); ++i)
            if (!Trim(lines[i]).empty()) runs.push_back({"\u25E6\t" + lines[i] + "\r\n", 10, kBlack});
    }
    return runs;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace kelto::ui
