#pragma once
// Two walls of one active revision with every quantity the summaries add up,
// sized in binary fractions so that each value worked by hand is exact:
//
// "North": unit 0.25 high, 0.5 wide, 0.25 deep, coping 0.125, hollow core
// 50 %; face drain 0.25 (cap 0.25), blanket 0.125 not at the base, chimney
// 0.25 up to elevation 1.0, filter fabric with a 0.25 lap, cut angle 60,
// base 0.5 wide and 0.125 thick, overlapped coping.
//   panel 1: 0..2, top 1.0, bases 0.25/0.25, four 0.25 courses, layers of
//            1.25 (course 1) and 1.5 (course 3) of "Grid One";
//   panel 2: 2..5, top 1.5, bases 0.5/0, six 0.25 courses, concrete
//            reinforcement 0.25 deep, no layers.
// "South": unit "Block B" 0.5 high, 1.0 wide (second width 0.5), 0.5 deep,
// short height 0.25, panel types "T1" and "T2"; no drains, base 0.5 wide and
// 0.25 thick; reinforcements "Grid Two" (G2) and "Grid One" (G1b).
//   panel 1: 0..4, top 1.5, courses 0.25 (T1), 0.5 (T1), 0.5 (T2), 0.25 (T1),
//            one layer of 2.0 of "Grid One" on course 2, ConcreteDepth 0.4
//            stored but no concrete reinforcement.

#include <QLocale>

#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_engine_manager.h"
#include "domain/catalogue/standard.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"
#include "report/pdf/recording_pdf_doc.h"
#include "report/writer/pdf_report.h"
#include "tests/analysis/stub_engine.h"
#include "tests/support/global_data_scope.h"
#include "tests/support/temp_home.h"

namespace kelto::report::testing {

class TwoWallFixture : public kelto::test::TKeltoTest {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        NumberFormat = TNumberFormat{};
        ImperialUnits = false;
        Standard.SetCode("NCMA3");
        Project.SetName("Quay");
        Project.SetNumber(17);
        Project.SetStandard(&Standard);
        Revision.SetRevision(1);
        Revision.SetProject(&Project);
        Project.SetActiveRevision(&Revision);
        Globals.Data.SetCurrentProject(&Project);
        BuildNorth();
        BuildSouth();
        Manager = std::make_unique<TAnalysisEngineManager>(
            TEngineTable{{"NCMA3", [] {
                              auto e = std::make_unique<kelto::test::TStubEngine>("NCMA3");
                              e->Conventional = [](kelto::test::TStubEngine&) {};
                              return e;
                          }}});
    }
    void TearDown() override {
        Globals.Data.SetCurrentProject(nullptr);
        ImperialUnits = false;
    }

    TWall& AddWall(const std::string& title) {
        TWall* w = Revision.Walls().Add(std::make_unique<TWall>(&Revision));
        w->SetTitle(title);
        return *w;
    }
    static TWallPanel& AddPanel(TWall& wall, double left, double right, double top, double baseLeft, double baseRight) {
        TWallPanel* p = wall.AddPanel();
        p->SetLeftSide(left);
        p->SetRightSide(right);
        p->SetTop(top);
        p->SetBottom(0);
        p->SetBottomLeftBase(baseLeft);
        p->SetBottomRightBase(baseRight);
        return *p;
    }
    static void AddCourse(TWallPanel& p, double height, const std::string& type = {}) {
        auto c = std::make_unique<TCourse>(&p);
        c->SetCourse(static_cast<std::int32_t>(p.Courses().size()) + 1);
        c->SetHeight(height);
        c->SetPanelType(type);
        p.Courses().push_back(std::move(c));
    }
    static void AddLayer(TWallPanel& p, int course, double width, TWallReinforcement* rein) {
        auto l = std::make_unique<TLayer>(&p);
        l->SetCourse(course);
        l->SetWidth(width);
        l->SetWallReinforcement(rein);
        p.Layers().push_back(std::move(l));
    }

