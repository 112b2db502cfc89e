#include "store/clsLines.h"

namespace ambrel {

clsLine& clsLines::Add(const std::u16string& line) {
    clsLine record;
    record.SetText(line);
    if (colLines.Count() >= 1)
        colLines.AddBefore(std::move(record), 1);
    else
        colLines.Add(std::move(record));
    return colLines.Item(1);
}

}  // namespace ambrel
