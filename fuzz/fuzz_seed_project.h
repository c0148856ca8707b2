#pragma once
// The project of the seed corpus: a wall with a facing unit and a panel
// type, a product, stations, a marker and a panel with courses and layers,
// and a second wall without a facing unit. Its identifier is fixed, so the
// fuzzer can store the same project first and the seed meets the branch of
// a project already stored (identifiers renewed, both load modes).

#include <memory>
#include <string>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto::fuzz {

inline constexpr const char* kSeedProjectOID = "{5EED0000-0000-4000-8000-000000000001}";

inline std::unique_ptr<TProject> SeedProject() {
    auto prj = std::make_unique<TProject>();
    prj->SetOID(kSeedProjectOID);
    prj->SetName("Seed");
    prj->SetClient("Seed client");
    TRevision* rev = prj->Revisions().Add(std::make_unique<TRevision>(prj.get()));
    rev->SetOID(NewID());
    rev->SetRevision(1);
    prj->SetActiveRevision(rev);
    TWall* wall = rev->Walls().Add(std::make_unique<TWall>(rev));
    wall->SetOID(NewID());
    auto unit = std::make_unique<TWallSRWUnit>();
    unit->SetOID(NewID());
    unit->SetHeight(0.2);
    unit->WallSRWPanels().Add(std::make_unique<TWallSRWPanel>(unit.get()))->SetOID(NewID());
    wall->SetWallSRWUnit(std::move(unit));
    auto* wr = wall->WallReinforcements().Add(std::make_unique<TWallReinforcement>(wall));
    wr->SetOID(NewID());
    for (int i = 0; i < 2; ++i) {
        TStation* s = wall->AddStation();
        s->SetOID(NewID());
        s->SetOrigin(i * 5.0);
        s->SetTop(100.0);
        s->SetBottom(98.0);
    }
    TMarker* marker = wall->AddMarker();
    marker->SetOID(NewID());
    marker->SetNote("a\nb");
    auto* panel = wall->WallPanels().Add(std::make_unique<TWallPanel>());
    panel->SetOID(NewID());
    for (int c = 0; c < 3; ++c) {
        TCourse* course = panel->Courses().Add(std::make_unique<TCourse>());
        course->SetOID(NewID());
        course->SetCourse(c + 1);
    }
    auto* layer = panel->Layers().Add(std::make_unique<TLayer>());
    layer->SetOID(NewID());
    layer->SetCourse(2);
    layer->SetWallReinforcement(wr);
    TWall* bare = rev->Walls().Add(std::make_unique<TWall>(rev));
    bare->SetOID(NewID());
    bare->SetTitle("Bare");
    return prj;
}

} // namespace kelto::fuzz
