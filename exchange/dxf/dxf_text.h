#pragma once
// Text building blocks of the DXF drawings: the fixed number form of
// coordinates, single-byte text with MTEXT escapes for what the code page
// lacks, and display numbers with the user's separators.

#include <string>
#include <string_view>
#include <vector>

#include "domain/support/srw_const.h"

namespace kelto {

// A display-unit value rounded half away from zero at 5 decimals, taken on
// its shortest round-trip decimal text (so 1.234565 gives 1.23457, which
// round(v * 1e5) misses). Non-finite values come back unchanged.
double RoundDxfCoordinate(double value);

// "%0.8f" with a point: eight decimals, never "-0.00000000".
std::string DxfFixed(double value);

// UTF-8 text as Windows-1252 bytes; a character the code page lacks becomes
// the MTEXT escape "\U+XXXX" (upper-case hex, at least four digits), a
// malformed byte "?".
std::string EncodeDxfText(std::string_view utf8);

// The value of an MTEXT: line breaks (CR LF, CR or LF) become "\P", other
// control characters except tab are dropped, then encoded. The result is cut
// into pieces of at most maxBytes bytes, never inside a character, a
// "\U+XXXX" or a "\P"; every piece but the last goes out under group code 3.
// An empty text gives one empty piece.
std::vector<std::string> MTextPieces(std::string_view utf8, std::size_t maxBytes = 250);

// "%.*n": the value with `decimals` decimals, the integer part grouped by
// three with the format's thousands separator, its decimal separator.
std::string DisplayNumber(double value, int decimals, const TNumberFormat& format);

// "%.3d": at least three digits after an optional minus ("-005").
std::string ThreeDigits(long long value);

// Upper case of the ASCII letters only.
std::string AsciiUpper(std::string text);

// The code points of UTF-8 text from character index `from` on, or with
// `count` characters removed from index `from`; byte-wise for malformed text.
std::string DropFirstCharacters(const std::string& utf8, std::size_t count);
std::string EraseCharacters(const std::string& utf8, std::size_t from, std::size_t count);

} // namespace kelto
