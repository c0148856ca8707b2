/*
 * Builds the DXF tests' wall on a project opened through TProjectFixture and gives the tests
 * helpers to change it. Writer, Elevation and Sections make a new writer on each call, so edits
 * made to Wall between calls show in the next drawing. DxfEntities turns that drawing into parsed
 * entities. TTempDir gives each test a scratch folder that is deleted afterwards. ImperialUnits is
 * reset both in SetUp and in TearDown, so a test that switches it cannot affect the next test.
 */
#pragma once
// A small metric wall for the DXF drawings: two panels of three 0.2 m
// block courses from station 0 to 7.5, bottom 0, top 0.6, one product
// layer at 0.2 on each, no batter, no coping.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include <stdlib.h>

#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/revision.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"
#include "exchange/dxf/vorn_dxf.h"
#include "tests/domain/project/project_fixture.h"
#include "tests/exchange/dxf/dxf_reader.h"
#include "tests/support/temp_home.h"

namespace kelto::test {

// A fresh folder under the system's temporary folder, removed at the end.
class TTempDir {
public:
    TTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelto-dxf-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX inside the string's own buffer, so pattern holds
        // the real folder name afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        FPath = pattern;
    }
    ~TTempDir() {
        // The error_code overload keeps the destructor from throwing, and a folder that cannot be
        // removed is left behind without notice.
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    // No copies, so two objects can never remove the same folder.
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

class DxfFixture : public TProjectFixture {
protected:
    void SetUp() override {
        TProjectFixture::SetUp();
        ImperialUnits = false;
        OpenProject(Std);
        Wall = Project->ActiveRevision()->AddWall("North");
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetUnitType(0);
        unit->SetHeight(0.2);
        unit->SetShortHeight(0.1);
        unit->SetWidth(0.5);
        // The depth of 0.3 counts three times in the width of each section.
        unit->SetDepth(0.3);
        Wall->SetWallSRWUnit(std::move(unit));
        Wall->SetCopingInHeight(true);
        Wall->SetBaseWidth(0.15);
        // The base thickness of 0.15 puts the section's lower level label at -0.15.
        Wall->SetBaseThickness(0.15);
        GridA = AddProduct("GA", "Grid A");
        AddPanel(0, 4);
        AddPanel(4, 7.5);
        AddLayer(*Wall->WallPanels()[0], 1, 0.2, 2.0, GridA);
        AddLayer(*Wall->WallPanels()[1], 1, 0.2, 2.0, GridA);
    }

    void TearDown() override {
        ImperialUnits = false;
        TProjectFixture::TearDown();
    }

    TWallReinforcement* AddProduct(const std::string& code, const std::string& name) {
        TWallReinforcement* wr = Wall->AddReinforcement();
        wr->SetCode(code);
        wr->SetName(name);
        return wr;
    }

    // Every panel is built from elevation 0 with three courses.
    TWallPanel* AddPanel(double left, double right, double top = 0.6) {
        TWallPanel* p = Wall->AddPanel();
        p->SetLeftSide(left);
        p->SetRightSide(right);
        p->SetBottom(0);
        p->SetTop(top);
        p->SetTotalCourses(3);
        return p;
    }

public:
    // Static and public so that other fixtures can add layers to any panel.
    static TLayer* AddLayer(TWallPanel& p, int course, double elevation, double width, TWallReinforcement* wr) {
        TLayer* layer = p.AddLayer();
        layer->SetCourse(course);
        layer->SetElevation(elevation);
        layer->SetWidth(width);
        layer->SetWallReinforcement(wr);
        return layer;
    }

    // A writer for the wall with the dialog's defaults: size 2.0 mm at 1:50.
    std::unique_ptr<TVornDXF> Writer(TPanelSelection panels = TPanelSelection().set()) {
        auto w = std::make_unique<TVornDXF>();
        w->SetTemplateFolder(TemplateFolder());
        w->SetNumberFormat(TNumberFormat{".", ","});
        w->SetPanels(Wall, panels);
        // The text height and the last scale argument change with units: 2.0 and 4 in metres, 0.07
        // and 6 in feet.
        w->SetTextHeight(ImperialUnits ? 0.07 : 2.0);
        w->SetElevationScale(true, 1, 1, ImperialUnits ? 6 : 4);
        w->SetSectionScale(true, ImperialUnits ? 6 : 4);
        return w;
    }

    std::vector<TDxfEntity> Elevation() { return DxfEntities(Writer()->BuildElevation()); }
    std::vector<TDxfEntity> Sections(TPanelSelection panels = TPanelSelection().set()) {
        return DxfEntities(Writer(panels)->BuildSections());
    }

    // The templates folder is found relative to the test folder; lexically_normal removes the ".."
    // steps without looking at the disk.
    static std::string TemplateFolder() {
        return (std::filesystem::path(KELTO_EXCHANGE_TEST_DIR) / ".." / ".." / "exchange" / "dxf" / "templates")
            .lexically_normal()
            .string();
    }

    static std::string ReadBytes(const std::string& path) {
        // The file is read in binary, so its CRLF line ends stay as written.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

public:
    TWall* Wall = nullptr;
    TWallReinforcement* GridA = nullptr;
};

} // namespace kelto::test
