#pragma once
// Persistence core: persisted objects with typed columns, and the abstract IO
// manager that loads and saves them by their flags inside transactions.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "domain/support/date_time.h"

namespace kelto {

class TBusyAction;

// Storage kind of a column. The ordinals are part of the stored model.
enum TIOType : int {
    ioString,
    ioInteger,
    ioInt64,
    ioFloat,
    ioDate,
    ioTime,
    ioTimeStamp,
    ioBoolean,
    ioMemo,
    ioBlob,
    ioGUID,
};

// A column value. A field always holds the alternative of its kind (text for
// ioString, ioMemo and ioGUID; double for the date kinds); only ioBlob holds
// nothing. Bound SQL values use monostate for NULL.
using TIOValue = std::variant<std::monostate, std::string, std::int32_t, std::int64_t, double, bool>;

// The explicit default of a column, stored without going through a setter.
struct TIODefault {
    enum class TKind { None, Number, Boolean, Text };
    TKind DefaultKind = TKind::None;
    double Number = 0.0;
    bool Boolean = false;
    const char* Text = "";

    constexpr TIODefault() = default;
    constexpr TIODefault(int v) : DefaultKind(TKind::Number), Number(v) {}
    constexpr TIODefault(double v) : DefaultKind(TKind::Number), Number(v) {}
    constexpr TIODefault(bool v) : DefaultKind(TKind::Boolean), Boolean(v) {}
    constexpr TIODefault(const char* v) : DefaultKind(TKind::Text), Text(v) {}
};

// One column of a persisted class's table.
struct TColumnDef {
    const char* Name;
    TIOType IOType;
    TIODefault Default{};
    // Table whose row owns this one: deleting that row deletes this one. Only
    // on the owner reference column, and only where the class asks for it.
    const char* CascadeParent = nullptr;
    // A value the program computes (a check's result, a calculation step),
    // not one a user enters: NaN is stored (as NULL) and NULL reads back as
    // NaN, so a failed value never returns as a number. Every other float
    // column refuses NaN at save.
    bool Outcome = false;
};

// Marks a column as holding a computed value: {"Value", ioFloat, 0, nullptr, kOutcome}.
inline constexpr bool kOutcome = true;

class TLmDomain;

// The one column table of a persisted class, read by its constructor, by
// GetFieldList and by the schema generator. "oid" is implicit and first.
struct TTableDef {
    const char* ClassName; // "TWallPanel"; the table drops the leading "T"
    std::span<const TColumnDef> Columns;
    std::unique_ptr<TLmDomain> (*Create)();
    // What a user calls one object of the class ("facing unit"); when absent
    // the words of the table name, in lower case.
    const char* Noun = nullptr;

    std::string_view TableName() const { return std::string_view(ClassName).substr(1); }
};

template <class T>
std::unique_ptr<TLmDomain> CreateObject() {
    return std::make_unique<T>();
}

// One persisted column of one object. Numbers sit in the field itself and
// texts in the owning object's text block, so that an object costs little
// more memory than a plain struct of its values.
class TIOField {
public:
    const char* Name() const { return FDef->Name; }
    TIOType IOType() const { return FDef->IOType; }
    bool Outcome() const { return FDef->Outcome; }
    bool IsText() const { return IOType() == ioString || IOType() == ioMemo || IOType() == ioGUID; }

    // Typed reads; a field of another kind reads as that kind's empty value.
    // Inline: the engines read columns in their innermost loops.
    const std::string& AsString() const { return IsText() ? *FData.T : EmptyText(); }
    std::int32_t AsInteger() const { return static_cast<std::int32_t>(AsInt64()); }
    std::int64_t AsInt64() const {
        switch (IOType()) {
        case ioInteger:
        case ioInt64:
        case ioBoolean: return FData.I;
        case ioFloat:
        case ioDate:
        case ioTime:
        case ioTimeStamp: return static_cast<std::int64_t>(FData.F);
        default: return 0;
        }
    }
    double AsFloat() const {
        switch (IOType()) {
        case ioFloat:
        case ioDate:
        case ioTime:
        case ioTimeStamp: return FData.F;
        case ioInteger:
        case ioInt64:
        case ioBoolean: return static_cast<double>(FData.I);
        default: return 0.0;
        }
    }
    bool AsBoolean() const { return AsInt64() != 0; }
    // The value as a variant of the field's kind (monostate for ioBlob).
    TIOValue Value() const;

