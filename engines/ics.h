#pragma once
// Internal compound stability: for every course of a wall panel, the lowest
// factor of safety of the trial circles that leave the face at the bottom of
// that course and enter the ground behind the wall.
//
// Initialize reads everything the search needs from the wall, the panel and
// the current analysis engine into a snapshot. Every geometry and force
// operation is then a pure function of (pass, trial factor, indices) over
// that snapshot: nothing is cached between calls, so a value never depends
// on which pass or panel ran before. The engine is reached through the
// manager that owns the search, never through a global.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelto {

class TAnalysisEngineManager;
class TBaseWallPanel;
class TWall;
class TWallCriteria;
class TWallPanel;

class TICS {
public:
    explicit TICS(const TAnalysisEngineManager* owner = nullptr) : FOwner(owner) {}
    TICS(const TICS&) = delete;
    TICS& operator=(const TICS&) = delete;

    void SetOwner(const TAnalysisEngineManager* owner) { FOwner = owner; }
    const TAnalysisEngineManager* Owner() const { return FOwner; }

    // Reads the inputs of apnl (whose wall is awall) and the engine's seismic
    // coefficient. Raises TKeltoWarning for a count below 1 and
    // TKeltoException for a missing engine, unit or soil, or a value that is
    // not finite; the previous snapshot stays in place then.
    void Initialize(TWall& awall, TWallPanel& apnl);
    // Nothing is cached, so these only keep the callers' protocol.
    void Reset() {}
    void ResetMAlpha() {}

    bool Seismic() const { return FSeismic; }
    void SetSeismic(bool value) { FSeismic = value; }
    double FSTarget = 0.0;

    // Upper bound of repetitions per pass before the search gives up.
    int MaxRepetitions = 100;
    // Threads sharing the courses of a repetition; 1 is the plain sequential
    // path. Results do not depend on it.
    int Workers = DefaultWorkers();
    static int DefaultWorkers();
    // Terms (doubles) a pass may keep for its circles; beyond, every
    // repetition works each circle out afresh. The values are the same.
    std::size_t MaxKeptTerms = 4'000'000;

    // Exit and entry points. crs 1..courses, ep 1..entrypoints.
    double X0(int crs) const;
    double Y0(int crs) const;
    double Xentry(int ep) const;
    double Yentry(int ep) const;
    // One trial circle; rp 1..radiuspoints.
    double XIncCent(int rp, int ep, int crs) const;
    double YIncCent(int rp, int ep, int crs) const;
    double XCircle(int rp, int ep, int crs) const;
    double YCircle(int rp, int ep, int crs) const;
    double RadiusCircle(int rp, int ep, int crs) const;
    double AlphaCircle(int rp, int ep, int crs) const;
    double AngleCenter(int rp, int ep, int crs) const;

    // Force sums of one trial circle in the current pass at FSTarget.
    // ilayer 1..layers.
    double LGridActiveZone(int ilayer, int rp, int ep, int crs) const;
    double SumFGrid(int rp, int ep, int crs) const;
    double FacingForces(int rp, int ep, int crs) const;
    double SumFR(int rp, int ep, int crs) const;
    double SumFS(int rp, int ep, int crs) const;
    double DynFS(int rp, int ep, int crs, int wg) const;
    double SumDynFS(int rp, int ep, int crs) const;
    double FSics(int rp, int ep, int crs) const;

    // The search of one panel: static pass, then the seismic one when the
    // wall includes seismic loading and the standard is not AS 4678.
    // Results are left on the panel in memory.
    void ExecuteICS(TWallPanel& aPanel);
    // The search, then the panel's results are saved.
    void Execute(TWallPanel& aPanel);

    // Counts of the snapshot (0 before Initialize).
    int Courses() const { return FSnap.courses; }
    int EntryPoints() const { return FSnap.entrypoints; }
    int RadiusPoints() const { return FSnap.radiuspoints; }
    int WedgeCount() const { return FSnap.wedges; }
    int LayerCount() const { return FSnap.layers; }

