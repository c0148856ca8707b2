#pragma once
// The decisions of the design criteria page: which of a wall's criteria
// each grid shows for an analysis type, their cell texts, the captions and
// note by standard, and taking a used value the user typed.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "domain/project/wall_criteria.h"
#include "ui/logic/wall_pages/user_messages.h"

namespace kelto {
class TBaseCriteria;
class TStandard;
class TWall;
} // namespace kelto

namespace kelto::ui {

enum TCriteriaGrid : int { cgEmpirical = 0, cgFactors = 1, cgLoadResistance = 2, cgInputs = 3 };
inline constexpr int kCriteriaGridCount = 4;

// The note of the standard of code.
std::string CriteriaNote(std::string_view code);
// The caption of the third tab: "Factors of Safety" for NCMA projects,
// "Capacity Demand Ratios" otherwise.
std::string FactorsCaption(std::string_view code);
// The load and resistance tab shows for every code but NCMA.
bool ShowsLoadResistance(std::string_view code);

// Header texts of a grid; UsedColumn is where the used value stands.
const std::vector<std::string>& CriteriaHeaders(TCriteriaGrid grid);
int UsedColumn(TCriteriaGrid grid);

// The refusal of a used value typed as text that is no number ("abc",
// "1,5" where the decimal point is a point): it says so, then the row's range.
std::string NotANumberRefusal(const TBaseCriteria& criteria, std::string_view text);

struct TCriteriaRow {
    std::shared_ptr<TWallCriteria> WallCriteria;
    std::vector<std::string> Cells;
    // What the used value's field says of the stored value, which the
    // analysis refuses (from an older file); nothing when it is sound.
    std::optional<std::string> Refusal;
};

class TCriteriaEditor {
public:
    // Takes the wall's criteria into the four lists, in the wall's order.
    // A wall whose project has no standard has no analysis types.
    void Load(TWall* wall);
    void Forget();

    TWall* Wall() const { return FWall; }
    TStandard* Standard() const { return FStandard; }
    // Code and description of each analysis type of the standard, in order.
    const std::vector<std::pair<int, std::string>>& AnalysisTypes() const { return FAnalysisTypes; }

    // The rows of grid for the analysis type of code atype; seismic picks
    // the static or seismic factors (the inputs ignore it).
    std::vector<TCriteriaRow> Rows(TCriteriaGrid grid, int atype, bool seismic) const;

    // Takes text typed over shown, the used value shown for row. Empty text
    // and text equal to shown change nothing; text that is no number, or a
    // value outside the criterion's range, is refused with a box. A changed value is stored (an empirical check
    // takes it under every analysis type) and the wall's panel results are
    // cleared. False when refused.
    bool SetUsed(TCriteriaGrid grid, const std::shared_ptr<TWallCriteria>& row, std::string_view text,
                 std::string_view shown);

    // Where refusals go.
    TUserMessages Messages;

    // Stores the wall's criteria.
    bool Save(TWall* wall);

private:
    TWall* FWall = nullptr;
    TStandard* FStandard = nullptr;
    std::vector<std::pair<int, std::string>> FAnalysisTypes;
    TWallCriteriaList FLists[kCriteriaGridCount];
};

} // namespace kelto::ui
