/*
 * Formats numbers and text for the slope-stability files and writes them. TSlopeLines collects
 * lines, pads numbers to a width counted in code points and refuses non-finite values. Bytes joins
 * the lines with CR LF and encodes them as Windows-1252. The write functions hand those bytes to
 * ReplaceFile or ReplaceFiles.
 */
#include "exchange/slope/slope_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "domain/support/replace_file.h"
#include "domain/support/srw_const.h"
#include "exchange/exchange_text.h"

namespace kelto {

namespace {

// The next code point of UTF-8 text; kBadCharacter (one byte consumed) for a
// malformed sequence.
constexpr char32_t kBadCharacter = 0xFFFFFFFF;

char32_t NextCharacter(std::string_view s, std::size_t& i) { return NextCodePoint(s, i).value_or(kBadCharacter); }

// Counts code points. A malformed byte counts as one, since NextCharacter consumes one byte for
// it.
std::size_t CharacterCount(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        NextCharacter(utf8, i);
        ++n;
    }
    return n;
}

// Pads by character count rather than bytes, so text with multi-byte characters lines up. Text
// already as wide or wider is returned whole, never cut. Example: "é" is two bytes, and width 3
// adds two blanks.
std::string Pad(std::string text, int width, bool leftAlign) {
    const std::size_t length = CharacterCount(text);
    if (width > 0 && length < static_cast<std::size_t>(width)) {
        const std::string blanks(static_cast<std::size_t>(width) - length, ' ');
        text = leftAlign ? text + blanks : blanks + text;
    }
    return text;
}

[[noreturn]] void RefuseWrite(const std::string& path, int error) {
    throw TKeltoException("Cannot write the file " + path + ": " + std::strerror(error));
}

} // namespace

std::string EncodeWindows1252(std::string_view utf8) {
    std::string bytes;
    // At most one byte comes out per code point, so the output never exceeds the reserved input
    // size.
    bytes.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCharacter(utf8, i);
        bytes += static_cast<char>(cp == kBadCharacter ? '?' : Windows1252Byte(cp).value_or('?'));
    }
    return bytes;
}

std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            // A CR LF pair becomes one blank, so "a\r\nb" gives "a b". A lone CR or LF each gives
            // its own blank.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            line += ' ';
        } else if (text[i] == '\n') {
            line += ' ';
        } else {
            line += text[i];
        }
    }
    return line;
}

std::string FirstCharacters(std::string_view utf8, std::size_t count) {
    std::size_t i = 0;
    // Stops on a code-point boundary, so a multi-byte character is never split. A malformed byte
    // counts as one character.
    for (std::size_t n = 0; n < count && i < utf8.size(); ++n) NextCharacter(utf8, i);
    return std::string(utf8.substr(0, i));
}

TSlopeLines::TSlopeLines(std::string fileKind, std::string decimalSeparator)
    : FFileKind(std::move(fileKind)), FSeparator(std::move(decimalSeparator)) {}

std::string TSlopeLines::Fixed(double value, int decimals, int width) const {
    if (!std::isfinite(value))
        throw TKeltoWarning("The " + FFileKind + " file cannot be written: line " + std::to_string(FLines.size() + 1) +
                            " (" + FSection + ") would hold a value that is not a number");
    return Pad(FormatFixedDigits(value, decimals, FSeparator), width, false);
}

std::string TSlopeLines::Int(long long value, int width, bool leftAlign) {
    return Pad(std::to_string(value), width, leftAlign);
}

std::string TSlopeLines::Bytes() const {
    std::string text;
    for (const std::string& line : FLines) {
        text += line;
        text += "\r\n";
    }
    return EncodeWindows1252(text);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty()) throw TKeltoException("Cannot write a file without a name");
    if (const int error = ReplaceFile(path, bytes)) RefuseWrite(path, error);
}

void WriteFilesTogether(const std::vector<TFileReplacement>& files) {
    // Every path is checked before any file is replaced, so one empty name means nothing is
    // written.
    for (const TFileReplacement& file : files)
        if (file.Path.empty()) throw TKeltoException("Cannot write a file without a name");
    if (const TReplaceResult result = ReplaceFiles(files); result.Error) RefuseWrite(result.Path, result.Error);
}

} // namespace kelto
