/*
 * Holds the program-wide data behind one pointer set by SetSRWGlobalData: the options, catalogue
 * soils, facing units with their panel types, reinforcements, standards that have an engine,
 * default soils per use, project templates and the panelizers. Load must run after construction
 * with an engine check supplied. It reads the options first, and it loads the default soils only
 * after the soils they link to. The class also lists and deletes projects straight through IOMgr
 * queries. SRWGlobalData raises until a pointer is set; the pointer is only stored, and nothing
 * here deletes it.
 */
#include "domain/srw_global_data.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "domain/logging/user_folders.h"
#include "domain/project/project.h"
#include "domain/project/revision.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/support/srw_const.h"
#include "domain/project/wall.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto {

namespace {

// Null until SetSRWGlobalData; SRWGlobalData raises while it is null.
TSRWGlobalData* GlobalData = nullptr;

// Load gives each of these uses a default soil; they are compared as exact text with a soil's
// UseType.
const char* const kSoilUses[] = {"REINFORCED", "RETAINED", "FOUNDATION", "BASE", "DRAINAGE"};

// Precast panel systems with panelizers of their own.
constexpr int kWelvaneUnitType = 1;
// GetPanelizer compares UnitType with these two values; any other value gets the standard
// panelizer.
constexpr int kUndalithUnitType = 5;

std::string_view Trim(std::string_view text) {
    // Only space, tab, CR and LF count as blank.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "True"/"False" in any case, or a whole number where non-zero is true (the
// options dialog writes -1 and 0); anything else is false.
bool OptionBoolean(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoringCase(text, "true")) return true;
    long long number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars must consume the whole text: "-1" is true, while "0", "1x", "yes", "" and an
    // out-of-range number are false.
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && number != 0;
}

int OptionInteger(std::string_view text, int fallback) {
    text = Trim(text);
    int number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    // " 35 " gives 35, while "3.5", "abc", "" and an out-of-range number give the fallback.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty()) return fallback;
    return number;
}

} // namespace

TSRWGlobalData::TSRWGlobalData(THasEngine hasEngine, const TPanelizerFactory& panelizerFactory)
    : FHasEngine(std::move(hasEngine)) {
    // Only the standard panelizer is made here. The precast ones stay empty until
    // SetPrecastPanelizerFactories, so until then GetPanelizer returns null for those two unit
    // types.
    SetPanelizerFactory(panelizerFactory);
}

TSRWGlobalData::~TSRWGlobalData() = default;

void TSRWGlobalData::SetPanelizerFactory(const TPanelizerFactory& factory) {
    // An empty factory leaves the panelizer null; each call replaces the one made before.
    FStandardPanelizer = factory ? factory() : nullptr;
}

void TSRWGlobalData::SetPrecastPanelizerFactories(const TPanelizerFactory& welvane, const TPanelizerFactory& undalith) {
    FWVPanelizer = welvane ? welvane() : nullptr;
    FUDPanelizer = undalith ? undalith() : nullptr;
}

void TSRWGlobalData::Load() {
    // Raises before anything is read from the store.
    if (!FHasEngine) throw std::logic_error("The global data needs to know which standards have an engine");
    LoadOptions();
    TSoil::LoadList(FSoils);
    TSRWUnit::LoadList(FSRWUnits);
    // Each unit reads its panel types only after the whole unit list is loaded.
    for (const auto& unit : FSRWUnits) unit->Load();
    TReinforcement::LoadList(FReinforcements);

    TStandard::LoadList(FStandards);
    // Walked from the end so that Delete(i) never shifts an entry not yet visited. With three
    // standards, i runs 2, 1, 0; a standard without an engine is dropped without being loaded.
    for (std::size_t i = FStandards.size(); i-- > 0;) {
        TStandard* standard = FStandards[i];
        if (FHasEngine(standard->Code()))
            standard->Load();
        else
            FStandards.Delete(i);
    }

    // Links each default to a soil in FSoils, so the soils must be loaded first.
    TDefaultSoil::LoadList(FSoils, FDefaultSoils);
    for (const char* use : kSoilUses)
        if (!DefaultSoilByUse(use)) FDefaultSoils.Add(std::make_unique<TDefaultSoil>(use));

    TProjectTemplate::LoadList(FTemplates);
}

