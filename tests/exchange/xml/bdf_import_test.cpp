/*
 * Tests TBDFImport and the DecodeBase64 helper it uses. TBDFImport reads a base64-wrapped XML file
 * of one supplier's units, reinforcement products and connections and merges it into the library
 * database and the global lists. The fixture stores a library first: an older unit of the file's
 * supplier, a unit of another supplier, a product the file updates, and a connection whose pair
 * the file holds under a new identifier. FileXml builds the file text through TIOXml, WriteBdf
 * writes it under HOME, and Count and TableSnapshot read the database back. Each test can then
 * compare tables before and after an import, including imports that must fail and change nothing.
 */
#include "exchange/xml/bdf_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "domain/catalogue/srw_panel.h"
#include "domain/srw_global_data.h"
#include "domain/support/srw_const.h"
#include "exchange/xml/io_xml.h"
#include "tests/exchange/xml/table_snapshot.h"
#include "tests/support/database_test.h"
#include "tests/support/global_data_scope.h"

namespace kelto {
namespace bdf_import_test {

// An encoder of its own, so that the decoder is not checked against itself.
std::string Encode(const std::string& bytes, std::size_t wrap = 0) {
    // Standard base64 alphabet: index 0 to 63 maps to one character, 62 and 63 being '+' and '/'.
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // n is the number of real bytes in this group of three, from 1 to 3 at the tail.
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned v = 0;
        // Bytes past the end are taken as zero, so the 24-bit value always holds three bytes
        // before it is cut into four 6-bit pieces.
        for (std::size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // Piece k takes bits 18-6k and down. For 'Man' (0x4D616E) the indexes are 19, 22, 5 and
        // 46, giving TWFu. With n real bytes only n+1 pieces carry data, so one byte gives two
        // characters and '=='.
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    if (wrap == 0) return out;
    std::string wrapped;
    // A CR LF follows every piece of wrap characters, the last one included, to mimic line-broken
    // files.
    for (std::size_t i = 0; i < out.size(); i += wrap) wrapped += out.substr(i, wrap) + "\r\n";
    return wrapped;
}

TEST(DecodeBase64Test, DecodesAndRefusesDamage) {
    EXPECT_EQ(DecodeBase64("TWFu"), "Man");
    // One or two '=' drop one or two bytes from the last group, whitespace anywhere is skipped,
    // and empty input gives empty output.
    EXPECT_EQ(DecodeBase64("TWE="), "Ma");
    EXPECT_EQ(DecodeBase64("TQ=="), "M");
    EXPECT_EQ(DecodeBase64(" TW\r\nFu\t"), "Man");
    EXPECT_EQ(DecodeBase64(""), "");
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // All 256 byte values, encoded with 76-character lines, must come back byte for byte.
    EXPECT_EQ(DecodeBase64(Encode(bytes, 76)), bytes);
    struct TBad {
        const char* Text;
        const char* Position;
    };
    // Each damaged text must name where decoding stopped: an illegal character, a short final
    // group, padding before data, data after padding, or a single '=' followed by data. Positions
    // count from 1, as the '*' inserted at index 8 in RefusedFilesLeaveTheLibraryUnchanged is
    // reported at position 9.
    for (const TBad& c : {TBad{"TW!u", "position 3"}, TBad{"TWF", "position 3"}, TBad{"T=Fu", "position 2"},
                          TBad{"TQ==TWFu", "position 3"}, TBad{"TW=u", "position 3"}}) {
        try {
            DecodeBase64(c.Text);
            ADD_FAILURE() << c.Text;
        } catch (const TKeltoWarning& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("This BDF file is damaged (invalid base64 text at ") +
                                                 c.Position + ")"),
                      std::string::npos)
                << c.Text << ": " << e.what();
        }
    }
}

// Sets a column through the generic field list by its field name, for the reference columns set
// this way here; a name that matches no field changes nothing.
void SetColumn(TLmDomain& obj, const char* name, const std::string& text) {
    TFieldList fields;
    obj.GetFieldList(fields);
    for (TIOField* f : fields)
        if (std::string(f->Name()) == name) f->SetText(text);
}

class TBDFImportTest : public test::TDatabaseTest {
protected:
    void SetUp() override {
        TDatabaseTest::SetUp();
        Folder = std::getenv("HOME");
        // The library before: an older unit of the same supplier, another
        // supplier's unit, a product the file updates and a connection of a
        // pair the file holds under another identifier.
        OldUnit = StoreUnit("Acme", "Old block", 0.15);
        OtherUnit = StoreUnit("Other", "Their block", 0.3);
        // The stored product keeps a known identifier so that the file can update the same row;
        // its ncTult of 10 becomes 55.5 after the import.
        StoredRein = NewID();
        auto rein = std::make_unique<TReinforcement>();
        rein->SetOID(StoredRein);
        rein->SetCode("R1");
        rein->SetSupplier("Grids Inc");
        rein->SetncTult(10);
        IOMgr->Save(*rein);
        U1 = NewID();
        U2 = NewID();
        R2 = NewID();
        auto conn = std::make_unique<TConnection>();
        // This connection joins U1 with the stored product, the pair the file holds under a fresh
        // identifier, so the import must replace it rather than keep both.
        SetColumn(*conn, "SRWUnitRef", U1);
        SetColumn(*conn, "ReinforcementRef", StoredRein);
        conn->SetConnectCapacity(1);
        IOMgr->Save(*conn);
        StaleConnection = conn->OID();
    }

