// The run time's collection: a 1-based ordered list. Add appends or inserts before an
// index; Item and Remove refuse an index outside 1..Count with SubscriptOutOfRange.
// Backed by a deque, so adding at either end and reaching any index are O(1).
#pragma once
#include <cstdint>
#include <deque>
#include <new>
#include <utility>

#include "host/Errors.h"

namespace ambrel::host {

template <typename T>
class Collection {
public:
    using Items = std::deque<T>;

    int32_t Count() const noexcept { return static_cast<int32_t>(items_.size()); }

    void Add(T item) { items_.push_back(std::move(item)); }

    // Inserts before the item at nBefore (1..Count).
    void AddBefore(T item, int32_t nBefore) {
        Check(nBefore);
        if (nBefore == 1)
            items_.push_front(std::move(item));
        else
            items_.insert(items_.begin() + (nBefore - 1), std::move(item));
    }

    T& Item(int32_t nIndex) {
        Check(nIndex);
        return items_[static_cast<size_t>(nIndex - 1)];
    }
    const T& Item(int32_t nIndex) const {
        Check(nIndex);
        return items_[static_cast<size_t>(nIndex - 1)];
    }

    void Remove(int32_t nIndex) {
        Check(nIndex);
        if (nIndex == Count())
            items_.pop_back();
        else if (nIndex == 1)
            items_.pop_front();
        else
            items_.erase(items_.begin() + (nIndex - 1));
    }

    // Gives every block back where it can; a new empty deque takes a block of its own,
    // so with the heap full the items go and the deque keeps its map.
    void Clear() noexcept {
        try {
            Items().swap(items_);
        } catch (const std::bad_alloc&) {
            items_.clear();
        }
    }

    // Exchanges the items of two collections; allocates nothing.
    void Swap(Collection& other) noexcept { items_.swap(other.items_); }

    // Enumeration in index order.
    typename Items::iterator begin() noexcept { return items_.begin(); }
    typename Items::iterator end() noexcept { return items_.end(); }
    typename Items::const_iterator begin() const noexcept { return items_.begin(); }
    typename Items::const_iterator end() const noexcept { return items_.end(); }

private:
    void Check(int32_t nIndex) const {
        if (nIndex < 1 || nIndex > Count()) RaiseSubscriptOutOfRange();
    }
    Items items_;
};

}  // namespace ambrel::host
