#pragma once
// The design page's analysis commands and result rows, free of any toolkit:
// analysing the selected or all panels one at a time with the current
// design-code engine and, when the wall includes it, the internal compound
// stability search; the "Include ICS" switch; the AASHTO facing-shear
// percentage and the AS 4678 structure class; the quick results, the lowest
// ICS rows and the wall's totals as the page shows them.

#include <functional>
#include <string>
#include <vector>

#include "ui/logic/message.h"
#include "ui/logic/wall_pages/panel_refused.h"

namespace kelto {
class TAnalysisEngine;
class TAnalysisEngineManager;
class TCriteria;
class TWall;
class TWallPanel;
class TAnalysisResult;
class TStabilityResult;
} // namespace kelto

namespace kelto::ui {

class IProgressService;

// Where an analysis command came from. Only the "Analyze All" button and
// its key switch the ICS search off; the menus' "Analyze All" items keep it.
enum class TAnalyzeOrigin {
    PanelButton,         // "Analyze Panel"
    AllButton,           // "Analyze All"
    PageKeyAnalyze,      // F9
    PageKeyAnalyzeAll,   // Ctrl+F9, the button's own key
    ElevationAnalyze,    // elevation pop-up "Analyze"
    ElevationAnalyzeAll, // elevation pop-up "Analyze All"
    EditMenuAnalyze,     // the main window's Edit-menu copy of "Analyze"
    EditMenuAnalyzeAll,  // the Edit-menu copy of "Analyze All", as the pop-up item
};

bool AnalyzesAll(TAnalyzeOrigin origin);
bool SwitchesICSOff(TAnalyzeOrigin origin);

inline constexpr const char* kICSAashtoNote =
    "Internal Compound Stability analysis takes into account block-to-block shear, which is not considered by "
    "AASHTO.";
inline constexpr const char* kNotAnalyzedAS4678 = "One or more panels have no reinforcement and cannot be analyzed";
inline constexpr const char* kNotAnalyzed = "One or more panels could not be analyzed";
inline constexpr const char* kSlopeAngleNote =
    "Note: For one or more panels your Upper Slope Angle exceeds the limit allowable for standard Seismic "
    "Analysis (NHI Eq. 7-6). An alternative method of Seismic analysis is now being used. Please refer to the "
    "Additional Tech Notes under the Help Menu for more information.";
inline constexpr const char* kAnalyzeCaption = "Analyzing";

struct TAnalysisServices {
    // Shows a message box (beep included).
    std::function<void(const TMessage&)> Show;
    // Progress of the runs; none records nothing.
    IProgressService* Progress = nullptr;
};

// One row of the quick results or the detailed results list. A heading row
// carries only its caption.
struct TResultRow {
    bool Heading = false;
    std::string Caption;
    std::string Layer;
    std::string Course;
    std::string Value;
    bool Pass = true;
    TAnalysisResult* Result = nullptr;
    // Why the check has no value (its Value reads "no value"); empty where
    // it has one.
    std::string Reason;
};

// One row of an ICS list: radius point, entry point, course (exit point)
// and factor of safety.
// A heading row with caption.
TResultRow HeadingRow(const std::string& caption);

struct TICSRow {
    std::string Radius;
    std::string Entry;
    std::string Exit;
    std::string FS;
    bool Pass = true;
    TStabilityResult* Result = nullptr;
};

struct TWallTotals {
    std::string Face;
    std::string ReinforcementArea;
    std::string Infill;
};

// "Panel %d Quick Results" with the list's ItemIndex + 1.
std::string QuickResultsCaption(int itemIndex);
// "%.*n %s": the criterion's decimals, the display value (a failing one
// rounded toward failing, FormatCheckValue) and its unit label; "no value"
// for a check that has none.
std::string CheckValueText(const TAnalysisResult& result);
// Layer or course number, a single blank for 0.
std::string NumberOrBlank(int value);
// Two checks of different criteria may carry one description (AS 4678
// bearing capacity at the minimum and at the maximum vertical load); where
// such rows would also show the same layer and course, each caption gets
// its criterion's term, as "Bearing Capacity (CDRbc1)", so the rows can be
// told apart. Other rows keep their captions.
void TellApartSharedCaptions(std::vector<TResultRow>& rows);
// The quick results of a panel: the lowest result of each criterion, static
// or seismic ones, with a heading at each change of category. Sorts the
// panel's results in place.
std::vector<TResultRow> QuickResultRows(TWallPanel& panel, bool seismic);
// The rows of already sorted results that shown accepts, with a heading at
// each change of category; results without a criterion are left out.
// NoValueNotes of their results says why those without a value have none.
std::vector<TResultRow> CheckRows(const std::vector<TAnalysisResult*>& sorted,
                                  const std::function<bool(const TAnalysisResult&, const TCriteria&)>& shown);
// The lowest ICS results of a panel: "FSics" rows, or "FSicsseismic" rows
// when seismic and the wall includes seismic loading. Sorts the panel's
// stability results in place, lowest first.
std::vector<TICSRow> QuickICSRows(TWallPanel& panel, bool seismic);
// The same rows, a failing value rounded toward failing (FormatCheckValue)
// and, when criterionUnits, shown in the criterion's measure (the quick
// list shows plain numbers, the detailed results the criterion's units).
std::vector<TICSRow> StabilityRows(TWallPanel& panel, bool seismic, bool criterionUnits);
// Face area, reinforcement area and infill volume over the wall's panels.
TWallTotals WallTotals(const TWall& wall);

// The standard code of the wall's project (the open project's when the
// wall has none); empty without a standard.
std::string StandardCodeOf(const TWall& wall);

// The panels a run refused: what to tell, and which rows they are.
struct TRefusedPanels {
    std::vector<TPanelRefused::TRefusal> Told;
    std::vector<std::string> OIDs;
};

class TAnalysisController {
public:
    TAnalysisController(TWall& wall, TAnalysisEngineManager& manager, TAnalysisServices services);

