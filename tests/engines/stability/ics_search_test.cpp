// The whole internal compound stability search held against a slow, literal
// working of its formulas (ics_reference.cpp): every trial circle, the
// choice of each course's critical circle, the repetitions of both passes
// and the panel's status, on panels that reach every branch of the formulas.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/analysis_engine_manager.h"
#include "analysis/ncma/ncma3.h"
#include "domain/catalogue/criteria.h"
#include "domain/project/stability_result.h"
#include "engines/stability/ics.h"
#include "engines/stability/stability_searches.h"
#include "tests/engines/fake_analysis_engine.h"
#include "tests/engines/stability/ics_reference.h"
#include "tests/engines/stability/stability_fixture.h"

namespace kelto::test {
namespace ics_search_test {

using icsref::TReference;
using icsref::TSearchResult;

struct TLayerSpec {
    int Course;
    double Elevation, Width;
    char Product; // 'w' weak (design strength 21.6 kN/m), 's' strong (216), 'h' shear key
};

struct TPanelCase {
    const char* Name;
    double Top;
    int Courses;
    double Batter, Slope, Crest;
    double Dead, DeadOffset, Live, LiveOffset;
    bool CopingInHeight;
    int EntryPoints, Wedges, RadiusPoints, SearchLimit, ShearPercent;
    std::vector<TLayerSpec> Layers;
    // The panel's own courses when given, a negative height for a deleted
    // course; otherwise every course is a unit high.
    std::vector<double> CourseHeights = {};
};

void PrintTo(const TPanelCase& c, std::ostream* os) { *os << c.Name; }

// Units are 0.2 m high and 0.3 m deep; a layer lies at its stored elevation,
// on top of its course where the courses are a unit high.
const TPanelCase kPanels[] = {
    // A slope with its crest behind the layers, both surcharges starting
    // inside the sliding mass, three layers of which the lower two cross
    // most circles, courses of three heights and a deleted one.
    {"SlopeWithCrest",
     2.0,
     10,
     4.0,
     15.0,
     1.5,
     5.0,
     0.5,
     10.0,
     1.0,
     true,
     4,
     6,
     4,
     9,
     100,
     {{2, 0.4, 1.6, 'w'}, {5, 1.0, 1.6, 's'}, {8, 1.6, 1.4, 'w'}},
     {0.2, 0.2, 0.15, -0.2, 0.25, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2}},
    // A plumb face under level ground, no layers and no facing shear. With
    // two entry points the first lies level with the top, Ht back: the
    // course-1 circle through it has its lowest point at the exit and its
    // rightmost point at the entry.
    {"PlumbLevelBare", 1.6, 8, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, true, 2, 5, 3, 5, 0, {}},
    // A slope running up to 2 Ht (crest 0), coping not counted in the
    // height, long strong layers whose pullout governs near the top, a
    // layer on no course and two layers on one course (the first one gives
    // the facing values above it).
    {"SteepSlopeStrongLayers",
     2.4,
     12,
     8.0,
     20.0,
     0.0,
     0.0,
     0.0,
     12.0,
     0.3,
     false,
     3,
     7,
     4,
     6,
     50,
     {{3, 0.6, 2.0, 's'}, {7, 1.4, 1.8, 's'}, {7, 1.4, 1.2, 'w'}, {0, 1.8, 1.8, 's'}, {10, 2.0, 1.8, 'w'}}},
    // A first layer longer than 2 Ht: the entry points run back towards
    // the wall.
    {"FirstLayerBeyondTwoHt",
     1.2,
     6,
     2.0,
     5.0,
     0.8,
     3.0,
     0.0,
     4.0,
     2.0,
     true,
     3,
     5,
     3,
     9,
     100,
     {{1, 0.2, 3.0, 'w'}, {4, 0.8, 1.0, 's'}}},
    // A batter steep enough for the face to run past the first slices,
    // level ground beyond a short crest, loads starting beyond the mass,
    // and a layer so stiff in shear that no circle of the course above it
    // comes below 999.
    {"SteepBatterShortCrest",
     1.6,
     8,
     12.0,
     10.0,
     0.4,
     8.0,
     5.0,
     6.0,
     9.0,
     true,
     5,
     8,
     3,
     4,
     100,
     {{2, 0.4, 1.4, 's'}, {4, 0.8, 1.4, 'h'}, {6, 1.2, 1.2, 's'}}},
};

class ICSSearchTest : public TStabilitySearchFixture {
protected:
    void SetUp() override {
        TStabilitySearchFixture::SetUp();
        ICS = Manager->ICS();
        Strong = Wall->AddReinforcement();
        CopyFactors(*Strong);
        Strong->SetTult(400.0);
        Strong->SetShearCapacity(8.0);
        Strong->SetShearAngle(22.5);
        Strong->SetMaxShearCapacity(20.0);
        Shear = Wall->AddReinforcement();
        CopyFactors(*Shear);
        Shear->SetShearCapacity(1e7);
        Shear->SetShearAngle(30.0);
        Shear->SetMaxShearCapacity(1e7);
        Wall->SaveReinforcements();
    }

