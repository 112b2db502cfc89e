// The layouts of the shaped rows of a drag's row snapshot (selection/Rows.h).
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "host/TextLayout.h"

namespace ambrel {

// The layouts of a snapshot's rows that the text engine places, by row number (1 is the
// bottom row, as in Rows). Every other row, and every row of a snapshot with no such
// row, has none: the widths place it. A row's layout is of that row's text exactly.
class RowLayouts {
public:
    const host::RowLayout* Of(int32_t row) const {
        const auto i = static_cast<size_t>(row) - 1;
        return row >= 1 && i < layouts_.size() ? layouts_[i].get() : nullptr;
    }
    // Grows only up to the highest row given a layout, so a snapshot of rows the
    // widths place holds nothing here.
    void Set(int32_t row, std::shared_ptr<const host::RowLayout> layout) {
        if (layouts_.size() < static_cast<size_t>(row)) layouts_.resize(static_cast<size_t>(row));
        layouts_[static_cast<size_t>(row) - 1] = std::move(layout);
    }
    void Clear() { layouts_.clear(); }

private:
    std::vector<std::shared_ptr<const host::RowLayout>> layouts_;
};

}  // namespace ambrel
