/*
 * Exercises TTemplateManager, which stores a project's methodology, units setting, seismic flag,
 * facing unit and reinforcement products as a named template row, and later parses it back or
 * applies it to a project's walls. The fixture fills the global catalogue with two units and three
 * grids and opens a project. It then builds one wall whose unit and reinforcements are copies of
 * catalogue entries, with one panel whose layer refers to the first reinforcement. Each test saves
 * through a fresh manager and reloads the stored rows to check the item mask, name matching,
 * parsing, selective applying and refusals.
 */
#include "exchange/templates/project_templates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/project/layer.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"
#include "tests/domain/project/project_fixture.h"

namespace kelto {
namespace project_templates_test {

using TM = TTemplateManager;

class TTemplateManagerTest : public test::TProjectFixture {
protected:
    void SetUp() override {
        TProjectFixture::SetUp();
        for (const char* name : {"Block A", "Block B"}) {
            auto unit = std::make_unique<TSRWUnit>();
            unit->SetSupplier("Acme");
            unit->SetName(name);
            unit->SetHeight(0.2);
            unit->Save();
            Scope.Data.SRWUnits().Add(std::move(unit));
        }
        for (const char* name : {"Grid 1", "Grid 2", "Grid 3"}) {
            auto rein = std::make_unique<TReinforcement>();
            rein->SetSupplier("Grids");
            rein->SetName(name);
            rein->SetCode(name);
            rein->Save();
            Scope.Data.Reinforcements().Add(std::move(rein));
        }
        OpenProject(Std);
        Wall = Project->ActiveRevision()->AddWall("North");
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->CopyFrom(*Scope.Data.SRWUnits()[0]);
        Wall->SetWallSRWUnit(std::move(unit));
        // Every wall reinforcement is a copy of a catalogue entry, so the saved template can name
        // all three products.
        for (const auto& r : Scope.Data.Reinforcements()) Wall->AddReinforcement()->CopyFrom(*r);
        Wall->SetIncludeSeismic(true);
        Project->SetImperial(true);
        Wall->Save();
        Wall->SaveReinforcements();
        TWallPanel* panel = Wall->AddPanel();
        panel->SetTop(1);
        TLayer* layer = panel->AddLayer();
        layer->SetCourse(1);
        layer->SetWallReinforcement(Wall->WallReinforcements()[0]);
        Wall->SavePanels();
    }

