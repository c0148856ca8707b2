#pragma once
// The formulas of the compound-stability search over a snapshot, and its
// slice kernels. The public operations and the search both evaluate a
// circle through these, so they cannot drift apart; the search only decides
// what it works out once and keeps.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engines/stability/ics.h"

namespace kelto::ics {

inline std::size_t Index(int i) { return static_cast<std::size_t>(i); }

using TSnapshot = TICS::TSnapshot;
using TLayerData = TICS::TLayerData;

// Quantities of one exit/entry pair (ep, crs), shared by its radius points.
struct TChord {
    double X0, Y0, Xentry, Yentry;
    double Chord, ChordSlope, AngleChord, YChord, XMidChord, YMidChord, RadiusSlope, RadiusAngle;
    double CosRadius, SinRadius;
    double WedgeThickness;
};

// The rise of the ground above the top of the wall at x (from the face at
// the foot of the wall): none over the top units, tan(beta) a metre from
// their back to the crest, the crest's height beyond it.
double GroundRise(const TSnapshot& s, double x);

TChord ChordOf(const TSnapshot& s, int ep, int crs);

// Quantities of one trial circle (rp, ep, crs).
struct TCircle {
    double IncLength, XIncCent, YIncCent, XCircle, YCircle, Perpendicular, RadiusCircle, VMomentArm;
};

TCircle CircleOf(const TSnapshot& s, const TChord& ch, int rp);

// Where the terms of one circle sit in a block of doubles: the facing term
// and per slice cos(alpha), sin(alpha) * tan(phi) and the weight W; each pass
// then has its driving sum and its grid force. The live and dead loads and
// the choice of phi (the soil under each slice's base, in both passes) are
// the pair's (TPairTerms): the resisting sums add W + Q + D as they go, so that
// a search keeps about half as much per circle and its later repetitions
// read that much less.
struct TLayout {
    std::size_t n = 0; // slices
    int passes = 1;    // 0 static, 1 seismic
    std::size_t Facing() const { return 0; }
    std::size_t Cos() const { return 1; }
    std::size_t SinT() const { return 1 + n; }
    std::size_t W() const { return 1 + 2 * n; }
    std::size_t Pass(int pass) const { return 1 + 3 * n + Index(pass) * 2; }
    std::size_t Size() const { return Pass(passes); }
};

// The slice values of a pair that its circles' resisting sums read, index
// w - 1: the live and dead loads and tan phi of the resistance.
struct TPairTerms {
    const double* Q = nullptr;
    const double* D = nullptr;
    const double* tanS = nullptr;
};

// Slice values, index w = 1..wedges (w = 0 is the exit point's side: the
// base height there is 0). One per worker, sized once per search, in one
// block of whole cache lines: the workers write theirs for every circle, and
// a line shared with another worker's would pass back and forth.
struct TSlices {
    // Of the pair (ep, crs): dx is the slice's width as its base angle
    // takes it (from the exit point for w = 1), dxDiv the same with 1 where
    // it is 0, so that the slope can be divided out without a division by
    // zero.
    double *x = nullptr, *top = nullptr, *D = nullptr, *Q = nullptr, *gamma = nullptr, *tanM = nullptr, *tanS = nullptr,
           *dx = nullptr, *dxDiv = nullptr;
    // Of the circle: h is top - bot, slope dy / dx of the base, dyn the
    // slice's seismic driving force.
    double *bot = nullptr, *alpha = nullptr, *W = nullptr, *cosA = nullptr, *sinA = nullptr, *sinT = nullptr,
           *h = nullptr, *slope = nullptr, *dyn = nullptr, *lo = nullptr, *hi = nullptr;
    // The terms of a circle worked out afresh.
    double* block = nullptr;
    // The slices whose base rises, in order (scratch of the grid sum, as
    // are lo and hi, the heights they rise from and to).
    std::uint32_t* hits = nullptr;

    TSlices() = default;
    TSlices(const TSlices&) = delete;
    TSlices& operator=(const TSlices&) = delete;
    TSlices(TSlices&&) noexcept = default;
    TSlices& operator=(TSlices&&) noexcept = default;

