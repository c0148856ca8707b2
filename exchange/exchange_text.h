#pragma once
// UTF-8 reading and the Windows-1252 code page, shared by the export files
// that are written in that code page (DXF drawings, slope-stability input).

#include <cstddef>
#include <optional>
#include <string_view>

namespace kelto {

// One code point from utf8 at pos, advancing pos past it; nothing for a
// malformed, overlong or surrogate sequence (pos then steps one byte).
std::optional<char32_t> NextCodePoint(std::string_view utf8, std::size_t& pos);

// The Windows-1252 byte of a code point; nothing when the code page has no
// character for it.
std::optional<unsigned char> Windows1252Byte(char32_t cp);

} // namespace kelto
