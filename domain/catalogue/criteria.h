#pragma once
// A criterion of a design standard: a limit, factor of safety, load or
// resistance factor or design input, with its default and its value in force.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/support/srw_const.h"

namespace kelto {

// What a criterion row is; the ordinals are stored.
enum ECriteriaType : int {
    ctEmpirical = 0, // limit compared with a geometric quantity
    ctAnalysis = 1,  // minimum factor of safety or capacity-to-demand ratio
    ctFactor = 2,    // load or resistance factor read by an engine
    ctDesign = 3,    // other design input read by an engine
};

// Which analysis a row or analysis type belongs to; the ordinals are stored.
enum EAnalysisType : int {
    atConventional = 0,
    atReinforced = 1,
    atCommon = 2,
    atQuarrimesh = 3,
};

class TStandard;
class TCriteria;

// Criteria are shared: wall criteria and calculation lines keep the one they
// point at alive across a reload of the standard.
using TCriteriaList = std::vector<std::shared_ptr<TCriteria>>;

// Whether a check result r satisfies a criterion whose wall holds test value
// v. Only the exact text "<=" asks for r <= v; anything else asks for r >= v.
// A shortfall of at most 0.0001 still satisfies, judged on the two values
// widened to long double. A NaN on either side fails whatever the operation;
// infinities are judged as numbers.
bool CriteriaPass(double r, double v, std::string_view operation);

class TBaseCriteria : public TLmDomain {
public:
    enum : int {
        colCriteriaType = 1,
        colAnalysisType,
        colSeismic,
        colCategory,
        colTerm,
        colDescription,
        colOperation,
        colDefaultValue,
        colUsedValue,
        colDecimals,
        colMeasure,
        colStandardRef,
    };
    static const TTableDef TableDef;
    TBaseCriteria() : TLmDomain(TableDef) {}

    std::int32_t CriteriaType() const { return GetInteger(colCriteriaType); }
    void SetCriteriaType(std::int32_t v) { SetInteger(colCriteriaType, v); }
    std::int32_t AnalysisType() const { return GetInteger(colAnalysisType); }
    void SetAnalysisType(std::int32_t v) { SetInteger(colAnalysisType, v); }
    bool Seismic() const { return GetBoolean(colSeismic); }
    void SetSeismic(bool v) { SetBoolean(colSeismic, v); }
    const std::string& Category() const { return GetString(colCategory); }
    void SetCategory(std::string_view v) { SetString(colCategory, v); }
    const std::string& Term() const { return GetString(colTerm); }
    void SetTerm(std::string_view v) { SetString(colTerm, v); }
    const std::string& Description() const { return GetString(colDescription); }
    void SetDescription(std::string_view v) { SetString(colDescription, v); }
    // The description as the program prints it. Stored rows keep the
    // spellings they were registered with ("Stabilty"), since reports and
    // other installations match rows by them; what is printed is spelled
    // right.
    std::string Caption() const;
    const std::string& Operation() const { return GetString(colOperation); }
    void SetOperation(std::string_view v) { SetString(colOperation, v); }
    double DefaultValue() const { return GetFloat(colDefaultValue); }
    void SetDefaultValue(double v) { SetFloat(colDefaultValue, v); }
    double UsedValue() const { return GetFloat(colUsedValue); }
    void SetUsedValue(double v) { SetFloat(colUsedValue, v); }
    std::int32_t Decimals() const { return GetInteger(colDecimals); }
    void SetDecimals(std::int32_t v) { SetInteger(colDecimals, v); }
    const std::string& Measure() const { return GetString(colMeasure); }
    void SetMeasure(std::string_view v) { SetString(colMeasure, v); }

    const std::string& StandardRef() const { return GetGuid(colStandardRef); }
    TStandard* Standard() const { return FStandard; }
    void SetStandard(TStandard* v);

private:
    TStandard* FStandard = nullptr;
};

class TCriteria : public TBaseCriteria {
public:
    TCriteria() = default;
    // A default row as an engine registers it: not stored, modified, with
    // DefaultValue and UsedValue both avalue.
    TCriteria(TStandard* astd, ECriteriaType critype, EAnalysisType analtype, bool aseismic, std::string_view acat,
              std::string_view aterm, std::string_view adesc, double avalue, std::string_view oper, mcEnum ameasure);

    // The kind named by Measure, ignoring case; mcEnum(-1) for a name that
    // is no kind.
    mcEnum MeasureType() const { return mcEnumFromName(Measure()); }

    // The criteria of std, by category then term, each linked to std.
    static void LoadList(TStandard* std, TCriteriaList& list);

    // Rows reach the database only with their standard's list.
    void Save() override {}
};

} // namespace kelto