    void Size(int wedges, std::size_t blockSize) {
        constexpr std::size_t line = 64 / sizeof(double);
        auto whole = [](std::size_t n) { return (n + line - 1) / line * line; };
        const std::size_t n = whole(Index(wedges) + 1);
        // A line's worth more on either side, to start on a line boundary
        // and end a line short of anything else.
        FStore.assign(20 * n + whole(blockSize) + 2 * line, 0.0);
        FHits.assign(Index(wedges) + 1, 0);
        hits = FHits.data();
        double* p = FStore.data();
        p += (line - reinterpret_cast<std::uintptr_t>(p) / sizeof(double) % line) % line;
        for (double** v : {&x,     &top, &D,    &Q,    &gamma, &tanM, &tanS,  &dx,  &dxDiv, &bot,
                           &alpha, &W,   &cosA, &sinA, &sinT,  &h,    &slope, &dyn, &lo,    &hi}) {
            *v = p;
            p += n;
        }
        block = p;
    }

private:
    std::vector<double> FStore;
    std::vector<std::uint32_t> FHits;
};

// The slice values of the pair (ep, crs) that its circles share.
void PairSlices(const TSnapshot& s, const TChord& ch, TSlices& sl);

// The slices of one circle. The arithmetic of all the slices comes first and
// the trigonometry after it, so that neither waits on the other; each value
// is the same operation on the same operands as slice by slice.
void CircleSlices(const TSnapshot& s, const TChord& ch, const TCircle& c, TSlices& sl);

// The driving sum of one circle from its slices, without the seismic forces.
double SumFSOf(const TSnapshot& s, const TSlices& sl, bool seismic);
// The seismic driving force of slice wg, and their sum over the slices.
double DynFSOf(const TSnapshot& s, const TChord& ch, const TCircle& c, const TSlices& sl, int wg);
double SumDynFSOf(const TSnapshot& s, const TChord& ch, const TCircle& c, const TSlices& sl);
// The facing's resisting force: its shear capacity across course crs times
// the circle's moment arm over its radius.
double FacingOf(const TSnapshot& s, const TCircle& c, int crs);

// The grid force of the static and the seismic pass: one running sum over
// the layers in panel order and, within a layer, the slices in order (a
// layer can cross two slices where a base took the 0 sentinel, and a
// subtotal per layer would then round differently). The passes differ only
// in the design strength.
void SumFGridOf(const TSnapshot& s, const TChord& ch, const TCircle& c, const TSlices& sl, int crs, double& staticSum,
                double& seismicSum);

// Fills the terms of one circle into block: the shared ones, and those of
// the passes asked for.
void FillBlock(const TSnapshot& s, const TChord& ch, const TCircle& c, int crs, TSlices& sl, const TLayout& L,
               bool staticPass, bool seismicPass, double* block);

// The resisting sum and the factor of safety ((SumFR + SumFGrid + facing) /
// den, 0 where den is 0) of one circle from its terms in block, for pass 0
// (static) or 1 (seismic), at trial factor target: the kernels built for the
// processor at hand (AVX2 where it has it). Called through here, inline, so
// that the search's loop over its circles calls the kernel straight away.
using TCircleSum = double (*)(const double*, const TLayout&, const TPairTerms&, double, double, double);

struct TCircleSums {
    TCircleSum Resisting[2];
    TCircleSum FSics[2];
};

extern const TCircleSums CircleSums;

inline double ResistingSum(const TSnapshot& s, const double* block, const TLayout& L, int pass, const TPairTerms& pt,
                           double target) {
    return CircleSums.Resisting[pass](block, L, pt, s.TanPhiI, s.TanPhiR, target);
}

inline double FSicsOf(const TSnapshot& s, const double* block, const TLayout& L, int pass, const TPairTerms& pt,
                      double target) {
    return CircleSums.FSics[pass](block, L, pt, s.TanPhiI, s.TanPhiR, target);
}

inline TPairTerms PairTermsOf(const TSlices& sl) { return {sl.Q + 1, sl.D + 1, sl.tanS + 1}; }

// One circle worked out on its own, for the public operations.
struct TOneCircle {
    TChord ch;
    TCircle c;
    TSlices sl;
};

TOneCircle OneCircle(const TSnapshot& s, int rp, int ep, int crs);

} // namespace kelto::ics