    std::string StoreUnit(const std::string& supplier, const std::string& name, double height) {
        auto unit = std::make_unique<TSRWUnit>();
        unit->SetSupplier(supplier);
        unit->SetName(name);
        unit->SetHeight(height);
        IOMgr->Save(*unit);
        return unit->OID();
    }

    // The file's XML: two units, the stored product updated and a new one,
    // and three connections of which one names a product not in the file.
    std::string FileXml(const std::string& supplier = "Acme", bool withUnitU2 = true) {
        TIOXml io("bdf");
        io.Root().append_child("Supplier").text().set(supplier.c_str());
        TObjectList<TSRWUnit> units;
        for (const auto& [oid, name] : {std::pair{U1, "Alpha"}, std::pair{U2, "Beta"}}) {
            // Leaving Beta out models a newer file that drops a unit.
            if (oid == U2 && !withUnitU2) continue;
            auto unit = std::make_unique<TSRWUnit>();
            unit->SetOID(oid);
            unit->SetName(name);
            unit->SetSupplier(supplier);
            unit->SetHeight(0.2);
            units.Add(std::move(unit));
        }
        io.WriteList<TSRWUnit>(io.Root(), units);
        TObjectList<TReinforcement> reins;
        for (const auto& [oid, tult] : {std::pair{StoredRein, 55.5}, std::pair{R2, 70.0}}) {
            auto rein = std::make_unique<TReinforcement>();
            rein->SetOID(oid);
            rein->SetCode(oid == R2 ? "R2" : "R1");
            rein->SetSupplier("Grids Inc");
            rein->SetncTult(tult);
            reins.Add(std::move(rein));
        }
        io.WriteList<TReinforcement>(io.Root(), reins);
        TObjectList<TConnection> conns;
        // The third connection names a fresh product identifier found nowhere in the file, so only
        // two of the three can be kept.
        for (const auto& [unit, rein] : {std::pair{U1, StoredRein}, std::pair{U2, R2}, std::pair{U1, NewID()}}) {
            auto conn = std::make_unique<TConnection>();
            conn->SetOID(NewID());
            SetColumn(*conn, "SRWUnitRef", unit);
            SetColumn(*conn, "ReinforcementRef", rein);
            conn->SetConnectCapacity(12.5);
            conns.Add(std::move(conn));
        }
        io.WriteList<TConnection>(io.Root(), conns);
        return io.SaveToString();
    }

