#include "domain/support/ini_file.h"

#include <fstream>
#include <iterator>
#include <utility>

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
        if (!in) return;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return;
    } catch (const std::ios_base::failure&) {
        // A folder of that name, or a read error: the settings are absent.
        return;
    }
    Parse(text);
}

void TIniFile::Parse(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.starts_with(bom)) text.remove_prefix(bom.size());

    std::string section;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = Trimmed(text.substr(0, end)); // also drops the '\r' of CRLF
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            section = Folded(Trimmed(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        FEntries.push_back({section, Folded(Trimmed(line.substr(0, equals))),
                            std::string(Trimmed(line.substr(equals + 1)))});
    }
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
    const std::string wantedSection = Folded(Trimmed(section));
    const std::string wantedKey = Folded(Trimmed(key));
    for (const TEntry& entry : FEntries)
        if (entry.Section == wantedSection && entry.Key == wantedKey) return entry.Value;
    return std::string(defaultValue);
}

} // namespace kelto
