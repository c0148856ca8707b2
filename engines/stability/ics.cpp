#include "engines/stability/ics.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <exception>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <thread>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/support/srw_const.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "engines/stability/stability_searches.h"
#include "engines/worker_pool.h"

// The slice trigonometry calls these some 200,000 times a search: straight
// through their resolved addresses, not through the linkage table's stubs.
#if defined(__GNUC__) && !defined(__clang__)
extern "C" {
double atan(double) noexcept __attribute__((noplt));
double sin(double) noexcept __attribute__((noplt));
void sincos(double, double*, double*) noexcept __attribute__((noplt));
}
#endif

namespace kelto {

namespace {

constexpr double DegToRad = 0.017453292519943295769;
// Facing weight per unit length from the unit's weight: 1 / 3.281.
constexpr double FacingFactor = 0.30478512648582745;
constexpr double StartTarget = 1.4;
constexpr double Settled = 0.01;
constexpr const char* AS4678Ref = "{411D2138-4E11-47A9-94F7-9302D493E487}";

constexpr const char* SearchName = "Internal compound stability";
// The most courses the panelizer gives a panel; every course is an exit level.
constexpr int MaxSearchCourses = 10000;

// Search limit only divides the centre step, so it needs no upper bound.
void RequireCount(int value, const char* name, int max = std::numeric_limits<int>::max()) {
    RequireSearchCount(SearchName, value, name, max);
}

void RequireFiniteInput(double value, const std::string& name) { RequireSearchNumber(SearchName, value, name); }

std::string Where(bool seismic, int crs, int ep, int rp) {
    return std::string(seismic ? "seismic" : "static") + " pass, course " + std::to_string(crs) +
           ", entry point " + std::to_string(ep) + ", radius point " + std::to_string(rp);
}

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

using TSnapshot = TICS::TSnapshot;
using TLayerData = TICS::TLayerData;

// ---------------------------------------------------------------------------
// The formulas, over a snapshot. The public operations and the search both
// evaluate a circle through these, so they cannot drift apart; the search
// only decides what it works out once and keeps.

// Quantities of one exit/entry pair (ep, crs), shared by its radius points.
struct TChord {
    double X0, Y0, Xentry, Yentry;
    double Chord, ChordSlope, AngleChord, YChord, XMidChord, YMidChord, RadiusSlope, RadiusAngle;
    double CosRadius, SinRadius;
    double WedgeThickness;
};

TChord ChordOf(const TSnapshot& s, int ep, int crs) {
    TChord c{};
    c.Y0 = s.Y0[Index(crs - 1)];
    c.X0 = s.TanOmega * c.Y0;
    c.Xentry = s.XEntryBegin + ep * s.DivX;
    c.Yentry = std::min(s.Yoffset, s.YEntryBegin + ep * s.DivY);
    const double dx = c.Xentry - c.X0;
    const double dy = c.Yentry - c.Y0;
    const double sq = dx * dx + dy * dy;
    c.Chord = sq <= 0 ? 0.0 : std::sqrt(sq);
    c.ChordSlope = dx == 0 ? 0.0 : dy / dx;
    c.AngleChord = std::atan(c.ChordSlope);
    c.YChord = c.Chord / 2 * std::sin(c.AngleChord);
    c.XMidChord = c.X0 + c.Chord / 2 * std::cos(c.AngleChord);
    c.YMidChord = c.Y0 + c.YChord;
    c.RadiusSlope = c.ChordSlope == 0 ? 0.0 : -1 / c.ChordSlope;
    c.RadiusAngle = std::atan(c.RadiusSlope);
    c.CosRadius = std::cos(c.RadiusAngle);
    c.SinRadius = std::sin(c.RadiusAngle);
    c.WedgeThickness = (c.Xentry - c.X0) / s.wedges;
    return c;
}

// Quantities of one trial circle (rp, ep, crs).
struct TCircle {
    double IncLength, XIncCent, YIncCent, XCircle, YCircle, Perpendicular, RadiusCircle, VMomentArm;
};

TCircle CircleOf(const TSnapshot& s, const TChord& ch, int rp) {
    TCircle c{};
    c.IncLength = ch.Chord * (rp - 1) / s.search;
    c.XIncCent = std::fabs(ch.CosRadius * c.IncLength);
    c.YIncCent = ch.SinRadius * c.IncLength;
    c.XCircle = ch.X0 - c.XIncCent;
    c.YCircle = ch.YMidChord - (ch.XMidChord - ch.X0) * ch.RadiusSlope - c.YIncCent;
    c.Perpendicular = ch.RadiusAngle != 0 ? std::fabs((c.YCircle - ch.YMidChord) / ch.SinRadius) : 0.0;
    const double rad = c.Perpendicular * c.Perpendicular + (ch.Chord / 2) * (ch.Chord / 2);
    c.RadiusCircle = rad <= 0 ? 0.0 : std::sqrt(rad);
    c.VMomentArm = c.YCircle - ch.Y0;
    return c;
}

double SliceTop(const TSnapshot& s, double x) {
    const double to = s.TanOmega;
    if (x < to * s.Ht) return x * s.TanFace;
    if (to * s.Ht < x && x < s.TopBlockX + s.boffset)
        return (x - (to * 0.5 * s.Hu + s.TopBlockX)) * s.TanBeta + s.TopBlockY;
    return s.TopBlockY + s.Hoffset;
}

// Where the terms of one circle sit in a block of doubles: the facing term
// and per slice cos(alpha), sin(alpha * tan phi) and the weight W; each pass
// then has its driving sum and its grid force; last, one bit per slice
// whose base lies below YEntryBegin (the seismic resistance's choice of
// phi). The live and dead loads and the static choice of phi are the
// pair's (TPairTerms): the resisting sums add W + Q + D as they go, so that
// a search keeps about half as much per circle and its later repetitions
// read that much less.
struct TLayout {
    std::size_t n = 0;  // slices
    int passes = 1;     // 0 static, 1 seismic
    std::size_t Facing() const { return 0; }
    std::size_t Cos() const { return 1; }
    std::size_t SinT() const { return 1 + n; }
    std::size_t W() const { return 1 + 2 * n; }
    std::size_t Pass(int pass) const { return 1 + 3 * n + Index(pass) * 2; }
    std::size_t Below() const { return Pass(passes); }
    std::size_t Words() const { return (n + 63) / 64; }
    std::size_t Size() const { return Below() + Words(); }
};

// The slice values of a pair that its circles' resisting sums read, index
// w - 1: the live and dead loads and tan phi of the static resistance.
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
    double *x = nullptr, *top = nullptr, *D = nullptr, *Q = nullptr, *gamma = nullptr, *tanM = nullptr,
           *tanS = nullptr, *dx = nullptr, *dxDiv = nullptr;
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
        for (double** v : {&x, &top, &D, &Q, &gamma, &tanM, &tanS, &dx, &dxDiv, &bot, &alpha, &W, &cosA, &sinA,
                           &sinT, &h, &slope, &dyn, &lo, &hi}) {
            *v = p;
            p += n;
        }
        block = p;
    }

private:
    std::vector<double> FStore;
    std::vector<std::uint32_t> FHits;
};

void PairSlices(const TSnapshot& s, const TChord& ch, TSlices& sl) {
    const double thick = ch.WedgeThickness;
    for (int w = 1; w <= s.wedges; ++w) {
        const std::size_t i = Index(w);
        const double x = ch.X0 + w * thick;
        sl.x[i] = x;
        sl.top[i] = SliceTop(s, x);
        sl.gamma[i] = x >= s.XEntryBegin ? s.gamma_r : s.gamma_i;
        sl.D[i] = x >= s.DeadOffset ? s.DeadLoad * thick : 0.0;
        sl.Q[i] = x >= s.LiveOffset ? s.LiveLoad * thick : 0.0;
        // MAlpha picks phi by XSlice >= XEntryBegin, the static resistance
        // by XSlice < XEntryBegin.
        sl.tanM[i] = x >= s.XEntryBegin ? s.TanPhiR : s.TanPhiI;
        sl.tanS[i] = x < s.XEntryBegin ? s.TanPhiI : s.TanPhiR;
        const double dx = w == 1 ? x - ch.X0 : x - sl.x[i - 1];
        sl.dx[i] = dx;
        sl.dxDiv[i] = dx == 0 ? 1.0 : dx;
    }
}

// Two slices at a time: each lane is the same correctly rounded operation as
// the scalar one (the square root too), so the values do not change.
using TTwo = double __attribute__((vector_size(16), aligned(8)));

