#pragma once
// The golden wall: the small metric wall of the DXF fixture with a second
// product, both panels in one group, three stations, a marker with a
// two-line note, an embedded base under the second panel and a 45 degree
// slope with a 0.5 m crest above the first.

#include <filesystem>
#include <string>

#include "domain/project/marker.h"
#include "domain/project/station.h"
#include "tests/exchange/dxf/dxf_fixture.h"

namespace kelto::test {

class DxfGoldenFixture : public DxfFixture {
protected:
    void SetUp() override {
        DxfFixture::SetUp();
        Wall->SetAutoGroup(true);
        TWallReinforcement* gridB = AddProduct("GB", "Grid B");
        TWallPanel& p1 = *Wall->WallPanels()[0];
        TWallPanel& p2 = *Wall->WallPanels()[1];
        AddLayer(p2, 2, 0.4, 2.5, gridB);
        p1.SetGeoGroup(1);
        p2.SetGeoGroup(1);
        p1.SetUpperSlopeAngle(45);
        p1.SetUpperSlopeCrest(0.5);
        p2.SetBottomLeftBase(0.1);
        p2.SetBottomRightBase(0.3);
        for (const auto& [origin, top, bottom] : {std::tuple{0.0, 0.6, 0.0}, {4.0, 0.7, -0.1}, {7.5, 0.6, 0.0}}) {
            TStation* st = Wall->AddStation();
            st->SetOrigin(origin);
            st->SetTop(top);
            st->SetBottom(bottom);
        }
        TMarker* m = Wall->AddMarker();
        m->SetName("M1");
        m->SetOrigin(2.5);
        m->SetNote("Drain outlet\nsee detail 4");
    }

    static std::string GoldenPath(const std::string& name) {
        return (std::filesystem::path(KELTO_EXCHANGE_TEST_DIR) / "dxf" / "golden" / name).string();
    }
};

} // namespace kelto::test
