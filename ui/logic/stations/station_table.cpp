#include "ui/logic/stations/station_table.h"
#include "ui/logic/wall_pages/stale_results.h"
#include "ui/logic/wall_pages/user_messages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "domain/persistence/store_or_reload.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/catalogue/input_ranges.h"
#include "domain/project/marker.h"
#include "domain/project/srw_comparers.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_limits.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"

namespace kelto::ui {

namespace {

constexpr double kUnset = UnresolvedStationMeasure;
constexpr const char* kTopBelowBottom = "Top elevation must be higher than bottom";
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

TStationTable::TStationTable(TWall& wall, TAsker ask) : FWall(wall), FAsk(std::move(ask)) {}

int TStationTable::Show(TMsgKind kind, TBeep beep, const std::string& text, int buttons, int defaultButton) {
    TMessage m;
    m.Kind = kind;
    m.Beep = beep;
    m.Text = text;
    m.Buttons = buttons;
    m.Default = defaultButton;
    return FAsk ? FAsk(m) : m.DefaultButton();
}

int TStationTable::RowCount() const { return static_cast<int>(FWall.Stations().Count()); }

TStation* TStationTable::At(int row) const {
    if (row < 0 || row >= RowCount()) return nullptr;
    return FWall.Stations()[static_cast<std::size_t>(row)];
}

double TStationTable::Value(const TStation& s, int col) const {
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

void TStationTable::SetValue(TStation& s, int col, double v) {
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

bool TStationTable::SlopeColumn(int col) const {
    return EnterAs == TEnterAs::Slope && (col == colCrestElev || col == colToeElev);
}

bool TStationTable::ColumnOff(int col) const {
    if (col == colCrestOfs || col == colCrestElev) return !FWall.UseStationCrestInput();
    if (col == colToeOfs || col == colToeElev) return !FWall.UseStationToeInput();
    return false;
}

// Slopes read with the offset as the run: 0 for a zero offset.
double TStationTable::Angle(const TStation& s, int col) const {
    if (col == colCrestElev) return ArcTanDeg(s.CrestOfs(), s.CrestElev() - s.Top());
    return ArcTanDeg(s.ToeOfs(), s.Bottom() - s.ToeElev());
}

TRowKind TStationTable::RowKind(int row) const {
    const TStation* s = At(row);
    if (!s) return TRowKind::Station;
    if (s->StationType() == stCorner) return TRowKind::Corner;
    if (s->StationType() == stSlipJoint) return TRowKind::SlipJoint;
    return TRowKind::Station;
}

TStationCell TStationTable::Cell(int row, int col) const {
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

bool TStationTable::CellEditable(int col) const { return col >= 1 && col < kStationColumns && !ColumnOff(col); }

std::string TStationTable::EditorText(int row, int col) const {
    const TStationCell cell = Cell(row, col);
    if (col == 0 || cell.Kind != TCellKind::Value) return {};
    const TStation* s = At(row);
    if (SlopeColumn(col)) return FormatMeasure(mcnop, 2, false, Angle(*s, col));
    return FormatMeasure(mcmeter, 2, false, Value(*s, col));
}

int TStationTable::LastColumn() const {
    if (FWall.UseStationToeInput()) return colToeElev;
    if (FWall.UseStationCrestInput()) return colCrestElev;
    return colBottom;
}

std::string TStationTable::HeaderText(int col) const { return StationHeaderText(col, EnterAs); }

std::string StationHeaderText(int col, TEnterAs enterAs) {
    static const char* const titles[] = {
        "", "Station", "Top", "Bottom", "Crest Offset", "Crest Elevation", "Toe Offset", "Toe Elevation"};
    if (col < 0 || col >= kStationColumns) return {};
    if (enterAs == TEnterAs::Slope && col == colCrestElev) return "Crest Slope";
    if (enterAs == TEnterAs::Slope && col == colToeElev) return "Toe Slope";
    return titles[col];
}

bool TStationTable::CommitCell(int row, int col, const std::string& text) {
    TStation* s = At(row);
    if (!s || !CellEditable(col)) return false;
    // Opening and leaving a cell must not round what is stored.
    if (text == EditorText(row, col)) return false;
    double v = kUnset;
    const std::string trimmed = Trimmed(text);
    if (!trimmed.empty()) {
        // An empty cell is a value not entered yet; a mistyped one is never
        // stored as 0.
        const std::optional<double> read = ParseDisplayNumber(trimmed);
        const char* range = col == colTop ? "station.top" : col == colBottom ? "station.bottom" : nullptr;
        if (!read) {
            Show(TMsgKind::Information, TBeep::Warning,
                 range ? *InputRefusal(range, std::nan("")) : InvalidNumberText(HeaderText(col)), mbOK);
            return false;
        }
        const double number = *read;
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
        if (range) {
            // Refused before the panels go: a top below 0 or under the
            // bottom gives no wall to cut into courses.
            if (const auto refusal = InputRefusal(range, v)) {
                Show(TMsgKind::Information, TBeep::Warning, *refusal, mbOK);
                return false;
            }
            const double top = col == colTop ? v : s->Top();
            const double bottom = col == colBottom ? v : s->Bottom();
            if (top != kUnset && bottom != kUnset && bottom > top) {
                Show(TMsgKind::Information, TBeep::Warning, kTopBelowBottom, mbOK);
                return false;
            }
        }
    }
    if (!ConfirmDiscardDesign()) return false;
    SetValue(*s, col, v);
    InOneStore(
        [this] {
            FWall.SaveStations();
            FWall.ClearPanels();
        },
        true);
    return true;
}

bool TStationTable::RoomFor(std::size_t stations, std::size_t markers) {
    if (FWall.Stations().Count() + stations > kMaxWallStations) {
        Show(TMsgKind::Information, TBeep::Information,
             "A wall holds at most " + std::to_string(kMaxWallStations) +
                 " stations. Delete a station before adding another.",
             mbOK);
        return false;
    }
    if (FWall.Markers().Count() + markers > kMaxWallMarkers) {
        Show(TMsgKind::Information, TBeep::Information,
             "A wall holds at most " + std::to_string(kMaxWallMarkers) +
                 " markers. Delete a marker before adding a corner or slip joint.",
             mbOK);
        return false;
    }
    return true;
}

namespace {

// What the loadings page's Clear would take off a panel.
bool CarriesLoads(const TWall& wall, const TWallPanel& p) {
    if (p.DeadLoad() != 0 || p.LiveLoad() != 0 || p.IncludeHeq() || p.IncludeBarrierImpact()) return true;
    return !wall.UseStationCrestInput() && (p.UpperSlopeAngle() != 0 || p.UpperSlopeCrest() != 0);
}

} // namespace

bool TStationTable::DesignWouldBeLost() const {
    for (const auto& p : FWall.WallPanels())
        if (!p->Layers().empty() || CarriesLoads(FWall, *p)) return true;
    return false;
}

bool TStationTable::AskDiscardDesign() {
    TMessage m;
    m.Kind = TMsgKind::Warning;
    m.Beep = TBeep::Warning;
    m.Text = kDesignLostQuestion;
    m.Buttons = mbYes | mbNo;
    // Enter must not throw the design away.
    m.Default = mbNo;
    return (FAsk ? FAsk(m) : m.DefaultButton()) == mbYes;
}

bool TStationTable::ConfirmDiscardDesign() { return !DesignWouldBeLost() || AskDiscardDesign(); }

bool TStationTable::FillPending(bool crestAndToe) const {
    const bool crest = crestAndToe && FWall.UseStationCrestInput();
    const bool toe = crestAndToe && FWall.UseStationToeInput();
    for (const auto& s : FWall.Stations()) {
        if (s->Top() == kUnset || s->Bottom() == kUnset) return true;
        if (crest && (s->CrestElev() == kUnset || s->CrestOfs() == kUnset)) return true;
        if (toe && (s->ToeElev() == kUnset || s->ToeOfs() == kUnset)) return true;
    }
    return false;
}

bool TStationTable::AppendStation() {
    if (!RoomFor(1, 0) || !ConfirmDiscardDesign()) return false;
    FWall.AddStation();
    InOneStore([&] {
        FWall.ClearPanels();
        FWall.SaveStations();
    });
    return true;
}

int TStationTable::Add(int currentRow) {
    if (!RoomFor(1, 0) || !ConfirmDiscardDesign()) return -1;
    const int before = RowCount();
    TStation* s = FWall.AddStation();
    int row = before;
    if (currentRow >= 0 && currentRow < before) {
        auto owned = FWall.Stations().Extract(s);
        FWall.Stations().Insert(static_cast<std::size_t>(currentRow), std::move(owned));
        row = currentRow;
    }
    InOneStore([&] {
        FWall.ClearPanels();
        FWall.SaveStations();
    });
    return row;
}

void TStationTable::EnterSpecial(int row, int stationType, double centre, double width) {
    TStation* first = At(row);
    if (!first || !RoomFor(1, 1)) return;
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
    InOneStore(
        [&] {
            FWall.ClearPanels();
            FWall.SaveStations();
            FWall.SaveMarkers();
        },
        true);
}

bool TStationTable::Delete(int row) {
    if (RowCount() < 2) {
        Show(TMsgKind::Information, TBeep::Information, "Cannot delete only station", mbOK);
        return false;
    }
    TStation* s = At(row);
    if (!s) return false;
    const std::string text = "Deleting Station at " + FormatMeasure(mcmeter, 2, true, s->Origin()) + ", are you sure?";
    // Enter keeps the station: the question destroys work.
    if (Show(TMsgKind::Information, TBeep::Information, text, mbYes | mbNo, mbNo) != mbYes) return false;
    // The question above is about the station; the panels go with it too.
    if (!ConfirmDiscardDesign()) return false;
    InOneStore([&] {
        FWall.ClearPanels();
        s->SetDeleted(true);
        FWall.SaveStations();
    });
    FWall.Stations().Remove(s);
    CheckGrade();
    return true;
}

bool TStationTable::Clear() {
    if (!FWall.WallPanels().empty() && !AskDiscardDesign()) return false;
    InOneStore([&] {
        FWall.ClearPanels();
        FWall.ClearStations();
        FWall.Save();
    });
    EnsureRow();
    return true;
}

void TStationTable::SetCrestGeometry(bool on) {
    // No verdict is cleared: the flag and the stations' crest points reach a
    // panel only when the panelizer gives it its slope above the wall, and
    // every check reads the panel's own slope. The toe flag, by contrast,
    // is read by the search at each analysis.
    FWall.SetUseStationCrestInput(on);
    for (const auto& s : FWall.Stations()) {
        s->SetCrestElev(on ? kUnset : 0.0);
        s->SetCrestOfs(on ? kUnset : 0.0);
    }
    InOneStore([&] {
        FWall.Save();
        FWall.SaveStations();
    });
}

void TStationTable::SetToeGeometry(bool on) {
    const bool changed = FWall.UseStationToeInput() != on;
    FWall.SetUseStationToeInput(on);
    for (const auto& s : FWall.Stations()) {
        s->SetToeElev(on ? kUnset : 0.0);
        s->SetToeOfs(on ? kUnset : 0.0);
    }
    InOneStore(
        [&] {
            FWall.Save();
            FWall.SaveStations();
            if (changed) ClearPanelResults();
        },
        changed);
}

void TStationTable::UncheckBench() { SetBenchWidth(0.0); }

bool TStationTable::SetBenchWidth(double metres) {
    if (FWall.BenchWidth() == metres) return true;
    // A negative bench was stored without a word, and every analysis then
    // refused the wall's panels, naming this page.
    if (const auto refusal = InputRefusal("wall.benchwidth", metres)) {
        Show(TMsgKind::Information, TBeep::Warning, *refusal, mbOK);
        return false;
    }
    FWall.SetBenchWidth(metres);
    InOneStore(
        [&] {
            FWall.Save();
            ClearPanelResults();
        },
        true);
    return true;
}

void TStationTable::ClearPanelResults() { ClearStaleResults(FWall); }

void TStationTable::InOneStore(const std::function<void()>& work, bool stales) {
    // A failure part way leaves the wall, its stations, markers and panels
    // as stored: the lists are read again, since a new station or an emptied
    // panel list in memory has no row to read back.
    const auto store = [&] { StoreOrReload(*IOMgr, work, [this] { FWall.ReadStored(TWallReread::StationLists); }); };
    // Kept on screen unstored, an edit that discards the panels cannot
    // delete them yet: they lose their verdicts and are kept pending with it.
    if (stales)
        StoreStalingEdit(FWall, store);
    else
        store();
}

void TStationTable::EnsureRow() {
    if (FWall.Stations().empty()) FWall.AddStation();
}

bool TStationTable::ValidateStations() {
    FWall.Stations().Sort(TStationComparer());
    const auto fail = [this](const char* text) {
        Show(TMsgKind::Information, TBeep::Information, text, mbOK);
        return false;
    };
    const TStation* prev = nullptr;
    bool anyTop = false, anyBottom = false;
    for (const auto& s : FWall.Stations()) {
        if (s->Origin() == kUnset) return fail("All stations must have a valid Origin");
        if (s->Top() == kUnset && s->Bottom() == kUnset) return fail("Either top or bottom elevation must be entered");
        if (s->Top() != kUnset && s->Bottom() != kUnset && s->Bottom() > s->Top()) return fail(kTopBelowBottom);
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

// What a fill keeps its value to: at or above (Up) or at or below the
// station's other elevation, or 0 for an offset. A bound that is itself
// unset passes only a value beyond 9999.
struct TBound {
    bool Up;
    double C;
    double operator()(double y) const { return Up ? std::max(y, C) : std::min(y, C); }
};

// The set values of one measure as points (origin, value) in a segment tree
// whose nodes keep the upper and lower convex hulls of their points. A fill
// against an unset bound passes only with a blend beyond 9999, which a walk
// might look for past every following station, for every station filled
// (many stations with neither top nor bottom before tops above 9999 made
// that quadratic). The hulls give, for a whole node, the highest (lowest)
// blend any of its points makes with a previous value, so the search skips
// every node that cannot pass and meets only the stations that may.
class THullTree {
public:
    template <class Get>
    THullTree(const TStationList& list, Get get)
        : FCount(list.Count()), FX(FCount), FY(FCount), FSet(FCount),
          FNodes(FCount > kLeaf ? 4 * (FCount / kLeaf + 1) : 0) {
        for (std::size_t j = 0; j < FCount; ++j) {
            FX[j] = list[j]->Origin();
            FY[j] = get(*list[j]);
            FSet[j] = FY[j] != kUnset;
        }
        if (FCount > kLeaf) Build(0, 0, FCount);
    }

    // The first set index at or after from for which pass holds, or the
    // count when none does. pass is tried on every index that a node's
    // extremes cannot rule out: the blend of (aOrigin, a) with the point,
    // taken at x, kept to bound (an unset one).
    template <class Pass>
    std::size_t First(std::size_t from, double aOrigin, double a, double x, const TBound& bound, Pass pass) const {
        const TQuery q{aOrigin, a, x, bound};
        return Find(0, 0, FCount, from, q, pass);
    }

private:
    static constexpr std::size_t kLeaf = 32;
    static constexpr double kHuge = 1e290;
    static constexpr double kInf = std::numeric_limits<double>::infinity();

    struct TNode {
        double MinX = kInf, Lo = kInf, Hi = -kInf;
        // A point whose origin or value is not a modest finite number: the
        // node is never skipped.
        bool Wild = false;
        std::uint32_t Upper = 0, UpperEnd = 0, Lower = 0, LowerEnd = 0;
    };
    struct TQuery {
        double AOrigin, A, X;
        TBound Bound;
    };

    static bool Modest(double v) { return std::fabs(v) <= kHuge; }

    double Cross(std::uint32_t o, std::uint32_t a, std::uint32_t b) const {
        return (FX[a] - FX[o]) * (FY[b] - FY[o]) - (FY[a] - FY[o]) * (FX[b] - FX[o]);
    }

    void Build(std::size_t node, std::size_t l, std::size_t r) {
        TNode& n = FNodes[node];
        std::vector<std::uint32_t> points;
        for (std::size_t j = l; j < r; ++j) {
            if (!FSet[j]) continue;
            if (!Modest(FX[j]) || !Modest(FY[j])) {
                n.Wild = true;
                continue;
            }
            points.push_back(static_cast<std::uint32_t>(j));
            n.MinX = std::min(n.MinX, FX[j]);
            n.Lo = std::min(n.Lo, FY[j]);
            n.Hi = std::max(n.Hi, FY[j]);
        }
        const auto byXY = [this](std::uint32_t p, std::uint32_t q) {
            return FX[p] < FX[q] || (FX[p] == FX[q] && FY[p] < FY[q]);
        };
        // A list sorted by origin gives them in order already.
        if (!std::is_sorted(points.begin(), points.end(), byXY)) std::sort(points.begin(), points.end(), byXY);
        const auto chain = [&](bool upper, std::uint32_t& begin, std::uint32_t& end) {
            begin = static_cast<std::uint32_t>(FHull.size());
            for (const std::uint32_t p : points) {
                while (FHull.size() >= begin + 2) {
                    const double c = Cross(FHull[FHull.size() - 2], FHull.back(), p);
                    if (upper ? c < 0 : c > 0) break;
                    FHull.pop_back();
                }
                FHull.push_back(p);
            }
            end = static_cast<std::uint32_t>(FHull.size());
        };
        if (!n.Wild) {
            chain(true, n.Upper, n.UpperEnd);
            chain(false, n.Lower, n.LowerEnd);
        }
        const std::size_t mid = l + (r - l) / 2;
        if (mid - l > kLeaf) Build(2 * node + 1, l, mid);
        if (r - mid > kLeaf) Build(2 * node + 2, mid, r);
    }

    // The steepest (Up) or flattest slope from (aOrigin, a) to a vertex of
    // the node's upper (lower) hull, all of whose points lie to its right:
    // along the hull the slope rises to one peak (falls to one trough).
    double ExtremeSlope(const TNode& n, double aOrigin, double a, bool up) const {
        const std::uint32_t begin = up ? n.Upper : n.Lower;
        const std::uint32_t end = up ? n.UpperEnd : n.LowerEnd;
        const auto slope = [&](std::uint32_t k) { return (FY[FHull[k]] - a) / (FX[FHull[k]] - aOrigin); };
        const auto better = [up](double s, double t) { return up ? s > t : s < t; };
        std::uint32_t lo = begin, hi = end - 1;
        while (lo < hi) {
            const std::uint32_t mid = lo + (hi - lo) / 2;
            if (better(slope(mid + 1), slope(mid)))
                lo = mid + 1;
            else
                hi = mid;
        }
        // Neighbours too, in case rounding misled a comparison near the peak.
        double best = slope(lo);
        if (lo > begin && better(slope(lo - 1), best)) best = slope(lo - 1);
        if (lo + 1 < end && better(slope(lo + 1), best)) best = slope(lo + 1);
        return best;
    }

    // Whether no point of the node can pass: its most favourable blend,
    // widened by far more than the roundings of a blend, stays unset.
    bool Skip(const TNode& n, const TQuery& q) const {
        if (n.Wild) return false;
        if (n.Lo > n.Hi) return true; // no set point
        const bool up = q.Bound.Up;
        double extreme;
        if (q.A == kUnset) {
            // Without a previous value each point gives its own.
            extreme = up ? n.Hi : n.Lo;
        } else if (!(q.AOrigin <= q.X && q.X <= n.MinX && Modest(q.AOrigin) && Modest(q.A))) {
            // The blends lie between the two values only with the station
            // between the previous one and every point.
            return false;
        } else if (n.MinX - q.AOrigin < 1e-9) {
            // A point this close gives a itself; any other a blend with a
            // weight of at most 1.
            extreme = up ? std::max(q.A, n.Hi) : std::min(q.A, n.Lo);
        } else {
            extreme = q.A + ExtremeSlope(n, q.AOrigin, q.A, up) * (q.X - q.AOrigin);
        }
        const double margin = 1e-9 * (std::fabs(q.A) + std::fabs(extreme - q.A)) + 1e-300;
        if (!std::isfinite(extreme)) return false;
        return q.Bound(up ? extreme + margin : extreme - margin) == kUnset;
    }

    template <class Pass>
    std::size_t Find(std::size_t node, std::size_t l, std::size_t r, std::size_t from, const TQuery& q,
                     Pass& pass) const {
        if (r <= from) return FCount;
        if (r - l <= kLeaf) {
            for (std::size_t j = std::max(l, from); j < r; ++j)
                if (FSet[j] && pass(j)) return j;
            return FCount;
        }
        if (l >= from && Skip(FNodes[node], q)) return FCount;
        const std::size_t mid = l + (r - l) / 2;
        const std::size_t left = Find(2 * node + 1, l, mid, from, q, pass);
        return left != FCount ? left : Find(2 * node + 2, mid, r, from, q, pass);
    }

    std::size_t FCount;
    std::vector<double> FX, FY;
    std::vector<char> FSet;
    std::vector<TNode> FNodes;
    std::vector<std::uint32_t> FHull;
};

// The following stations a fill may take a measure from, found in one step
// each: a run of unset measures is skipped at once instead of being walked
// again for every station in it, which made an import of many empty tops
// quadratic. Built from the list before the fill; a fill of station i
// changes nothing after i, so the look-ups stay true while it runs.
class TFollowing {
public:
    template <class Get>
    TFollowing(const TStationList& list, Get get) : FFirst(list.Count() + 1), FSpan(list.Count() + 1) {
        const std::size_t n = list.Count();
        FFirst[n] = n;
        for (std::size_t k = n; k-- > 0;) {
            const TStation& s = *list[k];
            const double v = get(s);
            FSpan[k] = FSpan[k + 1];
            if (v == kUnset) {
                FFirst[k] = FFirst[k + 1];
                continue;
            }
            FFirst[k] = k;
            TSpan& span = FSpan[k];
            // A NaN widens the span to everything, so no bound is claimed.
            span.Lo = std::isnan(v) ? -kInf : std::min(span.Lo, v);
            span.Hi = std::isnan(v) ? kInf : std::max(span.Hi, v);
            span.MinOrigin = std::isnan(s.Origin()) ? -kInf : std::min(span.MinOrigin, s.Origin());
        }
    }

    // The first station at index k or later whose measure is set; the
    // station count when there is none.
    std::size_t First(std::size_t k) const { return FFirst[k]; }

    // Whether no station from index k on can give a value that survives
    // bound, interpolated from a previous value a at aOrigin to origin x: true
    // only when every such value provably lies in one interval whose ends
    // bound both leaves unset. With x between aOrigin and all their origins
    // each value is a blend of a and the station's own value, off by a few
    // roundings at most, which the interval's margin covers many times over.
    // A bound is a max or min against a fixed value, so it is monotone and
    // the interval's ends decide for all of it.
    bool NoneSurvives(std::size_t k, double aOrigin, double a, double x, const TBound& bound) const {
        const TSpan& span = FSpan[k];
        double lo = span.Lo, hi = span.Hi;
        if (a != kUnset) {
            if (std::isnan(a) || !(aOrigin <= x && x <= span.MinOrigin && x - aOrigin <= kHuge)) return false;
            lo = std::min(lo, a);
            hi = std::max(hi, a);
        }
        // Far from overflow, so no blend becomes infinite; fails on a NaN.
        const double magnitude = std::max(std::fabs(lo), std::fabs(hi));
        if (!(magnitude <= kHuge)) return false;
        const double margin = magnitude * 1e-12 + 1e-300;
        return bound(lo - margin) == kUnset && bound(hi + margin) == kUnset;
    }

    // The hull tree of the same measure, built on first use (only a fill
    // against an unset bound needs it).
    template <class Get>
    const THullTree& Hulls(const TStationList& list, Get get) const {
        if (!FHulls) FHulls = std::make_shared<const THullTree>(list, get);
        return *FHulls;
    }

private:
    static constexpr double kInf = std::numeric_limits<double>::infinity();
    static constexpr double kHuge = 1e290;
    struct TSpan {
        double Lo = kInf, Hi = -kInf, MinOrigin = kInf;
    };
    std::vector<std::size_t> FFirst;
    std::vector<TSpan> FSpan; // of the set measures from each index on
    mutable std::shared_ptr<const THullTree> FHulls;
};

// Fills the unset measure of list[i] from the following stations in order:
// interpolated from prev through the first one whose value survives bound,
// or that station's own value without prev. Returns false when the measure
// was set already.
template <class Get, class Set>
bool FillFromFollowing(TStationList& list, std::size_t i, const TStation* prev, const TFollowing& following, Get get,
                       Set set, const TBound& bound) {
    TStation& st = *list[i];
    if (get(st) != kUnset) return false;
    const std::size_t n = list.Count();
    const std::size_t first = following.First(i + 1);
    if (first == n) return true;
    if (!prev) {
        set(st, get(*list[first]));
        return true;
    }
    const double a = get(*prev);
    const auto blend = [&](std::size_t j) {
        const TStation& f = *list[j];
        return bound(InterpolateMeasure(prev->Origin(), a, f.Origin(), get(f), st.Origin()));
    };
    if (bound.C == kUnset) {
        const auto passes = [&](std::size_t j) { return blend(j) != kUnset; };
        const std::size_t j = following.Hulls(list, get).First(first, prev->Origin(), a, st.Origin(), bound, passes);
        if (j < n) set(st, blend(j));
        return true;
    }
    // Against a set bound nearly every blend passes: the walk ends at once.
    for (std::size_t j = first; j < n && get(st) == kUnset; j = following.First(j + 1)) {
        if (following.NoneSurvives(j, prev->Origin(), a, st.Origin(), bound)) break;
        set(st, blend(j));
    }
    return true;
}

} // namespace

bool FillTopBottom(TStationList& list) {
    const std::size_t n = list.Count();
    bool counted = false;
    const TStation* stl = nullptr;
    const auto get = [](bool top) { return [top](const TStation& s) { return TopOrBottom(s, top); }; };
    const auto put = [](bool top) { return [top](TStation& s, double v) { SetTopOrBottom(s, top, v); }; };
    const TFollowing tops(list, get(true)), bottoms(list, get(false));
    for (std::size_t i = 0; i < n; ++i) {
        TStation& st = *list[i];
        // Each limit keeps the value on the right side of the station's
        // other elevation.
        if (FillFromFollowing(list, i, stl, tops, get(true), put(true), TBound{true, st.Bottom()})) {
            counted = true;
            if (st.Top() == kUnset && stl) st.SetTop(stl->Top());
        }
        if (FillFromFollowing(list, i, stl, bottoms, get(false), put(false), TBound{false, st.Top()})) {
            counted = true;
            if (st.Bottom() == kUnset && stl) st.SetBottom(stl->Bottom());
        }
        stl = &st;
    }
    return counted;
}

void TStationTable::ResolveTopBottom() {
    auto& list = FWall.Stations();
    const bool counted = FillTopBottom(list);
    const std::size_t n = list.Count();
    for (std::size_t i = 1; i < n; ++i)
        if (list[i]->Origin() == list[i - 1]->Origin()) list[i]->SetDeleted(true);
    InOneStore(
        [&] {
            FWall.SaveStations();
            if (counted) FWall.ClearPanels();
        },
        counted);
    for (std::size_t i = n; i-- > 0;)
        if (list[i]->Deleted()) list.Delete(i);
}

void TStationTable::ResolveCrestToe(bool checkGrade) {
    auto& list = FWall.Stations();
    const std::size_t n = list.Count();
    bool counted = false;
    const TStation* prev = nullptr;
    const auto get = [this](int col) { return [this, col](const TStation& s) { return Value(s, col); }; };
    const auto put = [this](int col) { return [this, col](TStation& s, double v) { SetValue(s, col, v); }; };
    const auto fill = [&](std::size_t i, int col, const TFollowing& following, TBound bound, double fallback) {
        TStation& st = *list[i];
        if (!FillFromFollowing(list, i, prev, following, get(col), put(col), bound)) return;
        counted = true;
        if (Value(st, col) == kUnset && i + 1 == n && prev) SetValue(st, col, Value(*prev, col));
        if (Value(st, col) == kUnset) SetValue(st, col, fallback);
    };
    const bool crest = FWall.UseStationCrestInput(), toe = FWall.UseStationToeInput();
    const TFollowing none(TStationList{}, get(colCrestElev));
    const TFollowing crestElevs = crest ? TFollowing(list, get(colCrestElev)) : none;
    const TFollowing crestOfss = crest ? TFollowing(list, get(colCrestOfs)) : none;
    const TFollowing toeElevs = toe ? TFollowing(list, get(colToeElev)) : none;
    const TFollowing toeOfss = toe ? TFollowing(list, get(colToeOfs)) : none;
    const TBound atLeastZero{true, 0.0};
    for (std::size_t i = 0; i < n; ++i) {
        TStation& st = *list[i];
        if (crest) {
            fill(i, colCrestElev, crestElevs, TBound{true, st.Top()}, st.Top());
            fill(i, colCrestOfs, crestOfss, atLeastZero, 0.0);
        }
        if (toe) {
            fill(i, colToeElev, toeElevs, TBound{false, st.Bottom()}, st.Bottom());
            fill(i, colToeOfs, toeOfss, atLeastZero, 0.0);
        }
        prev = &st;
    }
    InOneStore(
        [&] {
            FWall.SaveStations();
            if (counted) FWall.ClearPanels();
        },
        counted);
    if (checkGrade) CheckGrade();
}

bool TStationTable::CheckGrade() {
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
        if (grade > 0.125) FGradeExceeded = true;
    }
    // One box for the whole check, however many pairs are too steep: the
    // same text again for each pair said nothing new.
    if (FGradeExceeded)
        Show(TMsgKind::Warning, TBeep::None,
             "Grade too steep for Panel System,\r\nMust be 12.5 degrees or less between stations", mbOK);
    return FGradeExceeded;
}

bool TStationTable::Validate() {
    if (!ValidateStations()) return false;
    // A fill discards the panels (after ticking a geometry box, say): one
    // question for both fills, and No stores nothing.
    if (FillPending(true) && !ConfirmDiscardDesign()) return false;
    ResolveTopBottom();
    ResolveCrestToe();
    return true;
}

bool TStationTable::Save(bool crest, bool toe) {
    const bool ok = ValidateStations();
    if (ok && (!FillPending(false) || ConfirmDiscardDesign())) ResolveTopBottom();
    FWall.SetUseStationCrestInput(crest);
    FWall.SetUseStationToeInput(toe);
    InOneStore([&] {
        FWall.Save();
        FWall.SaveStations();
    });
    return ok;
}

} // namespace kelto::ui
