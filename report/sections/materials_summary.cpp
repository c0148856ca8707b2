#include "report/sections/materials_summary.h"

#include "domain/project/course.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "report/writer/pdf_report.h"

namespace kelto::report {

void WriteMaterialsSummary(TPDFReport& rep) { (void)rep; }

void CountPanelTypes(TPDFReport& rep) {
    rep.SRWPanelDict.clear();
    (void)rep;
}

}  // namespace kelto::report
