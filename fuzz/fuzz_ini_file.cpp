// The settings file on arbitrary bytes: the file as it stands, then a
// section, a key and a value (the four parts split at NUL bytes; missing
// ones are the last client's). What is written reads back, from the object
// and from the file read afresh; a second key written after it leaves it
// readable; and every line of the earlier file stays, but the one line the
// key replaces.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "domain/support/ini_file.h"
#include "fuzz/fuzz_target.h"

namespace {

using kelto::TIniFile;

std::string ConfigPath() {
    return std::filesystem::temp_directory_path().string() + "/kelto-fuzz-config-" + std::to_string(::getpid()) +
           ".ini";
}

std::vector<std::string> Parts(std::string_view data, std::size_t count) {
    std::vector<std::string> parts;
    while (parts.size() + 1 < count) {
        const std::size_t nul = data.find('\0');
        if (nul == std::string_view::npos) break;
        parts.emplace_back(data.substr(0, nul));
        data.remove_prefix(nul + 1);
    }
    parts.emplace_back(data);
    return parts;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string Trimmed(std::string text) {
    while (!text.empty() && IsBlank(text.back())) text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first])) ++first;
    return text.substr(first);
}

// A name the program could give: visible, not blank, and nothing the file
// format reads as a section bracket, a comment or the key's end.
bool IsPlainName(const std::string& name) {
    if (Trimmed(name).empty() || name.front() == ';' || name.front() == '#') return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '[' || c == ']' || c == '=') return false;
    }
    return true;
}

// The value as it reads back: control characters blank, blanks around it gone.
std::string ReadBack(std::string value) {
    for (char& c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return Trimmed(value);
}

// The lines of a text without their line ends, counted.
std::map<std::string, int> LineCounts(const std::string& text) {
    std::map<std::string, int> counts;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (line.ends_with('\r')) line.pop_back();
        ++counts[line];
        pos = end + 1;
    }
    return counts;
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every earlier line is still there but at most one (the key's own), and
// at most three came in (a section, a key, the line the key replaced).
bool KeepsOtherLines(const std::string& before, const std::string& after) {
    const auto old = LineCounts(before);
    const auto now = LineCounts(after);
    int gone = 0;
    int came = 0;
    for (const auto& [line, n] : old) {
        const auto it = now.find(line);
        gone += std::max(0, n - (it == now.end() ? 0 : it->second));
    }
    for (const auto& [line, n] : now) {
        const auto it = old.find(line);
        came += std::max(0, n - (it == old.end() ? 0 : it->second));
    }
    return gone <= 1 && came <= 3;
}

} // namespace

KELTO_FUZZ_TARGET(ini_file) {
    static const std::string path = [] {
        std::atexit([] { std::remove(ConfigPath().c_str()); });
        return ConfigPath();
    }();
    std::vector<std::string> parts = Parts(std::string_view(reinterpret_cast<const char*>(data), size), 4);
    parts.resize(4);
    const std::string& text = parts[0];
    const std::string section = parts[1].empty() ? "LastClient" : parts[1];
    const std::string key = parts[2].empty() ? "options" : parts[2];
    const std::string& value = parts[3];
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

    TIniFile ini(path);
    ini.ReadString(section, key, "");
    if (!IsPlainName(section) || !IsPlainName(key)) return 0;

    ini.WriteString(section, key, value);
    const std::string expected = ReadBack(value);
    const std::string written = Contents(path);
    KELTO_FUZZ_CHECK(ini.ReadString(section, key, "\x01") == expected);
    KELTO_FUZZ_CHECK(TIniFile(path).ReadString(section, key, "\x01") == expected);
    KELTO_FUZZ_CHECK(KeepsOtherLines(text, written));

    // Another key of another section, written after it, leaves it as it was.
    const std::string other = "kelto fuzz " + section;
    ini.WriteString(other, key, "second");
    const TIniFile reread(path);
    KELTO_FUZZ_CHECK(reread.ReadString(section, key, "\x01") == expected);
    KELTO_FUZZ_CHECK(reread.ReadString(other, key, "\x01") == "second");
    KELTO_FUZZ_CHECK(KeepsOtherLines(written, Contents(path)));
    return 0;
}
