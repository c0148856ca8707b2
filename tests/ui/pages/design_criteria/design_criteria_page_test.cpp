// The design criteria page in the wall editor on the seeded database: tabs
// and captions by standard, the grids' editable cells, and a used value
// typed into a grid reaching the database and clearing the panel results.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QColor>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <string>

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/analysis_result.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/pages/design_criteria/criteria_grid_model.h"
#include "ui/pages/design_criteria/design_criteria_page.h"
#include "ui/wall_editor/walls_frame.h"

namespace kelto::test {
namespace design_criteria_page_test {

using namespace kelto::ui;

class DesignCriteriaPage : public TMainWindowTest {
protected:
    // A project of the standard with one wall holding one checked panel,
    // shown on the criteria page.
    TWallCriteriaFrame& Show(const std::string& code) {
        TProject& project = NewProject(code, {"North"});
        Wall = project.ActiveRevision()->Walls()[0];
        TWallPanel* panel = Wall->AddPanel();
        panel->SetStatus(PanelPass);
        panel->Save();
        panel->AnalysisResults().push_back(std::make_unique<TAnalysisResult>());
        SelectContentTab(1);
        Main->show();
        auto* page = dynamic_cast<TWallCriteriaFrame*>(Main->WallsFrame()->CurrentFrame());
        EXPECT_NE(page, nullptr);
        return *page;
    }

    std::string StoredStatus() const {
        const TIOValue v =
            IOMgr->FirstValue("SELECT \"Status\" FROM \"WallPanel\" WHERE \"WallRef\" = ?", {Wall->OID()});
        return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
    }

    static QStringList TabTexts(const QTabWidget* tabs) {
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i)) texts << tabs->tabText(i);
        return texts;
    }

    // Types text into the used cell of a row (the first unless named) and
    // commits it as the user does, with Enter.
    static void TypeUsed(QTableView* grid, int column, const QString& text, int row = 0) {
        const QModelIndex index = grid->model()->index(row, column);
        grid->setCurrentIndex(index);
        const QList<QLineEdit*> before = grid->findChildren<QLineEdit*>();
        grid->edit(index);
        // The editor just opened; a closed one may not have gone yet.
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : grid->findChildren<QLineEdit*>())
            if (!before.contains(e)) editor = e;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    TWall* Wall = nullptr;
};

TEST_F(DesignCriteriaPage, TabsAndCaptionsFollowTheStandard) {
    TWallCriteriaFrame& page = Show("NCMA3");
    EXPECT_EQ(TabTexts(page.Tabs()),
              (QStringList{"Design Notes", "Empirical Checks", "Factors of Safety", "Design Inputs"}));
    EXPECT_TRUE(page.findChild<QListWidget*>("AnalysisTypes")->count() > 0);

    // Back to the project tab before the project is replaced.
    SelectContentTab(0);
    TWallCriteriaFrame& aashto = Show("AASHTO");
    EXPECT_EQ(TabTexts(aashto.Tabs()), (QStringList{"Design Notes", "Empirical Checks", "Capacity Demand Ratios",
                                                    "Load && Resistance Factors", "Design Inputs"}));
}

TEST_F(DesignCriteriaPage, OnlyUsedCellsOfRealRowsAreEditableUnderARealHeader) {
    TWallCriteriaFrame& page = Show("NCMA3");
    for (int g = 0; g < kCriteriaGridCount; ++g) {
        auto* model = page.Model(static_cast<TCriteriaGrid>(g));
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        const int used = UsedColumn(static_cast<TCriteriaGrid>(g));
        EXPECT_EQ(model->headerData(used, Qt::Horizontal, Qt::DisplayRole).toString(), "Used");
        EXPECT_GE(model->rowCount(), 1);
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const bool editable = model->flags(model->index(r, c)) & Qt::ItemIsEditable;
                EXPECT_EQ(editable, c == used && r < static_cast<int>(model->Rows().size())) << g << r << c;
            }
    }
    // Conventional walls have no empirical checks in the seeded standard.
    EXPECT_TRUE(page.Model(cgEmpirical)->Rows().empty());
    EXPECT_FALSE(page.Model(cgFactors)->Rows().empty());
}

