// Each registration row says when its engine makes the check; the report
// prints a minimum only beside a check made. The rows are held to what the
// engines record: a small wall under each standard and facing is analysed
// and the checks its panels record are compared with MakesCheck, so a row
// whose "when" drifts from its engine fails here.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/aashto/aashto2010.h"
#include "analysis/as4678/as4678_analysis.h"
#include "analysis/bs8006/bs8006_analysis.h"
#include "analysis/checks_made.h"
#include "analysis/ncma/ncma3.h"
#include "analysis/standard_registration.h"
#include "domain/catalogue/standard.h"
#include "domain/project/analysis_result.h"
#include "domain/project/layer.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/support/example_products.h"
#include "tests/domain/project/project_fixture.h"

namespace kelto::test {
namespace checks_made_test {

struct TCase {
    const char* Code;
    int UnitType;
    bool Seismic = true;
    bool ShortTerm = false;
    bool BaseGrid = false;
    bool ConcreteFill = false;
    bool BarrierImpact = false;
};

void PrintTo(const TCase& c, std::ostream* os) {
    *os << c.Code << " unit type " << c.UnitType << (c.Seismic ? " seismic" : "") << (c.ShortTerm ? " short-term" : "")
        << (c.BaseGrid ? " base grid" : "") << (c.ConcreteFill ? " concrete fill" : "")
        << (c.BarrierImpact ? " barrier impact" : "");
}

// A check as a panel records it.
using TKey = std::tuple<int, std::string, std::string, bool>;

TKey KeyOf(const TCriteria& c) { return {c.AnalysisType(), c.Category(), c.Term(), c.Seismic()}; }

class ChecksMadeTest : public TProjectFixture, public ::testing::WithParamInterface<TCase> {
protected:
    void SetUp() override {
        TProjectFixture::SetUp();
        const std::string code = GetParam().Code;
        TStandard* standard = nullptr;
        if (code == "NCMA3") {
            // The fixture's own standard holds the code, so the engine
            // registers nothing: its rows are added here.
            Engine = std::make_unique<TNCMA3Analysis>();
            for (const TCriteriaRegistration& row : TNCMA3Analysis::StandardTable().Criteria)
                Std->Criterias().push_back(
                    std::make_shared<TCriteria>(Std, row.CriteriaType, row.AnalysisType, row.Seismic, row.Category,
                                                row.Term, row.Description, row.Value, row.Operation, row.Measure));
            standard = Std;
        } else {
            if (code == "AASHTO") Engine = std::make_unique<TAASHTOAnalysis>();
            if (code == "BS8006") Engine = std::make_unique<TBS8006Analysis>();
            if (code == "AS4678") Engine = std::make_unique<TAS4678Analysis>();
            TStandardList stored;
            TStandard::LoadList(stored);
            for (auto& s : stored)
                if (s->Code() == code) {
                    s->Load();
                    standard = Scope.Data.Standards().Add(std::move(s));
                    break;
                }
            ASSERT_NE(standard, nullptr);
        }
        AddFillRows(*standard);
        standard->Save();
        OpenProject(standard);
        BuildWall();
    }

    // The rows the shipped database gives a panel backed by concrete fill;
    // no engine registers them.
    static void AddFillRows(TStandard& standard) {
        const bool ncma = standard.Code() == "NCMA3";
        auto add = [&](ECriteriaType type, bool seismic, const char* cat, const std::string& term) {
            standard.Criterias().push_back(
                std::make_shared<TCriteria>(&standard, type, atQuarrimesh, seismic, cat, term, term, 1.0, ">=", mcnop));
        };
        add(ctEmpirical, false, "", "Quarrimesh L/H Ratio");
        add(ctEmpirical, false, "", "Quarrimesh Depth");
        if (ncma) {
            for (const std::string term : {"FSsl", "FSot", "FSbc"}) {
                add(ctAnalysis, false, "External", term);
                add(ctAnalysis, true, "External", term + "seismic");
            }
        } else {
            for (const char* term : {"CDRbsc", "CDRot", "CDRbc"}) add(ctAnalysis, false, "External", term);
        }
    }

