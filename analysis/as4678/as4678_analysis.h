#pragma once
// The AS 4678 engine: a limit-state check in which every check is a
// capacity/demand ratio ("CDR..." terms, passing at 1 or more), with loads
// multiplied by the load factors and soil strengths and capacities by the
// reduction factors of the wall's criteria. A panel with layers is checked as
// a reinforced soil block (external stability, then each layer, then facing
// bulging); a panel without layers as a gravity column of facing units,
// optionally backed by a concrete section. There is no seismic check.

#include <string>
#include <string_view>

#include "analysis/analysis_engine.h"
#include "analysis/standard_registration.h"

namespace kelto {

// The standard the engine writes into a database that lacks it, and whose
// rows give every factor its default.
const TStandardRegistration& AS4678Registration();

class TAS4678Analysis final : public TAnalysisEngine {
public:
    // Registers the "AS4678" standard when no stored standard has that code.
    TAS4678Analysis();
    ~TAS4678Analysis() override;

    std::string Code() const override { return "AS4678"; }
    void Initialize(TWallPanel& apnl) override;

    double CalculateLTDS(const TWallReinforcement& wr, bool nocreep) const override;
    double CoverageRatio(const TWall& wall) const override;
    double CalcTConn(TLayer& layer) const override;
    // A panel that belongs to no wall has no plane: 0.
    double CriticalFailurePlane(cfpType cfp, TWallPanel& apanel) override;
    double GetkhExt(const TWall& wall) const override;
    double GetkhInt(const TWall& wall) const override;

    bool IsEmpirical(const TBaseAnalysisResult& tr) const override;
    bool IsCrestToppling(const TBaseAnalysisResult&) const override { return false; }
    bool IsExternal(const TBaseAnalysisResult& tr) const override;
    bool IsInternal(const TBaseAnalysisResult& tr) const override;
    bool IsInternalSliding(const TBaseAnalysisResult& tr) const override;
    bool IsPullout(const TBaseAnalysisResult& tr) const override;
    bool IsGeoInternal(const TBaseAnalysisResult& tr) const override;
    bool IsConnectionStrength(const TBaseAnalysisResult& tr) const override;
    bool IsTensileOverstress(const TBaseAnalysisResult& tr) const override;

    void CalcBackSlope() override;
    void CalcKaRein() override;
    // The standard has no crest-toppling check.
    bool CalcCrestToppling(bool) override { return true; }
    bool CalcSeismicCrestToppling(bool) override { return true; }

    // Everything the analysis reads from one panel and works out from it.
    // Value-initialised for each panel, so nothing of an earlier panel can
    // leak into a later one.
    struct TWork {
        // factors
        double FacGlo{}, FacGdo{}, FacGdos{}, FacGlr{}, FacGdr{};
        double Facphieta[3]{}, Facphitan[4]{}, Facphic[4]{};
        double DFRc{};
        int idxphieta{};
        double phieta{};
        // facing unit
        double Wu{}, omega{}, gamma_u{}, au{}, lamda_u{};
        bool BlockFacing{};
        // soils
        double phi_i{}, phi_r{}, phi_f{}, phi_d{};
        double phi_id{}, phi_rd{}, phi_fd{}, phi_dd{};
        double cid{}, cfdb{}, cfdsl{}, cbase{};
        double delta_i{}, delta_e{}, delta_r{};
        double gamma_i{}, gamma_r{}, gamma_f{};
        int ReinforcedClass{};
        double Nq{}, Nc{}, Ngamma{};
        // geometry and loads
        double Ht{}, He{}, beta{}, hmaxint{};
        double qd{}, qdr{}, ql{};
        double DeadOffset{}, LiveOffset{};
        double CrestDistance{}, boffset{}, hs{}, LsDP{};
        double LPrime{}, LDPrime{}, hbeta{}, hbetamax{};
        double bext{}, hext{}, Lbeta{}, hh{}, bint{}, bcon{};
        // gravity wall
        double ConcreteDepth{}, ConcreteUnitWeight{}, BaseThickness{};
        // earth pressure
        double Kaext{}, Kaint{}, psh{}, pqh{}, PH{};
        // external stability
        double Alpha_e{}, Alpha_i{};
        double Wrbeta{}, Wrb1{}, Wrb2{}, Wrb3{};
        double PqvMin{}, PqvMax{}, Ps1vMin{}, Ps1vMax{}, Ps2vMin{}, Ps2vMax{};
        double Mo{}, Mr{}, MrMin{}, MrMax{};
    };

    // The working values of the last Initialize.
    const TWork& Work() const { return W; }

protected:
    void DoAnalyzeConventional(TWallPanel& apnl) override;
    void DoAnalyzeReinforced(TWallPanel& apnl) override;

private:
    TWork W;

    // The factor of a term: the wall's common row, else its reinforced row,
    // else the value this engine registers for it.
    double CriteriaValue(const TBaseWall& wall, std::string_view term) const;

    // Checks and reads every input of apanel; changes nothing.
    TWork ReadInputs(TWallPanel& apanel) const;
    void LoadFactors(const TWall& wall, TWork& w) const;
    static void BackSlope(TWork& w);

    // How much of a zone reaching `zone` behind the facing the dead and the
    // live load cover, for loads of `dead` and `live`.
    struct TCover {
        double Dead, Live;
    };
    TCover Cover(double zone, double dead, double live) const;
    // The weight of the factored dead and live loads fd and fl over their parts.
    static double SurchargeWeight(double fd, double fl, const TCover& c);

    void AddCalc(int eqnum, double value, int layer = -1);
    void CalcForces();
    void BaseSliding(double L0);
    void Overturning(double L0);
    void Bearing(double L0);
    void LayerChecks();
};

} // namespace kelto