    void CopyFactors(TWallReinforcement& r) const {
        r.SetTult(Rein->Tult());
        r.SetCreep(Rein->Creep());
        r.SetDurability(Rein->Durability());
        r.SetInstallDamage(Rein->InstallDamage());
        r.SetPulloutCoeff(Rein->PulloutCoeff());
    }

    TWallPanel& Build(const TPanelCase& c, bool seismic) {
        Wall->WallSRWUnit()->SetBatter(c.Batter);
        Wall->SetCopingInHeight(c.CopingInHeight);
        Wall->SetICSRadiusPoints(c.RadiusPoints);
        Wall->SetIncludeSeismic(seismic);
        Wall->SetSeismicPeakAccel(seismic ? 0.3 : 0.0);
        TWallPanel& p = *Wall->AddPanel();
        p.SetBottom(0.0);
        p.SetTop(c.Top);
        p.SetTotalCourses(c.Courses);
        p.SetUpperSlopeAngle(c.Slope);
        p.SetUpperSlopeCrest(c.Crest);
        p.SetDeadLoad(c.Dead);
        p.SetDeadOffset(c.DeadOffset);
        p.SetLiveLoad(c.Live);
        p.SetLiveOffset(c.LiveOffset);
        p.SetICSEntryPoints(c.EntryPoints);
        p.SetWedges(c.Wedges);
        p.SetSearchLimit(c.SearchLimit);
        p.SetShearPercent(c.ShearPercent);
        for (std::size_t i = 0; i < c.CourseHeights.size(); ++i)
            p.AddCourse(static_cast<int>(i))->SetHeight(std::fabs(c.CourseHeights[i]));
        for (const TLayerSpec& l : c.Layers) {
            TLayer* layer = AddLayer(p, l.Course, l.Elevation, l.Width);
            layer->SetWallReinforcement(l.Product == 's' ? Strong : l.Product == 'h' ? Shear : Rein);
        }
        p.Save();
        // Saving drops deleted courses from the list, so they are deleted
        // afterwards, as an edit in the designer leaves them.
        for (std::size_t i = 0; i < c.CourseHeights.size(); ++i)
            if (c.CourseHeights[i] < 0) p.Courses()[i]->SetDeleted(true);
        p.SetStatus("PEND");
        p.SetFSSeismic(7.0);
        return p;
    }

    TReference Reference(TWallPanel& p) { return TReference(*Wall, p, Manager->AnalysisEngine()); }

    static const TPanelCase& Case(const std::string& name) {
        for (const TPanelCase& c : kPanels)
            if (name == c.Name) return c;
        throw std::logic_error("no panel " + name);
    }

