/*
 * Reads and updates an INI-style settings file. The constructor keeps the raw text in FText and
 * parses it into FEntries, with section and key names lower-cased. ReadString searches those
 * entries. WriteString edits FText line by line, writes the whole file back through ReplaceFile,
 * and then parses again, so the entries follow what was written.
 */
#include "domain/support/ini_file.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "domain/support/replace_file.h"

namespace kelto {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// ASCII folding only: bytes of UTF-8 sequences are left alone.
std::string Folded(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName)) {
    std::string text;
    try {
        std::ifstream in(FFileName, std::ios::binary);
        // A missing or unopenable file leaves FText and FEntries empty, and a later WriteString
        // builds the file from nothing.
        if (!in) return;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // After a failed read, the partial text is dropped rather than parsed.
        if (in.bad()) return;
    } catch (const std::ios_base::failure&) {
        // A folder of that name, or a read error: the settings are absent.
        return;
    }
    FText = text;
    Parse(text);
}

void TIniFile::Parse(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    // A UTF-8 byte-order mark is skipped only at the very start.
    if (text.starts_with(bom)) text.remove_prefix(bom.size());

    std::string section;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = Trimmed(text.substr(0, end)); // also drops the '\r' of CRLF
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        // Blank lines and lines starting with ';' or '#' are comments.
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // A '[' with no ']' takes the rest of the line as the section name. Keys before any
            // header belong to the empty section.
            section = Folded(Trimmed(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)));
            continue;
        }
        const std::size_t equals = line.find('=');
        // Lines without '=' are ignored. Only the first '=' splits the line, so a value may
        // contain '='.
        if (equals == std::string_view::npos) continue;
        // Duplicate keys are all kept, and ReadString returns the first one in file order.
        FEntries.push_back(
            {section, Folded(Trimmed(line.substr(0, equals))), std::string(Trimmed(line.substr(equals + 1)))});
    }
}

// A linear search with both names folded as Parse folds them, so section "Main" and key "PATH"
// match [main] path.
std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    const std::string wantedSection = Folded(Trimmed(section));
    const std::string wantedKey = Folded(Trimmed(key));
    for (const TEntry& entry : FEntries)
        if (entry.Section == wantedSection && entry.Key == wantedKey) return entry.Value;
    return std::string(defaultValue);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    std::string oneLine(value);
    // Control characters, including line breaks, become spaces, so a value can never start a new
    // line or section.
    for (char& c : oneLine)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    const std::string wantedSection = Folded(Trimmed(section));
    const std::string wantedKey = Folded(Trimmed(key));
    // The key is written in the caller's letter case, not folded.
    const std::string newLine = std::string(key) + "=" + oneLine;
    // New line endings are CRLF if the file already has any, otherwise LF.
    const std::string eol = FText.find("\r\n") != std::string::npos ? "\r\n" : "\n";

    // Lines with their ends, so that untouched lines are written back as read.
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < FText.size();) {
        const std::size_t end = FText.find('\n', pos);
        const std::size_t next = end == std::string::npos ? FText.size() : end + 1;
        lines.push_back(FText.substr(pos, next - pos));
        pos = next;
    }
    // As Parse reads them: a byte-order mark counts only at the start of the
    // file; anywhere else it is part of its line.
    const auto content = [](const std::string& line, std::size_t index) {
        std::string_view v = line;
        constexpr std::string_view bom = "\xEF\xBB\xBF";
        if (index == 0 && v.starts_with(bom)) v.remove_prefix(bom.size());
        return Trimmed(v);
    };
    std::ptrdiff_t sectionStart = -1, lastInSection = -1, keyLine = -1;
    bool inWanted = false, seenWanted = false;
    // The scan stops once the key is found. lastInSection follows the last non-comment line of the
    // matching section, so a new key goes after the last entry, before any trailing blank or
    // comment lines.
    for (std::size_t i = 0; i < lines.size() && keyLine < 0; ++i) {
        const std::string_view line = content(lines[i], i);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            const bool match =
                Folded(Trimmed(line.substr(1, close == std::string_view::npos ? line.npos : close - 1))) ==
                wantedSection;
            if (inWanted) break; // only the first matching section is used
            // seenWanted keeps a repeated header of the same section from being entered a second
            // time.
            inWanted = match && !seenWanted;
            if (inWanted) {
                seenWanted = true;
                sectionStart = static_cast<std::ptrdiff_t>(i);
                lastInSection = sectionStart;
            }
            continue;
        }
        if (!inWanted) continue;
        lastInSection = static_cast<std::ptrdiff_t>(i);
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && Folded(Trimmed(line.substr(0, equals))) == wantedKey)
            keyLine = static_cast<std::ptrdiff_t>(i);
    }
    const auto lineEnd = [&](const std::string& line) {
        // A replaced line keeps its own ending. A last line that had none gets eol.
        return line.ends_with("\r\n") ? std::string("\r\n") : line.ends_with('\n') ? std::string("\n") : eol;
    };
    if (keyLine >= 0) {
        lines[static_cast<std::size_t>(keyLine)] = newLine + lineEnd(lines[static_cast<std::size_t>(keyLine)]);
    } else if (sectionStart >= 0) {
        std::string& after = lines[static_cast<std::size_t>(lastInSection)];
        // If the insertion follows the file's unterminated last line, that line first gets an
        // ending.
        if (!after.ends_with('\n')) after += eol;
        lines.insert(lines.begin() + lastInSection + 1, newLine + eol);
    } else {
        if (!lines.empty() && !lines.back().ends_with('\n')) lines.back() += eol;
        // A missing section is appended at the end, spelled as the caller gave it.
        lines.push_back("[" + std::string(section) + "]" + eol);
        lines.push_back(newLine + eol);
    }
    std::string text;
    for (const std::string& line : lines) text += line;

    const std::filesystem::path target(FFileName);
    std::error_code ec;
    // Errors in creating the folders are ignored here; a failed write still surfaces through
    // ReplaceFile.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    if (const int error = ReplaceFile(FFileName, text))
        throw std::runtime_error("Unable to write " + FFileName + ": " + std::strerror(error));
    // FText and FEntries change only after the write has succeeded, so an exception leaves the
    // object as it was.
    FText = std::move(text);
    FEntries.clear();
    Parse(FText);
}

} // namespace kelto
