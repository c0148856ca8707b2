// The reinforcement page on the seeded catalogue: which products a wall's
// unit offers and in which order, the wall's copies (add, remove, soil
// category, use at base, multi-creep), the field tables of the four
// standards and the LTDS the page shows.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include <array>

#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/srw_unit.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/project/analysis_result.h"
#include "domain/project/layer.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "tests/ui/support/ui_fixture.h"
#include "ui/pages/reinforcement/reinforcement_page.h"
#include "ui/wall_editor/walls_frame.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::test {
namespace reinforcement_page_test {

using namespace kelto::ui;

// Each Show builds a fresh project whose first wall gets a copy of a seeded block, then opens the
// reinforcement page on it; the helpers look up catalogue products by name and read rows straight
// from the database through IOMgr.
class ReinforcementPage : public TMainWindowTest {
protected:
    // A project of the standard with one wall faced by the seeded block.
    TWallReinFrame& Show(const std::string& code, const std::string& unitName = "Generic Block 200") {
        // A later Show selects content tab 0 first, so the previous wall's page is left before
        // NewProject replaces the project.
        if (Wall) SelectContentTab(0);
        TProject& project = NewProject(code, {"North"});
        Wall = project.ActiveRevision()->Walls()[0];
        auto copy = std::make_unique<TWallSRWUnit>();
        // Every unit with a matching name is copied in turn, so the last match wins; with no match
        // the copy keeps its default-constructed values.
        for (const auto& u : SRWGlobalData().SRWUnits())
            if (u->Name() == unitName) copy->CopyFrom(*u);
        Wall->SetWallSRWUnit(std::move(copy));
        // The wall is stored with its new unit before the page is shown on it.
        Wall->Save();
        return Reshow();
    }
    TWallReinFrame& Reshow() {
        // Content tab 1 is the first wall; page index 2 of the wall editor is the reinforcement
        // page.
        SelectContentTab(1);
        Main->WallsFrame()->TabControl()->SelectQuietly(2);
        // TabControlChange is called after SelectQuietly so that the frame at index 2 becomes
        // CurrentFrame.
        Main->WallsFrame()->TabControlChange();
        Main->show();
        auto* page = dynamic_cast<TWallReinFrame*>(Main->WallsFrame()->CurrentFrame());
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_NE(page, nullptr);
        return *page;
    }

    // The returned pointer is still owned by SRWGlobalData, so the setters the tests call on it
    // change the shared catalogue itself.
    static TReinforcement* Catalogue(const std::string& name) {
        for (const auto& r : SRWGlobalData().Reinforcements())
            if (r->Name() == name) return r.get();
        return nullptr;
    }
    // Names keep the list's order, so order checks compare whole sequences.
    static std::vector<std::string> Names(const std::vector<TReinforcement*>& list) {
        std::vector<std::string> names;
        for (const auto* r : list) names.push_back(r->Name());
        return names;
    }
    // COUNT(*) comes back as int64; any other variant gives "?", which matches no expected count
    // and so fails the check instead of throwing.
    std::string Count(const char* table) const {
        const TIOValue v = IOMgr->FirstValue(std::string("SELECT COUNT(*) FROM \"") + table + "\"", {});
        return std::holds_alternative<std::int64_t>(v) ? std::to_string(std::get<std::int64_t>(v)) : "?";
    }
    // Empty when the Status value is not a string, for example when no row has that oid.
    std::string PanelStatus(const TWallPanel& panel) const {
        const TIOValue v = IOMgr->FirstValue("SELECT \"Status\" FROM \"WallPanel\" WHERE \"oid\" = ?", {panel.OID()});
        return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "";
    }
    // A checked panel of the wall with one layer of wr.
    TWallPanel* PanelUsing(TWallReinforcement* wr) {
        TWallPanel* panel = Wall->AddPanel();
        panel->SetTop(1.0);
        // With a null wr the panel has no layer at all.
        if (wr) panel->AddLayer()->SetWallReinforcement(wr);
        // The PASS status is stored, but the analysis result is added after Save and only in
        // memory, so a test can check that a change both resets the stored status to "PEND" and
        // empties this list.
        panel->SetStatus(PanelPass);
        panel->Save();
        panel->AnalysisResults().push_back(std::make_unique<TAnalysisResult>());
        return panel;
    }