    void BuildNorth() {
        TWall& w = *(North = &AddWall("North"));
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetName("Stone 8");
        unit->SetHeight(0.25);
        unit->SetWidth(0.5);
        unit->SetWidthRatio(1);
        unit->SetDepth(0.25);
        unit->SetCopingHeight(0.125);
        unit->SetHollowCorePercent(50);
        w.SetWallSRWUnit(std::move(unit));
        w.SetIncludeDrainage(true);
        w.SetUseFaceDrain(true);
        w.SetFaceThickness(0.25);
        w.SetFaceCapDepth(0.25);
        w.SetUseBlanketDrain(true);
        w.SetBlanketThickness(0.125);
        w.SetBlanketAtBase(false);
        w.SetUseChimneyDrain(true);
        w.SetChimneyThickness(0.25);
        w.SetChimneyTopElevation(1.0);
        w.SetUseFilterFabric(true);
        w.SetFilterFabricLapWidth(0.25);
        w.SetCutAngle(60);
        w.SetBaseWidth(0.5);
        w.SetBaseThickness(0.125);
        w.SetOverlapCoping(true);
        TWallReinforcement* grid = w.AddReinforcement();
        grid->SetCode("G1");
        grid->SetName("Grid One");
        TWallPanel& p1 = AddPanel(w, 0, 2, 1.0, 0.25, 0.25);
        for (int i = 0; i < 4; ++i) AddCourse(p1, 0.25);
        AddLayer(p1, 1, 1.25, grid);
        AddLayer(p1, 3, 1.5, grid);
        TWallPanel& p2 = AddPanel(w, 2, 5, 1.5, 0.5, 0);
        for (int i = 0; i < 6; ++i) AddCourse(p2, 0.25);
        p2.SetUseConcreteRein(true);
        p2.SetConcreteDepth(0.25);
    }

    void BuildSouth() {
        TWall& w = *(South = &AddWall("South"));
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetName("Block B");
        unit->SetHeight(0.5);
        unit->SetWidth(1.0);
        unit->SetWidth2(0.5);
        unit->SetWidthRatio(1);
        unit->SetWidth2Ratio(1);
        unit->SetDepth(0.5);
        unit->SetShortHeight(0.25);
        for (const char* type : {"T1", "T2"}) {
            auto t = std::make_unique<TWallSRWPanel>(unit.get());
            t->SetPanelType(type);
            unit->WallSRWPanels().push_back(std::move(t));
        }
        w.SetWallSRWUnit(std::move(unit));
        w.SetBaseWidth(0.5);
        w.SetBaseThickness(0.25);
        TWallReinforcement* two = w.AddReinforcement();
        two->SetCode("G2");
        two->SetName("Grid Two");
        TWallReinforcement* one = w.AddReinforcement();
        one->SetCode("G1b");
        one->SetName("Grid One");
        TWallPanel& p = AddPanel(w, 0, 4, 1.5, 0, 0);
        AddCourse(p, 0.25, "T1");
        AddCourse(p, 0.5, "T1");
        AddCourse(p, 0.5, "T2");
        AddCourse(p, 0.25, "T1");
        AddLayer(p, 2, 2.0, one);
        p.SetConcreteDepth(0.4);
    }

    TRecordingPdfDoc& Run(TWall& wall, TReportOptions options) {
        Report = std::make_unique<TPDFReport>(
            Manager.get(), [] { return std::make_unique<TRecordingPdfDoc>(); }, [] { return QDate(2024, 3, 5); });
        Report->SetReportOptions(options);
        Report->Execute(wall, TempHome.Root() + "/r.pdf", {});
        return static_cast<TRecordingPdfDoc&>(Report->Pdf());
    }

    // The non-empty texts of the body line on which the n-th (0-based) body
    // text equal to first is written, left to right.
    static std::vector<std::string> Row(const TRecordingPdfDoc& doc, const std::string& first, int n = 0) {
        for (const auto& t : doc.texts) {
            if (t.band != TPdfBand::Body || t.text != first || n-- > 0) continue;
            std::vector<const TRecordingPdfDoc::TTextItem*> cells;
            for (const auto& u : doc.texts)
                if (u.band == TPdfBand::Body && u.page == t.page && u.y == t.y && !u.text.empty()) cells.push_back(&u);
            std::stable_sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->x < b->x; });
            std::vector<std::string> row;
            for (auto* c : cells) row.push_back(c->text);
            return row;
        }
        return {};
    }

    kelto::test::TGlobalDataScope Globals;
    TStandard Standard;
    TProject Project;
    TRevision Revision;
    TWall* North = nullptr;
    TWall* South = nullptr;
    std::unique_ptr<TAnalysisEngineManager> Manager;
    std::unique_ptr<TPDFReport> Report;
};

} // namespace kelto::report::testing
