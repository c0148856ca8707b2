#pragma once
// The ReSSA input file of one wall panel: soils, region boundary points,
// reinforcement types and layers, seismic, surcharge and identification.

#include <string>

#include "exchange/slope/slope_text.h"

namespace kelto {

class TWallPanel;

class TRessa {
public:
    // decimalSeparator: the user's, which every formatted number takes.
    explicit TRessa(std::string decimalSeparator = ".");

    // Checks the panel (TKeltoWarning, nothing written), builds the file and
    // writes it to path, replacing a file there. Any number of reinforcement
    // types is written; ReSSA's limit is the caller's to check.
    void Execute(TWallPanel& panel, const std::string& path);
    // The file's bytes for the panel, as Execute writes them.
    std::string Build(TWallPanel& panel);

private:
    std::string FSeparator;
};

// The distinct reinforcement products of the panel's layers.
int ReinforcementTypeCount(const TWallPanel& panel);

} // namespace kelto
