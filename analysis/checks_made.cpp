#include "analysis/checks_made.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "domain/catalogue/criteria.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto {

namespace {

bool Among(const std::string& term, std::initializer_list<std::string_view> terms) {
    return std::find(terms.begin(), terms.end(), term) != terms.end();
}

} // namespace

bool MakesCheck(const std::string& code, const TCriteria& c, const TWall& wall) {
    const TWallSRWUnit* unit = wall.WallSRWUnit();
    const bool blocks = unit && unit->UnitType() == utBlock;
    const std::string& term = c.Term();
    // The checks each engine makes behind blocks alone (static and seismic,
    // both load combinations of BS 8006).
    bool blockOnly = false;
    if (code == "NCMA3") {
        blockOnly = Among(term, {"FScs", "FScsseismic", "FSct", "FSctseismic"});
    } else if (code == "AASHTO") {
        // Registered, but checked by no analysis: facing shear (and the
        // conventional joint shear of the same term) and the ultimate
        // seismic connection strength.
        if (Among(term, {"CDRsc", "CDRscseismic", "CDRcsultseismic"})) return false;
        blockOnly = Among(term, {"CDRcs", "CDRcsseismic", "CDRct", "CDRctseismic"});
    } else if (code == "BS8006") {
        blockOnly = Among(term, {"CDRcsA", "CDRcsB", "CDRcsAseis", "CDRcsBseis", "CDRctA", "CDRctB"});
    } else if (code == "AS4678") {
        blockOnly = term == "CDRconn";
    }
    return blocks || !blockOnly;
}

} // namespace kelto
