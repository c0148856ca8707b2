/*
 * Holds domain objects by unique_ptr in a vector, so erasing an entry, clearing the list or
 * destroying it frees the objects, while callers receive plain pointers that stay valid only while
 * the item remains in the list. Copying is disabled and moving is allowed, so each object has
 * exactly one owning list. Extract hands an object back to the caller instead of freeing it.
 * Delete, Remove and Clear free what they take out.
 */
#pragma once
// An owning list of domain objects: the list frees what it holds.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace kelto {

template <class T>
class TObjectList {
public:
    using value_type = std::unique_ptr<T>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    TObjectList() = default;
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;
    TObjectList(TObjectList&&) noexcept = default;
    TObjectList& operator=(TObjectList&&) noexcept = default;

    std::size_t Count() const { return FItems.size(); }
    std::size_t size() const { return FItems.size(); }
    bool empty() const { return FItems.empty(); }

    // Goes through at(), so an index past the end throws std::out_of_range rather than returning
    // null; only First and Last return null, and only on an empty list.
    T* operator[](std::size_t index) const { return FItems.at(index).get(); }
    T* Items(std::size_t index) const { return FItems.at(index).get(); }
    T* First() const { return FItems.empty() ? nullptr : FItems.front().get(); }
    T* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }

    T* Add(std::unique_ptr<T> item) {
        FItems.push_back(std::move(item));
        return FItems.back().get();
    }
    void push_back(std::unique_ptr<T> item) { FItems.push_back(std::move(item)); }

    T* Insert(std::size_t index, std::unique_ptr<T> item) {
        // An index past the end is clamped to the size, so the item is appended: on a list of 2
        // items, Insert(5, x) puts x at index 2.
        index = std::min(index, FItems.size());
        return FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(index), std::move(item))->get();
    }

    // Removes and frees the item at index.
    void Delete(std::size_t index) { FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index)); }

    // Removes and frees item; false when the list does not hold it.
    bool Remove(const T* item) {
        // Matched by pointer identity, not by value; a null pointer or one the list does not hold
        // finds nothing.
        auto it = Find(item);
        if (it == FItems.end()) return false;
        FItems.erase(it);
        return true;
    }

    // Removes item without freeing it; the caller takes it over.
    std::unique_ptr<T> Extract(const T* item) {
        auto it = Find(item);
        if (it == FItems.end()) return nullptr;
        // Moved out before the erase, so the erase destroys only the emptied pointer and the
        // object survives in the returned owner.
        std::unique_ptr<T> out = std::move(*it);
        FItems.erase(it);
        return out;
    }

    // Position of item, -1 when absent.
    int IndexOf(const T* item) const {
        // Linear scan comparing addresses, like Find.
        for (std::size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i].get() == item) return static_cast<int>(i);
        return -1;
    }

    void Clear() { FItems.clear(); }
    void clear() { FItems.clear(); }

    // Stable: items that compare equal keep their order.
    template <class Less>
    void Sort(Less less) {
        // The wrapper dereferences the owning pointers, so the comparator compares the objects
        // themselves, and every entry must be non-null.
        std::stable_sort(FItems.begin(), FItems.end(),
                         [&](const value_type& a, const value_type& b) { return less(*a, *b); });
    }

    iterator begin() { return FItems.begin(); }
    iterator end() { return FItems.end(); }
    const_iterator begin() const { return FItems.begin(); }
    const_iterator end() const { return FItems.end(); }

private:
    typename std::vector<value_type>::iterator Find(const T* item) {
        return std::find_if(FItems.begin(), FItems.end(), [item](const value_type& p) { return p.get() == item; });
    }

    std::vector<value_type> FItems;
};

} // namespace kelto
