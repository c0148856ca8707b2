#pragma once
// The most stations and markers one wall holds. The stations grid, the
// markers dialog, the station import and the project file reader all refuse
// more, so whatever a wall stores loads back from its project file.

#include <cstddef>

namespace kelto {

inline constexpr std::size_t kMaxWallStations = 100000;
inline constexpr std::size_t kMaxWallMarkers = 10000;

} // namespace kelto
