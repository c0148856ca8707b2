#pragma once
// The abstract design-code engine. One descendant per design standard checks
// one wall panel at a time against the criteria of the panel's wall and
// writes onto the panel what it finds: one analysis result per check, one
// calculation line per step (only with detailed calculations on) and the
// panel's status word. The base fixes the operations the rest of the program
// calls and records every check the same way for all engines.

#include <array>
#include <cfenv>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "analysis/analysis_fp_check.h"
#include "analysis/standard_registration.h"
#include "domain/catalogue/criteria.h"

namespace kelto {

class TBaseAnalysisResult;
class TBaseGlossary;
class TBaseWall;
class TBaseWallCriteria;
class TLayer;
class TWall;
class TWallCriteria;
class TWallPanel;
class TWallReinforcement;
class TWallSoil;
class TWallSRWUnit;

// A slope steeper than the soil behind it stands on no earth pressure: the
// engines refuse such a panel with these words.
inline constexpr const char* kSlopeSteeperThanSoil = "Slope angle (\u03B2) exceeds Soil Friction Angle (\u03C6)";
// Refuses the panel's inputs (TInputRefused) with kSlopeSteeperThanSoil when
// slope exceeds phi (radians): a run of many panels goes on past it and
// tells it with the panel's number.
void RequireSlopeNotSteeperThan(double phi, double slope);

// Which failure plane CriticalFailurePlane computes.
enum cfpType : int { cfpConventional, cfpInternal, cfpExternal };

// Saves the whole floating-point environment and masks every exception, so
// that a division by zero or an invalid operation yields an infinity or a
// NaN that the checks judge, instead of a trap. The destructor puts back the
// environment exactly as it was (flags included), also when an exception
// leaves the analysis. Nesting is harmless.
class TFloatingPointGuard {
public:
    TFloatingPointGuard() noexcept { std::feholdexcept(&FSaved); }
    ~TFloatingPointGuard() { std::fesetenv(&FSaved); }
    TFloatingPointGuard(const TFloatingPointGuard&) = delete;
    TFloatingPointGuard& operator=(const TFloatingPointGuard&) = delete;

private:
    std::fenv_t FSaved;
};

class TAnalysisEngine {
public:
    virtual ~TAnalysisEngine();
    TAnalysisEngine(const TAnalysisEngine&) = delete;
    TAnalysisEngine& operator=(const TAnalysisEngine&) = delete;

    // The code of the standard the engine serves ("NCMA3").
    virtual std::string Code() const = 0;

    // Binds the panel and its wall, checks and reads every input of the
    // analysis into the engine's working values (set afresh, so nothing of
    // the previous panel survives) and clears the panel's results, leaving
    // it "PEND". Inputs are checked before the results are cleared: a refused
    // panel keeps what it had. Does not touch the floating-point environment.
    virtual void Initialize(TWallPanel& apnl) = 0;

    // Long-term design strength of a wall reinforcement under the standard's
    // reduction factors. Reads no working value. nocreep is accepted for the
    // callers that pass it and ignored: every engine returns the strength
    // with all its reduction factors, which the report relies on.
    virtual double CalculateLTDS(const TWallReinforcement& wr, bool nocreep) const = 0;
    // Connection capacity of one reinforcement layer. Reads no working value.
    virtual double CalcTConn(TLayer& layer) const = 0;
    // The coverage ratio the engine's layer checks take for the wall's
    // layers: a layer's strength per metre of reinforcement is this times as
    // much per metre of wall. Reads no working value.
    virtual double CoverageRatio(const TWall& wall) const = 0;
    // Angle of the chosen failure plane of apanel, in radians, derived from
    // apanel itself (not from the panel last initialised).
    virtual double CriticalFailurePlane(cfpType cfp, TWallPanel& apanel) = 0;
    // Horizontal seismic coefficients of a wall from its current values.
    virtual double GetkhExt(const TWall& wall) const = 0;
    virtual double GetkhInt(const TWall& wall) const = 0;

    // Analyses the panel: reinforced when it has layers, conventional
    // otherwise. Runs under a floating-point guard. True when analysed.
    bool AnalyzePanel(TWallPanel& pnl);

    // Classify a result of the engine's own last analysis by its check.
    virtual bool IsEmpirical(const TBaseAnalysisResult& tr) const = 0;
    virtual bool IsCrestToppling(const TBaseAnalysisResult& tr) const = 0;
    virtual bool IsExternal(const TBaseAnalysisResult& tr) const = 0;
    virtual bool IsInternal(const TBaseAnalysisResult& tr) const = 0;
    virtual bool IsInternalSliding(const TBaseAnalysisResult& tr) const = 0;
    virtual bool IsPullout(const TBaseAnalysisResult& tr) const = 0;
    // A check a stronger reinforcement cures (connection or tensile).
    virtual bool IsGeoInternal(const TBaseAnalysisResult& tr) const = 0;
    virtual bool IsConnectionStrength(const TBaseAnalysisResult& tr) const = 0;
    virtual bool IsTensileOverstress(const TBaseAnalysisResult& tr) const = 0;