TEST_F(DesignCriteriaPage, ATypedUsedValueIsStoredAndClearsThePanelResults) {
    TWallCriteriaFrame& page = Show("NCMA3");
    ASSERT_EQ(StoredStatus(), "PASS");
    auto* model = page.Model(cgFactors);
    ASSERT_FALSE(model->Rows().empty());
    const auto wc = model->Rows()[0].WallCriteria;

    TypeUsed(page.Grid(cgFactors), UsedColumn(cgFactors), "abc");
    ASSERT_EQ(Messages.Shown.size(), 1u);
    // The box says it is no number and names the row.
    const TCriteria& c = *wc->Criteria();
    EXPECT_EQ(Messages.Shown[0].Text, "\"abc\" is not a number. Please enter a value 1 or above for " + c.Term() +
                                          " (" + c.Description() + ")");
    EXPECT_EQ(StoredStatus(), "PASS");

    TypeUsed(page.Grid(cgFactors), UsedColumn(cgFactors), "2.75");
    EXPECT_EQ(wc->TestValue(), 2.75);
    EXPECT_EQ(IOMgr->QueryGuid<TWallCriteria>(wc->OID())->TestValue(), 2.75);
    EXPECT_EQ(StoredStatus(), "PEND");
    EXPECT_TRUE(Wall->WallPanels()[0]->AnalysisResults().empty());
    EXPECT_EQ(model->Rows()[0].Cells[static_cast<std::size_t>(UsedColumn(cgFactors))], "2.75");
}

// Guards a failed store escaping the grid model's setData into Qt (undefined
// behaviour) with the typed value kept in memory and shown as if stored. The
// model is called directly: through the view, the application's own
// catch-all would hide an exception that left setData.
TEST_F(DesignCriteriaPage, AValueTheDatabaseRefusesIsReportedOnceAndNothingChanges) {
    TWallCriteriaFrame& page = Show("NCMA3");
    auto* model = page.Model(cgFactors);
    ASSERT_FALSE(model->Rows().empty());
    const auto wc = model->Rows()[0].WallCriteria;
    const double before = wc->TestValue();
    const std::string shown = model->Rows()[0].Cells[static_cast<std::size_t>(UsedColumn(cgFactors))];
    auto& db = dynamic_cast<TSqliteMgr&>(*IOMgr);
    db.Execute("CREATE TEMP TRIGGER refuse_criteria BEFORE UPDATE ON \"WallCriteria\" "
               "BEGIN SELECT RAISE(ABORT, 'criteria refused'); END");
    bool stored = true;
    EXPECT_NO_THROW(stored = model->setData(model->index(0, UsedColumn(cgFactors)), QString("2.75"), Qt::EditRole));
    db.Execute("DROP TRIGGER temp.refuse_criteria");
    EXPECT_FALSE(stored);

    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_NE(Messages.Shown[0].Text.find("criteria refused"), std::string::npos) << Messages.Shown[0].Text;
    EXPECT_EQ(IOMgr->QueryGuid<TWallCriteria>(wc->OID())->TestValue(), before);
    EXPECT_EQ(wc->TestValue(), before);
    EXPECT_EQ(model->index(0, UsedColumn(cgFactors)).data().toString().toStdString(), shown);
    EXPECT_EQ(StoredStatus(), "PASS");
}

// Guards a coverage ratio or a load factor typed out of its range: a
// coverage ratio of -0.8 passed every tension, pullout and connection check
// on "no load", one of 5 multiplied the pullout ratio, and a load factor of
// -1.35 passed bearing the same way. Refused where typed with the range,
// nothing stored, the stored value shown again.
TEST_F(DesignCriteriaPage, AFactorOutOfItsRangeIsRefusedWhereTypedWithItsRange) {
    TWallCriteriaFrame& page = Show("AASHTO");
    auto* types = page.findChild<QListWidget*>("AnalysisTypes");
    ASSERT_NE(types, nullptr);
    struct TCase {
        TCriteriaGrid Grid;
        const char* Term;
        const char* Typed;
        const char* Message;
    };
    const char* const coverage = "Please enter a value above 0 and at most 1 for RC (Reinforced coverage ratio)";
    const TCase cases[] = {
        {cgInputs, "RC", "-0.8", coverage},
        {cgInputs, "RC", "0", coverage},
        {cgInputs, "RC", "1.2", coverage},
        {cgLoadResistance, "EVMAX", "-1.35",
         "Please enter a value above 0 for EVMAX (Load - Max. Vert. Pressure of earth fill)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Term) + " " + c.Typed);
        auto* model = page.Model(c.Grid);
        int row = -1;
        for (int t = 0; t < types->count() && row < 0; ++t) {
            types->setCurrentRow(t);
            for (std::size_t r = 0; r < model->Rows().size(); ++r)
                if (model->Rows()[r].WallCriteria->Criteria()->Term() == c.Term) row = static_cast<int>(r);
        }
        ASSERT_GE(row, 0);
        const QModelIndex index = model->index(row, UsedColumn(c.Grid));
        const auto wc = model->Rows()[static_cast<std::size_t>(row)].WallCriteria;
        const double before = wc->TestValue();
        const QString shown = index.data().toString();
        Messages.Shown.clear();
        EXPECT_FALSE(model->setData(index, QString(c.Typed), Qt::EditRole));
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, c.Message);
        EXPECT_EQ(wc->TestValue(), before);
        EXPECT_EQ(IOMgr->QueryGuid<TWallCriteria>(wc->OID())->TestValue(), before);
        EXPECT_EQ(index.data().toString(), shown);
        EXPECT_EQ(StoredStatus(), "PASS");
    }
    // In range, the coverage ratio is taken.
    types->setCurrentRow(0);
    for (int t = 0; t < types->count(); ++t) {
        types->setCurrentRow(t);
        auto* model = page.Model(cgInputs);
        for (std::size_t r = 0; r < model->Rows().size(); ++r)
            if (model->Rows()[r].WallCriteria->Criteria()->Term() == "RC") {
                EXPECT_TRUE(model->setData(model->index(static_cast<int>(r), UsedColumn(cgInputs)), QString("0.8"),
                                           Qt::EditRole));
                EXPECT_EQ(model->Rows()[r].WallCriteria->TestValue(), 0.8);
            }
    }
    EXPECT_EQ(StoredStatus(), "PEND");
}

