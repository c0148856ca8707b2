#pragma once
// The GSlope input file of one wall panel: heading, soil types, the region
// boundaries of the panel's section, fixed settings and the layers with
// their strengths.

#include <string>

#include "exchange/slope/slope_text.h"

namespace kelto {

class TWall;
class TWallPanel;

class TGSlope {
public:
    // decimalSeparator: the user's, which every formatted number takes.
    explicit TGSlope(std::string decimalSeparator = ".");

    // Checks the panel (TKeltoWarning, nothing written), builds the file and
    // writes it to path, replacing a file there.
    void Execute(TWallPanel& panel, const std::string& path);
    // The file's bytes for the panel, as Execute writes them.
    std::string Build(TWallPanel& panel, const std::string& path);

private:
    std::string FSeparator;
};

} // namespace kelto