    // Null until the first Show; it points into the current project's active revision and is reset
    // by each Show.
    TWall* Wall = nullptr;
};

TEST_F(ReinforcementPage, ABlockOffersTheProductsConnectedToItsCatalogueUnitAndOtherUnitsAll) {
    TWallReinFrame& page = Show("NCMA3");
    // Generic Block 200 is connected to five products, all of them from the one supplier
    // "Generic".
    EXPECT_EQ(page.Editor().Suppliers(), std::vector<std::string>{"Generic"});
    EXPECT_EQ(page.Editor().Available("Generic").size(), 5u);

    // A block the catalogue does not hold has no connection rows.
    Wall->WallSRWUnit()->SetName("Site Block");
    // Load is called directly so the page reads the renamed unit without being reshown.
    page.Editor().Load(Wall, "NCMA3");
    EXPECT_TRUE(page.Editor().Suppliers().empty());
    EXPECT_TRUE(page.Editor().Available("Generic").empty());

    TWallReinFrame& panel = Show("NCMA3", "Generic Panel 1500 x 140");
    // A panel unit limits nothing: every catalogue product is offered.
    EXPECT_EQ(panel.Editor().Available("Generic").size(), SRWGlobalData().Reinforcements().size());
}

TEST_F(ReinforcementPage, TheSupplierListIsOrderedByTheStandardsTultEqualOnesInCatalogueOrder) {
    TWallReinFrame& page = Show("AS4678");
    // Under AS4678 the products come in ascending order of the standard's Tult.
    EXPECT_EQ(Names(page.Editor().Available("Generic")),
              (std::vector<std::string>{"Geogrid PET 35", "Geogrid PET 55", "Geogrid HDPE 60", "Geogrid PET 110",
                                        "Geogrid HDPE 120"}));
    // HDPE 60 now equals PET 55 and stays behind it.
    Catalogue("Geogrid HDPE 60")->SetauTult(55.0);
    // Both products now have 55, a tie; the order expected below shows that ties keep their
    // catalogue order.
    Catalogue("Geogrid PET 55")->SetauTult(55.0);
    EXPECT_EQ(Names(page.Editor().Available("Generic"))[1], "Geogrid PET 55");
    EXPECT_EQ(Names(page.Editor().Available("Generic"))[2], "Geogrid HDPE 60");
}

TEST_F(ReinforcementPage, AddCopiesOnceAtSoilCategoryZeroAndANewerVersionGoesBeside) {
    TWallReinFrame& page = Show("NCMA3");
    TReinforcement* pet = Catalogue("Geogrid PET 55");
    TWallReinforcement* added = page.Editor().Add(*pet);
    ASSERT_NE(added, nullptr);
    // A second Add of the same product version returns null and stores no second row.
    EXPECT_EQ(page.Editor().Add(*pet), nullptr);
    EXPECT_EQ(Wall->WallReinforcements().size(), 1u);
    EXPECT_EQ(added->SoilIndex(), 0);
    // Under NCMA3 the copy's Tult comes from the catalogue's ncTult.
    EXPECT_EQ(added->Tult(), pet->ncTult());
    EXPECT_TRUE(added->InDB());
    EXPECT_EQ(Count("WallReinforcement"), "1");
    // Moving the version date 30 days later makes it a newer version, which Add stores as a
    // separate copy beside the first.
    pet->SetVersionDate(pet->VersionDate() + 30);
    EXPECT_NE(page.Editor().Add(*pet), nullptr);
    EXPECT_EQ(Count("WallReinforcement"), "2");
}

TEST_F(ReinforcementPage, AddUnderNoStandardShowsTheCopyErrorAndAddsNothing) {
    // An empty code is a project with no standard.
    TWallReinFrame& page = Show("");
    EXPECT_EQ(page.Editor().Add(*Catalogue("Geogrid PET 55")), nullptr);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Kind, TMsgKind::Error);
    EXPECT_TRUE(Wall->WallReinforcements().empty());
}