inline TTwo Load2(const double* p) {
    TTwo v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store2(double* p, TTwo v) { std::memcpy(p, &v, sizeof v); }

// Bit j set where elevation e lies in [lo[j], hi[j]) (or hi[j] is not a
// number): !(e >= hi) && e >= lo, the layer test, on two slices at once.
inline unsigned Crossed2(double e, const double* lo, const double* hi) {
#if defined(__SSE2__)
    const __m128d ev = _mm_set1_pd(e);
    return static_cast<unsigned>(
        _mm_movemask_pd(_mm_andnot_pd(_mm_cmple_pd(_mm_loadu_pd(hi), ev), _mm_cmple_pd(_mm_loadu_pd(lo), ev))));
#else
    return (!(e >= hi[0]) && e >= lo[0] ? 1u : 0u) | (!(e >= hi[1]) && e >= lo[1] ? 2u : 0u);
#endif
}

// Bit j set where slice j of the two at alpha and bot (bot[-1] the base
// before the first) rises with an angle: alpha != 0, the base before is a
// number, and the base is not a number or higher.
inline unsigned Rising2(const double* alpha, const double* bot) {
#if defined(__SSE2__)
    const __m128d before = _mm_loadu_pd(bot - 1);
    const __m128d base = _mm_loadu_pd(bot);
    const __m128d angled = _mm_cmpneq_pd(_mm_loadu_pd(alpha), _mm_setzero_pd());
    const __m128d up = _mm_or_pd(_mm_cmpunord_pd(base, base), _mm_cmplt_pd(before, base));
    return static_cast<unsigned>(_mm_movemask_pd(_mm_and_pd(_mm_and_pd(angled, _mm_cmpord_pd(before, before)), up)));
#else
    unsigned bits = 0;
    for (int j = 0; j < 2; ++j)
        bits |= static_cast<unsigned>((alpha[j] != 0) & !std::isnan(bot[j - 1]) &
                                      (std::isnan(bot[j]) | (bot[j - 1] < bot[j])))
                << j;
    return bits;
#endif
}

inline TTwo Sqrt2(TTwo v) {
#if defined(__SSE2__)
    return _mm_sqrt_pd(v);
#else
    return TTwo{std::sqrt(v[0]), std::sqrt(v[1])};
#endif
}

// The slices of one circle. The arithmetic of all the slices comes first and
// the trigonometry after it, so that neither waits on the other; each value
// is the same operation on the same operands as slice by slice.
void CircleSlices(const TSnapshot& s, const TChord& ch, const TCircle& c, TSlices& sl) {
    const double r2 = c.RadiusCircle * c.RadiusCircle;
    const double thick = ch.WedgeThickness;
    const double xc = c.XCircle, yc = c.YCircle;
    const std::size_t n = Index(s.wedges);
    const double* __restrict x = sl.x;
    const double* __restrict top = sl.top;
    const double* __restrict gamma = sl.gamma;
    const double* __restrict dxDiv = sl.dxDiv;
    double* __restrict bot = sl.bot;
    double* __restrict h = sl.h;
    double* __restrict slope = sl.slope;
    double* __restrict W = sl.W;
    bot[0] = 0.0;
    // A base outside the circle takes 0; its root is then taken of 0, so
    // that no lane works out the root of a negative number.
    std::size_t i = 1;
    const TTwo xc2 = {xc, xc}, r22 = {r2, r2}, yc2 = {yc, yc}, zero = {0.0, 0.0};
    for (; i + 1 <= n; i += 2) {
        const TTwo d = Load2(x + i) - xc2;
        const TTwo dd = d * d;
        const auto out = dd >= r22;
        const TTwo b = out ? zero : yc2 - Sqrt2(out ? zero : r22 - dd);
        Store2(bot + i, b);
        Store2(h + i, Load2(top + i) - b);
    }
    for (; i <= n; ++i) {
        const double d = x[i] - xc;
        bot[i] = d * d >= r2 ? 0.0 : yc - std::sqrt(r2 - d * d);
        h[i] = top[i] - bot[i];
    }
    // w = 1 is the triangle at the exit point.
    slope[1] = (bot[1] - ch.Y0) / dxDiv[1];
    W[1] = h[1] / 2 * thick * gamma[1];
    const TTwo two = {2.0, 2.0}, thick2 = {thick, thick};
    for (i = 2; i + 1 <= n; i += 2) {
        Store2(slope + i, (Load2(bot + i) - Load2(bot + i - 1)) / Load2(dxDiv + i));
        Store2(W + i, (Load2(h + i) + Load2(h + i - 1)) / two * thick2 * Load2(gamma + i));
    }
    for (; i <= n; ++i) {
        slope[i] = (bot[i] - bot[i - 1]) / dxDiv[i];
        W[i] = (h[i] + h[i - 1]) / 2 * thick * gamma[i];
    }
    // Each function over all the slices before the next one: the calls of
    // one sweep do not wait on each other, where atan, then sin and cos of
    // its result, then the sine of that times tan phi would wait in turn.
    // sincos gives the bits of sin and cos: the C library works both out
    // the same way, and the compiler turns sin and cos of one value into
    // this call where it sees them side by side.
    double* __restrict alpha = sl.alpha;
    const double* __restrict dx = sl.dx;
    for (i = 1; i <= n; ++i) alpha[i] = dx[i] == 0 ? 0.0 : std::atan(slope[i]);
    double* __restrict cosA = sl.cosA;
    double* __restrict sinA = sl.sinA;
    for (i = 1; i <= n; ++i) ::sincos(alpha[i], &sinA[i], &cosA[i]);
    double* __restrict sinT = sl.sinT;
    const double* __restrict tanM = sl.tanM;
    for (i = 1; i <= n; ++i) sinT[i] = std::sin(alpha[i] * tanM[i]);
}

double SumFSOf(const TSnapshot& s, const TSlices& sl, bool seismic) {
    double sum = 0.0;
    for (std::size_t i = 1; i <= Index(s.wedges); ++i) {
        const double Q = seismic ? 0.0 : sl.Q[i];
        sum += (sl.W[i] + Q + sl.D[i]) * sl.sinA[i];
    }
    return sum;
}

inline double DynFSOf(const TSnapshot& s, const TChord& ch, const TCircle& c, const TSlices& sl, int wg) {
    if (c.RadiusCircle == 0) return 0.0;
    const std::size_t i = Index(wg);
    const double thick = sl.top[i] - sl.bot[i];
    double height, mid;
    if (wg < s.wedges) {
        height = (thick + (sl.top[i + 1] - sl.bot[i + 1])) / 2;
        mid = sl.bot[i] + (sl.bot[i + 1] - sl.bot[i]) / 2;
    } else {
        height = thick;
        mid = sl.bot[i] + (ch.Yentry - sl.bot[i]) / 2;
    }
    const double center = height / 2 + mid;
    const double arm = c.YCircle - center;
    return arm / c.RadiusCircle * sl.W[i] * s.Khext;
}

// DynFSOf of every slice into sl.dyn, from the heights CircleSlices left.
void DynFSAll(const TSnapshot& s, const TChord& ch, const TCircle& c, TSlices& sl) {
    const std::size_t n = Index(s.wedges);
    double* __restrict dyn = sl.dyn;
    if (c.RadiusCircle == 0) {
        for (std::size_t i = 1; i <= n; ++i) dyn[i] = 0.0;
        return;
    }
    const double* __restrict bot = sl.bot;
    const double* __restrict h = sl.h;
    const double* __restrict W = sl.W;
    const double yc = c.YCircle, r = c.RadiusCircle, kh = s.Khext;
    const TTwo yc2 = {yc, yc}, r2 = {r, r}, kh2 = {kh, kh}, two = {2.0, 2.0};
    std::size_t i = 1;
    for (; i + 1 < n; i += 2) {
        const TTwo height = (Load2(h + i) + Load2(h + i + 1)) / two;
        const TTwo b = Load2(bot + i);
        const TTwo mid = b + (Load2(bot + i + 1) - b) / two;
        Store2(dyn + i, (yc2 - (height / two + mid)) / r2 * Load2(W + i) * kh2);
    }
    for (; i < n; ++i) {
        const double height = (h[i] + h[i + 1]) / 2;
        const double mid = bot[i] + (bot[i + 1] - bot[i]) / 2;
        dyn[i] = (yc - (height / 2 + mid)) / r * W[i] * kh;
    }
    const double mid = bot[n] + (ch.Yentry - bot[n]) / 2;
    dyn[n] = (yc - (h[n] / 2 + mid)) / r * W[n] * kh;
}

double SumDynFSOf(const TSnapshot& s, const TChord& ch, const TCircle& c, const TSlices& sl) {
    double sum = 0.0;
    for (int wg = 1; wg <= s.wedges; ++wg) sum += DynFSOf(s, ch, c, sl, wg);
    return sum;
}

double FacingOf(const TSnapshot& s, const TCircle& c, int crs) {
    return s.FacingCap[Index(crs - 1)] * c.VMomentArm / c.RadiusCircle;
}

// The grid force of the static and the seismic pass: one running sum over
// the layers in panel order and, within a layer, the slices in order (a
// layer can cross two slices where a base took the 0 sentinel, and a
// subtotal per layer would then round differently). The passes differ only
// in the design strength.
void SumFGridOf(const TSnapshot& s, const TChord& ch, const TCircle& c, const TSlices& sl, int crs,
                double& staticSum, double& seismicSum) {
    double statics = 0.0;
    double seismics = 0.0;
    const double to = s.TanOmega;
    const std::size_t n = Index(s.wedges);
    const double* __restrict bot = sl.bot;
    const double* __restrict alpha = sl.alpha;
    // A layer is crossed only where a base rises (or reaches a value that is
    // not a number) from a slice with an angle: those slices, once per
    // circle, with the heights they rise from and to; the layers then look
    // at them alone, two at a time. The one past the last rises from and to
    // +infinity, which no layer's (finite) elevation reaches.
    std::uint32_t* __restrict rising = sl.hits;
    double* __restrict lo = sl.lo;
    double* __restrict hi = sl.hi;
    std::size_t risers = 0;
    for (std::size_t from = 1; from <= n; from += 64) {
        const std::size_t last = std::min(n, from + 63);
        std::uint64_t bits = 0;
        std::size_t i = from;
        for (; i + 1 <= last; i += 2) bits |= static_cast<std::uint64_t>(Rising2(alpha + i, bot + i)) << (i - from);
        for (; i <= last; ++i)
            bits |= static_cast<std::uint64_t>((alpha[i] != 0) & !std::isnan(bot[i - 1]) &
                                               (std::isnan(bot[i]) | (bot[i - 1] < bot[i])))
                    << (i - from);
        for (; bits != 0; bits &= bits - 1) {
            const std::size_t j = from + static_cast<std::size_t>(std::countr_zero(bits));
            rising[risers] = static_cast<std::uint32_t>(j);
            lo[risers] = bot[j - 1];
            hi[risers] = bot[j];
            ++risers;
        }
    }
    lo[risers] = std::numeric_limits<double>::infinity();
    hi[risers] = std::numeric_limits<double>::infinity();
    for (const TLayerData& layer : s.Layers) {
        if (layer.Course < crs) {
            statics += 0.0;
            seismics += 0.0;
            continue;
        }
        const double elev = layer.Elevation;
        double z = 0.0;
        if (elev - ch.Y0 > 1e-4) {
            const double a = c.RadiusCircle * c.RadiusCircle - (c.YCircle - elev) * (c.YCircle - elev);
            if (a > 0) z = std::sqrt(a) - (elev - ch.Y0) * to - c.XIncCent;
        }
        double anchorage = 0.0;
        if (z != 0 && layer.Width - s.Wu - z > 0 && ch.Y0 < elev) anchorage = layer.Width - (z + s.Wu);
        const double ltdsS = anchorage > 0 ? layer.LTDSStatic : 0.0;
        const double ltdsQ = anchorage > 0 ? layer.LTDSSeismic : 0.0;
        const double m = anchorage != 0 ? z + anchorage / 2 : 0.0;
        const double xa = m + to * elev;
        double overburden;
        if (to * s.Ht > m)
            overburden = xa * s.TanFace;
        else if (m >= s.TopBlockX + s.boffset || m == to * s.Ht)
            overburden = s.TopBlockY + s.Hoffset;
        else
            overburden = (xa - (to * 0.5 * s.Hu + s.TopBlockX)) * s.TanBeta + (s.Ht - ch.Y0);
        const double pullout = 2 * layer.PulloutCoeff * anchorage * (overburden * s.gamma_i) * s.TanPhiI;
        const double capS = std::min(ltdsS, pullout);
        const double capQ = std::min(ltdsQ, pullout);
        // The slice whose base rises through the layer; cos of its alpha is
        // the slice's cos(alpha). The other slices add +0.0, which leaves a
        // sum begun at +0.0 as it is in every rounding mode, so they are
        // passed over.
        // The crossings of up to 64 risers go into the bits of a word
        // first (where they fall differs from circle to circle, a branch
        // on each would often be mispredicted), then are taken in order.
        for (std::size_t from = 0; from < risers; from += 64) {
            const std::size_t to64 = std::min(risers, from + 64);
            std::uint64_t bits = 0;
            for (std::size_t k = from; k < to64; k += 2)
                bits |= static_cast<std::uint64_t>(Crossed2(elev, lo + k, hi + k)) << (k - from);
            for (; bits != 0; bits &= bits - 1) {
                const double cosA = sl.cosA[rising[from + static_cast<std::size_t>(std::countr_zero(bits))]];
                statics += capS * cosA;
                seismics += capQ * cosA;
            }
        }
    }
    staticSum = statics;
    seismicSum = seismics;
}

// The driving sums of the passes asked for (with the seismic forces' in
// the seismic pass), each summed in slice order; one sweep for both passes,
// so that their sums run side by side.
template <bool Static, bool Seismic>
void PassSums(const TSlices& sl, std::size_t n, double* PS, double* PQ) {
    const double* __restrict W = sl.W;
    const double* __restrict Qs = sl.Q;
    const double* __restrict D = sl.D;
    const double* __restrict sinA = sl.sinA;
    double sumS = 0.0, sumQ = 0.0, sumDynFS = 0.0;
    for (std::size_t i = 1; i <= n; ++i) {
        if (Static) sumS += (W[i] + Qs[i] + D[i]) * sinA[i];
        if (Seismic) {
            const double Q = 0.0;
            sumQ += (W[i] + Q + D[i]) * sinA[i];
            sumDynFS += sl.dyn[i];
        }
    }
    if (Static) PS[0] = sumS;
    if (Seismic) {
        double den = sumQ;
        den += sumDynFS;
        PQ[0] = den;
    }
}

// Fills the terms of one circle into block: the shared ones, and those of
// the passes asked for.
void FillBlock(const TSnapshot& s, const TChord& ch, const TCircle& c, int crs, TSlices& sl, const TLayout& L,
               bool staticPass, bool seismicPass, double* block) {
    const std::size_t n = L.n;
    block[L.Facing()] = s.ShearPercent * FacingOf(s, c, crs) / 100;
    std::memcpy(block + L.Cos(), sl.cosA + 1, n * sizeof(double));
    std::memcpy(block + L.SinT(), sl.sinT + 1, n * sizeof(double));
    std::memcpy(block + L.W(), sl.W + 1, n * sizeof(double));
    double gridS, gridQ;
    SumFGridOf(s, ch, c, sl, crs, gridS, gridQ);
    double* PS = block + L.Pass(0);
    double* PQ = block + L.Pass(1);
    if (seismicPass) DynFSAll(s, ch, c, sl);
    if (staticPass && seismicPass)
        PassSums<true, true>(sl, n, PS, PQ);
    else if (staticPass)
        PassSums<true, false>(sl, n, PS, PQ);
    else if (seismicPass)
        PassSums<false, true>(sl, n, PS, PQ);
    if (staticPass) PS[1] = gridS;
    if (seismicPass) PQ[1] = gridQ;
    // The seismic resistance picks phi by the slice base against
    // YEntryBegin.
    for (std::size_t word = 0; word < L.Words(); ++word) {
        std::uint64_t bits = 0;
        for (std::size_t i = word * 64; i < std::min(n, word * 64 + 64); ++i)
            bits |= static_cast<std::uint64_t>(sl.bot[i + 1] < s.YEntryBegin) << (i - word * 64);
        std::memcpy(block + L.Below() + word, &bits, sizeof bits);
    }
}

// Sum of the resisting forces of one circle at trial factor target, slices
// in order, with the load W + Q + D (Q = 0 in the seismic pass) and tan phi
// of each slice. The terms are worked out four at a time (each lane is the
// same correctly rounded operation as the scalar one) and added one by one
// in slice order. Also built for AVX2, picked at run time when the
// processor has it: the same operations on wider registers. (Chosen by hand
// rather than by an ifunc, whose resolver runs before a sanitizer's runtime
// is ready.)
using TFour = double __attribute__((vector_size(32), aligned(8)));
using TFourMask = long long __attribute__((vector_size(32), aligned(8)));

template <bool Seismic>
inline __attribute__((always_inline)) double ResistingSumOf(const double* block, const TLayout& L,
                                                            const TPairTerms& pt, double tanI, double tanR,
                                                            double target) {
    const std::size_t n = L.n;
    const double* cosA = block + L.Cos();
    const double* sinT = block + L.SinT();
    const double* W = block + L.W();
    const double* below = block + L.Below();
    double sum = 0.0;
    std::size_t i = 0;
    const TFour f = {target, target, target, target};
    const TFour zero = {0.0, 0.0, 0.0, 0.0};
    const TFour ti = {tanI, tanI, tanI, tanI}, tr = {tanR, tanR, tanR, tanR};
    const TFourMask lane = {1, 2, 4, 8};
    for (; i + 4 <= n; i += 4) {
        TFour c, st, w, q, d, tp;
        std::memcpy(&c, cosA + i, sizeof c);
        std::memcpy(&st, sinT + i, sizeof st);
        std::memcpy(&w, W + i, sizeof w);
        std::memcpy(&d, pt.D + i, sizeof d);
        if (Seismic) {
            q = zero;
            std::uint64_t bits;
            std::memcpy(&bits, below + i / 64, sizeof bits);
            const long long nibble = static_cast<long long>(bits >> (i % 64) & 0xF);
            const TFourMask set = (TFourMask{nibble, nibble, nibble, nibble} & lane) != 0;
            tp = set ? ti : tr;
        } else {
            std::memcpy(&q, pt.Q + i, sizeof q);
            std::memcpy(&tp, pt.tanS + i, sizeof tp);
        }
        const TFour l = w + q + d;
        const TFour malpha = c + st / f;
        const TFour term = l / malpha * tp;
        const TFourMask keep = malpha != zero;
        TFourMask bits;
        std::memcpy(&bits, &term, sizeof bits);
        bits &= keep;
        TFour kept;
        std::memcpy(&kept, &bits, sizeof kept);
        sum += kept[0];
        sum += kept[1];
        sum += kept[2];
        sum += kept[3];
    }
    for (; i < n; ++i) {
        double Q, tp;
        if (Seismic) {
            Q = 0.0;
            std::uint64_t bits;
            std::memcpy(&bits, below + i / 64, sizeof bits);
            tp = (bits >> (i % 64) & 1) != 0 ? tanI : tanR;
        } else {
            Q = pt.Q[i];
            tp = pt.tanS[i];
        }
        const double l = W[i] + Q + pt.D[i];
        const double malpha = cosA[i] + sinT[i] / target;
        sum += malpha != 0 ? l / malpha * tp : 0.0;
    }
    return sum;
}

// FSicsOf of a circle: (SumFR + SumFGrid + facing) / den, 0 where den is 0.
template <bool Seismic>
inline __attribute__((always_inline)) double FSicsKernel(const double* block, const TLayout& L,
                                                         const TPairTerms& pt, double tanI, double tanR,
                                                         double target) {
    const double* P = block + L.Pass(Seismic ? 1 : 0);
    const double den = P[0];
    if (den == 0) return 0.0;
    const double sumFR = ResistingSumOf<Seismic>(block, L, pt, tanI, tanR, target);
    return (sumFR + P[1] + block[L.Facing()]) / den;
}

using TCircleSum = double (*)(const double*, const TLayout&, const TPairTerms&, double, double, double);

template <bool Seismic>
double ResistingSumPlain(const double* block, const TLayout& L, const TPairTerms& pt, double tanI, double tanR,
                         double target) {
    return ResistingSumOf<Seismic>(block, L, pt, tanI, tanR, target);
}

template <bool Seismic>
double FSicsPlain(const double* block, const TLayout& L, const TPairTerms& pt, double tanI, double tanR,
                  double target) {
    return FSicsKernel<Seismic>(block, L, pt, tanI, tanR, target);
}

#if defined(__x86_64__)
template <bool Seismic>
__attribute__((target("avx2"))) double ResistingSumAVX2(const double* block, const TLayout& L, const TPairTerms& pt,
                                                       double tanI, double tanR, double target) {
    return ResistingSumOf<Seismic>(block, L, pt, tanI, tanR, target);
}

template <bool Seismic>
__attribute__((target("avx2"))) double FSicsAVX2(const double* block, const TLayout& L, const TPairTerms& pt,
                                                double tanI, double tanR, double target) {
    return FSicsKernel<Seismic>(block, L, pt, tanI, tanR, target);
}
#endif

struct TCircleSums {
    TCircleSum Resisting[2];
    TCircleSum FSics[2];
};

TCircleSums PickCircleSums() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return {{ResistingSumAVX2<false>, ResistingSumAVX2<true>}, {FSicsAVX2<false>, FSicsAVX2<true>}};
#endif
    return {{ResistingSumPlain<false>, ResistingSumPlain<true>}, {FSicsPlain<false>, FSicsPlain<true>}};
}

