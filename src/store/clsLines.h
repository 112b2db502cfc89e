// clsLines: the history, newest first. Item 1 is the newest record and item Count the
// oldest. Backed by the run time's collection over a deque: adding at the front,
// removing the oldest and reaching any index are O(1), whatever the length.
// Records are held only by this list; a reference to one is good until the record is
// removed or the list cleared.
#pragma once
#include <cstdint>
#include <string>

#include "host/Collection.h"
#include "store/clsLine.h"

namespace ambrel {

class clsLines {
public:
    using Iterator = host::Collection<clsLine>::Items::iterator;

    // A new record of line (clsLine::SetLine: its visible text and colours), inserted as
    // item 1.
    clsLine& Add(const std::u16string& line);
    // Raise subscript out of range for an index outside 1..Count; nothing changes.
    clsLine& Item(int32_t nLine) { return colLines.Item(nLine); }
    const clsLine& Item(int32_t nLine) const { return colLines.Item(nLine); }
    int32_t Count() const noexcept { return colLines.Count(); }
    void Remove(int32_t nLine) { colLines.Remove(nLine); }
    void Clear() noexcept { colLines.Clear(); }

    // Bytes the records hold (clsLine::HeldBytes summed); the collection's own
    // bookkeeping is not counted.
    size_t HeldBytes() const noexcept;

    // Enumeration in index order, newest first.
    Iterator begin() noexcept { return colLines.begin(); }
    Iterator end() noexcept { return colLines.end(); }

private:
    host::Collection<clsLine> colLines;
};

}  // namespace ambrel