    std::string WriteBdf(const std::string& content, const std::string& name = "acme.bdf") {
        const std::string path = Folder + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    long long Count(const std::string& sql, const std::vector<TIOValue>& values = {}) {
        // The first column of the first row must be an integer; std::get throws
        // std::bad_variant_access for any other type.
        return std::get<std::int64_t>(Mgr->FirstValue(sql, values));
    }

    test::TGlobalDataScope Scope;
    std::string Folder, OldUnit, OtherUnit, StoredRein, U1, U2, R2, StaleConnection;
};

TEST_F(TBDFImportTest, MergesTheSupplierAndReimportChangesNothing) {
    const std::string xml = FileXml();
    const std::string path = WriteBdf(Encode(xml));
    TBDFImport().Import(path);
    // The older unit of the file's supplier is deleted and the other supplier's unit is left
    // alone. Both imported units are stored read-only.
    EXPECT_EQ(Count("SELECT count(*) FROM SRWUnit WHERE oid = ?", {OldUnit}), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM SRWUnit WHERE oid = ?", {OtherUnit}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM SRWUnit WHERE Supplier = 'Acme' AND ReadOnly = 1"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM Reinforcement"), 2);
    // The stored product is updated in place: same oid, new ncTult, and no second product row.
    EXPECT_EQ(std::get<double>(Mgr->FirstValue("SELECT ncTult FROM Reinforcement WHERE oid = ?", {StoredRein})), 55.5);
    EXPECT_EQ(Count("SELECT count(*) FROM Reinforcement WHERE ReadOnly = 1"), 2);
    // Only pairs with both ends in the file; the stale row of U1/R1 is replaced.
    EXPECT_EQ(Count("SELECT count(*) FROM Connection"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM Connection WHERE oid = ?", {StaleConnection}), 0);
    // The global lists hold the new rows, by supplier and name.
    ASSERT_EQ(Scope.Data.SRWUnits().size(), 3u);
    EXPECT_EQ(Scope.Data.SRWUnits()[0]->Name(), "Alpha");
    EXPECT_EQ(Scope.Data.SRWUnits()[1]->Name(), "Beta");
    EXPECT_EQ(Scope.Data.SRWUnits()[2]->Supplier(), "Other");
    EXPECT_EQ(Scope.Data.Reinforcements().size(), 2u);

    // Panel types of the library's units, which no file carries: a re-import
    // stores the units again under their identifiers and keeps them.
    for (const std::string& unit : {U1, U2}) {
        // These panel types point at the imported units and are added only after the first import,
        // so the re-import must keep them.
        auto panel = std::make_unique<TSRWPanel>();
        SetColumn(*panel, "SRWUnitRef", unit);
        IOMgr->Save(*panel);
    }
    const auto after = test::TableSnapshot(*Mgr);
    // The same content, now line-wrapped and under another file name, must leave every table
    // exactly as it was.
    TBDFImport().Import(WriteBdf(Encode(xml, 76), "wrapped.bdf"));
    EXPECT_EQ(test::TableSnapshot(*Mgr), after);

    // A newer file without Beta drops it.
    TBDFImport().Import(WriteBdf(Encode(FileXml("Acme", false)), "newer.bdf"));
    // Beta goes together with its connection rows and panel types, while Alpha keeps its one
    // connection and one panel type.
    EXPECT_EQ(Count("SELECT count(*) FROM SRWUnit WHERE oid = ?", {U2}), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM SRWUnit WHERE Supplier = 'Acme'"), 1);
    // Guards the dropped unit's connection rows staying behind, pointing at no unit.
    EXPECT_EQ(Count("SELECT count(*) FROM Connection WHERE SRWUnitRef = ?", {U2}), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM Connection WHERE SRWUnitRef = ?", {U1}), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM Connection WHERE SRWUnitRef NOT IN (SELECT oid FROM SRWUnit)"), 0);
    // Guards the dropped unit's panel types staying behind the same way.
    EXPECT_EQ(Count("SELECT count(*) FROM SRWPanel WHERE SRWUnitRef = ?", {U2}), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM SRWPanel WHERE SRWUnitRef = ?", {U1}), 1);
}

// Guards the supplier search recursing once per level, so that a file nested
// some 48,000 elements deep crashed the program.
TEST_F(TBDFImportTest, DeeplyNestedFileIsSearchedWithoutRecursion) {
    // The Supplier element sits under 200,000 nested elements, so the search has to walk the tree
    // without a call per level.
    constexpr int kDepth = 200000;
    std::string open, close;
    for (int i = 0; i < kDepth; ++i) {
        open += "<a>";
        close += "</a>";
    }
    const auto file = [&](const std::string& inner) {
        return WriteBdf(Encode("<bdf>" + open + inner + close + "</bdf>"), "deep.bdf");
    };
    const auto before = test::TableSnapshot(*Mgr);
    // Found at the bottom: a file of no units imports nothing.
    EXPECT_NO_THROW(TBDFImport().Import(file("<Supplier>Deep</Supplier>")));
    try {
        TBDFImport().Import(file(""));
        ADD_FAILURE() << "imported";
    } catch (const TKeltoWarning& e) {
        EXPECT_NE(std::string(e.what()).find("names no supplier"), std::string::npos) << e.what();
    }
    // Neither the accepted nor the refused import touched any table.
    EXPECT_EQ(test::TableSnapshot(*Mgr), before);
}

TEST_F(TBDFImportTest, SupplierWithAQuoteDeletesExactlyItsUnits) {
    // A supplier whose name holds a single quote: the matching delete must neither break on the
    // quote nor reach other suppliers' rows.
    StoreUnit("O'Brien", "Old", 0.2);
    TBDFImport().Import(WriteBdf(Encode(FileXml("O'Brien"))));
    // The one stored unit of the quoted supplier is replaced by the file's two, and the fixture's
    // older unit of a different supplier survives.
    EXPECT_EQ(Count("SELECT count(*) FROM SRWUnit WHERE Supplier = ?", {std::string("O'Brien")}), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM SRWUnit WHERE oid = ?", {OldUnit}), 1);
}

TEST_F(TBDFImportTest, RefusedFilesLeaveTheLibraryUnchanged) {
    const std::string xml = FileXml();
    std::string noColumn = xml;
    // Cuts the first Height element from start tag to end tag, 9 being the length of the end tag,
    // so one unit lacks a column the reader needs.
    noColumn.erase(noColumn.find("<Height>"), noColumn.find("</Height>") + 9 - noColumn.find("<Height>"));
    std::string noConnections = xml;
    // Truncates before the Connections element and closes the root, leaving a file of units and
    // products only.
    noConnections.resize(noConnections.find("<Connections>"));
    noConnections += "</bdf>\n";
    struct TCase {
        const char* Name;
        std::string Content;
        const char* Message;
        std::function<void()> Before;
    };
    // Each case must throw with the given text and leave every table as it was. The last one
    // installs a trigger so that inserting connections fails after the old rows were deleted, and
    // the snapshot shows those deletes undone too.
    const std::vector<TCase> cases = {
        {"bad character", Encode(xml).insert(8, "*"), "invalid base64 text at position 9", {}},
        {"bad padding", Encode(xml) + "A===", "invalid base64 text", {}},
        {"no supplier", Encode(FileXml("")), "names no supplier", {}},
        {"blank supplier", Encode(FileXml("  ")), "names no supplier", {}},
        {"missing column", Encode(noColumn), "no longer compatible with this version of Kelto", {}},
        {"not XML", Encode("<bdf><Supplier>x</bdf>"), "not well-formed XML", {}},
        {"bad value",
         Encode([&] {
             std::string t = xml;
             // 20 is the length of the replaced Height element, so the text 'tall' stands where a
             // float is expected.
             t.replace(t.find("<Height>0.2</Height>"), 20, "<Height>tall</Height>");
             return t;
         }()),
         "Cannot convert value to float",
         {}},
        {"database failure after the deletes", Encode(xml), "forced connection failure",
         [this] {
             Mgr->Execute("CREATE TRIGGER fail_conn BEFORE INSERT ON Connection "
                          "BEGIN SELECT RAISE(ABORT, 'forced connection failure'); END");
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The trigger is created only by the last case and stays until it is dropped after the
        // loop.
        if (c.Before) c.Before();
        // The snapshot is taken after Before runs, so the trigger itself is not counted as a
        // change.
        const auto before = test::TableSnapshot(*Mgr);
        try {
            TBDFImport().Import(WriteBdf(c.Content));
            ADD_FAILURE() << "imported";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
        EXPECT_EQ(test::TableSnapshot(*Mgr), before);
    }
    Mgr->Execute("DROP TRIGGER fail_conn");
    // No connections at all: units and products only.
    TBDFImport().Import(WriteBdf(Encode(noConnections)));
    EXPECT_EQ(Count("SELECT count(*) FROM Connection"), 1); // the stored one stays
    EXPECT_EQ(Count("SELECT count(*) FROM SRWUnit WHERE Supplier = 'Acme'"), 2);
}

} // namespace bdf_import_test
} // namespace kelto