const TCircleSums CircleSums = PickCircleSums();

double ResistingSum(const TSnapshot& s, const double* block, const TLayout& L, int pass, const TPairTerms& pt,
                    double target) {
    return CircleSums.Resisting[pass](block, L, pt, s.TanPhiI, s.TanPhiR, target);
}

double FSicsOf(const TSnapshot& s, const double* block, const TLayout& L, int pass, const TPairTerms& pt,
               double target) {
    return CircleSums.FSics[pass](block, L, pt, s.TanPhiI, s.TanPhiR, target);
}

TPairTerms PairTermsOf(const TSlices& sl) { return {sl.Q + 1, sl.D + 1, sl.tanS + 1}; }

// One circle worked out on its own, for the public operations.
struct TOneCircle {
    TChord ch;
    TCircle c;
    TSlices sl;
};

TOneCircle OneCircle(const TSnapshot& s, int rp, int ep, int crs) {
    TOneCircle o;
    o.ch = ChordOf(s, ep, crs);
    o.c = CircleOf(s, o.ch, rp);
    const TLayout L{Index(s.wedges), 2};
    o.sl.Size(s.wedges, L.Size());
    PairSlices(s, o.ch, o.sl);
    CircleSlices(s, o.ch, o.c, o.sl);
    return o;
}

