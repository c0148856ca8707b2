#pragma once
// A slow, literal working of the internal compound stability search, kept
// apart from engines/stability/ics.cpp so that the two can be held against each other.
// It reads the wall, the panel and the engine itself, works every quantity
// out afresh from the formulas each time it is asked (no caches, no shared
// terms), and runs the repetitions of each pass in the plainest order.

#include <string>
#include <vector>

namespace kelto {
class TAnalysisEngine;
class TWall;
class TWallPanel;
} // namespace kelto

namespace kelto::test::icsref {

// Which branch of a formula a call took, so a test can see that its panels
// reach every one.
struct TBranches {
    long FaceTop = 0, SlopeTop = 0, LevelTop = 0; // ground above a slice
    long BotOnArc = 0, BotSentinel = 0;           // slice base
    long LayerCrossed = 0;                        // a layer takes load
    long LTDSGoverns = 0, PulloutGoverns = 0;     // ... and what limits it
    long OverburdenFace = 0, OverburdenLevel = 0, OverburdenSlope = 0;
    long FacingFromLayer = 0, FacingFromUnit = 0;  // shear across crs > 1
    long MAlphaRetained = 0, MAlphaReinforced = 0; // phi of MAlpha
    long SeismicFRRetained = 0, SeismicFRReinforced = 0;
    long DeadOn = 0, DeadOff = 0, LiveOn = 0, LiveOff = 0;
};

struct TCourseResult {
    double TestResult = 999.0;
    int ExitPoint = 0, EntryPoint = 0, RadiusPoint = 0;
};

struct TPassResult {
    // The recorded repetition, ascending by TestResult, equal values in
    // course order.
    std::vector<TCourseResult> Results;
    // The lowest of every repetition in turn.
    std::vector<double> Lowest;
    // The trial factor the recorded repetition ran at (the previous
    // repetition's lowest, or 1.4 for the first) and its own lowest.
    double TrialFactor = 0.0;
    double FSTarget = 0.0;
    bool Converged = false;
};

struct TSearchResult {
    TPassResult Static;
    bool HasSeismic = false;
    TPassResult Seismic;
    std::string Status;
};

class TReference {
public:
    // Reads everything from the wall, the panel and the engine now.
    TReference(TWall& wall, TWallPanel& panel, const TAnalysisEngine& engine);

    // The pass being worked out and its trial factor.
    bool Seismic = false;
    double FSTarget = 1.4;

    // Both passes as the search runs them, the status starting from
    // statusOnEntry.
    TSearchResult Search(const std::string& statusOnEntry);
    TPassResult RunPass(bool seismic, double testValue, std::string& status);

    int courses = 0, entrypoints = 0, wedges = 0, radiuspoints = 0, search = 0, layers = 0;
    int TotalCourses = 0;
    double Ht = 0, Hu = 0, Wu = 0, omega = 0, beta = 0, LPrime = 0, LDPrime = 0, hbeta = 0, betamax = 0;
    double hs = 0, LsDP = 0, lbeta = 0, hint = 0, TopBlockX = 0, TopBlockY = 0, HMaxICS = 0, YMaxICS = 0;
    double boffset = 0, Yoffset = 0, Hoffset = 0, XEntryBegin = 0, XEntryEnd = 0, YEntryBegin = 0;
    double DivX = 0;
    double SlopeStart = 0, CrestX = 0; // where the ground starts, where the slope crests
    double phi_i = 0, phi_r = 0, gamma_i = 0, gamma_r = 0, Khext = 0;

    double X0(int crs) const;
    double Y0(int crs) const;
    double Xentry(int ep) const;
    double Yentry(int ep) const;
    double GroundRise(double x) const;

