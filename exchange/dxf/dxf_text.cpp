/*
 * Text helpers for DXF output. Coordinates are rounded on their shortest decimal text and then
 * printed with eight fixed decimals. UTF-8 text is walked one code point at a time through
 * NextCodePoint, and each point becomes a Windows-1252 byte or a \U+ escape. MTEXT values are
 * first split into tokens that must stay whole, then packed into pieces. Display numbers get the
 * format's separators. Edits by character index find their byte offsets by stepping through code
 * points.
 */
#include "exchange/dxf/dxf_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "exchange/exchange_text.h"

namespace kelto {

namespace {

// For a point Windows1252Byte has no byte for, hex digits are prepended from the lowest nibble up
// and then zero-padded to four. For example, 0x3B1 gives "3B1", then "\U+03B1", while 0x1F600
// keeps all five digits.
std::string EncodeCodePoint(char32_t cp) {
    if (const auto byte = Windows1252Byte(cp)) return std::string(1, static_cast<char>(*byte));
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (char32_t v = cp; v != 0; v >>= 4) hex.insert(hex.begin(), kHex[v & 0xF]);
    while (hex.size() < 4) hex.insert(hex.begin(), '0');
    return "\\U+" + hex;
}

// C0 controls, DEL and the C1 range 0x80 to 0x9F count as control characters.
bool IsControl(char32_t cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F); }

} // namespace

// Worked example for 1.234565: the text is "1.234565e+00", so digits is "1234565" and exponent is
// 0. keep is 6 and scale is -5, kept is "123456", and the seventh digit '5' bumps it to "123457".
// Parsing "123457e-5" gives 1.23457. Zero returns early, so text always holds a digit before 'e'.
double RoundDxfCoordinate(double value) {
    if (!std::isfinite(value) || value == 0) return value;
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    const std::string text(buf.data(), res.ptr);
    const bool negative = text[0] == '-';
    const std::size_t e = text.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    // value = digits[0].digits[1..] x 10^exponent; keep the digits down to
    // the fifth decimal.
    const long keep = static_cast<long>(exponent) + 1 + 5;
    // The value already has no digit finer than the fifth decimal.
    if (keep >= static_cast<long>(digits.size())) return value;
    // An exponent of -7 or lower is under half of 1e-5, so the result is a zero that keeps the
    // sign.
    if (keep < 0) return negative ? -0.0 : 0.0;
    // The kept digits are a whole number of units of 10^scale.
    const long scale = static_cast<long>(exponent) + 1 - keep;
    std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
    // A run of nines carries into zeros. If every digit is a nine, a leading '1' is added. For
    // example, 9.999996 gives kept "999999", which becomes "1000000", and with scale -5 the result
    // is 10.
    if (digits[static_cast<std::size_t>(keep)] >= '5') {
        long i = static_cast<long>(kept.size()) - 1;
        for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i) kept[static_cast<std::size_t>(i)] = '0';
        if (i >= 0)
            ++kept[static_cast<std::size_t>(i)];
        else
            kept.insert(kept.begin(), '1');
    }
    // Only reached when keep was 0 and the first digit was below 5, as in 4e-6.
    if (kept.empty()) return negative ? -0.0 : 0.0;
    const std::string scaled = (negative ? "-" : "") + kept + "e" + std::to_string(scale);
    double result = 0;
    std::from_chars(scaled.data(), scaled.data() + scaled.size(), result);
    return result;
}

// 400 bytes holds the widest finite double in fixed form with eight decimals.
std::string DxfFixed(double value) {
    std::array<char, 400> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, 8);
    std::string text(buf.data(), res.ptr);
    // A small negative value such as -1e-9 prints with a minus sign on zero, so the sign is
    // dropped.
    if (text == "-0.00000000") text.erase(0, 1);
    return text;
}

std::string EncodeDxfText(std::string_view utf8) {
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto cp = NextCodePoint(utf8, pos);
        // A malformed sequence becomes one "?". NextCodePoint moves pos on in both cases.
        out += cp ? EncodeCodePoint(*cp) : std::string("?");
    }
    return out;
}