// ---------------------------------------------------------------------------
// The search over one snapshot. Pure: it reads the snapshot and writes only
// its working state and its outcome.

struct TCourseBest {
    double fs = 999.0;
    int crs = 0, ep = 0, rp = 0;
    std::exception_ptr error;
};

// Folds the next run of circles, in search order, into best: the first
// strictly lowest stays, and a fault wins over everything after it, as it
// stops the plain loop over ep and rp.
inline void Fold(TCourseBest& best, const TCourseBest& next) {
    if (best.error) return;
    if (next.error || next.fs < best.fs) best = next;
}

struct TSearchParams {
    bool Seismic = false;  // the seismic pass runs
    double StaticLimit = 0, SeismicLimit = 0;
    int MaxRepetitions = 100;
    std::size_t Budget = 0;
};

struct TPassOutcome {
    std::vector<TCourseBest> Rows;  // ascending
    double Settled = 0;
};

struct TOutcome {
    TPassOutcome Static, Seismic;
    // Some course fell below its criterion in some repetition.
    bool Below = false;
    std::exception_ptr Error;
    // The trial factor and the pass when the search stopped.
    double Target = 0;
    bool SeismicPass = false;
};

// The working state of one search: the kept terms of the circles within the
// budget, the first circles in search order, and each worker's slices.
class TWork {
public:
    void Begin(const TSnapshot& s, int passes, std::size_t budget, int workers) {
        L = TLayout{Index(s.wedges), passes};
        const std::size_t per = L.Size();
        const std::size_t pairTerms = 3 * L.n;
        const int total = s.courses - 1;
        const std::size_t pairs = Index(s.entrypoints);
        // The pairs in search order, each with its terms and then its
        // circles', as far as the budget goes (the last one perhaps with
        // only its first circles).
        KeptCircles.assign(Index(total), 0);
        Offset.assign(Index(total), 0);
        std::size_t used = 0, stored = 0, keptPairs = 0;
        AllKept = true;
        for (int crs = 1; crs <= total && AllKept; ++crs) {
            const std::size_t rps = crs == 1 ? 1 : Index(s.radiuspoints);
            Offset[Index(crs - 1)] = stored * per;
            for (std::size_t ep = 0; ep < pairs; ++ep) {
                const std::size_t room = budget - used;
                const std::size_t fit = room <= pairTerms ? 0 : std::min(rps, (room - pairTerms) / per);
                if (fit == 0) {
                    AllKept = false;
                    break;
                }
                used += pairTerms + fit * per;
                stored += fit;
                ++keptPairs;
                KeptCircles[Index(crs - 1)] += fit;
                if (fit < rps) {
                    AllKept = false;
                    break;
                }
            }
        }
        if (stored * per > FCapacity) {
            FKept.reset();
            FKept = std::make_unique_for_overwrite<double[]>(stored * per);
            FCapacity = stored * per;
        }
        if (keptPairs * pairTerms > FPairCapacity) {
            FPairs.reset();
            FPairs = std::make_unique_for_overwrite<double[]>(keptPairs * pairTerms);
            FPairCapacity = keptPairs * pairTerms;
        }
        Entrypoints = pairs;
        if (Slices.size() < Index(workers)) Slices.resize(Index(workers));
        for (int k = 0; k < workers; ++k) Slices[Index(k)].Size(s.wedges, per);
    }

    double* Kept(int crs, std::size_t k) { return FKept.get() + Offset[Index(crs - 1)] + k * L.Size(); }
    const double* Kept(int crs, std::size_t k) const {
        return FKept.get() + Offset[Index(crs - 1)] + k * L.Size();
    }
    // The kept terms of the pair (crs, ep), whose first circle is kept:
    // its live loads, dead loads and static tan phi, L.n each.
    double* PairStore(int crs, int ep) {
        return FPairs.get() + (Index(crs - 1) * Entrypoints + Index(ep - 1)) * 3 * L.n;
    }
    TPairTerms Pair(int crs, int ep) const {
        const double* p = FPairs.get() + (Index(crs - 1) * Entrypoints + Index(ep - 1)) * 3 * L.n;
        return {p, p + L.n, p + 2 * L.n};
    }

    TLayout L;
    bool AllKept = true;
    std::vector<std::size_t> KeptCircles;  // per course
    std::vector<std::size_t> Offset;       // per course
    std::vector<TSlices> Slices;           // per worker

private:
    std::unique_ptr<double[]> FKept;
    std::size_t FCapacity = 0;
    std::unique_ptr<double[]> FPairs;
    std::size_t FPairCapacity = 0;
    std::size_t Entrypoints = 0;
};

// The circles of an exit/entry pair are the unit of work: circle k of a
// course is (ep - 1) * rps + rp - 1, rps its radius points.
int RadiusPointsAt(const TSnapshot& s, int crs) { return crs == 1 ? 1 : s.radiuspoints; }

void PreparePair(const TSnapshot& s, TWork& wk, int crs, int ep, TSlices& sl) {
    const std::size_t kept = wk.KeptCircles[Index(crs - 1)];
    const int rps = RadiusPointsAt(s, crs);
    std::size_t k = Index(ep - 1) * Index(rps);
    if (k >= kept) return;
    const TChord ch = ChordOf(s, ep, crs);
    PairSlices(s, ch, sl);
    const std::size_t n = wk.L.n;
    double* pair = wk.PairStore(crs, ep);
    std::memcpy(pair, sl.Q + 1, n * sizeof(double));
    std::memcpy(pair + n, sl.D + 1, n * sizeof(double));
    std::memcpy(pair + 2 * n, sl.tanS + 1, n * sizeof(double));
    for (int rp = 1; rp <= rps && k < kept; ++rp, ++k) {
        const TCircle c = CircleOf(s, ch, rp);
        CircleSlices(s, ch, c, sl);
        FillBlock(s, ch, c, crs, sl, wk.L, true, wk.L.passes > 1, wk.Kept(crs, k));
    }
}

// What one step of the search works out: the repetition of each pass still
// running, at its trial factor. The first step also works out the terms each
// circle keeps for the whole search.
struct TStep {
    bool First = false;
    bool Active[2] = {false, false};
    double Target[2] = {StartTarget, StartTarget};
};

// The circles of one pair in one step, for each pass the step runs: the
// first strictly lowest in rp order, or the first fault, which ends the pair
// for that pass as it would end the search. The passes share each circle's
// terms.
void SearchPair(const TSnapshot& s, const TWork& wk, int crs, int ep, const TStep& step, TSlices& sl,
                TCourseBest (&best)[2]) {
    bool open[2] = {step.Active[0], step.Active[1]};
    best[0] = TCourseBest{};
    best[1] = TCourseBest{};
    const std::size_t kept = wk.KeptCircles[Index(crs - 1)];
    const int rps = RadiusPointsAt(s, crs);
    std::size_t k = Index(ep - 1) * Index(rps);
    TChord ch{};
    bool paired = false;
    TPairTerms pt = k < kept ? wk.Pair(crs, ep) : TPairTerms{};
    for (int rp = 1; rp <= rps && (open[0] || open[1]); ++rp, ++k) {
        const double* block;
        if (k < kept) {
            block = wk.Kept(crs, k);
        } else {
            if (!paired) {
                ch = ChordOf(s, ep, crs);
                PairSlices(s, ch, sl);
                pt = PairTermsOf(sl);
                paired = true;
            }
            const TCircle c = CircleOf(s, ch, rp);
            CircleSlices(s, ch, c, sl);
            FillBlock(s, ch, c, crs, sl, wk.L, open[0], open[1], sl.block);
            block = sl.block;
        }
        for (int pass = 0; pass < 2; ++pass) {
            if (!open[pass]) continue;
            const double fs = FSicsOf(s, block, wk.L, pass, pt, step.Target[pass]);
            TCourseBest& b = best[pass];
            if (std::isnan(fs)) {
                b.error = std::make_exception_ptr(TKeltoException(
                    "Internal compound stability: no factor of safety in the " + Where(pass == 1, crs, ep, rp)));
                open[pass] = false;
            } else if (fs < b.fs) {
                b.fs = fs;
                b.crs = crs;
                b.ep = ep;
                b.rp = rp;
            }
        }
    }
}

