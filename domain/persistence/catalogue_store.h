#pragma once
// How a catalogue entry (a soil, a facing unit, a reinforcement) is stored
// or deleted when the list it sits in must show only what is stored.

#include <exception>

namespace kelto {

// Stores a catalogue entry. When the store fails, an entry that was stored
// before has been read back by the store, and one that never was leaves the
// catalogue again (entry becomes null), so the list shows what is stored.
// Returns the failure, or null when the entry was stored.
template <class TList, class TEntry>
std::exception_ptr StoreOrDropNew(TList& list, TEntry*& entry) {
    try {
        entry->Save();
        return nullptr;
    } catch (...) {
        if (!entry->InDB()) {
            list.Remove(entry);
            entry = nullptr;
        }
        return std::current_exception();
    }
}

// Deletes a catalogue entry. When the delete fails, its row is still there:
// the entry stays in the catalogue, unmarked, as stored, also when even the
// read back failed. Returns the failure, or null when the row is gone (the
// caller drops the entry).
template <class TEntry>
std::exception_ptr DeleteOrKeep(TEntry& entry) {
    entry.SetDeleted(true);
    try {
        entry.Save();
        return nullptr;
    } catch (...) {
        entry.SetDeleted(false);
        return std::current_exception();
    }
}

} // namespace kelto