std::vector<std::string> MTextPieces(std::string_view utf8, std::size_t maxBytes) {
    // Tokens that must stay whole: one encoded character, an escape, "\P".
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // A CR LF pair makes a single "\P". A lone CR or a lone LF makes one each.
        if (utf8[pos] == '\r' || utf8[pos] == '\n') {
            if (utf8[pos] == '\r' && pos + 1 < utf8.size() && utf8[pos + 1] == '\n') ++pos;
            ++pos;
            tokens.emplace_back("\\P");
            continue;
        }
        const auto cp = NextCodePoint(utf8, pos);
        if (!cp) {
            tokens.emplace_back("?");
            continue;
        }
        if (IsControl(*cp) && *cp != U'\t') continue;
        tokens.push_back(EncodeCodePoint(*cp));
    }
    // Starting with one empty piece makes empty input return one empty piece. A token that would
    // overflow the current piece starts a new one. For example, with 249 bytes already in the
    // piece, a 7-byte "\U+03B1" goes into the next piece.
    std::vector<std::string> pieces(1);
    for (const std::string& token : tokens) {
        if (pieces.back().size() + token.size() > maxBytes) pieces.emplace_back();
        pieces.back() += token;
    }
    return pieces;
}

std::string DisplayNumber(double value, int decimals, const TNumberFormat& format) {
    const std::string plain = FormatFixedDigits(value, decimals, ".");
    // Text that does not start with a minus sign or a digit is returned untouched, without
    // grouping.
    if (plain.empty() || !(plain[0] == '-' || (plain[0] >= '0' && plain[0] <= '9'))) return plain;
    const bool negative = plain[0] == '-';
    const std::size_t dot = plain.find('.');
    const std::string integer =
        plain.substr(negative ? 1 : 0, (dot == std::string::npos ? plain.size() : dot) - (negative ? 1 : 0));
    std::string grouped;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // A separator goes before each digit that leaves a multiple of three digits after it. For
        // example, "1234567" becomes "1,234,567" when the separator is ','.
        if (i > 0 && (integer.size() - i) % 3 == 0) grouped += format.ThousandSeparator;
        grouped += integer[i];
    }
    std::string out = (negative ? "-" : "") + grouped;
    if (dot != std::string::npos) out += format.DecimalSeparator + plain.substr(dot + 1);
    return out;
}

std::string ThreeDigits(long long value) {
    const bool negative = value < 0;
    // The magnitude is taken in unsigned arithmetic, so the most negative long long does not
    // overflow. For example, -5 gives "005", then "-005".
    std::string digits =
        std::to_string(negative ? -static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value));
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return negative ? "-" + digits : digits;
}

std::string AsciiUpper(std::string text) {
    // Bytes outside 'a' to 'z', including those of multi-byte UTF-8 characters, are kept as they
    // are.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

namespace {

// Byte offset of the character at index n (the size when beyond the end).
std::size_t ByteOffset(std::string_view utf8, std::size_t n) {
    std::size_t pos = 0;
    // The loop stops at the end of the text, so an index beyond it yields the size.
    for (std::size_t i = 0; i < n && pos < utf8.size(); ++i) NextCodePoint(utf8, pos);
    return pos;
}

} // namespace

std::string DropFirstCharacters(const std::string& utf8, std::size_t count) {
    // A count past the last character gives an empty string.
    return utf8.substr(ByteOffset(utf8, count));
}

std::string EraseCharacters(const std::string& utf8, std::size_t from, std::size_t count) {
    const std::size_t a = ByteOffset(utf8, from);
    // The end is measured in characters from a. Erasing past the end removes everything after a.
    const std::size_t b = a + ByteOffset(std::string_view(utf8).substr(a), count);
    return utf8.substr(0, a) + utf8.substr(b);
}

} // namespace kelto