// The state of one pass between its repetitions.
struct TPassState {
    bool Active = false;
    double Target = StartTarget;
    int Repetitions = 0;
    bool Below = false;
    std::exception_ptr Error;
    TPassOutcome Outcome;
};

// Judges one repetition of a pass from its courses in order: a fault, the
// status rule, the trial factor of the next repetition, and whether the
// pass has settled or run out of repetitions.
void Judge(const std::vector<TCourseBest>& best, bool seismic, double limit, int maxRepetitions, TPassState& ps) {
    ++ps.Repetitions;
    for (const TCourseBest& b : best) {
        if (b.error) {
            ps.Error = b.error;
            ps.Active = false;
            return;
        }
        if (!(b.fs >= limit)) ps.Below = true;
    }
    // The first of the lowest in course order, as a stable sort puts it
    // first (no value is NaN: that is a fault).
    const TCourseBest* lowest = &best.front();
    for (const TCourseBest& b : best)
        if (b.fs < lowest->fs) lowest = &b;
    if (lowest->fs == 0) {
        ps.Error = std::make_exception_ptr(
            TKeltoException("Internal compound stability: a trial factor of safety of 0 in the " +
                            Where(seismic, lowest->crs, lowest->ep, lowest->rp)));
        ps.Active = false;
        return;
    }
    const double delta = std::fabs(lowest->fs - ps.Target);
    ps.Target = lowest->fs;
    if (!(delta > Settled)) {
        ps.Outcome.Settled = ps.Target;
        ps.Outcome.Rows = best;
        std::stable_sort(ps.Outcome.Rows.begin(), ps.Outcome.Rows.end(),
                         [](const TCourseBest& a, const TCourseBest& b) { return a.fs < b.fs; });
        ps.Active = false;
    } else if (ps.Repetitions >= maxRepetitions) {
        ps.Error = std::make_exception_ptr(TKeltoException("Internal compound stability did not converge in " +
                                                           std::to_string(maxRepetitions) + " iterations"));
        ps.Active = false;
    }
}

// Pairs per chunk in the steps after the first: enough to make taking one
// cheap beside working it out, few enough to even out the workers' ends.
constexpr int ChunkPairs = 4;

// Longer than any chunk takes, shorter than the time a busy machine keeps a
// thread waiting for its processor.
constexpr auto HelperStall = std::chrono::microseconds(200);
// The share of the time a worker of a batch must have had its processor to
// help others.
constexpr double MinHelperShare = 0.9;

// The processor time the calling thread has had.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The step a search without a pool of its own offers to workers that have
// nothing else left to do: they take chunks of it beside its owner, each
// with slices of its own sized for it.
struct THelpStep {
    void (*Call)(const void*, TSlices&) = nullptr;
    const void* Job = nullptr;
    int Wedges = 0;
    std::size_t BlockSize = 0;
};

// Where one worker of a batch offers the steps of the panel it searches.
// The owner opens a step, works on it, then closes it and waits for the
// helpers that joined before it closed; a helper joins by counting itself
// in while the step is open and only then reads it, so a step is never
// read once its owner has moved on. On a line of its own: the owner and its
// helpers all count on it.
class alignas(64) THelpSlot {
public:
    // Once Off is set, by an owner that found itself waiting for a helper
    // kept off its processor, no owner offers its steps any more.
    std::atomic<bool>* Off = nullptr;

    void Open(const THelpStep& step) {
        FStep = &step;
        FLeft.store(0, std::memory_order_relaxed);
        FFailed.store(false, std::memory_order_relaxed);
        FEntry.store(std::uint64_t{++FGeneration} << 32, std::memory_order_seq_cst);
    }
    // Rethrows what a helper's part of the step raised.
    void Close() {
        const std::uint64_t entry = FEntry.fetch_or(Closed, std::memory_order_seq_cst);
        const auto joined = static_cast<std::uint32_t>(entry & (Closed - 1));
        for (int k = 1; FLeft.load(std::memory_order_acquire) != joined; ++k) {
            if (k % 64 == 0)
                std::this_thread::yield();
            else
                CpuPause();
        }
        if (FFailed.load(std::memory_order_relaxed)) std::rethrow_exception(FError);
    }
    // Works on the open step, if there is one; false when there is none.
    bool Help(TSlices& sl) {
        std::uint64_t entry = FEntry.load(std::memory_order_acquire);
        do {
            if ((entry >> 32) == 0 || (entry & Closed)) return false;
        } while (!FEntry.compare_exchange_weak(entry, entry + 1, std::memory_order_seq_cst));
        const THelpStep& step = *FStep;
        try {
            sl.Size(step.Wedges, step.BlockSize);
            step.Call(step.Job, sl);
        } catch (...) {
            if (!FFailed.exchange(true, std::memory_order_relaxed)) FError = std::current_exception();
        }
        FLeft.fetch_add(1, std::memory_order_release);
        return true;
    }

private:
    static constexpr std::uint64_t Closed = std::uint64_t{1} << 31;
    std::atomic<std::uint64_t> FEntry{0};
    std::atomic<std::uint32_t> FLeft{0};
    std::atomic<bool> FFailed{false};
    std::uint32_t FGeneration = 0;
    const THelpStep* FStep = nullptr;
    std::exception_ptr FError;
};

// The chunks of a run of pairs a worker starts each step with; others take
// what is left of it once their own is done. On a line of its own, as its
// owner counts it up chunk by chunk.
struct alignas(64) TRun {
    std::atomic<int> Next{0};
    int End = 0;
};

// The static pass and the seismic one, each repeated until its lowest
// settles. The passes are independent (each starts at the same trial
// factor), so each step works out the next repetition of both while both
// run; the outcome is what running them one after the other gives, the
// static pass's fault first. With a pool the exit/entry pairs of each step
// are shared among its workers and the steps are separated by the pool's
// barrier. beforeWork, when given, runs on the calling thread at the start
// of the work; it must not touch anything the search reads.
TOutcome RunSearch(const TSnapshot& s, const TSearchParams& p, TWork& wk, TWorkerPool* pool,
                   const std::function<void()>& beforeWork = {}, THelpSlot* help = nullptr) {
    TOutcome out;
    TPassState st[2];
    try {
        const int total = s.courses - 1;
        const int workers = pool ? pool->Size() : 1;
        const int passes = p.Seismic ? 2 : 1;
        const int E = s.entrypoints;
        wk.Begin(s, passes, p.Budget, workers);
        for (int pass = 0; pass < passes; ++pass) st[pass].Active = true;
        if (p.MaxRepetitions < 1) {
            st[0].Error = std::make_exception_ptr(TKeltoException(
                "Internal compound stability did not converge in " + std::to_string(p.MaxRepetitions) +
                " iterations"));
            st[0].Active = st[1].Active = false;
        }
        // The pairs (crs, ep) in order, cut into one run of about as many
        // circles per worker; a worker keeps its run in every step, so the
        // terms it keeps stay in its cache. A worker that is done takes
        // chunks from the others' runs (the circles' costs differ, and so do
        // the workers' speeds on a busy machine). Each chunk's result has its
        // own place, so who works it out changes nothing.
        const int pairs = total * E;
        std::vector<int> bounds(Index(workers) + 1, pairs);
        {
            const std::size_t circles = Index(E) + Index(total - 1) * Index(E) * Index(s.radiuspoints);
            std::size_t before = 0;
            int k = 0;
            for (int j = 0; j < pairs; ++j) {
                while (k < workers && before >= circles * Index(k) / Index(workers)) bounds[Index(k++)] = j;
                before += Index(RadiusPointsAt(s, j / E + 1));
            }
        }
        // Each run is cut into chunks that stay within one course: a pair
        // each in the step that works out the terms (their costs differ
        // most), a few pairs in the later ones (a pair is then a fraction of
        // a microsecond). A worker folds each chunk it takes into one result
        // per pass, so the calling thread joins few values per course.
        struct TCuts {
            std::vector<int> Start;  // first pair of each chunk, then pairs
            std::vector<int> Run;    // first chunk of each worker's run, then the count
        };
        auto cut = [&](int size) {
            TCuts c;
            for (int k = 0; k < workers; ++k) {
                c.Run.push_back(static_cast<int>(c.Start.size()));
                for (int j = bounds[Index(k)], from = j; j < bounds[Index(k) + 1]; ++j)
                    if (j == from || j % E == 0 || j - c.Start.back() == size) c.Start.push_back(j);
            }
            c.Run.push_back(static_cast<int>(c.Start.size()));
            c.Start.push_back(pairs);
            return c;
        };
        const TCuts fine = pool ? cut(1) : cut(E);
        const TCuts coarse = cut(pool ? ChunkPairs : E);
        std::vector<TRun> runs(Index(workers));
        std::vector<TCourseBest> chunkBest(2 * (fine.Start.size() - 1));
        std::vector<TCourseBest> best[2];
        best[0].resize(Index(total));
        best[1].resize(Index(total));

        bool first = true;
        bool shared = true;
        int stalls = 0;
        while (st[0].Active || st[1].Active) {
            const TStep step{first, {st[0].Active, st[1].Active}, {st[0].Target, st[1].Target}};
            const TCuts& cuts = first || !wk.AllKept ? fine : coarse;
            const int chunks = static_cast<int>(cuts.Start.size()) - 1;
            for (int k = 0; k < workers; ++k) {
                runs[Index(k)].Next.store(cuts.Run[Index(k)], std::memory_order_relaxed);
                runs[Index(k)].End = cuts.Run[Index(k) + 1];
            }
            auto work = [&](int k, TSlices& sl) {
                TCourseBest r[2], acc[2];
                for (int v = 0; v < workers; ++v) {
                    TRun& run = runs[Index((k + v) % workers)];
                    // Looking costs less than taking, which claims the line.
                    if (run.Next.load(std::memory_order_relaxed) >= run.End) continue;
                    for (int c = run.Next.fetch_add(1, std::memory_order_relaxed); c < run.End;
                         c = run.Next.fetch_add(1, std::memory_order_relaxed)) {
                        acc[0] = TCourseBest{};
                        acc[1] = TCourseBest{};
                        for (int j = cuts.Start[Index(c)]; j < cuts.Start[Index(c) + 1]; ++j) {
                            const int crs = j / E + 1;
                            if (step.First) PreparePair(s, wk, crs, j % E + 1, sl);
                            SearchPair(s, wk, crs, j % E + 1, step, sl, r);
                            Fold(acc[0], r[0]);
                            Fold(acc[1], r[1]);
                        }
                        chunkBest[Index(c)] = std::move(acc[0]);
                        chunkBest[Index(chunks + c)] = std::move(acc[1]);
                    }
                }
            };
            auto job = [&](int k) {
                if (first && k == 0 && beforeWork) beforeWork();
                work(k, wk.Slices[Index(k)]);
            };
            if (pool && shared) {
                // Latecomers skip the step, so a worker the machine keeps
                // waiting holds back no one unless it has taken a chunk.
                // When the calling thread still waits longer than it worked
                // twice over, the workers are not getting their processors:
                // the rest of the search runs on the calling thread alone.
                const auto t0 = std::chrono::steady_clock::now();
                std::chrono::steady_clock::time_point own;
                pool->Share([&](int k) {
                    job(k);
                    if (k == 0) own = std::chrono::steady_clock::now();
                });
                const auto t1 = std::chrono::steady_clock::now();
                if (t1 - own > own - t0 && ++stalls >= 2) shared = false;
            } else if (help && !help->Off->load(std::memory_order_relaxed)) {
                // A helper kept off its processor in the middle of a chunk
                // holds the owner back for as long as the machine keeps it
                // waiting: after one such wait no owner offers its steps any
                // more.
                auto helperWork = [&](TSlices& sl) { work(0, sl); };
                const THelpStep offer{[](const void* f, TSlices& sl) {
                                          (*static_cast<const decltype(helperWork)*>(f))(sl);
                                      },
                                      &helperWork, s.wedges, wk.L.Size()};
                const auto t0 = std::chrono::steady_clock::now();
                help->Open(offer);
                try {
                    job(0);
                } catch (...) {
                    help->Close();
                    throw;
                }
                const auto own = std::chrono::steady_clock::now();
                help->Close();
                const auto waited = std::chrono::steady_clock::now() - own;
                if (waited > own - t0 && waited > HelperStall) help->Off->store(true, std::memory_order_relaxed);
            } else {
                job(0);
            }
            first = false;

            for (int pass = 0; pass < 2; ++pass) {
                if (!step.Active[pass]) continue;
                std::vector<TCourseBest>& courses = best[pass];
                for (int crs = 1; crs <= total; ++crs) courses[Index(crs - 1)] = TCourseBest{};
                // The chunks in order are the pairs in order.
                for (int c = 0; c < chunks; ++c)
                    Fold(courses[Index(cuts.Start[Index(c)] / E)], chunkBest[Index(pass * chunks + c)]);
                Judge(courses, pass == 1, pass == 1 ? p.SeismicLimit : p.StaticLimit, p.MaxRepetitions, st[pass]);
            }
            // The sequential run meets a fault of the static pass before
            // anything of the seismic one.
            if (st[0].Error) break;
        }
    } catch (...) {
        out.Error = std::current_exception();
        out.Target = st[0].Target;
        return out;
    }
    out.Below = st[0].Below || st[1].Below;
    out.Static = std::move(st[0].Outcome);
    out.Seismic = std::move(st[1].Outcome);
    if (st[0].Error || !p.Seismic) {
        out.Error = st[0].Error;
        out.Target = st[0].Target;
    } else {
        out.Error = st[1].Error;
        out.Target = st[1].Target;
        out.SeismicPass = true;
    }
    return out;
}

} // namespace

