#include "store/clsLine.h"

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

void clsLine::SetBrokenLine(const std::u16string& NewValue) {
    brokenText_ = NewValue.empty() ? nullptr : std::make_unique<std::u16string>(NewValue);
    std::vector<int32_t>().swap(rowStarts_);
    brokenIsWrap_ = false;
}

void clsLine::SetText(const std::u16string& NewValue) {
    // A wrap is stored relative to the text: keep the BrokenLine it describes before
    // the text under it changes.
    if (brokenIsWrap_) SetBrokenLine(BrokenLine());
    text_ = NewValue;
}

void clsLine::SetRowStarts(std::vector<int32_t> rowStarts) {
    rowStarts_ = std::move(rowStarts);
    rowStarts_.shrink_to_fit();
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
