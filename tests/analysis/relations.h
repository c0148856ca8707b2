#pragma once
// The relations statics gives every check, held over a small grid of walls:
// each wall is analysed as it stands and again as a perturbed twin (a load
// added or moved, more shaking, stronger reinforcement, weaker or more
// cohesive soil), and every ratio the engine records is compared with its
// twin's. One helper for the four engines: which ratios a relation bounds is
// read from the check's own description ("Base Sliding", "Pullout", ...), so
// a check an engine adds is held to the relations of its kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "domain/catalogue/criteria.h"
#include "domain/catalogue/input_ranges.h"
#include "domain/project/analysis_result.h"
#include "domain/project/layer.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto::test::relations {

// The kinds of check a relation names.
enum EFamily {
    fSliding,
    fOverturning,
    fBearing,
    fTension,
    fPullout,
    fConnection,
    fBulging,
    fInternalSliding,
    fFacingShear,
    fCrestToppling,
    fOther
};

inline EFamily FamilyOf(const std::string& description) {
    struct TPrefix {
        const char* Text;
        EFamily Family;
    };
    static const TPrefix kPrefixes[] = {
        {"Base Sliding", fSliding},
        {"Overturning", fOverturning},
        {"Bearing Capacity", fBearing},
        {"Tensile Overstress", fTension},
        {"Pullout", fPullout},
        {"Connection Strength", fConnection},
        {"Internal Bulging", fBulging},
        {"Internal Sliding", fInternalSliding},
        {"Facing Shear", fFacingShear},
        {"Shear Capacity", fFacingShear},
        {"Crest Toppling", fCrestToppling},
    };
    for (const TPrefix& p : kPrefixes)
        if (description.rfind(p.Text, 0) == 0) return p.Family;
    return fOther;
}

// One recorded ratio: its check, layer, course and whether it is the
// seismic one.
using TKey = std::tuple<std::string, std::string, int, int, bool>;

struct TRatio {
    EFamily Family;
    bool Analysis; // a factor of safety, not an empirical limit
    double Value;
};

using TRatios = std::map<TKey, TRatio>;

// A wall the engine refuses with words its test accepts (a slope past what
// its method reaches): no verdict at all, worse than any failed check.
inline const TKey kRefusedKey{"", "(refused)", 0, 0, false};

inline TRatios Refused() { return {{kRefusedKey, TRatio{fOther, false, std::nan("")}}}; }

inline bool IsRefused(const TRatios& r) { return r.count(kRefusedKey) > 0; }

inline TRatios Collect(const TWallPanel& panel) {
    TRatios out;
    for (const auto& r : panel.AnalysisResults()) {
        const TCriteria& cri = *r->WallCriteria()->Criteria();
        out[{cri.Category(), cri.Term(), r->LayerNumber(), r->CourseNumber(), r->Seismic()}] =
            TRatio{FamilyOf(cri.Description()), cri.CriteriaType() == ctAnalysis, r->TestResult()};
    }
    return out;
}

inline std::string Describe(const TKey& k) {
    const auto& [category, term, layer, course, seismic] = k;
    std::string s = term;
    if (!category.empty()) s = category + " " + s;
    if (layer) s += " layer " + std::to_string(layer);
    if (course) s += " course " + std::to_string(course);
    if (seismic) s += " (seismic)";
    return s;
}

// How a twin's ratio must stand to its wall's.
enum EWay {
    wUnchanged,       // within a relative 1e-9
    wNotRaised,       // at most the wall's, 1e-9 relative slack
    wNotLowered,      // at least the wall's, 1e-9 relative slack
    wStrictlyLowered, // below the wall's by more than the slack
    wNear             // within the relative tolerance the rule gives
};

constexpr double kSame = 1e-9;

// Whether twin stands to base the way asked. A NaN ratio is a failed check:
// it ranks below every number, so a twin may fall to it but never rise from
// it. +infinity ("no load") is judged as a number. A ratio already at 0 has
// nothing left to lose: strictly lowering asks only that it stays there.
inline bool Holds(EWay way, double base, double twin, double tolerance) {
    constexpr double kFailed = -std::numeric_limits<double>::infinity();
    if (std::isnan(base)) base = kFailed;
    if (std::isnan(twin)) twin = kFailed;
    if (way == wStrictlyLowered && base <= 0) return twin <= base;
    if (base == twin) return way != wStrictlyLowered;
    const double slack =
        (std::isinf(base) || std::isinf(twin)) ? 0.0 : kSame * std::max(std::fabs(base), std::fabs(twin));
    switch (way) {
    case wUnchanged: return std::fabs(twin - base) <= slack;
    case wNotRaised: return twin <= base + slack;
    case wNotLowered: return twin >= base - slack;
    case wStrictlyLowered: return twin < base - slack;
    case wNear:
        return !std::isinf(base) && !std::isinf(twin) &&
               std::fabs(twin - base) <= tolerance * std::max(std::fabs(base), 1e-3);
    }
    return false;
}

// Which recorded ratios a rule bounds.
enum ESeismic { sBoth, sStaticOnly, sSeismicOnly };

struct TRule {
    EWay Way;
    std::set<EFamily> Families; // empty: every ratio, the empirical ones too
    ESeismic Seismic = sBoth;
    double Tolerance = 0; // for wNear
};

// The families the loads behind the block must never help.
inline const std::set<EFamily> kLoadBehindFamilies = {fSliding, fOverturning,     fTension,    fConnection,
                                                      fBulging, fInternalSliding, fFacingShear};
inline const std::set<EFamily> kExternal = {fSliding, fOverturning};

