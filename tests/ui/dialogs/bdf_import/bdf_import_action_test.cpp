/*
 * Tests the block definition file import run from the main window's aBDF action. NewcomerFile
 * builds one SRW unit from a supplier the catalogue lacks, writes it as XML, encodes that as
 * base64 and saves it in the home folder. Each test queues that path as the file dialog's answer.
 * The first test checks the dialog filter, a cancelled open, the success message and the new
 * database row. The other two keep a wall page open across the import, then choose or add from it
 * and check that the result comes from the lists as read again.
 */
#include "ui/dialogs/bdf_import/bdf_import_action.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdlib>
#include <fstream>

#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "exchange/xml/io_xml.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/pages/facing_unit/facing_unit_page.h"
#include "ui/pages/reinforcement/reinforcement_page.h"
#include "ui/wall_editor/walls_frame.h"

namespace kelto {

namespace bdf_import_action_test {

// A block definition file in the home folder with one unit of a supplier
// the catalogue does not hold; returns its path.
inline std::string NewcomerFile() {
    // Builds the XML: a "bdf" root with a Supplier element, followed by the unit list.
    TIOXml io("bdf");
    io.Root().append_child("Supplier").text().set("Newcomer");
    TObjectList<TSRWUnit> list;
    auto unit = std::make_unique<TSRWUnit>();
    // A fresh OID makes the unit a new row, so the unit count rises by exactly one.
    unit->SetOID(NewID());
    unit->SetSupplier("Newcomer");
    unit->SetName("Cube");
    list.Add(std::move(unit));
    io.WriteList<TSRWUnit>(io.Root(), list);
    const std::string xml = io.SaveToString();
    std::string b64;
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Base64 by hand. Each group of up to three bytes is packed into 24 bits, zero-filled, then
    // split into four 6-bit indexes from the top. The test k <= n keeps n+1 characters and pads
    // the rest with '='. For example, a final single byte gives two characters and "==", and two
    // bytes give three characters and "=".
    for (std::size_t i = 0; i < xml.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, xml.size() - i);
        unsigned v = 0;
        for (std::size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<unsigned char>(xml[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k) b64 += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    const std::string path = std::string(std::getenv("HOME")) + "/newcomer.bdf";
    // The temporary ofstream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(path) << b64;
    return path;
}

} // namespace bdf_import_action_test

namespace bdf_import_action_test {

class TBDFImportActionTest : public test::TMainWindowTest {};

TEST_F(TBDFImportActionTest, CancelDoesNothingAndSuccessSaysSo) {
    // Unit count before the import, used to check that exactly one row is added.
    const long long units = std::get<std::int64_t>(IOMgr->FirstValue("SELECT count(*) FROM SRWUnit"));
    Main->UpdateActions();
    // No answer is queued, so the dialog counts as cancelled: one open is recorded and no message
    // is shown.
    Main->Action("aBDF")->trigger();
    ASSERT_EQ(FileDialogs.Opens.size(), 1u);
    EXPECT_EQ(FileDialogs.Opens[0].Filters, "Block Definition Files (*.bdf)");
    EXPECT_TRUE(Messages.Shown.empty());

    // One unit of a new supplier, every column present.
    const std::string path = NewcomerFile();
    FileDialogs.Answers.push_back(path);
    Main->Action("aBDF")->trigger();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Import Successfully completed");
    EXPECT_EQ(std::get<std::int64_t>(IOMgr->FirstValue("SELECT count(*) FROM SRWUnit")), units + 1);
    bool listed = false;
    // The new unit must also appear in the in-memory unit list read after the import.
    for (const auto& u : SRWGlobalData().SRWUnits()) listed = listed || u->Name() == "Cube";
    EXPECT_TRUE(listed);
}

// The import reads the unit and product lists again; the Wall Unit and
// Reinforcement pages kept pointers into the old lists, and their next
// action read a freed unit or product.
TEST_F(TBDFImportActionTest, TheWallUnitPageOpenDuringAnImportChoosesFromTheListAsReadAgain) {
    Main->FirstDisplay();
    Main->show();
    TProject& project = NewProject("NCMA3", {"North"});
    TWall* wall = project.ActiveRevision()->Walls()[0];
    SelectContentTab(1);
    auto* page = dynamic_cast<ui::TWallSRWFrame*>(ShowWallTab(1));
    ASSERT_NE(page, nullptr);
    auto* units = page->findChild<QComboBox*>("Units");
    ASSERT_GE(units->count(), 2) << "the seeded supplier preselected, its units listed";
    // activated is emitted by hand because it is a user-interaction signal that setCurrentIndex
    // does not send, and the page reacts to it.
    emit units->activated(0);
    ASSERT_NE(wall->WallSRWUnit(), nullptr);

    FileDialogs.Answers.push_back(bdf_import_action_test::NewcomerFile());
    Main->UpdateActions();
    Main->Action("aBDF")->trigger();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Import Successfully completed");
    // The import must leave the same page open, so the combo used below is the one that lived
    // through the import.
    EXPECT_EQ(Main->WallsFrame()->CurrentFrame(), page);

    // Another unit of the wall's supplier, from the list as read again.
    ASSERT_GE(units->count(), 2);
    units->setCurrentIndex(1);
    emit units->activated(1);
    const std::string chosen = units->itemText(1).toStdString();
    ASSERT_NE(wall->WallSRWUnit(), nullptr);
    EXPECT_EQ(wall->WallSRWUnit()->Name(), chosen);
    // Reading the wall unit back from the database by OID gives the chosen name, so the choice was
    // stored as well.
    EXPECT_EQ(IOMgr->QueryGuid<TWallSRWUnit>(wall->WallSRWUnit()->OID())->Name(), chosen);
    // Still one message, so the choice raised no error.
    EXPECT_EQ(Messages.Shown.size(), 1u);
}

TEST_F(TBDFImportActionTest, TheReinforcementPageOpenDuringAnImportAddsFromTheListAsReadAgain) {
    Main->FirstDisplay();
    Main->show();
    TProject& project = NewProject("NCMA3", {"North"});
    TWall* wall = project.ActiveRevision()->Walls()[0];
    auto copy = std::make_unique<TWallSRWUnit>();
    // Gives the wall a copy of the catalogue's "Generic Block 200" before the Reinforcement page
    // opens. If no unit has that name, the copy stays as it was built.
    for (const auto& u : SRWGlobalData().SRWUnits())
        if (u->Name() == "Generic Block 200") copy->CopyFrom(*u);
    wall->SetWallSRWUnit(std::move(copy));
    wall->Save();
    SelectContentTab(1);
    auto* page = dynamic_cast<ui::TWallReinFrame*>(ShowWallTab(2));
    ASSERT_NE(page, nullptr);
    auto* suppliers = page->findChild<QComboBox*>("ReinSuppliers");
    auto* available = page->findChild<QTreeWidget*>("AvailableProducts");
    auto* add = page->findChild<QToolButton*>("AddRein");
    ASSERT_NE(add, nullptr);
    // Selects supplier "Generic" and emits activated by hand, which refills AvailableProducts.
    const auto listSupplier = [&] {
        suppliers->setCurrentIndex(suppliers->findText("Generic"));
        emit suppliers->activated(suppliers->currentIndex());
    };
    listSupplier();
    ASSERT_GT(available->topLevelItemCount(), 0);
    available->setCurrentItem(available->topLevelItem(0));

    FileDialogs.Answers.push_back(bdf_import_action_test::NewcomerFile());
    Main->UpdateActions();
    Main->Action("aBDF")->trigger();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Main->WallsFrame()->CurrentFrame(), page);

    // The page lists no product of the old list: Add has nothing to add.
    add->click();
    EXPECT_TRUE(wall->WallReinforcements().empty());
    // Listed again, a product is added from the catalogue as read again.
    listSupplier();
    ASSERT_GT(available->topLevelItemCount(), 0);
    available->setCurrentItem(available->topLevelItem(0));
    add->click();
    ASSERT_EQ(wall->WallReinforcements().size(), 1u);
    bool catalogued = false;
    for (const auto& r : SRWGlobalData().Reinforcements())
        catalogued = catalogued || r->Name() == wall->WallReinforcements()[0]->Name();
    EXPECT_TRUE(catalogued);
    EXPECT_EQ(Messages.Shown.size(), 1u);
}

} // namespace bdf_import_action_test
} // namespace kelto
