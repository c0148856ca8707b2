/*
 * Turns a supplier's block definition file into stored catalogue rows. ReadBDF decodes the file's
 * base64 text, parses the XML and fills the member lists with facing units, reinforcements and
 * connections. StoreImport then writes those lists inside one transaction. Import runs the two in
 * that order and reloads the global lists afterwards. Because ReadBDF clears every list before it
 * reads, StoreImport only ever sees the contents of the latest successful read.
 */
#include "exchange/xml/bdf_import.h"

#include <cctype>
#include <set>
#include <vector>

#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/srw_global_data.h"
#include "domain/support/srw_const.h"
#include "exchange/xml/io_xml.h"

namespace kelto {

namespace {

const char* const kIncompatible =
    "This BDF file is no longer compatible with this version of Kelto. Please contact support about getting an "
    "up-to-date file.";

// Maps one character of the standard alphabet to its 6-bit value. It returns -1 for anything else,
// including '=', which callers handle on their own.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

[[noreturn]] void Damaged(std::size_t position) {
    throw TKeltoWarning("This BDF file is damaged (invalid base64 text at position " + std::to_string(position) + ")");
}

// The first element of that name in document order, depth first. pugixml's
// walk climbs back through parent links instead of recursing, so a file
// nested ever so deep cannot exhaust the stack.
pugi::xml_node FirstElement(pugi::xml_node node, std::string_view name) {
    return node.find_node([name](pugi::xml_node n) {
        if (n.type() != pugi::node_element) return false;
        const std::string_view own = n.name();
        if (own.size() != name.size()) return false;
        for (std::size_t i = 0; i < own.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(own[i])) != std::tolower(static_cast<unsigned char>(name[i])))
                return false;
        return true;
    });
}

} // namespace

// Each 4-character group yields 3 bytes, with '=' counting as zero bits; the padding count is then
// cut from the end. For example, 8 characters ending in "==" produce 6 bytes, which are trimmed to
// 4. Empty or all-blank text decodes to an empty string.
std::string DecodeBase64(std::string_view text) {
    // Positions are those of the file, counted from 1.
    std::vector<std::pair<char, std::size_t>> chars;
    chars.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        // A bad character is reported at its own 1-based position in the text, blanks included.
        if (c != '=' && Base64Value(c) < 0) Damaged(i + 1);
        chars.emplace_back(c, i + 1);
    }
    // A wrong length is reported at the last non-blank character.
    if (chars.size() % 4 != 0) Damaged(chars.empty() ? text.size() : chars.back().second);
    std::size_t padding = 0;
    for (std::size_t k = 0; k < chars.size(); ++k) {
        if (chars[k].first != '=') continue;
        // This counts back from the end, so the last character has 1 and the one before it has 2.
        // An '=' may stand only there, and a second-to-last '=' needs a last '=' too.
        const std::size_t fromEnd = chars.size() - k;
        if (fromEnd > 2 || (fromEnd == 2 && chars.back().first != '=')) Damaged(chars[k].second);
        ++padding;
    }
    std::string out;
    out.reserve(chars.size() / 4 * 3);
    for (std::size_t k = 0; k < chars.size(); k += 4) {
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const int v = chars[k + j].first == '=' ? 0 : Base64Value(chars[k + j].first);
            group = (group << 6) | static_cast<std::uint32_t>(v);
        }
        out += static_cast<char>((group >> 16) & 0xFF);
        out += static_cast<char>((group >> 8) & 0xFF);
        out += static_cast<char>(group & 0xFF);
    }
    out.resize(out.size() - padding);
    return out;
}

// Each step throws on failure, so the global lists are reloaded only after a store that did not
// throw.
void TBDFImport::Import(const std::string& path) {
    ReadBDF(path);
    StoreImport();
    TSRWGlobalData& data = SRWGlobalData();
    TSRWUnit::LoadList(data.SRWUnits());
    for (const auto& unit : data.SRWUnits()) unit->Load();
    TReinforcement::LoadList(data.Reinforcements());
}

