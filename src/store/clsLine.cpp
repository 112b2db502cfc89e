/*
 * Keeps a line's text and its broken form in one block: length_ units of text, then a tail that is
 * either the broken text itself or the row starts of a wrap, two units each. brokenIsWrap_ says
 * which, and extra_ counts units in the first case and starts in the second. The setters fill a
 * new block before swapping it in, except when a wrap with equally many starts is overwritten, and
 * then take a new stamp.
 */
#include "store/clsLine.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "host/Errors.h"

namespace ambrel {

namespace {
int32_t CountOf(size_t n) {
    if (n > static_cast<size_t>(INT32_MAX)) host::RaiseOverflow();
    return static_cast<int32_t>(n);
}
}  // namespace

// Copies the text and leaves the extraUnits after it for the caller to fill. With nothing to store
// the result is null.
std::unique_ptr<char16_t[]> clsLine::NewBlock(std::u16string_view text, size_t extraUnits) {
    if (text.empty() && extraUnits == 0) return nullptr;
    // Not value-initialised: every unit is written before it is read.
    std::unique_ptr<char16_t[]> block(new char16_t[text.size() + extraUnits]);
    std::copy(text.begin(), text.end(), block.get());
    return block;
}

// The low half comes first, as SetRowStarts stores it: 70000 is held as 4464 and 1, and 1 * 65536
// + 4464 gives it back.
int32_t clsLine::RowStart(int32_t i) const noexcept {
    const char16_t* at = block_.get() + length_ + 2 * static_cast<size_t>(i);
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 16));
}

std::u16string clsLine::BrokenLine() const {
    std::u16string out;
    BrokenLineInto(out);
    return out;
}

void clsLine::BrokenLineInto(std::u16string& out) const {
    out.clear();
    if (!brokenIsWrap_) {
        if (extra_ > 0) out.assign(block_.get() + length_, static_cast<size_t>(extra_));
        return;
    }
    const std::u16string_view text = Text();
    out.reserve(text.size() + 2 * static_cast<size_t>(extra_));
    size_t from = 0;
    // Text abcdef with starts 2 and 4 gives ab, cd and ef joined by CR LF; the last row is
    // appended after the loop, without a break.
    for (int32_t i = 0; i < extra_; ++i) {
        const auto to = static_cast<size_t>(RowStart(i));
        out.append(text.substr(from, to - from));
        out.append(u"\r\n");
        from = to;
    }
    out.append(text.substr(from));
}

// Relaxed order is enough, since a stamp only has to differ from the others, not order other
// memory.
uint64_t clsLine::NextStamp() noexcept {
    static std::atomic<uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Needs a stored wrap and r in 0..extra_: extra_ starts make extra_ + 1 rows, as row 0 always
// begins at 0 and has no stored start.
std::u16string_view clsLine::Row(int32_t r) const noexcept {
    const std::u16string_view text = Text();
    const auto from = static_cast<size_t>(r == 0 ? 0 : RowStart(r - 1));
    const size_t to = r < extra_ ? static_cast<size_t>(RowStart(r)) : text.size();
    return text.substr(from, to - from);
}

void clsLine::RowsInto(std::u16string& out, int32_t first, int32_t last) const {
    out.clear();
    first = std::max(first, 0);
    last = std::min(last, extra_ + 1);
    for (int32_t r = first; r < last; ++r) {
        if (r > first) out.append(u"\r\n");
        out.append(Row(r));
    }
}

void clsLine::SetBrokenLine(std::u16string_view NewValue) {
    const int32_t units = CountOf(NewValue.size());
    std::unique_ptr<char16_t[]> block = NewBlock(Text(), NewValue.size());
    std::copy(NewValue.begin(), NewValue.end(), block.get() + length_);
    block_ = std::move(block);
    extra_ = units;
    brokenIsWrap_ = false;
    stamp_ = NextStamp();
}

void clsLine::SetText(std::u16string_view NewValue) {
    const int32_t length = CountOf(NewValue.size());
    // A wrap is stored relative to the text: keep the BrokenLine it describes before
    // the text under it changes.
    const std::u16string broken = brokenIsWrap_ ? BrokenLine() : std::u16string();
    // Without a wrap, keep views the old block, so it has to be copied before block_ is replaced.
    const std::u16string_view keep =
        brokenIsWrap_ ? std::u16string_view(broken)
                      : std::u16string_view(block_.get() + length_, static_cast<size_t>(extra_));
    const int32_t keepUnits = CountOf(keep.size());
    std::unique_ptr<char16_t[]> block = NewBlock(NewValue, keep.size());
    std::copy(keep.begin(), keep.end(), block.get() + length);
    block_ = std::move(block);
    length_ = length;
    extra_ = keepUnits;
    brokenIsWrap_ = false;
    textBreaks_ = NewValue.find_first_of(u"\r\n") != std::u16string_view::npos;
    stamp_ = NextStamp();
}

void clsLine::SetRowStarts(const std::vector<int32_t>& rowStarts) {
    const int32_t count = CountOf(rowStarts.size());
    // The same number of starts as the wrap stored now: written over in place.
    if (!(brokenIsWrap_ && count == extra_)) {
        std::unique_ptr<char16_t[]> block = NewBlock(Text(), 2 * rowStarts.size());
        block_ = std::move(block);
    }
    char16_t* at = block_.get() + length_;
    for (int32_t start : rowStarts) {
        const auto u = static_cast<uint32_t>(start);
        *at++ = static_cast<char16_t>(u & 0xFFFF);
        *at++ = static_cast<char16_t>(u >> 16);
    }
    extra_ = count;
    brokenIsWrap_ = true;
    stamp_ = NextStamp();
}

// A text of 10 units with 2 row starts counts 10 + 4 units, 28 bytes, on top of the object itself.
size_t clsLine::HeldBytes() const noexcept {
    size_t bytes = sizeof(clsLine);
    if (!block_) return bytes;
    const size_t extraUnits = brokenIsWrap_ ? 2 * static_cast<size_t>(extra_) : static_cast<size_t>(extra_);
    return bytes + (static_cast<size_t>(length_) + extraUnits) * sizeof(char16_t);
}

}  // namespace ambrel
