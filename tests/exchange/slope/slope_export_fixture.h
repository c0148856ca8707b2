/*
 * Prepares the project behind the slope exports. It registers a single NCMA3 engine in a manager
 * that the global GEngineManager points to, opens a project with Std, fills in the project
 * details, and builds the North/West wall with a facing unit and two products. A test then calls
 * one of SlopedPanel, PlainPanel or ConcretePanel to add the panel it exports. It compares the
 * output with Expected, which reads a worked file from the test source folder. TearDown clears the
 * global engine pointer and resets the unit flag that tests may switch.
 */
#pragma once
// A project under the NCMA standard with the panels that
// reference/slope_reference.py writes out: the expected files there were
// worked out by that script from the file layouts and the NCMA strength
// formulas, never from this program's output.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "analysis/analysis_engine_manager.h"
#include "analysis/ncma/ncma3.h"
#include "domain/project/layer.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"
#include "tests/domain/project/project_fixture.h"
#include "tests/support/temp_home.h"

namespace kelto::test {

class SlopeExportFixture : public TProjectFixture {
protected:
    void SetUp() override {
        TProjectFixture::SetUp();
        // Set explicitly because the metric worked files depend on it. Imperial tests switch it on
        // themselves after building the panel.
        ImperialUnits = false;
        // The table maps NCMA3 to a factory that makes a new analysis. GEngineManager is a raw
        // pointer into Engines and is valid only while Engines lives.
        Engines = std::make_unique<TAnalysisEngineManager>(
            TEngineTable{{"NCMA3", [] { return std::make_unique<TNCMA3Analysis>(); }}});
        GEngineManager = Engines.get();
        OpenProject(Std);
        Project->SetNumber(1234);
        // The client mixes a character that Windows-1252 can encode with one it cannot. The
        // comments mix CR LF and LF breaks. The file tests check how both come out in the encoded
        // bytes.
        Project->SetClient("M\xC3\xBCller \xCE\xA9 Bau");
        Project->SetSite("Riverside");
        Project->SetDesigner("J. Smith");
        Project->SetComments("First line\r\nsecond line\nthird line");
        // The wall title, slash included, reappears in the ReSSA station line.
        Wall = Project->ActiveRevision()->AddWall("North/West");
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetUnitType(2);
        unit->SetHeight(0.2);
        unit->SetWidth(0.45);
        unit->SetDepth(0.3);
        unit->SetMass(59.4);
        unit->SetBatter(6.0);
        Wall->SetWallSRWUnit(std::move(unit));
        Wall->SetCopingInHeight(true);
        Wall->SetSeismicPeakAccel(0.15);
        // Arguments follow AddProduct's order: Tult, creep, durability, install damage, sliding,
        // pullout, alpha correction, minimum, middle and maximum connection capacity, then the two
        // loads.
        GridA = AddProduct("Grid A", 40.0, 1.6, 1.1, 1.05, 0.8, 0.85, 0.8, 5.0, 8.0, 12.0, 10.0, 20.0);
        GridB = AddProduct("Grid B", 60.0, 1.5, 1.15, 1.1, 0.75, 0.9, 1.0, 6.0, 9.0, 14.0, 8.0, 16.0);
    }

    void TearDown() override {
        // Cleared before the base teardown so the global does not keep pointing at the manager the
        // fixture releases with Engines.
        GEngineManager = nullptr;
        ImperialUnits = false;
        TProjectFixture::TearDown();
    }

    TWallReinforcement* AddProduct(const char* name, double tult, double creep, double dur, double id, double slide,
                                   double pull, double alpha, double cmin, double cmid, double cmax, double ip1,
                                   double ip2) {
        // Adds a product to the wall and sets each strength, reduction, interaction and connection
        // value in parameter order.
        TWallReinforcement* wr = Wall->AddReinforcement();
        wr->SetName(name);
        wr->SetTult(tult);
        wr->SetCreep(creep);
        wr->SetDurability(dur);
        wr->SetInstallDamage(id);
        wr->SetSlidingCoeff(slide);
        wr->SetPulloutCoeff(pull);
        wr->SetaaAlphaCorrection(alpha);
        wr->SetMinConnectCapacity(cmin);
        wr->SetConnectCapacity(cmid);
        wr->SetMaxConnectCapacity(cmax);
        wr->SetLoadIP1(ip1);
        wr->SetLoadIP2(ip2);
        return wr;
    }

