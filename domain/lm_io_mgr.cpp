/*
 * Holds in-memory rows of mapped tables and moves them to and from the database through TIOMgr. A
 * TLmDomain keeps one TIOField per column, with a GUID "oid" field placed first, and its typed
 * setters raise the modified flag only when the stored value changes. GUID text is normalised by
 * CanonicalGuid to an upper-case braced form before it is stored or bound, and NewID makes fresh
 * identifiers in that same form. Each bulk operation of TIOMgr opens a transaction, then prepares,
 * binds and executes queries through the manager's own hooks before committing or rolling back.
 * TTransaction pairs one StartTransaction with a rollback at scope exit unless Commit or Rollback
 * ran first.
 */
#include "domain/lm_io_mgr.h"

#include <cctype>
#include <mutex>
#include <random>

#include "domain/srw_const.h"

namespace kelto {

namespace {

// AsString returns this by reference when the value holds no string, so the reference stays valid
// after the call.
const std::string kEmptyText;

// Text types start as an empty string, numeric and date/time types as zero (dates and times held
// as double), and booleans as false. ioBlob and any unlisted type fall through to monostate, which
// every As* reader turns into empty, zero or false.
TIOValue TypedDefault(TIOType type) {
    switch (type) {
    case ioString:
    case ioMemo:
    case ioGUID:
        return std::string();
    case ioInteger:
        return std::int32_t{0};
    case ioInt64:
        return std::int64_t{0};
    case ioFloat:
    case ioDate:
    case ioTime:
    case ioTimeStamp:
        return 0.0;
    case ioBoolean:
        return false;
    case ioBlob:
        break;
    }
    return std::monostate{};
}

// Only space, tab, CR and LF are stripped from both ends; an all-blank view comes back empty.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Letters, digits and underscore only, and no leading digit: "oid_2" passes, while "2a", "a b" and
// "" fail.
bool IsPlainName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return !std::isdigit(static_cast<unsigned char>(name.front()));
}

} // namespace

// ---- TIOField --------------------------------------------------------------

TIOField::TIOField(const char* name, TIOType type) : Name(name), IOType(type), Value(TypedDefault(type)) {}

// Starts from the typed default, then overlays the column's declared default. Text and Boolean
// defaults are stored as given whatever the column type.
TIOField::TIOField(const TColumnDef& def) : TIOField(def.Name, def.IOType) {
    switch (def.Default.DefaultKind) {
    case TIODefault::Kind::None:
        break;
    case TIODefault::Kind::Number:
        // A number default is narrowed to the field's integer width or turned into a bool, where
        // any non-zero value is true; every other type keeps it as a double. The cast truncates
        // toward zero, so 3.9 on an ioInteger column stores 3.
        if (IOType == ioInteger)
            Value = static_cast<std::int32_t>(def.Default.Number);
        else if (IOType == ioInt64)
            Value = static_cast<std::int64_t>(def.Default.Number);
        else if (IOType == ioBoolean)
            Value = def.Default.Number != 0.0;
        else
            Value = def.Default.Number;
        break;
    case TIODefault::Kind::Boolean:
        Value = def.Default.Boolean;
        break;
    case TIODefault::Kind::Text:
        Value = std::string(def.Default.Text);
        break;
    }
}

const std::string& TIOField::AsString() const {
    const auto* text = std::get_if<std::string>(&Value);
    return text ? *text : kEmptyText;
}

// An int64 outside the int32 range is narrowed by the cast; a double, string or monostate gives 0.
std::int32_t TIOField::AsInteger() const {
    if (const auto* v = std::get_if<std::int32_t>(&Value)) return *v;
    if (const auto* v = std::get_if<std::int64_t>(&Value)) return static_cast<std::int32_t>(*v);
    if (const auto* v = std::get_if<bool>(&Value)) return *v ? 1 : 0;
    return 0;
}

std::int64_t TIOField::AsInt64() const {
    if (const auto* v = std::get_if<std::int64_t>(&Value)) return *v;
    if (const auto* v = std::get_if<std::int32_t>(&Value)) return *v;
    if (const auto* v = std::get_if<bool>(&Value)) return *v ? 1 : 0;
    return 0;
}

// Doubles and both integer widths convert; bool, string and monostate give 0.0.
double TIOField::AsFloat() const {
    if (const auto* v = std::get_if<double>(&Value)) return *v;
    if (const auto* v = std::get_if<std::int32_t>(&Value)) return *v;
    if (const auto* v = std::get_if<std::int64_t>(&Value)) return static_cast<double>(*v);
    return 0.0;
}

