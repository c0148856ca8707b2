/*
 * Builds the rows of one panel's detailed results view: the design checks sorted by layer, the
 * calculation lines behind a chosen check grouped by equation group, and the figures of a
 * stability circle found by the ICS search. The constructor ties the model to a panel and
 * initializes the ICS engine with that panel's wall, so ICSDetailRows can later read circles from
 * the engine after setting its seismic mode and target. FSeismic decides which results and details
 * every row list includes. The glossary supplies term names and descriptions; when it is null,
 * CalcRows gives only the no-value note and the General heading.
 */
#include "ui/logic/design/detailed_results_model.h"

#include "analysis/base_glossary.h"
#include "domain/catalogue/criteria.h"
#include "domain/project/analysis_result.h"
#include "domain/project/calc_detail.h"
#include "domain/project/srw_comparers.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/support/check_value.h"
#include "domain/support/srw_const.h"
#include "engines/stability/ics.h"

namespace kelto::ui {

namespace {

// Null when the result carries no wall criteria, which CalcRows treats as a check with no equation
// group.
const TCriteria* CriterionOf(const TBaseAnalysisResult& r) {
    const auto& wc = r.WallCriteria();
    return wc ? wc->Criteria().get() : nullptr;
}

// The ICS search's FSTarget for the view: the panel's own target, or 1.4
// when the panel has none.
double ICSTarget(const TWallPanel& p, bool seismic) {
    const double t = seismic ? p.FSSeismic() : p.FSTarget();
    return t == 0 ? 1.4 : t;
}

TCalcRow CalcHeading(const std::string& caption) {
    TCalcRow r;
    r.Heading = true;
    r.Description = caption;
    return r;
}

} // namespace

// Heading rows never count, so a list holding only headings reports false.
bool AnyDescription(const std::vector<TCalcRow>& rows) {
    for (const TCalcRow& r : rows)
        if (!r.Heading && !r.Description.empty()) return true;
    return false;
}

// A panel without a wall throws before the ICS engine is touched, so a constructed model always
// has an initialized engine.
TDetailedResultsModel::TDetailedResultsModel(TWallPanel& panel, TICS& ics, TBaseGlossary* glossary)
    : FPanel(panel), FICS(ics), FGlossary(glossary) {
    TWall* wall = panel.Wall();
    if (!wall) throw TKeltoException("The panel belongs to no wall.");
    FICS.Initialize(*wall, panel);
}

// Stability checks are left out here because ICSRows lists them. In the seismic view, a result
// shows when it is seismic or its criterion is empirical; in the static view, only non-seismic
// results show.
std::vector<TResultRow> TDetailedResultsModel::ResultRows() const {
    std::vector<TAnalysisResult*> sorted;
    SortResultsByLayer(FPanel.AnalysisResults(), sorted);
    return CheckRows(sorted, [this](const TAnalysisResult& r, const TCriteria& c) {
        if (c.Category() == "Stability") return false;
        return FSeismic ? (r.Seismic() || c.CriteriaType() == ctEmpirical) : !r.Seismic();
    });
}

// Crack loads the equation's terms into the glossary's Term fields, which are read right after, so
// the two calls must stay together and in this order.
void TDetailedResultsModel::AddCalcRow(std::vector<TCalcRow>& rows, const TCalcDetail& d) const {
    FGlossary->Crack(d.EqNumber());
    const mcEnum kind = FGlossary->TermMsr;
    rows.push_back({.Heading = false,
                    .Description = FGlossary->TermDesc,
                    .Term = FGlossary->TermName,
                    .Layer = NumberOrBlank(d.LayerNumber()),
                    .Course = NumberOrBlank(d.CourseNumber()),
                    .Value = FormatResultValue(kind, 2, true, d.Value()) + " " + MeasureUnitLabel(kind, false),
                    .EqRef = FGlossary->TermEq});
}

// Rows come in a fixed order: the no-value note, then the check's equation group under one
// heading, then the General heading with the general equations. A detail joins the group when its
// course, layer, view and group match, and when its criteria reference, if it has one, equals the
// result's.
std::vector<TCalcRow> TDetailedResultsModel::CalcRows(const TAnalysisResult* result) const {
    std::vector<TCalcRow> rows;
    // A check without a value says why before the lines it has.
    if (result && !result->NoValueReason().empty()) {
        TCalcRow why;
        why.Note = true;
        why.Description = std::string(kNoValueText) + ": " + result->NoValueReason();
        rows.push_back(why);
    }
    if (FGlossary && result) {
        const TCriteria* c = CriterionOf(*result);
        const EEquationGroup group = c ? FGlossary->TermInEqGroup(c->Category(), c->Term()) : esEmpty;
        if (group != esEmpty) {
            // group is esEmpty unless c was found, and c exists only when WallCriteria does, so
            // WallCriteria is present here.
            const std::string& criteriaRef = result->WallCriteria()->CriteriaRef();
            bool first = true;
            for (const auto& d : FPanel.CalcDetails()) {
                if (d->CourseNumber() != result->CourseNumber() || d->LayerNumber() != result->LayerNumber()) continue;
                if (!PassesView(d->Seismic()) || !FGlossary->EqInSet(d->EqNumber(), group)) continue;
                if (!d->CriteriaRef().empty() && d->CriteriaRef() != criteriaRef) continue;
                // The group heading is added only once a matching detail is found, so a group with
                // no details shows no heading.
                if (first) {
                    rows.push_back(CalcHeading(std::string(EquationGroupHeading[group])));
                    first = false;
                }
                AddCalcRow(rows, *d);
            }
        }
    }
    // The General heading is always added, even when no general detail follows it or there is no
    // glossary.
    rows.push_back(CalcHeading("General"));
    if (FGlossary)
        for (const auto& d : FPanel.CalcDetails())
            if (PassesView(d->Seismic()) && FGlossary->EqInSet(d->EqNumber(), esGeneral)) AddCalcRow(rows, *d);
    return rows;
}

std::vector<TICSRow> TDetailedResultsModel::ICSRows() const { return StabilityRows(FPanel, FSeismic, true); }

// The engine is shared and changed here: its seismic mode and FSTarget are set before any circle
// is read, so the figures follow the current view. The stored points are 1-based; for example, an
// exit point of 0 yields no rows.
std::vector<TDetailRow> TDetailedResultsModel::ICSDetailRows(const TStabilityResult& result) const {
    FICS.SetSeismic(FSeismic);
    FICS.FSTarget = ICSTarget(FPanel, FSeismic);
    const int crs = result.ExitPoint();
    const int ep = result.EntryPoint();
    const int rp = result.RadiusPoint();
    // A course whose every circle stayed at the search's ceiling records no
    // circle (indexes 0); an index past the snapshot names none either.
    if (crs < 1 || crs > FICS.Courses() || ep < 1 || ep > FICS.EntryPoints() || rp < 1 || rp > FICS.RadiusPoints())
        return {};
    // Lengths are formatted as metres and forces as per-length values, both to two decimals.
    auto len = [](double v) { return FormatMeasure(mcmeter, 2, true, v); };
    auto force = [](double v) { return FormatMeasure(mcper, 2, true, v); };
    return {
        {"X0", len(FICS.X0(crs))},
        {"Y0", len(FICS.Y0(crs))},
        {"XEntry", len(FICS.Xentry(ep))},
        {"YEntry", len(FICS.Yentry(ep))},
        {"XCircle", len(FICS.XCircle(rp, ep, crs))},
        {"YCircle", len(FICS.YCircle(rp, ep, crs))},
        {"Radius Circle", len(FICS.RadiusCircle(rp, ep, crs))},
        {"Sum FS", force(FICS.SumFS(rp, ep, crs))},
        {"Sum FR", force(FICS.SumFR(rp, ep, crs))},
        {"Sum FGrid", force(FICS.SumFGrid(rp, ep, crs))},
        {"Facing Forces", force(FICS.FacingForces(rp, ep, crs))},
        {"Sum FDyn", force(FICS.SumDynFS(rp, ep, crs))},
    };
}

} // namespace kelto::ui