    void BuildWall() {
        const TCase& c = GetParam();
        Wall = Project->ActiveRevision()->AddWall("W");
        auto unit = ExampleBlockUnit(c.UnitType);
        unit->SetBatter(4.0);
        Wall->SetWallSRWUnit(std::move(unit));
        Wall->SetCopingInHeight(true);
        Wall->SetBaseThickness(0.15);
        Wall->SetAusStructureClass(1);
        Wall->SetIncludeSeismic(c.Seismic);
        Wall->SetSeismicPeakAccel(c.Seismic ? 0.3 : 0.0);
        Wall->SetSeismicDeflectAmount(c.Seismic ? 0.05 : 0.0);
        Wall->SetBSShortterm(c.ShortTerm);

        TWallReinforcement* rein = AddExampleGeogrid(*Wall, 55.0);
        rein->SetCode("G55");
        rein->SetbsRFw(1.05);
        rein->Setbsfs(1.0);
        rein->SetbsUseAtBase(c.BaseGrid);
        rein->SetaaAlphaCorrection(0.8);
        rein->SetaaTlot(50);
        rein->SetaaTlotReduction(0.9);
        rein->SetaaCreepReduction(1.2);
        rein->Setauphiup(0.9);
        rein->Setauphirc(0.6);
        rein->Setauphiue(0.95);
        rein->Setauphirt(1.0);
        rein->Setauphirs(0.9);
        rein->Setauphirst(1.0);
        rein->Setauphiud(0.95);
        rein->Setauphislide(0.8);
        rein->Setauphiupull1(0.85);
        rein->Setauphiupull2(0.75);
        rein->Setauphiuconn(0.9);
        // Under AS 4678 the installation damage factor is a capacity
        // reduction factor (phi ri), a share of 1.
        if (std::string_view(c.Code) == "AS4678") rein->SetInstallDamage(0.95);

        // A gravity column, a panel of three layers and one of a single layer.
        AddPanel(6, {});
        AddPanel(15, {1, 6, 11});
        AddPanel(5, {1});
        Wall->Save();
        Wall->SaveReinforcements();
        Wall->SavePanels();
        Wall->LoadCriteria();
    }

    void AddPanel(int courses, std::initializer_list<int> layerCourses) {
        const TCase& c = GetParam();
        TWallPanel& p = *Wall->AddPanel();
        p.SetBottom(0.0);
        p.SetTop(0.2 * courses);
        p.SetTotalCourses(courses);
        p.SetBottomLeftBase(0.2);
        p.SetBottomRightBase(0.2);
        // The AASHTO checks count no dead load and refuse a panel with one.
        if (std::string_view(c.Code) != "AASHTO") {
            p.SetDeadLoad(5.0);
            p.SetDeadOffset(0.5);
        }
        p.SetLiveLoad(10.0);
        p.SetLiveOffset(1.0);
        p.SetConcreteUnitWeight(23.0);
        p.SetIncludeBarrierImpact(c.BarrierImpact);
        if (layerCourses.size() == 0 && c.ConcreteFill) {
            p.SetUseConcreteRein(true);
            p.SetConcreteDepth(0.6);
        }
        for (const int course : layerCourses) {
            TLayer* layer = p.AddLayer();
            layer->SetCourse(course);
            layer->SetElevation(0.2 * course);
            layer->SetWidth(0.7 * 0.2 * courses + 0.3);
            layer->SetWallReinforcement(Wall->WallReinforcements()[0]);
        }
    }

