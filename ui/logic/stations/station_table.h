#pragma once
// What the stations grid and its buttons do to a wall: cell texts, commits,
// adding and deleting stations, the crest, toe and bench settings, and the
// validation and fill-in of unset measures. Every change is stored as it is
// made; boxes go through the asker handed in.

#include <cstddef>
#include <functional>
#include <string>

#include "ui/logic/message.h"

#include "domain/project/station.h"

namespace kelto {
class TWall;
} // namespace kelto

namespace kelto::ui {

// How the crest and toe elevation columns read.
enum class TEnterAs { Elevation, Slope };

// Shows a box and returns the button pressed.
using TAsker = std::function<int(const TMessage&)>;

enum class TCellKind {
    Value, // a value, window-text colour
    Unset, // "enter" or "calc", red
    Off,   // a switched-off column: tooltip background, no text
};

enum class TRowKind { Station, Corner, SlipJoint };

struct TStationCell {
    std::string Text;
    TCellKind Kind = TCellKind::Value;
};

inline constexpr int kStationColumns = 8;

// The value an interpolation gives at origin x between a and b: set values
// blend linearly, an unset one gives the other's; a's value when the two
// origins are closer than a nanometre, so nothing infinite is stored.
double InterpolateMeasure(double aOrigin, double a, double bOrigin, double b, double x);

// Title of grid column col (column 0 has none).
std::string StationHeaderText(int col, TEnterAs enterAs);

// Fills unset tops and bottoms of list in its order from the neighbours;
// true when anything was unset. Stores nothing.
bool FillTopBottom(TStationList& list);

class TStationTable {
public:
    TStationTable(TWall& wall, TAsker ask);

    TWall& Wall() const { return FWall; }
    TEnterAs EnterAs = TEnterAs::Elevation;

    // ---- the grid
    int RowCount() const;
    TStationCell Cell(int row, int col) const;
    TRowKind RowKind(int row) const;
    // Column 0 and the switched-off columns take no editor.
    bool CellEditable(int col) const;
    // The text the cell editor starts with.
    std::string EditorText(int row, int col) const;
    // 7 with toe geometry, else 5 with crest geometry, else 3.
    int LastColumn() const;
    // Header text of grid column col (1..7) under the current EnterAs.
    std::string HeaderText(int col) const;

    // The editor's committed text. Returns true when a value was written
    // (stored, panels discarded); an unchanged text, a refused slope or a
    // refused discard of the design writes nothing.
    bool CommitCell(int row, int col, const std::string& text);

    // Appends a stored, unset station (Tab or Down past the last row); false,
    // with a box, when the wall is full, or when the user kept the design.
    bool AppendStation();
    // A new station inserted before currentRow (appended when that is no
    // station row); stored, panels discarded. Returns its row, or -1 when
    // the wall is full (with a box) or the user kept the design.
    int Add(int currentRow);
    // The corner or slip-joint entry for the station just added at row:
    // typed and placed at centre - width / 2, a plain partner at
    // centre + width / 2, sorted in, a marker at the centre; all stored.
    // Changes nothing, with a box, when the partner or the marker would
    // pass the wall's limits.
    void EnterSpecial(int row, int stationType, double centre, double width);
    // Asks and deletes the station at row; true when deleted.
    bool Delete(int row);
    // Asks when the wall has panels, then removes every station and marker;
    // true when cleared (the placeholder row is not stored).
    bool Clear();

    // The "Crest Geometry" and "Toe Geometry" boxes: the flag and the
    // stations' values (9999 on, 0 off) are stored with the wall.
    void SetCrestGeometry(bool on);
    void SetToeGeometry(bool on);
    // Bench box unchecked: width 0. Both store only a change.
    void UncheckBench();
    // A width out of its row is refused in its words: false, nothing stored.
    bool SetBenchWidth(double metres);

    // The placeholder row of a wall without stations (in memory only).
    void EnsureRow();

    // Sorts by origin and checks each station in turn; the first failure
    // shows its box and gives false. Runs CheckGrade when it passes.
    bool ValidateStations();
    void ResolveTopBottom();
    // Runs CheckGrade at the end unless told not to (no box may show while
    // an outer transaction is open).
    void ResolveCrestToe(bool checkGrade = true);
    // One warning box when any neighbouring pair is steeper than 1 in 8 on a
    // precast panel wall; true then (the grade label shows).
    bool CheckGrade();
    // The Validate button: true when the stations passed and were filled.
    bool Validate();
    // The page's Save on leaving: the validation's result.
    bool Save(bool crest, bool toe);

    // Panels with layers or loads are the user's work, not just a cut of
    // the stations: a path that discards them asks this first (No as the
    // default) and goes on only on Yes. True at once without such panels.
    bool ConfirmDiscardDesign();

    // Whether the grade label shows since the last CheckGrade.
    bool GradeExceeded() const { return FGradeExceeded; }

private:
    TStation* At(int row) const;
    double Value(const TStation& s, int col) const;
    void SetValue(TStation& s, int col, double v);
    double Angle(const TStation& s, int col) const;
    bool SlopeColumn(int col) const;
    bool ColumnOff(int col) const;
    // Clears the analysis and stability results of every panel and stores
    // them, for settings the compound stability search reads.
    void ClearPanelResults();
    // Runs work as one store; a failure reads the wall's lists back (every
    // pointer into them is stale then) before it passes on. stales: the
    // edit clears the panels' results or the panels (StoreStalingEdit).
    void InOneStore(const std::function<void()>& work, bool stales = false);
    bool DesignWouldBeLost() const;
    // The one question before panels go; true on Yes.
    bool AskDiscardDesign();
    // Whether a fill would find an unset top or bottom (and, with
    // crestAndToe, an unset crest or toe value the wall uses), and so
    // discard the panels.
    bool FillPending(bool crestAndToe) const;
    int Show(TMsgKind kind, TBeep beep, const std::string& text, int buttons, int defaultButton = mbNone);
    // Whether the wall takes that many more stations and markers; a box
    // names the limit when not.
    bool RoomFor(std::size_t stations, std::size_t markers);

    TWall& FWall;
    TAsker FAsk;
    bool FGradeExceeded = false;
};

} // namespace kelto::ui
