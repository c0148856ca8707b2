/*
 * Named drawing colours built from blue-green-red literals. FromBGR reads the low byte as red, the
 * next as green and the third as blue, and ignores any higher byte. clWindow instead sets the
 * window flag, leaving its real colour to the canvas.
 */
#pragma once
// Colours of the drawings. Stored colour literals are blue-green-red
// ($BBGGRR); FromBGR converts each one, nowhere else.

#include <cstdint>

#include "report/drawing/draw_canvas.h"

namespace kelto::report {

// Example: 0x0000FF yields r 255, g 0, b 0, which is why clRed's literal has its ones in the low
// byte and clBlue's in the third.
constexpr TDrawColor FromBGR(std::uint32_t bgr) {
    return TDrawColor{static_cast<std::uint8_t>(bgr & 0xFF), static_cast<std::uint8_t>((bgr >> 8) & 0xFF),
                      static_cast<std::uint8_t>((bgr >> 16) & 0xFF), false};
}

inline constexpr TDrawColor clBlack = FromBGR(0x000000);
inline constexpr TDrawColor clMaroon = FromBGR(0x000080);
inline constexpr TDrawColor clGreen = FromBGR(0x008000);
inline constexpr TDrawColor clOlive = FromBGR(0x008080);
inline constexpr TDrawColor clNavy = FromBGR(0x800000);
inline constexpr TDrawColor clPurple = FromBGR(0x800080);
inline constexpr TDrawColor clTeal = FromBGR(0x808000);
inline constexpr TDrawColor clGray = FromBGR(0x808080);
inline constexpr TDrawColor clSilver = FromBGR(0xC0C0C0);
inline constexpr TDrawColor clRed = FromBGR(0x0000FF);
inline constexpr TDrawColor clLime = FromBGR(0x00FF00);
inline constexpr TDrawColor clYellow = FromBGR(0x00FFFF);
inline constexpr TDrawColor clBlue = FromBGR(0xFF0000);
inline constexpr TDrawColor clFuchsia = FromBGR(0xFF00FF);
inline constexpr TDrawColor clAqua = FromBGR(0xFFFF00);
inline constexpr TDrawColor clWhite = FromBGR(0xFFFFFF);
inline constexpr TDrawColor clWindow{255, 255, 255, true};

} // namespace kelto::report
