#pragma once
// The orders in which stations, results, calculation lines and wall criteria
// are listed, and the sorts that put empirical criteria last.
//
// Texts compare byte for byte (as SQLite's BINARY collation does), numbers
// by value with NaN before every number. A result or wall criterion without
// a criterion compares as empty category, term and description and is not
// empirical. Sorts are stable: elements that compare equal keep their order.

#include <vector>

#include "domain/project/analysis_result.h"
#include "domain/project/calc_detail.h"
#include "domain/project/stability_result.h"
#include "domain/project/station.h"
#include "domain/project/wall_criteria.h"

namespace kelto {

template <class T>
class TComparer {
public:
    virtual ~TComparer() = default;
    // Negative when left comes first, positive when right does, 0 when this
    // order does not tell them apart.
    virtual int Compare(const T& left, const T& right) const = 0;
    bool operator()(const T& left, const T& right) const { return Compare(left, right) < 0; }
};

// Origin.
class TStationComparer : public TComparer<TBaseStation> {
public:
    int Compare(const TBaseStation& left, const TBaseStation& right) const override;
};

// TestResult.
class TFSByLowestComparer : public TComparer<TBaseAnalysisResult> {
public:
    int Compare(const TBaseAnalysisResult& left, const TBaseAnalysisResult& right) const override;
};

// TestResult.
class TStabilityByLowestComparer : public TComparer<TBaseStabilityResult> {
public:
    int Compare(const TBaseStabilityResult& left, const TBaseStabilityResult& right) const override;
};

// Category, term, ICSRadiusPoint, LayerNumber, CourseNumber; not the test
// result, whatever the name says.
class TFSByCatFSComparer : public TComparer<TBaseAnalysisResult> {
public:
    int Compare(const TBaseAnalysisResult& left, const TBaseAnalysisResult& right) const override;
};

// Category, term, TestResult.
class TFSByFSResultComparer : public TComparer<TBaseAnalysisResult> {
public:
    int Compare(const TBaseAnalysisResult& left, const TBaseAnalysisResult& right) const override;
};

// Category, term, LayerNumber, CourseNumber.
class TFSByFSComparer : public TComparer<TBaseAnalysisResult> {
public:
    int Compare(const TBaseAnalysisResult& left, const TBaseAnalysisResult& right) const override;
};

// LayerNumber, CourseNumber, term.
class TFSByLayerCourseComparer : public TComparer<TBaseAnalysisResult> {
public:
    int Compare(const TBaseAnalysisResult& left, const TBaseAnalysisResult& right) const override;
};

// LayerNumber, CourseNumber, EqNumber.
class TCalcComparer : public TComparer<TBaseCalcDetail> {
public:
    int Compare(const TBaseCalcDetail& left, const TBaseCalcDetail& right) const override;
};

// Category, description.
class TWallCriteriaComparer : public TComparer<TBaseWallCriteria> {
public:
    int Compare(const TBaseWallCriteria& left, const TBaseWallCriteria& right) const override;
};

// Sorts results by category, term and test result and fills out (which does
// not own) with them, or with only the first of each criterion when
// onePerCriterion is set; criteria are told apart by the wall criterion's
// CriteriaRef, and results without a wall criterion share the empty one.
// Empirical results then go last.
void SortLowestResults(TAnalysisResultList& results, std::vector<TAnalysisResult*>& out, bool onePerCriterion);

// Sorts results by category, term, layer and course and fills out (which
// does not own) with all of them in that order, empirical results last.
void SortResultsByLayer(TAnalysisResultList& results, std::vector<TAnalysisResult*>& out);

// Sorts a wall's criteria by category and description, empirical rows last.
void SortWallCriteria(TWallCriteriaList& criteria);

} // namespace kelto