// A factor of safety's minimum of 0.99 was taken for every NCMA check, and
// one stored by an older file was shown like any other while the analysis
// refused it. 0.99 is refused where typed; a stored one is marked in the
// words it is refused in, on a row the grid otherwise keeps to itself too
// (FSGlobal), so that it can be typed over.
TEST_F(DesignCriteriaPage, AMinimumBelowOneIsRefusedWhereTypedAndMarkedWhereStored) {
    TWallCriteriaFrame& page = Show("NCMA3");
    auto* types = page.findChild<QListWidget*>("AnalysisTypes");
    ASSERT_NE(types, nullptr);
    // The first factor of safety the grid lists, and FSics under the analysis
    // type that lists it.
    for (const std::string term : {"", "FSics"}) {
        SCOPED_TRACE(term);
        int at = term.empty() ? 0 : -1;
        for (int t = 0; t < types->count() && at < 0; ++t) {
            types->setCurrentRow(t);
            const auto& rows = page.Model(cgFactors)->Rows();
            for (std::size_t r = 0; r < rows.size(); ++r)
                if (rows[r].WallCriteria->Criteria()->Term() == term) at = static_cast<int>(r);
        }
        ASSERT_GE(at, 0);
        ASSERT_LT(at, static_cast<int>(page.Model(cgFactors)->Rows().size()));
        const auto wc = page.Model(cgFactors)->Rows()[static_cast<std::size_t>(at)].WallCriteria;
        const TCriteria& c = *wc->Criteria();
        ASSERT_EQ(c.Term().rfind("FS", 0), 0u) << c.Term();
        const double before = wc->TestValue();
        const std::string words = "Please enter a value 1 or above for " + c.Term() + " (" + c.Description() + ")";
        Messages.Shown.clear();
        TypeUsed(page.Grid(cgFactors), UsedColumn(cgFactors), "0.99", at);
        ASSERT_EQ(Messages.Shown.size(), 1u);
        EXPECT_EQ(Messages.Shown[0].Text, words);
        EXPECT_EQ(IOMgr->QueryGuid<TWallCriteria>(wc->OID())->TestValue(), before);
        EXPECT_EQ(StoredStatus(), "PASS");
    }

    for (const char* code : {"NCMA3", "BS8006"}) {
        SCOPED_TRACE(code);
        TearDown();
        SetUp();
        TWallCriteriaFrame& shown = Show(code);
        // FSics under NCMA, FSGlobal (a row the grid does not list) under BS 8006.
        const std::string term = std::string(code) == "NCMA3" ? "FSics" : "FSGlobal";
        const auto wc = Wall->FindFactor(term);
        ASSERT_NE(wc, nullptr);
        wc->SetTestValue(0.99);
        wc->Save();
        Main->WallsFrame()->CurrentFrame()->InitDisplay(Wall);
        auto* types = shown.findChild<QListWidget*>("AnalysisTypes");
        ASSERT_NE(types, nullptr);
        const TCriteriaRow* row = nullptr;
        int at = -1;
        for (int t = 0; t < types->count() && !row; ++t) {
            types->setCurrentRow(t);
            const auto& rows = shown.Model(cgFactors)->Rows();
            for (std::size_t r = 0; r < rows.size(); ++r)
                if (rows[r].WallCriteria == wc) {
                    row = &rows[r];
                    at = static_cast<int>(r);
                }
        }
        ASSERT_NE(row, nullptr);
        const QModelIndex used = shown.Model(cgFactors)->index(at, UsedColumn(cgFactors));
        EXPECT_EQ(used.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        const std::string tip = used.data(Qt::ToolTipRole).toString().toStdString();
        EXPECT_EQ(tip.rfind("Please enter a value 1 or above for " + term + " (", 0), 0u) << tip;
        // Typed over, the value is stored and no longer marked.
        EXPECT_TRUE(shown.Model(cgFactors)->setData(used, QString("1.5"), Qt::EditRole));
        EXPECT_EQ(IOMgr->QueryGuid<TWallCriteria>(wc->OID())->TestValue(), 1.5);
        EXPECT_FALSE(used.data(Qt::ToolTipRole).isValid());
    }
}

TEST_F(DesignCriteriaPage, AnEmpiricalValueTypedInImperialIsSharedAcrossAnalysisTypesAndStored) {
    TWallCriteriaFrame& page = Show("NCMA3");
    ImperialUnits = true;
    // The seeded standard holds each empirical check under one analysis type
    // only: a twin under another type shows the sharing.
    std::shared_ptr<TWallCriteria> reinforced;
    for (const auto& wc : Wall->WallCriterias())
        if (wc->Criteria()->Term() == "L" && wc->Criteria()->CriteriaType() == ctEmpirical) reinforced = wc;
    ASSERT_TRUE(reinforced);
    ASSERT_EQ(reinforced->Criteria()->AnalysisType(), atReinforced);
    auto twin = std::make_shared<TCriteria>(nullptr, ctEmpirical, atConventional, false, "", "L", "Length", 1.219,
                                            ">=", mcmeter);
    auto conventional = std::make_shared<TWallCriteria>(Wall, twin, 1.219);
    Wall->WallCriterias().push_back(conventional);
    Wall->SaveCriteria();
    page.Editor().Load(Wall);

    const auto rows = page.Editor().Rows(cgEmpirical, atReinforced, false);
    const auto row =
        std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.WallCriteria == reinforced; });
    ASSERT_NE(row, rows.end());
    EXPECT_TRUE(page.Editor().SetUsed(cgEmpirical, reinforced, "6.56", row->Cells[3]));
    const double expected = 6.56 / 3.28083989501;
    EXPECT_NEAR(reinforced->TestValue(), expected, 1e-12);
    EXPECT_EQ(conventional->TestValue(), reinforced->TestValue());
    EXPECT_EQ(IOMgr->QueryGuid<TWallCriteria>(reinforced->OID())->TestValue(), reinforced->TestValue());
    EXPECT_EQ(IOMgr->QueryGuid<TWallCriteria>(conventional->OID())->TestValue(), reinforced->TestValue());
    EXPECT_EQ(StoredStatus(), "PEND");
}

