#pragma once
// A reinforced, seismic wall for whole-report runs under the real engines:
// a private home and database, the production engine table (whose engines
// register their standards), a project under one standard code, a facing
// unit, one geogrid product, soils, stations, markers and panels of
// 0.2 m courses with their layers laid out by hand. Nothing is analysed
// here: the report analyses and searches what it needs.
//
// Header-only and free of GoogleTest, so the report benchmark builds the
// same wall.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "analysis/analysis_engine_manager.h"
#include "domain/catalogue/criteria.h"
#include "domain/catalogue/standard.h"
#include "domain/logging/user_folders.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/support/example_products.h"
#include "engines/stability/stability_searches.h"
#include "tests/support/global_data_scope.h"
#include "tests/support/temp_home.h"
#include "tests/support/test_classes.h"

namespace kelto::report::test {

struct TSampleShape {
    std::string Code = "NCMA3";
    int Panels = 3;
    // Layers per panel; a panel of fewer courses takes fewer.
    int Layers = 3;
    // Courses of the first panel; each next panel is CourseStep courses taller.
    int FirstCourses = 12;
    int CourseStep = 2;
    bool Seismic = true;
    // The first panel without layers, so the wall has a conventional panel.
    bool PlainFirst = true;
    // That panel faced with Quarrimesh (concrete behind the units) instead.
    bool Quarrimesh = false;
    // The facing unit's family (0 blocks, 1 precast panels); the unit's
    // sizes stay those of the block.
    int UnitType = 0;
};

class TSampleReportWall {
public:
    explicit TSampleReportWall(const TSampleShape& shape = {}) : Shape(shape) {
        const std::string folder = DataFolder();
        std::filesystem::create_directories(folder);
        TSqliteMgr::CreateDatabase(folder + "/" + kDatabaseFileName, kelto::test::TestClasses());
        FMgr.Connect(folder);
        FMgr.Execute("PRAGMA synchronous=OFF");
        FPrevious = IOMgr;
        IOMgr = &FMgr;
        Manager = MakeEngineManager();
        Build();
    }
    ~TSampleReportWall() {
        Scope.Data.SetCurrentProject(nullptr);
        Project.reset();
        Manager.reset();
        IOMgr = FPrevious;
        FMgr.Disconnect();
    }
    TSampleReportWall(const TSampleReportWall&) = delete;
    TSampleReportWall& operator=(const TSampleReportWall&) = delete;

    TWallPanel& Panel(int number) { return *Wall->WallPanels()[static_cast<std::size_t>(number - 1)]; }

    // The panel's course count and its layers' courses, as built.
    static int CoursesOf(int index, const TSampleShape& s) { return s.FirstCourses + s.CourseStep * index; }

    TSampleShape Shape;
    kelto::test::TTempHome Home;
    kelto::test::TGlobalDataScope Scope;
    std::unique_ptr<TAnalysisEngineManager> Manager;
    std::unique_ptr<TProject> Project;
    TWall* Wall = nullptr;
    TWallReinforcement* Rein = nullptr;

private:
    static void SetSoil(TWallSoil* soil, const char* code, int friction, double weight, double cohesion) {
        soil->SetCode(code);
        soil->SetDescription(std::string(code) + " fill");
        soil->SetFrictionAngle(friction);
        soil->SetUnitWeight(weight);
        soil->SetCohesion(cohesion);
        soil->SetFrictionFactor(0.67);
    }

    // The rows the shipped database gives the Quarrimesh analysis (the
    // engines register none of them).
    static void AddQuarrimeshCriteria(TStandard& standard) {
        auto add = [&](ECriteriaType type, const char* cat, const char* term, const char* desc, double value,
                       mcEnum measure) {
            standard.Criterias().push_back(std::make_shared<TCriteria>(&standard, type, atQuarrimesh, false, cat, term,
                                                                       desc, value, ">=", measure));
        };
        const bool ncma = standard.Code() == "NCMA3";
        const char* const terms[3][2] = {{"FSsl", "CDRbsc"}, {"FSot", "CDRot"}, {"FSbc", "CDRbc"}};
        const char* const descriptions[3] = {"Base Sliding", "Overturning", "Bearing Capacity"};
        for (int i = 0; i < 3; ++i)
            add(ctAnalysis, "External", terms[i][ncma ? 0 : 1], descriptions[i], ncma ? 1.5 : 1.0, mcnop);
        add(ctEmpirical, "", "Quarrimesh L/H Ratio", "Quarrimesh Length to Height Ratio", 0.3, mcnop);
        add(ctEmpirical, "", "Quarrimesh Depth", "Quarrimesh Depth", 0.3, mcmeter);
        standard.Save();
    }