void TBDFImport::ReadBDF(const std::string& path) {
    // Clearing first means a failed read leaves no contents from an earlier file.
    FSRWs.clear();
    FReins.clear();
    FConns.clear();
    FVendor.clear();
    const std::string text = ReadFileBytes(path, MaxFileBytes);

    TIOXml io("bdf");
    io.LoadFromBytes(DecodeBase64(text), "'" + path + "'");
    // The supplier is searched for anywhere in the document, with its tag name matched in any
    // letter case, and blanks around its text are trimmed.
    pugi::xml_node supplier = FirstElement(io.XML(), "Supplier");
    std::string vendor = supplier ? supplier.child_value() : "";
    const std::size_t first = vendor.find_first_not_of(" \t\r\n");
    vendor = first == std::string::npos ? "" : vendor.substr(first, vendor.find_last_not_of(" \t\r\n") - first + 1);
    if (vendor.empty()) throw TKeltoWarning("This BDF file names no supplier and cannot be imported");

    // Strict mode is switched on only after the supplier check. From here on, a field missing from
    // any listed object throws inside ReadFields.
    io.SetStrict(true);
    std::vector<pugi::xml_node> nodes;
    try {
        io.ReadList<TSRWUnit>({}, FSRWs, nodes);
        io.ReadList<TReinforcement>({}, FReins, nodes);
        io.ReadList<TConnection>({}, FConns, nodes);
    } catch (const TKeltoException&) {
        FSRWs.clear();
        FReins.clear();
        FConns.clear();
        throw TKeltoWarning(kIncompatible);
    } catch (...) {
        FSRWs.clear();
        FReins.clear();
        FConns.clear();
        throw;
    }
    // The vendor is set only after every list has been read, so a failed read leaves it empty.
    FVendor = vendor;
}

void TBDFImport::StoreImport() {
    // Commit is the last step, and an exception before it leaves the transaction uncommitted.
    TTransaction transaction(*IOMgr);
    std::set<std::string> units;
    for (const auto& unit : FSRWs) units.insert(unit->OID());
    // A unit the newer file no longer lists goes with its panel types and
    // connections, which would otherwise point at no unit; those of a unit
    // stored again under its identifier stay.
    TObjectList<TSRWUnit> replaced;
    IOMgr->Query<TSRWUnit>(TSqlCondition("\"Supplier\" = ?", {FVendor}), {}, replaced);
    for (const auto& old : replaced)
        if (!units.count(old->OID())) TSRWUnit::DeleteDependents(old->OID());
    // Every stored unit of this supplier is deleted and then written again from the file below.
    IOMgr->Delete<TSRWUnit>(TSqlCondition("\"Supplier\" = ?", {FVendor}));

    for (const auto& unit : FSRWs) {
        unit->SetReadOnly(true);
        unit->SetModified(true);
        // Still stored under this identifier: listed under another supplier.
        unit->SetInDB(!unit->OID().empty() && IOMgr->QueryGuid<TSRWUnit>(unit->OID()) != nullptr);
    }
    IOMgr->Save(FSRWs);

    std::set<std::string> reins;
    for (const auto& rein : FReins) {
        rein->SetReadOnly(true);
        rein->SetModified(true);
        // Reinforcements of earlier imports are not deleted. A file's reinforcement whose
        // identifier is already stored is marked as present so that the save updates that row.
        rein->SetInDB(!rein->OID().empty() && IOMgr->QueryGuid<TReinforcement>(rein->OID()) != nullptr);
        reins.insert(rein->OID());
    }
    IOMgr->Save(FReins);

    std::vector<TConnection*> kept;
    for (const auto& conn : FConns) {
        // A connection is kept only when both its unit and its reinforcement come from this file.
        // For example, a connection naming a unit of another supplier is dropped and never saved.
        if (!units.count(conn->SRWUnitRef()) || !reins.count(conn->ReinforcementRef())) continue;
        // The file's connection of a pair replaces one stored under another identifier.
        IOMgr->Delete<TConnection>(GuidParam("SRWUnitRef", conn->SRWUnitRef()) &&
                                   GuidParam("ReinforcementRef", conn->ReinforcementRef()) &&
                                   TSqlCondition("\"oid\" <> ?", {conn->OID()}));
        conn->SetModified(true);
        conn->SetInDB(!conn->OID().empty() && IOMgr->QueryGuid<TConnection>(conn->OID()) != nullptr);
        kept.push_back(conn.get());
    }
    IOMgr->Save(kept);
    transaction.Commit();
}

} // namespace kelto
