#pragma once
// Block definition files (".bdf"): a supplier's catalogue of facing units,
// reinforcements and connections, base64 text of an XML document, merged
// into the material library all or nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "domain/catalogue/connection.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/persistence/object_list.h"

namespace kelto {

// The bytes of standard-alphabet base64 text; blanks, tabs and line ends are
// skipped. Anything else, a length that is not a multiple of 4 or padding
// before the end raises TKeltoWarning naming the position.
std::string DecodeBase64(std::string_view text);

class TBDFImport {
public:
    static constexpr std::uintmax_t MaxFileBytes = 32u * 1024u * 1024u;

    // Reads the file and stores it; then the global facing unit and
    // reinforcement lists are reloaded. On any failure nothing is stored.
    void Import(const std::string& path);

    // The file's contents, after a read.
    const std::string& Vendor() const { return FVendor; }
    TObjectList<TSRWUnit>& SRWUnits() { return FSRWs; }
    TObjectList<TReinforcement>& Reinforcements() { return FReins; }
    TObjectList<TConnection>& Connections() { return FConns; }

    void ReadBDF(const std::string& path);
    void StoreImport();

private:
    TObjectList<TSRWUnit> FSRWs;
    TObjectList<TReinforcement> FReins;
    TObjectList<TConnection> FConns;
    std::string FVendor;
};

} // namespace kelto