TEST_F(ReinforcementPage, RemovingAProductInUseAsksAndYesTakesItsLayersAndResults) {
    TWallReinFrame& page = Show("NCMA3");
    TWallReinforcement* used = page.Editor().Add(*Catalogue("Geogrid PET 55"));
    TWallReinforcement* spare = page.Editor().Add(*Catalogue("Geogrid PET 35"));
    TWallPanel* panel = PanelUsing(used);
    const std::string panelOid = panel->OID();
    ASSERT_EQ(Count("Layer"), "1");

    // Messages.Answers scripts the reply to the next question box; No here must leave the copy,
    // its layer and the row count as they were.
    Messages.Answers = {mbNo};
    EXPECT_FALSE(page.Editor().Remove(used));
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, ReinInUseQuestion);
    EXPECT_EQ(Wall->WallReinforcements().size(), 2u);
    EXPECT_EQ(Count("Layer"), "1");

    Messages.Answers = {mbYes};
    // Index 0 is the used product, since it was added first.
    EXPECT_TRUE(page.Editor().Remove(Wall->WallReinforcements()[0]));
    EXPECT_EQ(Count("Layer"), "0");
    EXPECT_EQ(Count("WallReinforcement"), "1");
    // Read from the database: the panel that used the product is stored as pending, and its
    // in-memory results are gone too.
    EXPECT_EQ(PanelStatus(*Wall->WallPanels()[0]), "PEND");
    EXPECT_TRUE(Wall->WallPanels()[0]->AnalysisResults().empty());

    // An unused product goes without a question.
    EXPECT_TRUE(page.Editor().Remove(Wall->WallReinforcements()[0]));
    // Still two boxes, one for each question about the used product; the third Remove added none.
    EXPECT_EQ(Messages.Shown.size(), 2u);
    EXPECT_EQ(Count("WallReinforcement"), "0");
    (void)spare;
    (void)panelOid;
}

// The lenient fields (Tult, the connection and shear values, most factors)
// once stored a mistyped value as 0; every field now refuses it alike.
TEST_F(ReinforcementPage, EveryFieldRefusesTextThatIsNoNumberAndStoresNothing) {
    for (const std::string& code : ReinStandardCodes()) {
        SCOPED_TRACE(code);
        TWallReinFrame& page = Show(code);
        TWallReinforcement* wr = page.Editor().Add(*Catalogue("Geogrid PET 55"));
        ASSERT_NE(wr, nullptr);
        // Per standard: its group fields, then the connection fields and shear fields that every
        // standard shares.
        const std::vector<TWallReinField>* lists[] = {&ReinGroupFields(code), &ReinConnectionFields(),
                                                      &ReinShearFields()};
        std::array<TFieldValues, 3> shown;
        // The values the page would show, read through each field's getter member pointer.
        for (std::size_t l = 0; l < 3; ++l)
            for (const TWallReinField& f : *lists[l]) shown[l].push_back((wr->*f.Get)());
        for (std::size_t l = 0; l < 3; ++l)
            for (std::size_t i = 0; i < lists[l]->size(); ++i) {
                const TWallReinField& field = (*lists[l])[i];
                SCOPED_TRACE(field.Caption);
                // Exactly one field is made unreadable per attempt and all the others stay valid,
                // so the message must name that field.
                std::array<TFieldValues, 3> values = shown;
                values[l][i] = std::nullopt; // "", "1.2.3" and "abc" all read as no number
                Messages.Shown.clear();
                EXPECT_FALSE(page.Editor().Store(*wr, values[0], values[1], values[2]));
                ASSERT_EQ(Messages.Shown.size(), 1u);
                EXPECT_EQ(Messages.Shown[0].Text, std::string("Please enter a valid number for ") + field.Caption);
                // The database row still holds the old value, so nothing of the refused Store was
                // written.
                EXPECT_EQ((IOMgr->QueryGuid<TWallReinforcement>(wr->OID()).get()->*field.Get)(), *shown[l][i]);
                // A field that enters the LTDS makes it unreadable as well, so no LTDS is shown.
                if (l == 0 && field.Ltds) {
                    EXPECT_FALSE(page.Editor().LTDS(values[0]).has_value());
                }
            }
        EXPECT_FALSE(ParseDisplayNumber("1.2.3").has_value());
        EXPECT_FALSE(ParseDisplayNumber("").has_value());
    }
}