    std::unique_ptr<TAnalysisEngine> Engine;
    TWall* Wall = nullptr;
};

TEST_P(ChecksMadeTest, EachRowIsMadeExactlyWhenItsRegistrationSays) {
    const std::string code = GetParam().Code;
    const TStandardRegistration* reg = RegistrationOf(code);
    ASSERT_NE(reg, nullptr);
    for (const auto& panel : Wall->WallPanels()) {
        SCOPED_TRACE(std::to_string(panel->Layers().size()) + " layers");
        ASSERT_NO_THROW(Engine->AnalyzePanel(*panel));
        // What the registration knows, as recorded and as MakesCheck has it.
        std::set<TKey> recorded, said;
        for (const auto& r : panel->AnalysisResults()) {
            const TCriteria& c = *r->WallCriteria()->Criteria();
            if (FindRegistration(*reg, static_cast<EAnalysisType>(c.AnalysisType()), c.Category(), c.Term()))
                recorded.insert(KeyOf(c));
        }
        ASSERT_FALSE(recorded.empty());
        for (const auto& wc : Wall->WallCriterias()) {
            const TCriteria& c = *wc->Criteria();
            const TCriteriaRegistration* row =
                FindRegistration(*reg, static_cast<EAnalysisType>(c.AnalysisType()), c.Category(), c.Term());
            if (!row || (c.CriteriaType() != ctAnalysis && c.CriteriaType() != ctEmpirical)) continue;
            // The stability searches, not the analysis, record these.
            if (row->Made & mkStabilitySearch) continue;
            if (MakesCheck(code, c, *panel)) said.insert(KeyOf(c));
        }
        for (const TKey& k : recorded)
            EXPECT_TRUE(said.count(k)) << "recorded but not said made: " << std::get<2>(k) << " (" << std::get<1>(k)
                                       << ", type " << std::get<0>(k) << ")";
        for (const TKey& k : said)
            EXPECT_TRUE(recorded.count(k)) << "said made but not recorded: " << std::get<2>(k) << " (" << std::get<1>(k)
                                           << ", type " << std::get<0>(k) << ")";
    }
}

// The wall's criteria tables list a check when some panel of the wall makes
// it: a wall of gravity columns alone lists no reinforced check, a wall of
// reinforced panels alone no gravity one.
TEST_P(ChecksMadeTest, TheWallMakesACheckWhenSomeOfItsPanelsMakeIt) {
    const std::string code = GetParam().Code;
    // The analysis types of the checks the wall lists, each held to its
    // panels.
    auto listedTypes = [&] {
        std::set<int> types;
        for (const auto& wc : Wall->WallCriterias()) {
            const TCriteria& c = *wc->Criteria();
            if (c.CriteriaType() != ctAnalysis) continue;
            bool some = false;
            for (const auto& panel : Wall->WallPanels()) some = some || MakesCheck(code, c, *panel);
            EXPECT_EQ(MakesCheck(code, c, *Wall), some) << c.Term() << ", type " << c.AnalysisType();
            if (some) types.insert(c.AnalysisType());
        }
        return types;
    };
    EXPECT_TRUE(listedTypes().count(atConventional));
    EXPECT_TRUE(listedTypes().count(atReinforced));

    // The gravity column alone, then the two reinforced panels alone.
    TObjectList<TWallPanel>& panels = Wall->WallPanels();
    std::vector<std::unique_ptr<TWallPanel>> reinforced;
    reinforced.push_back(panels.Extract(panels[2]));
    reinforced.push_back(panels.Extract(panels[1]));
    std::set<int> types = listedTypes();
    EXPECT_TRUE(types.count(atConventional));
    EXPECT_FALSE(types.count(atReinforced));

    std::unique_ptr<TWallPanel> gravity = panels.Extract(panels[0]);
    while (!reinforced.empty()) {
        panels.Add(std::move(reinforced.back()));
        reinforced.pop_back();
    }
    types = listedTypes();
    EXPECT_FALSE(types.count(atConventional));
    EXPECT_TRUE(types.count(atReinforced));
    panels.Insert(0, std::move(gravity));
}

// Every condition a row can name is met and missed by some case.
const TCase kCases[] = {
    {"NCMA3", utBlock},
    {"NCMA3", utPanel},
    {"NCMA3", utWireMesh},
    {"NCMA3", utBlock, false},
    {"NCMA3", utBlock, true, false, false, true},
    {"AASHTO", utBlock},
    {"AASHTO", utPanel},
    {"AASHTO", utWireMesh},
    {"AASHTO", utBlock, false},
    {"AASHTO", utBlock, true, false, false, false, true},
    {"AASHTO", utPanel, true, false, false, false, true},
    {"BS8006", utBlock},
    {"BS8006", utPanel},
    {"BS8006", utWireMesh},
    {"BS8006", utBlock, false},
    {"BS8006", utBlock, true, true},
    {"BS8006", utBlock, true, false, true},
    {"BS8006", utPanel, true, true, true},
    {"AS4678", utBlock},
    {"AS4678", utPanel},
    {"AS4678", utWireMesh},
    {"AS4678", utBlock, true, false, false, true},
};

INSTANTIATE_TEST_SUITE_P(Standards, ChecksMadeTest, ::testing::ValuesIn(kCases));

} // namespace checks_made_test
} // namespace kelto::test
