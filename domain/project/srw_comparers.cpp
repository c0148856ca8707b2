/*
 * Provides three-way comparers that return -1, 0 or 1 for stations, analysis and stability
 * results, calculation lines and wall criteria, together with helpers that sort result and
 * criteria lists with them. A result or criterion without a criteria object compares as having an
 * empty category, term and description, so it sorts ahead of any named one. The sort helpers order
 * the list by one comparer and then move a leading run of empirical entries to the back.
 * SortLowestResults can also keep only the first, and so lowest, result of each criterion.
 */
#include "domain/project/srw_comparers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace kelto {

namespace {

int CompareText(std::string_view a, std::string_view b) {
    // char_traits<char>::compare orders by unsigned byte value.
    const int c = a.compare(b);
    // Reduced to -1, 0 or 1, because compare may return any negative or positive value.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareInt(std::int32_t a, std::int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// A NaN sorts before every number, so that a failed computation heads a
// list ordered from the lowest value and the order stays a strict one.
int CompareNumber(double a, double b) {
    const bool nanA = std::isnan(a);
    const bool nanB = std::isnan(b);
    // For example, NaN against 1 gives -1, 1 against NaN gives 1, and two NaNs compare equal.
    if (nanA || nanB) return nanA == nanB ? 0 : (nanA ? -1 : 1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

const TCriteria* CriteriaOf(const TBaseWallCriteria* wc) { return wc ? wc->Criteria().get() : nullptr; }

const TCriteria* CriteriaOf(const TBaseAnalysisResult& r) { return CriteriaOf(r.WallCriteria().get()); }

// A static object, so the returned reference stays valid after the call.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

const std::string& Category(const TCriteria* c) { return c ? c->Category() : Empty(); }
const std::string& Term(const TCriteria* c) { return c ? c->Term() : Empty(); }
const std::string& Description(const TCriteria* c) { return c ? c->Description() : Empty(); }
bool IsEmpirical(const TCriteria* c) { return c && c->CriteriaType() == ctEmpirical; }

// Category, then term, of the results' criteria.
int CompareCategoryTerm(const TBaseAnalysisResult& left, const TBaseAnalysisResult& right) {
    const TCriteria* l = CriteriaOf(left);
    const TCriteria* r = CriteriaOf(right);
    if (int c = CompareText(Category(l), Category(r))) return c;
    return CompareText(Term(l), Term(r));
}

// Moves the leading run of empirical elements behind the rest, unless the
// list ends with an empirical element; empirical elements further in stay.
template <class List, class Empirical>
void MoveEmpiricalLast(List& list, Empirical empirical) {
    // For example, [E,E,A,B] becomes [A,B,E,E]. [E,A,E] is left alone because it ends with an
    // empirical entry, and [A,E,B] is unchanged because its leading run is empty.
    if (list.empty() || empirical(list.back())) return;
    const auto run = std::find_if_not(list.begin(), list.end(), empirical);
    std::rotate(list.begin(), run, list.end());
}

bool ResultIsEmpirical(const TAnalysisResult* r) { return IsEmpirical(CriteriaOf(*r)); }

} // namespace

int TStationComparer::Compare(const TBaseStation& left, const TBaseStation& right) const {
    return CompareNumber(left.Origin(), right.Origin());
}

int TFSByLowestComparer::Compare(const TBaseAnalysisResult& left, const TBaseAnalysisResult& right) const {
    return CompareNumber(left.TestResult(), right.TestResult());
}

int TStabilityByLowestComparer::Compare(const TBaseStabilityResult& left, const TBaseStabilityResult& right) const {
    return CompareNumber(left.TestResult(), right.TestResult());
}

int TFSByCatFSComparer::Compare(const TBaseAnalysisResult& left, const TBaseAnalysisResult& right) const {
    if (int c = CompareCategoryTerm(left, right)) return c;
    // Ties after category and term are broken by radius point, then layer, then course.
    if (int c = CompareInt(left.ICSRadiusPoint(), right.ICSRadiusPoint())) return c;
    if (int c = CompareInt(left.LayerNumber(), right.LayerNumber())) return c;
    return CompareInt(left.CourseNumber(), right.CourseNumber());
}

int TFSByFSResultComparer::Compare(const TBaseAnalysisResult& left, const TBaseAnalysisResult& right) const {
    if (int c = CompareCategoryTerm(left, right)) return c;
    return CompareNumber(left.TestResult(), right.TestResult());
}

int TFSByFSComparer::Compare(const TBaseAnalysisResult& left, const TBaseAnalysisResult& right) const {
    if (int c = CompareCategoryTerm(left, right)) return c;
    if (int c = CompareInt(left.LayerNumber(), right.LayerNumber())) return c;
    return CompareInt(left.CourseNumber(), right.CourseNumber());
}

int TFSByLayerCourseComparer::Compare(const TBaseAnalysisResult& left, const TBaseAnalysisResult& right) const {
    if (int c = CompareInt(left.LayerNumber(), right.LayerNumber())) return c;
    if (int c = CompareInt(left.CourseNumber(), right.CourseNumber())) return c;
    // Orders by the term only, so two results in the same layer and course with equal terms from
    // different categories compare equal.
    return CompareText(Term(CriteriaOf(left)), Term(CriteriaOf(right)));
}

int TCalcComparer::Compare(const TBaseCalcDetail& left, const TBaseCalcDetail& right) const {
    if (int c = CompareInt(left.LayerNumber(), right.LayerNumber())) return c;
    if (int c = CompareInt(left.CourseNumber(), right.CourseNumber())) return c;
    return CompareInt(left.EqNumber(), right.EqNumber());
}

int TWallCriteriaComparer::Compare(const TBaseWallCriteria& left, const TBaseWallCriteria& right) const {
    const TCriteria* l = CriteriaOf(&left);
    const TCriteria* r = CriteriaOf(&right);
    if (int c = CompareText(Category(l), Category(r))) return c;
    return CompareText(Description(l), Description(r));
}

void SortLowestResults(TAnalysisResultList& results, std::vector<TAnalysisResult*>& out, bool onePerCriterion) {
    out.clear();
    // Sorts the owning list in place by category, term and then test result, so the first result
    // met for each criterion is its lowest.
    results.Sort(TFSByFSResultComparer());
    std::vector<std::string> seen;
    for (const auto& result : results) {
        const TWallCriteria* wc = result->WallCriteria().get();
        // Results without wall criteria all share the empty id, so with onePerCriterion only the
        // first of them is kept.
        const std::string& id = wc ? wc->CriteriaRef() : Empty();
        // A linear search of the ids seen so far.
        if (onePerCriterion && std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        out.push_back(result.get());
        seen.push_back(id);
    }
    MoveEmpiricalLast(out, ResultIsEmpirical);
}

void SortResultsByLayer(TAnalysisResultList& results, std::vector<TAnalysisResult*>& out) {
    out.clear();
    // The owning list itself is reordered by category, term, layer and course.
    results.Sort(TFSByFSComparer());
    for (const auto& result : results) out.push_back(result.get());
    MoveEmpiricalLast(out, ResultIsEmpirical);
}

void SortWallCriteria(TWallCriteriaList& criteria) {
    const TWallCriteriaComparer comparer;
    // A stable sort, so criteria with equal category and description keep their earlier order.
    std::stable_sort(criteria.begin(), criteria.end(),
                     [&comparer](const auto& a, const auto& b) { return comparer.Compare(*a, *b) < 0; });
    // Empirical criteria are recognised through their criteria type. An entry without criteria
    // never counts as empirical.
    MoveEmpiricalLast(criteria,
                      [](const std::shared_ptr<TWallCriteria>& wc) { return IsEmpirical(CriteriaOf(wc.get())); });
}

} // namespace kelto
