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
#include "domain/project/layer.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/support/example_products.h"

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

// The report refuses a panel whose stored inputs the engines refuse,
// whatever results it holds. Fills in what a test's wall leaves out and
// the engines require, without touching what it set: a unit of some
// 20 kN/m³, the four soils, and a product for each layer that has none.
inline void MakeSoundForTheEngines(TWall& wall) {
    TWallSRWUnit* unit = wall.WallSRWUnit();
    if (unit && unit->Weight() == 0) unit->SetMass(20 * unit->Width() * unit->Height() * unit->Depth() * 1000 / 9.8);
    for (const char* use : {"REINFORCED", "RETAINED", "FOUNDATION", "BASE"}) {
        bool held = false;
        for (const auto& soil : wall.WallSoils()) held = held || soil->UseType() == use;
        if (held) continue;
        auto soil = std::make_unique<TWallSoil>();
        soil->SetUseType(use);
        soil->SetUnitWeight(19);
        soil->SetFrictionAngle(30);
        soil->SetFrictionFactor(1);
        wall.WallSoils().Add(std::move(soil));
    }
    TWallReinforcement* product = nullptr;
    for (const auto& panel : wall.WallPanels())
        for (const auto& layer : panel->Layers())
            if (!layer->WallReinforcement()) {
                if (!product) {
                    product = AddExampleGeogrid(wall, 40);
                    // Read as a factor of at least 1 (RFid) or as a share of 1
                    // (AS 4678's phi ri): 1 is both.
                    product->SetInstallDamage(1);
                }
                layer->SetWallReinforcement(product);
            }
}

} // namespace kelto::test