    // Writers for the back end and the importers: no flag changes.
    void SetValue(const TIOValue& value);
    void SetText(std::string_view value);
    void SetNumber(std::int64_t value);
    void SetFloat(double value);

private:
    friend class TLmDomain;
    static const std::string& EmptyText();
    const TColumnDef* FDef = nullptr;
    union {
        double F;
        std::int64_t I; // integers, 64-bit integers and Booleans (0/1)
        std::string* T; // text kinds: the owner's slot
    } FData{};
};

using TFieldList = std::vector<TIOField*>;

// Base of every persisted object: the "oid" column, the object's other
// columns, and the flags that drive saving.
class TLmDomain {
public:
    explicit TLmDomain(const TTableDef& table);
    virtual ~TLmDomain();
    TLmDomain(const TLmDomain&) = delete;
    TLmDomain& operator=(const TLmDomain&) = delete;

    const TTableDef& Table() const { return *FTable; }

    // Appends the object's own fields ("oid" first, then table order). The
    // list receives the fields themselves: writes through it land in the object.
    virtual void GetFieldList(TFieldList& list);
    // Stores the object (and, as a class decides, its children).
    virtual void Save() = 0;

    const std::string& OID() const { return FFields[0].AsString(); }
    // Blanks around the text are dropped; the empty text clears the OID.
    // Anything else must be a GUID and is stored in canonical form.
    void SetOID(std::string_view oid);

    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }
    bool Deleted() const { return FDeleted; }
    void SetDeleted(bool value) { FDeleted = value; }
    bool InDB() const { return FInDB; }
    void SetInDB(bool value) { FInDB = value; }

    // The object as a message names it: its noun and, where it has one, its
    // name in quotes ("soil \"GW\"").
    std::string Describe() const;

    std::size_t FieldCount() const { return FFieldCount; }
    TIOField& Field(std::size_t index);
    const TIOField& Field(std::size_t index) const;

protected:
    // Column access for property accessors; column 0 is "oid". Setters store
    // and mark the object modified only when the value changes (doubles by
    // exact equality, texts byte for byte).
    const std::string& GetString(int col) const { return FFields[col].AsString(); }
    void SetString(int col, std::string_view value);
    std::int32_t GetInteger(int col) const { return FFields[col].AsInteger(); }
    void SetInteger(int col, std::int32_t value);
    std::int64_t GetInt64(int col) const { return FFields[col].AsInt64(); }
    void SetInt64(int col, std::int64_t value);
    double GetFloat(int col) const { return FFields[col].AsFloat(); }
    void SetFloat(int col, double value);
    TDateTime GetDateTime(int col) const { return FFields[col].AsFloat(); }
    void SetDateTime(int col, TDateTime value) { SetFloat(col, value); }
    bool GetBoolean(int col) const { return FFields[col].AsBoolean(); }
    void SetBoolean(int col, bool value);
    // GUID columns hold canonical text: a GUID in any case, with or without
    // braces, is accepted; anything else raises TKeltoException.
    const std::string& GetGuid(int col) const { return FFields[col].AsString(); }
    void SetGuid(int col, std::string_view guid);

