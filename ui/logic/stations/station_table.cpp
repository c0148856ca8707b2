#include "ui/logic/stations/station_table.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/marker.h"
#include "domain/project/srw_comparers.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"

namespace kelto::ui {

namespace {

constexpr double kUnset = UnresolvedStationMeasure;
constexpr int colOrigin = 1, colTop = 2, colBottom = 3, colCrestOfs = 4, colCrestElev = 5, colToeOfs = 6,
              colToeElev = 7;

double TanDeg(double degrees) { return std::tan(degrees * std::numbers::pi / 180.0); }

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

double InterpolateMeasure(double aOrigin, double a, double bOrigin, double b, double x) {
    if (a != kUnset && b != kUnset) {
        if (std::fabs(bOrigin - aOrigin) < 1e-9) return a;
        return a + (b - a) / (bOrigin - aOrigin) * (x - aOrigin);
    }
    if (b != kUnset) return b;
    return a;
}

namespace {
const char* const kDesignLostQuestion = "Current Panelization and Design data will be lost. Continue?";
} // namespace

StationTable::StationTable(TWall& wall, TAsker ask) : FWall(wall), FAsk(std::move(ask)) {}

int StationTable::Show(TMsgKind kind, TBeep beep, const std::string& text, int buttons) {
    TMessage m;
    m.Kind = kind;
    m.Beep = beep;
    m.Text = text;
    m.Buttons = buttons;
    return FAsk ? FAsk(m) : m.DefaultButton();
}

int StationTable::RowCount() const { return static_cast<int>(FWall.Stations().Count()); }

TStation* StationTable::At(int row) const {
    if (row < 0 || row >= RowCount()) return nullptr;
    return FWall.Stations()[static_cast<std::size_t>(row)];
}

double StationTable::Value(const TStation& s, int col) const {
    switch (col) {
    case colOrigin: return s.Origin();
    case colTop: return s.Top();
    case colBottom: return s.Bottom();
    case colCrestOfs: return s.CrestOfs();
    case colCrestElev: return s.CrestElev();
    case colToeOfs: return s.ToeOfs();
    case colToeElev: return s.ToeElev();
    default: return kUnset;
    }
}

void StationTable::SetValue(TStation& s, int col, double v) {
    switch (col) {
    case colOrigin: s.SetOrigin(v); break;
    case colTop: s.SetTop(v); break;
    case colBottom: s.SetBottom(v); break;
    case colCrestOfs: s.SetCrestOfs(v); break;
    case colCrestElev: s.SetCrestElev(v); break;
    case colToeOfs: s.SetToeOfs(v); break;
    case colToeElev: s.SetToeElev(v); break;
    default: break;
    }
}

bool StationTable::SlopeColumn(int col) const {
    return EnterAs == TEnterAs::Slope && (col == colCrestElev || col == colToeElev);
}

bool StationTable::ColumnOff(int col) const {
    if (col == colCrestOfs || col == colCrestElev) return !FWall.UseStationCrestInput();
    if (col == colToeOfs || col == colToeElev) return !FWall.UseStationToeInput();
    return false;
}

// Slopes read with the offset as the run: 0 for a zero offset.
double StationTable::Angle(const TStation& s, int col) const {
    if (col == colCrestElev) return ArcTanDeg(s.CrestOfs(), s.CrestElev() - s.Top());
    return ArcTanDeg(s.ToeOfs(), s.Bottom() - s.ToeElev());
}

TRowKind StationTable::RowKind(int row) const {
    const TStation* s = At(row);
    if (!s) return TRowKind::Station;
    if (s->StationType() == stCorner) return TRowKind::Corner;
    if (s->StationType() == stSlipJoint) return TRowKind::SlipJoint;
    return TRowKind::Station;
}

TStationCell StationTable::Cell(int row, int col) const {
    const TStation* s = At(row);
    if (!s || col < 0 || col >= kStationColumns) return {};
    if (col == 0) {
        switch (RowKind(row)) {
        case TRowKind::Corner: return {"C", TCellKind::Value};
        case TRowKind::SlipJoint: return {"J", TCellKind::Value};
        default: return {};
        }
    }
    if (ColumnOff(col)) return {"", TCellKind::Off};
    const double v = Value(*s, col);
    if (v == kUnset) return {col == colOrigin ? "enter" : "calc", TCellKind::Unset};
    if (SlopeColumn(col)) {
        // An angle over an unset top, bottom or offset would be no angle.
        const bool crest = col == colCrestElev;
        if ((crest ? s->Top() : s->Bottom()) == kUnset || (crest ? s->CrestOfs() : s->ToeOfs()) == kUnset)
            return {"calc", TCellKind::Unset};
        return {FormatMeasure(mcnop, 2, true, Angle(*s, col)), TCellKind::Value};
    }
    return {FormatMeasure(mcmeter, 2, true, v), TCellKind::Value};
}

bool StationTable::CellEditable(int col) const { return col >= 1 && col < kStationColumns && !ColumnOff(col); }

std::string StationTable::EditorText(int row, int col) const {
    const TStationCell cell = Cell(row, col);
    if (col == 0 || cell.Kind != TCellKind::Value) return {};
    const TStation* s = At(row);
    if (SlopeColumn(col)) return FormatMeasure(mcnop, 2, false, Angle(*s, col));
    return FormatMeasure(mcmeter, 2, false, Value(*s, col));
}

int StationTable::LastColumn() const {
    if (FWall.UseStationToeInput()) return colToeElev;
    if (FWall.UseStationCrestInput()) return colCrestElev;
    return colBottom;
}

std::string StationTable::HeaderText(int col) const { return StationHeaderText(col, EnterAs); }

std::string StationHeaderText(int col, TEnterAs enterAs) {
    static const char* const titles[] = {"",           "Station",         "Top",        "Bottom",
                                         "Crest Offset", "Crest Elevation", "Toe Offset", "Toe Elevation"};
    if (col < 0 || col >= kStationColumns) return {};
    if (enterAs == TEnterAs::Slope && col == colCrestElev) return "Crest Slope";
    if (enterAs == TEnterAs::Slope && col == colToeElev) return "Toe Slope";
    return titles[col];
}

bool StationTable::CommitCell(int row, int col, const std::string& text) {
    TStation* s = At(row);
    if (!s || !CellEditable(col)) return false;
    // Opening and leaving a cell must not round what is stored.
    if (text == EditorText(row, col)) return false;
    double v = kUnset;
    const std::string trimmed = Trimmed(text);
    if (!trimmed.empty()) {
        const double number = ParseDisplayNumber(trimmed).value_or(0.0);
        if (SlopeColumn(col)) {
            if (col == colCrestElev) {
                if (s->Top() == kUnset || s->CrestOfs() == kUnset) {
                    Show(TMsgKind::Information, TBeep::Information,
                         "Please enter the top and the crest offset before the crest slope", mbOK);
                    return false;
                }
                v = s->Top() + TanDeg(number) * s->CrestOfs();
            } else {
                if (s->Bottom() == kUnset || s->ToeOfs() == kUnset) {
                    Show(TMsgKind::Information, TBeep::Information,
                         "Please enter the bottom and the toe offset before the toe slope", mbOK);
                    return false;
                }
                v = s->Bottom() - TanDeg(number) * s->ToeOfs();
            }
        } else {
            v = FromDisplayUnits(mcmeter, number);
        }
    }
    if (!ConfirmDiscardDesign()) return false;
    SetValue(*s, col, v);
    TTransaction transaction(*IOMgr);
    FWall.ClearPanels();
    FWall.SaveStations();
    transaction.Commit();
    return true;
}

namespace {

// What the loadings page's Clear would take off a panel.
bool CarriesLoads(const TWall& wall, const TWallPanel& p) {
    if (p.DeadLoad() != 0 || p.LiveLoad() != 0 || p.IncludeHeq() || p.IncludeBarrierImpact()) return true;
    return !wall.UseStationCrestInput() && (p.UpperSlopeAngle() != 0 || p.UpperSlopeCrest() != 0);
}

} // namespace

bool StationTable::DesignWouldBeLost() const {
    for (const auto& p : FWall.WallPanels())
        if (!p->Layers().empty() || CarriesLoads(FWall, *p)) return true;
    return false;
}

bool StationTable::ConfirmDiscardDesign() {
    return !DesignWouldBeLost() || Show(TMsgKind::Warning, TBeep::Warning, kDesignLostQuestion, mbYes | mbNo) == mbYes;
}

bool StationTable::AppendStation() {
    if (!ConfirmDiscardDesign()) return false;
    FWall.AddStation();
    TTransaction transaction(*IOMgr);
    FWall.ClearPanels();
    FWall.SaveStations();
    transaction.Commit();
    return true;
}

int StationTable::Add(int currentRow) {
    if (!ConfirmDiscardDesign()) return -1;
    const int before = RowCount();
    TStation* s = FWall.AddStation();
    int row = before;
    if (currentRow >= 0 && currentRow < before) {
        auto owned = FWall.Stations().Extract(s);
        FWall.Stations().Insert(static_cast<std::size_t>(currentRow), std::move(owned));
        row = currentRow;
    }
    TTransaction transaction(*IOMgr);
    FWall.ClearPanels();
    FWall.SaveStations();
    transaction.Commit();
    return row;
}

void StationTable::EnterSpecial(int row, int stationType, double centre, double width) {
    TStation* first = At(row);
    if (!first) return;
    first->SetStationType(stationType);
    first->SetOrigin(centre - width / 2);
    TStation* second = FWall.AddStation();
    second->SetOrigin(centre + width / 2);
    FWall.Stations().Sort(TStationComparer());
    const int at = FWall.Stations().IndexOf(first);
    if (at > 0) {
        const TStation* prev = FWall.Stations()[static_cast<std::size_t>(at - 1)];
        for (TStation* s : {first, second})
            for (int col = colTop; col <= colToeElev; ++col) SetValue(*s, col, Value(*prev, col));
    }
    TMarker* marker = FWall.AddMarker();
    marker->SetName(stationType == stSlipJoint ? "Slipjoint" : "Corner");
    marker->SetOrigin(centre);
    TTransaction transaction(*IOMgr);
    FWall.ClearPanels();
    FWall.SaveStations();
    FWall.SaveMarkers();
    transaction.Commit();
}

bool StationTable::Delete(int row) {
    if (RowCount() < 2) {
        Show(TMsgKind::Information, TBeep::Information, "Cannot delete only station", mbOK);
        return false;
    }
    TStation* s = At(row);
    if (!s) return false;
    const std::string text = "Deleting Station at " + FormatMeasure(mcmeter, 2, true, s->Origin()) + ", are you sure?";
    if (Show(TMsgKind::Information, TBeep::Information, text, mbYes | mbNo) != mbYes) return false;
    TTransaction transaction(*IOMgr);
    FWall.ClearPanels();
    s->SetDeleted(true);
    FWall.SaveStations();
    transaction.Commit();
    FWall.Stations().Remove(s);
    CheckGrade();
    return true;
}

bool StationTable::Clear() {
    if (!FWall.WallPanels().empty() &&
        Show(TMsgKind::Warning, TBeep::Warning, kDesignLostQuestion, mbYes | mbNo) != mbYes)
        return false;
    TTransaction transaction(*IOMgr);
    FWall.ClearPanels();
    FWall.ClearStations();
    FWall.Save();
    transaction.Commit();
    EnsureRow();
    return true;
}

void StationTable::SetCrestGeometry(bool on) {
    FWall.SetUseStationCrestInput(on);
    for (const auto& s : FWall.Stations()) {
        s->SetCrestElev(on ? kUnset : 0.0);
        s->SetCrestOfs(on ? kUnset : 0.0);
    }
    TTransaction transaction(*IOMgr);
    FWall.Save();
    FWall.SaveStations();
    transaction.Commit();
}

void StationTable::SetToeGeometry(bool on) {
    const bool changed = FWall.UseStationToeInput() != on;
    FWall.SetUseStationToeInput(on);
    for (const auto& s : FWall.Stations()) {
        s->SetToeElev(on ? kUnset : 0.0);
        s->SetToeOfs(on ? kUnset : 0.0);
    }
    TTransaction transaction(*IOMgr);
    FWall.Save();
    FWall.SaveStations();
    if (changed) ClearPanelResults();
    transaction.Commit();
}

void StationTable::UncheckBench() { SetBenchWidth(0.0); }

void StationTable::SetBenchWidth(double metres) {
    if (FWall.BenchWidth() == metres) return;
    FWall.SetBenchWidth(metres);
    TTransaction transaction(*IOMgr);
    FWall.Save();
    ClearPanelResults();
    transaction.Commit();
}

void StationTable::ClearPanelResults() {
    if (FWall.WallPanels().empty()) return;
    for (const auto& panel : FWall.WallPanels()) {
        panel->ClearAnalysisResults();
        panel->ClearStabilityResults();
    }
    FWall.SavePanels();
}

void StationTable::EnsureRow() {
    if (FWall.Stations().empty()) FWall.AddStation();
}

bool StationTable::ValidateStations() {
    FWall.Stations().Sort(TStationComparer());
    const auto fail = [this](const char* text) {
        Show(TMsgKind::Information, TBeep::Information, text, mbOK);
        return false;
    };
    const TStation* prev = nullptr;
    bool anyTop = false, anyBottom = false;
    for (const auto& s : FWall.Stations()) {
        if (s->Origin() == kUnset) return fail("All stations must have a valid Origin");
        if (s->Top() == kUnset && s->Bottom() == kUnset)
            return fail("Either top or bottom elevation must be entered");
        if (s->Top() != kUnset && s->Bottom() != kUnset && s->Bottom() > s->Top())
            return fail("Top elevation must be higher than bottom");
        if (prev && std::fabs(s->Origin() - prev->Origin()) <= 0.001 &&
            (std::fabs(s->Top() - prev->Top()) <= 0.001 || std::fabs(s->Bottom() - prev->Bottom()) <= 0.001))
            return fail("Duplicate origins exist with same top or bottom");
        anyTop = anyTop || s->Top() != kUnset;
        anyBottom = anyBottom || s->Bottom() != kUnset;
        prev = s.get();
    }
    if (!anyTop || !anyBottom) return fail("There must be at least one top and one bottom elevation entered");
    CheckGrade();
    return true;
}

namespace {

double TopOrBottom(const TStation& s, bool top) { return top ? s.Top() : s.Bottom(); }
void SetTopOrBottom(TStation& s, bool top, double v) { top ? s.SetTop(v) : s.SetBottom(v); }

} // namespace

bool FillTopBottom(TStationList& list) {
    const std::size_t n = list.Count();
    bool counted = false;
    const TStation* stl = nullptr;
    // Fills one of top or bottom; limit keeps it on the right side of the
    // station's other elevation.
    const auto fill = [&](std::size_t i, bool top, auto limit) {
        TStation& st = *list[i];
        if (TopOrBottom(st, top) != kUnset) return;
        counted = true;
        for (std::size_t j = i + 1; j < n && TopOrBottom(st, top) == kUnset; ++j) {
            const TStation& f = *list[j];
            if (TopOrBottom(f, top) == kUnset) continue;
            if (stl)
                SetTopOrBottom(st, top,
                               limit(InterpolateMeasure(stl->Origin(), TopOrBottom(*stl, top), f.Origin(),
                                                        TopOrBottom(f, top), st.Origin())));
            else
                SetTopOrBottom(st, top, TopOrBottom(f, top));
        }
        if (TopOrBottom(st, top) == kUnset && stl) SetTopOrBottom(st, top, TopOrBottom(*stl, top));
    };
    for (std::size_t i = 0; i < n; ++i) {
        TStation& st = *list[i];
        fill(i, true, [&](double y) { return std::max(y, st.Bottom()); });
        fill(i, false, [&](double y) { return std::min(y, st.Top()); });
        stl = &st;
    }
    return counted;
}

void StationTable::ResolveTopBottom() {
    auto& list = FWall.Stations();
    const bool counted = FillTopBottom(list);
    const std::size_t n = list.Count();
    for (std::size_t i = 1; i < n; ++i)
        if (list[i]->Origin() == list[i - 1]->Origin()) list[i]->SetDeleted(true);
    TTransaction transaction(*IOMgr);
    FWall.SaveStations();
    if (counted) FWall.ClearPanels();
    transaction.Commit();
    for (std::size_t i = n; i-- > 0;)
        if (list[i]->Deleted()) list.Delete(i);
}

void StationTable::ResolveCrestToe(bool checkGrade) {
    auto& list = FWall.Stations();
    const std::size_t n = list.Count();
    bool counted = false;
    const TStation* prev = nullptr;
    const auto fill = [&](std::size_t i, int col, auto limit, double fallback) {
        TStation& st = *list[i];
        if (Value(st, col) != kUnset) return;
        counted = true;
        for (std::size_t j = i + 1; j < n && Value(st, col) == kUnset; ++j) {
            const TStation& f = *list[j];
            if (Value(f, col) == kUnset) continue;
            if (prev)
                SetValue(st, col,
                         limit(InterpolateMeasure(prev->Origin(), Value(*prev, col), f.Origin(), Value(f, col),
                                                  st.Origin())));
            else
                SetValue(st, col, Value(f, col));
        }
        if (Value(st, col) == kUnset && i + 1 == n && prev) SetValue(st, col, Value(*prev, col));
        if (Value(st, col) == kUnset) SetValue(st, col, fallback);
    };
    const auto atLeastZero = [](double v) { return std::max(v, 0.0); };
    for (std::size_t i = 0; i < n; ++i) {
        TStation& st = *list[i];
        if (FWall.UseStationCrestInput()) {
            fill(i, colCrestElev, [&](double v) { return std::max(v, st.Top()); }, st.Top());
            fill(i, colCrestOfs, atLeastZero, 0.0);
        }
        if (FWall.UseStationToeInput()) {
            fill(i, colToeElev, [&](double v) { return std::min(v, st.Bottom()); }, st.Bottom());
            fill(i, colToeOfs, atLeastZero, 0.0);
        }
        prev = &st;
    }
    TTransaction transaction(*IOMgr);
    FWall.SaveStations();
    if (counted) FWall.ClearPanels();
    transaction.Commit();
    if (checkGrade) CheckGrade();
}

bool StationTable::CheckGrade() {
    FGradeExceeded = false;
    const TWallSRWUnit* unit = FWall.WallSRWUnit();
    const auto& list = FWall.Stations();
    if (!unit || unit->UnitType() != 1 || list.Count() < 2) return false;
    for (std::size_t i = 0; i + 1 < list.Count(); ++i) {
        const TStation& a = *list[i];
        const TStation& b = *list[i + 1];
        // No grade over an unset value or between two stations at one origin.
        if (a.Top() == kUnset || b.Top() == kUnset || a.Origin() == kUnset || b.Origin() == kUnset) continue;
        if (std::fabs(b.Origin() - a.Origin()) < 1e-9) continue;
        const double grade = std::fabs(a.Top() - b.Top()) / (b.Origin() - a.Origin());
        if (grade > 0.125) {
            Show(TMsgKind::Warning, TBeep::None,
                 "Grade too steep for Panel System,\r\nMust be 12.5 degrees or less between stations", mbOK);
            FGradeExceeded = true;
        }
    }
    return FGradeExceeded;
}

bool StationTable::Validate() {
    if (!ValidateStations()) return false;
    ResolveTopBottom();
    ResolveCrestToe();
    return true;
}

bool StationTable::Save(bool crest, bool toe) {
    const bool ok = ValidateStations();
    if (ok) ResolveTopBottom();
    FWall.SetUseStationCrestInput(crest);
    FWall.SetUseStationToeInput(toe);
    TTransaction transaction(*IOMgr);
    FWall.Save();
    FWall.SaveStations();
    transaction.Commit();
    return ok;
}

} // namespace kelto::ui