struct TICS::TBatchWork {
    // Per worker: the panels it searches, the steps of others it helps with.
    std::vector<TWork> Works;
    std::vector<TSlices> HelperSlices;
};

TICS::TICS(const TAnalysisEngineManager* owner) : FOwner(owner) {}

TICS::~TICS() = default;

TWorkerPool& TICS::Pool(int workers) {
    if (!FPool || FPool->Size() != workers) {
        FPool.reset();
        FBatchWork.reset();
        FPool = std::make_unique<TWorkerPool>(workers);
        // Kept from batch to batch, so that a batch does not allocate and
        // fault in its workers' memory afresh.
        FBatchWork = std::make_unique<TBatchWork>();
        FBatchWork->Works.resize(Index(workers));
        FBatchWork->HelperSlices.resize(Index(workers));
    }
    return *FPool;
}

int TICS::DefaultWorkers() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

void TICS::CheckInitialized() const {
    if (!FPanel || FSnap.courses < 1)
        throw TKeltoException("Internal compound stability: no panel has been initialised");
}

void TICS::CheckIndices(int rp, int ep, int crs) const {
    CheckInitialized();
    if (crs < 1 || crs > FSnap.courses || ep < 1 || ep > FSnap.entrypoints || rp < 1 || rp > FSnap.radiuspoints)
        throw TKeltoException("Internal compound stability: no trial circle (" + std::to_string(rp) + ", " +
                              std::to_string(ep) + ", " + std::to_string(crs) + ")");
}

