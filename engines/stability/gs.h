#pragma once
// Global stability: circles that pass under and behind the whole wall, from
// a row of entry points on the ground behind it to a row of exit points in
// front of it, through a fixed profile of polygonal soil records with one
// water line. For each exit point the lowest factor of safety over all entry
// points is recorded on the panel, in a static pass and, for walls with
// seismic loading, a seismic one.
//
// Initialize reads what the search needs from the wall, the panel and the
// current analysis engine into a snapshot, the soil profile included; every
// geometry and force operation is then a pure function of (pass, trial
// factor, indices) over that snapshot. The engine is reached through the
// manager that owns the search, never through a global.

#include <memory>
#include <vector>

#include "domain/support/srw_const.h"

namespace kelto {

class TAnalysisEngine;
class TAnalysisEngineManager;
class TStabilityResult;
class TWall;
class TWallCriteria;
class TWallPanel;

// One record of the global profile: a polyline (metres) with its soil.
struct TGSSoilLayer {
    bool water = false;
    double Phi = 0.0;   // radians
    double Gamma = 0.0; // unit weight, kN/m3
    double C = 0.0;     // cohesion
    TFPoints Points;
};

// Sizes the record's polyline to n points (points already there keep their
// values) and marks it water or soil; a water record gets the unit weight
// of water.
void InitSoilLayer(TGSSoilLayer& layer, int n, bool water);

// A profile polyline as the search reads it. Segment i (points i, i + 1)
// has the line Slope[i] x + Intercept[i] (slope 0 for a segment narrower
// than 0.001); vertex i is where the lines of segments i and i + 1 meet (x 0
// when their slopes are within 0.001 of each other). The height at x is the
// line of the first segment 0 .. size - 3 whose following vertex lies right
// of x, else the height of the last such vertex. Needs three points.
struct TGSProfile {
    std::vector<double> Slope, Intercept, VertexX, VertexY;
    explicit TGSProfile(const TFPoints& points);
    double Height(double x) const;
};

// TGSProfile(points).Height(x).
double GSProfileHeight(const TFPoints& points, double x);

class TGS {
public:
    explicit TGS(const TAnalysisEngineManager* owner = nullptr) : FOwner(owner) {}
    TGS(const TGS&) = delete;
    TGS& operator=(const TGS&) = delete;

    void SetOwner(const TAnalysisEngineManager* owner) { FOwner = owner; }
    const TAnalysisEngineManager* Owner() const { return FOwner; }

    // Reads the inputs of apnl (whose wall is awall), builds the soil
    // profile and the entry and exit points. Raises TKeltoWarning for a
    // count below 1 and TKeltoException for a missing engine, unit or
    // reinforcement, or a value that is not finite; the previous snapshot
    // stays in place then.
    void Initialize(TWall& awall, TWallPanel& apnl);
    // Nothing is cached, so these only keep the callers' protocol.
    void Reset() {}
    void ResetMAlpha() {}

    bool Seismic() const { return FSeismic; }
    void SetSeismic(bool value) { FSeismic = value; }
    double FSTarget = 0.0;

    // Upper bound of repetitions per pass before the search gives up.
    int MaxRepetitions = 100;

    // One trial circle from entry point ep to exit point ex, both
    // 1..entry points.
    double XCircle(int ep, int ex) const;
    double YCircle(int ep, int ex) const;
    double RadiusCircle(int ep, int ex) const;
    double AlphaCircle(int ep, int ex) const;
    double XRightMidChord(int ep, int ex) const;
    double YRightMidChord(int ep, int ex) const;

    // Its slices (w 1..wedges) and force sums in the current pass at
    // FSTarget.
    double YWater(int ep, int ex, int w) const;
    double uWater(int ep, int ex, int w) const;
    double SumFR(int ep, int ex) const;
    double SumFS(int ep, int ex) const;
    double SumFGrid(int ep, int ex) const;
    double GlobalFS(int ep, int ex) const;

    // The search of one panel: its stability results (the internal compound
    // ones too) are replaced by the static results and, when the wall
    // includes seismic loading, the seismic ones. The panel's FSTarget and
    // FSSeismic are left alone.
    void Execute(TWallPanel& aPanel);

    // The snapshot (empty before Initialize).
    int EntryPoints() const { return FSnap.gsentrypoints; }
    int WedgeCount() const { return FSnap.wedges; }
    const std::vector<TGSSoilLayer>& SoilLayers() const { return FSnap.Soils; }
    const TFPoints& dagEntryPoints() const { return FSnap.EntryPts; }
    const TFPoints& dagExitPoints() const { return FSnap.ExitPts; }
    TWallPanel* Panel() const { return FPanel; }

private:
    struct TLayerData {
        double Elevation = 0.0;
        double Width = 0.0;
        double PulloutCoeff = 0.0;
        double LTDSStatic = 0.0;  // nocreep false
        double LTDSSeismic = 0.0; // nocreep true
    };
    struct TSnapshot {
        int wedges = 0, search = 0, gsentrypoints = 0;
        double gsspacing = 0, GSEntryStart = 0, GSExitStart = 0, omega = 0, beta = 0;
        double Depth = 0, DeadLoad = 0, DeadOffset = 0, LiveLoad = 0, LiveOffset = 0;
        // The back of the facing units at the top, where the ground behind
        // the wall starts and every load's offset is counted from.
        double LoadOrigin = 0;
        std::vector<TGSSoilLayer> Soils;
        std::vector<TGSProfile> Profiles; // one per soil record
        int Reinforced = -1;              // the reinforced-zone record, -1 without layers
        std::vector<TLayerData> Layers;   // panel order
        TFPoints EntryPts, ExitPts;
    };
    struct TCircle;
    struct TSlices;
    // What the profile is drawn from: the panel's levels and the ground.
    struct TPanelLevels;

    static void SnapshotLayers(TSnapshot& s, TWallPanel& apnl, const TAnalysisEngine& engine);
    static TPanelLevels LevelsOf(const TWall& awall, TWallPanel& apnl, double beta);
    static void CheckInputs(const TSnapshot& s, const TPanelLevels& lv);
    static void BuildProfile(TSnapshot& s, const TPanelLevels& lv);
    static void PlaceEntryAndExitPoints(TSnapshot& s);
    void CheckIndices(int ep, int ex) const;
    TCircle Circle(int ep, int ex) const;
    TSlices Slices(const TCircle& c) const;
    double MAlphaOf(const TSlices& sl, std::size_t w) const;
    double SumFROf(const TSlices& sl) const;
    double SumFSOf(const TSlices& sl) const;
    double SumFGridOf(const TCircle& c, const TSlices& sl) const;
    double GlobalFSOf(const TCircle& c, const TSlices& sl) const;
    const TGSSoilLayer& WaterLayer(const char* caller) const;
    // One pass: the repetitions until the lowest settles; the results in
    // ascending order.
    std::vector<std::unique_ptr<TStabilityResult>> RunPass(TWallPanel& panel,
                                                           const std::shared_ptr<TWallCriteria>& crit, bool seismic);

    const TAnalysisEngineManager* FOwner = nullptr;
    TWall* FWall = nullptr;
    TWallPanel* FPanel = nullptr;
    bool FSeismic = false;
    TSnapshot FSnap;
};

} // namespace kelto
