#pragma once
// The AASHTO 2010 LRFD engine: every check is a capacity over demand ratio
// recorded against the wall's criteria. A panel with reinforcement layers is
// analysed as a mechanically stabilised earth wall (empirical limits,
// external stability, per-layer tension, pullout and connection, internal
// sliding, crest toppling and, on seismic walls, the extreme-event pass); a
// panel without layers as a gravity column of facing units.

#include <string>
#include <vector>

#include "analysis/analysis_engine.h"

namespace kelto {

// The registration rows of the standard: one standard, two analysis types
// and 64 default criteria.
const TStandardRegistration& AASHTORegistration();

// The words that refuse a seismic panel whose retained soil holds no wedge
// under its shaking: the seismic angle alone is steeper than the soil's
// friction angle, level ground or sloped.
inline constexpr const char* kSeismicAngleSteeperThanSoil =
    "The seismic angle (\u03BE) exceeds the retained soil's Friction Angle (\u03C6): under that shaking the retained "
    "soil has no seismic earth pressure, level or sloped. Lower the Peak Acceleration or allow more Deflection on the "
    "Extreme Events page, or choose a retained soil of a larger Friction Angle on the Site Conditions page";

// The words that refuse the seismic crest toppling of the units above the top
// layer where the reinforced fill under the slope has no seismic pressure.
inline constexpr const char* kSeismicSlopeSteeperThanFill =
    "Slope angle (\u03B2) exceeds the reinforced soil's Friction Angle (\u03C6) less the seismic angle: the units "
    "above the top layer have no seismic earth pressure behind so steep a slope. Flatten the Upper Slope Angle on the "
    "Loading Conditions page, or lower the Peak Acceleration or allow more Deflection on the Extreme Events page";

class TAASHTOAnalysis : public TAnalysisEngine {
public:
    static constexpr const char* StandardOID = "{411D2138-4E11-47A9-94F8-9302D493E485}";

    // Registers the standard when the database lacks its OID.
    TAASHTOAnalysis();

    std::string Code() const override { return "AASHTO"; }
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

    void CalcBackSlope() override;
    void CalcKaRein() override;
    bool CalcCrestToppling(bool noreport) override;
    bool CalcSeismicCrestToppling(bool noreport) override;

    // The connection capacity of a reinforcement under a facing load N
    // (clamped at 0): the three-segment curve, capped at its maximum.
    static double ConnectionCurve(const TWallReinforcement& wr, double N);

    // The geometry of a panel that every failure plane and back-slope case
    // starts from, worked out from the panel and its wall alone.
    struct TGeometry {
        double BatterDeg = 0; // facing unit batter, degrees
        double omega = 0;     // batter, radians
        double Pomega = 0;    // batter used for the face geometry
        double Ht = 0;        // design height
        double beta = 0;      // upper slope, radians
        double crest = 0;     // the panel's raw UpperSlopeCrest
        double boffset = 0;   // crest distance, 0 without a rising slope
        double hmaxint = 0;
        double hs = 0;
        double gridB = 0;
        double gridL = 0;
        double LPrime = 0;
        double LDPrime = 0;
        double hh = 0;
        double hbetamax = 0;
        double phi_r = 0;
        double phi_b = 0;
    };
    static TGeometry GeometryOf(TWallPanel& panel);

protected:
    void DoAnalyzeConventional(TWallPanel& apnl) override;
    void DoAnalyzeReinforced(TWallPanel& apnl) override;

private:
    // One layer as the analysis reads it.
    struct TLayerInput {
        double Elevation = 0;
        double Width = 0;
        int Course = 0;
        TWallReinforcement* Rein = nullptr;
    };

