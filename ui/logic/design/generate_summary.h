#pragma once
// What Generate tells the user once it has worked through its panels: the
// panels it could not lay out (with the engine's refusal or the checks no
// layout could meet), the panels it laid out that still fail (with those
// checks and their values), and the panels it laid out.

#include <string>
#include <vector>

namespace kelto {
class TBaseGlossary;
class TWallPanel;
} // namespace kelto

namespace kelto::ui {

// How a panel came out of Generate.
enum class TGenerateResult {
    // Laid out, and the layout passes.
    LaidOut,
    // Laid out, but the layout the engine left still fails a check.
    StillFails,
    // No layout: the engine refused the panel or placed no layer.
    NotLaidOut,
};

// One panel of a Generate run.
struct TGenerateOutcome {
    // The panel's number in the list, from 1.
    int Panel = 0;
    TGenerateResult Result = TGenerateResult::NotLaidOut;
    // Why it did not pass: the failed checks, or the engine's refusal.
    std::string Reason;
    // The reason names checks a layout could not meet (not a refusal).
    bool ChecksNamed = false;
};

// The failed checks of a panel, one per criterion with its lowest value,
// as "Internal Bulging (CDRbulg) 0.00 at layer 1, required >= 1.00"; at most two,
// then how many more. A bulging check also names the facing unit's shear
// capacity and angle it rests on. Empty when no check failed. glossary:
// the design-code engine's (null: no bulging note).
std::string FailedChecksText(TWallPanel& panel, const TBaseGlossary* glossary);

// The text of the closing box; empty when every panel was laid out and
// passes. Panels that came out alike for the same reason share a line;
// past four lines the rest are only numbered, so a long wall's box still
// fits the screen.
std::string GenerateSummaryText(const std::vector<TGenerateOutcome>& outcomes);

// "panel 2", "panels 1 and 3", "panels 1, 3 and 4", "panels 1-4 and 6".
std::string PanelNumbersText(const std::vector<int>& numbers);

} // namespace kelto::ui
