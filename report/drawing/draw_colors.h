#pragma once
// Colours of the drawings. Stored colour literals are blue-green-red
// ($BBGGRR); FromBGR converts each one, nowhere else.

#include <cstdint>

#include "report/drawing/draw_canvas.h"

namespace kelto::report {

constexpr DrawColor FromBGR(std::uint32_t bgr) {
    return DrawColor{static_cast<std::uint8_t>(bgr & 0xFF), static_cast<std::uint8_t>((bgr >> 8) & 0xFF),
                     static_cast<std::uint8_t>((bgr >> 16) & 0xFF), false};
}

inline constexpr DrawColor clBlack = FromBGR(0x000000);
inline constexpr DrawColor clMaroon = FromBGR(0x000080);
inline constexpr DrawColor clGreen = FromBGR(0x008000);
inline constexpr DrawColor clOlive = FromBGR(0x008080);
inline constexpr DrawColor clNavy = FromBGR(0x800000);
inline constexpr DrawColor clPurple = FromBGR(0x800080);
inline constexpr DrawColor clTeal = FromBGR(0x808000);
inline constexpr DrawColor clGray = FromBGR(0x808080);
inline constexpr DrawColor clSilver = FromBGR(0xC0C0C0);
inline constexpr DrawColor clRed = FromBGR(0x0000FF);
inline constexpr DrawColor clLime = FromBGR(0x00FF00);
inline constexpr DrawColor clYellow = FromBGR(0x00FFFF);
inline constexpr DrawColor clBlue = FromBGR(0xFF0000);
inline constexpr DrawColor clFuchsia = FromBGR(0xFF00FF);
inline constexpr DrawColor clAqua = FromBGR(0xFFFF00);
inline constexpr DrawColor clWhite = FromBGR(0xFFFFFF);
inline constexpr DrawColor clWindow{255, 255, 255, true};

}  // namespace kelto::report
