// Result rows of two criteria that share one description. The AS 4678
// reinforced analysis checks bearing capacity at the minimum ("CDRbc1") and
// at the maximum vertical load ("CDRbc2"), both described "Bearing
// Capacity"; the quick results must show each once, and tell them apart.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "domain/catalogue/criteria.h"
#include "domain/project/analysis_result.h"
#include "tests/analysis/as4678/as4678_fixture.h"
#include "ui/logic/design/analysis_controller.h"

namespace kelto::test {
namespace shared_caption_rows_test {

class SharedCaptionRowsTest : public TAS4678Fixture {};

ui::TResultRow Row(const char* caption, const char* layer, const char* course, TAnalysisResult* result) {
    ui::TResultRow row;
    row.Caption = caption;
    row.Layer = layer;
    row.Course = course;
    row.Result = result;
    return row;
}

std::string TermOf(const ui::TResultRow& row) {
    return row.Result && row.Result->WallCriteria() && row.Result->WallCriteria()->Criteria()
               ? row.Result->WallCriteria()->Criteria()->Term()
               : std::string();
}

TEST_F(SharedCaptionRowsTest, BothBearingChecksShowOnceEachUnderTheirOwnCaption) {
    ASSERT_TRUE(Engine->AnalyzePanel(*Panel));
    const std::vector<ui::TResultRow> rows = ui::QuickResultRows(*Panel, false);

    std::map<std::string, int> perTerm;
    std::map<std::string, const ui::TResultRow*> byTerm;
    for (const auto& row : rows) {
        if (row.Heading) continue;
        ++perTerm[TermOf(row)];
        byTerm[TermOf(row)] = &row;
    }
    for (const auto& [term, count] : perTerm) EXPECT_EQ(count, 1) << term;

    // Values of the independent reference script for this panel:
    // CDRbc1 = 1.6168..., CDRbc2 = 1.9981...
    ASSERT_TRUE(byTerm.count("CDRbc1") && byTerm.count("CDRbc2"));
    EXPECT_EQ(byTerm["CDRbc1"]->Caption, "Bearing Capacity (CDRbc1)");
    EXPECT_EQ(byTerm["CDRbc1"]->Value, "1.62 ");
    EXPECT_EQ(byTerm["CDRbc2"]->Caption, "Bearing Capacity (CDRbc2)");
    EXPECT_EQ(byTerm["CDRbc2"]->Value, "2.00 ");
    // A description of its own stays as it is.
    ASSERT_TRUE(byTerm.count("CDRot"));
    EXPECT_EQ(byTerm["CDRot"]->Caption, "Overturning");
}

// Rows of one criterion on different layers, or one description on
// different layers, are already told apart by their layer and course.
TEST_F(SharedCaptionRowsTest, OnlyRowsAlikeInCaptionLayerAndCourseGetTheTerm) {
    ASSERT_TRUE(Engine->AnalyzePanel(*Panel));
    auto find = [&](const char* term, int layer) -> TAnalysisResult* {
        for (const auto& r : Panel->AnalysisResults())
            if (r->WallCriteria()->Criteria()->Term() == term && r->LayerNumber() == layer) return r.get();
        return nullptr;
    };
    TAnalysisResult* bc1 = find("CDRbc1", 0);
    TAnalysisResult* bc2 = find("CDRbc2", 0);
    TAnalysisResult* po1 = find("CDRpo", 1);
    TAnalysisResult* po2 = find("CDRpo", 2);
    ASSERT_TRUE(bc1 && bc2 && po1 && po2);

    std::vector<ui::TResultRow> rows{
        ui::HeadingRow("External"),
        Row("Bearing Capacity", " ", " ", bc1),
        Row("Bearing Capacity", " ", " ", bc2),
        ui::HeadingRow("Internal"),
        Row("Pullout", "1", "1", po1),
        Row("Pullout", "2", "4", po2),
        // The same check twice (the detailed list could hold it) is no pair.
        Row("Pullout", "2", "4", po2),
        // Different captions on one layer, and a row without a result.
        Row("Bearing Capacity", "1", "1", nullptr),
    };
    ui::TellApartSharedCaptions(rows);
    const std::vector<std::string> want{
        "External", "Bearing Capacity (CDRbc1)", "Bearing Capacity (CDRbc2)", "Internal", "Pullout", "Pullout",
        "Pullout",  "Bearing Capacity"};
    ASSERT_EQ(rows.size(), want.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].Caption, want[i]) << i;
}

} // namespace shared_caption_rows_test
} // namespace kelto::test
