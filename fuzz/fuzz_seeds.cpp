// Writes the seed corpus: a project file with a wall, a facing unit, a
// product, stations, a marker and a panel with courses and layers, and a
// block definition file of a unit, a product and their connection.
// Usage: fuzz_seeds <project folder> <bdf folder>

#include <fstream>
#include <iostream>
#include <string>

#include "domain/catalogue/connection.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "exchange/xml/kelto_xml.h"

using namespace kelto;

namespace {

std::string Base64(const std::string& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned v = 0;
        for (std::size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

void SetColumn(TLmDomain& obj, const char* name, const std::string& text) {
    TFieldList fields;
    obj.GetFieldList(fields);
    for (TIOField* f : fields)
        if (std::string(f->Name()) == name) f->SetText(text);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: fuzz_seeds <project folder> <bdf folder>\n";
        return 2;
    }
    TProject prj;
    prj.SetOID(NewID());
    prj.SetName("Seed");
    TRevision* rev = prj.Revisions().Add(std::make_unique<TRevision>(&prj));
    rev->SetOID(NewID());
    rev->SetRevision(1);
    prj.SetActiveRevision(rev);
    TWall* wall = rev->Walls().Add(std::make_unique<TWall>(rev));
    wall->SetOID(NewID());
    auto unit = std::make_unique<TWallSRWUnit>();
    unit->SetHeight(0.2);
    wall->SetWallSRWUnit(std::move(unit));
    auto* wr = wall->WallReinforcements().Add(std::make_unique<TWallReinforcement>(wall));
    wr->SetOID(NewID());
    for (int i = 0; i < 2; ++i) wall->Stations().Add(std::make_unique<TStation>())->SetOrigin(i * 5.0);
    wall->Markers().Add(std::make_unique<TMarker>())->SetNote("a\nb");
    auto* panel = wall->WallPanels().Add(std::make_unique<TWallPanel>());
    panel->SetOID(NewID());
    for (int c = 0; c < 3; ++c) panel->Courses().Add(std::make_unique<TCourse>())->SetCourse(c + 1);
    auto* layer = panel->Layers().Add(std::make_unique<TLayer>());
    layer->SetCourse(2);
    layer->SetWallReinforcement(wr);
    TKeltoXML xml;
    xml.SaveProject(prj);
    xml.Save(std::string(argv[1]) + "/seed.klt");

    TIOXml bdf("bdf");
    bdf.Root().append_child("Supplier").text().set("Seed");
    TObjectList<TSRWUnit> units;
    auto* u = units.Add(std::make_unique<TSRWUnit>());
    u->SetOID(NewID());
    TObjectList<TReinforcement> reins;
    auto* r = reins.Add(std::make_unique<TReinforcement>());
    r->SetOID(NewID());
    TObjectList<TConnection> conns;
    auto* c = conns.Add(std::make_unique<TConnection>());
    c->SetOID(NewID());
    SetColumn(*c, "SRWUnitRef", u->OID());
    SetColumn(*c, "ReinforcementRef", r->OID());
    bdf.WriteList<TSRWUnit>(bdf.Root(), units);
    bdf.WriteList<TReinforcement>(bdf.Root(), reins);
    bdf.WriteList<TConnection>(bdf.Root(), conns);
    std::ofstream(std::string(argv[2]) + "/seed.bdf", std::ios::binary) << Base64(bdf.SaveToString());
    return 0;
}