TEST_F(ReinforcementPage, TheVisibleLtdsIsTheEnginesFormulaOnTheShownValues) {
    struct TCase {
        const char* Code;
        double (*Ltds)(const TWallReinforcement&);
    };
    // One formula per standard: the first three divide Tult by their reduction factors, while
    // AS4678 multiplies Tult by its phi factors and the install damage factor.
    const TCase cases[] = {
        {"NCMA3",
         [](const TWallReinforcement& w) { return w.Tult() / (w.Creep() * w.Durability() * w.InstallDamage()); }},
        {"AASHTO",
         [](const TWallReinforcement& w) { return w.Tult() / (w.Creep() * w.Durability() * w.InstallDamage()); }},
        {"BS8006",
         [](const TWallReinforcement& w) {
             return w.Tult() / (w.bsRFw() * w.Durability() * w.InstallDamage() * w.Creep() * w.bsfs());
         }},
        {"AS4678",
         [](const TWallReinforcement& w) {
             return w.Tult() * w.auphiup() * w.auphirc() * w.auphiue() * w.auphirt() * w.auphirs() * w.auphirst() *
                    w.auphiud() * w.InstallDamage();
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Code);
        Show(c.Code);
        TWallReinFrame& page = *dynamic_cast<TWallReinFrame*>(Main->WallsFrame()->CurrentFrame());
        page.Editor().Add(*Catalogue("Geogrid PET 110"));
        // After the Reshow the added product is the page's Current copy.
        TWallReinFrame& shown = Reshow();
        ASSERT_NE(shown.Current(), nullptr);
        EXPECT_TRUE(shown.Group(c.Code)->isVisibleTo(&shown));
        // Only the group of the project's own standard is visible; the other three are hidden.
        for (const std::string& other : ReinStandardCodes()) {
            if (other != c.Code) {
                EXPECT_FALSE(shown.Group(other)->isVisibleTo(&shown));
            }
        }
        const double expected = c.Ltds(*shown.Current());
        EXPECT_GT(expected, 0);
        // The LTDS field must show the formula's result in mcper with 2 decimals, exactly as
        // FormatMeasure formats it.
        EXPECT_EQ(shown.findChild<QLineEdit*>(QString("LTDS") + c.Code)->text().toStdString(),
                  FormatMeasure(mcper, 2, false, expected));
    }
}

TEST_F(ReinforcementPage, MultiCreepSetsOnlyTheProductsWithSeveralFactorsAndClearsTheirPanels) {
    TWallReinFrame& page = Show("NCMA3");
    TWallReinforcement* multi = page.Editor().Add(*Catalogue("Geogrid PET 110"));
    TWallReinforcement* plain = page.Editor().Add(*Catalogue("Geogrid PET 35"));
    // PET 110 has a table of creep factors and PET 35 does not; the preconditions are asserted so
    // the later checks mean something.
    ASSERT_TRUE(multi->UseMultiRFcrd());
    ASSERT_FALSE(plain->UseMultiRFcrd());
    const double plainCreep = plain->Creep(), plainDurability = plain->Durability();
    TWallPanel* usesMulti = PanelUsing(multi);
    TWallPanel* usesPlain = PanelUsing(plain);
    // A design life of 120 and a temperature of 30 pick RFcr120Y30C for creep and RFd120Y for
    // durability.
    page.Editor().ApplyMultiCreep(multi, 120, 30);
    EXPECT_EQ(multi->Creep(), multi->RFcr120Y30C());
    EXPECT_EQ(multi->Durability(), multi->RFd120Y());
    EXPECT_EQ(plain->Creep(), plainCreep);
    EXPECT_EQ(plain->Durability(), plainDurability);
    EXPECT_EQ(Wall->RFDuration(), 120);
    EXPECT_EQ(Wall->RFTemperature(), 30);
    auto stored = IOMgr->QueryGuid<TWallReinforcement>(multi->OID());
    EXPECT_EQ(stored->Creep(), multi->RFcr120Y30C());
    EXPECT_EQ(PanelStatus(*usesMulti), "PEND");
    // The panel using the plain product stays PASS, because only products whose factors changed
    // invalidate their panels.
    EXPECT_EQ(PanelStatus(*usesPlain), "PASS");
}

TEST_F(ReinforcementPage, UseAtBaseLeavesOneProductAndSoilCategoryTakesItsValues) {
    TWallReinFrame& page = Show("BS8006");
    TWallReinforcement* a = page.Editor().Add(*Catalogue("Geogrid PET 35"));
    TWallReinforcement* b = page.Editor().Add(*Catalogue("Geogrid PET 55"));
    TWallPanel* usesA = PanelUsing(a);
    // Use at base can be set on only one product: setting it on b clears it on a, in memory and in
    // the database, and a's panel goes to pending.
    page.Editor().SetUseAtBase(*a, true);
    page.Editor().SetUseAtBase(*b, true);
    EXPECT_FALSE(a->bsUseAtBase());
    EXPECT_TRUE(b->bsUseAtBase());
    EXPECT_FALSE(IOMgr->QueryGuid<TWallReinforcement>(a->OID())->bsUseAtBase());
    EXPECT_EQ(PanelStatus(*usesA), "PEND");

    // The expected values come from the catalogue product copied as the page would, then its soil
    // category 2 values applied on top.
    TWallReinforcement expected(Wall);
    expected.CopyFrom(*Catalogue("Geogrid PET 55"));
    expected.CopyFromForSoil(2, *Catalogue("Geogrid PET 55"));
    page.Editor().SetSoilCategory(*b, 2);
    EXPECT_EQ(b->SoilIndex(), 2);
    EXPECT_EQ(b->SlidingCoeff(), expected.SlidingCoeff());
    EXPECT_EQ(b->PulloutCoeff(), expected.PulloutCoeff());
    EXPECT_EQ(IOMgr->QueryGuid<TWallReinforcement>(b->OID())->SoilIndex(), 2);
}

TEST_F(ReinforcementPage, OpeningAndLeavingInImperialKeepsEveryFactorBitForBit) {
    TWallReinFrame& page = Show("AASHTO");
    TWallReinforcement* wr = page.Editor().Add(*Catalogue("Geogrid PET 55"));
    // Values with more digits than the page shows, so any value written back from a rounded or
    // unit-converted field would differ.
    wr->SetTult(55.123456789);
    wr->SetCreep(1.23456789);
    wr->SetaaTlot(12.3456789);
    wr->SetConnectCapacity(7.891234);
    wr->Save();
    ImperialUnits = true;
    const auto before = IOMgr->QueryGuid<TWallReinforcement>(wr->OID());
    Reshow();
    // Leaving the page must store nothing: every field read back has to be bit for bit equal, and
    // no box may have appeared.
    SelectContentTab(0);
    const auto after = IOMgr->QueryGuid<TWallReinforcement>(wr->OID());
    for (const auto& fields : {ReinGroupFields("AASHTO"), ReinConnectionFields(), ReinShearFields()})
        for (const TWallReinField& f : fields) EXPECT_EQ(((*after).*f.Get)(), ((*before).*f.Get)()) << f.Name;
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(ReinforcementPage, AClickOnTheUsedListShowsThatProductAndAnUnreadableFieldKeepsTheOld) {
    Show("NCMA3");
    auto* page = dynamic_cast<TWallReinFrame*>(Main->WallsFrame()->CurrentFrame());
    page->Editor().Add(*Catalogue("Geogrid PET 35"));
    page->Editor().Add(*Catalogue("Geogrid PET 110"));
    TWallReinFrame& shown = Reshow();
    auto* used = shown.findChild<QListWidget*>("UsedReinforcements");
    ASSERT_EQ(used->count(), 2);
    EXPECT_EQ(shown.Current(), Wall->WallReinforcements()[0]);
    // A click in the centre of the second row of the used list.
    QTest::mouseClick(used->viewport(), Qt::LeftButton, {}, used->visualItemRect(used->item(1)).center());
    EXPECT_EQ(shown.Current(), Wall->WallReinforcements()[1]);
    EXPECT_EQ(shown.findChild<QLineEdit*>("Description")->text(), "Geogrid PET 110");
    EXPECT_EQ(shown.findChild<QTreeWidget*>("AvailableProducts")->currentItem()->text(0).toStdString(),
              Wall->WallReinforcements()[1]->Code() + " - Geogrid PET 110");

    // With RFd unreadable the click is refused: the page stays on the second product, says which
    // field is wrong, and shows no LTDS.
    shown.findChild<QLineEdit*>("ncRFd")->clear();
    QTest::mouseClick(used->viewport(), Qt::LeftButton, {}, used->visualItemRect(used->item(0)).center());
    EXPECT_EQ(shown.Current(), Wall->WallReinforcements()[1]);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Text, "Please enter a valid number for RFd");
    EXPECT_TRUE(shown.findChild<QLineEdit*>("LTDSNCMA3")->text().isEmpty());
}

// A commit hook that returns nonzero makes SQLite turn the commit into a rollback, which stands in
// here for a full disk.
int RefuseCommit(void*) { return 1; }

// With the disk full, Tult typed from 60 to 62 stayed on the page (and its
// LTDS followed it) while the database kept 60, and no later save stored
// it; the failure said "Unexpected error ... Please contact support" twice
// and never that the change was lost.
TEST_F(ReinforcementPage, ATultTheDatabaseRefusesIsToldOnceAndThePageShowsWhatIsStored) {
    // Message boxes take the focus as real ones do, so their focus-out reaches the field as it
    // would for a user.
    BoxesTakeTheFocus();
    Main->FirstDisplay();
    TWallReinFrame& page = Show("NCMA3");
    TWallReinforcement* wr = page.Editor().Add(*Catalogue("Geogrid PET 55"));
    ASSERT_NE(wr, nullptr);
    wr->SetTult(60);
    wr->Save();
    TWallReinFrame& shown = Reshow();
    QApplication::setActiveWindow(Main.get());
    // The window must be active for focus changes and key clicks to reach the field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    auto* tult = shown.findChild<QLineEdit*>("ncTult");
    auto* ltds = shown.findChild<QLineEdit*>("LTDSNCMA3");
    ASSERT_EQ(tult->text(), "60.00");
    const QString storedLtds = ltds->text();
    const auto storedTult = [&] {
        return std::get<double>(
            IOMgr->FirstValue("SELECT \"Tult\" FROM \"WallReinforcement\" WHERE \"oid\" = ?", {wr->OID()}));
    };
    // Focuses the Tult field, replaces its text by typing, and leaves it with Tab, as a user
    // would.
    const auto type = [&](const char* text) {
        tult->setFocus();
        QCoreApplication::processEvents();
        tult->selectAll();
        QTest::keyClicks(tult, text);
        QTest::keyClick(tult, Qt::Key_Tab);
        Pump();
    };

    Messages.Shown.clear();
    // The hook is installed only around the first attempt, so only that commit is refused.
    sqlite3_commit_hook(IOMgr->Handle(), &RefuseCommit, nullptr);
    type("62");
    sqlite3_commit_hook(IOMgr->Handle(), nullptr, nullptr);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].Kind, TMsgKind::Error);
    // rfind at position 0 checks that the message starts with this prefix.
    EXPECT_EQ(Messages.Shown[0].Text.rfind("The change to Tult was not saved: ", 0), 0u) << Messages.Shown[0].Text;
    EXPECT_EQ(tult->text(), "60.00");
    EXPECT_EQ(ltds->text(), storedLtds);
    EXPECT_EQ(wr->Tult(), 60);
    // The in-memory copy is back to the stored value and is not left marked modified.
    EXPECT_FALSE(wr->Modified());
    EXPECT_EQ(storedTult(), 60);

    // Once the disk has room, the same value typed again is stored.
    Messages.Shown.clear();
    type("62");
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(storedTult(), 62);
    EXPECT_EQ(wr->Tult(), 62);
}

