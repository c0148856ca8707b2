// Whole reports of representative walls checked for their layout: no text
// printed over another, none off its band or under a picture, no heading
// left at the foot of a page. The recording document measures text as the
// written file does.

#include <gtest/gtest.h>

#include <QLocale>

#include <memory>
#include <string>
#include <vector>

#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall_reinforcement.h"
#include "report/writer/pdf_report.h"
#include "tests/report/e2e/sample_report_wall.h"
#include "tests/report/pdf/report_layout.h"

namespace kelto::report {
namespace report_layout_test {

using test::TSampleReportWall;
using test::TSampleShape;
using testing::TMeasuredRecordingDoc;

constexpr TReportOptions kEveryOption{(1u << ReportOptionCount) - 1};

std::string Joined(const std::vector<std::string>& faults) {
    std::string out;
    for (const auto& f : faults) out += f + "\n";
    return out;
}

class ReportLayoutTest : public kelto::test::TKeltoTest {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    TMeasuredRecordingDoc& Write(TSampleReportWall& sample, TReportOptions options, const std::vector<int>& panels) {
        Report = std::make_unique<TPDFReport>(
            sample.Manager.get(), [] { return std::make_unique<TMeasuredRecordingDoc>(); },
            [] { return QDate(2024, 3, 5); });
        Report->SetReportOptions(options);
        Report->Execute(*sample.Wall, TempHome.Root() + "/layout.pdf", panels);
        return static_cast<TMeasuredRecordingDoc&>(Report->Pdf());
    }

    static std::vector<int> AllPanels(TSampleReportWall& sample) {
        std::vector<int> out;
        for (int n = 1; n <= static_cast<int>(sample.Wall->WallPanels().size()); ++n) out.push_back(n);
        return out;
    }

    std::unique_ptr<TPDFReport> Report;
};

struct TLayoutCase {
    const char* name;
    std::string code;
    bool seismic;
    int layers;
    bool quarrimesh = false;
};

class WholeReportLayoutTest : public ReportLayoutTest, public ::testing::WithParamInterface<TLayoutCase> {};

TEST_P(WholeReportLayoutTest, NoTextOverAnotherOffItsBandOrUnderAPictureAndNoHeadingEndsAPage) {
    const TLayoutCase& c = GetParam();
    TSampleShape shape;
    shape.Code = c.code;
    shape.Seismic = c.seismic;
    shape.Layers = c.layers;
    shape.Quarrimesh = c.quarrimesh;
    TSampleReportWall sample(shape);
    sample.Project->SetComments("Founded on the old quay wall; see the survey of March.");
    TMeasuredRecordingDoc& doc = Write(sample, kEveryOption, AllPanels(sample));
    ASSERT_GT(doc.pages, 10);
    EXPECT_EQ(Joined(testing::LayoutFaults(doc)), "");
}

INSTANTIATE_TEST_SUITE_P(Walls, WholeReportLayoutTest,
                         ::testing::Values(TLayoutCase{"NcmaReinforcedSeismic", "NCMA3", true, 3},
                                           TLayoutCase{"AashtoReinforcedSeismic", "AASHTO", true, 4},
                                           TLayoutCase{"NcmaGravityStatic", "NCMA3", false, 0},
                                           TLayoutCase{"AashtoGravitySeismic", "AASHTO", true, 0},
                                           TLayoutCase{"Bs8006ReinforcedSeismic", "BS8006", true, 3},
                                           TLayoutCase{"As4678ReinforcedStatic", "AS4678", false, 3},
                                           TLayoutCase{"As4678QuarrimeshAndReinforced", "AS4678", false, 3, true},
                                           TLayoutCase{"Bs8006GravityAndReinforcedStatic", "BS8006", false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards the next section's title printed over a Project Information that
// held only comments: the comments move the line, and every section below
// starts a page of its own.
TEST_F(ReportLayoutTest, CommentsAloneKeepTheNextSectionsOffThem) {
    TSampleReportWall sample;
    std::string comments;
    for (int i = 0; i < 12; ++i) comments += "Line " + std::to_string(i + 1) + " of the design notes.\r\n";
    sample.Project->SetComments(comments);
    sample.Wall->Revision()->SetNote("Issued for construction.");
    TMeasuredRecordingDoc& doc =
        Write(sample, {rsProjectComments, rsRevisionComments, rsStandardInfo, rsStationDetail, rsPanelDetail}, {});
    EXPECT_EQ(Joined(testing::LayoutFaults(doc)), "");
    const auto* comments1 = doc.Find("Line 1 of the design notes.");
    ASSERT_NE(comments1, nullptr);
    for (const char* title : {"Project Design Inputs", "Station Detail", "Panel Geometry"}) {
        const auto* t = doc.Find(title);
        ASSERT_NE(t, nullptr) << title;
        EXPECT_GT(t->page, comments1->page) << title;
        EXPECT_EQ(t->y, 0) << title;
    }
}

// Guards a product's line printed at the foot of a page over the footer,
// its table going on to the next page without it: with more and more
// products every position of the block on the page is tried.
TEST_F(ReportLayoutTest, EachProductLineStaysWithItsTable) {
    TSampleReportWall sample;
    for (int products = 2; products <= 14; ++products) {
        TWallReinforcement* wr = sample.Wall->AddReinforcement();
        wr->SetCode("P" + std::to_string(products));
        wr->SetName("Product " + std::to_string(products));
        wr->SetSupplier("Gridmakers");
        wr->SetTult(40.0 + products);
        TMeasuredRecordingDoc& doc = Write(sample, {rsStandardInfo, rsSRWInfo, rsGridInfo, rsSoilInfo}, {});
        SCOPED_TRACE(std::to_string(products) + " products");
        EXPECT_EQ(Joined(testing::LayoutFaults(doc)), "");
        for (const auto& t : doc.texts) {
            if (t.text != wr->Code() + " - " + wr->Name()) continue;
            // The product's first table row is on the same page, below it.
            bool row = false;
            for (const auto& u : doc.texts)
                row = row || (u.page == t.page && u.band == TPdfBand::Body && u.text == "Tult" && u.y > t.y);
            EXPECT_TRUE(row) << "the line of " << wr->Code() << " on page " << t.page << " has no table under it";
        }
    }
}

} // namespace report_layout_test
} // namespace kelto::report
