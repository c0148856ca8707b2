// Panel details on the recording document: page and outline per chosen
// panel, the cross-section pictures, check tables with the lowered failing
// values, the internal pivot, the lowest compound circles and the
// calculation tables of each equation group.

#include <limits>

#include "report/sections/section_format.h"
#include "tests/report/sections/section_fixture.h"

namespace kelto::report::test {
namespace panel_details_test {

class PanelDetailsTest : public SectionTest {
protected:
    void SetUp() override {
        SectionTest::SetUp();
        for (int n = 1; n <= 3; ++n) {
            Panel(n).SetBottom(0.1);
            Panel(n).SetTotalCourses(6);
        }
    }
    void AddLayers(int panel, std::initializer_list<double> elevations) {
        int course = 0;
        for (double e : elevations) {
            auto layer = std::make_unique<TLayer>(&Panel(panel));
            layer->SetCourse(course += 2);
            layer->SetElevation(e);
            Panel(panel).Layers().push_back(std::move(layer));
        }
    }
    // The lines from the first one equal to from, up to (not including)
    // the first one equal to to after it (or the end).
    static std::vector<std::vector<std::string>> Between(const std::vector<std::vector<std::string>>& lines,
                                                         const std::vector<std::string>& from,
                                                         const std::vector<std::string>& to) {
        const int a = FindLine(lines, from);
        if (a < 0) return {};
        int b = FindLine(lines, to, a + 1);
        if (b < 0) b = static_cast<int>(lines.size());
        return {lines.begin() + a + 1, lines.begin() + b};
    }
};

using Lines_t = std::vector<std::vector<std::string>>;

TEST_F(PanelDetailsTest, OnlyCrossDetailsGiveHeadingAndTableOnANewPagePerPanel) {
    Panel(2).SetUpperSlopeAngle(18.5);
    Panel(2).SetLiveLoad(12);
    Panel(2).SetDeadLoad(3.25);
    Panel(2).SetTop(2.35);
    Doc& doc = Run({rsCrossDetail}, {2, 3, 7});
    const auto lines = Lines(doc);
    ASSERT_NE(doc.Find("Panel 2 Details"), nullptr);
    ASSERT_NE(doc.Find("Panel 3 Details"), nullptr);
    EXPECT_EQ(doc.Find("Panel 1 Details"), nullptr);
    EXPECT_EQ(doc.Find("Panel 7 Details"), nullptr); // beyond the wall's panels
    EXPECT_EQ(doc.Find("Panel 2 Details")->page, 2);
    EXPECT_EQ(doc.Find("Panel 3 Details")->page, 3);
    EXPECT_EQ(doc.pages, 3);
    const auto table = Between(lines, {"Panel 2 Cross-section Details"}, {"Panel 3 Details"});
    const Lines_t want = {
        {"Upper Slope Angle", "\u03b2", "18.50", MeasureUnitLabel(mcdeg, false)},
        {"Live Load", "ql", "12.00", MeasureUnitLabel(mcper2, false)},
        {"Dead Load", "qd", "3.25", MeasureUnitLabel(mcper2, false)},
        {"Top of Panel", "2.35", "m"},
        {"Average Bottom", FormatMeasure(mcmeter, 2, true, Panel(2).BottomAverageBase()), "m"},
        {"Base of Panel", "0.10", "m"},
        {"Panel Height", "H", "2.25", "m"},
        {"Embedment Depth", "Hemb", FormatMeasure(mcmeter, 2, true, Panel(2).Hemb()), "m"},
    };
    EXPECT_EQ(table, want);
    ASSERT_EQ(doc.outlines.size(), 4u);
    EXPECT_EQ(doc.outlines[0].title, "Panel 2 Details");
    EXPECT_EQ(doc.outlines[0].parent, -1);
    EXPECT_EQ(doc.outlines[1].title, "Panel 2 Cross-section Details");
    EXPECT_EQ(doc.outlines[1].parent, 0);
    EXPECT_EQ(doc.outlines[3].parent, 2);
    for (const auto& img : doc.images) EXPECT_NE(img.band, TPdfBand::Body);
}

// Guards a BS 8006 report that never printed a bridge abutment's inputs:
// a panel with one lists its pad's width and offset, its strip load and its
// shear beside the other loads, with their units; a panel without one, or a
// project under another standard (which reads none), lists none.
TEST_F(PanelDetailsTest, ABS8006AbutmentPrintsItsInputsWithTheLoads) {
    Standard.SetCode("BS8006");
    for (int n : {2, 3}) {
        Panel(n).SetBSAbutment(n == 2);
        Panel(n).SetBSAbutmentWidth(0.6);
        Panel(n).SetBSAbutmentOffset(1.5);
        Panel(n).SetBSStripLoad(150);
        Panel(n).SetBSHorzShear(40);
    }
    const Lines_t abutment = {
        {"Abutment Width", "b", "0.60", "m"},
        {"Abutment Offset", "d", "1.50", "m"},
        {"Strip Load", "SL", "150.00", MeasureUnitLabel(mcper, false)},
        {"Horizontal Shear", "FL", "40.00", MeasureUnitLabel(mcper, false)},
    };
    // The rows between the dead load's and the top of the panel's.
    const auto rowsAfterDeadLoad = [](const Lines_t& table) {
        const auto at = [&](const char* label) {
            return std::find_if(table.begin(), table.end(), [&](const auto& row) { return row.front() == label; });
        };
        const auto dead = at("Dead Load"), top = at("Top of Panel");
        if (dead == table.end() || top == table.end() || top < dead) {
            ADD_FAILURE() << "no dead load or panel top row";
            return Lines_t{};
        }
        return Lines_t(dead + 1, top);
    };
    {
        const auto lines = Lines(Run({rsCrossDetail}, {2, 3}));
        EXPECT_EQ(rowsAfterDeadLoad(Between(lines, {"Panel 2 Cross-section Details"}, {"Panel 3 Details"})), abutment);
        EXPECT_EQ(rowsAfterDeadLoad(Between(lines, {"Panel 3 Cross-section Details"}, {"none"})), Lines_t{});
    }
    Standard.SetCode("NCMA3");
    const auto lines = Lines(Run({rsCrossDetail}, {2}));
    EXPECT_EQ(rowsAfterDeadLoad(Between(lines, {"Panel 2 Cross-section Details"}, {"none"})), Lines_t{});
}

TEST_F(PanelDetailsTest, CrossSectionsAre96PpiPicturesAndTheSeismicOneNeedsASeismicWall) {
    auto ics = Criterion(atConventional, false, "Internal", "FSics", 1.3, "Compound");
    auto circle = std::make_unique<TStabilityResult>(&Panel(1), ics, false);
    circle->SetTestResult(1.5);
    Panel(1).StabilityResults().push_back(std::move(circle));
    Doc& doc = Run({rsCrossDrawing, rsSeismicICS}, {1});
    std::vector<Doc::TImageItem> body;
    for (const auto& img : doc.images)
        if (img.band == TPdfBand::Body) body.push_back(img);
    ASSERT_EQ(body.size(), 1u); // no seismic view on a wall without seismic
    EXPECT_NE(doc.Find("Panel 1 Cross-section"), nullptr);
    EXPECT_EQ(doc.Find("Panel 1 Seismic ICS Cross-section"), nullptr);
    const auto& img = body[0];
    EXPECT_EQ(img.pixelWidth, 720);
    EXPECT_EQ(img.pixelHeight, 288);
    EXPECT_DOUBLE_EQ(img.rect.w, 7.5);
    EXPECT_DOUBLE_EQ(img.rect.h, 3.0);
    constexpr double h = 0.125;
    EXPECT_DOUBLE_EQ(img.rect.y, 2 * h + 1.5 * h);
}

TEST_F(PanelDetailsTest, ChecksLowerFailingValuesAndPivotInternalResultsByCourse) {
    Wall.SetIncludeSeismic(true);
    auto hmax = Criterion(atConventional, false, "", "Hmax", 1.0, "Height", "<=", mcmeter);
    auto sl = Criterion(atConventional, false, "External", "FSsl", 1.5, "Sliding");
    auto ot = Criterion(atConventional, false, "External", "FSot", 1.4, "Overturning");
    auto slSeis = Criterion(atConventional, true, "External", "FSslseis", 1.1, "Sliding seismic");
    auto sh = Criterion(atConventional, false, "Internal", "FSsh", 1.5, "Shear");
    auto bu = Criterion(atConventional, false, "Local", "FSbu", 2.0, "Bulging");
    auto ics = Criterion(atConventional, false, "Internal", "FSics", 1.3, "Compound");
    auto global = Criterion(atConventional, false, "Internal", "FSGlobal", 1.3, "Global");
    auto reinf = Criterion(atReinforced, false, "Internal", "FSto", 1.5, "Tensile");
    auto shSeis = Criterion(atConventional, true, "Internal", "FSshseis", 1.1, "Shear seismic");
    (void)global;
    (void)reinf;
    Result(1, sl, 1.496);
    Result(1, ot, 1.496);
    Result(1, hmax, 0.8);
    Result(1, slSeis, 1.3, 0, 0, true);
    for (int c = 5; c >= 1; --c) { // out of order: the pivot sorts by course
        Result(1, sh, 2.0 + c / 100.0, 0, c);
        Result(1, shSeis, 1.5 + c / 100.0, 0, c, true);
    }
    Result(1, bu, 3.01, 0, 1);
    Result(1, bu, 3.02, 0, 2);
    Result(1, ics, 0.9, 0, 3); // not a pivot column nor value

    Doc& doc = Run({rsSafetyFactors}, {1});
    const auto lines = Lines(doc);
    const auto empirical = Between(lines, {"Empirical Checks"}, {"External Checks"});
    ASSERT_FALSE(empirical.empty());
    EXPECT_EQ(empirical.back(), (std::vector<std::string>{"Hmax", "Height", "1.00", "0.80", "Pass"}));
    const auto external = Between(lines, {"External Checks"}, {"Internal and Local Checks"});
    const Lines_t externalWant = {{"Static"},
                                  {"Check", "Description", "Min. Requirement", "Result", "Status"},
                                  {"FSot", "Overturning", "1.40", "1.50", "Pass"},
                                  {"FSsl", "Sliding", "1.50", "1.49", "Fail"},
                                  {"Seismic"},
                                  {"FSslseis", "Sliding seismic", "1.10", "1.30", "Pass"}};
    EXPECT_EQ(external, externalWant);

    const auto internal = Between(lines, {"Internal and Local Checks"}, {"Panel 9"});
    // Static: courses 1..5 at 0.1 + 0.2 c; columns FSsh then FSbu in the
    // wall's order, FSbu filling only its top two cells.
    const Lines_t internalWant = {{"Static"},
                                  {"Elevation", "FSsh", "FSbu"},
                                  {"Course", " (m)", ">=1.50", ">=2.00"},
                                  {"1", "0.30", "2.01", "3.01"},
                                  {"2", "0.50", "2.02", "3.02"},
                                  {"3", "0.70", "2.03"},
                                  {"4", "0.90", "2.04"},
                                  {"5", "1.10", "2.05"},
                                  {"Seismic"},
                                  {"Elevation", "FSsh"},
                                  {"Course", " (m)", ">=1.10"},
                                  {"1", "0.30", "1.51"},
                                  {"2", "0.50", "1.52"},
                                  {"3", "0.70", "1.53"},
                                  {"4", "0.90", "1.54"},
                                  {"5", "1.10", "1.55"}};
    EXPECT_EQ(internal, internalWant);
    EXPECT_EQ(doc.Find("Internal Compound Stability"), nullptr); // no ICS option
}

// Guards a failing factor of 0 printed as "-0.01": the lowering that keeps
// a failing value from rounding up to its minimum stops at 0.
TEST_F(PanelDetailsTest, FailingValuesAreLoweredButNeverBelowZero) {
    auto ot = Criterion(atConventional, false, "External", "FSot", 1.5, "Overturning");
    auto sl = Criterion(atConventional, false, "External", "FSsl", 1.5, "Sliding");
    ASSERT_FALSE(Result(1, ot, 0.003).Pass());
    ASSERT_FALSE(Result(1, sl, 0.0).Pass());
    Doc& doc = Run({rsSafetyFactors}, {1});
    const auto external = Between(Lines(doc), {"External Checks"}, {"Internal and Local Checks"});
    const Lines_t want = {{"Static"},
                          {"Check", "Description", "Min. Requirement", "Result", "Status"},
                          {"FSot", "Overturning", "1.50", "0.00", "Fail"},
                          {"FSsl", "Sliding", "1.50", "0.00", "Fail"}};
    EXPECT_EQ(external, want);
}

TEST_F(PanelDetailsTest, TenLowestCompoundCirclesPerPass) {
    Wall.SetIncludeSeismic(true);
    auto ics = Criterion(atConventional, false, "Internal", "FSics", 1.35, "Compound");
    auto icsSeis = Criterion(atConventional, true, "Internal", "FSicsseis", 1.1, "Compound seismic");
    TWallPanel& p = Panel(1);
    for (int i = 12; i >= 1; --i) {
        auto s = std::make_unique<TStabilityResult>(&p, ics, false);
        s->SetTestResult(1.302 + i / 100.0);
        s->SetRadiusPoint(i);
        s->SetEntryPoint(100 + i);
        s->SetExitPoint(200 + i);
        p.StabilityResults().push_back(std::move(s));
    }
    auto s = std::make_unique<TStabilityResult>(&p, icsSeis, false);
    s->SetTestResult(1.25);
    s->SetRadiusPoint(7);
    s->SetEntryPoint(8);
    s->SetExitPoint(9);
    p.StabilityResults().push_back(std::move(s));

    Doc& doc = Run({rsSafetyFactors, rsStaticICS}, {1});
    const auto lines = Lines(doc);
    const auto circles = Between(lines, {"10 Lowest Static"}, {"none"});
    Lines_t want = {{"Radius Point", "Entry Point", "Exit Point", "Result", "Status"}};
    for (int i = 1; i <= 10; ++i) {
        const bool pass = i >= 5; // 1.35 needed; 1.312 .. 1.342 fail and print 0.005 lower
        char value[16];
        std::snprintf(value, sizeof value, "%.2f", 1.302 + i / 100.0 - (pass ? 0 : 0.005));
        want.push_back(
            {std::to_string(i), std::to_string(100 + i), std::to_string(200 + i), value, pass ? "Pass" : "Fail"});
    }
    want.push_back({"10 Lowest Seismic"});
    want.push_back({"7", "8", "9", "1.25", "Pass"});
    EXPECT_EQ(circles, want);
    EXPECT_EQ(p.StabilityResults()[0]->TestResult(), 1.25); // sorted in place
}

// Guards a compound stability list split over two pages going on with
// neither its heading nor (the seismic one) its column titles: empirical
// checks push a list to the foot of the page, and its rows that go over
// start the next page under its heading and the titles again, each row
// once, in order.
TEST_F(PanelDetailsTest, ASplitCompoundListRepeatsItsHeadingAndTitles) {
    struct TCase {
        const char* name;
        int checks;
        const char* heading;
        int first; // radius point of the list's first row
    };
    const TCase cases[] = {{"static list split", 35, "10 Lowest Static", 1},
                           {"seismic list split", 25, "10 Lowest Seismic", 11}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TWallPanel& p = Panel(1);
        p.AnalysisResults().clear();
        p.StabilityResults().clear();
        Wall.WallCriterias().clear();
        Wall.SetIncludeSeismic(true);
        auto empirical = Criterion(atConventional, false, "", "Emp", 1.0, "Empirical");
        for (int i = 0; i < c.checks; ++i) Result(1, empirical, 2.0);
        auto ics = Criterion(atConventional, false, "Internal", "FSics", 1.35, "Compound");
        auto icsSeis = Criterion(atConventional, true, "Internal", "FSicsseis", 1.1, "Compound seismic");
        // Radius points 1..10 static, 11..20 seismic, results rising.
        for (int i = 1; i <= 20; ++i) {
            auto s = std::make_unique<TStabilityResult>(&p, i <= 10 ? ics : icsSeis, false);
            s->SetTestResult(1.4 + i / 100.0);
            s->SetRadiusPoint(i);
            s->SetEntryPoint(100 + i);
            s->SetExitPoint(200 + i);
            p.StabilityResults().push_back(std::move(s));
        }
        Doc& doc = Run({rsSafetyFactors, rsStaticICS}, {1});

        // Body lines with their page, in reading order.
        std::map<std::pair<int, double>, std::vector<std::string>> byLine;
        for (const auto& t : doc.texts)
            if (t.band == TPdfBand::Body) byLine[{t.page, t.y}].push_back(t.text);
        const std::vector<std::string> titles = {"Radius Point", "Entry Point", "Exit Point", "Result", "Status"};
        // The list's rows by page, and what opens each page after the first.
        std::map<int, std::vector<int>> rows;
        std::map<int, std::vector<std::vector<std::string>>> opening;
        for (const auto& [at, texts] : byLine) {
            const bool number = !texts[0].empty() && texts[0].find_first_not_of("0123456789") == std::string::npos;
            if (texts.size() == 5 && number) {
                const int radius = std::stoi(texts[0]);
                if (radius >= c.first && radius < c.first + 10) rows[at.first].push_back(radius);
            }
            if (opening[at.first].size() < 2) opening[at.first].push_back(texts);
        }
        ASSERT_EQ(rows.size(), 2u) << "the fixture splits the list";
        std::vector<int> all;
        for (const auto& [page, list] : rows) all.insert(all.end(), list.begin(), list.end());
        std::vector<int> want(10);
        for (int i = 0; i < 10; ++i) want[static_cast<std::size_t>(i)] = c.first + i;
        EXPECT_EQ(all, want);
        const int next = rows.rbegin()->first;
        const std::vector<std::vector<std::string>> top = {{c.heading}, titles};
        EXPECT_EQ(opening[next], top);
    }
}

// Glossary: 1 and 2 general (2 recorded for a layer only), 3 general and
// seismic; 10..14 internal stability of a panel without layers, 15 its
// seismic one; 20 tensile and reinforced.
class EquationTablesTest : public PanelDetailsTest {
protected:
    void SetUp() override {
        PanelDetailsTest::SetUp();
        Glossary->Entries = {{1, "Pa|Active force|mcper|6-1"},
                             {2, "Ws|Weight|mcper|6-2"},
                             {3, "kh|Seismic coefficient||7-1"},
                             {10, "Ka|Coefficient||9-1"},
                             {11, "z|Depth|mcmeter|9-2"},
                             {12, "a12||mcnop|"},
                             {13, "a13||mcnop|"},
                             {14, "a14||mcnop|9-5"},
                             {15, "a15||mcnop|"},
                             {20, "Tmax|Tension|mcper|10-1"}};
        Glossary->SetGroup(esGeneral, {1, 2, 3});
        Glossary->SetGroup(esInternalStability, {10, 11, 12, 13, 14, 15});
        Glossary->SetGroup(esTensile, {20});
        Glossary->SetGroup(esSeismicSet, {3, 15});
        Glossary->SetGroup(esReinforcedSet, {20});
    }
};

TEST_F(EquationTablesTest, PanelTablesTakePanelLinesAndCourseTablesGoFourEquationsAtATime) {
    Wall.SetIncludeSeismic(true);
    // Added out of order: the section sorts them by layer, course, equation.
    for (int c = 2; c >= 1; --c)
        for (int eq = 14; eq >= 10; --eq)
            if (!(eq == 11 && c == 1)) Calc(1, eq, eq + c / 10.0, 0, c);
    Calc(1, 15, 7.5, 0, 1, true);
    Calc(1, 1, 12.5);
    Calc(1, 3, 0.125, 0, 0, true);

    Doc& doc = Run({rsDetailedCalcs, rsSeismicCalcs}, {1});
    const auto lines = Lines(doc);
    const auto general = Between(lines, {"General Equations"}, {"Internal Stability"});
    EXPECT_EQ(general, (Lines_t{{"Active force", "Pa", "12.50", "kN/m", "Eq. 6-1"}}));

    // Base Sliding, Overturning and Bearing have no line and write nothing;
    // Internal Stability writes two tables. A term without a clause has no
    // empty brackets under it.
    for (const char* empty : {"Base Sliding", "Overturning", "Bearing Capacity"}) EXPECT_EQ(doc.Find(empty), nullptr);
    const auto internal = Between(lines, {"Internal Stability"}, {"Seismic Calculations"});
    const Lines_t want = {
        {"z"},
        {"Elevation", "Ka", "(m)"},
        {"Course", " (m)", "[9-1]", "[9-2]", "a12", "a13"},
        // Course 1 has no line of equation 11: its cell stays empty.
        {"1", "0.30", "10.10", "12.10", "13.10"},
        {"2", "0.50", "10.20", "11.20", "12.20", "13.20"},
        {"Elevation", "a14"},
        {"Course", " (m)", "[9-5]"},
        {"1", "0.30", "14.10"},
        {"2", "0.50", "14.20"},
    };
    EXPECT_EQ(internal, want);

    const auto seismic = Between(lines, {"Seismic Calculations"}, {"none"});
    ASSERT_FALSE(seismic.empty());
    EXPECT_EQ(seismic.front(), (std::vector<std::string>{"General Equations"}));
    EXPECT_EQ(seismic[1], (std::vector<std::string>{"Seismic coefficient", "kh", "0.13", "Eq. 7-1"}));
    EXPECT_EQ(seismic.back(), (std::vector<std::string>{"1", "0.30", "7.50"}));
    // No tensile group for a panel without layers.
    EXPECT_EQ(doc.Find("Tensile Overstress"), nullptr);
}

TEST_F(EquationTablesTest, LayeredPanelGroupsOutlineAndAnEmptyGroupWritesNothing) {
    AddLayers(2, {0.4, 0.8});
    Calc(2, 20, 5, 1, 2);
    Calc(2, 20, 6, 2, 4);
    Calc(2, 1, 12.5);
    Calc(2, 2, 99, 1, 2);                                   // a layer's line of a panel group: on its layer's row
    Doc& doc = Run({rsDetailedCalcs, rsSeismicCalcs}, {2}); // no seismic on the wall
    const auto lines = Lines(doc);
    EXPECT_EQ(FindLine(lines, {"Seismic Calculations"}), -1);
    const auto general = Between(lines, {"General Equations"}, {"Tensile Overstress"});
    ASSERT_FALSE(general.empty());
    EXPECT_EQ(general.front(), (std::vector<std::string>{"Active force", "Pa", "12.50", "kN/m", "Eq. 6-1"}));
    EXPECT_EQ(general.back(), (std::vector<std::string>{"1/2", "0.50", "99.00"}));
    const auto tensile = Between(lines, {"Tensile Overstress"}, {"none"});
    ASSERT_GE(tensile.size(), 2u);
    // Layer 1 at 0.1 + 0.4, layer 2 at 0.1 + 0.8.
    EXPECT_EQ(tensile[tensile.size() - 2], (std::vector<std::string>{"1/2", "0.50", "5.00"}));
    EXPECT_EQ(tensile[tensile.size() - 1], (std::vector<std::string>{"2/4", "0.90", "6.00"}));
    // Guards the heading of a group without lines being left behind, with
    // the next heading printed over it: such a group writes nothing.
    for (const char* empty : {"Base Sliding", "Overturning", "Bearing Capacity", "Pullout", "Internal Sliding",
                              "Connection Strength", "Crest Toppling"})
        EXPECT_EQ(doc.Find(empty), nullptr) << empty;
    std::vector<std::string> outline;
    for (const auto& o : doc.outlines) outline.push_back(o.title);
    const std::vector<std::string> want = {"Panel 2 Details", "Static Calculations", "General Equations",
                                           "Tensile Overstress"};
    EXPECT_EQ(outline, want);
    EXPECT_EQ(doc.outlines[2].parent, 1);
    EXPECT_EQ(doc.outlines[1].parent, 0);
}

// Guards seismic values printed on the rows of other layers in the static
// tables, and then dropped from the seismic ones: an engine records some
// equations outside the seismic set in its seismic pass too (as the AASHTO
// engine does for Tmax and Pr). Each pass takes its own lines, on the row of
// their own layer.
TEST_F(EquationTablesTest, EachPassListsEveryLayerOnceWithItsOwnValue) {
    Wall.SetIncludeSeismic(true);
    AddLayers(2, {0.2, 0.6, 1.0, 1.4});
    Glossary->Entries[25] = "CDRto|Capacity Demand Ratio||10-4";
    Glossary->SetGroup(esTensile, {20, 25});
    Glossary->SetGroup(esSeismicSet, {25});
    Glossary->SetGroup(esReinforcedSet, {20, 25});
    for (int l = 1; l <= 4; ++l) {
        Calc(2, 20, 10.0 * l, l, 2 * l);            // static Tmax
        Calc(2, 20, 100.0 * l + 1, l, 2 * l, true); // seismic Tmax, same equation
        Calc(2, 25, 1.0 + l / 10.0, l, 2 * l, true);
    }
    Doc& doc = Run({rsDetailedCalcs, rsSeismicCalcs}, {2});
    const auto lines = Lines(doc);
    const int seismicAt = FindLine(lines, {"Seismic Calculations"});
    ASSERT_GE(seismicAt, 0);
    const auto staticTable = Between(lines, {"Tensile Overstress"}, {"Seismic Calculations"});
    const auto seismicTable =
        Between(Lines_t(lines.begin() + seismicAt, lines.end()), {"Tensile Overstress"}, {"none"});
    // Elevations: the panel's bottom 0.1 plus the layer's.
    const Lines_t wantStatic = {
        {"1/2", "0.30", "10.00"}, {"2/4", "0.70", "20.00"}, {"3/6", "1.10", "30.00"}, {"4/8", "1.50", "40.00"}};
    const Lines_t wantSeismic = {{"1/2", "0.30", "101.00", "1.10"},
                                 {"2/4", "0.70", "201.00", "1.20"},
                                 {"3/6", "1.10", "301.00", "1.30"},
                                 {"4/8", "1.50", "401.00", "1.40"}};
    ASSERT_GE(staticTable.size(), 4u);
    ASSERT_GE(seismicTable.size(), 4u);
    // The title lines (three over a measured term), then exactly one row
    // per layer.
    EXPECT_EQ(Lines_t(staticTable.begin() + 3, staticTable.end()), wantStatic);
    EXPECT_EQ(Lines_t(seismicTable.begin() + 3, seismicTable.end()), wantSeismic);
}

// Guards a failing ratio printed 0.32 in its check table and 0.33 in the
// calculation line that carries it: the line reads as its check. A length
// of the same value, or the ratio at another place, is printed as it is.
TEST_F(EquationTablesTest, AFailingRatioReadsAsItsCheckInTheCalculations) {
    Glossary->Entries[30] = "CDRbc|Bearing ratio||A.20";
    Glossary->SetGroup(esBearing, {30});
    auto bc = Criterion(atConventional, false, "External", "CDRbc", 1.0, "Bearing");
    ASSERT_FALSE(Result(1, bc, 0.3294).Pass());
    Calc(1, 30, 0.3294);
    Calc(1, 11, 0.3294, 0, 1); // z, a length
    Calc(1, 12, 0.3294, 0, 1); // a ratio of another place
    Doc& doc = Run({rsSafetyFactors, rsDetailedCalcs}, {1});
    const auto lines = Lines(doc);
    EXPECT_GE(FindLine(lines, {"CDRbc", "Bearing", "1.00", "0.32", "Fail"}), 0);
    EXPECT_GE(FindLine(lines, {"Bearing ratio", "CDRbc", "0.32", "Eq. A.20"}), 0);
    EXPECT_GE(FindLine(lines, {"1", "0.30", "0.33", "0.33"}), 0);
}

// Guards a check without demand printed "INF" in its check table, its
// calculation line and the summary, and a ratio over a demand that is
// almost nothing printed in a row of digits wider than its column.
TEST_F(EquationTablesTest, ANoDemandCheckReadsNoLoadAndAWideRatioABound) {
    Glossary->Entries[30] = "CDRbc|Bearing ratio||A.20";
    Glossary->SetGroup(esBearing, {30});
    auto bc = Criterion(atConventional, false, "External", "CDRbc", 1.0, "Bearing");
    ASSERT_TRUE(Result(1, bc, std::numeric_limits<double>::infinity()).Pass());
    Calc(1, 30, std::numeric_limits<double>::infinity());
    Calc(1, 12, 12345.6, 0, 1);
    Calc(1, 11, 12345.6, 0, 2); // a length keeps its digits
    Doc& doc = Run({rsSafetyFactors, rsDetailedCalcs, rsSafetyFactorSummary}, {1});
    const auto lines = Lines(doc);
    EXPECT_GE(FindLine(lines, {"CDRbc", "Bearing", "1.00", "no load", "Pass"}), 0);
    EXPECT_GE(FindLine(lines, {"CDRbc", "Bearing", "1", "1.00", "no load", "Pass"}), 0);
    EXPECT_GE(FindLine(lines, {"Bearing ratio", "CDRbc", "no load", "Eq. A.20"}), 0);
    EXPECT_GE(FindLine(lines, {"1", "0.30", "> 9,999"}), 0);
    EXPECT_GE(FindLine(lines, {"2", "0.50", "12,345.60"}), 0);
    EXPECT_EQ(doc.Find("INF"), nullptr);
}

// A second, different value for one layer's cell has no row to go on: the
// report stops with a message instead of printing it on another layer.
TEST_F(EquationTablesTest, TwoValuesForOneLayerCellAreRefused) {
    AddLayers(2, {0.4, 0.8});
    Calc(2, 20, 5, 1, 2);
    Calc(2, 20, 5, 1, 2); // a repeat of the same value is no second value
    Calc(2, 20, 6, 2, 4);
    EXPECT_NO_THROW(Run({rsDetailedCalcs}, {2}));
    Calc(2, 20, 7, 2, 4);
    try {
        Run({rsDetailedCalcs}, {2});
        FAIL() << "no error";
    } catch (const TKeltoException& e) {
        EXPECT_NE(std::string(e.what()).find("Equation 20 has two different static values for layer 2, course 4"),
                  std::string::npos)
            << e.what();
    }
}

// Only the seismic calculations are asked for. AS 4678 has no seismic pass,
// so its wall prints none even with the seismic flag set, and its note
// stands alone.
TEST_F(EquationTablesTest, OnlySeismicCalculationsAndTheAs4678Note) {
    Wall.SetIncludeSeismic(true);
    Calc(1, 3, 0.125, 0, 0, true);
    const std::string noteText =
        "NOTE A:  Equations were utilized from document RW03 by Concrete Masonry Association of Australia (CMAA).";
    for (const char* code : {"NCMA3", "AS4678"}) {
        SCOPED_TRACE(code);
        const bool as4678 = std::string(code) == "AS4678";
        Standard.SetCode(code);
        Doc& doc = Run({rsSeismicCalcs}, {1});
        EXPECT_EQ(doc.Find("Static Calculations"), nullptr);
        EXPECT_EQ(doc.Find("Seismic Calculations") == nullptr, as4678);
        const auto* note = doc.Find(noteText);
        ASSERT_EQ(note != nullptr, as4678);
        if (note) {
            EXPECT_DOUBLE_EQ(note->x, 0.25);
        }
    }
}

// The AS 4678 glossary has no crest toppling group, so its panels print none.
TEST_F(EquationTablesTest, As4678PanelWithLayersHasNoCrestTopplingAndCitesRw02) {
    Standard.SetCode("AS4678");
    AddLayers(2, {0.4});
    Glossary->Entries[23] = "Tconn|Connection||11-1";
    Glossary->SetGroup(esConnection, {23});
    Glossary->SetGroup(esReinforcedSet, {20, 23});
    Calc(2, 23, 3, 1, 2);
    Doc& doc = Run({rsDetailedCalcs}, {2});
    EXPECT_NE(doc.Find("Connection Strength"), nullptr);
    EXPECT_EQ(doc.Find("Crest Toppling"), nullptr);
    EXPECT_NE(doc.Find("NOTE A:  Equations were utilized from document RW02 by Concrete Masonry Association of "
                       "Australia (CMAA)."),
              nullptr);
}

} // namespace panel_details_test
} // namespace kelto::report::test

