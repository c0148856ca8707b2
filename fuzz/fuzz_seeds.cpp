// Writes the seed corpus: the seed project's file, a block definition file
// of a unit, a product and their connection, and a station import text.
// Usage: fuzz_seeds <project folder> <bdf folder> <station folder>

#include <fstream>
#include <iostream>
#include <string>

#include "domain/catalogue/connection.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "exchange/xml/kelto_xml.h"
#include "fuzz/fuzz_seed_project.h"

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
    if (argc < 4) {
        std::cerr << "usage: fuzz_seeds <project folder> <bdf folder> <station folder>\n";
        return 2;
    }
    const std::unique_ptr<TProject> prj = fuzz::SeedProject();
    TKeltoXML xml;
    xml.SaveProject(*prj);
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

    // Every kind of line: stations with and without tops, "TBD", crest and
    // toe fields, quotes, a marker, tabs and a blank line.
    std::ofstream(std::string(argv[3]) + "/seed.txt", std::ios::binary)
        << "0,100,90,2,104,1,89\r\n5,TBD,91\n'10','',92\n15,,\n20,110,TBD,,,3,85\n\n25,\"Gate, north\"\n"
           "30\t112\t93\t1\t45\n40,115,95\n";
    return 0;
}