    TWall& Wall() const { return FWall; }

    // "Include ICS" changed to checked: the AASHTO note when checking, then,
    // when the setting changes, the wall's IncludeICS stored with every panel
    // of the wall pending and without results.
    void SetIncludeICS(bool checked);

    // The whole command, stored in one transaction: options copied onto the
    // wall, ICS switched off for the button and its key, the panels analysed
    // without calculation details. selected: indexes of the flagged panels. The page refreshes
    // its lists and then calls SlopeNote.
    void Analyze(TAnalyzeOrigin origin, const std::vector<int>& selected);
    // The note on the alternative seismic method, when the engine used it.
    void SlopeNote() const;
    // Analyses the selected panels with calculation details, for the
    // detailed results dialog that follows.
    void FullOutput(const std::vector<int>& selected);
    // Every panel (all) or the selected ones in index order, one at a time
    // with progress; each analysed panel is stored with its status, the run
    // in one transaction. A panel whose inputs the engine refuses is stored
    // pending without results and the run goes on; the refusals are thrown
    // together at the end (TPanelRefused, carrying the store's failure when
    // the store failed too, with every panel of the run whose stored inputs
    // the engines refuse, met or not). Any other exception stops the loop:
    // the panels before it keep their results. Returns how many panels the
    // engine could not analyse.
    int AnalyzePanels(bool all, const std::vector<int>& selected);
    // The box for panels the engine refused; nothing for none.
    void ReportNotAnalyzed(int failed) const;

    // The AASHTO percentage of facing shear of a panel; a real change
    // stores the panel with its results cleared. True when it changed.
    bool SetShearPercent(TWallPanel& panel, int percent);
    // The AS 4678 structure class (0 = A, 1 = B, 2 = C); a real change
    // stores the wall and every panel with its results cleared.
    bool SetStructureClass(int index);

private:
    // The loop of AnalyzePanels; the refused panels are added to refused.
    int RunPanels(bool all, const std::vector<int>& selected, TRefusedPanels& refused);
    // The panels a run takes, by index: every one, or those selected.
    std::vector<int> PanelIndexes(bool all, const std::vector<int>& selected) const;
    // The panels among indexes whose stored inputs the engines refuse,
    // added to refused as the run would have met them; a panel already in
    // refused keeps what the run told of it.
    void RefusedBeforeRun(const std::vector<int>& indexes, TRefusedPanels& refused) const;
    TAnalysisEngine& Engine() const;
    void Inform(const std::string& text, bool topmost = false) const;

    TWall& FWall;
    TAnalysisEngineManager& FManager;
    TAnalysisServices FServices;
};

} // namespace kelto::ui
