#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/exchange/dxf/dxf_fixture.h"
#include "tests/exchange/dxf/dxf_golden_fixture.h"

namespace kelto::test {
namespace dxf_ezdxf_test {

using TLayerCounts = std::map<std::string, int>;

// The strict loader and audit of an independent DXF library (Debian's
// /usr/bin/python3 with ezdxf), then what any reader relies on: R2000, the
// drawing unit, the sixteen layers in the table and every entity on one of
// them, unique handles over the whole file, and the entities per layer.
// Arguments: file, $INSUNITS, then LAYER=COUNT for every layer that has
// entities.
constexpr const char* kScript = R"(import sys
import ezdxf
path, insunits = sys.argv[1], int(sys.argv[2])
expected = {k: int(v) for k, v in (a.split('=') for a in sys.argv[3:])}
names = ['W-GRAD-FNSH', 'W-STN-FNSH', 'W-GRID-TYP1', 'W-GRID-TYP2', 'W-GRID-TYP3', 'W-SOIL-DVSN',
         'W-BLOK-OTLN', 'W-TEXT-TITL', 'W-TEXT-NOTE', 'W-WALL-TOP', 'W-WALL-BASE', 'W-WALL-CAPS',
         'W-WALL-PANELS', 'COURSES', 'MARKERS', 'W-WALL-ELEVATIONS']
doc = ezdxf.readfile(path)
auditor = doc.audit()
assert not auditor.has_errors, [e.message for e in auditor.errors]
assert doc.header['$ACADVER'] == 'AC1015', doc.header['$ACADVER']
assert doc.header['$INSUNITS'] == insunits, doc.header['$INSUNITS']
table = {l.dxf.name for l in doc.layers}
missing = [n for n in names if n not in table]
assert not missing, missing
counts = {}
for e in doc.modelspace():
    assert e.dxf.layer in names, e.dxf.layer
    counts[e.dxf.layer] = counts.get(e.dxf.layer, 0) + 1
assert counts == expected, (counts, expected)
with open(path, 'rb') as f:
    lines = f.read().decode('cp1252').split('\r\n')
handles = [lines[i + 1] for i in range(0, len(lines) - 1, 2) if lines[i].strip() in ('5', '105')]
assert len(handles) == len(set(handles)), 'a handle twice'
)";

class DxfEzdxfTest : public DxfGoldenFixture {
protected:
    void SetUp() override {
        DxfGoldenFixture::SetUp();
        if (!std::filesystem::exists("/usr/bin/python3") ||
            std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "python3 with ezdxf is not installed";
        std::ofstream(Script()) << kScript;
    }

    std::string Script() const { return Dir.Path() + "/check.py"; }

    void ExpectClean(const std::string& path, int insunits, const TLayerCounts& counts) {
        std::string command = "/usr/bin/python3 '" + Script() + "' '" + path + "' " + std::to_string(insunits);
        for (const auto& [layer, count] : counts)
            if (count > 0) command += " " + layer + "=" + std::to_string(count);
        EXPECT_EQ(std::system(command.c_str()), 0) << path;
    }

    TTempDir Dir;
};

TEST_F(DxfEzdxfTest, GoldenFilesLoadAndAuditClean) {
    // Counted from the drawing rules for the golden wall: 15 level ticks of
    // four entities from 4 m down to -3 m (23 from 12 ft to -10 ft), four
    // station ticks and the end (five in feet), and the four tables.
    TLayerCounts elevation = {
        {"W-STN-FNSH", 3},        {"W-GRAD-FNSH", 2}, {"W-WALL-CAPS", 1},
        {"W-WALL-TOP", 1},        {"W-WALL-BASE", 1}, {"W-WALL-PANELS", 4},
        {"COURSES", 6},           {"MARKERS", 2},     {"W-TEXT-NOTE", 2 + 1 + 4 + 1 + 7 + 12 + 1 + 3 + 3 + 1 + 3 + 6},
        {"W-GRID-TYP1", 3},       {"W-GRID-TYP2", 3}, {"W-TEXT-TITL", 1 + 3 + 15 * 4 + 4 * 2 + 2},
        {"W-WALL-ELEVATIONS", 4},
    };
    ExpectClean(GoldenPath("Golden-Elevation.dxf"), 6, elevation);
    elevation["W-TEXT-TITL"] = 1 + 3 + 23 * 4 + 5 * 2 + 2;
    ExpectClean(GoldenPath("Golden-Inches-Elevation.dxf"), 1, elevation);
    ExpectClean(GoldenPath("Golden-Sections.dxf"), 6,
                {{"W-GRAD-FNSH", 3 + 2},
                 {"W-SOIL-DVSN", 2 + 2},
                 {"W-BLOK-OTLN", 6},
                 {"W-GRID-TYP1", 4},
                 {"W-GRID-TYP2", 2},
                 {"W-TEXT-TITL", 2 * 6}});
}

TEST_F(DxfEzdxfTest, ALargeWallLoadsAndAuditsClean) {
    // The golden wall continued by 200 one-metre panels without layers, ten
    // to a group, and a marker whose name and note need the code page and
    // an escape.
    TMarker* m = Wall->AddMarker();
    m->SetName("M\xC3\xA9");
    m->SetOrigin(100);
    m->SetNote("first\r\nsecond \xCE\xA9");
    const int extra = 200;
    for (int i = 0; i < extra; ++i) AddPanel(7.5 + i, 8.5 + i)->SetGeoGroup(2 + i / 10);
    const int panels = 2 + extra;
    const int groups = 1 + extra / 10;
    Writer()->Execute(Dir.Path(), false);

    // 202 panels from 0 to 207.5 m, all 0.6 m high on 0: level ticks from
    // 4 m to -3 m, station ticks at 0, 2, ..., 206.
    // Two rows of the golden group; with automatic groups each new group
    // without layers still has its row.
    const int geogroupRows = 2 + (groups - 1);
    ExpectClean(
        Dir.Path() + "/North-Elevation.dxf", 6,
        {{"W-STN-FNSH", 3},
         {"W-GRAD-FNSH", 2 + (groups - 1)},
         {"W-WALL-CAPS", 1},
         {"W-WALL-TOP", 1},
         {"W-WALL-BASE", 1},
         {"W-WALL-PANELS", 2 * panels},
         {"COURSES", 3 * panels},
         {"MARKERS", 2 * 2},
         {"W-TEXT-NOTE", 3 * groups - 1 + 1 + 4 + 1 + 7 + 6 * panels + 1 + 3 + 3 * 2 + 1 + 3 + 3 * geogroupRows},
         {"W-GRID-TYP1", 3},
         {"W-GRID-TYP2", 3},
         {"W-TEXT-TITL", 1 + 3 + 15 * 4 + 104 * 2 + 2},
         {"W-WALL-ELEVATIONS", 2 * panels}});
    // Every panel a section; only the first two have layers and only the
    // first a slope with a flat after its crest.
    ExpectClean(Dir.Path() + "/North-Sections.dxf", 6,
                {{"W-GRAD-FNSH", 2 * panels + 1},
                 {"W-SOIL-DVSN", panels + 2},
                 {"W-BLOK-OTLN", 3 * panels},
                 {"W-GRID-TYP1", 4},
                 {"W-GRID-TYP2", 2},
                 {"W-TEXT-TITL", 6 * panels}});
}

} // namespace dxf_ezdxf_test
} // namespace kelto::test