    // Reference setter: compares pointers, not GUIDs; a different object with
    // the same GUID still marks the object modified. Writes the target's OID
    // (empty for null) into the reference column.
    template <class Slot, class Ptr>
    void AssignReference(Slot& slot, Ptr&& value, int col) {
        if (RawPointer(slot) == RawPointer(value)) return;
        const TLmDomain* target = RawPointer(value);
        slot = std::forward<Ptr>(value);
        FFields[col].SetText(target ? std::string_view(target->OID()) : std::string_view());
        FModified = true;
    }

private:
    template <class P>
    static const TLmDomain* RawPointer(const P& p) {
        if constexpr (std::is_pointer_v<P>)
            return p;
        else if constexpr (std::is_null_pointer_v<P>)
            return nullptr;
        else
            return p.get();
    }

    const TTableDef* FTable;
    // One block: the text slots, then the fields.
    std::unique_ptr<std::byte[]> FStorage;
    TIOField* FFields = nullptr;
    std::string* FTexts = nullptr;
    std::uint32_t FFieldCount = 0;
    std::uint32_t FTextCount = 0;
    bool FModified = false;
    bool FDeleted = false;
    bool FInDB = false;
};

// A SQL condition (without "where") whose values are always bound, never
// pasted: text with "?" placeholders plus the values in order.
class TSqlCondition {
public:
    TSqlCondition() = default;
    explicit TSqlCondition(std::string text, std::vector<TIOValue> values = {});

    const std::string& Text() const { return FText; }
    const std::vector<TIOValue>& Values() const { return FValues; }
    // True when the text holds nothing but blanks: the condition matches every row.
    bool Empty() const;

    // Both conditions must hold; an empty side is left out.
    friend TSqlCondition operator&&(const TSqlCondition& a, const TSqlCondition& b);

private:
    std::string FText;
    std::vector<TIOValue> FValues;
};

// The canonical form of a GUID: braced, upper case. Braces are optional in
// the input, blanks around it are ignored, letter case is free. Nothing when
// the text is not a GUID.
std::optional<std::string> CanonicalGuid(std::string_view text);
// True when the text is already a canonical GUID.
bool IsCanonicalGuid(std::string_view text);
// A new random (version 4) GUID in canonical form.
std::string NewID();

// Condition comparing column fld with a GUID. An empty GUID gives a condition
// that matches no row. Anything but a GUID raises TKeltoException naming the
// column; fld must be a plain column name.
TSqlCondition GuidParam(std::string_view fld, std::string_view guid);

// A prepared statement of a back end; opaque to the IO manager.
class TQuery {
public:
    virtual ~TQuery() = default;
};

// The abstract IO manager: maps a persisted class to one table and loads,
// saves and deletes its rows. Every operation runs in a transaction of its
// own; transactions nest (an operation inside a TTransaction joins it).
//
// A failed save rolls its statements back and restores the flags of every
// object it handled. A TTransaction rolled back after inner saves succeeded
// restores the flags of every object those saves handled that still exists;
// an object freed inside it (a deleted child dropped from its list) is gone,
// so owners drop such children only after their transaction committed.
// When a unit (a TTransaction, or a save with a level of its own) ends
// without its commit, whether a statement or the commit itself failed,
// every object it wrote that has a row reads that row back, the outermost
// once the database rolled back, an inner one from what the enclosing
// level holds after its own part was undone: memory then holds what the
// database holds, whether the enclosing level commits or not. New objects
// keep their flags. An object whose read back fails too (another program
// holds the database) keeps its values, stays marked changed, and is
// written by the next store of the manager.
class TIOMgr {
public:
    TIOMgr() = default;
    virtual ~TIOMgr();
    TIOMgr(const TIOMgr&) = delete;
    TIOMgr& operator=(const TIOMgr&) = delete;