#include "tests/report/pdf/pdf_tools.h"

namespace kelto::report::test {
namespace panel_details_test {

// The real document: the misspelt heading and its outline entry on the same
// page, the lowered failing value, and the cross-section at its pixel size.
TEST_F(EquationTablesTest, RealFileCarriesHeadingsValuesOutlineAndPicture) {
    AddLayers(2, {0.4, 0.8});
    auto sl = Criterion(atReinforced, false, "External", "FSsl", 1.5, "Sliding");
    Result(2, sl, 1.496);
    Calc(2, 20, 5, 1, 2);
    Calc(2, 20, 6, 2, 4);
    // Pullout and sliding get lines, so their headings do not share a line.
    Glossary->SetGroup(esPullout, {21});
    Glossary->SetGroup(esInternalSliding, {22});
    Glossary->SetGroup(esReinforcedSet, {21, 22});
    Calc(2, 21, 7, 1, 2);
    Calc(2, 22, 8, 1, 2);
    MarkAnalysed();
    kelto::test::MakeSoundForTheEngines(Wall);
    const std::string path = TempHome.Root() + "/details.pdf";
    Report = std::make_unique<TPDFReport>(Manager.get(), TPDFReport::TDocFactory{}, [] { return QDate(2024, 3, 5); });
    Report->SetReportOptions({rsCrossDrawing, rsSafetyFactors, rsDetailedCalcs, rsSafetyFactorSummary});
    Report->Execute(Wall, path, {2});
    ASSERT_TRUE(testing::QpdfCheck(path));
    const std::string text = testing::PdfText(path);
    // Guards the heading printed as the old text misspelt it.
    EXPECT_NE(text.find("Internal Sliding"), std::string::npos);
    EXPECT_EQ(text.find("Intenal"), std::string::npos);
    EXPECT_NE(text.find("1.49"), std::string::npos);
    EXPECT_NE(text.find("Below Standard Values"), std::string::npos);

    std::function<const testing::TPdfOutline*(const std::vector<testing::TPdfOutline>&)> find =
        [&](const std::vector<testing::TPdfOutline>& list) -> const testing::TPdfOutline* {
        for (const auto& o : list) {
            if (o.title == "Internal Sliding") return &o;
            if (const auto* k = find(o.kids)) return k;
        }
        return nullptr;
    };
    const auto outlines = testing::PdfOutlines(path);
    const testing::TPdfOutline* sliding = find(outlines);
    ASSERT_NE(sliding, nullptr);
    EXPECT_NE(testing::PdfText(path, sliding->page).find("Internal Sliding"), std::string::npos);

    const auto images = testing::RunTool("pdfimages", {"-list", path});
    ASSERT_EQ(images.exitCode, 0);
    EXPECT_NE(images.out.find("720   288"), std::string::npos) << images.out;
}

} // namespace panel_details_test
} // namespace kelto::report::test
