// Compound-stability circles in the stability and cross-section drawings,
// from the results of a real search: each circle is three steps (a move with
// a clear pen, the arc, the line to the ground), and its centre and radius
// are re-derived here from the result through the search's own geometry.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "domain/catalogue/criteria.h"
#include "domain/project/calc_detail.h"
#include "domain/project/stability_result.h"
#include "domain/project/station.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_srw_unit.h"
#include "engines/stability/ics.h"
#include "analysis/aashto/aashto2010.h"
#include "analysis/as4678/as4678_analysis.h"
#include "analysis/bs8006/bs8006_analysis.h"
#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "report/drawing/cross_section_drawing.h"
#include "report/drawing/draw_colors.h"
#include "report/drawing/panel_drawing.h"
#include "report/drawing/recording_canvas.h"
#include "report/drawing/render_drawing.h"
#include "report/drawing/stability_drawing.h"
#include "tests/engines/stability/stability_fixture.h"

namespace kelto::test {
namespace circle_drawing_test {

using namespace kelto::report;

// Runs one real compound-stability search in SetUp and keeps its static results, so each test can
// re-derive the expected circles from those results and compare them with what a drawing records.
class CircleDrawingTest : public TStabilitySearchFixture {
protected:
    void SetUp() override {
        TStabilitySearchFixture::SetUp();
        // The search runs once here, before any test draws, so every drawing in a test reads the
        // same recorded results.
        ICS = Manager->ICS();
        Wall->SetICSRadiusPoints(3);
        Panel = &ReinforcedPanel(4.0);
        Panel->SetTotalCourses(15);
        Panel->SetICSEntryPoints(3);
        Panel->SetWedges(5);
        Panel->SetSearchLimit(9);
        Panel->SetShearPercent(100);
        ICS->ExecuteICS(*Panel);
        // Only results whose criteria term is "FSics" are kept; a result without wall criteria or
        // criteria is skipped rather than dereferenced.
        for (const auto& r : Panel->StabilityResults())
            if (r->WallCriteria() && r->WallCriteria()->Criteria() && r->WallCriteria()->Criteria()->Term() == "FSics")
                Static.push_back(r.get());
    }

    // Expected coordinates are metres times 100 rounded by this, e.g. 1.234 m gives 123; nearbyint
    // under the default mode rounds halves to even, so 2.5 gives 2.
    static int R(double v) { return static_cast<int>(std::nearbyint(v)); }

