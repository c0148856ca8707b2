/*
 * Exercises the project-file exchange end to end. A fixture builds and stores two walls, "North"
 * and "South". The writer turns the active revision into an XML tree. The reader loads that tree
 * back into the database as the same project, a new project or a new revision. Most tests save a
 * file, edit its text with small string helpers, load it, and then check stored rows through SQL
 * rather than the loaded objects. A table snapshot taken before a refused load or preview must
 * equal one taken after, which shows that nothing was stored. The last tests cover file-level
 * limits: size caps, folders given as files, deep nesting, a full disk and a link at the target
 * name.
 */
#include "exchange/xml/kelto_xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/shown_status.h"
#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/marker.h"
#include "domain/project/station.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_soil.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/support/srw_const.h"
#include "tests/domain/project/project_fixture.h"
#include "tests/exchange/xml/table_snapshot.h"
#include "tests/support/example_products.h"

namespace kelto {
namespace kelto_xml_test {

// Reads the whole file byte for byte. Binary mode keeps line endings as written, so two saved
// files can be compared for exact equality.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before the next line loads it.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Only the first occurrence is replaced. A missing pattern fails the test with the pattern as its
// message, but an ASSERT only returns from this helper, so the calling test goes on with the text
// unchanged.
void ReplaceFirst(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Each test starts from a stored project with two walls. Each wall has one facing unit with one
// panel type, two reinforcement products, three stations, one marker, and two panels of three
// courses and two layers each. Files are written under the HOME folder.
class TKeltoXMLTest : public test::TProjectFixture {
protected:
    void SetUp() override {
        TProjectFixture::SetUp();
        Folder = std::string(std::getenv("HOME"));
        OpenProject(Std);
        TRevision* rev = Project->ActiveRevision();
        // Wall 0 is "North" and wall 1 is "South". Later tests find the South wall's part of a
        // file by searching for its title, and North is written before it.
        for (int w = 0; w < 2; ++w) {
            TWall* wall = rev->AddWall(w == 0 ? "North" : "South");
            auto unit = std::make_unique<TWallSRWUnit>();
            unit->SetName("Kestrel " + std::to_string(w));
            unit->SetSupplier("Blocks & Co");
            unit->SetHeight(0.2);
            unit->SetWidth(0.45);
            auto type = std::make_unique<TWallSRWPanel>(unit.get());
            type->SetPanelType("Standard");
            type->SetHeight(0.2);
            unit->WallSRWPanels().Add(std::move(type));
            wall->SetWallSRWUnit(std::move(unit));
            TWallReinforcement* g1 = wall->AddReinforcement();
            g1->SetCode("G1");
            g1->SetName("Grid one");
            g1->SetTult(55.5);
            TWallReinforcement* g2 = wall->AddReinforcement();
            g2->SetCode("G2");
            g2->SetTult(80.25);
            // Stored first: a layer takes its product's identifier when linked.
            wall->SaveReinforcements();
            for (int s = 0; s < 3; ++s) {
                TStation* st = wall->AddStation();
                st->SetOrigin(10.0 * s);
                // Tops of 100.0, 100.1234567 and 100.2469134 carry many digits, so a round trip
                // that shortened numbers would change the saved text.
                st->SetTop(100.0 + s * 0.1234567);
                st->SetBottom(98.0);
            }
            TMarker* marker = wall->AddMarker();
            marker->SetName("Drain");
            marker->SetOrigin(12.5);
            marker->SetNote("inlet\nat 12.5 m");
            for (int p = 0; p < 2; ++p) {
                TWallPanel* panel = wall->AddPanel();
                // Panel p spans p*5 to p*5+5, so panel 0 (0 to 5) sorts before panel 1 (5 to 10)
                // whenever rows are ordered by LeftSide.
                panel->SetLeftSide(p * 5.0);
                panel->SetRightSide(p * 5.0 + 5.0);
                panel->SetBottom(98.0);
                panel->SetTop(98.6);
                // Three courses of 0.2 m stack from the bottom of 98.0 up to the top of 98.6.
                for (int c = 0; c < 3; ++c) panel->AddCourse(c)->SetHeight(0.2);
                TLayer* layer = panel->AddLayer();
                // The course-1 layer sits at 0.2, the top of course 1. The course-3 layer sits at
                // 0.6, the top of course 3 (3 × 0.2).
                layer->SetCourse(1);
                layer->SetElevation(0.2);
                layer->SetWidth(2.1);
                layer->SetWallReinforcement(g1);
                layer = panel->AddLayer();
                layer->SetCourse(3);
                layer->SetElevation(0.6);
                // Widths come out as 2.4 on the first panel and 3.4 on the second. The
                // store-failure case finds the last 3.4 to reach the South wall's final layer.
                layer->SetWidth(2.4 + p);
                layer->SetWallReinforcement(g2);
            }
            StoreWall(*wall);
        }
        // The project row is saved after its walls, so every DeleteWithChildren and every load in
        // the tests starts from a fully stored tree.
        Project->Save();
    }

    // Writes the wall row, then each child collection. Panels go last, after the product rows
    // their layers refer to.
    static void StoreWall(TWall& wall) {
        wall.Save();
        wall.SaveReinforcements();
        wall.SaveStations();
        wall.SaveMarkers();
        wall.SavePanels();
    }

    // Serialises the whole project into a fresh writer and saves it in the test folder. The
    // returned path is what the loaders and text edits take.
    std::string SaveFile(const TProject& prj, const std::string& name = "p.klt") {
        TKeltoXML xml;
        xml.SaveProject(prj);
        const std::string path = Folder + "/" + name;
        xml.Save(path);
        return path;
    }

    // Taken before and after a load or preview. The tests treat equal snapshots as proof that no
    // stored row was added, changed or removed.
    std::map<std::string, std::string> Snapshot() { return test::TableSnapshot(*Mgr); }

    // Gives the walls what every engine takes (a unit of the example
    // block's sizes, products with their factors) and every panel a stored
    // PASS.
    void StorePassingSoundWalls() {
        for (const auto& wall : Project->ActiveRevision()->Walls()) {
            TWallSRWUnit& unit = *wall->WallSRWUnit();
            // The example block supplies depth, mass and centre of gravity. The unit keeps its own
            // name, height and width from SetUp.
            const std::unique_ptr<TWallSRWUnit> block = test::ExampleBlockUnit(0);
            unit.SetDepth(block->Depth());
            unit.SetMass(block->Mass());
            unit.SetCenterOfGravity(block->CenterOfGravity());
            for (const auto& rein : wall->WallReinforcements()) {
                rein->SetCreep(1.6);
                rein->SetDurability(1.1);
                rein->SetInstallDamage(1.05);
                rein->SetSlidingCoeff(0.8);
                rein->SetPulloutCoeff(0.85);
            }
            // The status is set in memory and written by StoreWall. The assertions that follow
            // check that no stored value refuses that PASS, so later tests start from verdicts
            // that stand.
            for (const auto& panel : wall->WallPanels()) panel->SetStatus(PanelPass);
            StoreWall(*wall);
            for (const auto& panel : wall->WallPanels())
                ASSERT_EQ(StoredPanelRefusal(*panel, Std->Code()), std::nullopt);
        }
    }

    // Loads text as a project file in place of the stored project; the
    // stored status of each wall's panels, from left to right.
    std::map<std::string, std::vector<std::string>> LoadedStatuses(const std::string& text) {
        // Each call overwrites the same edited.klt, so tests can call this more than once.
        const std::string path = Folder + "/edited.klt";
        WriteText(path, text);
        // With the stored project deleted, the file's identifiers are free, and the load keeps
        // them as a new project (see the round-trip test).
        Project->DeleteWithChildren();
        TKeltoXML("").LoadProject(path, false);
        std::map<std::string, std::vector<std::string>> status;
        // Ordered by LeftSide, so each wall's vector holds its panels from left to right, panel 0
        // first.
        for (const auto& row : Mgr->Rows("SELECT w.\"Title\", p.\"Status\" FROM \"WallPanel\" p JOIN \"Wall\" w ON "
                                         "p.\"WallRef\" = w.\"oid\" ORDER BY p.\"LeftSide\""))
            status[std::get<std::string>(row[0])].push_back(std::get<std::string>(row[1]));
        return status;
    }

    std::string Folder;
};

// Counts nodes of the written tree with XPath. Two walls give 2 panel types, twice the first
// wall's criteria, 10 soils, 6 stations (2 × 3), 12 courses (2 walls × 2 panels × 3) and 8 layers
// (2 × 2 × 2).
TEST_F(TKeltoXMLTest, WritesTheTreeOfTheActiveRevision) {
    TKeltoXML xml;
    xml.SaveProject(*Project);
    pugi::xml_node root = xml.Root();
    EXPECT_STREQ(root.name(), "KeltoProject");
    EXPECT_EQ(root.select_nodes("Project/Standard/Code").size(), 1u);
    // Exactly one Standard element sits under Project, and its code is that of the standard the
    // fixture opened.
    EXPECT_STREQ(root.select_node("Project/Standard/Code").node().child_value(), "NCMA3");
    EXPECT_EQ(root.select_nodes("Project/Revision/Walls/Wall").size(), 2u);
    EXPECT_EQ(root.select_nodes("Project/Revision/Walls/Wall/WallSRWUnit/WallSRWPanels/WallSRWPanel").size(), 2u);
    EXPECT_EQ(root.select_nodes("Project/Revision/Walls/Wall/WallCriterias/WallCriteria").size(),
              2 * Project->ActiveRevision()->Walls()[0]->WallCriterias().size());
    EXPECT_EQ(root.select_nodes("Project/Revision/Walls/Wall/WallSoils/WallSoil").size(), 10u);
    EXPECT_EQ(root.select_nodes("Project/Revision/Walls/Wall/Stations/Station").size(), 6u);
    EXPECT_EQ(root.select_nodes("Project/Revision/Walls/Wall/WallPanels/WallPanel/Courses/Course").size(), 12u);
    EXPECT_EQ(root.select_nodes("Project/Revision/Walls/Wall/WallPanels/WallPanel/Layers/Layer").size(), 8u);
    // Column elements first, then the children in the file's order.
    pugi::xml_node wall = root.select_node("Project/Revision/Walls/Wall").node();
    std::string order;
    // Together the two conditions keep a child only when its first child is an element (a name
    // starting with WallSRWUnit and ending in 's' would also pass). Text-valued columns such as
    // the unit reference therefore drop out, and only the nested structures are listed.
    for (pugi::xml_node c : wall.children())
        if (c.first_child().type() == pugi::node_element || std::string(c.name()).back() == 's')
            if (std::string(c.name()).find("WallSRWUnit") == 0 || c.first_child().type() == pugi::node_element)
                order += std::string(c.name()) + " ";
    EXPECT_EQ(order, "WallCriterias WallSRWUnit WallSoils WallReinforcements Stations Markers WallPanels ");
    // No walls: still an empty container; a wall without stations has none.
    TProject empty;
    empty.SetName("Empty");
    TRevision* rev = empty.AddRevision(1);
    empty.SetActiveRevision(rev);
    TWall* bare = rev->Walls().Add(std::make_unique<TWall>(rev));
    TKeltoXML one;
    one.SaveProject(empty);
    // An empty panel collection is still written as a container. An empty station list, a missing
    // unit and a missing standard leave no element at all.
    EXPECT_EQ(one.Root().select_nodes("Project/Revision/Walls/Wall/WallPanels").size(), 1u);
    EXPECT_EQ(one.Root().select_nodes("Project/Revision/Walls/Wall/Stations").size(), 0u);
    EXPECT_EQ(one.Root().select_nodes("Project/Revision/Walls/Wall/WallSRWUnit").size(), 0u);
    EXPECT_EQ(one.Root().select_nodes("Project/Standard").size(), 0u);
    (void)bare;
}

TEST_F(TKeltoXMLTest, RoundTripIntoAnotherDatabaseGivesTheSameFile) {
    const std::string first = SaveFile(*Project, "first.klt");
    // With --noout, xmllint returns 0 for a well-formed file, so the writer's output is checked by
    // a parser other than the one that reads it.
    EXPECT_EQ(std::system(("xmllint --noout '" + first + "'").c_str()), 0);
    Project->DeleteWithChildren();
    ASSERT_EQ(RowCount("WallPanel"), 0);
    TKeltoXML loader("");
    std::unique_ptr<TProject> loaded = loader.LoadProject(first, false);
    // After the deletion, a load with false keeps the project identifier written in the file.
    EXPECT_EQ(loaded->OID(), Project->OID());
    // 8 layers, 12 courses and 2 panel types are the SetUp counts, rebuilt from the file alone.
    EXPECT_EQ(RowCount("Layer"), 8);
    EXPECT_EQ(RowCount("Course"), 12);
    EXPECT_EQ(RowCount("WallSRWPanel"), 2);
    const std::string second = SaveFile(*loaded, "second.klt");
    // Saving the loaded project must reproduce the first file byte for byte. Any value read back
    // differently, any change of element order and any change of number formatting shows here.
    EXPECT_EQ(ReadText(first), ReadText(second));
}

// The project is still stored, so loading with true adds the file as a new revision. Every row it
// creates takes a fresh identifier, and every reference inside the copy points at the new rows.
TEST_F(TKeltoXMLTest, AddedRevisionGetsTheNextNumberAndNewIdentifiersThroughout) {
    const std::string path = SaveFile(*Project);
    // Revisions 2 and 4 join revision 1, which leaves a gap at 3.
    Project->AddRevision(2);
    Project->AddRevision(4);
    Project->Save();
    // Read before the load, for comparison with the copy's first criteria row.
    const std::string catalogueCriteria = Project->ActiveRevision()->Walls()[0]->WallCriterias()[0]->CriteriaRef();
    std::set<std::string> fileOids;
    {
        // A bare parse that stores nothing. It gathers every oid in the file so that each new
        // identifier can be checked against them.
        TKeltoXML probe("");
        probe.Load(path);
        for (const auto& n : probe.Root().select_nodes("//oid")) fileOids.insert(n.node().child_value());
    }
    TKeltoXML loader("");
    std::unique_ptr<TProject> prj = loader.LoadProject(path, true);
    EXPECT_EQ(prj->OID(), Project->OID());
    TRevision* rev = prj->ActiveRevision();
    ASSERT_TRUE(rev);
    // The new number is one past the highest stored number (4 + 1), not one past the count.
    // Revisions 1, 2, 4 and 5 make the four rows counted next.
    EXPECT_EQ(rev->Revision(), 5);
    EXPECT_EQ(RowCount("Revision"), 4);
    // Only the added revision is active.
    EXPECT_EQ(std::get<std::int64_t>(Mgr->FirstValue("SELECT count(*) FROM Revision WHERE IsActive = 1")), 1);
    EXPECT_EQ(fileOids.count(rev->OID()), 0u);
    for (const auto& wall : rev->Walls()) {
        EXPECT_EQ(fileOids.count(wall->OID()), 0u);
        EXPECT_EQ(wall->RevisionRef(), rev->OID());
        EXPECT_EQ(wall->WallSRWUnitRef(), wall->WallSRWUnit()->OID());
        EXPECT_EQ(fileOids.count(wall->WallSRWUnit()->OID()), 0u);
        for (const auto& t : wall->WallSRWUnit()->WallSRWPanels()) EXPECT_EQ(fileOids.count(t->OID()), 0u);
        for (const auto& c : wall->WallCriterias()) {
            EXPECT_EQ(c->WallRef(), wall->OID());
            EXPECT_EQ(fileOids.count(c->OID()), 0u);
        }
        // A criteria row is copied under a new identifier but keeps its reference to the same
        // catalogue entry.
        EXPECT_EQ(wall->WallCriterias()[0]->CriteriaRef(), catalogueCriteria);
        for (const auto& r : wall->WallReinforcements()) EXPECT_EQ(r->WallRef(), wall->OID());
        for (const auto& panel : wall->WallPanels()) {
            EXPECT_EQ(panel->WallRef(), wall->OID());
            EXPECT_EQ(fileOids.count(panel->OID()), 0u);
            for (const auto& c : panel->Courses()) EXPECT_EQ(c->WallPanelRef(), panel->OID());
            for (const auto& l : panel->Layers()) {
                EXPECT_EQ(l->WallPanelRef(), panel->OID());
                ASSERT_TRUE(l->WallReinforcement());
                // Each layer's reference is remapped to the copy's own product row and does not
                // stay on the product identifier from the file.
                EXPECT_EQ(l->WallReinforcementRef(), l->WallReinforcement()->OID());
                EXPECT_EQ(fileOids.count(l->WallReinforcementRef()), 0u);
            }
        }
    }
    EXPECT_EQ(prj->StandardRef(), Std->OID());
    // The original 8 layers plus the copy's 8.
    EXPECT_EQ(RowCount("Layer"), 16);
}

// Guards a loaded copy that kept pointing at the original walls' facing unit
// rows: editing the copy changed the original, and deleting the original
// left the copy's walls without a unit.
TEST_F(TKeltoXMLTest, LoadedRevisionOwnsItsUnitSoilsAndReinforcements) {
    const std::string path = SaveFile(*Project);
    const std::string firstRev = Project->ActiveRevision()->OID();
    std::unique_ptr<TProject> copy = TKeltoXML("").LoadProject(path, true);
    const std::string copyRev = copy->ActiveRevision()->OID();
    const auto text = [](const TIOValue& v) { return std::get<std::string>(v); };
    const auto unitNames = [&](const std::string& rev) {
        std::vector<std::string> names;
        for (const auto& row : Mgr->Rows("SELECT u.Name FROM Wall w JOIN WallSRWUnit u ON u.oid = w.WallSRWUnitRef "
                                         "WHERE w.RevisionRef = ? ORDER BY w.Sequence",
                                         {rev}))
            names.push_back(text(row[0]));
        return names;
    };
    // Four walls, four unit rows, each with its own panel type.
    std::set<std::string> refs;
    for (const auto& row : Mgr->Rows("SELECT WallSRWUnitRef FROM Wall")) refs.insert(text(row[0]));
    EXPECT_EQ(refs.size(), 4u);
    EXPECT_EQ(RowCount("WallSRWUnit"), 4);
    EXPECT_EQ(RowCount("WallSRWPanel"), 4);
    EXPECT_EQ(unitNames(copyRev), (std::vector<std::string>{"Kestrel 0", "Kestrel 1"}));

    // Saved once more, the copy's unit stays its own.
    TWall& copied = *copy->ActiveRevision()->Walls()[0];
    copied.WallSRWUnit()->SetName("Edited");
    // Saving the copy writes the edited name only to the copy's unit row. The original revision's
    // names stay as they were.
    copied.Save();
    EXPECT_EQ(unitNames(firstRev), (std::vector<std::string>{"Kestrel 0", "Kestrel 1"}));
    EXPECT_EQ(unitNames(copyRev), (std::vector<std::string>{"Edited", "Kestrel 1"}));

    // The original revision is deleted through the copy's project object. The copy must keep every
    // row it needs.
    for (const auto& rev : copy->Revisions())
        if (rev->OID() == firstRev) {
            copy->DeleteRevision(rev.get());
            break;
        }
    ASSERT_EQ(RowCount("Revision"), 1);

    // Reopened from the database.
    std::unique_ptr<TProject> fresh = IOMgr->QueryGuid<TProject>(copy->OID());
    fresh->Load();
    TRevision* rev = fresh->ActiveRevision();
    ASSERT_EQ(rev->OID(), copyRev);
    rev->Load();
    ASSERT_EQ(rev->Walls().size(), 2u);
    for (std::size_t w = 0; w < 2; ++w) {
        TWall& wall = *rev->Walls()[w];
        SCOPED_TRACE(wall.Title());
        // Counted before Load, which would put default soils in place of missing ones.
        EXPECT_EQ(Rows("WallSoil", "WallRef", wall.OID()), 5);
        wall.Load();
        ASSERT_TRUE(wall.WallSRWUnit());
        EXPECT_EQ(wall.WallSRWUnit()->Name(), w == 0 ? "Edited" : "Kestrel 1");
        EXPECT_EQ(wall.WallSRWUnit()->WallSRWPanels().size(), 1u);
        ASSERT_EQ(wall.WallReinforcements().size(), 2u);
        EXPECT_EQ(wall.WallPanels().size(), 2u);
        for (const auto& panel : wall.WallPanels())
            for (const auto& layer : panel->Layers()) EXPECT_TRUE(layer->WallReinforcement());
    }
    // After the delete, each copied wall keeps one unit and one panel type, 2 walls × 5 soils, and
    // 2 walls × 2 products.
    EXPECT_EQ(RowCount("WallSRWUnit"), 2);
    EXPECT_EQ(RowCount("WallSRWPanel"), 2);
    EXPECT_EQ(RowCount("WallSoil"), 10);
    EXPECT_EQ(RowCount("WallReinforcement"), 4);
}

TEST_F(TKeltoXMLTest, NewProjectKeepsTheFileIdentifiersOnlyWhenTheyAreFree) {
    const std::string path = SaveFile(*Project);
    Project->DeleteWithChildren();
    TKeltoXML a("");
    std::unique_ptr<TProject> first = a.LoadProject(path, true); // not stored: a new project all the same
    EXPECT_EQ(first->OID(), Project->OID());
    EXPECT_EQ(first->ActiveRevision()->Revision(), 1);
    TKeltoXML b("");
    std::unique_ptr<TProject> second = b.LoadProject(path, false);
    EXPECT_NE(second->OID(), Project->OID());
    EXPECT_EQ(second->ActiveRevision()->Revision(), 1);
    EXPECT_EQ(RowCount("Project"), 2);
    EXPECT_EQ(RowCount("Layer"), 16);
}

// Edits a valid file into older forms the reader still accepts: older and lower-case element names
// for strength values, a comma decimal, a stored layer elevation of 0, and a lower-case project
// identifier.
TEST_F(TKeltoXMLTest, LegacyStrengthStoredZeroLayerAndLowerCaseIdentifiers) {
    std::string text = ReadText(SaveFile(*Project));
    Project->DeleteWithChildren();
    TKeltoXML doc("");
    doc.LoadFromBytes(text, "test");
    pugi::xml_node wr =
        doc.Root().select_node("Project/Revision/Walls/Wall/WallReinforcements/WallReinforcement").node();
    // Appended after the element's own Tult. The expectations show the older names read in place
    // of the values already there: Tult becomes 50, not 55.5.
    wr.append_child("tensilestrength").text().set("50");
    wr.append_child("tlot").text().set("20");
    // A comma as decimal separator reads as 0.8.
    wr.append_child("AlphaCorrection").text().set("0,8");
    pugi::xml_node layer =
        doc.Root().select_node("Project/Revision/Walls/Wall/WallPanels/WallPanel/Layers/Layer[2]").node();
    layer.child("Elevation").text().set("0");
    // A read runs no setter rule: a base width of 0 stays 0 beside a facing unit.
    doc.Root().select_node("Project/Revision/Walls/Wall/BaseWidth").node().text().set("0");
    std::string oid = doc.Root().select_node("Project/oid").node().child_value();
    // The lower-cased identifier must still load as the identifier the project was written with,
    // as the OID expectation shows.
    for (char& c : oid) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    doc.Root().select_node("Project/oid").node().text().set(oid.c_str());
    const std::string path = Folder + "/legacy.klt";
    doc.Save(path);
    TKeltoXML loader("");
    std::unique_ptr<TProject> prj = loader.LoadProject(path, false);
    EXPECT_EQ(prj->OID(), Project->OID());
    TWall& wall = *prj->ActiveRevision()->Walls()[0];
    TWallReinforcement& g1 = *wall.WallReinforcements()[0];
    EXPECT_EQ(g1.Tult(), 50.0);
    EXPECT_EQ(g1.aaTlot(), 20.0);
    EXPECT_EQ(g1.aaAlphaCorrection(), 0.8);
    // A column absent from the element takes the value a newly constructed product has.
    EXPECT_EQ(g1.aaCreepReduction(), TWallReinforcement().aaCreepReduction()); // not in the element
    EXPECT_EQ(wall.BaseWidth(), 0.0);
    // Checked in the stored row too, not only on the loaded object.
    EXPECT_EQ(std::get<double>(Mgr->FirstValue("SELECT BaseWidth FROM Wall WHERE oid = ?", {wall.OID()})), 0.0);
    // Course 3 of a 0.2 m unit.
    EXPECT_NEAR(wall.WallPanels()[0]->Layers()[1]->StoredElevation(), 0.6, 1e-12);
}

// Every project-file load (a revision Copy among them) once moved the lowest
// wire-mesh, bag and gabion layers from the panel bottom onto the course
// above: only block layers are placed by course number at elevation 0.
TEST_F(TKeltoXMLTest, LoadKeepsEveryLayerOfEachFacingFamilyWhereItWas) {
    struct TFamily {
        const char* Title;
        int UnitType;
        double Height;
    };
    // Unit type numbers with each family's course height. By the positions set below, type 0 is
    // placed by course top and type 3 also gets a mid-course layer.
    const TFamily families[] = {{"Mesh", 2, 0.6}, {"Gabion", 3, 0.5}, {"Bag", 4, 0.15}, {"Block", 0, 0.2}};
    TRevision* rev = Project->ActiveRevision();
    for (const TFamily& f : families) {
        TWall* wall = rev->AddWall(f.Title);
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetUnitType(f.UnitType);
        unit->SetHeight(f.Height);
        wall->SetWallSRWUnit(std::move(unit));
        TWallReinforcement* grid = wall->AddReinforcement();
        grid->SetCode("W1");
        wall->SaveReinforcements();
        TWallPanel* panel = wall->AddPanel();
        panel->SetBottom(10.0);
        panel->SetTop(10.0 + 3 * f.Height);
        for (int c = 0; c < 3; ++c) panel->AddCourse(c)->SetHeight(f.Height);
        // As the layouts place them: a block layer on top of its course (the
        // one on course 2 stored at 0, as older files hold it), the others at
        // the base of theirs, a gabion's also halfway up.
        for (int c = 1; c <= 3; ++c) {
            const double base = (c - 1) * f.Height;
            // For the block (0.2 m courses) the layers go to 0.2, 0.0 and 0.6. For the mesh (0.6 m
            // courses) they go to 0.0, 0.6 and 1.2.
            std::vector<double> at = {f.UnitType == 0 ? (c == 2 ? 0.0 : c * f.Height) : base};
            // The 0.5 m gabion also gets layers at 0.25, 0.75 and 1.25.
            if (f.UnitType == 3) at.push_back(base + f.Height / 2);
            for (const double e : at) {
                TLayer* layer = panel->AddLayer();
                layer->SetCourse(c);
                layer->SetElevation(e);
                layer->SetWidth(2.0 + c);
                layer->SetWallReinforcement(grid);
            }
        }
        StoreWall(*wall);
    }
    Project->Save();
    const std::string path = SaveFile(*Project);

    TKeltoXML loader("");
    std::unique_ptr<TProject> copy = loader.LoadProject(path, true);
    for (const TFamily& f : families) {
        SCOPED_TRACE(f.Title);
        const TWall* wall = nullptr;
        for (const auto& w : copy->ActiveRevision()->Walls())
            if (w->Title() == f.Title) wall = w.get();
        ASSERT_TRUE(wall);
        ASSERT_EQ(wall->WallPanels().size(), 1u);
        // Read back as stored, not from the objects the load built.
        const auto rows = Mgr->Rows("SELECT Course, Elevation, Width FROM Layer WHERE WallPanelRef = ? "
                                    "ORDER BY Elevation",
                                    {wall->WallPanels()[0]->OID()});
        std::vector<std::tuple<std::int64_t, double, double>> expected;
        for (int c = 1; c <= 3; ++c) {
            const double base = (c - 1) * f.Height;
            // Only the block layer stored at 0 is expected to move, to its course top 2 × 0.2 =
            // 0.4. Every other family keeps its stored elevations, 0.0 on course 1 among them. The
            // lists are built in ascending elevation, matching the query's ORDER BY.
            expected.emplace_back(c, f.UnitType == 0 ? c * f.Height : base, 2.0 + c);
            if (f.UnitType == 3) expected.emplace_back(c, base + f.Height / 2, 2.0 + c);
        }
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(std::get<std::int64_t>(rows[i][0]), std::get<0>(expected[i]));
            EXPECT_NEAR(std::get<double>(rows[i][1]), std::get<1>(expected[i]), 1e-9);
            EXPECT_NEAR(std::get<double>(rows[i][2]), std::get<2>(expected[i]), 1e-9);
        }
    }
}

// Guards Save As writing "NaN" and "inf" for a failed and an unbounded
// outcome, which made the whole file unloadable.
TEST_F(TKeltoXMLTest, FailedAndInfiniteOutcomesSurviveSaveAsAndLoad) {
    TWallPanel& panel = *Project->ActiveRevision()->Walls()[0]->WallPanels()[1];
    // Panel 1 of the North wall takes a NaN target and an infinite seismic value, then is stored
    // before the save.
    panel.SetFSTarget(std::numeric_limits<double>::quiet_NaN());
    panel.SetFSSeismic(std::numeric_limits<double>::infinity());
    Project->ActiveRevision()->Walls()[0]->SavePanels();
    const std::string path = SaveFile(*Project);
    const std::string oid = panel.OID();
    Project->DeleteWithChildren();
    TKeltoXML("").LoadProject(path, false);
    // From the database, as the program reopens it.
    EXPECT_EQ(Mgr->FirstValue("SELECT FSTarget FROM WallPanel WHERE oid = ?", {oid}), TIOValue());
    std::unique_ptr<TWallPanel> stored = IOMgr->QueryGuid<TWallPanel>(oid);
    ASSERT_TRUE(stored);
    // Reading that empty value back gives NaN, and the infinite value returns as positive
    // infinity.
    EXPECT_TRUE(std::isnan(stored->FSTarget()));
    EXPECT_EQ(stored->FSSeismic(), std::numeric_limits<double>::infinity());
}

// One refused edit: a name for the trace, an edit applied to the good text, and a fragment that
// the exception message must contain.
struct TBadCase {
    const char* Name;
    std::function<void(std::string&)> Edit; // applied to a valid file's text
    std::string Message;                    // a part of the message
};

TEST_F(TKeltoXMLTest, BadInputChangesNothingStoredAndSaysWhatAndWhere) {
    const std::string good = ReadText(SaveFile(*Project));
    Project->DeleteWithChildren();
    // A store failure on the last panel's layers, after everything else was written.
    Mgr->Execute("CREATE TRIGGER fail_layer BEFORE INSERT ON Layer WHEN NEW.Width = 7.75 "
                 "BEGIN SELECT RAISE(ABORT, 'forced layer failure'); END");
    const auto set = [](const char* from, const char* to) {
        return [from, to](std::string& t) { ReplaceFirst(t, from, to); };
    };
    // Inserts count copies of an element right after the first opening tag of a container, one
    // more than the bound.
    const auto many = [](const char* container, const char* element, int count) {
        return [container, element, count](std::string& t) {
            std::string items;
            for (int i = 0; i < count; ++i) items += element;
            ReplaceFirst(t, container, container + items);
        };
    };
    // The first column of that name (after `after`, when given) set to value.
    const auto column = [](const char* name, const char* value, const char* after = "") {
        return [name, value, after](std::string& t) {
            const std::string open = std::string("<") + name + ">";
            // An empty after string is found at 0, so the search starts at the top. If after is
            // missing, find gets npos and the assertion reports the column.
            const std::size_t at = t.find(open, t.find(after));
            ASSERT_NE(at, std::string::npos) << name;
            const std::size_t end = t.find("</", at);
            // Replaces only the text between the opening tag and the next closing tag.
            t.replace(at + open.size(), end - at - open.size(), value);
        };
    };
    // Each case changes one thing. It may break the structure, or give a value that is not a
    // number (nan, inf, 1e999, an empty value). It may give an integer past 32 bits: 4294967297 is
    // 2^32 + 1, which cut to 32 bits would read as 1. Other cases give a bad boolean, date or
    // identifier, a count one past its bound, a search count of 0, an unknown encoding, a broken
    // UTF-8 byte, or a storing failure.
    const std::vector<TBadCase> cases = {
        {"not well-formed", [](std::string& t) { t.resize(t.size() / 2); }, "is not well-formed XML"},
        {"no project",
         [](std::string& t) {
             // Renaming both Project tags keeps the file well-formed, but the reader finds no
             // project element.
             ReplaceFirst(t, "<Project>", "<Projekt>");
             ReplaceFirst(t, "</Project>", "</Projekt>");
         },
         "does not appear to be a valid file"},
        {"no revision",
         [](std::string& t) {
             // Renames the first Revision start tag and the last end tag (the 11 characters of
             // "</Revision>"). The file still parses but holds no revision.
             ReplaceFirst(t, "<Revision>\n", "<Revisio>\n");
             const std::size_t at = t.rfind("</Revision>");
             t.replace(at, 11, "</Revisio>");
         },
         "does not appear to be a valid file"},
        // Guards a value that is no number told as an unexpected error: the
        // words name the value and the element, and say nothing was loaded.
        {"bad float", set("<Top>98.6</Top>", "<Top>98.6m</Top>"),
         "The value '98.6m' of KeltoProject/Project/Revision/Walls/Wall[1]/WallPanels/WallPanel[1]/Top in the file "
         "is not a number: the file was not loaded and nothing was changed"},
        {"nan", set("<Top>98.6</Top>", "<Top>nan</Top>"), "The value 'nan' of "},
        {"inf", set("<Top>98.6</Top>", "<Top>inf</Top>"), "The value 'inf' of "},
        {"1e999", set("<Top>98.6</Top>", "<Top>1e999</Top>"), "The value '1e999' of "},
        // Only computed values take these.
        {"INF input", set("<Top>98.6</Top>", "<Top>INF</Top>"), "The value 'INF' of "},
        {"empty input", set("<Top>98.6</Top>", "<Top />"), "The value '' of "},
        {"integer", set("<Course>1</Course>", "<Course>one</Course>"), "'one' is not a valid integer value"},
        {"beyond 32 bits", set("<Course>1</Course>", "<Course>4294967297</Course>"),
         "'4294967297' is not a valid integer value"},
        {"boolean", set("<IsActive>true</IsActive>", "<IsActive>sure</IsActive>"), "Cannot convert value to bool"},
        {"date", set("<CreateDate>", "<CreateDate>2024-02-30"), "Cannot convert value to date"},
        {"oid", set("<oid>{", "<oid>{Z"), "Invalid identifier '{Z"},
        {"reference", set("<WallRef>{", "<WallRef>{-"), "Invalid identifier '{-"},
        {"total courses", set("<TotalCourses>0</TotalCourses>", "<TotalCourses>1001</TotalCourses>"),
         "TotalCourses lies outside 0..1000"},
        {"course number", set("<Course>1</Course>", "<Course>1001</Course>"), "Course lies outside 0..1000"},
        {"too many walls",
         [](std::string& t) {
             std::string walls;
             // 1001 empty walls, one past the bound of 1000 named in the message.
             for (int i = 0; i < 1001; ++i) walls += "<Wall/>";
             ReplaceFirst(t, "<Walls>", "<Walls>" + walls);
         },
         "more than 1000 walls"},
        {"too many courses",
         [](std::string& t) {
             std::string courses;
             // Likewise 1001 empty courses at the front of the first course list.
             for (int i = 0; i < 1001; ++i) courses += "<Course/>";
             ReplaceFirst(t, "<Courses>", "<Courses>" + courses);
         },
         "more than 1000 courses"},
        {"too many panels", many("<WallPanels>", "<WallPanel/>", 10001), "more than 10000 panels"},
        {"too many stations", many("<Stations>", "<Station/>", 100001), "more than 100000 stations"},
        {"too many markers", many("<Markers>", "<Marker/>", 10001), "more than 10000 markers"},
        {"too many layers", many("<Layers>", "<Layer/>", 1001), "more than 1000 layers"},
        {"embedded courses", column("EmbeddedCourses", "1000.5"), "EmbeddedCourses lies outside 0..1000"},
        {"layer course", column("Course", "-1", "<Layer>"), "Course lies outside 0..1000"},
        {"radius points", column("ICSRadiusPoints", "-1"), "ICSRadiusPoints lies outside 0..1000"},
        {"entry points", column("ICSEntryPoints", "-1"), "ICSEntryPoints lies outside 0..1000"},
        {"wedges", column("Wedges", "-1"), "Wedges lies outside 0..1000"},
        {"search limit", column("SearchLimit", "-1"), "SearchLimit lies outside 0..10000"},
        {"GS entry points", column("GSEntryPoints", "-1"), "GSEntryPoints lies outside 0..1000"},
        // No page a user reaches holds a search count: none is refused by
        // its row, in the row's words.
        {"no wedges", column("Wedges", "0"),
         " is 0: the searches take a number of Wedges from 1 to 1000, cannot import"},
        {"no radius points", column("ICSRadiusPoints", "0"),
         " is 0: the searches take a number of Radius Points from 1 to 1000, cannot import"},
        {"no search limit", column("SearchLimit", "0"), " is 0: the searches take a Search Limit from 1 to 10000"},
        {"EBCDIC", set("encoding=\"UTF-8\"", "encoding=\"EBCDIC\""), "'EBCDIC'"},
        {"invalid UTF-8", set("<Name>Drain</Name>", "<Name>Dr\xC3</Name>"), "is not valid UTF-8"},
        {"store failure",
         [](std::string& t) {
             // The rfind of 2.4 only checks that the good text has the SetUp layout. The last 3.4
             // is the South wall's second panel's second layer, the final layer in the file.
             const std::size_t at =
                 t.rfind("<Width>2.4</Width>") != std::string::npos ? t.rfind("<Width>3.4</Width>") : std::string::npos;
             ASSERT_NE(at, std::string::npos);
             // 18 is the length of "<Width>3.4</Width>". The new width fires the trigger, so the
             // load fails after every earlier row was written, and the snapshot check shows all of
             // it undone.
             t.replace(at, 18, "<Width>7.75</Width>");
         },
         // Guards a store failure reaching the user as the database's bare text.
         "Storing the panels of wall \"South\" from the file '" + Folder + "/bad.klt' failed: forced layer failure"},
    };
    // One snapshot serves all cases: each refused load must leave the database exactly as it was.
    const auto before = Snapshot();
    for (const TBadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string text = good;
        c.Edit(text);
        const std::string path = Folder + "/bad.klt";
        WriteText(path, text);
        try {
            TKeltoXML loader("");
            loader.LoadProject(path, true);
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            // Any std::exception counts here. The message fragment decides whether the case
            // passed.
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
        EXPECT_EQ(Snapshot(), before);
    }
    try {
        TKeltoXML loader("");
        // A missing file must be refused with a message that names it.
        loader.LoadProject(Folder + "/missing.klt", false);
        ADD_FAILURE();
    } catch (const TKeltoException& e) {
        EXPECT_NE(std::string(e.what()).find("missing.klt"), std::string::npos);
    }
    EXPECT_EQ(Snapshot(), before);
}

// Older builds stored search counts past what the searches take (the
// stability page let 1,000,000 through, the options had no bound): such a
// file loads with the count at the bound, and a panel whose search setting
// fell no longer carries the status it had.
TEST_F(TKeltoXMLTest, SearchCountsPastTheBoundLoadAtTheBoundAndTheirPanelsPending) {
    StorePassingSoundWalls();
    std::string text = ReadText(SaveFile(*Project));
    // Sets the first element of that name at or after offset after. The EXPECT and early return
    // keep a missing name from replacing at npos.
    const auto set = [&text](const char* column, const char* value, std::size_t after) {
        const std::string open = std::string("<") + column + ">";
        const std::size_t at = text.find(open, after);
        EXPECT_NE(at, std::string::npos) << column;
        if (at == std::string::npos) return;
        text.replace(at + open.size(), text.find("</", at) - at - open.size(), value);
    };
    // South's offset bounds the later searches to the South wall, since North is written first.
    const std::size_t south = text.find("<Title>South</Title>");
    ASSERT_NE(south, std::string::npos);
    // North: the wall's radius points, read by every panel's search.
    set("ICSRadiusPoints", "20000", 0);
    set("ICSWedges", "20000", 0);
    // South: its wedges copy of the options, read by no search, and the
    // second panel's wedges and global entry/exits.
    set("ICSWedges", "5000", south);
    set("ICSEntryPoints", "1001", south);
    // The second WallPanel after the South title, found by starting one past the first.
    const std::size_t secondPanel = text.find("<WallPanel>", text.find("<WallPanel>", south) + 1);
    set("Wedges", "1000000", secondPanel);
    set("GSEntryPoints", "10000", secondPanel);
    set("SearchLimit", "10001", secondPanel);
    const std::string path = Folder + "/older.klt";
    WriteText(path, text);
    Project->DeleteWithChildren();

    TKeltoXML loader("");
    loader.LoadProject(path, false);
    struct TStoredPanel {
        int Wedges, GSEntryPoints, SearchLimit;
        std::string Status;
    };
    std::map<std::string, std::vector<TStoredPanel>> panels;
    // Radius points, wedges and entry points of each wall.
    std::map<std::string, std::tuple<std::int64_t, std::int64_t, std::int64_t>> walls;
    for (const auto& row : Mgr->Rows("SELECT w.\"Title\", w.\"ICSRadiusPoints\", w.\"ICSWedges\", "
                                     "w.\"ICSEntryPoints\" FROM \"Wall\" w"))
        walls[std::get<std::string>(row[0])] = {std::get<std::int64_t>(row[1]), std::get<std::int64_t>(row[2]),
                                                std::get<std::int64_t>(row[3])};
    for (const auto& row :
         Mgr->Rows("SELECT w.\"Title\", p.\"Wedges\", p.\"GSEntryPoints\", p.\"SearchLimit\", p.\"Status\" "
                   "FROM \"WallPanel\" p JOIN \"Wall\" w ON p.\"WallRef\" = w.\"oid\" ORDER BY p.\"LeftSide\""))
        panels[std::get<std::string>(row[0])].push_back(
            {static_cast<int>(std::get<std::int64_t>(row[1])), static_cast<int>(std::get<std::int64_t>(row[2])),
             static_cast<int>(std::get<std::int64_t>(row[3])), std::get<std::string>(row[4])});
    // North's radius points and wedges fall to the bound of 1000. The radius points are read by
    // each of its panels' searches, so both panels load PEND.
    EXPECT_EQ(std::get<0>(walls["North"]), 1000);
    EXPECT_EQ(std::get<1>(walls["North"]), 1000);
    // South keeps its 10 radius points, while its wall wedges (5000) and entry points (1001) fall
    // to 1000. No search reads either, so its first panel keeps PASS and its 20 wedges.
    EXPECT_EQ(walls["South"], std::make_tuple(10, 1000, 1000));
    ASSERT_EQ(panels["North"].size(), 2u);
    ASSERT_EQ(panels["South"].size(), 2u);
    for (const TStoredPanel& p : panels["North"]) EXPECT_EQ(p.Status, "PEND");
    EXPECT_EQ(panels["South"][0].Status, "PASS");
    EXPECT_EQ(panels["South"][0].Wedges, 20);
    EXPECT_EQ(panels["South"][1].Status, "PEND");
    // The second panel's 1000000 wedges, 10000 entry points and 10001 search limit fall to 1000,
    // 1000 and 10000, and the panel loads PEND.
    EXPECT_EQ(panels["South"][1].Wedges, 1000);
    EXPECT_EQ(panels["South"][1].GSEntryPoints, 1000);
    EXPECT_EQ(panels["South"][1].SearchLimit, 10000);
}

// A friction angle past its row (a file an older build wrote, or edited)
// loaded with its panels' PASS, shown green until the next Analyze All.
// The panels of the wall it belongs to are stored pending; the other
// wall's keep their verdict.
TEST_F(TKeltoXMLTest, AVerdictOnAValueItsRowRefusesLoadsPending) {
    StorePassingSoundWalls();
    std::string text = ReadText(SaveFile(*Project));
    // The first RETAINED use type after the South title. The nearest friction angle before it in
    // the text is the one edited.
    const std::size_t retained = text.find("<UseType>RETAINED</UseType>", text.find("<Title>South</Title>"));
    ASSERT_NE(retained, std::string::npos);
    const std::size_t angle = text.rfind("<FrictionAngle>", retained);
    // Replaces from the opening tag up to the closing tag, so "<FrictionAngle>70" takes the place
    // of the old tag and value.
    text.replace(angle, text.find("</FrictionAngle>", angle) - angle, "<FrictionAngle>70");
    const auto status = LoadedStatuses(text);
    EXPECT_EQ(status.at("North"), (std::vector<std::string>{"PASS", "PASS"}));
    EXPECT_EQ(status.at("South"), (std::vector<std::string>{"PEND", "PEND"}));
}

// A dead load on a panel of an AASHTO project, which the AASHTO checks do
// not count, loaded with the panel's PASS. That panel is stored pending;
// the others keep their verdict.
TEST_F(TKeltoXMLTest, ADeadLoadNoAashtoCheckCountsLoadsPending) {
    // The project's standard code is changed and stored before the products get the factors this
    // code reads.
    Std->SetCode("AASHTO");
    Std->Save();
    for (const auto& wall : Project->ActiveRevision()->Walls())
        for (const auto& rein : wall->WallReinforcements()) {
            rein->SetaaTlotReduction(1);
            rein->SetaaCreepReduction(1);
            rein->SetaaAlphaCorrection(0.8);
        }
    StorePassingSoundWalls();
    std::string text = ReadText(SaveFile(*Project));
    // The first DeadLoad after the South title. Only South's first panel loads PEND, as the
    // expectation below shows.
    const std::size_t dead = text.find("<DeadLoad>", text.find("<Title>South</Title>"));
    ASSERT_NE(dead, std::string::npos);
    text.replace(dead, text.find("</DeadLoad>", dead) - dead, "<DeadLoad>20");
    const auto status = LoadedStatuses(text);
    EXPECT_EQ(status.at("North"), (std::vector<std::string>{"PASS", "PASS"}));
    EXPECT_EQ(status.at("South"), (std::vector<std::string>{"PEND", "PASS"}));
}

// The root element's name is not checked, and a declared Windows-1252 encoding is converted. The
// single non-ASCII byte written into the marker name is stored as its two-byte UTF-8 form.
TEST_F(TKeltoXMLTest, OtherRootNameAndWindows1252Load) {
    std::string text = ReadText(SaveFile(*Project));
    Project->DeleteWithChildren();
    ReplaceFirst(text, "<KeltoProject>", "<Anything>");
    ReplaceFirst(text, "</KeltoProject>", "</Anything>");
    ReplaceFirst(text, "encoding=\"UTF-8\"", "encoding=\"Windows-1252\"");
    ReplaceFirst(text, "<Name>Drain</Name>", "<Name>Dr\xFC\x62</Name>");
    WriteText(Folder + "/cp.klt", text);
    TKeltoXML loader("");
    std::unique_ptr<TProject> prj = loader.LoadProject(Folder + "/cp.klt", false);
    EXPECT_EQ(Rows("Marker", "Name",
                   "Dr\xC3\xBC"
                   "b"),
              1);
}

} // namespace kelto_xml_test
} // namespace kelto

#include "exchange/xml/project_load_preview.h"
#include "domain/support/replace_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelto {
namespace kelto_xml_test {

TEST_F(TKeltoXMLTest, PreviewTellsWhetherTheProjectIsStoredAndWhatItWouldBecome) {
    const std::string path = SaveFile(*Project);
    // Revisions 2 and 3 are added, so the preview offers the file as revision 4.
    Project->AddRevision(2);
    Project->AddRevision(3);
    Project->Save();
    TKeltoXML xml("");
    xml.Load(path);
    const auto before = Snapshot();
    // Previewing reads only the parsed document and the stored tables, and the equal snapshot
    // shows it writes nothing.
    TProjectLoadPreview stored = PreviewProjectFile(xml);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(stored.Valid);
    EXPECT_EQ(stored.Client, "ACME");
    // The title joins the project name with the revision number held in the file.
    EXPECT_EQ(stored.ProjectTitle, "North Wall [Rev. 1]");
    EXPECT_EQ(stored.Prompt,
              "This project is already on file.\r\n\t- You may add it as Revision 4\r\n\t- or as a new Project.");
    EXPECT_TRUE(stored.NewProjectEnabled && stored.NewRevisionEnabled);
    Project->DeleteWithChildren();
    // The same parsed document, with no project stored now: only the new-project choice is
    // offered.
    TProjectLoadPreview fresh = PreviewProjectFile(xml);
    EXPECT_EQ(fresh.Prompt, "This project is not currently on file.\r\n\t- You may add it as a new Project.");
    EXPECT_TRUE(fresh.NewProjectEnabled);
    EXPECT_FALSE(fresh.NewRevisionEnabled);
    TKeltoXML bare("");
    // A project with no revision is not valid, and then no choice is enabled.
    bare.LoadFromBytes("<KeltoProject><Project><Name>x</Name></Project></KeltoProject>", "test");
    TProjectLoadPreview invalid = PreviewProjectFile(bare);
    EXPECT_FALSE(invalid.Valid || invalid.NewProjectEnabled || invalid.NewRevisionEnabled);
    EXPECT_EQ(invalid.Prompt, "This file does not appear to be a valid file, cannot import");
}

} // namespace kelto_xml_test
} // namespace kelto

