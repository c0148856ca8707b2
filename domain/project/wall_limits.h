#pragma once
// The most stations, markers and panels one wall holds, and the most courses
// one panel holds. Every path that makes them (the stations grid, the markers
// dialog, the station import, the panelizer and the panel edits) and the
// project file reader refuse more, so whatever a wall stores loads back from
// its project file.

#include <cstddef>

namespace kelto {

inline constexpr std::size_t kMaxWallStations = 100000;
inline constexpr std::size_t kMaxWallMarkers = 10000;
inline constexpr std::size_t kMaxWallPanels = 10000;
inline constexpr std::size_t kMaxPanelCourses = 1000;

} // namespace kelto