    TICS* ICS = nullptr;
    TWallPanel* Panel = nullptr;
    // Non-owning pointers into the panel's results, valid while the panel keeps them.
    std::vector<TStabilityResult*> Static;
};

TEST_F(CircleDrawingTest, StabilityDrawingCirclesFromTheRecordedResults) {
    ASSERT_FALSE(Static.empty());
    TRecordingCanvas canvas;
    TStabilityDrawing drawing(Manager.get());
    drawing.SetCanvas(&canvas);
    drawing.IncludeICS = true;
    drawing.SetPanel(Panel);
    drawing.Draw();
    const auto arcs = canvas.Of(TDrawOp::Arc);
    // Each circle records two Arc operations, the clear-pen move and the drawn arc, so the count
    // is twice the number of results; the line to the ground is not an Arc.
    ASSERT_EQ(arcs.size(), 2 * Static.size());

    const TWallSRWUnit& unit = *Wall->WallSRWUnit();
    // Horizontal origin of the circles: unit depth plus base width in centimetres, shifted by the
    // drawing's left margin.
    const int xf = R((unit.Depth() + Wall->BaseWidth()) * 100) + drawing.WLeftMargin();
    // Re-derives the search geometry from wall and panel so the recorded radius, entry and exit
    // indices can be fed back into the circle functions.
    ICS->Initialize(*Wall, *Panel);
    for (std::size_t i = 0; i < Static.size(); ++i) {
        SCOPED_TRACE(i);
        const TStabilityResult& res = *Static[i];
        const int rp = res.RadiusPoint(), ep = res.EntryPoint(), crs = res.ExitPoint();
        // The search's angles are radians, the arc's degrees.
        const double c = ICS->AngleCenter(rp, ep, crs) * 180 / M_PI;
        const double a = ICS->AlphaCircle(rp, ep, crs) * 180 / M_PI;
        const int cx = R(ICS->XCircle(rp, ep, crs) * 100) + xf;
        // Each part is rounded on its own before summing, so the expectation matches only when the
        // same pieces are rounded separately.
        const int cy = R(ICS->YCircle(rp, ep, crs) * 100) + R(Wall->BaseThickness() * 100) + drawing.WBottom();
        const int r = R(ICS->RadiusCircle(rp, ep, crs) * 100);
        const TDrawRecord& move = arcs[2 * i];
        const TDrawRecord& arc = arcs[2 * i + 1];
        EXPECT_EQ(move.pen.style, TPenStyle::Clear);
        EXPECT_EQ(move.sweep, 0);
        EXPECT_EQ(arc.pen.style, TPenStyle::Solid);
        // A passing circle is green, a failing one red.
        EXPECT_EQ(arc.pen.color, res.Pass() ? clGreen : clRed);
        for (const TDrawRecord* rec : {&move, &arc}) {
            EXPECT_EQ(rec->centre.X, cx);
            EXPECT_EQ(rec->centre.Y, cy);
            EXPECT_EQ(rec->radius, r);
            // Both records share the start angle, e.g. a centre angle of 30 degrees gives -300.
            EXPECT_DOUBLE_EQ(rec->start, -(270 + c));
        }
        // The sweep is cut at 90 - c: with a = 70 and c = 30 it is -60, with a = 40 it is -40.
        EXPECT_DOUBLE_EQ(arc.sweep, -std::min(a, 90 - c));
    }

    // Seismic: only seismic circles, and this static search recorded none.
    drawing.ICSSeismic = true;
    // Cleared so only the second draw's records are counted.
    canvas.Clear();
    drawing.Draw();
    EXPECT_TRUE(canvas.Of(TDrawOp::Arc).empty());
}

TEST_F(CircleDrawingTest, CrossSectionCirclesOnlyWhenIncluded) {
    ASSERT_FALSE(Static.empty());
    TRecordingCanvas canvas;
    TCrossSectionDrawing drawing(Manager.get());
    drawing.SetCanvas(&canvas);
    drawing.SetPanel(Panel);
    drawing.Draw();
    // Without IncludeICS the cross section draws no circles at all.
    EXPECT_TRUE(canvas.Of(TDrawOp::Arc).empty());

    drawing.IncludeICS = true;
    canvas.Clear();
    drawing.Draw();
    const auto arcs = canvas.Of(TDrawOp::Arc);
    ASSERT_EQ(arcs.size(), 2 * Static.size());
    const TWallSRWUnit& unit = *Wall->WallSRWUnit();
    ICS->Initialize(*Wall, *Panel);
    const TStabilityResult& res = *Static[0];
    const int rp = res.RadiusPoint(), ep = res.EntryPoint(), crs = res.ExitPoint();
    // Only the first circle is checked; arcs[1] is its arc after the move, and the horizontal
    // offset here is a fixed 60 rather than a margin.
    EXPECT_EQ(arcs[1].centre.X, R((Wall->BaseWidth() + unit.Depth() + ICS->XCircle(rp, ep, crs)) * 100) + 60);
    EXPECT_EQ(arcs[1].radius, R(ICS->RadiusCircle(rp, ep, crs) * 100));
    // Unlike the stability drawing's -(270 + c), the start is 90 - c; for c = 30 that is 60
    // against -300, the same direction modulo 360.
    EXPECT_DOUBLE_EQ(arcs[1].start, 90 - ICS->AngleCenter(rp, ep, crs) * 180 / M_PI);
    EXPECT_DOUBLE_EQ(arcs[1].sweep, -std::min(ICS->AlphaCircle(rp, ep, crs) * 180 / M_PI,
                                              90 - ICS->AngleCenter(rp, ep, crs) * 180 / M_PI));
}

// Under the NCMA engine the failure plane is the detail of equation 88; the
// detail's degrees become the legend's "Alpha", and a panel without one
// shows none (no value carries over from the panel drawn before).
TEST_F(CircleDrawingTest, FailurePlaneByEngineClassAndNoStaleAlpha) {
    // Equations 1 and 110 get 30 degrees and 88 gets 55, so only the 88 value can explain a
    // 55-degree result.
    for (int eq : {1, 110, 88}) {
        auto detail = std::make_unique<TCalcDetail>(Panel);
        detail->SetEqNumber(eq);
        detail->SetValue(eq == 88 ? 55.0 : 30.0);
        Panel->CalcDetails().push_back(std::move(detail));
    }
    TRecordingCanvas canvas;
    TCrossSectionDrawing drawing(Manager.get());
    drawing.SetCanvas(&canvas);
    drawing.SetPanel(Panel);
    drawing.Draw();
    // Alpha is held in radians: 55 degrees is about 0.96.
    EXPECT_DOUBLE_EQ(drawing.Alpha(), 55.0 * M_PI / 180.0);
    int purple = 0;
    // The failure plane is recognised as a purple line of width 6, and exactly one must be drawn.
    for (const auto& r : canvas.Of(TDrawOp::Line)) purple += r.pen.color == clPurple && r.pen.width == 6 ? 1 : 0;
    EXPECT_EQ(purple, 1);
    bool alphaLine = false;
    // The legend shows the angle in degrees to two decimals, followed by a degree sign.
    for (const auto& r : canvas.Of(TDrawOp::Text)) alphaLine |= r.text == "Alpha: 55.00\u00B0";
    EXPECT_TRUE(alphaLine);

    TWallPanel& other = ReinforcedPanel(3.0);
    drawing.SetPanel(&other);
    canvas.Clear();
    drawing.Draw();
    // The second panel has no details, so an Alpha still at 55 degrees would mean the value
    // carried over.
    EXPECT_EQ(drawing.Alpha(), 0);
    // rfind with position 0 returns 0 only for a text that starts with "Alpha", so no legend line
    // may begin with it.
    for (const auto& r : canvas.Of(TDrawOp::Text)) EXPECT_NE(r.text.rfind("Alpha", 0), 0u);
}

// The engine of the project's standard picks the failure plane: equation 88
// under NCMA, 1 under BS 8006, 110 under AASHTO and none under AS 4678. The
// panel holds all three, at 55, 30 and 40 degrees; the purple line leaves
// the back of the unit at the pad top at that angle.
TEST_F(CircleDrawingTest, FailurePlaneEquationOfEachEngine) {
    const std::pair<int, double> details[] = {{88, 55.0}, {1, 30.0}, {110, 40.0}};
    for (const auto& [eq, deg] : details) {
        auto detail = std::make_unique<TCalcDetail>(Panel);
        detail->SetEqNumber(eq);
        detail->SetValue(deg);
        Panel->CalcDetails().push_back(std::move(detail));
    }
    struct TCase {
        const char* code;
        double degrees; // 0: no failure plane
    };
    const TCase cases[] = {{"NCMA3", 55.0}, {"BS8006", 30.0}, {"AASHTO", 40.0}, {"AS4678", 0.0}};
    auto manager = MakeEngineManager();
    TStandard* const own = Project->Standard();
    // Keeps each standard alive while the project holds only its raw pointer.
    std::vector<std::shared_ptr<TStandard>> standards;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Only its code matters here: it names the engine.
        auto standard = standards.emplace_back(std::make_shared<TStandard>());
        standard->SetCode(c.code);
        Project->SetStandard(standard.get());
        TRecordingCanvas canvas;
        TCrossSectionDrawing drawing(manager.get());
        drawing.SetCanvas(&canvas);
        drawing.SetPanel(Panel);
        drawing.Draw();
        EXPECT_DOUBLE_EQ(drawing.Alpha(), c.degrees * M_PI / 180.0);
        std::vector<TDrawRecord> planes;
        for (const auto& r : canvas.Of(TDrawOp::Line))
            if (r.pen.color == clPurple && r.pen.width == 6) planes.push_back(r);
        // AS 4678 has degrees 0, so no purple line is expected and the loop moves on.
        ASSERT_EQ(planes.size(), c.degrees > 0 ? 1u : 0u);
        if (planes.empty()) continue;
        const TWallSRWUnit& unit = *Wall->WallSRWUnit();
        // The plane starts at the back of the unit, unit depth plus base width in centimetres, at
        // the same 60 offset as the circles.
        EXPECT_EQ(planes[0].pts[0].X, R((Wall->BaseWidth() + unit.Depth()) * 100) + 60);
        const double dx = planes[0].pts[1].X - planes[0].pts[0].X;
        const double dy = planes[0].pts[1].Y - planes[0].pts[0].Y;
        // The endpoints are rounded integers, so the measured angle is allowed half a degree of
        // error.
        EXPECT_NEAR(std::atan2(dy, dx) * 180 / M_PI, c.degrees, 0.5);
    }
    // Restores the project's own standard before the vector is destroyed, so the project is not
    // left pointing at a freed standard.
    Project->SetStandard(own);
}

// Every drawing renders at report size (body width x 96 by 288 pixels) to a
// picture that is not blank.
TEST_F(CircleDrawingTest, ReportPicturesHaveTheirSizeAndInk) {
    // Returns true at the first pixel that is not pure white.
    const auto inked = [](const QImage& img) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != qRgb(255, 255, 255)) return true;
        return false;
    };
    // Adds two stations, one at origin 0 with top 4 and one at the panel's right side with top 3,
    // both at the panel's bottom.
    for (const auto& [origin, top] : {std::pair{0.0, 4.0}, std::pair{Panel->RightSide(), 3.0}}) {
        TStation* st = Wall->AddStation();
        st->SetOrigin(origin);
        st->SetTop(top);
        st->SetBottom(Panel->Bottom());
    }
    TPanelDrawing elevation;
    elevation.SetWall(Wall);
    TCrossSectionDrawing section(Manager.get());
    section.IncludeICS = true;
    section.SetPanel(Panel);
    TStabilityDrawing stability(Manager.get());
    stability.IncludeICS = true;
    stability.SetPanel(Panel);
    // 720 by 288 is 7.5 by 3 times 96 pixels. The elevation fits both ways and the other two fit
    // by height.
    const std::pair<const char*, QImage> pictures[] = {
        {"elevation", RenderDrawing(elevation, TVirtualFit::fitBoth, 720, 288)},
        {"section", RenderDrawing(section, TVirtualFit::fitHeight, 720, 288)},
        {"stability", RenderDrawing(stability, TVirtualFit::fitHeight, 720, 288)},
    };
    for (const auto& [name, img] : pictures) {
        SCOPED_TRACE(name);
        // The picture must have the requested size whatever the fit mode.
        EXPECT_EQ(img.size(), QSize(720, 288));
        EXPECT_TRUE(inked(img));
    }
}

} // namespace circle_drawing_test
} // namespace kelto::test
