#pragma once
// What both slope-stability input files need of a panel, checked before
// anything is written.

#include <string>

namespace kelto {

class TAnalysisEngine;
class TProject;
class TWall;
class TWallPanel;
class TWallSoil;
class TWallSRWUnit;

enum class TSlopeFile { GSlope, ReSSA };

// The objects a file is built from, all present once the check passed.
struct TSlopeExportSources {
    TProject* Project = nullptr;
    TWall* Wall = nullptr;
    const TWallSRWUnit* Unit = nullptr;
    TAnalysisEngine* Engine = nullptr;
    TWallSoil* Reinforced = nullptr;
    TWallSoil* Retained = nullptr;
    TWallSoil* Foundation = nullptr;
    TWallSoil* Base = nullptr; // null for ReSSA, which does not use it
    int PanelNumber = 0;       // 1-based
};

// The sources of the file for the panel, or TKeltoWarning naming what is
// missing: no wall or project, no facing unit or one without height or
// width, a layer without its reinforcement product, no analysis engine for
// the project's standard, a soil of a role the file uses; for ReSSA also a
// product whose long-term design strength is not a positive number.
TSlopeExportSources CheckSlopeExport(TWallPanel& panel, TSlopeFile file);

// The panel's number in its wall (1-based; 0 when it is in none).
int PanelNumberInWall(const TWallPanel& panel);

} // namespace kelto
