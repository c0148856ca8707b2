#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/exchange/dxf/dxf_fixture.h"

namespace kelto::test {
namespace {

// The strict loader and audit of an independent DXF library (Debian's
// /usr/bin/python3 with ezdxf): both files load, audit clean, keep R2000 and
// put every entity on a defined layer.
constexpr const char* kScript = R"(import sys
import ezdxf
for path in sys.argv[2:]:
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    assert not auditor.has_errors, [e.message for e in auditor.errors]
    assert doc.header['$ACADVER'] == 'AC1015'
    assert doc.header['$INSUNITS'] == int(sys.argv[1])
    layers = {l.dxf.name for l in doc.layers}
    handles = set()
    for e in doc.modelspace():
        assert e.dxf.layer in layers, e.dxf.layer
        assert e.dxf.handle not in handles
        handles.add(e.dxf.handle)
)";

class DxfEzdxfTest : public DxfFixture {};

TEST_F(DxfEzdxfTest, EzdxfLoadsAndAuditsBothFilesClean)
{
    if (!std::filesystem::exists("/usr/bin/python3") ||
        std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 with ezdxf is not installed";
    TTempDir dir;
    TMarker* m = Wall->AddMarker();
    m->SetName("M\xC3\xA9");
    m->SetOrigin(2.5);
    m->SetNote("first\r\nsecond \xCE\xA9");
    Wall->WallPanels()[1]->SetGeoGroup(1);
    for (int i = 0; i < 40; ++i)
        AddPanel(7.5 + i, 8.5 + i, 0.6 + 0.2 * (i % 4))->SetGeoGroup(2 + i / 10);
    Writer()->Execute(dir.Path(), false);
    const std::string script = dir.Path() + "/check.py";
    std::ofstream(script) << kScript;
    const std::string command = "/usr/bin/python3 " + script + " 6 '" + dir.Path() + "/North-Elevation.dxf' '" +
                                dir.Path() + "/North-Sections.dxf'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

} // namespace
} // namespace kelto::test
