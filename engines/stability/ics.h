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
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kelto {

class TAnalysisEngineManager;
class TBaseWallPanel;
class TWall;
class TWallCriteria;
class TWallPanel;
class TWorkerPool;

class TICS {
public:
    explicit TICS(const TAnalysisEngineManager* owner = nullptr);
    ~TICS();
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
    // Threads sharing the circles of each repetition of one panel (in runs
    // of one exit/entry pair) or the panels of a batch; 1 is the plain
    // sequential path. Results do not depend on it. The threads are made on
    // the first search that needs them and kept for the next ones (remade
    // when this changes).
    int Workers = DefaultWorkers();
    static int DefaultWorkers();
    // Terms (doubles) a search may keep for its circles (a batch shares it
    // among its workers); beyond, every repetition works the remaining
    // circles out afresh. The values are the same either way.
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
    // ExecuteICS (or Execute) over several panels, each worker searching
    // whole panels with its own working state (a single panel has its
    // circles shared instead); once no panel is left to start, idle workers
    // share the circles of those still being searched. Results are
    // committed in panel order on the calling thread: a refused panel or a
    // fault stops the batch where the calls one panel at a time would stop,
    // the panels before it keeping their results and those after it
    // untouched. Afterwards this instance holds what those calls leave: the
    // last panel searched is the one initialised.
    void ExecuteICSBatch(std::span<TWallPanel* const> panels);
    void ExecuteBatch(std::span<TWallPanel* const> panels);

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
        double LTDSStatic = 0.0;  // nocreep false
        double LTDSSeismic = 0.0; // nocreep true
        // The coverage ratio of the engine's layer checks: the strengths
        // above are per metre of reinforcement, the search's forces per
        // metre of wall.
        double Coverage = 1.0;
    };

    struct TSnapshot {
        int courses = 0, entrypoints = 0, wedges = 0, radiuspoints = 0, search = 0, layers = 0;
        double Ht = 0, Hu = 0, Wu = 0, omega = 0, beta = 0, LPrime = 0, LDPrime = 0, hbeta = 0, betamax = 0;
        double hs = 0, LsDP = 0, lbeta = 0, hint = 0, TopBlockX = 0, TopBlockY = 0, HMaxICS = 0, YMaxICS = 0;
        double boffset = 0, Yoffset = 0, Hoffset = 0, XEntryBegin = 0, XEntryEnd = 0, YEntryBegin = 0;
        double DivX = 0;
        // Where the ground behind the wall starts (the back of the top
        // course's units, where the loads start too) and where the slope
        // crests, both from the face at the foot of the wall.
        double SlopeStart = 0, CrestX = 0;
        double phi_i = 0, phi_r = 0, gamma_i = 0, gamma_r = 0, Khext = 0;
        double DeadLoad = 0, DeadOffset = 0, LiveLoad = 0, LiveOffset = 0;
        int ShearPercent = 0;
        // Tangents the slices use over and over: tan(omega), tan(beta),
        // tan(90 degrees - omega), tan(phi_i) and tan(phi_r).
        double TanOmega = 0, TanBeta = 0, TanFace = 0, TanPhiI = 0, TanPhiR = 0;
        std::vector<double> Y0;         // index crs - 1, crs 1..courses
        std::vector<double> FacingCap;  // min(c, b) per crs, index crs - 1
        std::vector<TLayerData> Layers; // panel order
    };

    // Called on each snapshot once its panel's inputs were judged and read,
    // before any search uses it. The ranges keep out every input that would
    // overflow a circle's forces, so only a check can put one in, to see a
    // fault met part way through a search reported. Empty in the program.
    std::function<void(const TWallPanel&, TSnapshot&)> AfterSnapshot;

private:
    struct TPanelRun;
    struct TBatchWork;
    TSnapshot MakeSnapshot(TWall& awall, TWallPanel& apnl) const;
    void CheckIndices(int rp, int ep, int crs) const;
    void CheckInitialized() const;
    // Checks a panel's inputs and reads them into run, on the calling thread.
    void Prepare(TWallPanel& aPanel, TPanelRun& run) const;
    // Leaves the panel, and this instance's public state, as a sequential
    // run of the search over it leaves them.
    void Commit(TWallPanel& aPanel, TPanelRun& run);
    void Batch(std::span<TWallPanel* const> panels, bool save);
    TWorkerPool& Pool(int workers);

    const TAnalysisEngineManager* FOwner = nullptr;
    TWall* FWall = nullptr;
    TWallPanel* FPanel = nullptr;
    bool FSeismic = false;
    TSnapshot FSnap;
    std::unique_ptr<TWorkerPool> FPool;
    // Each worker's working state for batches, kept with the pool.
    std::unique_ptr<TBatchWork> FBatchWork;
};

} // namespace kelto
