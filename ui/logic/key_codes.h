#pragma once
// Shortcut codes of the wall pages: a virtual-key number in the low byte
// plus flags for the modifiers held.

namespace kelto::ui {

inline constexpr int kShiftFlag = 0x2000;
inline constexpr int kCtrlFlag = 0x4000;
inline constexpr int kAltFlag = 0x8000;

namespace vk {
inline constexpr int PageUp = 0x21, PageDown = 0x22, End = 0x23, Home = 0x24;
inline constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
inline constexpr int Insert = 0x2D, Delete = 0x2E;
inline constexpr int Add = 0x6B, Subtract = 0x6D;
inline constexpr int F1 = 0x70; // F1..F12 are F1 + 0..11
inline constexpr int Quote = 0xDE;
} // namespace vk

} // namespace kelto::ui
