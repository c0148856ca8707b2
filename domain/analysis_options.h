#pragma once
// The Options that steer an analysis and that walls and panels keep a copy
// of: whether NCMA counts the vertical forces, and the compound search's
// entry points and slices per circle. A wall's copy follows the Options
// when they change and when it is analysed; a panel's copies are taken by
// every run that judges it and stored with its status, so they say what
// its stored results were made under. Opening a project takes nothing: the
// copies read back as stored, and a verdict made under other Options shows
// as not analysed until the panel is run again.

namespace kelto {

class TProject;
class TSRWGlobalData;
class TWall;
class TWallPanel;

struct TAnalysisOptions {
    bool VerticalForces = false;
    int EntryPoints = 20;
    int Wedges = 20;
    bool operator==(const TAnalysisOptions&) const = default;
};

// The Options in force.
TAnalysisOptions AnalysisOptionsOf(const TSRWGlobalData& global);
// The wall's copy.
TAnalysisOptions AnalysisOptionsOf(const TWall& wall);
// What the panel's stored results were made under.
TAnalysisOptions AnalysisOptionsOf(const TWallPanel& panel);

// Each setter marks only a change.
void TakeAnalysisOptions(TWall& wall, const TAnalysisOptions& options);
void TakeAnalysisOptions(TWallPanel& panel, const TAnalysisOptions& options);
// The Options in force taken onto the panel: each run that judges a panel
// begins so, and stores them with the status it leaves.
void TakeOptionsInForce(TWallPanel& panel);
// The walls of the project's active revision, stored where they changed,
// and their panels, loaded first where a wall holds none, in memory: the
// caller stores the panels with the pending status their results take.
void TakeAnalysisOptions(TProject& project, const TAnalysisOptions& options);

} // namespace kelto