    // Back-slope case values and active pressure coefficients of the
    // initialised panel, into working values.
    virtual void CalcBackSlope() = 0;
    virtual void CalcKaRein() = 0;
    // Crest toppling of the initialised panel; with noreport the check is
    // only evaluated (TestCriteria) and nothing is recorded. True: passed.
    virtual bool CalcCrestToppling(bool noreport) = 0;
    // The same under seismic load. Returns true at once when the wall does
    // not include seismic loading: the block layout asks for every trial.
    virtual bool CalcSeismicCrestToppling(bool noreport) = 0;

    // The two analyses AnalyzePanel chooses between; public for the layout
    // engines. Each runs under a floating-point guard.
    void AnalyzeConventional(TWallPanel& apnl);
    void AnalyzeReinforced(TWallPanel& apnl);

    // The first of wall's criteria whose standard criterion has exactly this
    // analysis type, category and term (byte comparisons; an empty category
    // matches only an empty one); null when none. The pointer shares the
    // wall's row: after a criteria reload it is no longer the wall's, so do
    // not keep it across analyses.
    static std::shared_ptr<TWallCriteria> FindFactor(const TBaseWall& wall, EAnalysisType atype, std::string_view acat,
                                                     std::string_view afos);

    bool IncludeDetailedCalcs() const { return FIncludeDetailedCalcs; }
    void SetIncludeDetailedCalcs(bool value) { FIncludeDetailedCalcs = value; }
    bool UniformReinforcement() const { return FUniformReinforcement; }
    void SetUniformReinforcement(bool value) { FUniformReinforcement = value; }
    std::vector<std::string>& ReinforceLog() { return FLog; }
    const std::vector<std::string>& ReinforceLog() const { return FLog; }
    bool SlopeAngleExceeded() const { return FSlopeAngleExceeded; }
    void SetSlopeAngleExceeded(bool value) { FSlopeAngleExceeded = value; }
    // Null until the engine has been given its glossary.
    TBaseGlossary* Glossary() const { return FGlossary.get(); }

    // The standard rows the engine registers; null when it has none.
    const TStandardRegistration* Registration() const { return FRegistration; }

protected:
    // reg must outlive the engine (engines pass a static table).
    explicit TAnalysisEngine(const TStandardRegistration* reg = nullptr,
                             std::shared_ptr<TBaseGlossary> glossary = nullptr);

    void SetGlossary(std::shared_ptr<TBaseGlossary> glossary) { FGlossary = std::move(glossary); }
    void SetRegistration(const TStandardRegistration* reg) { FRegistration = reg; }

    // The hooks behind the public entry points, called with the guard held.
    // The base analyses reinforced when the panel has layers, else
    // conventional, and returns true; the panel is not saved here.
    virtual bool DoAnalyzePanel(TWallPanel& pnl);
    virtual void DoAnalyzeConventional(TWallPanel& apnl) = 0;
    virtual void DoAnalyzeReinforced(TWallPanel& apnl) = 0;

    // For Initialize, after its input checks: binds the panel and its wall
    // and clears the panel's results and calculation lines ("PEND"). Within
    // a public entry point the stored rows of the old results are deleted by
    // EndAnalysis, in its transaction, or else as the run ends; a run stopped
    // by an exception leaves them stored with the panel row they belong to.
    void BindPanel(TWallPanel& apnl);
    // For Initialize, after its input checks and before BindPanel: within a
    // public entry point (an analysis, which reads the layers in their
    // order) the layers' order is judged (RequireLayersInOrder); a layout
    // step that initialises the engine for a length between adding layers
    // and sorting them is not judged on the way.
    void RequireLayersInOrderToAnalyse(TWallPanel& apnl) const;

    // The closing step of an analysis: "PASS" unless a check failed, then
    // the old result rows are deleted and the panel saved, in one
    // transaction. Engines take it where their analyses end.
    void EndAnalysis();

    // Records one calculation line when detailed calculations are on. layer
    // is the 0-based index in the panel's layers, or -1 for the whole panel;
    // with a layer the line takes that layer's course whatever course says.
    // criteria may be null; the line keeps its standard criterion.
    void AddCalcDetail(int eqnum, const TBaseWallCriteria* criteria, double value, bool seismic, int layer, int course);
    // Records one check against the wall's criterion (always, whatever
    // IncludeDetailedCalcs). With a layer and no course (<= 0) the result
    // takes that layer's course; a positive course stays. A failing check
    // makes the panel "FAIL" for the rest of the analysis. Returns whether
    // the panel is "PASS" afterwards. A criterion the wall lacks, or a layer
    // outside the panel's list, raises TKeltoException before anything is
    // recorded.
    bool AddTestResult(EAnalysisType atype, std::string_view category, std::string_view term, double value,
                       bool seismic, int layer, int course);
    // Records a check that has no value for the panel's inputs (its demand
    // cannot be worked out), with the reason every view prints: it fails,
    // and its number is 0, which no view prints.
    bool AddNoValueResult(EAnalysisType atype, std::string_view category, std::string_view term,
                          const std::string& reason, bool seismic, int layer, int course);
    // Whether value satisfies the wall's criterion, recording nothing and
    // leaving the status alone. A missing criterion raises as above.
    bool TestCriteria(EAnalysisType atype, std::string_view category, std::string_view term, double value) const;

