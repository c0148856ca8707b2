#pragma once
// A database with a small catalogue installed as the global data object: one
// stored standard with a handful of criteria (one of them "MinHemb"), a
// default soil for each of the five uses, and options that differ from the
// wall's column defaults, so that a wall which skips one of them shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "domain/catalogue/criteria.h"
#include "domain/catalogue/default_soil.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/catalogue/soil.h"
#include "domain/catalogue/standard.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "tests/support/database_test.h"
#include "tests/support/global_data_scope.h"

namespace kelto::test {

struct TDefaultSoilValues {
    const char* Use;
    const char* Code;
    std::int32_t FrictionAngle;
    double FrictionFactor;
    double UnitWeight;
    double Cohesion;
    double BSCohesion;
};

// Distinct per use, so a soil filled from the wrong default shows.
inline const TDefaultSoilValues kDefaultSoils[] = {
    {"REINFORCED", "GRAVEL", 34, 0.67, 20.5, 0.0, 1.25}, {"RETAINED", "SILT", 28, 0.5, 18.5, 2.0, 3.5},
    {"FOUNDATION", "CLAY", 26, 0.45, 19.0, 5.0, 25.0},   {"BASE", "CRUSHED", 40, 0.8, 22.0, 0.0, 0.0},
    {"DRAINAGE", "STONE", 38, 0.7, 17.5, 0.0, 0.5},
};

class TProjectFixture : public TDatabaseTest {
protected:
    void SetUp() override {
        TDatabaseTest::SetUp();
        Scope.Data.SetVerticalForcesOption(true);
        Scope.Data.SetICSWedges(35);
        Scope.Data.SetICSEntryPoints(27);
        for (const TDefaultSoilValues& v : kDefaultSoils) {
            auto soil = std::make_unique<TSoil>();
            soil->SetCode(v.Code);
            soil->SetDescription(std::string(v.Code) + " fill");
            soil->SetFrictionAngle(v.FrictionAngle);
            soil->SetFrictionFactor(v.FrictionFactor);
            soil->SetUnitWeight(v.UnitWeight);
            soil->SetCohesion(v.Cohesion);
            soil->SetBSCohesion(v.BSCohesion);
            auto deflt = std::make_unique<TDefaultSoil>(v.Use);
            deflt->SetSoil(soil.get());
            Soils.Add(std::move(soil));
            Scope.Data.DefaultSoils().Add(std::move(deflt));
        }
        Std = NewStandard("NCMA3");
        // Stored out of the wall criteria order on purpose.
        AddCriterion(*Std, ctAnalysis, "Internal", "FSpo", "Pullout", 1.5, 1.6);
        AddCriterion(*Std, ctEmpirical, "", "MinHemb", "Minimum embedment", 0.15, 0.45);
        AddCriterion(*Std, ctAnalysis, "External", "FSsl", "Sliding", 1.5, 1.75);
        AddCriterion(*Std, ctAnalysis, "External", "FSbr", "Bearing", 2.0, 2.5);
        AddCriterion(*Std, ctFactor, "", "RC", "Reinforcement coverage", 1.0, 0.8);
        AddCriterion(*Std, ctEmpirical, "", "LHratio", "Length to height ratio", 0.6, 0.7);
        Std->Save();
    }

    // A stored catalogue standard with no criteria yet.
    TStandard* NewStandard(const std::string& code) {
        auto std = std::make_unique<TStandard>();
        std->SetCode(code);
        std->SetDescription(code + " design code");
        std->Save();
        return Scope.Data.Standards().Add(std::move(std));
    }

    // A criterion whose used value differs from its default, so the source
    // of a wall criterion's starting value shows.
    static TCriteria& AddCriterion(TStandard& std, ECriteriaType type, const char* cat, const char* term,
                                   const char* desc, double deflt, double used) {
        auto cri = std::make_shared<TCriteria>(&std, type, atCommon, false, cat, term, desc, deflt, ">=", mcnop);
        cri->SetUsedValue(used);
        std.Criterias().push_back(cri);
        return *cri;
    }

    static std::shared_ptr<TCriteria> CriterionOf(const TStandard& std, std::string_view term) {
        for (const auto& c : std.Criterias())
            if (c->Term() == term) return c;
        ADD_FAILURE() << "no criterion " << term;
        return nullptr;
    }

    // A new project under std (null for none), loaded as the project page
    // opens it, and made the current project.
    TProject& OpenProject(TStandard* std) {
        Project = std::make_unique<TProject>();
        Project->SetName("North Wall");
        Project->SetClient("ACME");
        Project->SetStandard(std);
        Project->Load();
        Scope.Data.SetCurrentProject(Project.get());
        return *Project;
    }

    // Rows of table whose column equals value.
    long long Rows(const std::string& table, const std::string& column, const std::string& value) {
        return std::get<std::int64_t>(
            Mgr->FirstValue("SELECT count(*) FROM \"" + table + "\" WHERE \"" + column + "\" = ?", {value}));
    }

    // The wall's stored wall-criteria rows as "term=value", by term.
    std::vector<std::string> StoredCriteria(const std::string& wallOid, const TStandard& std) {
        TWallCriteriaList rows;
        IOMgr->Query<TWallCriteria>(GuidParam("WallRef", wallOid), {}, rows);
        std::vector<std::string> out;
        for (const auto& row : rows) {
            std::string term = "?";
            for (const auto& c : std.Criterias())
                if (c->OID() == row->CriteriaRef()) term = c->Term();
            out.push_back(term + "=" + std::to_string(row->TestValue()));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    TGlobalDataScope Scope;
    TObjectList<TSoil> Soils;
    TStandard* Std = nullptr;
    std::unique_ptr<TProject> Project;
};

inline std::vector<std::string> Terms(const TWallCriteriaList& list) {
    std::vector<std::string> out;
    for (const auto& row : list) out.push_back(row->Criteria() ? row->Criteria()->Term() : "-");
    return out;
}

inline long CountPrefix(const std::vector<std::string>& statements, std::string_view prefix) {
    return std::count_if(statements.begin(), statements.end(),
                         [prefix](const std::string& s) { return s.rfind(prefix, 0) == 0; });
}

// Whether the statements starting with prefix are exactly count, run one after
// the other and are enclosed by one savepoint: one list save.
inline ::testing::AssertionResult InOneListSave(const std::vector<std::string>& statements, std::string_view prefix,
                                                std::size_t count) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < statements.size(); ++i)
        if (statements[i].rfind(prefix, 0) == 0) at.push_back(i);
    if (at.size() != count) return ::testing::AssertionFailure() << at.size() << " statements, not " << count;
    if (count == 0) return ::testing::AssertionSuccess();
    if (at.back() - at.front() != count - 1) return ::testing::AssertionFailure() << "not one after the other";
    if (at.front() == 0 || statements[at.front() - 1].rfind("SAVEPOINT", 0) != 0 ||
        at.back() + 1 >= statements.size() || statements[at.back() + 1].rfind("RELEASE", 0) != 0)
        return ::testing::AssertionFailure() << "not enclosed by one savepoint";
    return ::testing::AssertionSuccess();
}

} // namespace kelto::test
