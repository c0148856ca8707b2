#pragma once
// The project the report tests write about: "Quay", no. 17, under an NCMA
// 3rd edition standard record, one revision holding wall "North" with a
// facing unit 0.2 m high and 0.3 m deep.

#include <memory>
#include <string>

#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto::test {

inline void LinkReportProject(TStandard& standard, TProject& project, TRevision& revision, TWall& wall,
                              const std::string& designer, int revisionNumber, double unitWidth) {
    standard.SetCode("NCMA3");
    project.SetName("Quay");
    project.SetNumber(17);
    project.SetDesigner(designer);
    project.SetStandard(&standard);
    revision.SetRevision(revisionNumber);
    revision.SetProject(&project);
    wall.SetTitle("North");
    wall.SetRevision(&revision);
    auto unit = std::make_unique<TWallSRWUnit>();
    unit->SetHeight(0.2);
    unit->SetWidth(unitWidth);
    unit->SetDepth(0.3);
    wall.SetWallSRWUnit(std::move(unit));
}

// Three panels of 2 m side by side, 1 m high.
inline void AddThreePanels(TWall& wall) {
    for (int i = 0; i < 3; ++i) {
        TWallPanel* p = wall.AddPanel();
        p->SetLeftSide(i * 2.0);
        p->SetRightSide(i * 2.0 + 2);
        p->SetTop(1.0);
    }
}

} // namespace kelto::test