    double Chord(int ep, int crs) const;
    double ChordSlope(int ep, int crs) const;
    double AngleChord(int ep, int crs) const;
    double YChord(int ep, int crs) const;
    double XMidChord(int ep, int crs) const;
    double YMidChord(int ep, int crs) const;
    double RadiusSlope(int ep, int crs) const;
    double RadiusAngle(int ep, int crs) const;
    double IncLength(int rp, int ep, int crs) const;
    double XIncCent(int rp, int ep, int crs) const;
    double YIncCent(int rp, int ep, int crs) const;
    double XCircle(int rp, int ep, int crs) const;
    double YCircle(int rp, int ep, int crs) const;
    double Perpendicular(int rp, int ep, int crs) const;
    double RadiusCircle(int rp, int ep, int crs) const;
    double VMomentArm(int rp, int ep, int crs) const;
    double AngleCenter(int rp, int ep, int crs) const;
    double AlphaCircle(int rp, int ep, int crs) const;

    double WedgeThickness(int ep, int crs) const;
    double XSlice(int ep, int crs, int w) const;
    double YSliceBot(int rp, int ep, int crs, int w);
    double YSliceTop(int ep, int crs, int w);
    double AlphaSurface(int rp, int ep, int crs, int w);
    double WedgeArea(int rp, int ep, int crs, int w);
    double WedgeWeight(int rp, int ep, int crs, int w);
    double DeadLoad(int ep, int crs, int w);
    double Liveload(int ep, int crs, int w);
    double WedgeHeight(int rp, int ep, int crs, int w);
    double YMidPointSliceBot(int rp, int ep, int crs, int w);
    double WedgeCenter(int rp, int ep, int crs, int w);
    double MomentArmSeismic(int rp, int ep, int crs, int w);

    double MAlpha(int rp, int ep, int crs, int w);
    double FR(int rp, int ep, int crs, int w);
    double FS(int rp, int ep, int crs, int w);
    double SumFR(int rp, int ep, int crs);
    double SumFS(int rp, int ep, int crs);
    double DynFS(int rp, int ep, int crs, int wg);
    double SumDynFS(int rp, int ep, int crs);

    // ilayer 1..layers, in the panel's layer order.
    double LGridActiveZone(int ilayer, int rp, int ep, int crs) const;
    double LGridAnchorage(int ilayer, int rp, int ep, int crs) const;
    double LTDS(int ilayer, int rp, int ep, int crs) const;
    double XMidpointLGA(int ilayer, int rp, int ep, int crs) const;
    double YOverburden(int ilayer, int rp, int ep, int crs);
    double TGridPullout(int ilayer, int rp, int ep, int crs);
    double LayerAlpha(int ilayer, int rp, int ep, int crs, int w);
    double FGrid(int ilayer, int rp, int ep, int crs, int w);
    double SumFGrid(int rp, int ep, int crs);

    double FacingForces(int rp, int ep, int crs);
    double FSics(int rp, int ep, int crs);

    TBranches Branches;

private:
    // XCircle, YCircle and RadiusCircle of a circle as the functions above
    // give them, kept because every slice asks for them again and again.
    struct TCircleMemo {
        bool Ready = false;
        double XCircle = 0, YCircle = 0, RadiusCircle = 0;
    };
    const TCircleMemo& Circle(int rp, int ep, int crs);
    std::vector<TCircleMemo> FCircles;

    struct TLayerIn {
        int Course = 0;
        double Width = 0, Elevation = 0, PulloutCoeff = 0;
        double LTDSCreep = 0, LTDSNoCreep = 0;
        double ShearAngle = 0, ShearCapacity = 0, MaxShearCapacity = 0;
    };
    std::vector<TLayerIn> FLayers;
    std::vector<double> FElevation; // ElevationAt(0..TotalCourses)
    double FDeadLoad = 0, FDeadOffset = 0, FLiveLoad = 0, FLiveOffset = 0;
    int FShearPercent = 0;
    double FBaseFrictionFactor = 0, FBasePhi = 0, FUnitWeight = 0;
    int FUnitShearAngle = 0;
    double FUnitShearCapacity = 0, FUnitMaxShearCapacity = 0;
    double FTestValue = 0, FTestValueSeismic = 0;
    bool FRunsSeismic = false;
};

} // namespace kelto::test::icsref