    TLayer* AddLayer(TWallPanel& p, double elevation, double width, TWallReinforcement* wr) {
        TLayer* layer = p.AddLayer();
        layer->SetElevation(elevation);
        layer->SetWidth(width);
        layer->SetWallReinforcement(wr);
        return layer;
    }

    // The script's SLOPED panel.
    TWallPanel& SlopedPanel() {
        // Station toe input and bench width are wall settings, so this call changes the wall for
        // any panel added later too.
        Wall->SetUseStationToeInput(true);
        Wall->SetBenchWidth(0.25);
        TWallPanel& p = *Wall->AddPanel();
        p.SetLeftSide(12.5);
        p.SetRightSide(18.5);
        p.SetBottom(100.0);
        p.SetTop(103.0);
        p.SetBottomLeftBase(100.4);
        p.SetBottomRightBase(100.6);
        p.SetUpperSlopeAngle(20.0);
        p.SetUpperSlopeCrest(1.0);
        p.SetToeElev(99.2);
        p.SetToeOfs(0.5);
        p.SetDeadLoad(5.0);
        p.SetDeadOffset(0.5);
        // Layer 1 uses Grid A and layer 2 uses Grid B. The refusal and non-finite tests rely on
        // this order when they spoil layer 2 or Grid B.
        AddLayer(p, 0.4, 2.2, GridA);
        AddLayer(p, 1.6, 2.0, GridB);
        return p;
    }

    // The script's PLAIN panel: no layers, no concrete, level, no toe input.
    TWallPanel& PlainPanel() {
        // The title W appears in the paths used by the plain and concrete tests.
        Wall->SetTitle("W");
        TWallPanel& p = *Wall->AddPanel();
        p.SetLeftSide(12.5);
        p.SetRightSide(18.5);
        p.SetBottom(100.0);
        p.SetTop(103.0);
        p.SetBottomLeftBase(100.4);
        p.SetBottomRightBase(100.6);
        p.SetToeElev(99.2);
        p.SetDeadLoad(5.0);
        return p;
    }

    // The script's CONCRETE panel: PLAIN with concrete, seismic and a slope.
    TWallPanel& ConcretePanel() {
        TWallPanel& p = PlainPanel();
        p.SetUseConcreteRein(true);
        p.SetConcreteDepth(0.6);
        p.SetConcreteUnitWeight(23.0);
        p.SetUpperSlopeAngle(15.0);
        p.SetUpperSlopeCrest(2.0);
        // Seismic is switched on here, and its acceleration replaces the 0.15 set in SetUp.
        Wall->SetIncludeSeismic(true);
        Wall->SetSeismicPeakAccel(0.3);
        return p;
    }

    // A missing file fails the test and yields an empty string, so the comparison that follows
    // fails as well.
    static std::string Expected(const std::string& name) {
        // From the build's own record of the source folder: __FILE__ may be
        // relative when a compiler cache rewrites paths.
        const auto path = std::filesystem::path(KELTO_EXCHANGE_TEST_DIR) / "slope" / "reference" / name;
        std::ifstream in(path, std::ios::binary);
        EXPECT_TRUE(in) << path;
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Reads a whole file as bytes. A missing file gives an empty string without failing.
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

public:
    // Open to the refusal table, which spoils them.
    std::unique_ptr<TAnalysisEngineManager> Engines;
    // Set in SetUp. The panel builders and the refusal lambdas reach the wall through it.
    TWall* Wall = nullptr;
    // The two products SetUp adds, kept so tests can change them after the panels exist.
    TWallReinforcement* GridA = nullptr;
    TWallReinforcement* GridB = nullptr;
};

} // namespace kelto::test