TEST_F(DesignCriteriaPage, AnUnchangedCommitWritesNothing) {
    TWallCriteriaFrame& page = Show("NCMA3");
    // The reinforced analysis type lists the empirical checks.
    page.findChild<QListWidget*>("AnalysisTypes")->setCurrentRow(1);
    const auto& row = page.Model(cgEmpirical)->Rows().at(0);
    const double before = row.WallCriteria->TestValue();
    TypeUsed(page.Grid(cgEmpirical), UsedColumn(cgEmpirical),
             QString::fromStdString(row.Cells[static_cast<std::size_t>(UsedColumn(cgEmpirical))]));
    EXPECT_EQ(row.WallCriteria->TestValue(), before);
    EXPECT_EQ(StoredStatus(), "PASS");
}

TEST_F(DesignCriteriaPage, AProjectWithoutAStandardShowsEmptyGrids) {
    TWallCriteriaFrame& page = Show("");
    EXPECT_EQ(page.findChild<QListWidget*>("AnalysisTypes")->count(), 0);
    for (int g = 0; g < kCriteriaGridCount; ++g) EXPECT_TRUE(page.Model(static_cast<TCriteriaGrid>(g))->Rows().empty());
    EXPECT_TRUE(Messages.Shown.empty());
}

} // namespace design_criteria_page_test
} // namespace kelto::test
