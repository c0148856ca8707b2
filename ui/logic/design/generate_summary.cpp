#include "ui/logic/design/generate_summary.h"

#include <algorithm>
#include <cctype>

#include "analysis/base_glossary.h"
#include "domain/catalogue/criteria.h"
#include "domain/project/analysis_result.h"
#include "domain/project/srw_comparers.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"
#include "ui/logic/design/analysis_controller.h"

namespace kelto::ui {

namespace {

// More than this many failed checks of one panel are only counted.
constexpr std::size_t kChecksNamed = 2;
// The reasons of more panels than this are left to Full Output.
constexpr std::size_t kReasonsListed = 4;

std::string WithUnit(mcEnum kind, int decimals, double value) {
    const std::string label = MeasureUnitLabel(kind, false);
    const std::string text = FormatMeasure(kind, decimals, true, value);
    return label.empty() ? text : text + " " + label;
}

// A bulging check fails whatever the layout when the facing carries no
// shear: the inputs it rests on are what the engineer has to look at.
std::string BulgingInputs(const TWallPanel& panel) {
    const TWall* wall = panel.Wall();
    const TWallSRWUnit* unit = wall ? wall->WallSRWUnit() : nullptr;
    if (!unit) return {};
    return " (facing unit shear capacity " + WithUnit(mcper, 2, unit->ShearCapacity()) + ", shear angle " +
           WithUnit(mcdeg, 0, unit->ShearAngle()) + ")";
}

std::string CheckText(const TWallPanel& panel, const TAnalysisResult& r, const TCriteria& c,
                      const TBaseGlossary* glossary) {
    std::string text = c.Caption() + " (" + c.Term() + ") " + CheckValueText(r);
    // CheckValueText leaves a blank where a plain number has no unit.
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (r.LayerNumber() > 0) text += " at layer " + std::to_string(r.LayerNumber());
    if (r.CourseNumber() > 0)
        text += std::string(r.LayerNumber() > 0 ? ", course " : " at course ") + std::to_string(r.CourseNumber());
    if (const auto& wc = r.WallCriteria())
        text += ", required " + c.Operation() + " " + WithUnit(c.MeasureType(), c.Decimals(), wc->TestValue());
    if (glossary && glossary->TermInEqGroup(c.Category(), c.Term()) == esBulging) text += BulgingInputs(panel);
    return text;
}

// "panels 1-3" as the start of a line.
std::string Capitalised(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

} // namespace

std::string FailedChecksText(TWallPanel& panel, const TBaseGlossary* glossary) {
    // Sorted by category, term and value: the first failed result of each
    // criterion is its lowest.
    std::vector<TAnalysisResult*> sorted;
    SortLowestResults(panel.AnalysisResults(), sorted, false);
    std::vector<const TWallCriteria*> named;
    std::vector<std::string> checks;
    for (const TAnalysisResult* r : sorted) {
        const TWallCriteria* wc = r->WallCriteria().get();
        const TCriteria* c = wc ? wc->Criteria().get() : nullptr;
        if (r->Pass() || !c || std::find(named.begin(), named.end(), wc) != named.end()) continue;
        named.push_back(wc);
        checks.push_back(CheckText(panel, *r, *c, glossary));
    }
    std::string text;
    for (std::size_t i = 0; i < checks.size() && i < kChecksNamed; ++i) text += (i ? "; " : "") + checks[i];
    if (checks.size() > kChecksNamed) {
        const std::size_t more = checks.size() - kChecksNamed;
        text += "; and " + std::to_string(more) + (more == 1 ? " more check" : " more checks");
    }
    return text;
}

std::string PanelNumbersText(const std::vector<int>& numbers) {
    // Runs of three or more consecutive numbers read as "first-last".
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        if (j - i >= 2) {
            parts.push_back(std::to_string(numbers[i]) + "-" + std::to_string(numbers[j]));
            i = j + 1;
        } else {
            parts.push_back(std::to_string(numbers[i]));
            ++i;
        }
    }
    std::string text = numbers.size() == 1 ? "panel " : "panels ";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
        text += parts[i];
    }
    return text;
}

std::string GenerateSummaryText(const std::vector<TGenerateOutcome>& outcomes) {
    std::vector<int> notLaidOut, stillFail, laidOut;
    for (const TGenerateOutcome& o : outcomes) {
        switch (o.Result) {
        case TGenerateResult::LaidOut: laidOut.push_back(o.Panel); break;
        case TGenerateResult::StillFails: stillFail.push_back(o.Panel); break;
        case TGenerateResult::NotLaidOut: notLaidOut.push_back(o.Panel); break;
        }
    }
    if (notLaidOut.empty() && stillFail.empty()) return {};
    std::string text;
    if (!notLaidOut.empty()) text = "Generate could not lay out " + PanelNumbersText(notLaidOut) + ".";
    if (!stillFail.empty()) {
        // A panel left with a failing layout holds layers the user sees:
        // it was laid out, and the box says so.
        text += text.empty() ? "Generate laid out " : " It laid out ";
        text +=
            PanelNumbersText(stillFail) + (stillFail.size() == 1 ? ", but it still fails." : ", but they still fail.");
        if (!laidOut.empty())
            text += " " + Capitalised(PanelNumbersText(laidOut)) + (laidOut.size() == 1 ? " passes." : " pass.");
    } else if (!laidOut.empty()) {
        text += " It laid out " + PanelNumbersText(laidOut) + ".";
    }
    text += "\r\n";
    // Panels that came out alike for the same reason share one line; where
    // the box holds both kinds, each line says which it is.
    const bool bothKinds = !notLaidOut.empty() && !stillFail.empty();
    struct TReasonLine {
        TGenerateResult Result;
        std::string Reason;
        std::vector<int> Panels;
    };
    std::vector<TReasonLine> reasons;
    for (const TGenerateOutcome& o : outcomes) {
        if (o.Result == TGenerateResult::LaidOut) continue;
        auto it = std::find_if(reasons.begin(), reasons.end(),
                               [&](const TReasonLine& r) { return r.Result == o.Result && r.Reason == o.Reason; });
        if (it == reasons.end())
            reasons.push_back({o.Result, o.Reason, {o.Panel}});
        else
            it->Panels.push_back(o.Panel);
    }
    // A long wall could fill more than the screen: the first reasons stand
    // for the rest.
    std::vector<int> unlisted;
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        const TReasonLine& line = reasons[i];
        if (i >= kReasonsListed) {
            unlisted.insert(unlisted.end(), line.Panels.begin(), line.Panels.end());
            continue;
        }
        std::string who = Capitalised(PanelNumbersText(line.Panels));
        if (bothKinds) who += line.Result == TGenerateResult::StillFails ? ", laid out but failing" : ", not laid out";
        text += "\r\n" + who + ": " + line.Reason;
    }
    if (!unlisted.empty()) {
        std::sort(unlisted.begin(), unlisted.end());
        text += "\r\n" + Capitalised(PanelNumbersText(unlisted)) + ": not listed here.";
    }
    // A refusal says itself what to mend; failed checks are mended through
    // the inputs behind them.
    const bool checks = std::any_of(outcomes.begin(), outcomes.end(), [](const TGenerateOutcome& o) {
        return o.Result != TGenerateResult::LaidOut && o.ChecksNamed;
    });
    if (checks)
        text += "\r\n\r\nFull Output lists every check of a panel. Change the inputs behind the checks named, then "
                "Generate again.";
    else
        text += "\r\n\r\nMend what is named above, then Generate again.";
    return text;
}

} // namespace kelto::ui
