#pragma once
// The BS 8006-1:2010 engine: reinforced soil walls (external stability,
// layer checks and crest toppling, then a seismic pass on seismic walls) and
// segmental gravity walls. Every check is a capacity/demand ratio recorded
// against a "CDR" criterion; load combinations A and B are tested and C is
// listed where the code asks for it.

#include <span>
#include <string>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/standard_registration.h"

namespace kelto {

class TBaseLayer;
class TStandard;

// The standard rows this engine writes, and the defaults of its factors.
const TStandardRegistration& BS8006Registration();

class TBS8006Analysis : public TAnalysisEngine {
public:
    // Registers the "BS8006" standard when the database has no usable one.
    TBS8006Analysis();
    ~TBS8006Analysis() override;

    std::string Code() const override { return "BS8006"; }
    void Initialize(TWallPanel& apnl) override;

    double CalculateLTDS(const TWallReinforcement& wr, bool nocreep) const override;
    double CoverageRatio(const TWall& wall) const override;
    double CalcTConn(TLayer& layer) const override;
    double CriticalFailurePlane(cfpType cfp, TWallPanel& apanel) override;
    double GetkhExt(const TWall& wall) const override;
    double GetkhInt(const TWall& wall) const override;

    bool IsEmpirical(const TBaseAnalysisResult& tr) const override;
    bool IsCrestToppling(const TBaseAnalysisResult& tr) const override;
    bool IsExternal(const TBaseAnalysisResult& tr) const override;
    bool IsInternal(const TBaseAnalysisResult& tr) const override;
    bool IsInternalSliding(const TBaseAnalysisResult& tr) const override;
    bool IsPullout(const TBaseAnalysisResult& tr) const override;
    bool IsGeoInternal(const TBaseAnalysisResult& tr) const override;
    bool IsConnectionStrength(const TBaseAnalysisResult& tr) const override;
    bool IsTensileOverstress(const TBaseAnalysisResult& tr) const override;

    void CalcBackSlope() override {}
    void CalcKaRein() override;
    // Records crest toppling of the top units unless noreport; always false.
    bool CalcCrestToppling(bool noreport) override;
    // Checks nothing in this engine.
    bool CalcSeismicCrestToppling(bool noreport) override;

    // Working values a caller may want to read after an analysis.
    double Kab() const { return Kab_; }
    double Kaint() const { return FKaint; }
    double Khext() const { return Khext_; }

    // Writes the standard when the database lacks a usable one (a stored
    // "BS8006" without analysis types is replaced; one with types is kept as
    // it is). Null when nothing was written.
    static std::unique_ptr<TStandard> RegisterStandard();

protected:
    void DoAnalyzeConventional(TWallPanel& apnl) override;
    void DoAnalyzeReinforced(TWallPanel& apnl) override;

private:
    // The panel geometry every failure plane and Initialize share, derived
    // from one panel and its wall only.
    struct TGeometry {
        double H1 = 0, beta = 0, boffset = 0, hmaxint = 0, hs = 0, betaI = 0;
        double L = 0, hh = 0, Ht = 0, phi_r = 0, phi_b = 0, delta_e = 0;
    };
    static TGeometry GeometryOf(TWallPanel& panel);

    void LoadFactors(const TWall& wall);
    double FactorOrDefault(const TWall& wall, const char* term) const;
    void AddCalc(int eqnum, const std::string& term, double value, bool seismic, int layer, int course);
    double MononobeOkabe() const;
    // Why the Mononobe-Okabe coefficient has no value (the equivalent slope
    // steeper than the retained soil's friction angle less the seismic
    // inclination): the words the checks built on it carry; empty where it
    // has one.
    std::string MononobeOkabeNoValue() const;

    // A slope with no crest: it runs on behind every wedge, load and pad,
    // as the farthest crest leaves it.
    bool EndlessSlope() const { return beta > 0 && boffset == 0; }

    // The steps of the reinforced wall and its seismic pass, and what they
    // hand on: the load combinations of the external checks, one layer with
    // its combinations, the seismic thrusts on the whole height.
    struct TCombination;
    struct TLayerCase;
    struct TSeismicThrusts;
    void CheckEmpirical();
    void CalcExternalForces();
    void CheckBaseSliding(std::span<TCombination, 3> comb);
    void CheckOverturning(std::span<TCombination, 3> comb);
    void CheckBearing(std::span<TCombination, 3> comb);
    void CheckLayer(int j);
    void CheckLayerTension(TLayerCase& c);
    void CheckLayerPullout(TLayerCase& c);
    void CheckLayerConnection(TLayerCase& c);
    void CheckLayerSliding(const TLayerCase& c);
    // The dead load qdl the layer's anchored length le carries, spread over
    // all of it: qdl itself when the load covers the whole length.
    double DeadLoadOverAnchorage(double width, double elevation, double qdl, double le) const;
    // The weight of an abutment's pad (unfactored, per metre of wall) that
    // stands over a layer's anchored length le; 0 without an abutment.
    double PadOverAnchorage(double width, double elevation, double le) const;
    // How far a layer reaches behind the back of the facing units at the
    // top, the point every load's offset and the crest are counted from.
    double LayerReach(double width, double elevation) const;
    void AnalyzeSeismic();
    TSeismicThrusts CalcSeismicThrusts();
    void CheckSeismicSliding(const TSeismicThrusts& s);
    double CheckSeismicOverturning(TSeismicThrusts& s);
    void CheckSeismicBearing(double eseis, const TSeismicThrusts& s);
    double ActiveWedgeWeight();
    void CheckSeismicLayer(int j, const TSeismicThrusts& s, double pi);

