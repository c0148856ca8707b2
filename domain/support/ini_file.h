#pragma once
// A settings file in the INI format: "[section]" lines followed by
// "key=value" lines. Writing keeps every other line as it stands.

#include <string>
#include <string_view>
#include <vector>

namespace kelto {

class TIniFile {
public:
    // Reads the whole file now. A file that is missing or cannot be read
    // reads as empty, so every lookup gives its default.
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const { return FFileName; }

    // The value of key in section, or defaultValue when either is absent.
    // Section and key names match without regard to ASCII letter case; the
    // first matching key in file order wins. The value is the text after the
    // first '=' with the blanks around it removed, otherwise unchanged (quotes
    // and apostrophes included).
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    // Sets key in section and writes the file at once: the first matching
    // key of the first matching section is replaced, else the key is added
    // to that section, else the section is appended. Every other line stays
    // byte for byte. The value stays on one line (CR, LF and other control
    // characters become blanks). The settings folder is created when
    // missing; the file is written beside and renamed into place. Raises
    // std::runtime_error naming the file when it cannot be written.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

private:
    struct TEntry {
        std::string Section; // folded to lower case
        std::string Key;     // folded to lower case
        std::string Value;
    };

    void Parse(std::string_view text);

    std::string FFileName;
    // The file as read or last written.
    std::string FText;
    std::vector<TEntry> FEntries;
};

} // namespace kelto