    // Back-end operations.
    virtual std::unique_ptr<TQuery> NewQuery() = 0;
    virtual void PrepareSelect(TQuery& query, const TTableDef& table, const TSqlCondition& where,
                               std::string_view order) = 0;
    virtual void PrepareInsert(TQuery& query, const TTableDef& table) = 0;
    virtual void PrepareUpdate(TQuery& query, const TTableDef& table) = 0;
    // An empty condition deletes every row; the condition's values are bound.
    virtual void PrepareDelete(TQuery& query, const TTableDef& table, const TSqlCondition& where) = 0;
    // Delete of the row whose "oid" is bound by SetParams from a one-field list.
    virtual void PrepareDeleteByOID(TQuery& query, const TTableDef& table) = 0;
    // Binds the fields by position, in list order.
    virtual void SetParams(TQuery& query, const TFieldList& fields) = 0;
    virtual void Connect(const std::string& conn, const std::string& user, const std::string& psw) = 0;
    virtual void Disconnect() = 0;
    virtual void StartTransaction() = 0;
    // A level for reads only. Outside any transaction a back end may open it
    // without taking the write lock, so that reading never waits for, or
    // fails on, another program's write transaction.
    virtual void StartReadTransaction() { StartTransaction(); }
    // Inside a transaction: takes the database for writing now, not at the
    // first statement. A store whose work changes memory before it writes
    // takes it first: refused by another program's lock, it fails before
    // anything changed, so nothing is left on screen that the database
    // could not give back. Outside a transaction it does nothing.
    virtual void TakeWriteLock() {}
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // True while a row is current.
    virtual bool Next(TQuery& query) = 0;
    virtual void Execute(TQuery& query) = 0;
    // How many rows the query's last Execute inserted, changed or deleted.
    virtual std::int64_t ChangedRows(TQuery& query) = 0;
    // Copies the current row into the fields, by position.
    virtual void FillFields(TQuery& query, const TFieldList& fields) = 0;

    // Replaces list by every matching row of T's table, in the given order
    // (a code constant; empty for the database's order). The list may own
    // its members (TObjectList<T>) or share them
    // (std::vector<std::shared_ptr<T>>). A read that fails leaves list as it
    // was: a re-read refused by another program's lock empties nothing.
    template <class T, class List>
    void Query(const TSqlCondition& where, std::string_view order, List& list) {
        List loaded;
        QueryObjects(T::TableDef, where, order, [&loaded](std::unique_ptr<TLmDomain> obj) {
            loaded.push_back(std::unique_ptr<T>(static_cast<T*>(obj.release())));
            return true;
        });
        list = std::move(loaded);
    }

    // The first matching row, or nothing.
    template <class T>
    std::unique_ptr<T> QueryOne(const TSqlCondition& where) {
        std::unique_ptr<T> result;
        QueryObjects(T::TableDef, where, {}, [&result](std::unique_ptr<TLmDomain> obj) {
            result.reset(static_cast<T*>(obj.release()));
            return false;
        });
        return result;
    }

    // The row with this OID, or nothing; an empty guid touches nothing.
    template <class T>
    std::unique_ptr<T> QueryGuid(std::string_view guid) {
        if (guid.empty()) return nullptr;
        return QueryOne<T>(GuidParam("oid", guid));
    }

    // Stores one object by its flags.
    void Save(TLmDomain& obj);
    // Reads obj's stored row into obj again, in place, and marks it stored
    // and unchanged; false, with obj left as it was, when no row has its
    // OID. For memory that a failed store left ahead of the database. Its
    // read commits nothing, so it works while commits fail. Values kept for
    // the row (Unstored) stay over what it reads, and obj stays changed.
    bool Reload(TLmDomain& obj);
    // Reload after a store of obj failed. When the read fails too, obj
    // keeps what it holds, stays marked changed and is written by the next
    // store of this manager, whatever that store is for; false then, and
    // false too for a row whose values an earlier failure kept.
    bool ReadBack(TLmDomain& obj);
    // True while obj's row has values that neither their store nor their
    // read back reached: the screen shows them, the database does not hold
    // them yet. Kept by table and OID: a re-read of the row, or of its
    // list, shows them again, and they outlast the object that showed them.
    bool Unstored(const TLmDomain& obj) const;
    // True while any row of this manager is Unstored.
    bool HoldsUnstored() const;
    // Writes what is Unstored in a transaction of its own (a project that
    // closes); the failure passes on, and what it could not write stays kept.
    void StoreUnstored();
    // True when the last store that began outside any transaction, with
    // the read back after it, kept a value Unstored: its failure's box says
    // so, and no other box does.
    bool KeptByLastStore() const;
    // Drops what is Unstored (the user discards it); memory keeps showing it.
    void ForgetUnstored();