    TWall* Wall = nullptr;
};

TEST_F(TTemplateManagerTest, SavedRowHoldsEveryItemInAWellFormedText) {
    TM().SaveTemplate("Standard wall", *Project);
    TProjectTemplateList rows;
    TProjectTemplate::LoadList(rows);
    ASSERT_EQ(rows.size(), 1u);
    // 31 sets five mask bits, one per stored item, since a plain save keeps every item.
    EXPECT_EQ(rows[0]->ItemMask(), 31);
    // The stored text goes to a file under HOME and is handed to xmllint; exit status 0 means it
    // parsed as well-formed XML.
    const std::string path = std::string(std::getenv("HOME")) + "/t.xml";
    std::ofstream(path) << rows[0]->Template();
    EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
    // The lookup ignores case: the row was saved as 'Standard wall'.
    const TM::TTemplateRecord rec = TM().ParseTemplate("standard WALL");
    EXPECT_EQ(rec.MethodologyID, Std->OID());
    EXPECT_TRUE(rec.Imperial);
    EXPECT_TRUE(rec.Seismic);
    EXPECT_EQ(rec.WallUnitID, Scope.Data.SRWUnits()[0]->OID());
    ASSERT_EQ(rec.Reinforcements.size(), 3u);
    // The products keep the order the wall held them in, so the third entry is the third catalogue
    // grid.
    EXPECT_EQ(rec.Reinforcements[2], Scope.Data.Reinforcements()[2]->OID());
}

TEST_F(TTemplateManagerTest, ANameDifferingOnlyInCaseReplacesTheTemplate) {
    TM().SaveTemplate("Standard", *Project);
    Wall->SetIncludeSeismic(false);
    // Saving under a name that differs only in case overwrites the existing row. The first
    // spelling is kept and the new seismic value is stored.
    TM().SaveTemplate("STANDARD", *Project);
    TProjectTemplateList rows;
    TProjectTemplate::LoadList(rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->Name(), "Standard");
    EXPECT_FALSE(TM().ParseTemplate("Standard").Seismic);
}

TEST_F(TTemplateManagerTest, ParseFollowsTheStoredMask) {
    TM().SaveTemplate("T", *Project);
    TProjectTemplateList rows;
    TProjectTemplate::LoadList(rows);
    // The mask leaves out bit 4. Without the facing unit, parsing drops the products as well,
    // while the seismic flag is still read.
    rows[0]->SetItemMask(1 | 2 | 8 | 16); // no facing unit: no products either
    rows[0]->Save();
    const TM::TTemplateRecord rec = TM().ParseTemplate("T");
    EXPECT_TRUE(rec.WallUnitID.empty());
    EXPECT_TRUE(rec.Reinforcements.empty());
    EXPECT_TRUE(rec.Seismic);
    try {
        // An unknown name raises std::runtime_error with the name quoted in the message.
        TM().ParseTemplate("X");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No template named 'X' can be found");
    }
}

TEST_F(TTemplateManagerTest, ApplyTakesOnlyTheChosenItems) {
    TM().SaveTemplate("T", *Project);
    // A second wall with one panel and one layer receives the template. Its layer count falls from
    // 1 to 0 only in the case that applies all items, and that is how the test sees whether the
    // products were applied.
    TWall* fresh = Project->ActiveRevision()->AddWall("South");
    TWallPanel* panel = fresh->AddPanel();
    panel->AddLayer()->SetCourse(1);
    struct TCase {
        TM::TTemplateItems Items;
        std::size_t Reins;
        std::size_t Layers;
        bool Seismic;
    };
    // Without the facing unit neither products nor the seismic flag apply.
    for (const TCase& c :
         {TCase{TM::Bit(TM::Reinforcement) | TM::Bit(TM::Seismic), 0, 1, false},
          TCase{TM::Bit(TM::WallUnit) | TM::Bit(TM::Seismic), 0, 1, true}, TCase{TM::AllItems, 3, 0, true}}) {
        // The cases run in order on the same wall, so each sees what the previous one applied. The
        // unit and products checked after the loop come from the last, full case.
        TM mgr;
        mgr.SetItems(c.Items);
        mgr.ApplyTemplate("T", *Project);
        EXPECT_EQ(fresh->WallReinforcements().size(), c.Reins);
        EXPECT_EQ(panel->Layers().size(), c.Layers);
        EXPECT_EQ(fresh->IncludeSeismic(), c.Seismic);
    }
    ASSERT_TRUE(fresh->WallSRWUnit());
    EXPECT_EQ(fresh->WallSRWUnit()->Name(), "Block A");
    EXPECT_EQ(fresh->WallReinforcements()[1]->Name(), "Grid 2");
}

TEST_F(TTemplateManagerTest, RefusalsStoreNothing) {
    // Renamed, this wall reinforcement matches no catalogue entry, so SaveTemplate throws, and the
    // check below shows no row was written.
    Wall->WallReinforcements()[1]->SetName("Not in the catalogue");
    EXPECT_THROW(TM().SaveTemplate("T", *Project), std::runtime_error);
    TProjectTemplateList rows;
    TProjectTemplate::LoadList(rows);
    EXPECT_TRUE(rows.empty());
    // A project with a revision but no wall is refused with a TKeltoWarning. So is one holding a
    // single bare wall without a facing unit, and the message names what is absent.
    TProject none;
    none.AddRevision(1);
    none.SetActiveRevision(none.Revisions()[0]);
    try {
        TM().SaveTemplate("T", none);
        ADD_FAILURE();
    } catch (const TKeltoWarning& e) {
        EXPECT_STREQ(e.what(), "The project has no wall");
    }
    none.ActiveRevision()->Walls().Add(std::make_unique<TWall>(none.ActiveRevision()));
    try {
        TM().SaveTemplate("T", none);
        ADD_FAILURE();
    } catch (const TKeltoWarning& e) {
        EXPECT_STREQ(e.what(), "The wall has no facing unit");
    }
}

} // namespace project_templates_test
} // namespace kelto
