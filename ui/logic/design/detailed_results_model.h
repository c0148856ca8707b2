#pragma once
// What the detailed results dialog shows for one analysed panel, free of
// any toolkit: every design-code check, the calculation lines behind a
// selected check, the lowest ICS result of each course and, for one of
// them, the geometry and force sums of its critical circle.

#include <string>
#include <vector>

#include "ui/logic/design/analysis_controller.h"

namespace kelto {
class TBaseGlossary;
class TCalcDetail;
class TICS;
} // namespace kelto

namespace kelto::ui {

// One calculation line; a heading row carries only its caption.
struct TCalcRow {
    bool Heading = false;
    // A note read whole across the columns (Description only, which it
    // counts as): why the check has no value.
    bool Note = false;
    std::string Description;
    std::string Term;
    std::string Layer;
    std::string Course;
    std::string Value;
    std::string EqRef;
};

// Whether any calculation line (headings aside) has a description. Many
// glossary entries have none; a list without one shows no Description
// column, which would read as data missing from every line.
bool AnyDescription(const std::vector<TCalcRow>& rows);

struct TDetailRow {
    std::string Caption;
    std::string Value;
};

class TDetailedResultsModel {
public:
    // Initialises ics for the panel (its values then depend on the panel
    // alone); glossary is the current engine's, for the calculation lines.
    TDetailedResultsModel(TWallPanel& panel, TICS& ics, TBaseGlossary* glossary);

    TWallPanel& Panel() const { return FPanel; }
    bool Seismic() const { return FSeismic; }
    void SetSeismic(bool seismic) { FSeismic = seismic; }

    // Every check but the stability ones: static, or seismic together with
    // the non-seismic empirical checks.
    std::vector<TResultRow> ResultRows() const;
    // The calculation lines behind result (none: only the "General" group).
    std::vector<TCalcRow> CalcRows(const TAnalysisResult* result) const;
    // The panel's ICS results of the view, lowest first.
    std::vector<TICSRow> ICSRows() const;
    // The twelve values of the critical circle of an ICS result; none when
    // the result names no circle of the panel.
    std::vector<TDetailRow> ICSDetailRows(const TStabilityResult& result) const;

private:
    void AddCalcRow(std::vector<TCalcRow>& rows, const TCalcDetail& d) const;
    bool PassesView(bool seismic) const { return seismic == FSeismic; }

    TWallPanel& FPanel;
    TICS& FICS;
    TBaseGlossary* FGlossary;
    bool FSeismic = false;
};

} // namespace kelto::ui
