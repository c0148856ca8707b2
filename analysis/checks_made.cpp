#include "analysis/checks_made.h"

#include "analysis/aashto/aashto2010.h"
#include "analysis/as4678/as4678_analysis.h"
#include "analysis/bs8006/bs8006_analysis.h"
#include "analysis/ncma/ncma3.h"
#include "analysis/standard_registration.h"
#include "domain/catalogue/criteria.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto {

namespace {

bool Has(EMadeWhen made, EMadeWhen condition) { return (made & condition) != 0; }

const TCriteriaRegistration* RowOf(const std::string& code, const TCriteria& c) {
    const TStandardRegistration* reg = RegistrationOf(code);
    return reg ? FindRegistration(*reg, static_cast<EAnalysisType>(c.AnalysisType()), c.Category(), c.Term()) : nullptr;
}

// The conditions a wall decides, the engines' own tests: the facing unit's
// type, the short-term switch, and the product BS 8006 slides the base on
// (the last one marked for the base).
bool WallConditionsHold(EMadeWhen made, const TWall& wall) {
    if (Has(made, mkBlockFacing)) {
        const TWallSRWUnit* unit = wall.WallSRWUnit();
        if (!unit || unit->UnitType() != utBlock) return false;
    }
    if (Has(made, mkShortTerm) && !wall.BSShortterm()) return false;
    if (Has(made, mkBaseGrid)) {
        double slidingCoeff = 0;
        for (const auto& rein : wall.WallReinforcements())
            if (rein->bsUseAtBase()) slidingCoeff = rein->SlidingCoeff();
        if (slidingCoeff == 0) return false;
    }
    return true;
}

// What the panel decides: the analysis its layers choose (reinforced with
// layers, conventional without, common rows either way) and the row's
// conditions on the panel itself.
bool MadeOnPanel(const TCriteriaRegistration& row, const TWallPanel& panel) {
    const bool layers = !panel.Layers().empty();
    if (row.AnalysisType == atConventional && layers) return false;
    if (row.AnalysisType == atReinforced && !layers) return false;
    if (Has(row.Made, mkPlainColumn) && panel.UseConcreteRein()) return false;
    if (Has(row.Made, mkBarrierImpact) && !panel.IncludeBarrierImpact()) return false;
    if (Has(row.Made, mkTwoLayers) && panel.Layers().size() < 2) return false;
    return true;
}

// What the row's seismic flag and wall conditions leave open; the panel's
// part is MadeOnPanel's.
bool MadeOnWall(const TCriteriaRegistration& row, const TWall& wall) {
    if (Has(row.Made, mkNever)) return false;
    if (row.Seismic && !wall.IncludeSeismic()) return false;
    return WallConditionsHold(row.Made, wall);
}

} // namespace

const TStandardRegistration* RegistrationOf(std::string_view code) {
    if (code == "NCMA3") return &TNCMA3Analysis::StandardTable();
    if (code == "AASHTO") return &AASHTORegistration();
    if (code == "BS8006") return &BS8006Registration();
    if (code == "AS4678") return &AS4678Registration();
    return nullptr;
}

bool MakesCheck(const std::string& code, const TCriteria& c, const TWallPanel& panel) {
    const TCriteriaRegistration* row = RowOf(code, c);
    if (!row) return true;
    const TWall* wall = panel.Wall();
    if (wall && !MadeOnWall(*row, *wall)) return false;
    return MadeOnPanel(*row, panel);
}

bool MakesCheck(const std::string& code, const TCriteria& c, const TWall& wall) {
    const TCriteriaRegistration* row = RowOf(code, c);
    if (!row) return true;
    if (!MadeOnWall(*row, wall)) return false;
    if (wall.WallPanels().empty()) return true;
    for (const auto& panel : wall.WallPanels())
        if (MadeOnPanel(*row, *panel)) return true;
    return false;
}

} // namespace kelto