    // Stores every object of a list (unique, shared or raw pointers) in one
    // transaction: all deletes, then all updates, then all inserts, each in
    // list order. An empty list opens no transaction.
    template <class Range>
    requires std::ranges::range<Range>
    void Save(const Range& list) {
        std::vector<TLmDomain*> objects;
        for (const auto& item : list)
            if (item) objects.push_back(&*item);
        if (!objects.empty()) SaveObjects(objects);
    }

    // Deletes the rows of T's table that match; an empty condition deletes
    // every row.
    template <class T>
    void Delete(const TSqlCondition& where) {
        DeleteRows(T::TableDef, where);
    }

protected:
    using TObjectSink = std::function<bool(std::unique_ptr<TLmDomain>)>;

    // Runs the select and hands each loaded object to sink, until it returns false.
    void QueryObjects(const TTableDef& table, const TSqlCondition& where, std::string_view order,
                      const TObjectSink& sink);
    void SaveObjects(std::span<TLmDomain* const> objects);
    void DeleteRows(const TTableDef& table, const TSqlCondition& where);

private:
    friend class TTransaction;
    void LoadRows(const TTableDef& table, const TSqlCondition& where, std::string_view order, const TObjectSink& sink);
    void RunCommitted(const std::function<void()>& work, bool readOnly = false);
    // After a unit ended without its commit: each stored object reads its
    // row again, so memory holds what the database holds.
    void ReadBack(std::span<TLmDomain* const> stored);
    // Inside the outermost level, before its commit: the rows of the
    // Unstored objects take the values memory kept for them. It returns the
    // rows it wrote, which are kept no more once the level commits.
    std::vector<std::pair<const TTableDef*, std::string>> WriteUnstored();
};

// What a load that mends what it found (a panel's missing courses, a wall's
// missing soils) does with the mend: stores it at once, or keeps it in
// memory only, marked changed, for a re-read after a failed store, which
// must write nothing (it would fail as the store did, part way).
enum class TLoadRepairs { Store, Keep };

// Makes a block of work one unit: everything saved while it is open is
// committed by Commit, or rolled back when it is left without Commit.
//
// A transaction opened as Whole holds work no part of which may fail alone
// (a panel row with its courses and layers): the saves, deletes, loads and
// transactions nested in it join it without a savepoint of their own, so a
// failure anywhere in it must end all of it. A nested part that failed
// marks it: Commit then rolls everything back and raises, even when a caller
// caught the failure in between. Inside a Whole transaction every nested
// transaction is Whole too.
class TTransaction {
public:
    enum TUnit { Nested, Whole };
    explicit TTransaction(TIOMgr& mgr, TUnit unit = Nested);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

    void Commit();
    void Rollback();

    // True while a transaction of mgr is open on this thread: what fails
    // inside it is settled only when the outermost one ends.
    static bool Open(const TIOMgr& mgr);

private:
    // The transaction and the read back of what it wrote wait for another
    // program once between them.
    std::unique_ptr<TBusyAction> FAction;
    TIOMgr& FMgr;
    bool FOpen = true;
    // Inside a Whole transaction: no level of its own was opened.
    bool FJoined = false;
    // The flags this transaction's saves found, restored on rollback.
    std::size_t FJournal;
};

} // namespace kelto
