#include "domain/persistence/lm_io_mgr.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <mutex>
#include <stdexcept>
#include <random>

#include "domain/persistence/busy_wait.h"
#include "domain/persistence/kept_values.h"
#include "domain/support/srw_const.h"

namespace kelto {

namespace {

const std::string kEmptyText;
const TColumnDef kOidColumn{"oid", ioGUID};

bool IsTextKind(TIOType type) { return type == ioString || type == ioMemo || type == ioGUID; }

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool IsPlainName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return !std::isdigit(static_cast<unsigned char>(name.front()));
}

struct TFlags {
    bool Modified, Deleted, InDB;
};

TFlags FlagsOf(const TLmDomain& obj) { return {obj.Modified(), obj.Deleted(), obj.InDB()}; }

void Apply(TLmDomain& obj, const TFlags& flags) {
    obj.SetModified(flags.Modified);
    obj.SetDeleted(flags.Deleted);
    obj.SetInDB(flags.InDB);
}

// The flags each open TTransaction's saves found first, innermost last. Held
// through a pointer that exists only while a transaction is open, so that an
// object freed after the thread's statics are gone never touches it.
struct TJournalFrame {
    const TIOMgr* Mgr;
    std::unordered_map<TLmDomain*, TFlags> Before;
    // Work inside joins this transaction without savepoints.
    bool Whole = false;
    // A joined part failed: the transaction must not commit.
    bool Failed = false;
};
thread_local std::vector<TJournalFrame>* tJournal = nullptr;

// The innermost open transaction of mgr on this thread when it is Whole:
// work for mgr then runs inside it without a level of its own.
TJournalFrame* WholeFrame(const TIOMgr* mgr) {
    if (!tJournal || tJournal->empty()) return nullptr;
    TJournalFrame& frame = tJournal->back();
    return frame.Mgr == mgr && frame.Whole ? &frame : nullptr;
}

bool NeedsWrite(const TLmDomain& obj) {
    if (obj.Deleted()) return obj.InDB();
    return !obj.InDB() || obj.Modified();
}

void RestoreFrame(TJournalFrame& frame) {
    for (auto& [obj, flags] : frame.Before) Apply(*obj, flags);
}

// True while a transaction of mgr is open on this thread.
bool AnyFrame(const TIOMgr* mgr) {
    if (!tJournal) return false;
    return std::any_of(tJournal->begin(), tJournal->end(), [mgr](const TJournalFrame& f) { return f.Mgr == mgr; });
}

// Drops the frames from index on, and the journal with the last of them.
void PopFrames(std::size_t index) {
    if (!tJournal) return;
    if (index < tJournal->size())
        tJournal->erase(tJournal->begin() + static_cast<std::ptrdiff_t>(index), tJournal->end());
    if (tJournal->empty()) {
        delete tJournal;
        tJournal = nullptr;
    }
}

// Message words of a class: "WallPanel" gives "wall panel".
std::string NounOf(const TTableDef& table) {
    if (table.Noun) return table.Noun;
    const std::string_view name = table.TableName();
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (i > 0 && std::isupper(static_cast<unsigned char>(c))) out += ' ';
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

// ---- TIOField --------------------------------------------------------------

const std::string& TIOField::EmptyText() { return kEmptyText; }

TIOValue TIOField::Value() const {
    switch (IOType()) {
    case ioString:
    case ioMemo:
    case ioGUID: return *FData.T;
    case ioInteger: return static_cast<std::int32_t>(FData.I);
    case ioInt64: return FData.I;
    case ioFloat:
    case ioDate:
    case ioTime:
    case ioTimeStamp: return FData.F;
    case ioBoolean: return FData.I != 0;
    case ioBlob: break;
    }
    return std::monostate{};
}

void TIOField::SetValue(const TIOValue& value) {
    std::visit(
        [this](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                SetText({});
                SetNumber(0);
            } else if constexpr (std::is_same_v<V, std::string>) {
                SetText(v);
            } else if constexpr (std::is_same_v<V, double>) {
                SetFloat(v);
            } else {
                SetNumber(static_cast<std::int64_t>(v));
            }
        },
        value);
}

void TIOField::SetText(std::string_view value) {
    if (IsText()) FData.T->assign(value);
}

void TIOField::SetNumber(std::int64_t value) {
    switch (IOType()) {
    case ioInteger: FData.I = static_cast<std::int32_t>(value); break;
    case ioInt64: FData.I = value; break;
    case ioBoolean: FData.I = value != 0 ? 1 : 0; break;
    case ioFloat:
    case ioDate:
    case ioTime:
    case ioTimeStamp: FData.F = static_cast<double>(value); break;
    default: break;
    }
}

void TIOField::SetFloat(double value) {
    switch (IOType()) {
    case ioFloat:
    case ioDate:
    case ioTime:
    case ioTimeStamp: FData.F = value; break;
    case ioInteger:
    case ioInt64:
    case ioBoolean: SetNumber(static_cast<std::int64_t>(value)); break;
    default: break;
    }
}

// ---- TLmDomain -------------------------------------------------------------

TLmDomain::TLmDomain(const TTableDef& table) : FTable(&table) {
    FFieldCount = static_cast<std::uint32_t>(table.Columns.size() + 1);
    FTextCount = 1; // "oid"
    for (const TColumnDef& def : table.Columns) FTextCount += IsTextKind(def.IOType) ? 1 : 0;

    static_assert(alignof(std::string) <= alignof(std::max_align_t) && alignof(TIOField) <= alignof(std::string));
    FStorage =
        std::make_unique_for_overwrite<std::byte[]>(FTextCount * sizeof(std::string) + FFieldCount * sizeof(TIOField));
    FTexts = reinterpret_cast<std::string*>(FStorage.get());
    std::uninitialized_default_construct_n(FTexts, FTextCount);
    FFields = reinterpret_cast<TIOField*>(FStorage.get() + FTextCount * sizeof(std::string));

    std::uint32_t text = 0;
    const auto init = [&](TIOField& field, const TColumnDef& def) {
        field.FDef = &def;
        if (IsTextKind(def.IOType)) {
            field.FData.T = &FTexts[text++];
            if (def.Default.DefaultKind == TIODefault::TKind::Text) field.FData.T->assign(def.Default.Text);
            return;
        }
        field.FData.I = 0;
        switch (def.Default.DefaultKind) {
        case TIODefault::TKind::Number: field.SetFloat(def.Default.Number); break;
        case TIODefault::TKind::Boolean: field.SetNumber(def.Default.Boolean ? 1 : 0); break;
        default:
            if (def.IOType != ioInteger && def.IOType != ioInt64 && def.IOType != ioBoolean) field.FData.F = 0.0;
            break;
        }
    };
    init(FFields[0], kOidColumn);
    for (std::uint32_t i = 1; i < FFieldCount; ++i) init(FFields[i], table.Columns[i - 1]);
}

TLmDomain::~TLmDomain() {
    if (tJournal)
        for (TJournalFrame& frame : *tJournal) frame.Before.erase(this);
    kept::Release(*this);
    std::destroy_n(FTexts, FTextCount);
}

std::string TLmDomain::Describe() const {
    std::string out = NounOf(*FTable);
    for (const char* column : {"Name", "Title", "Code"}) {
        for (std::uint32_t i = 1; i < FFieldCount; ++i) {
            const TIOField& field = FFields[i];
            if (field.IOType() != ioString || std::string_view(field.Name()) != column) continue;
            if (field.AsString().empty()) break;
            return out + " \"" + field.AsString() + "\"";
        }
    }
    return out;
}

TIOField& TLmDomain::Field(std::size_t index) {
    if (index >= FFieldCount) throw std::out_of_range("field index");
    return FFields[index];
}

const TIOField& TLmDomain::Field(std::size_t index) const {
    if (index >= FFieldCount) throw std::out_of_range("field index");
    return FFields[index];
}

void TLmDomain::GetFieldList(TFieldList& list) {
    for (std::uint32_t i = 0; i < FFieldCount; ++i) list.push_back(&FFields[i]);
}

void TLmDomain::SetOID(std::string_view oid) {
    oid = Trim(oid);
    if (oid.empty()) {
        FFields[0].SetText({});
        return;
    }
    auto canonical = CanonicalGuid(oid);
    if (!canonical)
        throw TKeltoException("Invalid GUID for \"oid\" of " + std::string(FTable->ClassName) + ": " +
                              std::string(oid));
    FFields[0].SetText(*canonical);
}

void TLmDomain::SetString(int col, std::string_view value) {
    TIOField& field = FFields[col];
    if (field.AsString() == value) return;
    field.SetText(value);
    FModified = true;
}

void TLmDomain::SetInteger(int col, std::int32_t value) {
    TIOField& field = FFields[col];
    if (field.AsInteger() == value) return;
    field.SetNumber(value);
    FModified = true;
}

void TLmDomain::SetInt64(int col, std::int64_t value) {
    TIOField& field = FFields[col];
    if (field.AsInt64() == value) return;
    field.SetNumber(value);
    FModified = true;
}

void TLmDomain::SetFloat(int col, double value) {
    TIOField& field = FFields[col];
    if (field.AsFloat() == value) return;
    field.SetFloat(value);
    FModified = true;
}

void TLmDomain::SetBoolean(int col, bool value) {
    TIOField& field = FFields[col];
    if (field.AsBoolean() == value) return;
    field.SetNumber(value ? 1 : 0);
    FModified = true;
}

void TLmDomain::SetGuid(int col, std::string_view guid) {
    std::string canonical;
    if (!Trim(guid).empty()) {
        auto parsed = CanonicalGuid(guid);
        if (!parsed)
            throw TKeltoException("Invalid GUID for \"" + std::string(FFields[col].Name()) +
                                  "\": " + std::string(guid));
        canonical = std::move(*parsed);
    }
    SetString(col, canonical);
}

// ---- Conditions and GUIDs --------------------------------------------------

TSqlCondition::TSqlCondition(std::string text, std::vector<TIOValue> values)
    : FText(std::move(text)), FValues(std::move(values)) {}

bool TSqlCondition::Empty() const { return Trim(FText).empty(); }

TSqlCondition operator&&(const TSqlCondition& a, const TSqlCondition& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    std::vector<TIOValue> values = a.FValues;
    values.insert(values.end(), b.FValues.begin(), b.FValues.end());
    return TSqlCondition("(" + a.FText + ") and (" + b.FText + ")", std::move(values));
}

bool IsCanonicalGuid(std::string_view text) {
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    for (std::size_t i = 1; i < 37; ++i) {
        const char c = text[i];
        const bool hyphen = i == 9 || i == 14 || i == 19 || i == 24;
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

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
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    out += '}';
    return out;
}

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
    hi = (hi & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL; // version 4
    lo = (lo & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL; // RFC 4122 variant
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "{";
    out.reserve(38);
    int written = 0;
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

TSqlCondition GuidParam(std::string_view fld, std::string_view guid) {
    if (!IsPlainName(fld)) throw TKeltoException("Invalid column name: " + std::string(fld));
    TIOValue value; // an empty GUID binds NULL, which equals nothing
    if (!Trim(guid).empty()) {
        auto canonical = CanonicalGuid(guid);
        if (!canonical) throw TKeltoException("Invalid GUID for \"" + std::string(fld) + "\": " + std::string(guid));
        value = std::move(*canonical);
    }
    return TSqlCondition("\"" + std::string(fld) + "\" = ?", {std::move(value)});
}

// ---- Generic operations ----------------------------------------------------

void TIOMgr::LoadRows(const TTableDef& table, const TSqlCondition& where, std::string_view order,
                      const TObjectSink& sink) {
    std::unique_ptr<TQuery> query = NewQuery();
    PrepareSelect(*query, table, where, order);
    TFieldList fields;
    fields.reserve(table.Columns.size() + 1);
    while (Next(*query)) {
        std::unique_ptr<TLmDomain> obj = table.Create();
        fields.clear();
        obj->GetFieldList(fields);
        FillFields(*query, fields);
        obj->SetInDB(true);
        if (!sink(std::move(obj))) break;
    }
}

void TIOMgr::QueryObjects(const TTableDef& table, const TSqlCondition& where, std::string_view order,
                          const TObjectSink& sink) {
    // A failed load changes nothing, so inside a Whole transaction it needs
    // no level of its own.
    // A row whose values are kept shows them again in the object that loads it.
    const TObjectSink takeOver = [this, &sink](std::unique_ptr<TLmDomain> obj) {
        kept::TakeOver(this, *obj);
        return sink(std::move(obj));
    };
    const auto load = [&] { LoadRows(table, where, order, takeOver); };
    if (WholeFrame(this))
        load();
    else
        RunCommitted(load, true);
}

// Loads and deletes end their transaction with a commit on every path: a load
// keeps what it read so far, and a failed statement has changed nothing.
void TIOMgr::RunCommitted(const std::function<void()>& work, bool readOnly) {
    if (readOnly)
        StartReadTransaction();
    else
        StartTransaction();
    try {
        work();
    } catch (...) {
        try {
            Commit();
        } catch (...) {
        }
        throw;
    }
    Commit();
}

namespace {

// A float the user entered that is not a number would be stored as NULL and
// read back as 0: refuse it, naming the column.
const TIOField* NotStorable(const TLmDomain& obj) {
    for (std::size_t i = 1; i < obj.FieldCount(); ++i) {
        const TIOField& field = obj.Field(i);
        if (field.IOType() == ioFloat && !field.Outcome() && std::isnan(field.AsFloat())) return &field;
    }
    return nullptr;
}

void RequireStorable(const TLmDomain& obj) {
    if (const TIOField* field = NotStorable(obj))
        throw TKeltoException("The " + NounOf(obj.Table()) + " value \"" + field->Name() +
                              "\" is not a number; nothing was saved");
}

} // namespace

void TIOMgr::SaveObjects(std::span<TLmDomain* const> objects) {
    const TBusyAction action;
    if (!AnyFrame(this)) kept::StoreBegins();
    TJournalFrame* const whole = WholeFrame(this);
    // Inside a Whole transaction an unchanged list costs nothing: no level,
    // no statement.
    if (whole && std::none_of(objects.begin(), objects.end(), [](const TLmDomain* obj) { return NeedsWrite(*obj); }))
        return;
    std::vector<TFlags> before;
    before.reserve(objects.size());
    for (const TLmDomain* obj : objects) before.push_back(FlagsOf(*obj));
    // A save with a level of its own that ends without its commit, or that
    // could not even begin one: the objects it was to write read their rows
    // back, from the database as the enclosing level holds it once this
    // level's part was undone. Inside a Whole transaction it has no level:
    // the enclosing end decides.
    const auto restore = [&] {
        for (std::size_t i = 0; i < objects.size(); ++i) Apply(*objects[i], before[i]);
        if (whole) return;
        std::vector<TLmDomain*> written;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (NeedsWrite(*objects[i]) && before[i].InDB) written.push_back(objects[i]);
        ReadBack(written);
    };
    // What an earlier failure left Unstored goes with the first store that
    // can write: in one unit with it, so that both or neither are stored.
    if (!AnyFrame(this) && HoldsUnstored()) {
        std::optional<TTransaction> unit;
        try {
            unit.emplace(*this);
        } catch (...) {
            restore();
            throw;
        }
        SaveObjects(objects);
        unit->Commit();
        return;
    }
    // Only the objects this save writes change flags, so only they are
    // journalled. A new object has no row to read back: it keeps its flags
    // and is inserted by the next save.
    if (tJournal && !tJournal->empty() && tJournal->back().Mgr == this) {
        auto& journal = tJournal->back().Before;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (NeedsWrite(*objects[i])) journal.emplace(objects[i], before[i]);
    }

    if (!whole) {
        try {
            StartTransaction();
        } catch (...) {
            restore();
            throw;
        }
    }
    try {
        TFieldList fields;
        std::unique_ptr<TQuery> query;
        for (TLmDomain* obj : objects) {
            if (!(obj->Deleted() && obj->InDB())) continue;
            if (!query) {
                query = NewQuery();
                PrepareDeleteByOID(*query, obj->Table());
            }
            fields.assign(1, &obj->Field(0));
            SetParams(*query, fields);
            Execute(*query);
        }
        query.reset();
        for (TLmDomain* obj : objects) {
            if (!(obj->InDB() && !obj->Deleted() && obj->Modified())) continue;
            RequireStorable(*obj);
            if (!query) {
                query = NewQuery();
                PrepareUpdate(*query, obj->Table());
            }
            fields.clear();
            obj->GetFieldList(fields);
            SetParams(*query, fields);
            Execute(*query);
            // Its row was deleted while the object was held (another program,
            // another delete path): the edit would otherwise vanish unseen.
            if (ChangedRows(*query) == 0)
                throw TKeltoException("The " + obj->Describe() +
                                      " no longer exists in the database; your change was not saved");
            obj->SetModified(false);
        }
        query.reset();
        for (TLmDomain* obj : objects) {
            if (obj->InDB() || obj->Deleted()) continue;
            RequireStorable(*obj);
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
        if (whole) {
            whole->Failed = true;
        } else {
            try {
                Rollback();
            } catch (...) {
            }
        }
        restore();
        throw;
    }
    if (whole) return;
    try {
        Commit();
    } catch (...) {
        restore();
        throw;
    }
}

void TIOMgr::DeleteRows(const TTableDef& table, const TSqlCondition& where) {
    const auto erase = [&] {
        std::unique_ptr<TQuery> query = NewQuery();
        PrepareDelete(*query, table, where);
        Execute(*query);
    };
    TJournalFrame* const whole = WholeFrame(this);
    if (!whole) {
        RunCommitted(erase);
        return;
    }
    try {
        erase();
    } catch (...) {
        whole->Failed = true;
        throw;
    }
}

void TIOMgr::Save(TLmDomain& obj) {
    TLmDomain* one = &obj;
    SaveObjects(std::span<TLmDomain* const>(&one, 1));
}

bool TIOMgr::Reload(TLmDomain& obj) {
    if (obj.OID().empty()) return false;
    std::unique_ptr<TLmDomain> stored;
    // One select needs no transaction of its own; outside one it runs as
    // its own read, which commits nothing, so it works while commits fail.
    LoadRows(obj.Table(), GuidParam("oid", obj.OID()), {}, [&stored](std::unique_ptr<TLmDomain> row) {
        stored = std::move(row);
        return false;
    });
    if (!stored) return false;
    // Values kept for the row outlast a read of it: they are set aside and
    // shown again over the stored row.
    const bool keptRow = kept::Holds(this, &obj);
    if (keptRow) kept::Release(obj);
    for (std::size_t i = 1; i < obj.FieldCount(); ++i) obj.Field(i).SetValue(stored->Field(i).Value());
    obj.SetModified(false);
    obj.SetDeleted(false);
    obj.SetInDB(true);
    if (keptRow) kept::TakeOver(this, obj);
    return true;
}

TIOMgr::~TIOMgr() { ForgetUnstored(); }

bool TIOMgr::ReadBack(TLmDomain& obj) {
    try {
        Reload(obj);
    } catch (...) {
        // The store's own failure is the one to report. Only a row that
        // memory is ahead of waits for the next store; an object marked
        // deleted is dropped or deleted by its owner's next save.
        if (obj.InDB() && !obj.Deleted()) kept::Keep(this, obj);
        return false;
    }
    // A value kept by an earlier failure is still ahead of the database:
    // this failure keeps it too.
    if (kept::Holds(this, &obj)) {
        kept::Keep(this, obj);
        return false;
    }
    return true;
}

void TIOMgr::ReadBack(std::span<TLmDomain* const> stored) {
    for (TLmDomain* obj : stored) ReadBack(*obj);
}

bool TIOMgr::Unstored(const TLmDomain& obj) const { return kept::Holds(this, &obj); }

bool TIOMgr::HoldsUnstored() const { return kept::Holds(this, nullptr); }

void TIOMgr::ForgetUnstored() { kept::Drop(this, nullptr); }

std::vector<std::pair<const TTableDef*, std::string>> TIOMgr::WriteUnstored() {
    std::vector<std::pair<const TTableDef*, std::string>> written;
    if (!HoldsUnstored()) return written;
    std::vector<kept::TKeptRow> rows = kept::Rows(this);
    // The objects that show them are journalled first: should this unit
    // fail, each of them reads back again, and what still cannot be read
    // stays kept. A row no object shows stays kept until the commit.
    if (tJournal && !tJournal->empty() && tJournal->back().Mgr == this)
        for (const kept::TKeptRow& row : rows)
            if (row.Shown) tJournal->back().Before.emplace(row.Shown, FlagsOf(*row.Shown));
    TFieldList fields;
    for (const kept::TKeptRow& row : rows) {
        TLmDomain& obj = row.Row();
        // A value refused once is refused for good: the object's own save
        // says so, and it keeps no other store from writing. A row deleted
        // meanwhile has nothing left to take the value.
        written.emplace_back(row.Table, row.OID);
        if (!obj.InDB() || obj.Deleted() || NotStorable(obj)) continue;
        std::unique_ptr<TQuery> query = NewQuery();
        PrepareUpdate(*query, obj.Table());
        fields.clear();
        obj.GetFieldList(fields);
        SetParams(*query, fields);
        Execute(*query);
        if (ChangedRows(*query) > 0) obj.SetModified(false);
    }
    return written;
}

void TIOMgr::StoreUnstored() {
    if (!HoldsUnstored()) return;
    TTransaction transaction(*this);
    transaction.Commit();
}

bool TIOMgr::KeptByLastStore() const { return kept::KeptSinceStore(); }

// ---- TTransaction ----------------------------------------------------------

namespace {

// The enclosing level of mgr around the level at index, if any.
TJournalFrame* Enclosing(const TIOMgr& mgr, std::size_t index) {
    if (!tJournal || index == 0 || index > tJournal->size()) return nullptr;
    TJournalFrame& outer = (*tJournal)[index - 1];
    return outer.Mgr == &mgr ? &outer : nullptr;
}

// The enclosing level takes over what the level at index found, keeping
// its own earlier records.
void HandOver(const TIOMgr& mgr, std::size_t index) {
    TJournalFrame* outer = Enclosing(mgr, index);
    if (!outer || index >= tJournal->size()) return;
    for (auto& [obj, flags] : (*tJournal)[index].Before) outer->Before.emplace(obj, flags);
}

// The level at index ended without its commit: the flags go back as they
// were and the level is dropped. It returns the objects that had rows, to
// be read back once the database has undone the level; an inner level also
// hands them to the enclosing one, whose own end may undo more.
std::vector<TLmDomain*> Unwind(const TIOMgr& mgr, std::size_t index) {
    std::vector<TLmDomain*> stored;
    if (tJournal && index < tJournal->size()) {
        TJournalFrame& frame = (*tJournal)[index];
        RestoreFrame(frame);
        for (auto& [obj, flags] : frame.Before)
            if (flags.InDB) stored.push_back(obj);
        HandOver(mgr, index);
    }
    PopFrames(index);
    return stored;
}

} // namespace

TTransaction::TTransaction(TIOMgr& mgr, TUnit unit) : FAction(std::make_unique<TBusyAction>()), FMgr(mgr) {
    if (!AnyFrame(&FMgr)) kept::StoreBegins();
    FJoined = WholeFrame(&FMgr) != nullptr;
    if (!FJoined) FMgr.StartTransaction();
    if (!tJournal) tJournal = new std::vector<TJournalFrame>();
    FJournal = tJournal->size();
    tJournal->push_back({&FMgr, {}, FJoined || unit == Whole, false});
}

TTransaction::~TTransaction() {
    if (!FOpen) return;
    try {
        Rollback();
    } catch (...) {
    }
}

void TTransaction::Commit() {
    if (!FOpen) return;
    if (tJournal && FJournal < tJournal->size() && (*tJournal)[FJournal].Failed) {
        // A part failed and its failure was caught before it reached here:
        // committing the rest would store half the unit.
        Rollback();
        throw std::logic_error("A part of the transaction failed; nothing of it was saved");
    }
    std::vector<std::pair<const TTableDef*, std::string>> kept;
    if (!FJoined && !Enclosing(FMgr, FJournal)) {
        try {
            kept = FMgr.WriteUnstored();
        } catch (...) {
            Rollback();
            throw;
        }
    }
    FOpen = false;
    if (FJoined) {
        // The enclosing Whole transaction commits or rolls back all of it.
        HandOver(FMgr, FJournal);
        PopFrames(FJournal);
        return;
    }
    try {
        FMgr.Commit();
    } catch (...) {
        // The back end has ended the transaction: nothing of it is stored.
        const std::vector<TLmDomain*> stored = Unwind(FMgr, FJournal);
        FMgr.ReadBack(stored);
        throw;
    }
    kept::Stored(&FMgr, kept);
    // An enclosing transaction may still roll back: it takes over what this
    // one found, keeping its own earlier records.
    HandOver(FMgr, FJournal);
    PopFrames(FJournal);
}

bool TTransaction::Open(const TIOMgr& mgr) { return AnyFrame(&mgr); }

void TTransaction::Rollback() {
    if (!FOpen) return;
    FOpen = false;
    // Its statements stay until the enclosing transaction ends, which
    // therefore must not commit.
    if (FJoined && tJournal && FJournal > 0 && FJournal <= tJournal->size()) (*tJournal)[FJournal - 1].Failed = true;
    const std::vector<TLmDomain*> stored = Unwind(FMgr, FJournal);
    if (FJoined) return;
    try {
        FMgr.Rollback();
    } catch (...) {
        FMgr.ReadBack(stored);
        throw;
    }
    FMgr.ReadBack(stored);
}

} // namespace kelto