TICS::TSnapshot TICS::MakeSnapshot(TWall& awall, TWallPanel& apnl) const {
    const TWallSRWUnit* unit = awall.WallSRWUnit();
    if (!unit) throw TKeltoException("Internal compound stability: the wall has no facing unit");
    RequireCount(apnl.ICSEntryPoints(), "entry points", MaxSearchPoints);
    RequireCount(apnl.Wedges(), "wedges", MaxSearchPoints);
    RequireCount(apnl.SearchLimit(), "search limit");
    RequireCount(awall.ICSRadiusPoints(), "radius points", MaxSearchPoints);
    RequireCount(apnl.TotalCourses(), "courses", MaxSearchCourses);
    const TWallSoil* rein = awall.ReinforcedWallSoil();
    const TWallSoil* ret = awall.RetainedWallSoil();
    const TWallSoil* base = awall.BaseWallSoil();
    if (!rein || !ret || !base)
        throw TKeltoException("Internal compound stability: the wall lacks its reinforced, retained or base soil");
    if (!FOwner) throw TKeltoException("Internal compound stability: the search has no engine manager");
    const TAnalysisEngine& engine = FOwner->AnalysisEngine();

    TSnapshot s;
    s.courses = apnl.TotalCourses() + 1;
    s.layers = static_cast<int>(apnl.Layers().size());
    s.entrypoints = apnl.ICSEntryPoints();
    s.wedges = apnl.Wedges();
    s.radiuspoints = awall.ICSRadiusPoints();
    s.search = apnl.SearchLimit();

    s.Ht = apnl.Height();
    if (!awall.CopingInHeight()) s.Ht = s.Ht - unit->CopingHeight();
    s.omega = unit->Batter() * DegToRad;
    s.beta = apnl.UpperSlopeAngle() * DegToRad;
    s.Hu = unit->Height();
    s.Wu = unit->Depth();
    s.LPrime = s.layers > 0 ? apnl.Layers()[0]->Width() - s.Wu : 0.0;
    const double tb = std::tan(s.beta);
    const double to = std::tan(s.omega);
    s.LDPrime = tb * s.LPrime * to / (1 - to * tb);
    s.hbeta = tb * (s.LPrime + s.LDPrime);
    s.betamax = tb * (s.LPrime + s.LDPrime + s.Ht + s.hbeta);
    s.phi_i = rein->FrictionAngle() * DegToRad;
    s.phi_r = ret->FrictionAngle() * DegToRad;
    s.gamma_i = rein->UnitWeight();
    s.gamma_r = ret->UnitWeight();
    s.TopBlockX = to * (s.Ht - s.Hu);
    s.TopBlockY = s.Ht;
    s.YMaxICS = s.Ht + tb * 2 * s.Ht;
    s.HMaxICS = tb * 2 * s.Ht;
    s.boffset = 0;
    if (s.beta > 0) {
        s.boffset = apnl.UpperSlopeCrest();
        if (s.boffset == 0) s.boffset = 2 * s.Ht;
    }
    s.Yoffset = tb * s.boffset + s.Ht;
    s.Hoffset = tb * s.boffset;
    if (!(s.Hoffset > 0)) s.Hoffset = s.betamax;
    s.hs = tb * s.boffset;
    if (s.hs == 0) s.hs = tb * 2 * s.Ht;
    if (s.hs == 0) s.hs = s.hbeta;
    s.LsDP = to * s.hs;
    s.lbeta = std::min(s.LPrime + s.LDPrime, s.LPrime + s.LsDP);
    s.hint = std::min(s.hbeta, s.hs);
    s.XEntryBegin = s.lbeta + s.TopBlockX;
    s.XEntryEnd = 2 * s.Ht + s.TopBlockX;
    s.YEntryBegin = s.XEntryBegin >= s.boffset ? s.Ht + s.hint : tb * s.XEntryBegin + s.Ht;
    s.DivX = (s.XEntryEnd - s.XEntryBegin) / s.entrypoints;
    s.DivY = (s.YMaxICS - s.YEntryBegin) / s.entrypoints;
    s.Khext = engine.GetkhExt(awall);
    s.DeadLoad = apnl.DeadLoad();
    s.DeadOffset = apnl.DeadOffset();
    s.LiveLoad = apnl.LiveLoad();
    s.LiveOffset = apnl.LiveOffset();
    s.ShearPercent = apnl.ShearPercent();

    s.Y0.resize(static_cast<std::size_t>(s.courses));
    for (int crs = 1; crs <= s.courses; ++crs) s.Y0[static_cast<std::size_t>(crs - 1)] = apnl.ElevationAt(crs - 1);

    for (const auto& layer : apnl.Layers()) {
        TLayerData d;
        d.Course = layer->Course();
        d.Width = layer->Width();
        d.Elevation = layer->Elevation();
        const TWallReinforcement* wr = layer->WallReinforcement();
        if (!wr) throw TKeltoException("Internal compound stability: a layer has no reinforcement");
        d.PulloutCoeff = wr->PulloutCoeff();
        d.LTDSStatic = engine.CalculateLTDS(*wr, false);
        d.LTDSSeismic = engine.CalculateLTDS(*wr, true);
        s.Layers.push_back(d);
    }

    // Facing shear capacity across each exit course.
    const double weight = unit->Weight();
    s.FacingCap.resize(static_cast<std::size_t>(s.courses));
    for (int crs = 1; crs <= s.courses; ++crs) {
        double b = 0.0, c = 0.0;
        if (crs == 1) {
            b = std::tan(base->FrictionAngle() * DegToRad) * base->FrictionFactor() * s.Ht * weight * FacingFactor;
            c = b;
        } else {
            double theta = unit->ShearAngle();
            double a = unit->ShearCapacity();
            c = unit->MaxShearCapacity();
            for (const auto& layer : apnl.Layers()) {
                if (layer->Course() != crs - 1) continue;
                const TWallReinforcement* wr = layer->WallReinforcement();
                theta = wr->ShearAngle();
                a = wr->ShearCapacity();
                c = wr->MaxShearCapacity();
                break;
            }
            b = (s.Ht - s.Y0[static_cast<std::size_t>(crs - 1)]) * weight * FacingFactor * std::tan(theta * DegToRad) + a;
        }
        s.FacingCap[static_cast<std::size_t>(crs - 1)] = std::min(c, b);
    }

    const double named[] = {s.Ht, s.Hu, s.Wu, s.omega, s.beta, s.LPrime, s.gamma_i, s.gamma_r, s.Khext,
                            s.boffset, s.DeadLoad, s.DeadOffset, s.LiveLoad, s.LiveOffset};
    const char* names[] = {"the wall height", "the unit height", "the unit depth", "the batter",
                           "the upper slope angle", "the first layer's length", "the reinforced soil's unit weight",
                           "the retained soil's unit weight", "the seismic coefficient kh", "the slope crest",
                           "the dead load", "the dead load offset", "the live load", "the live load offset"};
    for (std::size_t i = 0; i < std::size(named); ++i) RequireFiniteInput(named[i], names[i]);
    RequireSearchBatter(SearchName, unit->Batter());
    RequireFiniteInput(weight, "the unit weight of the facing");
    // The facing capacity takes the lower of two values, which would drop a
    // capacity that is not a number.
    RequireFiniteInput(unit->ShearCapacity(), "the facing shear capacity");
    RequireFiniteInput(unit->MaxShearCapacity(), "the facing shear capacity");
    for (const auto& layer : apnl.Layers()) {
        RequireFiniteInput(layer->WallReinforcement()->ShearCapacity(), "the facing shear capacity");
        RequireFiniteInput(layer->WallReinforcement()->MaxShearCapacity(), "the facing shear capacity");
    }
    const double sizes[] = {s.Ht, s.Hu, s.Wu, s.gamma_i, s.gamma_r, s.DeadLoad, s.LiveLoad, s.boffset, weight,
                            static_cast<double>(rein->FrictionAngle()), static_cast<double>(ret->FrictionAngle()),
                            static_cast<double>(base->FrictionAngle()), base->FrictionFactor(),
                            unit->ShearCapacity(), unit->MaxShearCapacity()};
    const char* sizeNames[] = {"the wall height", "the unit height", "the unit depth",
                               "the reinforced soil's unit weight", "the retained soil's unit weight", "the dead load",
                               "the live load", "the slope crest", "the unit weight of the facing",
                               "the reinforced soil's friction angle", "the retained soil's friction angle",
                               "the base soil's friction angle", "the base soil's friction factor",
                               "the facing shear capacity", "the facing shear capacity"};
    for (std::size_t i = 0; i < std::size(sizes); ++i) RequireSearchNotNegative(SearchName, sizes[i], sizeNames[i]);
    for (double y : s.Y0) RequireFiniteInput(y, "a course elevation");
    for (double f : s.FacingCap) RequireFiniteInput(f, "the facing shear capacity");
    for (const TLayerData& d : s.Layers) {
        RequireFiniteInput(d.Width, "a layer length");
        RequireFiniteInput(d.Elevation, "a layer elevation");
        RequireFiniteInput(d.PulloutCoeff, "a pullout coefficient");
        RequireFiniteInput(d.LTDSStatic, "a long-term design strength");
        RequireFiniteInput(d.LTDSSeismic, "a long-term design strength");
        RequireSearchNotNegative(SearchName, d.Width, "a layer length");
        RequireSearchNotNegative(SearchName, d.PulloutCoeff, "a pullout coefficient");
    }

    s.TanOmega = to;
    s.TanBeta = tb;
    s.TanFace = std::tan(std::numbers::pi / 2 - s.omega);
    s.TanPhiI = std::tan(s.phi_i);
    s.TanPhiR = std::tan(s.phi_r);
    return s;
}

void TICS::Initialize(TWall& awall, TWallPanel& apnl) {
    TSnapshot s = MakeSnapshot(awall, apnl);
    FWall = &awall;
    FPanel = &apnl;
    FSnap = std::move(s);
}

double TICS::X0(int crs) const {
    CheckIndices(1, 1, crs);
    return FSnap.TanOmega * Y0(crs);
}

double TICS::Y0(int crs) const {
    CheckIndices(1, 1, crs);
    return FSnap.Y0[Index(crs - 1)];
}

double TICS::Xentry(int ep) const {
    CheckIndices(1, ep, 1);
    return FSnap.XEntryBegin + ep * FSnap.DivX;
}

double TICS::Yentry(int ep) const {
    CheckIndices(1, ep, 1);
    return std::min(FSnap.Yoffset, FSnap.YEntryBegin + ep * FSnap.DivY);
}

namespace {

TCircle CircleAt(const TSnapshot& s, int rp, int ep, int crs) { return CircleOf(s, ChordOf(s, ep, crs), rp); }

} // namespace

double TICS::XIncCent(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    return CircleAt(FSnap, rp, ep, crs).XIncCent;
}

double TICS::YIncCent(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    return CircleAt(FSnap, rp, ep, crs).YIncCent;
}

double TICS::XCircle(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    return CircleAt(FSnap, rp, ep, crs).XCircle;
}

double TICS::YCircle(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    return CircleAt(FSnap, rp, ep, crs).YCircle;
}

double TICS::RadiusCircle(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    return CircleAt(FSnap, rp, ep, crs).RadiusCircle;
}

double TICS::AlphaCircle(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    const TChord ch = ChordOf(FSnap, ep, crs);
    const TCircle c = CircleOf(FSnap, ch, rp);
    return 2 * std::asin(ch.Chord / 2 / c.RadiusCircle);
}

double TICS::AngleCenter(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    const TChord ch = ChordOf(FSnap, ep, crs);
    const TCircle c = CircleOf(FSnap, ch, rp);
    if (c.VMomentArm >= c.RadiusCircle || ch.X0 == c.XCircle) return 0.0;
    return std::acos(c.VMomentArm / c.RadiusCircle);
}

double TICS::LGridActiveZone(int ilayer, int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    if (ilayer < 1 || ilayer > FSnap.layers)
        throw TKeltoException("Internal compound stability: no layer " + std::to_string(ilayer));
    const TChord ch = ChordOf(FSnap, ep, crs);
    const TCircle c = CircleOf(FSnap, ch, rp);
    const double elev = FSnap.Layers[Index(ilayer - 1)].Elevation;
    if (!(elev - ch.Y0 > 1e-4)) return 0.0;
    const double a = c.RadiusCircle * c.RadiusCircle - (c.YCircle - elev) * (c.YCircle - elev);
    if (!(a > 0)) return 0.0;
    return std::sqrt(a) - (elev - ch.Y0) * FSnap.TanOmega - c.XIncCent;
}

double TICS::SumFGrid(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    const TOneCircle o = OneCircle(FSnap, rp, ep, crs);
    double statics, seismics;
    SumFGridOf(FSnap, o.ch, o.c, o.sl, crs, statics, seismics);
    return FSeismic ? seismics : statics;
}

double TICS::FacingForces(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    return FacingOf(FSnap, CircleAt(FSnap, rp, ep, crs), crs);
}

double TICS::SumFR(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    TOneCircle o = OneCircle(FSnap, rp, ep, crs);
    const TLayout L{Index(FSnap.wedges), 2};
    const int pass = FSeismic ? 1 : 0;
    double* block = o.sl.block;
    FillBlock(FSnap, o.ch, o.c, crs, o.sl, L, !FSeismic, FSeismic, block);
    return ResistingSum(FSnap, block, L, pass, PairTermsOf(o.sl), FSTarget);
}

double TICS::SumFS(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    const TOneCircle o = OneCircle(FSnap, rp, ep, crs);
    return SumFSOf(FSnap, o.sl, FSeismic);
}

double TICS::DynFS(int rp, int ep, int crs, int wg) const {
    CheckIndices(rp, ep, crs);
    if (wg < 1 || wg > FSnap.wedges)
        throw TKeltoException("Internal compound stability: no slice " + std::to_string(wg));
    const TOneCircle o = OneCircle(FSnap, rp, ep, crs);
    return DynFSOf(FSnap, o.ch, o.c, o.sl, wg);
}

double TICS::SumDynFS(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    const TOneCircle o = OneCircle(FSnap, rp, ep, crs);
    return SumDynFSOf(FSnap, o.ch, o.c, o.sl);
}

