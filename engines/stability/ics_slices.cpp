#include "engines/stability/ics_slices.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <limits>

#include "analysis/surcharge_cover.h"

// The slice trigonometry calls these some 200,000 times a search: straight
// through their resolved addresses, not through the linkage table's stubs.
#if defined(__GNUC__) && !defined(__clang__)
extern "C" {
double atan(double) noexcept __attribute__((noplt));
double sin(double) noexcept __attribute__((noplt));
void sincos(double, double*, double*) noexcept __attribute__((noplt));
}
#endif

namespace kelto::ics {

double GroundRise(const TSnapshot& s, double x) {
    if (x <= s.SlopeStart) return 0.0;
    return x < s.CrestX ? (x - s.SlopeStart) * s.TanBeta : s.Hoffset;
}

namespace {

// The face up to the top of the wall, then the ground behind it.
double SliceTop(const TSnapshot& s, double x) {
    if (x < s.TanOmega * s.Ht) return x * s.TanFace;
    return s.TopBlockY + GroundRise(s, x);
}

} // namespace

TChord ChordOf(const TSnapshot& s, int ep, int crs) {
    TChord c{};
    c.Y0 = s.Y0[Index(crs - 1)];
    c.X0 = s.TanOmega * c.Y0;
    c.Xentry = s.XEntryBegin + ep * s.DivX;
    // On the ground: over the top units, up the slope or past its crest.
    c.Yentry = s.Ht + GroundRise(s, c.Xentry);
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

void PairSlices(const TSnapshot& s, const TChord& ch, TSlices& sl) {
    const double thick = ch.WedgeThickness;
    // The loads start their offsets behind the facing units at the top,
    // where the ground behind the wall starts.
    const double deadStart = s.SlopeStart + LoadStart(s.DeadOffset);
    const double liveStart = s.SlopeStart + LoadStart(s.LiveOffset);
    for (int w = 1; w <= s.wedges; ++w) {
        const std::size_t i = Index(w);
        const double x = ch.X0 + w * thick;
        sl.x[i] = x;
        sl.top[i] = SliceTop(s, x);
        sl.gamma[i] = x >= s.XEntryBegin ? s.gamma_r : s.gamma_i;
        sl.D[i] = x >= deadStart ? s.DeadLoad * thick : 0.0;
        sl.Q[i] = x >= liveStart ? s.LiveLoad * thick : 0.0;
        // The soil under a slice's base is the reinforced fill in front of
        // XEntryBegin and the retained soil behind it: m-alpha and the
        // resistance of both passes take that one soil's phi.
        sl.tanM[i] = x >= s.XEntryBegin ? s.TanPhiR : s.TanPhiI;
        sl.tanS[i] = x < s.XEntryBegin ? s.TanPhiI : s.TanPhiR;
        const double dx = w == 1 ? x - ch.X0 : x - sl.x[i - 1];
        sl.dx[i] = dx;
        sl.dxDiv[i] = dx == 0 ? 1.0 : dx;
    }
}

namespace {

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

} // namespace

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
    // its result would wait in turn.
    // sincos gives the bits of sin and cos: the C library works both out
    // the same way, and the compiler turns sin and cos of one value into
    // this call where it sees them side by side.
    double* __restrict alpha = sl.alpha;
    const double* __restrict dx = sl.dx;
    for (i = 1; i <= n; ++i) alpha[i] = dx[i] == 0 ? 0.0 : std::atan(slope[i]);
    double* __restrict cosA = sl.cosA;
    double* __restrict sinA = sl.sinA;
    for (i = 1; i <= n; ++i) ::sincos(alpha[i], &sinA[i], &cosA[i]);
    // Bishop's m-alpha is cos(alpha) + sin(alpha) tan(phi) / F: the product
    // sin(alpha) tan(phi) does not depend on F, so it is kept per slice.
    double* __restrict sinT = sl.sinT;
    const double* __restrict tanM = sl.tanM;
    for (i = 1; i <= n; ++i) sinT[i] = sinA[i] * tanM[i];
}

double SumFSOf(const TSnapshot& s, const TSlices& sl, bool seismic) {
    double sum = 0.0;
    for (std::size_t i = 1; i <= Index(s.wedges); ++i) {
        const double Q = seismic ? 0.0 : sl.Q[i];
        sum += (sl.W[i] + Q + sl.D[i]) * sl.sinA[i];
    }
    return sum;
}

double DynFSOf(const TSnapshot& s, const TChord& ch, const TCircle& c, const TSlices& sl, int wg) {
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

namespace {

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

} // namespace

double SumDynFSOf(const TSnapshot& s, const TChord& ch, const TCircle& c, const TSlices& sl) {
    double sum = 0.0;
    for (int wg = 1; wg <= s.wedges; ++wg) sum += DynFSOf(s, ch, c, sl, wg);
    return sum;
}

double FacingOf(const TSnapshot& s, const TCircle& c, int crs) {
    return s.FacingCap[Index(crs - 1)] * c.VMomentArm / c.RadiusCircle;
}

void SumFGridOf(const TSnapshot& s, const TChord& ch, const TCircle& c, const TSlices& sl, int crs, double& staticSum,
                double& seismicSum) {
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
        // Under the slope the ground over the anchorage's middle, never
        // above the crest's level.
        double overburden;
        if (to * s.Ht > m)
            overburden = xa * s.TanFace;
        else if (m >= s.CrestX || m == to * s.Ht)
            overburden = s.TopBlockY + s.Hoffset;
        else
            overburden = GroundRise(s, xa) + (s.Ht - ch.Y0);
        const double pullout = 2 * layer.PulloutCoeff * anchorage * (overburden * s.gamma_i) * s.TanPhiI;
        // Per metre of reinforcement; the slices' forces are per metre of
        // wall, so the layer brings its coverage of it.
        const double capS = layer.Coverage * std::min(ltdsS, pullout);
        const double capQ = layer.Coverage * std::min(ltdsQ, pullout);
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

namespace {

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

} // namespace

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
}

namespace {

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
inline __attribute__((always_inline)) double ResistingSumOf(const double* block, const TLayout& L, const TPairTerms& pt,
                                                            double /*tanI*/, double /*tanR*/, double target) {
    const std::size_t n = L.n;
    const double* cosA = block + L.Cos();
    const double* sinT = block + L.SinT();
    const double* W = block + L.W();
    double sum = 0.0;
    std::size_t i = 0;
    const TFour f = {target, target, target, target};
    const TFour zero = {0.0, 0.0, 0.0, 0.0};
    for (; i + 4 <= n; i += 4) {
        TFour c, st, w, q, d, tp;
        std::memcpy(&c, cosA + i, sizeof c);
        std::memcpy(&st, sinT + i, sizeof st);
        std::memcpy(&w, W + i, sizeof w);
        std::memcpy(&d, pt.D + i, sizeof d);
        std::memcpy(&tp, pt.tanS + i, sizeof tp);
        if (Seismic)
            q = zero;
        else
            std::memcpy(&q, pt.Q + i, sizeof q);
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
        const double Q = Seismic ? 0.0 : pt.Q[i];
        const double tp = pt.tanS[i];
        const double l = W[i] + Q + pt.D[i];
        const double malpha = cosA[i] + sinT[i] / target;
        sum += malpha != 0 ? l / malpha * tp : 0.0;
    }
    return sum;
}

// FSicsOf of a circle: (SumFR + SumFGrid + facing) / den, 0 where den is 0.
template <bool Seismic>
inline __attribute__((always_inline)) double FSicsKernel(const double* block, const TLayout& L, const TPairTerms& pt,
                                                         double tanI, double tanR, double target) {
    const double* P = block + L.Pass(Seismic ? 1 : 0);
    const double den = P[0];
    if (den == 0) return 0.0;
    const double sumFR = ResistingSumOf<Seismic>(block, L, pt, tanI, tanR, target);
    return (sumFR + P[1] + block[L.Facing()]) / den;
}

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

TCircleSums PickCircleSums() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return {{ResistingSumAVX2<false>, ResistingSumAVX2<true>}, {FSicsAVX2<false>, FSicsAVX2<true>}};
#endif
    return {{ResistingSumPlain<false>, ResistingSumPlain<true>}, {FSicsPlain<false>, FSicsPlain<true>}};
}

} // namespace

const TCircleSums CircleSums = PickCircleSums();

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

} // namespace kelto::ics