#include <filesystem>

#include "exchange/xml/bdf_import.h"
#include "exchange/xml/project_load_preview.h"

namespace kelto {
namespace kelto_xml_test {

// Sparse files: the size is refused before a byte is read. Guards the load
// dialog's preview reading a file of any size before the cap applied.
TEST_F(TKeltoXMLTest, FilesBeyondTheSizeLimitsAreRefusedUnread) {
    const std::string big = Folder + "/big.klt";
    { std::ofstream create(big); }
    // resize_file makes a sparse file one byte past the cap, so the test never writes 256 MiB of
    // data to disk.
    std::filesystem::resize_file(big, TKeltoXML::MaxFileBytes + 1);
    const auto before = Snapshot();
    // Each reader must throw a warning naming the file and its limit. Any other exception type
    // escapes the catch and fails the test.
    const auto refused = [&](const std::function<void()>& load, const char* limit) {
        try {
            load();
            ADD_FAILURE() << "read";
        } catch (const TKeltoWarning& e) {
            EXPECT_EQ(std::string(e.what()), "The file '" + big + "' is larger than " + limit + ", cannot import");
        }
    };
    refused([&] { TKeltoXML("").LoadProject(big, false); }, "256 MiB");
    // The preview's reading, as the load dialog does it.
    refused([&] { TKeltoXML("").Load(big); }, "256 MiB");
    // The same file, shrunk to one byte past the smaller import limit.
    std::filesystem::resize_file(big, TBDFImport::MaxFileBytes + 1);
    refused([&] { TBDFImport().ReadBDF(big); }, "32 MiB");
    EXPECT_EQ(Snapshot(), before);
    std::filesystem::remove(big);
}

// Guards a folder given as the file reaching the user as the library's raw
// "basic_filebuf::underflow" text without the path.
TEST_F(TKeltoXMLTest, AFolderGivenAsTheFileIsRefusedNamingIt) {
    const std::string folder = Folder + "/folder.klt";
    std::filesystem::create_directory(folder);
    const std::string expected = "Cannot open file '" + folder + "': it is a folder, not a file";
    const auto before = Snapshot();
    // Reading, loading and importing a directory must all give the same message.
    for (const std::function<void()>& load : std::vector<std::function<void()>>{
             [&] { TKeltoXML("").Load(folder); }, [&] { TKeltoXML("").LoadProject(folder, true); },
             [&] { TBDFImport().ReadBDF(folder); }}) {
        try {
            load();
            ADD_FAILURE() << "read";
        } catch (const TKeltoException& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
    EXPECT_EQ(Snapshot(), before);
}

// A project file nested far deeper than any stack would take in recursion:
// unknown elements are passed over, however deep.
TEST_F(TKeltoXMLTest, DeeplyNestedProjectFileLoads) {
    // 200000 nested elements with an unknown name. Only the two real walls are loaded from the
    // Walls container around them.
    constexpr int kDepth = 200000;
    std::string open, close;
    for (int i = 0; i < kDepth; ++i) {
        open += "<a>";
        close += "</a>";
    }
    std::string text = ReadText(SaveFile(*Project));
    Project->DeleteWithChildren();
    // Inserted before the first wall, inside the container the reader walks for walls.
    ReplaceFirst(text, "<Walls>", "<Walls>" + open + close);
    const std::string path = Folder + "/deep.klt";
    WriteText(path, text);
    TKeltoXML preview("");
    preview.Load(path);
    EXPECT_TRUE(PreviewProjectFile(preview).Valid);
    std::unique_ptr<TProject> prj = TKeltoXML("").LoadProject(path, false);
    EXPECT_EQ(prj->ActiveRevision()->Walls().size(), 2u);
}

// Folder entries, to see that no partial file is left beside the project.
std::set<std::string> FolderEntries(const std::string& folder) {
    std::set<std::string> names;
    // directory_iterator lists only direct entries, without "." and "..".
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// Handed to the file replacement as its write call. A request over 4096 bytes writes 4096 and
// reports that. A request of 4096 or fewer fails with ENOSPC. A caller that retries the remainder
// of 10000 bytes writes 4096, then 4096 of the remaining 5904, then fails on the last 1808.
ssize_t DiskFullAfterFirstBlock(int fd, const void* data, std::size_t size) {
    if (size > 4096) return ::write(fd, data, 4096);
    errno = ENOSPC;
    return -1;
}

// Guards a failed save (a full disk under the backup on close or Save As)
// leaving the earlier project file cut short where the disk filled, so that
// it no longer loaded; and a file too large to load again being written.
TEST_F(TKeltoXMLTest, AFailedSaveKeepsTheEarlierFileWhole) {
    const std::string path = SaveFile(*Project, "Acme_Dam_Rev1.klt");
    const std::string earlier = ReadText(path);
    const std::set<std::string> entries = FolderEntries(Folder);
    // A 50000-character note makes the new file longer than one 4096-byte write and longer than
    // the earlier file.
    Project->ActiveRevision()->SetNote(std::string(50000, 'n'));

    // From here on, writes made by the file replacement go through the function above until it is
    // reset to nullptr.
    SetReplaceFileWriteCall(&DiskFullAfterFirstBlock);
    try {
        SaveFile(*Project, "Acme_Dam_Rev1.klt");
        ADD_FAILURE() << "saved on a full disk";
    } catch (const TKeltoException& e) {
        // The message carries the path and the system's text for ENOSPC.
        EXPECT_EQ(std::string(e.what()), "Cannot write file '" + path + "': " + std::strerror(ENOSPC));
    }
    SetReplaceFileWriteCall(nullptr);
    EXPECT_EQ(ReadText(path), earlier);
    // The same names as before, so no partly written file is left in the folder.
    EXPECT_EQ(FolderEntries(Folder), entries);

    TKeltoXML xml;
    xml.SaveProject(*Project);
    // The limit is the earlier file's size. The new text, with its long note, is larger and must
    // be refused before anything is written.
    xml.SetFileSizeLimit(earlier.size());
    try {
        xml.Save(path);
        ADD_FAILURE() << "saved a file the reader refuses";
    } catch (const TKeltoWarning& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write file '" + path + "': it would be larger than " +
                                             std::to_string(earlier.size()) +
                                             " bytes, which is more than can be loaded again");
    }
    EXPECT_EQ(ReadText(path), earlier);
    EXPECT_EQ(FolderEntries(Folder), entries);
    TKeltoXML back("");
    back.Load(path);
    // The earlier file still parses and previews as valid after both failures.
    EXPECT_TRUE(PreviewProjectFile(back).Valid);
}

// Guards the backup copy writing project XML through a link planted in a
// shared project folder into whatever file the link named.
TEST_F(TKeltoXMLTest, ALinkAtTheBackupNameIsReplacedNotWrittenThrough) {
    const std::string victim = Folder + "/victim.txt";
    WriteText(victim, "not a project");
    // The link takes the name the save will write to, and it points at an unrelated file.
    std::filesystem::create_symlink(victim, Folder + "/X_Rev1.klt");
    const std::string path = SaveFile(*Project, "X_Rev1.klt");
    EXPECT_EQ(ReadText(victim), "not a project");
    // symlink_status does not follow links, so this checks that the saved path is now a regular
    // file of its own rather than the link.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
    TKeltoXML back("");
    back.Load(path);
    EXPECT_TRUE(PreviewProjectFile(back).Valid);
}

} // namespace kelto_xml_test
} // namespace kelto
