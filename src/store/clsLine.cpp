#include "store/clsLine.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace ambrel {

std::u16string clsLine::BrokenLine() const {
    std::u16string out;
    BrokenLineInto(out);
    return out;
}

void clsLine::BrokenLineInto(std::u16string& out) const {
    out.clear();
    if (!brokenIsWrap_) {
        if (brokenText_) out = *brokenText_;
        return;
    }
    out.reserve(text_.size() + 2 * rowStarts_.size());
    size_t from = 0;
    for (int32_t start : rowStarts_) {
        const auto to = static_cast<size_t>(start);
        out.append(text_, from, to - from);
        out.append(u"\r\n");
        from = to;
    }
    out.append(text_, from, std::u16string::npos);
}

uint64_t clsLine::NextStamp() noexcept {
    static std::atomic<uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

void clsLine::RowsInto(std::u16string& out, int32_t first, int32_t last) const {
    out.clear();
    const auto rows = static_cast<int32_t>(rowStarts_.size()) + 1;
    first = std::max(first, 0);
    last = std::min(last, rows);
    for (int32_t r = first; r < last; ++r) {
        const auto from = static_cast<size_t>(r == 0 ? 0 : rowStarts_[static_cast<size_t>(r - 1)]);
        const size_t to = r + 1 < rows ? static_cast<size_t>(rowStarts_[static_cast<size_t>(r)])
                                       : text_.size();
        if (r > first) out.append(u"\r\n");
        out.append(text_, from, to - from);
    }
}

void clsLine::SetBrokenLine(const std::u16string& NewValue) {
    stamp_ = NextStamp();
    brokenText_ = NewValue.empty() ? nullptr : std::make_unique<std::u16string>(NewValue);
    std::vector<int32_t>().swap(rowStarts_);
    brokenIsWrap_ = false;
}

void clsLine::SetText(const std::u16string& NewValue) {
    // A wrap is stored relative to the text: keep the BrokenLine it describes before
    // the text under it changes.
    if (brokenIsWrap_) SetBrokenLine(BrokenLine());
    text_ = NewValue;
    textBreaks_ = text_.find_first_of(u"\r\n") != std::u16string::npos;
    stamp_ = NextStamp();
}

void clsLine::SetRowStarts(std::vector<int32_t> rowStarts) {
    rowStarts_ = std::move(rowStarts);
    rowStarts_.shrink_to_fit();
    stamp_ = NextStamp();
    brokenText_.reset();
    brokenIsWrap_ = true;
}

size_t clsLine::HeldBytes() const noexcept {
    size_t bytes = sizeof(clsLine);
    // Short texts live inside the string object itself and own no heap block.
    if (text_.capacity() > std::u16string().capacity())
        bytes += (text_.capacity() + 1) * sizeof(char16_t);
    bytes += rowStarts_.capacity() * sizeof(int32_t);
    if (brokenText_) bytes += sizeof(std::u16string) + (brokenText_->capacity() + 1) * sizeof(char16_t);
    return bytes;
}

}  // namespace ambrel
