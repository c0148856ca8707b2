#include "ui/dialogs/bdf_import/bdf_import_action.h"

#include <gtest/gtest.h>

#include <QAction>
#include <cstdlib>
#include <fstream>

#include "domain/catalogue/srw_unit.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/project.h"
#include "domain/srw_global_data.h"
#include "exchange/xml/io_xml.h"
#include "tests/ui/support/ui_fixture.h"

namespace kelto {
namespace {

class TBDFImportActionTest : public test::TMainWindowTest {};

TEST_F(TBDFImportActionTest, CancelDoesNothingAndSuccessSaysSo) {
    const long long units = std::get<std::int64_t>(IOMgr->FirstValue("SELECT count(*) FROM SRWUnit"));
    Main->UpdateActions();
    Main->Action("aBDF")->trigger();
    ASSERT_EQ(FileDialogs.Opens.size(), 1u);
    EXPECT_EQ(FileDialogs.Opens[0].Filters, "Block Definition Files (*.bdf)");
    EXPECT_TRUE(Messages.Shown.empty());

    // One unit of a new supplier, every column present.
    TIOXml io("bdf");
    io.Root().append_child("Supplier").text().set("Newcomer");
    TObjectList<TSRWUnit> list;
    auto unit = std::make_unique<TSRWUnit>();
    unit->SetOID(NewID());
    unit->SetSupplier("Newcomer");
    unit->SetName("Cube");
    list.Add(std::move(unit));
    io.WriteList<TSRWUnit>(io.Root(), list);
    const std::string xml = io.SaveToString();
    std::string b64;
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < xml.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, xml.size() - i);
        unsigned v = 0;
        for (std::size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<unsigned char>(xml[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k) b64 += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    const std::string path = std::string(std::getenv("HOME")) + "/new.bdf";
    std::ofstream(path) << b64;
    FileDialogs.Answers.push_back(path);
    Main->Action("aBDF")->trigger();
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Import Successfully completed");
    EXPECT_EQ(std::get<std::int64_t>(IOMgr->FirstValue("SELECT count(*) FROM SRWUnit")), units + 1);
    bool listed = false;
    for (const auto& u : SRWGlobalData().SRWUnits()) listed = listed || u->Name() == "Cube";
    EXPECT_TRUE(listed);
}

} // namespace
} // namespace kelto