    // The value a check or factor is read at: the wall criterion's test
    // value, else the registration table's value for that row. A row in
    // neither, or a value that is not finite, raises TKeltoException.
    double Factor(EAnalysisType atype, std::string_view acat, std::string_view aterm) const;
    double FactorOf(const TBaseWall& wall, EAnalysisType atype, std::string_view acat, std::string_view aterm) const;
    // The same with the default an engine's formulas name in place of the
    // registration value.
    double FactorOf(const TBaseWall& wall, EAnalysisType atype, std::string_view acat, std::string_view aterm,
                    double fallback) const;

    // FindFactor, answered from an index of wall's criteria while a public
    // entry point runs; the reference is valid until the next look-up.
    const std::shared_ptr<TWallCriteria>& BoundFactor(const TBaseWall& wall, EAnalysisType atype, std::string_view acat,
                                                      std::string_view afos) const;

    // The standard criterion of a result, or null: for the predicates.
    static const TCriteria* CriteriaOf(const TBaseAnalysisResult& tr);

    TWall* Wall() const { return FWall; }
    TWallPanel* Panel() const { return FPanel; }

private:
    bool FIncludeDetailedCalcs = false;
    bool FUniformReinforcement = false;
    std::vector<std::string> FLog;
    bool FSlopeAngleExceeded = false;
    TWall* FWall = nullptr;
    TWallPanel* FPanel = nullptr;
    // Shared ownership only because the glossary classes are declared
    // elsewhere: the handle frees a glossary whatever its class.
    std::shared_ptr<TBaseGlossary> FGlossary;
    const TStandardRegistration* FRegistration = nullptr;

    // Set by BindPanel during one run of a public entry point: the panel's
    // results were cleared, so a run stopped by an exception must not leave
    // the partial ones (and a "PASS" earned by them) behind.
    bool FBoundInRun = false;
    // A public entry point is running; BindPanel then leaves the stored
    // rows of the old results to the closing save (or to the end of the run).
    bool FInRun = false;
    TWallPanel* FStaleResults = nullptr;
    void DeleteStaleResults();

    // FindFactor's answers for one wall during one run, indexed in one pass
    // by type, category and term: a run asks for the same rows hundreds of
    // times, and no wall's criteria change while it runs. Outside a run every
    // look-up scans the wall. The index outlives the run; the first look-up
    // of the next run keeps it only when the wall's criteria rows are the
    // very same objects, in the same order, with the same type, category and
    // term (the rows it holds cannot be freed and their addresses reused).
    struct TFactorRow {
        const TWallCriteria* Row;
        const TCriteria* Criteria;
        int Type;
        std::string Category, Term;
    };
    mutable std::unordered_map<std::string, std::shared_ptr<TWallCriteria>> FFactors;
    mutable std::vector<TFactorRow> FFactorRows;
    mutable std::vector<std::shared_ptr<TWallCriteria>> FFactorHeld;
    mutable const TBaseWall* FFactorWall = nullptr;
    mutable bool FFactorsChecked = false;
    bool FactorIndexHolds(const TBaseWall& wall) const;
    mutable std::string FFactorKey;
    mutable std::shared_ptr<TWallCriteria> FUnkeptFactor;
    void ForgetFactors() const;
    template <class Run>
    auto RunDroppingPartialResults(Run&& run) -> decltype(run());

    // The course a line or result of layer index layer is recorded on.
    int LayerCourse(int layer) const;
    TWallPanel& RequirePanel() const;
};

// Checked input readers for the engines' Initialize: each raises
// TKeltoException naming what is missing instead of letting an analysis run
// on nothing.

// The panel's wall.
TWall& RequireWall(const TWallPanel& panel);
// The wall's facing unit ("The wall has no facing unit").
TWallSRWUnit& RequireFacingUnit(const TWall& wall);
// The wall's soil for a use ("REINFORCED", "RETAINED", "FOUNDATION", "BASE",
// "DRAINAGE"; exact text).
TWallSoil& RequireWallSoil(const TWall& wall, std::string_view use);
// The wall reinforcement of the layer at 0-based index layer of the panel.
TWallReinforcement& RequireWallReinforcement(const TWallPanel& panel, int layer);
// value itself when finite; what names the input in the message.
double RequireFinite(double value, std::string_view what);

// The one check of every stored value an engine or search reads from the
// panel, its wall, soils, facing unit, reinforcement products (those of
// standard, an engine's Code()), loads and criteria, against the ranges the
// fields take (input_ranges.h); also a design height above zero. Run before
// any analysis or search, so a refused panel keeps what it had. Throws
// TInputRefused naming the value and the page where it is typed.
void RequireSoundPanel(const TWallPanel& panel, std::string_view standard);

// A reinforcement product's strengths, factors and capacities with the words
// a refusal names them by, in the order the engines check them.
std::array<std::pair<double, const char*>, 11> ProductValues(const TWallReinforcement& wr);

} // namespace kelto
