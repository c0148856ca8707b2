/*
 * Edits one wall's markers through three states: Browse, New and Edited. FMarker is the marker
 * shown and FIsNew marks an unsaved addition. Every message goes through FAsk, or takes its
 * default button when there is none. Save checks the name, the station range and the marker limit
 * before writing anything. It then stores through StoreOrReload and, if that fails, restores a
 * selection that still exists before rethrowing. Select always returns the editor to Browse.
 */
#include "ui/logic/stations/marker_editor.h"

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/persistence/store_or_reload.h"
#include "domain/project/marker.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_limits.h"
#include "domain/project/wall_panel.h"
#include "domain/support/srw_const.h"

namespace kelto::ui {

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text made only of blanks gives "".
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

TMarkerEditor::TMarkerEditor(TWall& wall, TAsker ask) : FWall(wall), FAsk(std::move(ask)) {
    // Markers are loaded only when none are in memory yet; the first marker, or null, is then
    // selected.
    if (FWall.Markers().empty()) FWall.LoadMarkers();
    Select(nullptr);
}

int TMarkerEditor::Show(TMsgKind kind, TBeep beep, const std::string& text, int buttons, int defaultButton) {
    TMessage m;
    m.Kind = kind;
    m.Beep = beep;
    m.Text = text;
    m.Buttons = buttons;
    m.Default = defaultButton;
    // Without an asker, the message's own default button is the answer.
    return FAsk ? FAsk(m) : m.DefaultButton();
}

TMarkerButtons TMarkerEditor::Buttons() const {
    // Browse enables the first button, and the fourth only when the wall has markers; New and
    // Edited enable only the second and third.
    if (FState == TMarkerState::Browse) return {true, false, false, !FWall.Markers().empty()};
    return {false, true, true, false};
}

void TMarkerEditor::Select(TMarker* marker) {
    // A null marker, or one not on the wall, becomes the first marker, which is null for an empty
    // list.
    if (!marker || FWall.Markers().IndexOf(marker) < 0) marker = FWall.Markers().First();
    FMarker = marker;
    FState = TMarkerState::Browse;
}

std::string TMarkerEditor::StationText(const TMarker& marker) {
    return FormatMeasure(mcmeter, 2, false, marker.Origin());
}

void TMarkerEditor::New() {
    // FMarker is kept, so Cancel returns to the marker shown before.
    FIsNew = true;
    FState = TMarkerState::New;
}

void TMarkerEditor::Edited() {
    // A New state stays New when its fields are edited.
    if (FState == TMarkerState::Browse) FState = TMarkerState::Edited;
}

bool TMarkerEditor::Save(const std::string& station, const std::string& name, const std::string& note) {
    FStationRefused = false;
    const std::string trimmed = Trimmed(name);
    // The duplicate-name check runs only for a new marker.
    if (FIsNew) {
        for (const auto& m : FWall.Markers()) {
            if (m->Name() != trimmed) continue;
            Show(TMsgKind::Warning, TBeep::Warning, "Another marker already has name " + trimmed, mbYes);
            return false;
        }
    }
    const auto& stations = FWall.Stations();
    if (stations.empty()) {
        Show(TMsgKind::Warning, TBeep::Warning, "The wall has no stations", mbYes);
        return false;
    }
    // An edited marker whose station text was left alone keeps its origin
    // to the last digit.
    // A station that is no number is refused with the range, never placed
    // at 0.
    std::optional<double> typed;
    // Example: an origin of 12.3456 is shown as "12.35"; if that text is left untouched, 12.3456
    // is kept rather than 12.35.
    if (!FIsNew && FMarker && station == StationText(*FMarker))
        typed = FMarker->Origin();
    else if (const std::optional<double> shown = ParseDisplayNumber(station))
        typed = FromDisplayUnits(mcmeter, *shown);
    const double p = typed.value_or(0.0);
    const double first = stations.First()->Origin();
    const double last = stations.Last()->Origin();
    // Both ends are inclusive: the first and last station origins.
    if (!typed || p < first || p > last) {
        FStationRefused = true;
        const std::string unit = MeasureUnitLabel(mcmeter, false);
        Show(TMsgKind::Warning, TBeep::Warning,
             "Marker position must be between " + FormatMeasure(mcmeter, 2, false, first) + " " + unit + " and " +
                 FormatMeasure(mcmeter, 2, false, last) + " " + unit + ".",
             mbYes);
        return false;
    }
    // The limit applies only when a marker is being added.
    if ((FIsNew || !FMarker) && FWall.Markers().Count() >= kMaxWallMarkers) {
        Show(TMsgKind::Information, TBeep::Information,
             "A wall holds at most " + std::to_string(kMaxWallMarkers) +
                 " markers. Delete a marker before adding another.",
             mbOK);
        return false;
    }
    const bool added = FIsNew || !FMarker;
    // The marker shown should the store fail: the list is read again, and a
    // new marker the database never held is not in it.
    const std::string shown = FMarker ? FMarker->OID() : std::string();
    if (added) FMarker = FWall.AddMarker();
    FMarker->SetOrigin(p);
    FMarker->SetName(trimmed);
    FMarker->SetNote(note);
    FIsNew = false;
    TMarker* const edited = FMarker;
    try {
        StoreOrReload(
            *IOMgr, [this] { FWall.SaveMarkers(); }, [this] { FWall.ReadStored(TWallReread::Markers); });
    } catch (...) {
        // A list that could not be read again (another program holds the
        // database) still holds the new marker, which has no row to read.
        if (added && FWall.Markers().IndexOf(edited) >= 0 && !edited->InDB()) FWall.Markers().Remove(edited);
        FMarker = nullptr;
        for (const auto& m : FWall.Markers())
            if (m->OID() == shown) FMarker = m.get();
        // Select falls back to the first marker when the shown one is gone.
        Select(FMarker);
        throw;
    }
    // Leaves the saved marker selected, in Browse.
    Select(FMarker);
    return true;
}

void TMarkerEditor::Cancel() {
    FIsNew = false;
    Select(FMarker);
}

bool TMarkerEditor::Delete() {
    if (!FMarker) return false;
    if (Show(TMsgKind::Question, TBeep::Question, "Are you sure you wish to delete marker " + FMarker->Name() + "?",
             mbYes | mbNo, mbNo) != mbYes)
        return false;
    // The marker is flagged and saved before it is taken off the list, so the save sees the
    // deletion.
    FMarker->SetDeleted(true);
    FWall.SaveMarkers();
    FWall.Markers().Remove(FMarker);
    FMarker = nullptr;
    // Selection moves to the first remaining marker.
    Select(nullptr);
    return true;
}

} // namespace kelto::ui
