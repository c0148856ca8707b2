#pragma once
// Station data from a comma- or tab-separated text (a file or the
// clipboard): read whole into a staged result first, so a malformed line
// changes nothing, then applied to the wall in one transaction.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/logic/stations/station_table.h"

namespace kelto::ui {

inline constexpr const char* kStationImportInvalid =
    "Station import file not valid, each line requires station, top, and bottom values";

struct TStagedStation {
    // Metres; under Slope the crest and toe elevations still hold angles in
    // degrees. 9999 where the field was empty.
    double Origin = 0, Top = 9999, Bottom = 9999, CrestOfs = 9999, CrestElev = 9999, ToeOfs = 9999, ToeElev = 9999;
};

struct TStagedMarker {
    double Origin = 0;
    std::string Name;
};

struct TStagedImport {
    std::vector<TStagedStation> Stations;
    std::vector<TStagedMarker> Markers;
    // Switched on by a line with crest or toe fields; never off.
    bool Crest = false;
    bool Toe = false;
};

struct TImportFailure {
    int Line = 0;
    // The information box's text, naming the line.
    std::string Message;
};

using TImportResult = std::variant<TStagedImport, TImportFailure>;

class TStationImport {
public:
    // UTF-8 text of the bytes: a UTF-8 byte-order mark is dropped, valid
    // UTF-8 stays, anything else is read as Latin-1.
    static std::string Decode(std::string_view bytes);
    // False when text holds no line with anything but blanks.
    static bool HasLines(std::string_view text);
    // Reads every line, display units to metres; the first malformed line
    // gives its failure.
    static TImportResult Parse(std::string_view text, TEnterAs enterAs);
    // Replaces the wall's panels, stations and markers by staged, resolved
    // and stored in one transaction; false, with nothing changed, when the
    // user keeps a design the panels carry. On a database error the wall's
    // lists are reloaded from the database and the error is raised again.
    static bool Apply(TStationTable& table, const TStagedImport& staged, TEnterAs enterAs);
};

} // namespace kelto::ui