// A ratio a standard's own method keeps from a relation, with the reason.
struct TNarrowing {
    std::string Twin; // the twin's name, or the start of the names of a family of twins
    const char* Term; // the check's term; "" for every term of Family
    EFamily Family;
    EWay Way; // the rule it is kept from
    const char* Reason;
    // In a sweep: 0 keeps the ratio from the rule; above 0 still holds it to
    // rising by no more than this fraction a step (of the ratio, or of 1
    // below 1), so a method's smooth drift passes and a jump across a
    // switch does not.
    double Drift = 0;
    // In a sweep: the steps it holds on, by the swept quantity before and
    // after the step (the one step that crosses a cut-off); empty: every
    // step. Never in a twin.
    std::function<bool(double before, double after)> Where = nullptr;
};

// Every standard's pullout resistance counts the overburden over a layer's
// anchored length, so the slope's fill there holds the layer down: a sweep
// that adds slope or brings its crest over the block may raise pullout, by a
// little a step. A standard's table of switch narrowings starts from these.
inline std::vector<TNarrowing> WithSlopeFillOverPullout(std::vector<TNarrowing> own) {
    constexpr const char* kReason =
        "the slope's fill over the anchored length holds the layer down: the pullout resistance counts that overburden";
    std::vector<TNarrowing> all = {{"slope limits", "", fPullout, wNotRaised, kReason, 0.05},
                                   {"crest over", "", fPullout, wNotRaised, kReason, 0.05}};
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

inline bool Applies(const TRule& rule, const TRatio& r, bool seismic) {
    if (rule.Seismic == sStaticOnly && seismic) return false;
    if (rule.Seismic == sSeismicOnly && !seismic) return false;
    if (rule.Families.empty()) return true;
    return r.Analysis && rule.Families.count(r.Family) > 0;
}

// The ratios of twin that break rule against base, one line each. Under
// wUnchanged a check that comes or goes breaks it too.
inline std::vector<std::string> Breaks(const TRatios& base, const TRatios& twin, const TRule& rule,
                                       const std::function<bool(const TKey&, const TRatio&, EWay)>& narrowed) {
    std::vector<std::string> out;
    // A refused twin has failed every check, as a NaN ratio has: it may
    // stand below its wall, never above, nor near it.
    if (IsRefused(base) || IsRefused(twin)) {
        if (IsRefused(base) == IsRefused(twin)) return out;
        const bool holds = IsRefused(twin) ? rule.Way != wNotLowered && rule.Way != wNear : rule.Way == wNotLowered;
        if (!holds) out.push_back(IsRefused(twin) ? "refused in the twin" : "refused before, analysed in the twin");
        return out;
    }
    auto number = [](double v) {
        std::ostringstream s;
        s.precision(10);
        s << v;
        return s.str();
    };
    for (const auto& [key, b] : base) {
        if (!Applies(rule, b, std::get<4>(key)) || narrowed(key, b, rule.Way)) continue;
        const auto t = twin.find(key);
        if (t == twin.end()) {
            if (rule.Way == wUnchanged) out.push_back(Describe(key) + ": gone in the twin");
            continue;
        }
        if (!Holds(rule.Way, b.Value, t->second.Value, rule.Tolerance))
            out.push_back(Describe(key) + ": " + number(b.Value) + " -> " + number(t->second.Value));
    }
    if (rule.Way == wUnchanged)
        for (const auto& [key, t] : twin)
            if (!base.count(key) && Applies(rule, t, std::get<4>(key)) && !narrowed(key, t, rule.Way))
                out.push_back(Describe(key) + ": only in the twin");
    return out;
}

// A wall of the grid.
struct TWallCase {
    bool Reinforced;
    bool BlockFacing;
    bool Sloped;
    bool Seismic;
    int Variant = 0; // the wider grid's changes to the ordinary wall, 0: none
};

inline std::string Name(const TWallCase& c) {
    return std::string(c.Reinforced ? "reinforced" : "gravity") + (c.BlockFacing ? ", block" : ", other facing") +
           (c.Sloped ? ", sloped" : ", level") + (c.Seismic ? ", seismic" : ", static") +
           (c.Variant ? ", variant " + std::to_string(c.Variant) : "");
}

// Gravity walls of blocks; reinforced walls of blocks and of the engine's
// other facing; each level and sloped, static and seismic (withSeismic).
inline std::vector<TWallCase> Grid(bool withSeismic) {
    std::vector<TWallCase> out;
    for (bool reinforced : {false, true})
        for (bool block : {true, false}) {
            if (!reinforced && !block) continue;
            for (bool sloped : {false, true})
                for (bool seismic : {false, true})
                    if (withSeismic || !seismic) out.push_back({reinforced, block, sloped, seismic});
        }
    return out;
}

// The grid's walls again, each changed one way at a time: a steep slope
// cresting 1.5 m behind the face, a strong cohesionless foundation, strong
// shaking, strong fills, an endless steep slope, a weak cohesionless
// foundation, light shaking, a slope cresting beyond the block, very strong
// shaking, an endless 25 degree slope under strong shaking, the steepest
// slope the fills take (up to 30 degrees) cresting 2 m back, shaking at the
// top of its range behind a 20 degree slope. More than
// every run needs; a sweep runs it.
inline std::vector<TWallCase> WideGrid(bool withSeismic) {
    std::vector<TWallCase> out;
    for (int variant = 1; variant <= 12; ++variant)
        for (TWallCase c : Grid(withSeismic)) {
            c.Variant = variant;
            out.push_back(c);
        }
    return out;
}

// A perturbation: on which walls it is made, what the wall is before
// (Base) and what the twin changes (Twin), and the rules the twin keeps.
template <class Fixture>
struct TTwin {
    std::string Name;
    std::function<bool(const TWallCase&)> On;
    std::function<void(Fixture&, const TWallCase&)> Base;
    std::function<void(Fixture&, const TWallCase&)> Twin;
    std::vector<TRule> Rules;
};

// Runs every twin over every wall of the grid, with analyse(fixture, case,
// perturb) building the wall afresh, perturbing it and returning its
// ratios. One failure per wall and twin lists every ratio that breaks.
template <class Fixture>
void HoldRelations(Fixture& f, const std::vector<TWallCase>& grid, const std::vector<TTwin<Fixture>>& twins,
                   const std::vector<TNarrowing>& narrowings,
                   const std::function<TRatios(Fixture&, const TWallCase&,
                                               const std::function<void(Fixture&, const TWallCase&)>&)>& analyse) {
    for (const TWallCase& c : grid)
        for (const TTwin<Fixture>& twin : twins) {
            if (twin.On && !twin.On(c)) continue;
            const TRatios base = analyse(f, c, twin.Base);
            const TRatios other = analyse(f, c, [&](Fixture& g, const TWallCase& wc) {
                if (twin.Base) twin.Base(g, wc);
                twin.Twin(g, wc);
            });
            auto narrowed = [&](const TKey& key, const TRatio& r, EWay way) {
                for (const TNarrowing& n : narrowings)
                    if (twin.Name.rfind(n.Twin, 0) == 0 && n.Way == way && !n.Where &&
                        (*n.Term ? std::get<1>(key) == n.Term : r.Family == n.Family))
                        return true;
                return false;
            };
            std::vector<std::string> broken;
            for (const TRule& rule : twin.Rules)
                for (std::string& b : Breaks(base, other, rule, narrowed)) broken.push_back(std::move(b));
            if (base.empty()) broken.push_back("the wall records no ratio");
            if (!broken.empty()) {
                std::string text = Name(c) + ", " + twin.Name + ":";
                for (const std::string& b : broken) text += "\n  " + b;
                ADD_FAILURE() << text;
            }
        }
}

// One place where an engine switches method or a rule cuts in, walked in
// fine steps across it: the wall of Case, its quantity set by Set to each
// of Steps in turn, ordered so that each step makes the wall no safer
// (more shaking, a steeper slope, a weaker retained fill, a crest farther
// back). Each step's ratios are held to the step before's: bounded ones
// (Ratios) never rise; under shaking the static ones stay as they were.
template <class F>
struct TSweep {
    std::string Name; // the switch it crosses
    TWallCase Case;
    std::function<void(F&)> Before; // what the wall carries besides, or nullptr
    std::function<void(F&, double)> Set;
    std::vector<double> Steps;
    ESeismic Ratios = sBoth;
    std::set<EFamily> Families = {}; // empty: every ratio
};

// from, from + step, ... up to to (within rounding).
inline std::vector<double> Steps(double from, double to, double step) {
    std::vector<double> out;
    const int n = static_cast<int>(std::floor((to - from) / step + 1e-9));
    for (int i = 0; i <= n; ++i) out.push_back(from + i * step);
    return out;
}

template <class F>
void HoldAlongSweeps(F& f, const std::vector<TSweep<F>>& sweeps, const std::vector<TNarrowing>& narrowings) {
    for (const TSweep<F>& sweep : sweeps) {
        auto analyse = [&](double v) {
            return F::template Analyse<F>(f, sweep.Case, [&](F& g, const TWallCase&) {
                if (sweep.Before) sweep.Before(g);
                sweep.Set(g, v);
            });
        };
        // A sweep's narrowing names a part of the sweep's name.
        double from = 0, to = 0;
        auto narrowing = [&](const TKey& key, const TRatio& r, EWay way) -> const TNarrowing* {
            for (const TNarrowing& n : narrowings)
                if (sweep.Name.find(n.Twin) != std::string::npos && n.Way == way && (!n.Where || n.Where(from, to)) &&
                    (*n.Term ? std::get<1>(key) == n.Term : r.Family == n.Family))
                    return &n;
            return nullptr;
        };
        auto narrowed = [&](const TKey& key, const TRatio& r, EWay way) { return narrowing(key, r, way) != nullptr; };
        std::vector<TRule> rules = {{wNotRaised, sweep.Families, sweep.Ratios}};
        if (sweep.Ratios == sSeismicOnly) rules.push_back({wUnchanged, {}, sStaticOnly});
        TRatios before = analyse(sweep.Steps.front());
        if (before.empty()) ADD_FAILURE() << sweep.Name << ": the wall records no ratio";
        for (std::size_t i = 1; i < sweep.Steps.size(); ++i) {
            from = sweep.Steps[i - 1];
            to = sweep.Steps[i];
            TRatios after = analyse(sweep.Steps[i]);
            std::vector<std::string> broken;
            for (const TRule& rule : rules)
                for (std::string& b : Breaks(before, after, rule, narrowed)) broken.push_back(std::move(b));
            // A narrowed ratio with a drift may rise that much a step, no more.
            for (const auto& [key, b] : before) {
                const TNarrowing* n = narrowing(key, b, wNotRaised);
                const auto t = after.find(key);
                if (!n || n->Drift <= 0 || t == after.end() || !Applies(rules[0], b, std::get<4>(key))) continue;
                // Below 1 (failing either way) the drift is of 1, not of the ratio.
                if (!Holds(wNotRaised, b.Value + n->Drift * std::max(std::fabs(b.Value), 1.0), t->second.Value, 0))
                    broken.push_back(Describe(key) + ": rose more than the drift allowed, " + std::to_string(b.Value) +
                                     " -> " + std::to_string(t->second.Value));
            }
            if (!broken.empty()) {
                std::string text = sweep.Name + ", " + std::to_string(sweep.Steps[i - 1]) + " -> " +
                                   std::to_string(sweep.Steps[i]) + ":";
                for (const std::string& b : broken) text += "\n  " + b;
                ADD_FAILURE() << text;
            }
            before = std::move(after);
        }
    }
}

// The places every engine switches method or cuts a rule in, on its
// reinforced wall of blocks (gravity: its gravity wall), each walked in fine
// steps on both sides. Phi is the retained fill's angle, MaxSlope the
// steepest slope the engine's soils take, Length the layers' length (the
// block's depth), H the panel's height and Behind an offset just behind
// the block.
struct TSwitchWall {
    bool Reinforced;
    int Phi;
    double MaxSlope, Length, H, Behind;
};

template <class F>
std::vector<TSweep<F>> CommonSwitches(const TSwitchWall& w) {
    const TWallCase seismic{w.Reinforced, true, true, true};
    auto accel = [](double a) { return [a](F& f) { f.SetAccel(a); }; };
    auto slope = [](double b, double crest) { return [b, crest](F& f) { f.SetSlope(b, crest); }; };
    const std::string kind = w.Reinforced ? "reinforced: " : "gravity: ";
    std::vector<TSweep<F>> out;
    // Mononobe-Okabe gives way to the trial wedge once phi - beta < theta:
    // by the shaking, behind slopes either side of where the switch falls.
    for (double b : {10.0, 15.0, 20.0, 25.0})
        if (b <= w.MaxSlope)
            out.push_back(
                {kind + "closed form to wedge by shaking, endless " + std::to_string(int(b)) + " degree slope", seismic,
                 slope(b, 0.0), [](F& f, double a) { f.SetAccel(a); }, Steps(0.01, 0.72, 0.01), sSeismicOnly});
    // By the slope: level to sloped coefficients at 0 -> 1 degree, then the
    // external and internal slope limits under light and strong shaking.
    for (double a : {0.2, 0.4, 0.6})
        out.push_back({kind + "level to sloped, and the slope limits, endless slope, A " + std::to_string(a), seismic,
                       accel(a), [](F& f, double b) { f.SetSlope(b, 0.0); }, Steps(0, w.MaxSlope, 1)});
    // By the retained fill's angle, behind a 10 degree slope.
    out.push_back({kind + "closed form to wedge by a weaker retained fill, A 0.4", seismic,
                   [](F& f) {
                       f.SetAccel(0.4);
                       f.SetSlope(10.0, 0.0);
                   },
                   [](F& f, double phi) { f.SetRetainedFriction(phi); }, Steps(w.Phi, w.Phi - 12, -1)});
    // A crest moving back: over the block, past its back, to the 2 H cut-off
    // where the slope counts as endless, and endless last (crest 0).
    std::vector<double> crests = Steps(0.05, std::max(w.Length + 1.0, 2 * w.H + 0.5), 0.05);
    crests.push_back(0.0);
    for (double b : {20.0, w.MaxSlope})
        out.push_back({kind + "crest over the block to behind it and to 2 H, " + std::to_string(int(b)) + " degrees",
                       seismic, accel(0.3), [b](F& f, double x) { f.SetSlope(b, x); }, crests});
    // A dead load coming in from beyond twice the height to just behind the
    // block: it pushes from where the 2 H cut-off lets it in.
    out.push_back({kind + "a dead load in from beyond 2 H", seismic, accel(0.3),
                   [](F& f, double x) { f.SetDead(20.0, x); }, Steps(2 * w.H + 0.5, w.Behind, -0.05), sBoth,
                   kLoadBehindFamilies});
    return out;
}

// What a sweep's wall carries besides its own quantity: the loads a user
// types (each from the back of the facing units, where the input starts
// them) and the facing's batter. The sweeps every engine keeps carry none;
// an engine opts in with Carrying.
struct TCarried {
    const char* Name;  // added to each sweep's name, so a narrowing can name it
    double Live = 0;   // kPa
    double Dead = 0;   // kPa
    double Batter = 0; // degrees
};

// The sweeps again, each wall carrying the loads and batter of carried
// before its own quantity is set (a sweep that sets a load itself moves
// that load).
template <class F>
std::vector<TSweep<F>> Carrying(std::vector<TSweep<F>> sweeps, const TCarried& carried) {
    for (TSweep<F>& s : sweeps) {
        s.Name += std::string(", ") + carried.Name;
        s.Before = [before = s.Before, carried](F& f) {
            f.SetBatter(carried.Batter);
            f.SetLive(carried.Live, 0.0);
            f.SetDead(carried.Dead, 0.0);
            if (before) before(f);
        };
    }
    return sweeps;
}

// Slopes from level in steps of a tenth of a degree to the steepest the
// soils take: endless, cresting over the block and cresting behind it,
// under light shaking (the static ratios are held too).
template <class F>
std::vector<TSweep<F>> FineSlopes(const TSwitchWall& w) {
    const TWallCase seismic{w.Reinforced, true, true, true};
    const std::string kind = w.Reinforced ? "reinforced: " : "gravity: ";
    std::vector<TSweep<F>> out;
    struct TCrest {
        const char* Name;
        double At;
    };
    for (const TCrest& crest : {TCrest{"endless", 0.0}, TCrest{"cresting over the block", w.Length / 2},
                                TCrest{"cresting behind the block", w.Length + 1.0}}) {
        const double at = crest.At;
        out.push_back({kind + "slopes in tenths of a degree, " + crest.Name, seismic, [](F& f) { f.SetAccel(0.2); },
                       [at](F& f, double b) { f.SetSlope(b, at); }, Steps(0, w.MaxSlope, 0.1)});
    }
    return out;
}

// A standard's narrowings of the slope sweep (by whole degrees) again for the
// sweeps in tenths of a degree, each drift a tenth as large, as the step is.
inline std::vector<TNarrowing> WithTenthsOfADegree(std::vector<TNarrowing> narrowings) {
    const std::size_t n = narrowings.size();
    for (std::size_t i = 0; i < n; ++i)
        if (narrowings[i].Twin == "slope limits") {
            TNarrowing finer = narrowings[i];
            finer.Twin = "in tenths of a degree";
            finer.Drift /= 10;
            narrowings.push_back(finer);
        }
    return narrowings;
}

// An endless slope holds all the soil of any crested one, so no wedge under
// it may weigh less: under the same slope each of its ratios lies at or
// below the crested wall's, wherever the crest stands. One wall: its case,
// what it carries besides the slope (loads, batter, shaking; nullptr:
// nothing), the slope and the crests it is held against.
template <class F>
struct TEndlessSlope {
    std::string Name;
    TWallCase Case;
    std::function<void(F&)> Before;
    double Slope;
    std::vector<double> Crests;
};

// The crests an endless slope is held against on a wall of height H:
// walked back from `from` in steps of `step` to beyond three times the
// height, the farthest a wedge reads, and the limit's neighbours, 2 H, 3 H
// and 10 m, exactly.
inline std::vector<double> CrestsToBeyondThreeHeights(double H, double from, double step) {
    std::vector<double> out = Steps(from, 3 * H + 1.0, step);
    for (double x : {2 * H, 3 * H, 10.0}) out.push_back(x);
    return out;
}

// The walls of one kind (TSwitchWall) carrying `carried`, seismic under
// light and strong shaking (their static ratios held as well), behind 10
// and 20 degree slopes and the steepest the soils take, each against the
// crest walked back in steps of `step`.
template <class F>
std::vector<TEndlessSlope<F>> EndlessSlopes(const TSwitchWall& w, const TCarried& carried, double step) {
    const TWallCase seismic{w.Reinforced, true, true, true};
    std::vector<TEndlessSlope<F>> out;
    for (const double accel : {0.2, 0.4})
        for (const double b : {10.0, 20.0, w.MaxSlope}) {
            if (b > w.MaxSlope) continue;
            std::ostringstream name;
            name << (w.Reinforced ? "reinforced" : "gravity") << ", " << carried.Name << ", " << b << " degrees, A "
                 << accel;
            out.push_back({name.str(), seismic,
                           [carried, accel](F& f) {
                               f.SetBatter(carried.Batter);
                               f.SetLive(carried.Live, 0.0);
                               f.SetDead(carried.Dead, 0.0);
                               f.SetAccel(accel);
                           },
                           b, CrestsToBeyondThreeHeights(w.H, step, step)});
        }
    return out;
}

// The slope's fill over a layer's anchored length holds the layer down, and
// a crest over the block leaves less of it than the endless slope does: a
// layer's pullout under the endless slope may stand above the crested
// one's by no more than that fill raises the overburden of the shallowest
// layer, tan beta times the block's length behind the crest over its cover
// (the design height above the top layer). One narrowing per slope and
// crest over the block, for the walls whose names hold `wall` (the slope
// and the shaking: "<slope> degrees, A <accel>") followed by `suffix`.
inline std::vector<TNarrowing> FillOverAnchorage(const std::vector<double>& slopes, const std::vector<double>& accels,
                                                 const std::string& suffix, const std::vector<double>& crests,
                                                 double block, double cover) {
    constexpr const char* kReason =
        "the slope's fill over the anchored length holds the layer down: the pullout resistance counts that overburden";
    std::vector<TNarrowing> out;
    for (const double b : slopes)
        for (const double a : accels) {
            std::ostringstream wall;
            wall << ", " << b << " degrees, A " << a << suffix;
            for (const double x : crests)
                if (x < block)
                    out.push_back({wall.str(), "", fPullout, wNotRaised, kReason,
                                   std::tan(b * 3.14159265358979323846 / 180) * (block - x) / cover,
                                   [x](double crest, double) { return crest == x; }});
        }
    return out;
}

// Within twice the height a crest's thrust leans at the equivalent slope
// atan(hs / 2 H), flatter than the endless slope's, in the standards that
// lean it so: the endless thrust's steeper vertical part holds the block in
// every check that reads it (the block's sliding, overturning and bearing,
// a layer's sliding), on the crests within 2 H of each kind of wall (its
// design height) and no farther.
inline std::vector<TNarrowing> LeanWithinTwiceTheHeight(double reinforcedHeight, double gravityHeight,
                                                        const char* reason) {
    std::vector<TNarrowing> out;
    for (const auto& [wall, h] : {std::pair{"reinforced", reinforcedHeight}, {"gravity", gravityHeight}})
        for (EFamily family : {fSliding, fOverturning, fBearing, fInternalSliding})
            out.push_back({wall, "", family, wNotRaised, reason, 0,
                           [twice = 2 * h](double crest, double) { return crest < twice; }});
    return out;
}

// Each wall analysed under its endless slope and under the same slope
// cresting at each of its crests: every ratio of the endless slope (static
// and seismic, the empirical ones too) at or below the crested one's. A
// narrowing names a part of the wall's name; its Where, if any, is asked
// with the crest as both quantities, and its Drift lets the endless ratio
// stand that much (of the crested ratio, or of 1 below 1) above.
template <class F>
void HoldEndlessAtOrBelowEveryCrest(F& f, const std::vector<TEndlessSlope<F>>& walls,
                                    const std::vector<TNarrowing>& narrowings) {
    for (const TEndlessSlope<F>& w : walls) {
        auto analyse = [&](double crest) {
            return F::template Analyse<F>(f, w.Case, [&](F& g, const TWallCase&) {
                if (w.Before) w.Before(g);
                g.SetSlope(w.Slope, crest);
            });
        };
        const TRatios endless = analyse(0.0);
        if (endless.empty()) ADD_FAILURE() << w.Name << ": the wall records no ratio";
        for (const double crest : w.Crests) {
            auto narrowing = [&](const TKey& key, const TRatio& r, EWay way) -> const TNarrowing* {
                for (const TNarrowing& n : narrowings)
                    if (w.Name.find(n.Twin) != std::string::npos && n.Way == way &&
                        (!n.Where || n.Where(crest, crest)) &&
                        (*n.Term ? std::get<1>(key) == n.Term : r.Family == n.Family))
                        return &n;
                return nullptr;
            };
            auto narrowed = [&](const TKey& key, const TRatio& r, EWay way) {
                return narrowing(key, r, way) != nullptr;
            };
            const TRatios crested = analyse(crest);
            std::vector<std::string> broken = Breaks(crested, endless, {wNotRaised, {}}, narrowed);
            for (const auto& [key, c] : crested) {
                const TNarrowing* n = narrowing(key, c, wNotRaised);
                const auto e = endless.find(key);
                if (!n || n->Drift <= 0 || e == endless.end()) continue;
                if (!Holds(wNotRaised, c.Value + n->Drift * std::max(std::fabs(c.Value), 1.0), e->second.Value, 0))
                    broken.push_back(Describe(key) + ": endless above the drift allowed, " + std::to_string(c.Value) +
                                     " -> " + std::to_string(e->second.Value));
            }
            if (!broken.empty()) {
                std::ostringstream text;
                text << w.Name << ", the crest at " << crest << " m, then endless:";
                for (const std::string& b : broken) text << "\n  " << b;
                ADD_FAILURE() << text.str();
            }
        }
    }
}

// The twins every engine keeps. The fixture F says how its wall is built:
// Height(c) the panel's height (the design height or a little more),
// Behind(c) an offset just behind the block (the reinforced zone, or the
// units of a gravity wall), PartlyOn(c) one that leaves the load partly on
// it; SetDead(q, x) and SetLive(q, x) place a surcharge, RaiseAccel(a) the
// peak ground acceleration, ScaleStrength(k) the reinforcement's strength,
// SetCoverage(rc) the coverage ratio, LowerRetainedFriction(d) the retained
// fill's angle, AddCohesion(c) every soil's cohesion, SetSlope(angle, crest)
// the slope above. withOffsets: whether the engine places a surcharge where
// its offset says.
template <class F>
std::vector<TTwin<F>> CommonTwins(bool withOffsets) {
    using TSet = void (F::*)(double, double);
    std::vector<TTwin<F>> out;
    auto always = [](const TWallCase&) { return true; };
    auto reinforced = [](const TWallCase& c) { return c.Reinforced; };
    if (withOffsets) {
        struct TLoad {
            const char* Name;
            TSet Set;
            double Q;
            bool Dead;
        };
        for (const TLoad& load : {TLoad{"dead", &F::SetDead, 20.0, true}, TLoad{"live", &F::SetLive, 10.0, false}}) {
            const TSet set = load.Set;
            const double q = load.Q;
            const std::string n = load.Name;
            out.push_back({"a " + n + " load beyond twice the height",
                           always,
                           nullptr,
                           [=](F& f, const TWallCase& c) { (f.*set)(q, 2 * f.Height(c) + 0.5); },
                           {{wUnchanged, {}}}});
            std::vector<TRule> behind = {{wNotRaised, kLoadBehindFamilies}};
            if (load.Dead) behind.push_back({wStrictlyLowered, kExternal, sStaticOnly});
            out.push_back({"a " + n + " load behind the block", always, nullptr,
                           [=](F& f, const TWallCase& c) { (f.*set)(q, f.Behind(c)); }, behind});
            out.push_back({"the " + n + " load farther out",
                           always,
                           [=](F& f, const TWallCase& c) { (f.*set)(q, f.Behind(c)); },
                           [=](F& f, const TWallCase& c) { (f.*set)(q, 1.5 * f.Height(c)); },
                           {{wNotLowered, kLoadBehindFamilies}}});
            out.push_back({"the " + n + " load from partly on the block to behind it",
                           always,
                           [=](F& f, const TWallCase& c) { (f.*set)(q, f.PartlyOn(c)); },
                           [=](F& f, const TWallCase& c) { (f.*set)(q, f.Behind(c)); },
                           {{wNotRaised, kExternal}}});
        }
    }
    out.push_back({"more shaking",
                   [](const TWallCase& c) { return c.Seismic; },
                   nullptr,
                   [](F& f, const TWallCase&) { f.RaiseAccel(0.1); },
                   {{wNotRaised, {}, sSeismicOnly}, {wUnchanged, {}, sStaticOnly}}});
    // Far enough to take a 10 degree slope past the limit of the
    // Mononobe-Okabe wedge in the engines that switch methods there.
    out.push_back({"much more shaking",
                   [](const TWallCase& c) { return c.Seismic; },
                   nullptr,
                   [](F& f, const TWallCase&) { f.RaiseAccel(0.3); },
                   {{wNotRaised, {}, sSeismicOnly}, {wUnchanged, {}, sStaticOnly}}});
    out.push_back({"stronger reinforcement",
                   reinforced,
                   nullptr,
                   [](F& f, const TWallCase&) { f.ScaleStrength(1.5); },
                   {{wNotLowered, {}}}});
    out.push_back({"a lower coverage ratio",
                   reinforced,
                   nullptr,
                   [](F& f, const TWallCase&) { f.SetCoverage(0.8); },
                   {{wNotRaised, {fTension, fPullout, fConnection}}}});
    out.push_back({"a lower retained friction angle",
                   always,
                   nullptr,
                   [](F& f, const TWallCase&) { f.LowerRetainedFriction(4); },
                   {{wNotRaised, kExternal}}});
    out.push_back({"more cohesion in every soil",
                   always,
                   nullptr,
                   [](F& f, const TWallCase&) { f.AddCohesion(5.0); },
                   {{wNotLowered, {}}}});
    // A 15 degree slope cresting 0.01 m behind the face stands 2.7 mm high:
    // on a wall of a metre or more its overburden is a few thousandths of
    // the wall's, and no ratio may move by more than 1 %.
    out.push_back({"a slope of a few millimetres",
                   [](const TWallCase& c) { return !c.Sloped; },
                   nullptr,
                   [](F& f, const TWallCase&) { f.SetSlope(15.0, 0.01); },
                   {{wNear, {}, sBoth, 0.01}}});
    return out;
}

// The loads walked over the block: each surcharge moved back by one step
// of `step` metres at a time, from the back of the facing units (offset 0)
// to `to`, past the block's back edge. As it moves back the weight it puts
// on the block can only shrink, so the ratios the block's weight resists
// with never rise; and no ratio moves by more than `jump` (relative) in one
// step, which a load of q over one step cannot explain. Beside it the load
// is added, at each offset, to the wall without it: the bearing ratio never
// rises.
inline const std::set<EFamily> kResistingWeight = {fSliding, fOverturning, fInternalSliding, fPullout};

template <class F>
std::vector<TTwin<F>> OffsetSweepTwins(double to, double step, double jump) {
    using TSet = void (F::*)(double, double);
    std::vector<TTwin<F>> out;
    struct TLoad {
        const char* Name;
        TSet Set;
        double Q;
    };
    const int steps = static_cast<int>(std::ceil(to / step - 1e-9));
    for (const TLoad& load : {TLoad{"dead", &F::SetDead, 20.0}, TLoad{"live", &F::SetLive, 10.0}}) {
        const TSet set = load.Set;
        const double q = load.Q;
        for (int k = 0; k < steps; ++k) {
            const double x = k * step;
            std::ostringstream name;
            name << "the " << load.Name << " load moved back from " << x;
            // Within one and a half times the height: every engine drops a
            // load whole at twice its height (less any coping), a cut-off
            // kept on purpose.
            const auto within = [](F& f, const TWallCase& c, double at) { return std::min(at, 1.5 * f.Height(c)); };
            out.push_back({name.str(),
                           nullptr,
                           [=](F& f, const TWallCase& c) { (f.*set)(q, within(f, c, x)); },
                           [=](F& f, const TWallCase& c) { (f.*set)(q, within(f, c, x + step)); },
                           {{wNotRaised, kResistingWeight}, {wNear, {}, sBoth, jump}}});
        }
        for (int k = 0; k <= steps; k += 2) {
            const double x = k * step;
            std::ostringstream name;
            name << "a " << load.Name << " load added at " << x;
            out.push_back({name.str(),
                           nullptr,
                           nullptr,
                           [=](F& f, const TWallCase& c) { (f.*set)(q, std::min(x, 1.5 * f.Height(c))); },
                           {{wNotRaised, {fBearing}}}});
        }
    }
    return out;
}

// An engine's fixture with what the twins change. Base has Wall, Panel,
// Rein and Engine; the engine's test adds Shape(c), which calls Reset()
// and builds the wall of the case, and Height, Behind and PartlyOn.
template <class Base>
class TRelationsFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        // A few hundred analyses are saved here; waiting for the disk on
        // each tests nothing the engines' other tests do not.
        this->Mgr->Execute("PRAGMA synchronous=OFF");
        Prepare();
        for (const auto& wc : this->Wall->WallCriterias()) Factors.emplace_back(wc, wc->TestValue());
        for (TWallSoil* soil : Soils())
            SoilValues.push_back({soil->FrictionAngle(), soil->UnitWeight(), soil->Cohesion(), soil->BSCohesion()});
        Tult = this->Rein->Tult();
        Batter = this->Wall->WallSRWUnit()->Batter();
    }

    // What the engine's test adds to the wall before the grid starts.
    virtual void Prepare() {}

    // The wall as the fixture made it: every factor, soil and the
    // product's strength; no surcharge, no slope; seismic or not.
    void Reset(const TWallCase& c) {
        for (const auto& [wc, value] : Factors) wc->SetTestValue(value);
        std::size_t i = 0;
        for (TWallSoil* soil : Soils()) {
            const TSoilValues& v = SoilValues[i++];
            soil->SetFrictionAngle(v.Phi);
            soil->SetUnitWeight(v.Gamma);
            soil->SetCohesion(v.C);
            soil->SetBSCohesion(v.Cu);
        }
        this->Rein->SetTult(Tult);
        this->Wall->WallSRWUnit()->SetBatter(Batter);
        this->Wall->SetIncludeSeismic(c.Seismic);
        this->Wall->SetSeismicPeakAccel(c.Seismic ? 0.2 : 0.0);
        this->Wall->SetSeismicDeflectAmount(0.0);
        SetDead(0, 0);
        SetLive(0, 0);
        SetSlope(c.Sloped ? 10.0 : 0.0, 0.0);
        this->Panel->ClearLayers();
        TWall& w = *this->Wall;
        switch (c.Variant) {
        case 1:
            if (c.Sloped) SetSlope(20.0, 1.5);
            break;
        case 2:
            w.FoundationWallSoil()->SetFrictionAngle(w.FoundationWallSoil()->FrictionAngle() + 8);
            w.FoundationWallSoil()->SetCohesion(0);
            w.FoundationWallSoil()->SetBSCohesion(0);
            break;
        case 3:
            if (c.Seismic) w.SetSeismicPeakAccel(0.4);
            break;
        case 4:
            w.ReinforcedWallSoil()->SetFrictionAngle(w.ReinforcedWallSoil()->FrictionAngle() + 6);
            w.RetainedWallSoil()->SetFrictionAngle(w.RetainedWallSoil()->FrictionAngle() + 6);
            break;
        case 5:
            if (c.Sloped) SetSlope(20.0, 0.0);
            break;
        case 6:
            w.FoundationWallSoil()->SetFrictionAngle(w.FoundationWallSoil()->FrictionAngle() - 6);
            w.FoundationWallSoil()->SetCohesion(0);
            w.FoundationWallSoil()->SetBSCohesion(0);
            break;
        case 7:
            if (c.Seismic) w.SetSeismicPeakAccel(0.1);
            break;
        case 8:
            if (c.Sloped) SetSlope(10.0, 3.5);
            break;
        case 9:
            // "Much more shaking" adds 0.3: 0.42 takes it to 0.72, within
            // the peak acceleration's range (0.725).
            if (c.Seismic) w.SetSeismicPeakAccel(0.42);
            break;
        case 10:
            if (c.Sloped) SetSlope(std::min(25.0, SteepestSlope()), 0.0);
            if (c.Seismic) w.SetSeismicPeakAccel(0.4);
            break;
        case 11:
            if (c.Sloped) SetSlope(SteepestSlope(), 2.0);
            break;
        case 12:
            if (c.Seismic) w.SetSeismicPeakAccel(0.72);
            if (c.Sloped) SetSlope(20.0, 0.0);
            break;
        }
    }

    // The steepest slope of 20 to 30 degrees the fills stand behind, also
    // after the twin that takes 4 degrees off the retained fill: 6 degrees
    // flatter than the weaker of the reinforced and retained fills, or what
    // the engine's test says its design angles take.
    virtual double SteepestSlope() const {
        const TWall& w = *this->Wall;
        const int phi = std::min(w.ReinforcedWallSoil()->FrictionAngle(), w.RetainedWallSoil()->FrictionAngle());
        return std::clamp(phi - 6.0, 20.0, 30.0);
    }

    void AddLayers(const std::vector<std::tuple<double, double, int>>& layers) {
        for (const auto& [elevation, width, course] : layers) {
            TLayer* layer = this->Panel->AddLayer();
            layer->SetElevation(elevation);
            layer->SetWidth(width);
            layer->SetCourse(course);
            layer->SetWallReinforcement(this->Rein);
        }
    }

    std::vector<TWallSoil*> Soils() {
        TWall& w = *this->Wall;
        return {w.ReinforcedWallSoil(), w.RetainedWallSoil(), w.FoundationWallSoil(), w.BaseWallSoil()};
    }