void TSRWGlobalData::SaveDefaultSoils() {
    try {
        IOMgr->Save(DefaultSoils());
    } catch (...) {
        // The defaults are relinked to what their rows hold after the failed store, and the
        // original exception is rethrown. A failure while relinking is swallowed.
        try {
            LinkStoredDefaults();
        } catch (...) {
            // The store's own failure is the one to report.
        }
        throw;
    }
}

void TSRWGlobalData::LinkStoredDefaults() {
    for (const auto& d : DefaultSoils()) {
        // Defaults never stored, or whose row cannot be reread, keep their in-memory link.
        if (!d->InDB() || !IOMgr->Reload(*d)) continue;
        TBaseSoil* stored = nullptr;
        // There is no break, so with duplicate OIDs the last soil wins; an empty SoilRef links to
        // no soil.
        for (const auto& soil : Soils())
            if (!d->SoilRef().empty() && soil->OID() == d->SoilRef()) stored = soil.get();
        if (d->Soil() == stored) continue;
        d->SetSoil(stored);
        // Linking to no soil clears the reference in memory: the row has
        // the last word.
        IOMgr->Reload(*d);
    }
}

void TSRWGlobalData::ReloadUnstored() {
    LoadOptions();
    // Options are reread from the store before the current project, if there is one.
    if (CurrentProject()) CurrentProject()->ReloadUnstored();
}

void TSRWGlobalData::LoadOptions() {
    TOption::LoadList(FOptions);
    const TOption* option = FindOption("verticalforces");
    // A missing option reads as false.
    FVerticalForcesOption = option ? OptionBoolean(option->Value()) : false;
    option = FindOption("passivepressure");
    FPassivePressureOption = option ? OptionBoolean(option->Value()) : false;
    option = FindOption("wedges");
    // A count an older build stored past the bound reads as the bound.
    SetICSWedges(option ? OptionInteger(option->Value(), 20) : 20);
    option = FindOption("entrypoints");
    // Missing or unreadable, it is 20, as for wedges.
    SetICSEntryPoints(option ? OptionInteger(option->Value(), 20) : 20);
    // An absent root counts as empty, so projects never land at the top of
    // the file system.
    option = FindOption("projectroot");
    FProjectRoot = option ? std::string(Trim(option->Value())) : std::string();
    if (FProjectRoot.empty()) FProjectRoot = DocumentsFolder();
    // Name, address and logo are replaced only when found, so a reload after the option is removed
    // keeps the old value; an empty ReportImage keeps the logo too.
    if ((option = FindOption("CompanyName"))) FCompanyName = option->Value();
    if ((option = FindOption("CompanyAddress"))) FCompanyAddress = option->Value();
    if ((option = FindOption("ReportImage")) && !option->Value().empty()) FCompanyLogo = option->Value();
}

void TSRWGlobalData::SaveOptions() { TOption::Save(FOptions); }

TOption* TSRWGlobalData::FindOption(std::string_view key) const {
    for (const auto& option : FOptions)
        if (EqualsIgnoringCase(option->Key(), key)) return option.get();
    return nullptr;
}

TDefaultSoil* TSRWGlobalData::DefaultSoilByUse(std::string_view use) const {
    // Exact, case-sensitive match, and the first of two defaults with the same use wins.
    for (const auto& soil : FDefaultSoils)
        if (soil->UseType() == use) return soil.get();
    return nullptr;
}

TSRWUnit* TSRWGlobalData::SRWByName(std::string_view name) const {
    for (const auto& unit : FSRWUnits)
        if (unit->Name() == name) return unit.get();
    return nullptr;
}

