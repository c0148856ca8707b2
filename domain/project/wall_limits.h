#pragma once
// The most walls one revision holds, the most stations, markers and panels
// one wall holds, the most courses and reinforcement layers one panel
// holds, and the most points the stability searches take. Every path that
// makes or types them (New Wall and Copy Wall, the stations grid, the
// markers dialog, the station import, the panelizer, the panel edits, the
// layout engines and the design page's layer edits, the stability page and
// the options dialog), the searches themselves and the project file reader
// keep to them, so whatever a wall stores loads back from its project file
// and can be searched.

#include <cstddef>

namespace kelto {

inline constexpr std::size_t kMaxRevisionWalls = 1000;
inline constexpr std::size_t kMaxWallStations = 100000;
inline constexpr std::size_t kMaxWallMarkers = 10000;
inline constexpr std::size_t kMaxWallPanels = 10000;
inline constexpr std::size_t kMaxPanelCourses = 1000;
inline constexpr std::size_t kMaxPanelLayers = 1000;

// A search's work grows with the product of its counts, on the calling
// thread: slices of a trial circle ("Wedges" of a panel, "ICSWedges" of a
// wall and the "wedges" option), entry points of the compound search
// ("ICSEntryPoints"), circle centres per entry and exit ("ICSRadiusPoints")
// and entry/exits of the global search ("GSEntryPoints"). Each count's row
// of the table of input ranges ("search.wedges", ...) takes its top from
// here; every field, search and the project file reader judge it there.
inline constexpr int kMaxSearchWedges = 1000;
inline constexpr int kMaxSearchEntryPoints = 1000;
inline constexpr int kMaxSearchRadiusPoints = 1000;
inline constexpr int kMaxGlobalEntryPoints = 1000;
// The search limit only divides the centre step; the bound keeps it a
// number the project file has always carried.
inline constexpr int kMaxSearchLimit = 10000;

} // namespace kelto
