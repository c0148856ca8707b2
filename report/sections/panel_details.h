#pragma once
// Panel Details: per chosen panel, cross-sections, factors of safety, detailed calculations
// and compound stability drawings (rsCrossDetail .. rsSeismicICS).
// Each section tests its own options and writes nothing when none is chosen.

#include <string>

#include "analysis/base_glossary.h"

namespace kelto {
class TWallPanel;
}

namespace kelto::report {

class TPDFReport;

void WritePanelDetails(TPDFReport& rep);

// The heading (style 3) and outline entry of an equation group.
struct TEquationGroupTitle {
    std::string heading;
    std::string outline;
};

// One table of the panel-wide calculation lines of a group (lines of a
// layer belong to the course tables), under the group's heading. A group
// without a line for the panel and pass writes nothing, heading included;
// returns whether anything was written.
bool WriteEquationTable(TPDFReport& rep, TWallPanel& panel, EEquationGroup group, bool seismic,
                        const TEquationGroupTitle& title);

// The per-course (or per-layer) calculation lines of a group, four
// equations a table, one row per layer (or course), each line of the pass
// on the row of its own layer; like WriteEquationTable it writes nothing
// for a group without a line. A line recorded twice for one layer with
// different values has no row to go on and raises TKeltoException.
bool WriteCourseEquationTable(TPDFReport& rep, TWallPanel& panel, EEquationGroup group, bool seismic,
                              const TEquationGroupTitle& title);

}  // namespace kelto::report
