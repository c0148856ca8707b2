/*
 * Builds the fixture for report-section tests. SetUp links the project to a three-panel wall and
 * makes it the current project. It gives the manager three engine factories that share one
 * glossary and remember the last engine they made. Tests add criteria, results and calculation
 * lines through Criterion, Result and Calc. Run then fills any panel still lacking them and writes
 * the report onto a recording document, and Lines and FindLine read the body back line by line.
 */
#pragma once
// A wall with three panels on a recording document for the report's
// sections: criteria, results and calculation lines are put on the panels
// directly, so the report analyses nothing, and the engine carries a small
// glossary the test controls.

#include <gtest/gtest.h>

#include <QLocale>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_engine_manager.h"
#include "analysis/base_glossary.h"
#include "domain/catalogue/criteria.h"
#include "domain/catalogue/standard.h"
#include "domain/project/analysis_result.h"
#include "domain/project/calc_detail.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/stability_result.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "report/pdf/recording_pdf_doc.h"
#include "report/writer/pdf_report.h"
#include "tests/analysis/stub_engine.h"
#include "tests/report/report_project.h"
#include "tests/support/global_data_scope.h"
#include "tests/support/temp_home.h"

namespace kelto::report::test {

// Entries "symbol|description|measure|clause" by number, and group sets.
class TTestGlossary : public TBaseGlossary {
public:
    // Keyed by equation number; Crack looks the number up here.
    std::map<int, std::string> Entries;
    void Crack(BaseEqEnum eqnum) override {
        auto it = Entries.find(eqnum);
        // A number with no entry clears the term instead of setting one.
        if (it == Entries.end())
            ClearTerm();
        else
            SetTerm(it->second);
    }
    // Answers from the group sets that SetGroup fills, so an equation belongs to no group until a
    // test adds it.
    bool EqInSet(int eqnum, EEquationGroup eqset) const override { return InGroupSet(eqnum, eqset); }
    // MarkAnalysed's filler calculation line uses this same number, 255.
    int AllEquationCount() const override { return 255; }
    // Every term answers esEmpty, whatever the term and group text.
    EEquationGroup TermInEqGroup(const std::string&, const std::string&) const override { return esEmpty; }
    void SetGroup(EEquationGroup g, std::initializer_list<int> eqs) {
        // Only sets bits and never clears them, so calling it twice for one group gives the union
        // of both lists.
        for (int e : eqs) FGroupSets[static_cast<std::size_t>(g)].set(static_cast<std::size_t>(e));
    }
};

// Makes the protected SetGlossary callable from the fixture's factories and keeps the stub
// engine's constructors.
class TGlossaryEngine : public kelto::test::TStubEngine {
public:
    using TAnalysisEngine::SetGlossary;
    using TStubEngine::TStubEngine;
};

class SectionTest : public kelto::test::TKeltoTest {
protected:
    using Doc = TRecordingPdfDoc;

    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ImperialUnits = false;
        // The three-panel wall is linked to the standard, project and revision before the engines
        // are registered.
        kelto::test::LinkReportProject(Standard, Project, Revision, Wall, "Zoe", 1, 0.4);
        kelto::test::AddThreePanels(Wall);
        Glossary = std::make_shared<TTestGlossary>();
        Globals.Data.SetCurrentProject(&Project);
        auto make = [this](const char* code) {
            // Each engine made gets the one shared Glossary, so entries a test adds are seen by
            // whichever code the report picks. Engine is overwritten every time, so it names the
            // most recently made engine.
            return [this, code] {
                auto e = std::make_unique<TGlossaryEngine>(code);
                e->SetGlossary(Glossary);
                Engine = e.get();
                return e;
            };
        };
        Manager = std::make_unique<TAnalysisEngineManager>(
            TEngineTable{{"NCMA3", make("NCMA3")}, {"AS4678", make("AS4678")}, {"BS8006", make("BS8006")}});
    }
    void TearDown() override {
        Globals.Data.SetCurrentProject(nullptr);
        ImperialUnits = false;
    }

    // Panel numbers are 1-based and must lie between 1 and the panel count, because operator[]
    // does no bounds check.
    TWallPanel& Panel(int number) { return *Wall.WallPanels()[static_cast<std::size_t>(number - 1)]; }

    // A wall criterion of a new criterion; decimals 2, ">=" unless told.
    std::shared_ptr<TWallCriteria> Criterion(EAnalysisType type, bool seismic, const std::string& category,
                                             const std::string& term, double testValue,
                                             const std::string& description = "",
                                             const std::string& oper = ">=", mcEnum measure = mcnop) {
        // The wall criterion is given the same test value as the new criterion and is appended to
        // the wall's list.
        auto c = std::make_shared<TCriteria>(&Standard, ctAnalysis, type, seismic, category, term, description,
                                             testValue, oper, measure);
        c->SetDecimals(2);
        auto wc = std::make_shared<TWallCriteria>(&Wall, c, testValue);
        Wall.WallCriterias().push_back(wc);
        return wc;
    }

