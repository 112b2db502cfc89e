#include "store/clsStringCollection.h"

#include "host/Errors.h"

namespace ambrel {

void clsStringCollection::SplitInto(const std::u16string& sIn, const std::u16string& sDelim) {
    if (sDelim.empty()) host::RaiseInvalidProcedureCall();
    // Positions are 0-based here; the search position past the end finds nothing and
    // leaves an empty last piece, as a text ending in the delimiter must.
    size_t start = 0;
    for (;;) {
        const size_t found = start <= sIn.size() ? sIn.find(sDelim, start) : std::u16string::npos;
        if (found == std::u16string::npos) {
            colStrings.Add(start < sIn.size() ? sIn.substr(start) : std::u16string());
            return;
        }
        colStrings.Add(sIn.substr(start, found - start));
        start = found + sDelim.size();
    }
}

std::u16string clsStringCollection::Add(const std::u16string& sValue) {
    colStrings.Add(sValue);
    return sValue;
}

}  // namespace ambrel
