#pragma once
// The markers dialog's rules: which marker is shown, the browse and edit
// states with their buttons, and New, Save, Cancel and Delete over the
// wall's marker list.

#include <string>

#include "ui/logic/stations/station_table.h"

namespace kelto {
class TMarker;
}

namespace kelto::ui {

enum class TMarkerState { Browse = 0, New = 1, Edited = 2 };

struct TMarkerButtons {
    bool New = false, Save = false, Cancel = false, Delete = false;
    bool operator==(const TMarkerButtons&) const = default;
};

class TMarkerEditor {
public:
    // Loads the wall's markers when its list is empty.
    TMarkerEditor(TWall& wall, TAsker ask);

    TWall& Wall() const { return FWall; }
    TMarker* Current() const { return FMarker; }
    bool IsNew() const { return FIsNew; }
    TMarkerState State() const { return FState; }
    TMarkerButtons Buttons() const;

    // The selected marker (the first when none is given and there are any);
    // back to browsing.
    void Select(TMarker* marker);
    // The station text the edit shows for a marker: 2 decimals, display units.
    static std::string StationText(const TMarker& marker);

    void New();
    // Any change in the three edits.
    void Edited();
    // Stores the edits into the current or a new marker; false, with a box,
    // when refused (the state stays). A store that fails leaves the markers
    // as stored, browsing, before the failure passes on.
    bool Save(const std::string& station, const std::string& name, const std::string& note);
    // Whether the last Save refused the station (no number, or outside the
    // stations): the field then shows the stored one again.
    bool StationRefused() const { return FStationRefused; }
    void Cancel();
    // Asks, then deletes the current marker; true when deleted. A store
    // that fails keeps the marker, as stored.
    bool Delete();

private:
    int Show(TMsgKind kind, TBeep beep, const std::string& text, int buttons, int defaultButton = mbNone);

    TWall& FWall;
    TAsker FAsk;
    TMarker* FMarker = nullptr;
    bool FIsNew = false;
    TMarkerState FState = TMarkerState::Browse;
    bool FStationRefused = false;
};

} // namespace kelto::ui
