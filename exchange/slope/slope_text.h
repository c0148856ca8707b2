#pragma once
// Text building blocks of the slope-stability input files: fixed-width
// numbers with the user's decimal separator, single-byte text and a write
// that never leaves a half-written file.

#include <string>
#include <string_view>
#include <vector>

#include "domain/support/replace_file.h"

namespace kelto {

// UTF-8 text as Windows-1252 bytes; a character outside that code page (or
// a malformed byte) becomes "?".
std::string EncodeWindows1252(std::string_view utf8);

// The text with every line break (CR LF, CR or LF) made one blank, so a
// memo cannot spill into further lines of a file.
std::string OneLine(std::string_view text);

// The first `count` characters (code points) of UTF-8 text.
std::string FirstCharacters(std::string_view utf8, std::size_t count);

// The lines of a file being built. Each number goes through a format; a
// value that is not finite refuses the whole file with a TKeltoWarning that
// names the line it belongs to.
class TSlopeLines {
public:
    TSlopeLines(std::string fileKind, std::string decimalSeparator);

    // "%.<decimals>f", right-aligned in `width` characters ("%9.2f").
    std::string Fixed(double value, int decimals, int width = 0) const;
    // "%d", right-aligned in `width` characters, or left-aligned with
    // leftAlign ("%-5d").
    static std::string Int(long long value, int width = 0, bool leftAlign = false);

    // What the next lines hold, for the refusal text.
    void SetSection(std::string section) { FSection = std::move(section); }
    void Add(std::string line) { FLines.push_back(std::move(line)); }
    const std::vector<std::string>& Lines() const { return FLines; }

    // The lines joined with CR LF after each, the last included, as
    // Windows-1252 bytes.
    std::string Bytes() const;

private:
    std::string FFileKind;
    std::string FSeparator;
    std::string FSection;
    std::vector<std::string> FLines;
};

// Writes the bytes to path through ReplaceFile, so the file is either the old
// one or the whole new one. A path that cannot be written raises
// TKeltoException naming it.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// Writes files that belong together through ReplaceFiles: all of them or, on
// a failure, none. Raises TKeltoException naming the file that failed.
void WriteFilesTogether(const std::vector<TFileReplacement>& files);

} // namespace kelto