public:
    void SetDead(double q, double x) {
        this->Panel->SetDeadLoad(q);
        this->Panel->SetDeadOffset(x);
    }
    void SetLive(double q, double x) {
        this->Panel->SetLiveLoad(q);
        this->Panel->SetLiveOffset(x);
    }
    // No further than the input range lets an engineer type.
    void RaiseAccel(double by) {
        this->Wall->SetSeismicPeakAccel(std::min(this->Wall->SeismicPeakAccel() + by, kMaxPeakAcceleration));
    }
    void SetAccel(double a) { this->Wall->SetSeismicPeakAccel(a); }
    void SetRetainedFriction(double phi) {
        this->Wall->RetainedWallSoil()->SetFrictionAngle(static_cast<std::int32_t>(std::lround(phi)));
    }
    void ScaleStrength(double k) { this->Rein->SetTult(this->Rein->Tult() * k); }
    void SetCoverage(double rc) { SetFactor("RC", rc); }
    void SetFactor(const std::string& term, double value) {
        for (const auto& [wc, v] : Factors)
            if (wc->Criteria()->Term() == term) return wc->SetTestValue(value);
        ADD_FAILURE() << "no factor " << term;
    }
    void RaiseFactor(const std::string& term, double by) {
        for (const auto& [wc, v] : Factors)
            if (wc->Criteria()->Term() == term) return wc->SetTestValue(wc->TestValue() + by);
        ADD_FAILURE() << "no factor " << term;
    }
    void LowerRetainedFriction(int d) {
        TWallSoil& soil = *this->Wall->RetainedWallSoil();
        soil.SetFrictionAngle(soil.FrictionAngle() - d);
    }
    // Both the drained and the undrained cohesion, where the engine reads it.
    void AddCohesion(double c) {
        for (TWallSoil* soil : Soils()) {
            soil->SetCohesion(soil->Cohesion() + c);
            soil->SetBSCohesion(soil->BSCohesion() + c);
        }
    }
    void SetBatter(double degrees) { this->Wall->WallSRWUnit()->SetBatter(degrees); }
    void SetSlope(double angle, double crest) {
        this->Panel->SetUpperSlopeAngle(angle);
        this->Panel->SetUpperSlopeCrest(crest);
    }

    // The case's wall, perturbed and analysed: its ratios. An analysis the
    // engine refuses with words of AcceptedRefusals is Refused(); any other
    // refusal fails the test and records nothing.
    template <class F>
    static TRatios Analyse(F& f, const TWallCase& c, const std::function<void(F&, const TWallCase&)>& perturb) {
        f.Shape(c);
        if (perturb) perturb(f, c);
        try {
            f.Engine->AnalyzePanel(*f.Panel);
        } catch (const std::exception& e) {
            for (const std::string& words : f.AcceptedRefusals)
                if (words == e.what()) return Refused();
            ADD_FAILURE() << Name(c) << ": " << e.what();
            return {};
        }
        return Collect(*f.Panel);
    }

    // The refusals the engine's method makes of walls the grid and its
    // sweeps reach, by their words.
    std::vector<std::string> AcceptedRefusals;

private:
    struct TSoilValues {
        int Phi;
        double Gamma, C, Cu;
    };
    std::vector<std::pair<std::shared_ptr<TWallCriteria>, double>> Factors;
    std::vector<TSoilValues> SoilValues;
    double Tult = 0;
    double Batter = 0;
};

} // namespace kelto::test::relations
