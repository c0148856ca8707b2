#pragma once
// Panel Details: per chosen panel, cross-sections, factors of safety, detailed calculations
// and compound stability drawings (rsCrossDetail .. rsSeismicICS).
// Each section tests its own options and writes nothing when none is chosen.

#include "analysis/base_glossary.h"

namespace kelto {
class TWallPanel;
}

namespace kelto::report {

class TPDFReport;

void WritePanelDetails(TPDFReport& rep);

// One table of the panel-wide calculation lines of a group (lines of a
// layer belong to the course tables). Rendered also when it takes no line.
void WriteEquationTable(TPDFReport& rep, TWallPanel& panel, EEquationGroup group, bool seismic);

// The per-course (or per-layer) calculation lines of a group, four
// equations a table; writes nothing when the group has no equation for
// this kind of panel and pass.
void WriteCourseEquationTable(TPDFReport& rep, TWallPanel& panel, EEquationGroup group, bool seismic);

}  // namespace kelto::report
