// Writes the seed corpus of the readers whose inputs the core can make.
// Usage: fuzz_seeds <project folder> <bdf folder> <station folder>

#include "fuzz/fuzz_seeds.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "domain/catalogue/connection.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "exchange/xml/kelto_xml.h"
#include "fuzz/fuzz_seed_project.h"

namespace kelto::fuzz {

namespace {

// Encodes each group of up to three bytes as one 24-bit value split into four 6-bit letters. Bytes
// missing from the last group count as zero, and their letters become '='. For example, "M" (0x4D)
// gives 0x4D0000, which is "TQ==".
std::string Base64(const std::string& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned v = 0;
        for (std::size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // A group of n bytes fills n+1 letters. Only the remaining places are padding.
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// Sets the text of every field whose name matches. A name that no field has changes nothing.
void SetColumn(TLmDomain& obj, const char* name, const std::string& text) {
    TFieldList fields;
    obj.GetFieldList(fields);
    for (TIOField* f : fields)
        if (std::string(f->Name()) == name) f->SetText(text);
}

} // namespace

// Fails with 2 unless exactly three folders are given. Missing folders are created. The files then
// go into them in order: the project, then the block definition, then the stations.
int WriteSeeds(const std::vector<std::string>& folders) {
    if (folders.size() != 3) {
        std::cerr << "usage: fuzz_seeds <project folder> <bdf folder> <station folder>\n";
        return 2;
    }
    for (const std::string& folder : folders) std::filesystem::create_directories(folder);
    const std::unique_ptr<TProject> prj = SeedProject();
    TKeltoXML xml;
    xml.SaveProject(*prj);
    xml.Save(folders[0] + "/seed.klt");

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
    // The connection's two reference columns name the unit and the product written beside it in
    // the same file.
    SetColumn(*c, "SRWUnitRef", u->OID());
    SetColumn(*c, "ReinforcementRef", r->OID());
    bdf.WriteList<TSRWUnit>(bdf.Root(), units);
    bdf.WriteList<TReinforcement>(bdf.Root(), reins);
    bdf.WriteList<TConnection>(bdf.Root(), conns);
    // The file on disk holds the base64 of the XML text, not the XML itself.
    std::ofstream(folders[1] + "/seed.bdf", std::ios::binary) << Base64(bdf.SaveToString());

    // Every kind of line: stations with and without tops, "TBD", crest and
    // toe fields, quotes, a marker, tabs and a blank line.
    std::ofstream(folders[2] + "/seed.txt", std::ios::binary)
        << "0,100,90,2,104,1,89\r\n5,TBD,91\n'10','',92\n15,,\n20,110,TBD,,,3,85\n\n25,\"Gate, north\"\n"
           "30\t112\t93\t1\t45\n40,115,95\n";
    return 0;
}

} // namespace kelto::fuzz

#ifndef KELTO_FUZZ_REPLAY
// Under KELTO_FUZZ_REPLAY this main is left out, and the replay program reaches WriteSeeds through
// --seeds.
int main(int argc, char** argv) { return kelto::fuzz::WriteSeeds(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
