/*
 * Puts new records at the front and sums their bytes on demand.
 */
#include "store/clsLines.h"

namespace ambrel {

clsLine& clsLines::Add(const std::u16string& line) {
    clsLine record;
    record.SetLine(line);
    // An empty list has no item 1 to insert before.
    if (colLines.Count() >= 1)
        colLines.AddBefore(std::move(record), 1);
    else
        colLines.Add(std::move(record));
    return colLines.Item(1);
}

size_t clsLines::HeldBytes() const noexcept {
    size_t bytes = 0;
    for (const clsLine& line : colLines) bytes += line.HeldBytes();
    return bytes;
}

}  // namespace ambrel