    // Geometry scalars of the snapshot, for drawings and checks.
    double Ht() const { return FSnap.Ht; }
    double XEntryBegin() const { return FSnap.XEntryBegin; }
    double XEntryEnd() const { return FSnap.XEntryEnd; }
    double YEntryBegin() const { return FSnap.YEntryBegin; }
    double YMaxICS() const { return FSnap.YMaxICS; }
    double Khext() const { return FSnap.Khext; }
    TWallPanel* Panel() const { return FPanel; }

    struct TLayerData {
        int Course = 0;
        double Width = 0.0;
        double Elevation = 0.0;
        double PulloutCoeff = 0.0;
        double LTDSStatic = 0.0;   // nocreep false
        double LTDSSeismic = 0.0;  // nocreep true
    };

    struct TSnapshot {
        int courses = 0, entrypoints = 0, wedges = 0, radiuspoints = 0, search = 0, layers = 0;
        double Ht = 0, Hu = 0, Wu = 0, omega = 0, beta = 0, LPrime = 0, LDPrime = 0, hbeta = 0, betamax = 0;
        double hs = 0, LsDP = 0, lbeta = 0, hint = 0, TopBlockX = 0, TopBlockY = 0, HMaxICS = 0, YMaxICS = 0;
        double boffset = 0, Yoffset = 0, Hoffset = 0, XEntryBegin = 0, XEntryEnd = 0, YEntryBegin = 0;
        double DivX = 0, DivY = 0;
        double phi_i = 0, phi_r = 0, gamma_i = 0, gamma_r = 0, Khext = 0;
        double DeadLoad = 0, DeadOffset = 0, LiveLoad = 0, LiveOffset = 0;
        int ShearPercent = 0;
        // Tangents the slices use over and over: tan(omega), tan(beta),
        // tan(90 degrees - omega) and tan(phi_i).
        double TanOmega = 0, TanBeta = 0, TanFace = 0, TanPhiI = 0;
        std::vector<double> Y0;            // index crs - 1, crs 1..courses
        std::vector<double> FacingCap;     // min(c, b) per crs, index crs - 1
        std::vector<TLayerData> Layers;    // panel order
    };

private:
    struct TCircle;
    TCircle Circle(int rp, int ep, int crs) const;
    double SliceX(int ep, int crs, int w) const;
    double SliceBot(const TCircle& c, int ep, int crs, int w) const;
    double SliceTop(double x) const;
    struct TFixedCircle {
        bool Ready = false;
        double Den = 0, Grid = 0, Facing = 0;
        std::vector<double> Load, Cos, Sin, TanPhi;
    };
    TFixedCircle Fixed(int rp, int ep, int crs) const;
    double FSicsOf(const TFixedCircle& f) const;
    struct TSlices;
    TSlices Slices(const TCircle& c, int ep, int crs) const;
    double SumFROf(const TSlices& sl) const;
    double SumFSOf(const TSlices& sl) const;
    double DynFSOf(const TCircle& c, const TSlices& sl, int wg) const;
    double SumDynFSOf(const TCircle& c, const TSlices& sl) const;
    double SumFGridOf(const TCircle& c, const TSlices& sl, int crs) const;
    double FacingOf(const TCircle& c, int crs) const;
    double Grid(const TLayerData& layer, const TCircle& c, const TSlices& sl, int crs) const;
    void CheckIndices(int rp, int ep, int crs) const;
    void CheckInitialized() const;
    // One pass: the repetitions until the lowest settles. Returns the
    // results in ascending order and the settled trial factor.
    std::vector<std::unique_ptr<class TStabilityResult>> RunPass(TWallPanel& panel,
                                                                 const std::shared_ptr<TWallCriteria>& crit,
                                                                 bool seismic, double& settled);

    const TAnalysisEngineManager* FOwner = nullptr;
    TWall* FWall = nullptr;
    TWallPanel* FPanel = nullptr;
    bool FSeismic = false;
    TSnapshot FSnap;
};

} // namespace kelto