// Non-zero integers read as true; a double or string reads as false.
bool TIOField::AsBoolean() const {
    if (const auto* v = std::get_if<bool>(&Value)) return *v;
    if (const auto* v = std::get_if<std::int32_t>(&Value)) return *v != 0;
    if (const auto* v = std::get_if<std::int64_t>(&Value)) return *v != 0;
    return false;
}

// ---- TLmDomain -------------------------------------------------------------

TLmDomain::TLmDomain(const TTableDef& table) : FTable(&table) {
    // One extra slot for the oid field inserted ahead of the columns, so column definition i lands
    // at index i+1 and the col arguments of the setters count the oid as 0.
    FFields.reserve(table.Columns.size() + 1);
    FFields.emplace_back("oid", ioGUID);
    for (const TColumnDef& def : table.Columns) FFields.emplace_back(def);
}

TLmDomain::~TLmDomain() = default;

// Appends without clearing list. The pointers refer into FFields, so they stay good only while the
// object lives and its field vector keeps its size.
void TLmDomain::GetFieldList(TFieldList& list) {
    for (TIOField& field : FFields) list.push_back(&field);
}

// A blank oid clears the key to an empty string. Anything else must parse as a GUID and is stored
// canonical, so " 0a1b…" becomes "{0A1B…}". Unlike the other setters, it never sets FModified.
void TLmDomain::SetOID(std::string_view oid) {
    oid = Trim(oid);
    if (oid.empty()) {
        FFields.front().Value = std::string();
        return;
    }
    auto canonical = CanonicalGuid(oid);
    if (!canonical)
        throw TKeltoException("Invalid GUID for \"oid\" of " + std::string(FTable->ClassName) + ": " +
                              std::string(oid));
    FFields.front().Value = std::move(*canonical);
}

// col must be a valid index into FFields. The value is compared through the matching As* reader
// first, so writing an equal value leaves FModified as it was.
void TLmDomain::SetString(int col, std::string_view value) {
    TIOField& field = FFields[col];
    if (field.AsString() == value) return;
    field.Value = std::string(value);
    FModified = true;
}

void TLmDomain::SetInteger(int col, std::int32_t value) {
    TIOField& field = FFields[col];
    // Because the comparison goes through AsInteger, setting 0 on a field holding monostate or a
    // string counts as unchanged, and that variant stays in place.
    if (field.AsInteger() == value) return;
    field.Value = value;
    FModified = true;
}

void TLmDomain::SetInt64(int col, std::int64_t value) {
    TIOField& field = FFields[col];
    if (field.AsInt64() == value) return;
    field.Value = value;
    FModified = true;
}

void TLmDomain::SetFloat(int col, double value) {
    TIOField& field = FFields[col];
    // 0.0 and -0.0 compare equal, so flipping the sign is no change. NaN never equals itself, so
    // setting NaN always marks the object modified.
    if (field.AsFloat() == value) return;
    field.Value = value;
    FModified = true;
}

void TLmDomain::SetBoolean(int col, bool value) {
    TIOField& field = FFields[col];
    if (field.AsBoolean() == value) return;
    field.Value = value;
    FModified = true;
}

// Blank input stores an empty string, otherwise the canonical form. A change is therefore judged
// on canonical text: "abc…" written over "{ABC…}" is no change.
void TLmDomain::SetGuid(int col, std::string_view guid) {
    std::string canonical;
    if (!Trim(guid).empty()) {
        auto parsed = CanonicalGuid(guid);
        if (!parsed)
            throw TKeltoException("Invalid GUID for \"" + std::string(FFields[col].Name) + "\": " +
                                  std::string(guid));
        canonical = std::move(*parsed);
    }
    SetString(col, canonical);
}

// ---- Conditions and GUIDs --------------------------------------------------

TSqlCondition::TSqlCondition(std::string text, std::vector<TIOValue> values)
    : FText(std::move(text)), FValues(std::move(values)) {}

// Text made only of whitespace counts as no condition, whatever values it carries.
bool TSqlCondition::Empty() const { return Trim(FText).empty(); }