TBasePanelizer* TSRWGlobalData::GetPanelizer(const TWall& wall) const {
    const TWallSRWUnit* unit = wall.WallSRWUnit();
    // Raises before the unit type is read.
    if (!unit) throw TKeltoException("The wall has no facing unit");
    if (unit->UnitType() == kWelvaneUnitType) return FWVPanelizer.get();
    if (unit->UnitType() == kUndalithUnitType) return FUDPanelizer.get();
    return FStandardPanelizer.get();
}

void TSRWGlobalData::UniqueClients(std::vector<std::string>& list) const {
    // Appends without clearing list, in the query's order. A NULL client is skipped, and of "North
    // Board" and "NORTH BOARD" only the first spelling met is kept.
    for (const auto& row : IOMgr->Rows("SELECT DISTINCT \"Client\" FROM \"Project\" ORDER BY \"Client\"")) {
        const auto* client = std::get_if<std::string>(&row[0]);
        if (!client) continue;
        const bool known =
            std::any_of(list.begin(), list.end(), [&](const std::string& c) { return EqualsIgnoringCase(c, *client); });
        if (!known) list.push_back(*client);
    }
}

void TSRWGlobalData::ProjectsByClient(const std::string& client, std::vector<TProjectSelection>& list) const {
    list.clear();
    // Only active revisions are joined, so a project with two active revisions is listed twice.
    const auto rows =
        IOMgr->Rows("SELECT p.\"oid\", p.\"Name\", p.\"Site\", r.\"CreateDate\", r.\"ModifyDate\" FROM \"Project\" p "
                    "JOIN \"Revision\" r ON r.\"ProjectRef\" = p.\"oid\" "
                    "WHERE upper(p.\"Client\") = upper(?) AND r.\"IsActive\" = 1",
                    {client});
    const auto text = [](const TIOValue& v) {
        const auto* s = std::get_if<std::string>(&v);
        return s ? *s : std::string();
    };
    for (const auto& row : rows) {
        TProjectSelection selection;
        selection.OID = text(row[0]);
        selection.Name = text(row[1]);
        selection.Site = text(row[2]);
        // A value that is not text becomes empty, and a date that cannot be read becomes 0.
        selection.CreationDate = TextToDateTime(text(row[3])).value_or(0.0);
        selection.ModifyDate = TextToDateTime(text(row[4])).value_or(0.0);
        list.push_back(std::move(selection));
    }
}

namespace {

// Deletes the projects where selects, and every row under them, in one
// transaction, except keepOid; true when keepOid was among them.
bool DeleteProjectsWhere(const TSqlCondition& where, const std::string& keepOid) {
    TTransaction transaction(*IOMgr);
    TObjectList<TProject> projects;
    IOMgr->Query<TProject>(where, {}, projects);
    bool kept = false;
    for (const auto& project : projects) {
        // An empty keepOid keeps nothing.
        if (!keepOid.empty() && project->OID() == keepOid) {
            kept = true;
            continue;
        }
        project->DeleteWithChildren();
    }
    // The commit runs only after every deletion has returned.
    transaction.Commit();
    return kept;
}

TSqlCondition ClientCondition(const std::string& client) {
    // Matches the client ignoring case through SQL upper on both sides.
    return TSqlCondition("upper(\"Client\") = upper(?)", {client});
}

} // namespace

void TSRWGlobalData::DeleteProjectsForClient(const std::string& client) const {
    DeleteProjectsWhere(ClientCondition(client), {});
}

bool TSRWGlobalData::DeleteProjectsForClient(const std::string& client, const std::string& keepOid) const {
    return DeleteProjectsWhere(ClientCondition(client), keepOid);
}

void TSRWGlobalData::DeleteProject(const std::string& oid) const { DeleteProjectsWhere(GuidParam("oid", oid), {}); }

TSRWGlobalData& SRWGlobalData() {
    if (!GlobalData) throw TKeltoException("The program's shared data is not loaded");
    return *GlobalData;
}

bool HasSRWGlobalData() { return GlobalData != nullptr; }

// Passing null makes SRWGlobalData raise again; the caller keeps ownership.
void SetSRWGlobalData(TSRWGlobalData* data) { GlobalData = data; }

} // namespace kelto
