#pragma once
// The criteria maintenance dialog's decisions: which criteria each grid
// lists, how values are shown and edited, and restoring defaults.

#include <optional>
#include <string>
#include <vector>

#include "domain/catalogue/criteria.h"
#include "domain/catalogue/standard.h"
#include "ui/logic/criteria/criteria_editor.h"

namespace kelto::ui {

// Rows of the four grids for one analysis type; the seismic flags choose
// the static or seismic rows of the factors and load-and-resistance grids.
struct TCriteriaRows {
    std::vector<TCriteria*> Grid[kCriteriaGridCount];
};
TCriteriaRows CriteriaRows(const TStandard& standard, int analysisType, bool factorsSeismic, bool lrSeismic);

// "Capacity Demand Ratios" and the load-and-resistance tab for the codes
// that use factored design, "Factors of Safety" and no such tab otherwise.
bool UsesLRFactors(const std::string& code);
std::string SecondTabName(const std::string& code);

// A value as the grid shows it (display units, the criterion's decimals,
// group separators) and as its editor starts (no group separators).
std::string ShownValue(const TCriteria& c, double value);
std::string EditValue(const TCriteria& c, double value);

// Sets the used value from the cell's text: empty is 0, a number is read
// from display units; on the empirical grid the same term under the other
// analysis types follows. False (nothing changed) for text that is no number
// or a value outside the criterion's range.
bool SetUsedFromText(const TStandard& standard, TCriteria& c, const std::string& text, bool empirical);
// Why the cell's text cannot be the used value, naming the row and its
// range (text that is no number among it); nothing when it can.
std::optional<std::string> UsedTextRefusal(const TCriteria& c, const std::string& text);
// Used := value, the empirical grid's same term under the other analysis
// types following.
void SetUsed(const TStandard& standard, TCriteria& c, double value, bool empirical);

// Used := default for every criterion of the analysis type.
void RestoreDefaults(const TStandard& standard, int analysisType);

} // namespace kelto::ui
