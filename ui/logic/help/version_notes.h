#pragma once
// The version notes file laid out as styled runs: the title, a heading per
// section of this program (or of all products), and its notes as bullets.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelto::ui {

struct TStyledRun {
    std::string Text;
    int PointSize = 10;
    std::uint32_t Colour = 0; // 0xRRGGBB

    bool operator==(const TStyledRun&) const = default;
};

inline constexpr std::uint32_t kNavy = 0x000080;
inline constexpr std::uint32_t kGreen = 0x008000;
inline constexpr std::uint32_t kBlack = 0x000000;

std::vector<TStyledRun> VersionNoteRuns(const std::vector<std::string>& lines);

// The lines of file (CR LF or LF), nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& file);

} // namespace kelto::ui