    // Bit for bit, the search's results against the transcription's.
    void ExpectSameSearch(const TWallPanel& p, const TSearchResult& e) {
        ASSERT_TRUE(e.Static.Converged);
        const auto& results = p.StabilityResults();
        const std::size_t n = e.Static.Results.size();
        ASSERT_EQ(results.size(), e.HasSeismic ? 2 * n : n);
        for (std::size_t i = 0; i < results.size(); ++i) {
            const bool seismic = i >= n;
            const icsref::TCourseResult& x = seismic ? e.Seismic.Results[i - n] : e.Static.Results[i];
            const TStabilityResult& r = *results[i];
            SCOPED_TRACE("result " + std::to_string(i));
            EXPECT_EQ(Bits(r.TestResult()), Bits(x.TestResult)) << r.TestResult() << " is not " << x.TestResult;
            EXPECT_EQ(r.ExitPoint(), x.ExitPoint);
            EXPECT_EQ(r.EntryPoint(), x.EntryPoint);
            EXPECT_EQ(r.RadiusPoint(), x.RadiusPoint);
            EXPECT_FALSE(r.IsGlobal());
            EXPECT_EQ(r.WallPanel(), &p);
            ASSERT_TRUE(r.WallCriteria());
            EXPECT_EQ(r.WallCriteria()->Criteria()->Term(), seismic ? "FSicsseismic" : "FSics");
        }
        EXPECT_EQ(Bits(p.FSTarget()), Bits(e.Static.FSTarget));
        if (e.HasSeismic) {
            ASSERT_TRUE(e.Seismic.Converged);
            EXPECT_EQ(Bits(p.FSSeismic()), Bits(e.Seismic.FSTarget));
        } else {
            EXPECT_EQ(p.FSSeismic(), 7.0);
        }
        EXPECT_EQ(p.Status(), e.Status);
    }

    static std::uint64_t Bits(double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    }

