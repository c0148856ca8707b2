// Internal compound stability with several workers: sharing the courses of
// a panel or whole panels of a batch changes no bit of any result, status,
// trial factor or error, and leaves the search instance as the sequential
// calls leave it.

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/analysis_engine_manager.h"
#include "analysis/ncma/ncma3.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall_criteria.h"
#include "engines/stability/ics.h"
#include "engines/stability/stability_searches.h"
#include "tests/engines/stability/stability_fixture.h"

namespace kelto::test {
namespace ics_parallel_test {

namespace icsparallel {

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Everything a search leaves on a panel, doubles as bit patterns.
struct TPanelState {
    std::vector<std::tuple<std::uint64_t, int, int, int, std::string>> Rows;
    std::uint64_t Target = 0, Seismic = 0;
    std::string Status;
    bool operator==(const TPanelState&) const = default;
};

// A run over a list of panels: each panel's state, the error that stopped
// it, and what the search instance holds afterwards.
struct TRunState {
    std::vector<TPanelState> Panels;
    std::string Error;
    bool Warning = false;
    const TWallPanel* Initialised = nullptr;
    std::uint64_t Target = 0;
    bool Seismic = false;
    int Courses = 0;
    std::uint64_t Probe = 0; // FSics of one circle of the initialised panel
    bool operator==(const TRunState&) const = default;
};

TPanelState StateOf(const TWallPanel& p) {
    TPanelState s{{}, Bits(p.FSTarget()), Bits(p.FSSeismic()), p.Status()};
    for (const auto& r : p.StabilityResults())
        s.Rows.emplace_back(Bits(r->TestResult()), r->ExitPoint(), r->EntryPoint(), r->RadiusPoint(),
                            r->WallCriteria()->Criteria()->Term());
    return s;
}

enum class TMode { Sequential, AcrossCourses, AcrossPanels };

} // namespace icsparallel

using namespace icsparallel;

class ICSParallelTest : public TStabilitySearchFixture {
protected:
    void SetUp() override {
        TStabilitySearchFixture::SetUp();
        ICS = Manager->ICS();
        Wall->SetICSRadiusPoints(3);
        Wall->SetIncludeSeismic(true);
        Wall->SetSeismicPeakAccel(0.3);

        A = &ReinforcedPanel(4.0);
        A->SetTotalCourses(15);
        A->SetICSEntryPoints(3);
        A->SetWedges(5);

        // Taller, a steeper slope without a crest, six layers, no facing shear.
        B = &ReinforcedPanel(4.0);
        B->SetTop(4.0);
        B->SetTotalCourses(20);
        B->ClearLayers();
        for (int l = 0; l < 6; ++l) AddLayer(*B, 1 + 3 * l, 0.2 * (1 + 3 * l), 2.6 + 0.1 * l);
        B->SetUpperSlopeAngle(15.0);
        B->SetUpperSlopeCrest(0.0);
        B->SetShearPercent(0);
        B->SetICSEntryPoints(4);
        B->SetWedges(7);

        // Level, no layers, few entry points and many slices.
        C = &ReinforcedPanel(4.0);
        C->SetTop(2.0);
        C->SetTotalCourses(10);
        C->ClearLayers();
        C->SetUpperSlopeAngle(0.0);
        C->SetICSEntryPoints(2);
        C->SetWedges(9);
        C->SetSearchLimit(4);
    }

    // Clears what an earlier run left, runs list in mode and records the
    // outcome. A caller searching panel by panel stops at the first error.
    TRunState Run(const std::vector<TWallPanel*>& list, TMode mode, int workers) {
        for (TWallPanel* p : list) {
            p->ClearStabilityResults();
            p->SetStatus("PEND");
            p->SetFSTarget(0.0);
            p->SetFSSeismic(0.0);
        }
        TRunState s;
        ICS->Workers = mode == TMode::Sequential ? 1 : workers;
        try {
            if (mode == TMode::AcrossPanels) {
                ICS->ExecuteICSBatch(list);
            } else {
                for (TWallPanel* p : list) ICS->ExecuteICS(*p);
            }
        } catch (const TKeltoWarning& e) {
            s.Error = e.what();
            s.Warning = true;
        } catch (const TKeltoException& e) {
            s.Error = e.what();
        }
        for (TWallPanel* p : list) s.Panels.push_back(StateOf(*p));
        s.Initialised = ICS->Panel();
        s.Target = Bits(ICS->FSTarget);
        s.Seismic = ICS->Seismic();
        s.Courses = ICS->Courses();
        if (s.Initialised) s.Probe = Bits(ICS->FSics(1, 1, 1));
        return s;
    }