    // The steps of the gravity wall, and the load combinations they share.
    struct TGravityCombination;
    void CheckGravitySliding(std::span<TGravityCombination, 3> comb);
    void CheckGravityOverturning(std::span<const TGravityCombination, 3> comb);
    void CheckGravityBearing(std::span<const TGravityCombination, 3> comb);
    void CheckCourseShear(std::span<const TGravityCombination, 3> comb);
    // noValue: why the Mononobe-Okabe coefficient has none (empty where it
    // has one); each check built on it then fails with it, and only the
    // lines that have values are shown.
    double CheckSeismicGravity(double& motcs, const std::string& noValue);
    void CheckSeismicGravityBearing(double motcs, const std::string& noValue);
    void CheckSeismicCourseShear(double kaec, const std::string& noValue);

    // Partial factors (one per term; "Phi" stands for the Greek letter).
    double Ffn2 = 0, Ffn3 = 0;
    double FfmsPhiA = 0, FfmsPhiB = 0, FfmsPhiC = 0;
    double FfmscA = 0, FfmscB = 0, FfmscC = 0;
    double FfmscuA = 0, FfmscuB = 0, FfmscuC = 0;
    double FfsA = 0, FfsB = 0, FfsC = 0;
    double FfpA = 0, FfpB = 0, FfpC = 0;
    double FfmsbcA = 0, FfmsbcB = 0;
    double FffsrA = 0, FffsrB = 0, FffsrC = 0;
    double FffsbA = 0, FffsbB = 0, FffsbC = 0;
    double FffseA = 0, FffseB = 0, FffseC = 0;
    double FfqoA = 0, FfqoB = 0, FfqoC = 0;
    double FfqbA = 0, FfqbB = 0, FfqbC = 0;
    double FfdoA = 0, FfdoB = 0, FfdoC = 0;
    double FfdbA = 0, FfdbB = 0, FfdbC = 0;
    double Fffbr1A = 0, Fffbr1B = 0, Fffbr1C = 0;
    double Fffsbr2A = 0, Fffsbr2B = 0, Fffsbr2C = 0;
    double FffcA = 0, FffcB = 0, FffcC = 0;
    double Ffqbv1A = 0, Ffqbv1B = 0, Ffqbv2A = 0, Ffqbv2B = 0;
    double Ffqbr1A = 0, Ffqbr1B = 0, Ffqbr2A = 0, Ffqbr2B = 0;
    double FfqTA = 0, FfqTB = 0;
    double FffEQ = 0, FfmsbcEQ = 0, FffscombEQ = 0;
    double DFRc = 1;

    // Inputs and shared values of Initialize.
    double Hu = 0, Hcu = 0, Wu = 0, Lu = 0, Gu = 0;
    double omegaface = 0, omega = 0, theta = 0, gamma_c = 0;
    double phi_r = 0, phi_b = 0, phi_f = 0, phi_l = 0;
    double gamma_r = 0, gamma_b = 0, gamma_f = 0;
    double au = 0, amax = 0, lamda_u = 0;
    double Nq = 0, Nc = 0, Ngamma = 0;
    double H1 = 0, Hc = 0, beta = 0, boffset = 0, hmaxint = 0, hs = 0, betaI = 0, hh = 0, Ht = 0, bext = 0;
    double Ww = 0, qd = 0, ql = 0;
    double Khint = 0, Khext_ = 0, theta_i = 0, theta_e = 0;
    double delta_e = 0, p = 0, L = 0, B = 0, L1 = 0, gamma = 0, Kab_ = 0;
    double phirf = 0, phibf = 0, phiff = 0, cPr = 0, cPf = 0, cur = 0, cuf = 0;
    bool BlockUnit = false;

    // Values of the static reinforced pass that the seismic pass reads.
    double FKaint = 0;
    double ph = 0, pv = 0, pqlh = 0, pqdh = 0, pqlv = 0, pqdv = 0;
    double V1 = 0, V2 = 0, V3 = 0;
    // The length of the block's top under the dead load (0: it starts
    // behind the block).
    double LdOnBlock = 0;
    // The length of the block's top under the live load, which rides on
    // the level ground behind a crest (0: it starts behind the block).
    double LlOnBlock = 0;
    // Levers of the slope's weights V2 and V3 from the base centre,
    // positive behind it.
    double V2arm = 0, V3arm = 0;
    double phi_p = 0, cP = 0, cu = 0;
    // Sliding coefficient of the base reinforcement (0: none).
    double aPBase = 0;
    // A bridge abutment on the panel: the part of its strip load that
    // stands on the block (unfactored, per metre of wall) with its lever
    // from the base centre (positive behind it), and its horizontal shear
    // with the height of the pad above the base.
    bool Abut = false;
    double AbutOnBlock = 0, AbutArm = 0, AbutShear = 0, AbutLevel = 0;
    std::vector<double> Lej, TAj, TBj, tconnAj, tconnBj;
    // Per layer with an abutment: the tension of the wall before the bank
    // seat, and the pad's weight over the anchored length (unfactored).
    std::vector<double> T0Aj, T0Bj, PadOverLej;
    // Per layer and combination: no width left under the layer to spread
    // its vertical stress on, so its tension cannot be worked out and every
    // check built on it fails.
    std::vector<char> NoWidthAj, NoWidthBj;
    double SumLej = 0;
};

} // namespace kelto