// Each side is wrapped in parentheses so an "or" inside it stays grouped. Values are joined left
// then right, matching the order of the ? placeholders in the joined text. An empty side is
// dropped together with its values.
TSqlCondition operator&&(const TSqlCondition& a, const TSqlCondition& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    std::vector<TIOValue> values = a.FValues;
    values.insert(values.end(), b.FValues.begin(), b.FValues.end());
    return TSqlCondition("(" + a.FText + ") and (" + b.FText + ")", std::move(values));
}

// Exactly the form CanonicalGuid produces: 38 characters, braces at both ends, hyphens at 9, 14,
// 19 and 24, and upper-case hex elsewhere. Lower-case hex fails.
bool IsCanonicalGuid(std::string_view text) {
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    for (std::size_t i = 1; i < 37; ++i) {
        const char c = text[i];
        const bool hyphen = i == 9 || i == 14 || i == 19 || i == 24;
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

// Accepts 36 characters with or without both braces, in any hex case, with surrounding whitespace.
// With a single brace the length is 37, which is refused. Hyphen positions here are those of the
// braced check shifted down by one.
std::optional<std::string> CanonicalGuid(std::string_view text) {
    text = Trim(text);
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
    if (text.size() != 36) return std::nullopt;
    std::string out;
    out.reserve(38);
    out += '{';
    for (std::size_t i = 0; i < 36; ++i) {
        const char c = text[i];
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen) {
            if (c != '-') return std::nullopt;
        } else if (!IsHex(c)) {
            return std::nullopt;
        }
        // toupper leaves digits and hyphens unchanged.
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    out += '}';
    return out;
}

// The engine is seeded once from eight random_device draws; the language makes that static
// initialisation thread-safe. The mutex serialises the two draws, because one mt19937_64 may not
// be called from several threads at once.
std::string NewID() {
    static std::mutex guard;
    static std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
    {
        std::lock_guard lock(guard);
        hi = engine();
        lo = engine();
    }
    // Forcing bits 12–15 of the high word to 4 makes the 13th hex digit, the first after the
    // second hyphen, a 4. The low word's top bits become 10, so the 17th digit is 8, 9, A or B.
    hi = (hi & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL; // version 4
    lo = (lo & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL; // RFC 4122 variant
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "{";
    out.reserve(38);
    int written = 0;
    // Prints 16 hex digits per word from the top nibble down, with hyphens after digits 8, 12, 16
    // and 20, giving the 8-4-4-4-12 layout.
    for (int half = 0; half < 2; ++half) {
        const std::uint64_t word = half == 0 ? hi : lo;
        for (int shift = 60; shift >= 0; shift -= 4) {
            out += digits[(word >> shift) & 0xF];
            ++written;
            if (written == 8 || written == 12 || written == 16 || written == 20) out += '-';
        }
    }
    out += '}';
    return out;
}

// The column name is checked first because it is pasted into the SQL text, while the GUID travels
// as a bound value.
TSqlCondition GuidParam(std::string_view fld, std::string_view guid) {
    if (!IsPlainName(fld)) throw TKeltoException("Invalid column name: " + std::string(fld));
    TIOValue value; // an empty GUID binds NULL, which equals nothing
    if (!Trim(guid).empty()) {
        auto canonical = CanonicalGuid(guid);
        if (!canonical)
            throw TKeltoException("Invalid GUID for \"" + std::string(fld) + "\": " + std::string(guid));
        value = std::move(*canonical);
    }
    return TSqlCondition("\"" + std::string(fld) + "\" = ?", {std::move(value)});
}

// ---- Generic operations ----------------------------------------------------

void TIOMgr::QueryObjects(const TTableDef& table, const TSqlCondition& where, std::string_view order,
                          const TObjectSink& sink) {
    // Each row becomes a new object from table.Create, filled in field-list order with the oid
    // first, and marked as stored. A sink returning false stops reading early, and the transaction
    // is still committed.
    StartTransaction();
    try {
        std::unique_ptr<TQuery> query = NewQuery();
        PrepareSelect(*query, table, where, order);
        TFieldList fields;
        // The list is reused for every row, and clear is needed because GetFieldList appends.
        fields.reserve(table.Columns.size() + 1);
        while (Next(*query)) {
            std::unique_ptr<TLmDomain> obj = table.Create();
            fields.clear();
            obj->GetFieldList(fields);
            FillFields(*query, fields);
            obj->SetInDB(true);
            if (!sink(std::move(obj))) break;
        }
    } catch (...) {
        // Loads keep what they read so far; the transaction ends either way.
        try {
            Commit();
        } catch (...) {
        }
        throw;
    }
    Commit();
}

// Saves everything in one transaction, in three passes: deletes of stored objects, then updates of
// stored, live, modified ones, then inserts of unstored, live ones. An object marked deleted that
// was never stored is skipped. The flags are snapshotted first, so a failure, even in Commit, puts
// back every object's Modified, Deleted and InDB.
void TIOMgr::SaveObjects(std::span<TLmDomain* const> objects) {
    struct TFlags {
        bool Modified, Deleted, InDB;
    };
    std::vector<TFlags> before;
    before.reserve(objects.size());
    for (const TLmDomain* obj : objects) before.push_back({obj->Modified(), obj->Deleted(), obj->InDB()});
    const auto restore = [&] {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            objects[i]->SetModified(before[i].Modified);
            objects[i]->SetDeleted(before[i].Deleted);
            objects[i]->SetInDB(before[i].InDB);
        }
    };

    StartTransaction();
    try {
        TFieldList fields;
        std::unique_ptr<TQuery> query;
        for (TLmDomain* obj : objects) {
            if (!(obj->Deleted() && obj->InDB())) continue;
            // Each pass prepares its statement once, from the first qualifying object's Table(),
            // and later objects in that pass reuse it.
            if (!query) {
                query = NewQuery();
                PrepareDeleteByOID(*query, obj->Table());
            }
            // A delete binds only the oid, which is field 0.
            fields.assign(1, &obj->Field(0));
            SetParams(*query, fields);
            Execute(*query);
        }
        // Dropping the query makes the next pass prepare its own statement.
        query.reset();
        for (TLmDomain* obj : objects) {
            if (!(obj->InDB() && !obj->Deleted() && obj->Modified())) continue;
            if (!query) {
                query = NewQuery();
                PrepareUpdate(*query, obj->Table());
            }
            fields.clear();
            obj->GetFieldList(fields);
            SetParams(*query, fields);
            Execute(*query);
            obj->SetModified(false);
        }
        query.reset();
        for (TLmDomain* obj : objects) {
            if (obj->InDB() || obj->Deleted()) continue;
            // An object without an oid gets a fresh one before binding, so every insert carries a
            // key. restore resets only flags, so that oid stays even when the save is rolled back.
            if (Trim(obj->OID()).empty()) obj->SetOID(NewID());
            if (!query) {
                query = NewQuery();
                PrepareInsert(*query, obj->Table());
            }
            fields.clear();
            obj->GetFieldList(fields);
            SetParams(*query, fields);
            Execute(*query);
            obj->SetModified(false);
            obj->SetInDB(true);
        }
    } catch (...) {
        try {
            Rollback();
        } catch (...) {
        }
        restore();
        throw;
    }
    // A failed commit restores the flags but attempts no rollback.
    try {
        Commit();
    } catch (...) {
        restore();
        throw;
    }
}

// Runs in its own transaction, which is committed even when preparing or executing fails, before
// the error is rethrown.
void TIOMgr::DeleteRows(const TTableDef& table, const TSqlCondition& where) {
    StartTransaction();
    try {
        std::unique_ptr<TQuery> query = NewQuery();
        PrepareDelete(*query, table, where);
        Execute(*query);
    } catch (...) {
        try {
            Commit();
        } catch (...) {
        }
        throw;
    }
    Commit();
}

// A one-element span sends the object through the same passes and the same flag restoration.
void TIOMgr::Save(TLmDomain& obj) {
    TLmDomain* one = &obj;
    SaveObjects(std::span<TLmDomain* const>(&one, 1));
}

// ---- TTransaction ----------------------------------------------------------

TTransaction::TTransaction(TIOMgr& mgr) : FMgr(mgr) { FMgr.StartTransaction(); }

// Rolls back only when neither Commit nor Rollback ran, and swallows errors because a destructor
// must not throw.
TTransaction::~TTransaction() {
    if (!FOpen) return;
    try {
        FMgr.Rollback();
    } catch (...) {
    }
}

// FOpen is cleared before the manager call, so even a failing Commit leaves the destructor nothing
// to roll back.
void TTransaction::Commit() {
    if (!FOpen) return;
    FOpen = false;
    FMgr.Commit();
}

void TTransaction::Rollback() {
    if (!FOpen) return;
    FOpen = false;
    FMgr.Rollback();
}

} // namespace kelto