    // The same list run across courses and across panels at 1, 2, 3 and 8
    // workers, twice, gives what the sequential calls give.
    void ExpectSameAtAnyWorkerCount(const std::vector<TWallPanel*>& list, const TRunState& sequential) {
        for (int round = 0; round < 2; ++round)
            for (TMode mode : {TMode::AcrossCourses, TMode::AcrossPanels})
                for (int workers : {1, 2, 3, 8}) {
                    SCOPED_TRACE(std::string(mode == TMode::AcrossCourses ? "courses" : "panels") + " shared by " +
                                 std::to_string(workers) + " workers, round " + std::to_string(round));
                    const TRunState parallel = Run(list, mode, workers);
                    EXPECT_EQ(parallel.Error, sequential.Error);
                    EXPECT_TRUE(parallel == sequential);
                }
    }

    TICS* ICS = nullptr;
    TWallPanel* A = nullptr;
    TWallPanel* B = nullptr;
    TWallPanel* C = nullptr;
};

TEST_F(ICSParallelTest, WorkersChangeNoBitOfAnyPanel) {
    // A twice: its second search starts from the status the first left.
    const std::vector<TWallPanel*> list = {A, B, C, A};
    const TRunState sequential = Run(list, TMode::Sequential, 1);
    ASSERT_EQ(sequential.Error, "");
    ASSERT_EQ(sequential.Panels[1].Rows.size(), 40u);
    EXPECT_EQ(sequential.Initialised, A);
    ExpectSameAtAnyWorkerCount(list, sequential);

    // Keeping no circle's terms, or only those of the first circles, works
    // the same values out again in every repetition.
    for (std::size_t budget : {std::size_t{0}, std::size_t{2000}}) {
        SCOPED_TRACE("budget " + std::to_string(budget));
        ICS->MaxKeptTerms = budget;
        EXPECT_TRUE(Run(list, TMode::AcrossCourses, 3) == sequential);
        EXPECT_TRUE(Run(list, TMode::AcrossPanels, 3) == sequential);
        EXPECT_TRUE(Run(list, TMode::Sequential, 1) == sequential);
    }
}

// Small panels first and a tall one last: the workers that run out of
// panels take chunks of the tall one's steps beside its owner.
TEST_F(ICSParallelTest, WorkersSharingTheLastPanelsChangeNoBit) {
    TWallPanel& tall = ReinforcedPanel(4.0);
    tall.SetTop(5.0);
    tall.SetTotalCourses(25);
    tall.SetICSEntryPoints(6);
    tall.SetWedges(12);
    const std::vector<TWallPanel*> list = {C, A, C, A, C, &tall};
    const TRunState sequential = Run(list, TMode::Sequential, 1);
    ASSERT_EQ(sequential.Error, "");
    ASSERT_EQ(sequential.Panels[5].Rows.size(), 50u);
    ExpectSameAtAnyWorkerCount(list, sequential);
}

TEST_F(ICSParallelTest, ABatchOfOnePanelIsTheSingleSearch) {
    ICS->Workers = 1;
    A->SetStatus("PEND");
    ICS->ExecuteICS(*A);
    const TPanelState single = StateOf(*A);
    for (int workers : {1, 4}) {
        ICS->Workers = workers;
        A->SetStatus("PEND");
        TWallPanel* const one[] = {A};
        ICS->ExecuteICSBatch(one);
        EXPECT_TRUE(StateOf(*A) == single);
    }
}

// The static and the seismic pass run side by side; how each ends must
// still be reported as when the seismic pass starts once the static one has
// settled: the static pass's stop first, even when the seismic one stopped in
// an earlier repetition.
struct TPassStopCase {
    const char* name;
    double accel; // peak ground acceleration
    int bound;    // repetitions per pass
    const char* error;
    bool seismic; // the seismic pass had started when the search stopped
};

const TPassStopCase kPassStops[] = {
    {"static bound while the seismic pass runs", 0.725, 3,
     "Internal compound stability did not converge in 3 iterations", false},
};

void PrintTo(const TPassStopCase& c, std::ostream* os) { *os << c.name; }

class ICSPassStopTest : public ICSParallelTest, public ::testing::WithParamInterface<TPassStopCase> {};

TEST_P(ICSPassStopTest, IsReportedAsTheSequentialPassesReportIt) {
    const TPassStopCase& c = GetParam();
    Wall->SetSeismicPeakAccel(c.accel);
    ICS->MaxRepetitions = c.bound;
    const TRunState sequential = Run({A}, TMode::Sequential, 1);
    ASSERT_EQ(sequential.Error, c.error);
    EXPECT_EQ(sequential.Seismic, c.seismic);
    EXPECT_EQ(sequential.Panels[0].Status, "FAIL");
    EXPECT_TRUE(sequential.Panels[0].Rows.empty());
    ExpectSameAtAnyWorkerCount({A}, sequential);
    // In a batch, after a panel that searches to the end.
    ExpectSameAtAnyWorkerCount({C, A}, Run({C, A}, TMode::Sequential, 1));
}

INSTANTIATE_TEST_SUITE_P(ICSParallel, ICSPassStopTest, ::testing::ValuesIn(kPassStops),
                         [](const ::testing::TestParamInfo<TPassStopCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// The calling thread clears the panel's earlier results while the workers
// search; a database error doing so must surface where the sequential run
// raises it, after the search, with the results and status left alone.
TEST_F(ICSParallelTest, AFailedClearingOfEarlierResultsIsReportedAsInTheSequentialRun) {
    struct TOutcome {
        std::string Error;
        TPanelState Panel;
        const TWallPanel* Initialised = nullptr;
        std::uint64_t Target = 0;
        bool operator==(const TOutcome&) const = default;
    };
    ICS->Workers = 1;
    ICS->ExecuteICS(*A);
    const TPanelState before = StateOf(*A);
    ASSERT_FALSE(before.Rows.empty());
    Mgr->Execute("DROP TABLE \"StabilityResult\"");
    auto run = [&](int workers) {
        ICS->Workers = workers;
        TOutcome o;
        try {
            ICS->ExecuteICS(*A);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            o.Error = e.what();
        }
        o.Panel = StateOf(*A);
        o.Initialised = ICS->Panel();
        o.Target = Bits(ICS->FSTarget);
        return o;
    };
    const TOutcome sequential = run(1);
    EXPECT_FALSE(sequential.Error.empty());
    EXPECT_TRUE(sequential.Panel == before);
    EXPECT_EQ(sequential.Initialised, A);
    for (int workers : {2, 8}) {
        SCOPED_TRACE(workers);
        EXPECT_TRUE(run(workers) == sequential);
    }
}

// In a batch the panels are committed in order while later ones are still
// searched: a commit that fails part way (here the second panel's clearing
// of its earlier results) leaves the first panel committed and the third
// untouched, whichever of them was searched first.
TEST_F(ICSParallelTest, AFailedCommitInABatchStopsItWhereTheSequentialCallsStop) {
    ICS->Workers = 1;
    ICS->ExecuteICS(*A);
    ASSERT_FALSE(A->StabilityResults().empty());
    Mgr->Execute("DROP TABLE \"StabilityResult\"");
    const std::vector<TWallPanel*> list = {C, A, B};
    auto run = [&](TMode mode, int workers) {
        // Results only in memory, so clearing them needs no table.
        for (TWallPanel* p : {B, C}) {
            p->StabilityResults().clear();
            p->SetStatus("PEND");
        }
        TRunState s;
        ICS->Workers = workers;
        try {
            if (mode == TMode::AcrossPanels)
                ICS->ExecuteICSBatch(list);
            else
                for (TWallPanel* p : list) ICS->ExecuteICS(*p);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            s.Error = e.what();
        }
        for (TWallPanel* p : list) s.Panels.push_back(StateOf(*p));
        s.Initialised = ICS->Panel();
        s.Target = Bits(ICS->FSTarget);
        return s;
    };
    const TRunState sequential = run(TMode::Sequential, 1);
    EXPECT_FALSE(sequential.Panels[0].Rows.empty());
    EXPECT_TRUE(sequential.Panels[2].Rows.empty());
    EXPECT_EQ(sequential.Panels[2].Status, "PEND");
    EXPECT_EQ(sequential.Initialised, A);
    for (int workers : {2, 3, 8}) {
        SCOPED_TRACE(workers);
        const TRunState parallel = run(TMode::AcrossPanels, workers);
        EXPECT_EQ(parallel.Error, sequential.Error);
        EXPECT_TRUE(parallel == sequential);
    }
}

// Faults and refusals stop a batch where the sequential calls stop, whichever
// worker meets them first.
struct TFaultCase {
    const char* name;
    // Spoils the panels and returns the list to search.
    std::function<std::vector<TWallPanel*>(TICS&, TWall&, TWallPanel&, TWallPanel&, TWallPanel&)> make;
    const char* error; // the sequential calls' error
};

// With one slice and this surcharge the weights of the wider circles
// overflow: from the third entry point of the first course on, a circle's
// factor is inf / inf, while the nearer circles before it stay finite. No
// load a panel stores comes near it (the rows stop at 1000 kN/m²), so the
// search is handed it with p's snapshot, after the panel was judged.
void Overflowing(TICS& ics, TWall& wall, TWallPanel& p, double load = 3.2e307) {
    wall.WallSRWUnit()->SetBatter(0.0);
    p.SetWedges(1);
    p.SetLiveOffset(0.0);
    ics.AfterSnapshot = [earlier = ics.AfterSnapshot, &p, load](const TWallPanel& panel, TICS::TSnapshot& s) {
        if (earlier) earlier(panel, s);
        if (&panel == &p) s.LiveLoad = load;
    };
}

// No height, a plumb face and level ground: refused before its search, as
// every engine refuses it.
void Degenerate(TWall& wall, TWallPanel& p) {
    wall.WallSRWUnit()->SetBatter(0.0);
    p.SetUpperSlopeAngle(0.0);
    p.SetTop(0.0);
    p.SetTotalCourses(1);
    p.ClearLayers();
}

const char* const kOverflow =
    "Internal compound stability: no factor of safety in the static pass, course 1, entry point 3, radius point 1";
const char* const kZeroFactor = "The panel at 0 has no height";

const TFaultCase kFaults[] = {
    {"a fault part way through one panel's search",
     [](TICS& ics, TWall& w, TWallPanel& a, TWallPanel&, TWallPanel&) {
         Overflowing(ics, w, a);
         return std::vector<TWallPanel*>{&a};
     },
     kOverflow},
    {"a fault in the second panel",
     [](TICS& ics, TWall& w, TWallPanel& a, TWallPanel& b, TWallPanel& c) {
         Overflowing(ics, w, a);
         // The others carry no live load, so they stay finite.
         b.SetLiveLoad(0.0);
         c.SetLiveLoad(0.0);
         return std::vector<TWallPanel*>{&b, &a, &c};
     },
     kOverflow},
    {"two faulty panels",
     [](TICS& ics, TWall& w, TWallPanel& a, TWallPanel& b, TWallPanel& c) {
         Overflowing(ics, w, b, 1e308);
         Degenerate(w, a);
         // Under the plumb face the degenerate panel leaves, the good panel's
         // last slices at two entry points dip steeply and its seismic trial
         // factor swings for more than 100 repetitions; three settle.
         c.SetICSEntryPoints(3);
         return std::vector<TWallPanel*>{&c, &a, &b};
     },
     kZeroFactor},
    {"a refused panel after a good one",
     [](TICS&, TWall&, TWallPanel& a, TWallPanel& b, TWallPanel& c) {
         b.SetWedges(0);
         return std::vector<TWallPanel*>{&a, &b, &c};
     },
     "Internal compound stability: the panel's number of Wedges is 0: it must be from 1 to 1000"},
    {"a fault before a refused panel",
     [](TICS&, TWall& w, TWallPanel& a, TWallPanel& b, TWallPanel& c) {
         Degenerate(w, a);
         c.SetICSEntryPoints(0);
         return std::vector<TWallPanel*>{&b, &a, &c};
     },
     kZeroFactor},
};

void PrintTo(const TFaultCase& c, std::ostream* os) { *os << c.name; }

class ICSParallelFaultTest : public ICSParallelTest, public ::testing::WithParamInterface<TFaultCase> {};

TEST_P(ICSParallelFaultTest, IsReportedAsTheSequentialCallsReportIt) {
    const TFaultCase& c = GetParam();
    const std::vector<TWallPanel*> list = c.make(*ICS, *Wall, *A, *B, *C);
    const TRunState sequential = Run(list, TMode::Sequential, 1);
    ASSERT_EQ(sequential.Error, c.error);
    ExpectSameAtAnyWorkerCount(list, sequential);
}

INSTANTIATE_TEST_SUITE_P(ICSParallel, ICSParallelFaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<TFaultCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

} // namespace ics_parallel_test
} // namespace kelto::test
