#pragma once
// The NCMA 3rd edition design engine. Every check is a factor of safety
// compared with a minimum from the wall's criteria. A panel with layers is
// a reinforced (geosynthetic) wall, one without is a gravity wall of stacked
// units, optionally backed by concrete-reinforced fill.

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_engine.h"
#include "analysis/check_ratio.h"
#include "analysis/nan_safe.h"

namespace kelto {

// The words that refuse a gravity wall whose seismic pressure has no value:
// the slope it reads is steeper than the retained soil's friction angle less
// the seismic angle, past the reach of the closed form.
inline constexpr const char* kSeismicSlopeSteeperThanSoil =
    "Slope angle (\u03B2) exceeds Soil Friction Angle (\u03C6) less the seismic angle: a gravity wall has no seismic "
    "earth pressure behind so steep a slope. Flatten the Upper Slope Angle on the Loading Conditions page, or lower "
    "the Peak Acceleration or allow more Deflection on the Extreme Events page";

class TNCMA3Analysis final : public TAnalysisEngine {
public:
    // Registers the NCMA standard when the database lacks it (never repairs
    // one that exists), so the database must be open.
    TNCMA3Analysis();
    ~TNCMA3Analysis() override;

    static constexpr const char* StandardOID = "{411D2138-4E11-47A9-94F7-9302D493E484}";
    static const TStandardRegistration& StandardTable();

    std::string Code() const override { return "NCMA3"; }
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

    // Trial-wedge result of the last CalcKaRein that needed it (for tests and
    // the report): the critical angle in degrees and its thrust.
    double CriticalWedgeAngle() const { return V.critA; }
    double CriticalWedgeThrust() const { return V.Pmax; }
    int WedgeTrials() const { return V.wedgeTrials; }
    double KaEext() const { return V.KaEext; }

protected:
    void DoAnalyzeConventional(TWallPanel& apnl) override;
    void DoAnalyzeReinforced(TWallPanel& apnl) override;

private:
    // Everything one analysis works with, value-initialised by Initialize so
    // that no result depends on the panel analysed before. Names follow the
    // design method's symbols.
    struct TWorking {
        // inputs
        double Hu, Hcu, Wu, Lu, Gu, omega, gamma_u;
        double phi_i, phi_r, phi_f, phi_d;
        double delta_e, delta_i, delta_u, delta_c;
        double gamma_i, gamma_r, gamma_f, gamma_d;
        double au, amax, lamda_u;
        double Nq, Nc, Ngamma;
        double Ht, Ww, beta, hmaxint, qd, qdr, ql, boffset, hs, LsDP, sbu;
        double LPrime, LDPrime, hbeta, hbetamax, bint;
        double Khint, Khext, theta_i, theta_e, DFRc;
        double hinfl, hdofs, hlofs, eqlinf, eqdinf;
        double cf, Hemb, W0, muB;
        int unitType;
        bool hasLayers, seismic, vertical, copingIn;
        double crest, deadOffset, liveOffset;
        // geometry
        double bext, hext, Lbeta, hint, dint, Lbetaq, bcon;
        double Alpha_e, Alpha_i;
        // coefficients
        double Kaext, Kaint, KaEext, KaEseis, KaEint, KdynHext, KdynHint, KdynVext, KdynVint, bintmax;
        // The internal wedge's dynamic coefficient with the slope at its
        // limit bintmax: the least a steeper slope may carry.
        double KdynHintLimit;
        // wedge
        double critA, Pmax;
        int wedgeTrials;
        // forces
        double ps, pq, psh, pqh, pqdh, pqlh, Pah, psv, pqdv, pqlv, Pav, ys, yq, Xs, Xq;
        double Kdyn, KaH, KaV, KaEHext, KaEV, PaEH, PdynH, PaEHext, PaEV, PDynV, PaEVext;
        // external
        double wri, Wrbeta, Wrb1, Wrb2, Wrb3, Mr, Mo, Qult, xri, xqb;
        // per layer
        double E_n, A_cn, TA_cn, D_n, T_an, F_gn, Fin;
        // seismic
        double WiPrime, LDPrime5, HPrime, wrb2P, WbetaP, Yb1, Yb2, Yb3, Pir, Mbeta, hir;
        double WwRein;
    };

    void CheckInputs(const TWallPanel& apnl) const;
    void CalcLoadInfluence();
    void CalcInternalHeights();
    void CalcKaExternal();
    double WedgeSearch();
    void CalcForces();
    void CalcSeismicForces();

    void CheckBaseSliding();
    void CheckOverturning();
    void CheckBearing();
    void CheckTensileOverstress(int n);
    void CheckPullout(int n);
    void CheckInternalSliding(int n);
    void CheckConnection(int n);
    void ContributoryHeight(int n);
    double AnchorageLength(int n) const;
    // The dead load q that holds layer n down, spread over its anchored
    // length Le: only the part of the anchorage the load covers carries it.
    double AnchorageHoldDown(int n, double Le, double q) const;
    // The slope's height over the middle of the anchored length Le of a
    // layer at elevation E.
    double SlopeOverAnchorage(double E, double Le) const;
    // The live load's weight on the reinforced zone: over the part it covers.
    double LiveOnZone() const;
    double LayerElevation(int n) const;
    double LayerWidth(int n) const;

    // The steps of the gravity wall, and the column they check.
    struct TGravityColumn;
    TGravityColumn GravityColumn(const TWallPanel& panel);
    void RequireSlopeTheSoilsHold() const;
    void FillWeights(TGravityColumn& col);
    void GravityForces(TGravityColumn& col);
    double CheckGravitySliding(const TGravityColumn& col);
    void CalcReducedMass(TGravityColumn& col);
    void CheckSeismicGravitySliding(const TGravityColumn& col, double R);
    void CheckGravityOverturning(TGravityColumn& col);
    void CheckGravityBearing(const TGravityColumn& col);
    void CheckSeismicGravity(const TGravityColumn& col);
    void CheckJointShear(const TGravityColumn& col);

    void AnalyzeSeismic();
    void CheckSeismicTensileOverstress(int n);
    void CheckSeismicPullout(int n);
    void CheckSeismicConnection(int n);
    void CheckSeismicInternalSliding(int n);

    // Coulomb active and seismic (Mononobe-Okabe) coefficients.
    double K(double phi, double delta, double b) const;
    double KE(double phi, double delta, double b, double theta) const;

    void AddCalc(int eqnum, bool seismic, double value, int layer = -1, int course = 0) {
        AddCalcDetail(eqnum, nullptr, value, seismic, layer, course);
    }

    TWorking V{};
    std::vector<TLayer*> FLayers;
};

} // namespace kelto
