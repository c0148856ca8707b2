// The text encoders of the export files on arbitrary bytes (the first byte
// sets the piece size, the rest is the text). A DXF MTEXT value comes in
// pieces no longer than asked, none holding a line break or another control
// character but the tab, and reads back as the text with its line breaks as
// "\P", its control characters gone and each malformed byte a "?" (checked
// where that reading is unambiguous: no backslash in the text and nothing
// beyond the Basic Multilingual Plane). A slope-file line stays one line,
// one byte per character.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/dxf/dxf_text.h"
#include "exchange/exchange_text.h"
#include "exchange/slope/slope_text.h"
#include "fuzz/fuzz_target.h"

namespace {

using namespace kelto;

constexpr std::size_t kLongestToken = 9; // "\U+10FFFF"

bool IsControl(char32_t cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F); }

// The code point of each Windows-1252 byte, through the encoder's own table,
// which must give each byte to one code point only.
const std::array<char32_t, 256>& CodePage() {
    static const std::array<char32_t, 256> page = [] {
        std::array<char32_t, 256> p{};
        std::array<int, 256> seen{};
        for (char32_t cp = 0; cp < 0x10000; ++cp)
            if (const auto byte = Windows1252Byte(cp)) {
                p[*byte] = cp;
                ++seen[*byte];
            }
        for (int n : seen) KELTO_FUZZ_CHECK(n <= 1);
        return p;
    }();
    return page;
}

// What an MTEXT reader shows for the text: line breaks one '\n', control
// characters gone, malformed bytes '?'. Nothing when the text holds a
// backslash or a character beyond U+FFFF.
std::optional<std::u32string> Shown(std::string_view text) {
    std::u32string shown;
    for (std::size_t pos = 0; pos < text.size();) {
        if (text[pos] == '\\') return std::nullopt;
        if (text[pos] == '\r' || text[pos] == '\n') {
            pos += text.substr(pos, 2) == "\r\n" ? 2 : 1;
            shown += U'\n';
            continue;
        }
        const auto cp = NextCodePoint(text, pos);
        if (!cp)
            shown += U'?';
        else if (*cp > 0xFFFF)
            return std::nullopt;
        else if (!IsControl(*cp) || *cp == U'\t')
            shown += *cp;
    }
    return shown;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The MTEXT value read back: "\P" a line break, "\U+XXXX" one character.
std::optional<std::u32string> Read(const std::string& value) {
    std::u32string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += CodePage()[static_cast<unsigned char>(value[i])];
            continue;
        }
        if (value.compare(i, 2, "\\P") == 0) {
            out += U'\n';
            ++i;
            continue;
        }
        if (value.compare(i, 3, "\\U+") != 0 || i + 7 > value.size()) return std::nullopt;
        char32_t cp = 0;
        for (std::size_t k = i + 3; k < i + 7; ++k) {
            const int d = HexDigit(value[k]);
            if (d < 0) return std::nullopt;
            cp = cp * 16 + static_cast<char32_t>(d);
        }
        out += cp;
        i += 6;
    }
    return out;
}

void CheckMText(std::string_view text, std::size_t maxBytes) {
    const std::vector<std::string> pieces = MTextPieces(text, maxBytes);
    KELTO_FUZZ_CHECK(!pieces.empty());
    std::string value;
    for (const std::string& piece : pieces) {
        KELTO_FUZZ_CHECK(piece.size() <= maxBytes);
        KELTO_FUZZ_CHECK(pieces.size() == 1 || !piece.empty());
        for (char c : piece) KELTO_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 || c == '\t');
        value += piece;
    }
    KELTO_FUZZ_CHECK(value.size() <= kLongestToken * text.size());
    if (const auto shown = Shown(text)) KELTO_FUZZ_CHECK(Read(value) == shown);
}

void CheckSlopeLine(std::string_view text) {
    const std::string line = OneLine(text);
    KELTO_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    const std::string bytes = EncodeWindows1252(line);
    KELTO_FUZZ_CHECK(bytes.find_first_of("\r\n") == std::string::npos);
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < line.size(); ++characters) NextCodePoint(line, pos);
    KELTO_FUZZ_CHECK(bytes.size() == characters);
}

} // namespace

KELTO_FUZZ_TARGET(export_text) {
    if (size == 0) return 0;
    const std::size_t maxBytes = kLongestToken + data[0] % 250;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckMText(text, maxBytes);
    CheckSlopeLine(text);
    return 0;
}