double TICS::FSics(int rp, int ep, int crs) const {
    CheckIndices(rp, ep, crs);
    TOneCircle o = OneCircle(FSnap, rp, ep, crs);
    const TLayout L{Index(FSnap.wedges), 2};
    double* block = o.sl.block;
    FillBlock(FSnap, o.ch, o.c, crs, o.sl, L, !FSeismic, FSeismic, block);
    return FSicsOf(FSnap, block, L, FSeismic ? 1 : 0, PairTermsOf(o.sl), FSTarget);
}

// What a run of the search over one panel needs, read on the calling thread,
// and what it found.
struct TICS::TPanelRun {
    TWall* Wall = nullptr;
    TSnapshot Snap;
    TSearchParams Params;
    std::shared_ptr<TWallCriteria> StaticCrit, SeismicCrit;
    TOutcome Outcome;
    // The panel's earlier results were cleared while the search ran (and
    // what that raised, to be raised where the clearing belongs).
    bool Cleared = false;
    std::exception_ptr ClearError;
};

void TICS::Prepare(TWallPanel& aPanel, TPanelRun& run) const {
    TWall* wall = aPanel.Wall();
    if (!wall) throw TKeltoException("Internal compound stability: the panel has no wall");
    const TProject* project = wall->Project();
    const bool seismic = wall->IncludeSeismic() && !(project && project->StandardRef() == AS4678Ref);
    auto staticCrit = RequireStabilityCriteria(*wall, "FSics");
    std::shared_ptr<TWallCriteria> seismicCrit;
    if (seismic) seismicCrit = RequireStabilityCriteria(*wall, "FSicsseismic");
    run.Snap = MakeSnapshot(*wall, aPanel);
    run.Wall = wall;
    run.StaticCrit = std::move(staticCrit);
    run.SeismicCrit = std::move(seismicCrit);
    run.Params.Seismic = seismic;
    run.Params.StaticLimit = run.StaticCrit->TestValue();
    run.Params.SeismicLimit = seismic ? run.SeismicCrit->TestValue() : 0.0;
    run.Params.MaxRepetitions = MaxRepetitions;
    run.Params.Budget = MaxKeptTerms;
}

void TICS::Commit(TWallPanel& aPanel, TPanelRun& run) {
    const TOutcome& out = run.Outcome;
    FWall = run.Wall;
    FPanel = &aPanel;
    FSnap = std::move(run.Snap);
    FSeismic = out.SeismicPass;
    FSTarget = out.Target;
    if (!run.Cleared)
        aPanel.ClearStabilityResults();
    else if (run.ClearError)
        std::rethrow_exception(run.ClearError);
    if (out.Error) {
        aPanel.SetStatus("FAIL");
        std::rethrow_exception(out.Error);
    }
    // Each course of each repetition may turn the status; a "FAIL" stays.
    if (aPanel.Status() != "FAIL") aPanel.SetStatus(out.Below ? "FAIL" : "PASS");
    aPanel.SetFSTarget(out.Static.Settled);
    if (run.Params.Seismic) aPanel.SetFSSeismic(out.Seismic.Settled);
    auto append = [&](const TPassOutcome& po, const std::shared_ptr<TWallCriteria>& crit) {
        for (const TCourseBest& b : po.Rows) {
            auto r = std::make_unique<TStabilityResult>(&aPanel, crit, false);
            r->SetTestResult(b.fs);
            r->SetExitPoint(b.crs);
            r->SetEntryPoint(b.ep);
            r->SetRadiusPoint(b.rp);
            aPanel.StabilityResults().push_back(std::move(r));
        }
    };
    append(out.Static, run.StaticCrit);
    if (run.Params.Seismic) append(out.Seismic, run.SeismicCrit);
}

void TICS::Batch(std::span<TWallPanel* const> panels, bool save) {
    TFloatingPointGuard guard;
    // Everything that touches the engine or the database is read here, in
    // panel order; a refused panel ends the batch where the sequential calls
    // would have stopped.
    std::vector<TPanelRun> runs(panels.size());
    std::size_t accepted = 0;
    std::exception_ptr refused;
    for (; accepted < panels.size(); ++accepted) {
        try {
            Prepare(*panels[accepted], runs[accepted]);
        } catch (...) {
            refused = std::current_exception();
            break;
        }
    }
    std::size_t committed = 0;
    auto commitNext = [&] {
        TWallPanel& panel = *panels[committed];
        Commit(panel, runs[committed++]);
        if (save) panel.SaveResults();
    };
    const int workers = std::max(Workers, 1);
    if (workers == 1) {
        TWork work;
        for (std::size_t i = 0; i < accepted; ++i) {
            runs[i].Outcome = RunSearch(runs[i].Snap, runs[i].Params, work, nullptr);
            if (runs[i].Outcome.Error) break;
        }
    } else if (accepted == 1) {
        // One panel: its exit/entry pairs are shared. The calling thread
        // clears the panel's earlier results (a database statement, as long
        // as a step) while the others start; the search reads none of it.
        TWork work;
        TPanelRun& run = runs[0];
        TWallPanel& panel = *panels[0];
        run.Outcome = RunSearch(run.Snap, run.Params, work, &Pool(workers), [&run, &panel] {
            run.Cleared = true;
            try {
                panel.ClearStabilityResults();
            } catch (...) {
                run.ClearError = std::current_exception();
            }
        });
    } else if (accepted > 1) {
        // Whole panels per worker, in panel order, each with its own working
        // state and its share of the budget. Between its panels the calling
        // thread commits those ready in panel order. Once no panel is left
        // to start, a worker that the machine lets run helps with the steps
        // of the panels still being searched instead of waiting for them;
        // the calling thread commits each panel as it comes in. Once a
        // commit stops the batch, no further panel is started.
        TWorkerPool& pool = Pool(workers);
        std::vector<TWork>& works = FBatchWork->Works;
        std::vector<THelpSlot> slots(Index(workers));
        std::atomic<bool> helpOff{false};
        for (THelpSlot& slot : slots) slot.Off = &helpOff;
        std::vector<TSlices>& helperSlices = FBatchWork->HelperSlices;
        std::atomic<std::size_t> next{0};
        std::atomic<std::size_t> finished{0};
        std::vector<std::atomic<bool>> searched(accepted);
        std::atomic<bool> stopped{false};
        std::exception_ptr stop;
        const std::size_t share = MaxKeptTerms / Index(workers);
        auto commitReady = [&] {
            try {
                while (committed < accepted && searched[committed].load(std::memory_order_acquire)) commitNext();
            } catch (...) {
                stop = std::current_exception();
                stopped.store(true, std::memory_order_relaxed);
            }
        };
        // Lets k work on the open steps of the other workers' panels.
        // Looking for them is busy waiting: after a few fruitless rounds the
        // processor is offered to whoever else needs it, as on a busy machine
        // that may be the worker whose panel is awaited.
        auto helpOthers = [&](int k, int& idle) {
            bool helped = false;
            for (int v = 1; v < workers; ++v) helped |= slots[Index((k + v) % workers)].Help(helperSlices[Index(k)]);
            if (helped)
                idle = 0;
            else if (++idle % 64 == 0)
                std::this_thread::yield();
            else
                CpuPause();
        };
        pool.Run([&](int k) {
            const auto wall0 = std::chrono::steady_clock::now();
            const double cpu0 = ThreadSeconds();
            for (std::size_t i = next.fetch_add(1); i < accepted && !stopped.load(std::memory_order_relaxed);
                 i = next.fetch_add(1)) {
                TSearchParams params = runs[i].Params;
                params.Budget = share;
                // Whatever happens, the panel is marked searched: the
                // calling thread waits for it.
                try {
                    runs[i].Outcome = RunSearch(runs[i].Snap, params, works[Index(k)], nullptr, {}, &slots[Index(k)]);
                } catch (...) {
                    runs[i].Outcome.Error = std::current_exception();
                }
                searched[i].store(true, std::memory_order_release);
                searched[i].notify_one();
                finished.fetch_add(1, std::memory_order_release);
                if (k == 0) commitReady();
            }
            // Every panel started is finished by the worker that started it;
            // helping only speeds it up, so leaving early is harmless. A
            // worker that has not had its processor nearly all the time so
            // far is likely to be kept waiting for it again, and as a helper
            // it would keep an owner waiting too: it helps only when the
            // machine has let it run.
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
            const bool mayHelp = ThreadSeconds() - cpu0 >= MinHelperShare * wall;
            int idle = 0;
            auto helping = [&] {
                return mayHelp && !stopped.load(std::memory_order_relaxed) && !helpOff.load(std::memory_order_relaxed);
            };
            if (k != 0) {
                while (helping() && finished.load(std::memory_order_acquire) < std::min(next.load(), accepted))
                    helpOthers(k, idle);
                return;
            }
            // The calling thread commits the panels as they come in, helping
            // while it may; every panel left has been taken by a worker that
            // searches it (only this thread stops the batch), so each comes in.
            while (committed < accepted && helping()) {
                helpOthers(0, idle);
                commitReady();
            }
            while (committed < accepted && !stopped.load(std::memory_order_relaxed)) {
                WaitWhileEqual(searched[committed], false);
                commitReady();
            }
        });
        if (stop) std::rethrow_exception(stop);
    }
    while (committed < accepted) commitNext();
    if (refused) std::rethrow_exception(refused);
}

void TICS::ExecuteICS(TWallPanel& aPanel) {
    TWallPanel* const one[] = {&aPanel};
    Batch(one, false);
}

void TICS::Execute(TWallPanel& aPanel) {
    // The earlier results are cleared only once the inputs are accepted, so
    // a refused panel keeps them.
    TWallPanel* const one[] = {&aPanel};
    Batch(one, true);
}

void TICS::ExecuteICSBatch(std::span<TWallPanel* const> panels) { Batch(panels, false); }

void TICS::ExecuteBatch(std::span<TWallPanel* const> panels) { Batch(panels, true); }

} // namespace kelto