    // Every working value of one analysis; value-initialised by Initialize
    // so that nothing of the previous panel survives.
    struct TWork {
        TGeometry g;
        std::vector<TLayerInput> layers;
        int unitType = 0;
        // facing unit
        double Hu = 0, Wu = 0, Gu = 0, gamma_u = 0, au = 0, maxau = 0, lamda_u = 0, CopingHeight = 0;
        double theta = 0, delta_i = 0, delta_u = 0, delta_e = 0;
        double phi_f = 0, phi_d = 0, gamma_r = 0, gamma_b = 0, gamma_f = 0, cohesion = 0, frictionFactorBase = 0;
        double ql = 0, Heq = 0;
        double bint = 0, betaib = 0;
        double Nq = 0, Nc = 0, Ngamma = 0;
        double Khint = 0, Khext = 0, Xi = 0;
        // factors
        double EVMin = 0, EVMax = 0, EHMin = 0, EHMax = 0, LFLL = 0, LFLS = 0, LFEQ = 0, LFCT = 0;
        double RFSliding = 0, RFBearingRein = 0, RFTal = 0, RFPullout = 0, RFPulloutEQ = 0, RFCOMBDYN = 0;
        double DFRf = 0, DFRc = 0, RFtoCombImp = 0, RFpoCombImp = 0, RFBearingConv = 0;
        double DFCFactor = 0, RFtoBarrier1 = 0, RFtoBarrier2 = 0, RFpoBarrier1 = 0, RFpoBarrier2 = 0;
        // pressures and forces
        double hext = 0, hint = 0, dint = 0, dintflat = 0;
        double delta = 0, Kaext = 0, Kaint = 0, KaRatio = 0, Kr = 0, KaEext = 0, KaEint = 0;
        double F1 = 0, F2 = 0, F1h = 0, F1v = 0, F2h = 0, F2v = 0, Pd = 0;
        double KaEHext = 0, PaEH = 0, PaE = 0, thf = 0;
        double Psi = 0, Psi_e = 0;
        double V1 = 0, V2 = 0, V3 = 0;
        // per layer
        double E_n = 0, TA_cn = 0, Svn = 0, Zto = 0, Tmax = 0, tmd = 0, TTotal = 0;
        // False when no layer is anchored beyond the failure plane: the
        // seismic share tmd then has no meaning and the checks built on it
        // fail.
        bool tmdShared = true;
        // seismic
        double H2 = 0, Pir2 = 0, Pis = 0, Pis2 = 0, PIR = 0;
        bool includeSeismic = false, includeLiveLoad = false, barrierImpact = false, copingInHeight = false;
        bool useOmegaInWa = false;
        double seismicDeflect = 0, baseThickness = 0;
    };

    void AddCalc(int eqnum, bool seismic, double value, int layer = -1, int course = 0);
    bool Result(EAnalysisType atype, const char* category, const char* term, double value, bool seismic, int layer = -1,
                int course = 0);
    void LoadFactors(TWork& w, const TWall& wall) const;
    void RequireInitialized() const;

    void CalcInternalHeights();
    void CalcForces();
    void CalcSeismicForces();
    double TrialWedgeKaEext();

    void CheckEmpirical();
    void CheckBaseSliding();
    void CheckOverturning();
    void CheckBearing();
    double CrestTriangleLever() const;
    bool CrestOverBlock() const;
    double SlopeWeightMoment() const;
    void ContributoryHeight(int index);
    double Seq() const;
    double AnchoredLength(int index) const;
    double OverburdenDepth(int index, double Le) const;
    void CheckTensileOverstress(int index);
    void CheckPullout(int index);
    void CheckConnection(int index);
    void CheckInternalSliding();
    void AnalyzeSeismic();
    void CalcSeismicThrusts();
    void CheckSeismicSliding();
    // A resultant's eccentricity and the vertical load it is taken over.
    struct TResultant {
        double e, sumV;
    };
    TResultant CheckSeismicOverturning();
    void CheckSeismicBearing(const TResultant& resultant);
    double ActiveZoneInertia();
    void CheckSeismicTensileOverstress(int index);
    void CheckSeismicPullout(int index);
    void CheckSeismicConnection(int index);

    void GravityThrusts(double h);
    void CheckGravitySliding();
    TResultant CheckGravityOverturning();
    void CheckGravityBearing(const TResultant& seismic);
    void CheckJointSliding();

    TWork W;
    bool FInitialized = false;
};

} // namespace kelto
