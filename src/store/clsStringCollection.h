// clsStringCollection: a 1-based list of strings with one operation of its own,
// SplitInto, which cuts a text at every occurrence of a delimiter. The row snapshot
// uses it to cut a wrapped line into its visual rows.
#pragma once
#include <cstdint>
#include <string>

#include "host/Collection.h"

namespace ambrel {

class clsStringCollection {
public:
    using Strings = host::Collection<std::u16string>;

    // Appends the pieces of sIn cut at every occurrence of sDelim: k occurrences give
    // k + 1 pieces, empty ones included. The list is not cleared first. An empty
    // delimiter raises invalid procedure call and leaves the list unchanged (it would
    // match at the same place forever).
    void SplitInto(const std::u16string& sIn, const std::u16string& sDelim);

    // Appends a copy of sValue and returns a copy of it.
    std::u16string Add(const std::u16string& sValue);
    // A copy of the string at nIndex (1..Count); subscript out of range otherwise.
    std::u16string Item(int32_t nIndex) const { return colStrings.Item(nIndex); }
    int32_t Count() const noexcept { return colStrings.Count(); }
    void Remove(int32_t nIndex) { colStrings.Remove(nIndex); }
    void Clear() noexcept { colStrings.Clear(); }

    // NewEnum: enumeration in index order.
    Strings::Items::const_iterator begin() const noexcept { return colStrings.begin(); }
    Strings::Items::const_iterator end() const noexcept { return colStrings.end(); }

private:
    Strings colStrings;
};

}  // namespace ambrel