    // The result is owned by the panel through a unique_ptr. The reference returned stays valid
    // when the panel's vector grows later, because only the pointer moves.
    TAnalysisResult& Result(int panel, const std::shared_ptr<TWallCriteria>& wc, double value, int layer = 0,
                            int course = 0, bool seismic = false) {
        TWallPanel& p = Panel(panel);
        auto r = std::make_unique<TAnalysisResult>(&p, wc, seismic);
        r->SetTestResult(value);
        r->SetLayerNumber(layer);
        r->SetCourseNumber(course);
        TAnalysisResult& out = *r;
        p.AnalysisResults().push_back(std::move(r));
        return out;
    }

    TCalcDetail& Calc(int panel, int eq, double value, int layer = 0, int course = 0, bool seismic = false) {
        TWallPanel& p = Panel(panel);
        // Owned by the panel like Result's entries, so the returned reference also survives later
        // pushes.
        auto d = std::make_unique<TCalcDetail>(&p);
        d->SetEqNumber(eq);
        d->SetValue(value);
        d->SetLayerNumber(layer);
        d->SetCourseNumber(course);
        d->SetSeismic(seismic);
        TCalcDetail& out = *d;
        p.CalcDetails().push_back(std::move(d));
        return out;
    }

    // Every panel gets a result and a calculation line, so none is analysed.
    void MarkAnalysed() {
        // A new filler criterion is added to the wall on every call, even when no panel needs it,
        // so two Runs leave two of them.
        auto filler = Criterion(atCommon, false, "Design", "filler", 1);
        for (int n = 1; n <= static_cast<int>(Wall.WallPanels().size()); ++n) {
            // A panel keeps any result or calculation line a test has already given it; only empty
            // lists get the filler.
            if (Panel(n).AnalysisResults().empty()) Result(n, filler, 1);
            // Layer 99 and course 99 are passed with equation 255, which the glossary's
            // AllEquationCount also uses.
            if (Panel(n).CalcDetails().empty()) Calc(n, 255, 0, 99, 99);
        }
    }

    Doc& Run(TReportOptions options, std::vector<int> panels = {1, 2, 3}) {
        // This must come before the report runs: a panel without results would otherwise be
        // analysed by the stub engine first.
        MarkAnalysed();
        kelto::test::MakeSoundForTheEngines(Wall);
        Report = std::make_unique<TPDFReport>(
            Manager.get(), [] { return std::make_unique<Doc>(); }, [] { return QDate(2024, 3, 5); });
        Report->SetReportOptions(options);
        Report->Execute(Wall, TempHome.Root() + "/r.pdf", panels);
        return static_cast<Doc&>(Report->Pdf());
    }

    // The body texts of the document grouped into lines (same page and y),
    // in page, y and x order.
    static std::vector<std::vector<std::string>> Lines(const Doc& doc) {
        std::vector<Doc::TTextItem> items;
        for (const auto& t : doc.texts)
            if (t.band == TPdfBand::Body) items.push_back(t);
        // Ordered by page, then y, then x; the sort is stable, so texts at the same spot keep
        // their recorded order.
        std::stable_sort(items.begin(), items.end(), [](const Doc::TTextItem& a, const Doc::TTextItem& b) {
            if (a.page != b.page) return a.page < b.page;
            if (a.y != b.y) return a.y < b.y;
            return a.x < b.x;
        });
        std::vector<std::vector<std::string>> out;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // A new line starts whenever page or y changes, with exact comparison; for example "b"
            // at page 1, y 1, x 2, "a" at page 1, y 1, x 0 and "c" at page 2 give
            // {{"a","b"},{"c"}}.
            if (i == 0 || items[i].page != items[i - 1].page || items[i].y != items[i - 1].y) out.emplace_back();
            out.back().push_back(items[i].text);
        }
        return out;
    }

    // Index of the first line at or after from equal to want; -1 if none.
    static int FindLine(const std::vector<std::vector<std::string>>& lines, const std::vector<std::string>& want,
                        int from = 0) {
        // A negative from is treated as 0.
        for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < lines.size(); ++i)
            if (lines[i] == want) return static_cast<int>(i);
        return -1;
    }

    // Members are destroyed in reverse order, so Report, Engine and Manager go before the wall,
    // revision, project and standard they point to, and Globals goes last.
    kelto::test::TGlobalDataScope Globals;
    TStandard Standard;
    TProject Project;
    TRevision Revision;
    TWall Wall;
    std::shared_ptr<TTestGlossary> Glossary;
    std::unique_ptr<TAnalysisEngineManager> Manager;
    TGlossaryEngine* Engine = nullptr;
    std::unique_ptr<TPDFReport> Report;
};

} // namespace kelto::report::test