    TICS* ICS = nullptr;
    TWallReinforcement* Strong = nullptr;
    TWallReinforcement* Shear = nullptr;
};

class ICSSearchCaseTest : public ICSSearchTest, public ::testing::WithParamInterface<TPanelCase> {};

// Both passes of the search against the transcription's, and then every
// trial circle's geometry and sums at the trial factor its pass recorded,
// so that a disagreement in the search points to its cause.
TEST_P(ICSSearchCaseTest, SearchAndEveryCircleEqualTheTranscription) {
    const TPanelCase& c = GetParam();
    TWallPanel& p = Build(c, true);
    ICS->ExecuteICS(p);
    TReference ref = Reference(p);
    const TSearchResult expected = ref.Search("PEND");
    ASSERT_TRUE(expected.HasSeismic);
    ExpectSameSearch(p, expected);

    // Course 1 only tries the circle centred above its exit point; a course
    // without a circle below 999 names none.
    for (const auto& r : p.StabilityResults()) {
        if (r->ExitPoint() == 1) {
            EXPECT_EQ(r->RadiusPoint(), 1);
        }
        if (r->TestResult() == 999.0) {
            EXPECT_EQ(r->ExitPoint() + r->EntryPoint() + r->RadiusPoint(), 0);
        }
    }
    for (int ep = 1; ep <= c.EntryPoints; ++ep) EXPECT_EQ(ICS->AngleCenter(1, ep, 1), 0.0);

    ICS->Initialize(*Wall, p);
    EXPECT_EQ(ICS->Courses(), ref.courses);
    EXPECT_EQ(Bits(ICS->XEntryBegin()), Bits(ref.XEntryBegin));
    EXPECT_EQ(Bits(ICS->XEntryEnd()), Bits(ref.XEntryEnd));
    EXPECT_EQ(Bits(ICS->YEntryBegin()), Bits(ref.YEntryBegin));
    EXPECT_EQ(Bits(ICS->YMaxICS()), Bits(ref.YMaxICS));
    EXPECT_EQ(Bits(ICS->Khext()), Bits(ref.Khext));
    for (int crs = 1; crs <= ref.courses; ++crs) {
        EXPECT_EQ(Bits(ICS->X0(crs)), Bits(ref.X0(crs))) << crs;
        EXPECT_EQ(Bits(ICS->Y0(crs)), Bits(ref.Y0(crs))) << crs;
    }
    for (int ep = 1; ep <= ref.entrypoints; ++ep) {
        EXPECT_EQ(Bits(ICS->Xentry(ep)), Bits(ref.Xentry(ep))) << ep;
        EXPECT_EQ(Bits(ICS->Yentry(ep)), Bits(ref.Yentry(ep))) << ep;
    }
    for (const bool seismic : {false, true}) {
        const double trial = seismic ? expected.Seismic.TrialFactor : expected.Static.TrialFactor;
        ICS->SetSeismic(seismic);
        ICS->FSTarget = trial;
        ref.Seismic = seismic;
        ref.FSTarget = trial;
        int mismatches = 0;
        for (int crs = 1; crs <= ref.TotalCourses; ++crs)
            for (int ep = 1; ep <= ref.entrypoints; ++ep)
                for (int rp = 1; rp <= ref.radiuspoints; ++rp) {
                    const double got[] = {
                        ICS->XIncCent(rp, ep, crs),    ICS->YIncCent(rp, ep, crs),     ICS->XCircle(rp, ep, crs),
                        ICS->YCircle(rp, ep, crs),     ICS->RadiusCircle(rp, ep, crs), ICS->AngleCenter(rp, ep, crs),
                        ICS->AlphaCircle(rp, ep, crs), ICS->SumFS(rp, ep, crs),        ICS->SumFR(rp, ep, crs),
                        ICS->SumFGrid(rp, ep, crs),    ICS->FacingForces(rp, ep, crs), ICS->SumDynFS(rp, ep, crs),
                        ICS->FSics(rp, ep, crs)};
                    const double want[] = {
                        ref.XIncCent(rp, ep, crs),    ref.YIncCent(rp, ep, crs),     ref.XCircle(rp, ep, crs),
                        ref.YCircle(rp, ep, crs),     ref.RadiusCircle(rp, ep, crs), ref.AngleCenter(rp, ep, crs),
                        ref.AlphaCircle(rp, ep, crs), ref.SumFS(rp, ep, crs),        ref.SumFR(rp, ep, crs),
                        ref.SumFGrid(rp, ep, crs),    ref.FacingForces(rp, ep, crs), ref.SumDynFS(rp, ep, crs),
                        ref.FSics(rp, ep, crs)};
                    static const char* const names[] = {"XIncCent",     "YIncCent",    "XCircle",      "YCircle",
                                                        "RadiusCircle", "AngleCenter", "AlphaCircle",  "SumFS",
                                                        "SumFR",        "SumFGrid",    "FacingForces", "SumDynFS",
                                                        "FSics"};
                    for (std::size_t q = 0; q < std::size(names); ++q)
                        if (Bits(got[q]) != Bits(want[q]) && ++mismatches <= 5)
                            ADD_FAILURE() << (seismic ? "seismic " : "static ") << names[q] << "(" << rp << ", " << ep
                                          << ", " << crs << ") = " << got[q] << ", not " << want[q];
                    for (int l = 1; l <= ref.layers; ++l)
                        if (Bits(ICS->LGridActiveZone(l, rp, ep, crs)) != Bits(ref.LGridActiveZone(l, rp, ep, crs)) &&
                            ++mismatches <= 5)
                            ADD_FAILURE() << "LGridActiveZone(" << l << ", " << rp << ", " << ep << ", " << crs
                                          << ") = " << ICS->LGridActiveZone(l, rp, ep, crs) << ", not "
                                          << ref.LGridActiveZone(l, rp, ep, crs);
                }
        EXPECT_EQ(mismatches, 0);
    }
}

// The static pass alone (whose kept terms are laid out for one pass), and
// both passes with no term kept, so that every repetition works its
// circles out afresh: each against the transcription, bit for bit.
TEST_P(ICSSearchCaseTest, StaticAloneAndTermsWorkedOutAfreshEqualTheTranscription) {
    const TPanelCase& c = GetParam();
    for (const bool seismic : {false, true})
        for (const std::size_t budget : {TICS().MaxKeptTerms, std::size_t{0}}) {
            SCOPED_TRACE(std::string(seismic ? "seismic" : "static") + ", budget " + std::to_string(budget));
            ICS->MaxKeptTerms = budget;
            TWallPanel& p = Build(c, seismic);
            ICS->ExecuteICS(p);
            const TSearchResult expected = Reference(p).Search("PEND");
            EXPECT_EQ(expected.HasSeismic, seismic);
            ExpectSameSearch(p, expected);
        }
}
INSTANTIATE_TEST_SUITE_P(Panels, ICSSearchCaseTest, ::testing::ValuesIn(kPanels),
                         [](const auto& info) { return std::string(info.param.Name); });

// The table above is only worth its time while its panels reach every
// branch of the formulas; this keeps an edit of the table honest. (A slice
// base beyond its circle is left out: only rounding at the entry point
// could reach it.)
TEST_F(ICSSearchTest, ThePanelsReachEveryBranch) {
    icsref::TBranches sum;
    for (const TPanelCase& c : kPanels) {
        TWallPanel& p = Build(c, true);
        TReference ref = Reference(p);
        for (const bool seismic : {false, true}) {
            ref.Seismic = seismic;
            for (int crs = 1; crs <= ref.TotalCourses; ++crs)
                for (int ep = 1; ep <= ref.entrypoints; ++ep)
                    for (int rp = 1; rp <= (crs == 1 ? 1 : ref.radiuspoints); ++rp) ref.FSics(rp, ep, crs);
        }
        const icsref::TBranches& b = ref.Branches;
        long* to[] = {&sum.FaceTop,
                      &sum.SlopeTop,
                      &sum.LevelTop,
                      &sum.BotOnArc,
                      &sum.LayerCrossed,
                      &sum.LTDSGoverns,
                      &sum.PulloutGoverns,
                      &sum.OverburdenFace,
                      &sum.OverburdenLevel,
                      &sum.OverburdenSlope,
                      &sum.FacingFromLayer,
                      &sum.FacingFromUnit,
                      &sum.MAlphaRetained,
                      &sum.MAlphaReinforced,
                      &sum.SeismicFRRetained,
                      &sum.SeismicFRReinforced,
                      &sum.DeadOn,
                      &sum.DeadOff,
                      &sum.LiveOn,
                      &sum.LiveOff};
        const long from[] = {b.FaceTop,
                             b.SlopeTop,
                             b.LevelTop,
                             b.BotOnArc,
                             b.LayerCrossed,
                             b.LTDSGoverns,
                             b.PulloutGoverns,
                             b.OverburdenFace,
                             b.OverburdenLevel,
                             b.OverburdenSlope,
                             b.FacingFromLayer,
                             b.FacingFromUnit,
                             b.MAlphaRetained,
                             b.MAlphaReinforced,
                             b.SeismicFRRetained,
                             b.SeismicFRReinforced,
                             b.DeadOn,
                             b.DeadOff,
                             b.LiveOn,
                             b.LiveOff};
        for (std::size_t i = 0; i < std::size(from); ++i) *to[i] += from[i];
    }
    EXPECT_GT(sum.FaceTop, 0);
    EXPECT_GT(sum.SlopeTop, 0);
    EXPECT_GT(sum.LevelTop, 0);
    EXPECT_GT(sum.BotOnArc, 0);
    EXPECT_GT(sum.LayerCrossed, 0);
    EXPECT_GT(sum.LTDSGoverns, 0);
    EXPECT_GT(sum.PulloutGoverns, 0);
    EXPECT_GT(sum.OverburdenFace, 0);
    EXPECT_GT(sum.OverburdenLevel, 0);
    EXPECT_GT(sum.OverburdenSlope, 0);
    EXPECT_GT(sum.FacingFromLayer, 0);
    EXPECT_GT(sum.FacingFromUnit, 0);
    EXPECT_GT(sum.MAlphaRetained, 0);
    EXPECT_GT(sum.MAlphaReinforced, 0);
    EXPECT_GT(sum.SeismicFRRetained, 0);
    EXPECT_GT(sum.SeismicFRReinforced, 0);
    EXPECT_GT(sum.DeadOn, 0);
    EXPECT_GT(sum.DeadOff, 0);
    EXPECT_GT(sum.LiveOn, 0);
    EXPECT_GT(sum.LiveOff, 0);
}

// The design-code engines ignore whether the design strength keeps its creep
// reduction; this one drops it when asked, so the seismic pass shows that it
// asks for the strength without creep (and, with two distinct coefficients,
// for the external one).
class TCreepSensitiveEngine : public TFakeAnalysisEngine {
public:
    double CalculateLTDS(const TWallReinforcement& wr, bool nocreep) const override {
        const double rf = wr.Durability() * wr.InstallDamage();
        return nocreep ? wr.Tult() / rf : wr.Tult() / (rf * wr.Creep());
    }
    double GetkhExt(const TWall&) const override { return 0.12; }
    double GetkhInt(const TWall&) const override { return 0.3; }
};

TEST_F(ICSSearchTest, TheSeismicPassTakesTheStrengthWithoutCreep) {
    auto manager = MakeEngineManager({{"NCMA3", [] { return std::make_unique<TCreepSensitiveEngine>(); }}});
    TWallPanel& p = Build(Case("SlopeWithCrest"), true);
    manager->ICS()->ExecuteICS(p);
    TReference ref(*Wall, p, manager->AnalysisEngine());
    ASSERT_EQ(ref.Khext, 0.12);
    ExpectSameSearch(p, ref.Search("PEND"));
    // The layers' pull on every circle; where a layer's strength limits it,
    // the passes differ.
    TICS& ics = *manager->ICS();
    ics.Initialize(*Wall, p);
    int differing = 0;
    for (int crs = 2; crs <= ref.TotalCourses; ++crs)
        for (int ep = 1; ep <= ref.entrypoints; ++ep)
            for (int rp = 1; rp <= ref.radiuspoints; ++rp) {
                ref.Seismic = false;
                const double creep = ref.SumFGrid(rp, ep, crs);
                ref.Seismic = true;
                ics.SetSeismic(true);
                EXPECT_EQ(Bits(ics.SumFGrid(rp, ep, crs)), Bits(ref.SumFGrid(rp, ep, crs))) << rp << ep << crs;
                if (ref.SumFGrid(rp, ep, crs) != creep) ++differing;
            }
    EXPECT_GT(differing, 0);
}

// Level ground and a first layer exactly 2 Ht long put every entry point on
// the same spot, so every entry point of a course gives the same factors:
// the first entry point must stay.
TEST_F(ICSSearchTest, EqualFactorsKeepTheFirstEntryPoint) {
    const double Ht = 1.2;
    const TPanelCase c{"CoincidentEntryPoints",
                       Ht,
                       6,
                       3.0,
                       0.0,
                       0.0,
                       4.0,
                       0.3,
                       6.0,
                       0.6,
                       true,
                       3,
                       5,
                       3,
                       9,
                       100,
                       {{1, 0.2, 2 * Ht + 0.3, 'w'}, {3, 0.6, 1.0, 's'}}};
    TWallPanel& p = Build(c, true);
    ICS->ExecuteICS(p);
    TReference ref = Reference(p);
    ASSERT_EQ(ref.XEntryBegin, ref.XEntryEnd);
    ASSERT_EQ(ref.Xentry(1), ref.Xentry(3));
    ASSERT_EQ(ref.Yentry(1), ref.Yentry(3));
    ref.FSTarget = 1.4;
    ASSERT_EQ(ref.FSics(2, 3, 4), ref.FSics(2, 1, 4));
    const TSearchResult expected = ref.Search("PEND");
    ExpectSameSearch(p, expected);
    for (const auto& r : p.StabilityResults()) EXPECT_EQ(r->EntryPoint(), 1) << r->ExitPoint();
}

// Courses either side of a deleted one share their exit point and, where no
// layer lies on the lower one or the course below it, every factor: the sort
// of each pass keeps them in course order. Twenty-four courses, because a sort of a few
// elements keeps equal ones in order whether it promises to or not.
TEST_F(ICSSearchTest, EqualFactorsKeepCourseOrder) {
    std::vector<double> heights;
    for (int i = 0; i < 25; ++i) heights.push_back(i % 3 == 2 ? -0.1 : 0.1);
    const TPanelCase c{"DeletedCourses",
                       1.6,
                       24,
                       4.0,
                       10.0,
                       1.0,
                       5.0,
                       0.2,
                       5.0,
                       0.4,
                       true,
                       2,
                       4,
                       2,
                       9,
                       100,
                       {{4, 0.3, 1.4, 's'}, {10, 0.7, 1.2, 's'}, {16, 1.1, 1.2, 's'}, {22, 1.5, 1.0, 's'}},
                       heights};
    TWallPanel& p = Build(c, true);
    ICS->ExecuteICS(p);
    ExpectSameSearch(p, Reference(p).Search("PEND"));
    const auto& results = p.StabilityResults();
    int ties = 0;
    for (std::size_t i = 1; i < results.size(); ++i) {
        const TStabilityResult& a = *results[i - 1];
        const TStabilityResult& b = *results[i];
        if (a.TestResult() != b.TestResult() || a.WallCriteria() != b.WallCriteria()) continue;
        ++ties;
        EXPECT_LT(a.ExitPoint(), b.ExitPoint()) << a.TestResult();
    }
    EXPECT_GE(ties, 10);
}

// The status is judged after every course of every repetition, without the
// tolerance a result's Pass allows.
TEST_F(ICSSearchTest, TheStatusIsJudgedOnEveryRepetitionWithoutTolerance) {
    const auto criterion = TAnalysisEngine::FindFactor(*Wall, atReinforced, "Stability", "FSics");
    {
        // The lowest factor rises from one repetition to the next, and the
        // criterion lies between the first repetition's lowest and the
        // recorded one's: every recorded result passes, yet the panel
        // failed in a repetition the search discarded.
        SCOPED_TRACE("a fail in a discarded repetition");
        TWallPanel& p = Build(Case("FirstLayerBeyondTwoHt"), false);
        const TSearchResult probe = Reference(p).Search("PEND");
        ASSERT_GE(probe.Static.Lowest.size(), 2u);
        const double lowestFirst = probe.Static.Lowest.front();
        ASSERT_LT(lowestFirst + 0.02, probe.Static.FSTarget);
        criterion->SetTestValue((lowestFirst + probe.Static.FSTarget) / 2);
        ICS->ExecuteICS(p);
        const TSearchResult expected = Reference(p).Search("PEND");
        EXPECT_EQ(expected.Status, "FAIL");
        ExpectSameSearch(p, expected);
        for (const auto& r : p.StabilityResults()) EXPECT_TRUE(r->Pass()) << r->ExitPoint();
    }
    {
        // Here the lowest falls with every repetition and ends 0.00005 below
        // the criterion: within Pass's tolerance, still a failed panel. A
        // reinforced fill of 36 degrees lifts the lowest (1.033) above the
        // least minimum there is (1).
        SCOPED_TRACE("no tolerance");
        Wall->ReinforcedWallSoil()->SetFrictionAngle(36);
        TWallPanel& p = Build(Case("SlopeWithCrest"), false);
        const TSearchResult probe = Reference(p).Search("PEND");
        ASSERT_GT(probe.Static.Lowest.end()[-2], probe.Static.FSTarget + 0.001);
        criterion->SetTestValue(probe.Static.FSTarget + 0.00005);
        ICS->ExecuteICS(p);
        const TSearchResult expected = Reference(p).Search("PEND");
        EXPECT_EQ(expected.Status, "FAIL");
        ExpectSameSearch(p, expected);
        EXPECT_TRUE(p.StabilityResults()[0]->Pass());
    }
}

// A course none of whose circles comes below 999 keeps 999 with no circle;
// ascending order puts it last in its pass.
TEST_F(ICSSearchTest, ACourseWithoutACircleBelow999KeepsNone) {
    TWallPanel& p = Build(Case("SteepBatterShortCrest"), true);
    ICS->ExecuteICS(p);
    const auto& results = p.StabilityResults();
    const std::size_t n = static_cast<std::size_t>(p.TotalCourses());
    ASSERT_EQ(results.size(), 2 * n);
    for (const std::size_t last : {n - 1, 2 * n - 1}) {
        const TStabilityResult& r = *results[last];
        EXPECT_EQ(r.TestResult(), 999.0);
        EXPECT_EQ(r.ExitPoint(), 0);
        EXPECT_EQ(r.EntryPoint(), 0);
        EXPECT_EQ(r.RadiusPoint(), 0);
        EXPECT_TRUE(r.Pass());
        EXPECT_LT(results[last - 1]->TestResult(), 999.0);
    }
    // Course 5 sits on the stiff layer: its best circle is far above 999.
    ICS->Initialize(*Wall, p);
    ICS->FSTarget = 1.4;
    EXPECT_GT(ICS->FSics(1, 1, 5), 999.0);
}

// What a drawing or the detailed results dialog does with a recorded
// result: Initialize for its panel when the search last looked at another,
// then the circle by (RadiusPoint, EntryPoint, ExitPoint).
TEST_F(ICSSearchTest, ARecordedResultRederivesItsCircle) {
    const TPanelCase& c = Case("SlopeWithCrest");
    TWallPanel& p = Build(c, true);
    ICS->ExecuteICS(p);
    TPanelCase otherCase = c;
    otherCase.Top = 1.6;
    otherCase.Slope = 5.0;
    otherCase.CourseHeights.clear();
    TWallPanel& other = Build(otherCase, true);
    ICS->Initialize(*Wall, other);
    ASSERT_EQ(ICS->Panel(), &other);

    TReference ref = Reference(p);
    const TSearchResult expected = ref.Search("PEND");
    for (const auto& r : p.StabilityResults()) {
        const int rp = r->RadiusPoint(), ep = r->EntryPoint(), crs = r->ExitPoint();
        SCOPED_TRACE("circle " + std::to_string(rp) + "," + std::to_string(ep) + "," + std::to_string(crs));
        ASSERT_GT(crs, 0);
        if (ICS->Panel() != &p) ICS->Initialize(*Wall, p);
        const double xc = ICS->XCircle(rp, ep, crs), yc = ICS->YCircle(rp, ep, crs);
        const double radius = ICS->RadiusCircle(rp, ep, crs);
        EXPECT_EQ(Bits(xc), Bits(ref.XCircle(rp, ep, crs)));
        EXPECT_EQ(Bits(yc), Bits(ref.YCircle(rp, ep, crs)));
        EXPECT_EQ(Bits(radius), Bits(ref.RadiusCircle(rp, ep, crs)));
        EXPECT_EQ(Bits(ICS->AngleCenter(rp, ep, crs)), Bits(ref.AngleCenter(rp, ep, crs)));
        EXPECT_EQ(Bits(ICS->AlphaCircle(rp, ep, crs)), Bits(ref.AlphaCircle(rp, ep, crs)));
        // The circle runs through its exit and entry points, and the arc
        // between them spans AlphaCircle.
        const double ex = ICS->X0(crs), ey = ICS->Y0(crs), nx = ICS->Xentry(ep), ny = ICS->Yentry(ep);
        EXPECT_NEAR(std::hypot(ex - xc, ey - yc), radius, 1e-12 * radius);
        EXPECT_NEAR(std::hypot(nx - xc, ny - yc), radius, 1e-12 * radius);
        EXPECT_NEAR(2 * radius * std::sin(ICS->AlphaCircle(rp, ep, crs) / 2), std::hypot(nx - ex, ny - ey),
                    1e-12 * radius);
        // The dialog's factor at the trial factor the recorded repetition ran at.
        const bool seismic = r->WallCriteria()->Criteria()->Term() == "FSicsseismic";
        ICS->SetSeismic(seismic);
        ICS->FSTarget = seismic ? expected.Seismic.TrialFactor : expected.Static.TrialFactor;
        EXPECT_EQ(Bits(ICS->FSics(rp, ep, crs)), Bits(r->TestResult()));
    }
}

} // namespace ics_search_test
} // namespace kelto::test
