// The report table on the recording document: title alignment, page
// breaks, the summary row and its rule, and the index errors.

#include <gtest/gtest.h>

#include "domain/support/srw_const.h"
#include "report/pdf/pdf_table.h"
#include "report/pdf/recording_pdf_doc.h"

namespace kelto::report {
namespace pdf_table_test {

constexpr double H = 0.125; // "X" height of the 8-pt body font

using Doc = TRecordingPdfDoc;

// Looks up a recorded text; if it is missing, the test gets a non-fatal failure naming it and a
// static default item, so later checks compare against zero fields instead of dereferencing null.
const Doc::TTextItem& At(const Doc& doc, const std::string& text) {
    const auto* t = doc.Find(text);
    EXPECT_NE(t, nullptr) << text;
    static Doc::TTextItem none{};
    return t ? *t : none;
}

TEST(PdfTable, TitlesAreBottomAlignedAndTheRuleEndsAfterTheLastGap) {
    Doc doc;
    TPDFTable tbl(3, true);
    tbl.GetColumn(0).Assign("Top|Elevation|[", 1.0, TAlignment::taLeftJustify, 0.1);
    tbl.GetColumn(1).Assign("Slope|[", 2.0, TAlignment::taRightJustify, 0.1);
    tbl.GetColumn(2).Assign("C", 0.5, TAlignment::taCenter, 0.1);
    tbl.AddRow({"a", "bb", "c"});
    const double y = tbl.Render(doc, 0.25, 1.0);

    // Titles share the bottom of the tallest one. "Top|Elevation|[" has three lines and starts at
    // 1.0, the two-line title starts one H lower, and the one-line title starts two H lower.
    EXPECT_DOUBLE_EQ(At(doc, "Top").y, 1.0);
    EXPECT_DOUBLE_EQ(At(doc, "Slope").y, 1.0 + H);
    EXPECT_DOUBLE_EQ(At(doc, "C").y, 1.0 + 2 * H);
    EXPECT_TRUE(At(doc, "Top").font.bold);
    // Alignment inside each box (recording widths at 8 pt: "bb" 11 px, "c" 6 px).
    EXPECT_DOUBLE_EQ(At(doc, "a").x, 0.25 + 0.1);
    // Each column takes its gap, its width and then 0.02. "bb" is right-justified, so it ends at
    // its box's right edge (0.25 + 0.1 + 1.0 + 0.02 + 0.1 + 2.0) less its 11 px at 96 px per inch.
    EXPECT_DOUBLE_EQ(At(doc, "bb").x, 0.25 + 0.1 + 1.0 + 0.02 + 0.1 + 2.0 - 11.0 / 96);
    // Column 2's box starts after three gaps, two widths and two 0.02 spaces, and the centred text
    // is moved in by half the spare width.
    EXPECT_DOUBLE_EQ(At(doc, "c").x, 0.25 + 3 * 0.1 + 3.0 + 2 * 0.02 + (0.5 - 6.0 / 96) / 2);
    EXPECT_FALSE(At(doc, "a").font.bold);

    ASSERT_EQ(doc.rules.size(), 1u);
    EXPECT_DOUBLE_EQ(doc.rules[0].x1, 0.25);
    // The rule covers the widths and gaps (3.5 + 0.3 = 3.8) plus three 0.02 spaces, so it ends
    // after the last column's trailing space.
    EXPECT_NEAR(doc.rules[0].x2, 0.25 + 3.8 + 0.06, 1e-12);
    EXPECT_DOUBLE_EQ(doc.rules[0].y1, 1.0 + 3 * H);
    EXPECT_DOUBLE_EQ(At(doc, "a").y, 1.0 + 3 * H + 0.01);
    // The rule lies under the three title lines, the first row sits 0.01 below it, and the
    // returned y is that row's bottom.
    EXPECT_DOUBLE_EQ(y, 1.0 + 3 * H + 0.01 + H);
}

TEST(PdfTable, SummaryRowIsBoldEverywhereWithARuleAboveIt) {
    Doc doc;
    TPDFTable tbl(2, false);
    tbl.GetColumn(0).Assign("", 1.0, TAlignment::taLeftJustify, 0, true);
    tbl.GetColumn(1).Assign("", 1.0, TAlignment::taRightJustify);
    tbl.AddRow({"r1", "v1"});
    tbl.AddSummaryRow({"Totals:", "v2"});
    const double y = tbl.Render(doc, 0.5, 2.0);

    // Ordinary rows are bold only where the column's last Assign argument asks for it, the summary
    // row is bold in every cell, and the document's font is regular again afterwards.
    EXPECT_TRUE(At(doc, "r1").font.bold);
    EXPECT_FALSE(At(doc, "v1").font.bold);
    EXPECT_TRUE(At(doc, "Totals:").font.bold);
    EXPECT_TRUE(At(doc, "v2").font.bold);
    EXPECT_FALSE(doc.Font().bold);
    ASSERT_EQ(doc.rules.size(), 1u);
    // With no titles the rows start at 2.0. The summary row follows r1 at 2.0 + H and fills the
    // last H of the returned y, with its rule 0.02 above it.
    EXPECT_DOUBLE_EQ(doc.rules[0].y1, y - H - 0.02);
    EXPECT_DOUBLE_EQ(doc.rules[0].y1, 2.0 + H - 0.02);
    EXPECT_NEAR(doc.rules[0].x2, 0.5 + 2.04, 1e-12);

    // ClearData keeps the columns but drops the summary mark.
    tbl.ClearData();
    tbl.AddRow({"x", "y"});
    Doc doc2;
    tbl.Render(doc2, 0, 0);
    EXPECT_TRUE(doc2.rules.empty());
    EXPECT_EQ(tbl.ColumnCount(), 2);
}

TEST(PdfTable, ATableThatDoesNotFitStartsANewPageBeforeItsTitles) {
    Doc doc;
    TPDFTable tbl(1, true);
    tbl.GetColumn(0).Assign("A|B", 1.0, TAlignment::taLeftJustify);
    tbl.AddRow({"r"});
    doc.Text(0, 0, "above");
    // Needs 2h + h + 0.01 = 0.385; 0.38 is left.
    const double y = tbl.Render(doc, 0, PdfBodyHeight - 0.38);
    // The whole table, titles included, moves to the top of page 2, and the returned y counts from
    // that page's top.
    EXPECT_EQ(At(doc, "A").page, 2);
    EXPECT_DOUBLE_EQ(At(doc, "A").y, 0);
    EXPECT_DOUBLE_EQ(y, 3 * H + 0.01);
}

TEST(PdfTable, ARowThatOverflowsMovesToANewPageUnderRepeatedTitles) {
    Doc doc;
    TPDFTable tbl(1, true);
    tbl.GetColumn(0).Assign("Title", 1.0, TAlignment::taLeftJustify);
    for (int i = 0; i < 100; ++i) tbl.AddRow({"row" + std::to_string(i)});
    tbl.Render(doc, 0, 0);
    // Page 1: titles take h + 0.01, leaving 9.865 for rows: 78 rows fit.
    EXPECT_EQ(At(doc, "row77").page, 1);
    EXPECT_EQ(At(doc, "row78").page, 2);
    EXPECT_DOUBLE_EQ(At(doc, "row78").y, H + 0.01);
    // Titles repeat at the top of every page the table reaches, so 100 rows give exactly two.
    int titles = 0;
    for (const auto& t : doc.texts)
        if (t.text == "Title") {
            ++titles;
            EXPECT_DOUBLE_EQ(t.y, 0);
        }
    EXPECT_EQ(titles, 2);
}

TEST(PdfTable, AnEmptyFirstColumnDrawsOnlyTitlesAndTheSummaryRule) {
    Doc doc;
    TPDFTable tbl(2, true);
    tbl.GetColumn(0).Assign("One", 1.0, TAlignment::taLeftJustify);
    tbl.GetColumn(1).Assign("Two", 1.0, TAlignment::taLeftJustify);
    tbl.GetColumn(1).Values = {"orphan"};
    tbl.AddSummaryRow({});
    const double y = tbl.Render(doc, 0, 0);
    // Rows are counted from the first column's values, so the second column's extra value is never
    // drawn. The title rule and the summary rule are still drawn, and y ends after the title and
    // its 0.01 gap.
    EXPECT_EQ(doc.Find("orphan"), nullptr);
    ASSERT_NE(doc.Find("Two"), nullptr);
    EXPECT_EQ(doc.rules.size(), 2u);
    EXPECT_DOUBLE_EQ(y, H + 0.01);
}

TEST(PdfTable, IndexErrorsAndColumnCount) {
    TPDFTable tbl(2, true);
    try {
        tbl.GetColumn(2);
        FAIL();
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "TPDFTable.GetColumn index out of range");
    }
    try {
        tbl.DeleteColumn(5);
        FAIL();
    } catch (const TKeltoException& e) {
        EXPECT_STREQ(e.what(), "TPDFTable.DeleteColumn index out of range");
    }
    EXPECT_THROW(tbl.AddRow({"a", "b", "c"}), TKeltoException);

    tbl.GetColumn(0).Assign("Keep", 1.0, TAlignment::taLeftJustify);
    // Growing the count keeps the existing columns and adds untitled ones, while shrinking and
    // deleting can leave zero columns.
    tbl.SetColumnCount(4);
    EXPECT_EQ(tbl.ColumnCount(), 4);
    EXPECT_EQ(tbl.GetColumn(0).Title, std::vector<std::string>{"Keep"});
    EXPECT_TRUE(tbl.GetColumn(3).Title.empty());
    tbl.SetColumnCount(1);
    EXPECT_EQ(tbl.ColumnCount(), 1);
    tbl.DeleteColumn(0);
    EXPECT_EQ(tbl.ColumnCount(), 0);
}

TEST(PdfTable, TitleSplitsOnlyAtBars) {
    TPDFTable::TColumn c;
    // Only '|' splits the title: spaces and quotes stay inside a line, and a trailing bar gives an
    // empty last line.
    c.Assign("Crest|Elevation \"x\" y|", 1, TAlignment::taCenter);
    EXPECT_EQ(c.Title, (std::vector<std::string>{"Crest", "Elevation \"x\" y", ""}));
}

} // namespace pdf_table_test
} // namespace kelto::report