    void Build() {
        auto stored = IOMgr->QueryOne<TStandard>(TSqlCondition("\"Code\" = ?", {Shape.Code}));
        if (!stored) throw std::runtime_error("no stored standard " + Shape.Code);
        stored->Load();
        TStandard* standard = Scope.Data.Standards().Add(std::move(stored));
        if (Shape.Quarrimesh) AddQuarrimeshCriteria(*standard);

        Project = std::make_unique<TProject>();
        Project->SetName("Harbour Steps");
        Project->SetNumber(2417);
        Project->SetClient("Port Authority");
        Project->SetSite("Quay Road");
        Project->SetDesigner("R. Tamsin");
        Project->SetStandard(standard);
        Project->Load();
        Scope.Data.SetCurrentProject(Project.get());
        // The searches run with the Options' counts: few, to keep them quick.
        Scope.Data.SetICSEntryPoints(8);
        Scope.Data.SetICSWedges(16);

        Wall = Project->ActiveRevision()->AddWall("East Terrace");
        auto unit = kelto::test::ExampleBlockUnit(Shape.UnitType);
        unit->SetName("Terrace Block 200");
        unit->SetSupplier("Stoneworks");
        unit->SetBatter(4.0);
        Wall->SetWallSRWUnit(std::move(unit));
        Wall->SetCopingInHeight(true);
        Wall->SetBaseThickness(0.15);
        Wall->SetIncludeSeismic(Shape.Seismic);
        Wall->SetSeismicPeakAccel(Shape.Seismic ? 0.3 : 0.0);
        Wall->SetSeismicDeflectAmount(Shape.Seismic ? 0.05 : 0.0);
        Wall->SetIncludeICS(true);
        Wall->SetICSRadiusPoints(6);
        SetSoil(Wall->ReinforcedWallSoil(), "GRAVEL", 34, 20.5, 0.0);
        SetSoil(Wall->RetainedWallSoil(), "SAND", 30, 18.5, 0.0);
        SetSoil(Wall->FoundationWallSoil(), "CLAY", 28, 19.0, 5.0);
        SetSoil(Wall->BaseWallSoil(), "STONE", 40, 22.0, 0.0);

        Rein = Wall->AddReinforcement();
        Rein->SetCode("G55");
        Rein->SetName("Grid 55");
        Rein->SetSupplier("Gridmakers");
        Rein->SetTult(55.0);
        Rein->SetCreep(1.6);
        Rein->SetDurability(1.1);
        Rein->SetInstallDamage(1.05);
        Rein->SetSlidingCoeff(0.8);
        Rein->SetPulloutCoeff(0.85);
        Rein->SetMinConnectCapacity(5.0);
        Rein->SetConnectCapacity(8.0);
        Rein->SetLoadIP1(10.0);
        Rein->SetMaxConnectCapacity(12.0);
        Rein->SetLoadIP2(20.0);
        Rein->SetMaxShearCapacity(15.0);
        // The factors of the other standards each engine takes: BS 8006's
        // partial and weathering factors, AS 4678's capacity reduction
        // factors (its installation damage factor among them).
        Rein->Setbsfs(1.0);
        Rein->SetbsRFw(1.0);
        if (Shape.Code == "AS4678") {
            Rein->SetInstallDamage(0.95);
            for (auto set :
                 {&TWallReinforcement::Setauphiup, &TWallReinforcement::Setauphirc, &TWallReinforcement::Setauphiue,
                  &TWallReinforcement::Setauphirt, &TWallReinforcement::Setauphirs, &TWallReinforcement::Setauphirst,
                  &TWallReinforcement::Setauphiud, &TWallReinforcement::Setauphislide,
                  &TWallReinforcement::Setauphiupull1, &TWallReinforcement::Setauphiupull2,
                  &TWallReinforcement::Setauphiuconn})
                (Rein->*set)(0.9);
        }

        for (int i = 0; i < Shape.Panels; ++i) AddPanel(i);

        // Stations at the panel joints, the wall's heights at each.
        for (int i = 0; i <= Shape.Panels; ++i) {
            TStation* s = Wall->AddStation();
            s->SetOrigin(3.0 * i);
            s->SetBottom(0.0);
            s->SetTop(0.2 * CoursesOf(std::min(i, Shape.Panels - 1), Shape));
        }
        TMarker* drain = Wall->AddMarker();
        drain->SetName("Outlet");
        drain->SetOrigin(1.5);
        Wall->Save();
        Wall->SaveReinforcements();
        Wall->SavePanels();
        Wall->LoadCriteria();
    }

    void AddPanel(int index) {
        const int courses = CoursesOf(index, Shape);
        TWallPanel& p = *Wall->AddPanel();
        p.SetLeftSide(3.0 * index);
        p.SetRightSide(3.0 * index + 3.0);
        p.SetBottom(0.0);
        p.SetTop(0.2 * courses);
        p.SetTotalCourses(courses);
        p.SetBottomLeftBase(0.4);
        p.SetBottomRightBase(0.4);
        p.SetUpperSlopeAngle(10.0);
        p.SetUpperSlopeCrest(3.0);
        p.SetDeadLoad(5.0);
        p.SetDeadOffset(0.5);
        p.SetLiveLoad(10.0);
        p.SetLiveOffset(1.0);
        p.SetICSEntryPoints(8);
        p.SetWedges(16);
        p.SetSearchLimit(6);
        p.SetShearPercent(100);
        const int layers = index == 0 && Shape.PlainFirst ? 0 : std::min(Shape.Layers, courses / 2);
        if (index == 0 && Shape.PlainFirst && Shape.Quarrimesh) {
            p.SetUseConcreteRein(true);
            p.SetConcreteDepth(0.6);
        }
        const int spacing = std::max(1, (courses - 2) / std::max(layers, 1));
        for (int l = 0; l < layers; ++l) {
            TLayer* layer = p.AddLayer();
            const int course = 1 + spacing * l;
            layer->SetCourse(course);
            layer->SetElevation(0.2 * course);
            layer->SetWidth(0.75 * 0.2 * courses);
            layer->SetWallReinforcement(Rein);
        }
    }

    TSqliteMgr FMgr;
    TSqliteMgr* FPrevious = nullptr;
};

} // namespace kelto::report::test