TEST_F(ReinforcementPage, LoadChartGeometry) {
    TWallReinforcement wr;
    wr.SetLoadIP1(10);
    wr.SetLoadIP2(30);
    wr.SetMinConnectCapacity(5);
    wr.SetConnectCapacity(15);
    wr.SetMaxConnectCapacity(20);
    // x: 115 / 40; y: (115 div 4 x 3 = 84) / 20 = 4.2, up from 115.
    const TLoadChart c = LoadChartGeometry(115, 115, wr);
    // Lines is true when both the load points and the maximum capacity are set.
    ASSERT_TRUE(c.Lines);
    EXPECT_DOUBLE_EQ(c.XScale, 115.0 / 40);
    EXPECT_DOUBLE_EQ(c.YScale, 4.2);
    EXPECT_DOUBLE_EQ(c.IP2X, 30 * 115.0 / 40);
    // IP2 is drawn at the maximum height, 84 pixels up from the bottom at 115.
    EXPECT_DOUBLE_EQ(c.IP2Y, 115 - 84.0);
    // IP1 and the minimum are drawn at ConnectCapacity 15 and MinConnectCapacity 5, each times the
    // y scale of 4.2.
    EXPECT_DOUBLE_EQ(c.IP1Y, 115 - 15 * 4.2);
    EXPECT_DOUBLE_EQ(c.MinY, 115 - 5 * 4.2);
    wr.SetMaxConnectCapacity(0);
    // A maximum capacity of 0 draws no lines.
    EXPECT_FALSE(LoadChartGeometry(115, 115, wr).Lines);
    wr.SetMaxConnectCapacity(20);
    wr.SetLoadIP1(0);
    wr.SetLoadIP2(0);
    // With both load points at 0 no lines are drawn either, even with the capacities set.
    EXPECT_FALSE(LoadChartGeometry(115, 115, wr).Lines);
}

} // namespace reinforcement_page_test
} // namespace kelto::test
