/*
 * Keeps a line's colours, text and wrapped form in one block of code units and finds each part by
 * arithmetic on three counts: styleUnits_, length_ and extra_. What extra_ counts depends on
 * brokenIsWrap_, so the block, the counts and that flag have to change together. A put therefore
 * checks sizes and allocates first, then swaps the block in, updates the fields and takes a new
 * stamp. Reads walk the same layout: rows are cut from the text at the stored starts, and colours
 * are decoded in the order they were written.
 */
#include "store/clsLine.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "host/Errors.h"
#include "text/LineStyle.h"
#include "text/TextKind.h"

namespace ambrel {

namespace {
// Callers run this before they touch a field, so an overflow leaves the record unchanged.
int32_t CountOf(size_t n) {
    if (n > static_cast<size_t>(INT32_MAX)) host::RaiseOverflow();
    return static_cast<int32_t>(n);
}

// Style units: 32-bit values as two code units, low half first.
void PutWord(char16_t*& at, uint32_t v) {
    *at++ = static_cast<char16_t>(v & 0xFFFF);
    *at++ = static_cast<char16_t>(v >> 16);
}

// Reverses PutWord: 0x00012345 is stored as 0x2345, 0x0001 and joined again here. It moves the
// caller's pointer on, so consecutive calls read consecutive values.
uint32_t GetWord(const char16_t*& at) {
    const uint32_t v = static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 16);
    at += 2;
    return v;
}
}  // namespace

// text may be a view into the current block, since it is copied while block_ still owns that
// memory. The last extraUnits units are left unwritten for the caller to fill.
std::unique_ptr<char16_t[]> clsLine::NewBlock(std::u16string_view text, size_t extraUnits) const {
    const size_t style = styleUnits_;
    if (style == 0 && text.empty() && extraUnits == 0) return nullptr;
    // Not value-initialised: every unit is written before it is read.
    std::unique_ptr<char16_t[]> block(new char16_t[style + text.size() + extraUnits]);
    std::copy(block_.get(), block_.get() + style, block.get());
    std::copy(text.begin(), text.end(), block.get() + style);
    return block;
}

// Valid only while brokenIsWrap_ holds and i is in 0..extra_ - 1; neither is checked.
int32_t clsLine::RowStart(int32_t i) const noexcept {
    const char16_t* at = TextBegin() + length_ + 2 * static_cast<size_t>(i);
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 16));
}

std::u16string clsLine::BrokenLine() const {
    std::u16string out;
    BrokenLineInto(out);
    return out;
}

// For text "abcdef" with starts 2 and 4, the result is "ab", "cd" and "ef" joined by CR LF: 6 + 2
// * 2 = 10 units, the size reserved below.
void clsLine::BrokenLineInto(std::u16string& out) const {
    out.clear();
    if (!brokenIsWrap_) {
        if (extra_ > 0) out.assign(TextBegin() + length_, static_cast<size_t>(extra_));
        return;
    }
    const std::u16string_view text = Text();
    out.reserve(text.size() + 2 * static_cast<size_t>(extra_));
    size_t from = 0;
    for (int32_t i = 0; i < extra_; ++i) {
        const auto to = static_cast<size_t>(RowStart(i));
        out.append(text.substr(from, to - from));
        out.append(u"\r\n");
        from = to;
    }
    out.append(text.substr(from));
}

// The first stamp is 1, so 0 remains the mark of a record never put. Relaxed order is enough
// because only the uniqueness of the number matters, not the order of other memory.
uint64_t clsLine::NextStamp() noexcept {
    static std::atomic<uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

// n starts make n + 1 rows: with starts 2 and 4, row 1 is [2, 4), and row 2 has no stored end and
// runs to the end of the text.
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

// The row count stays as it was; clearing brokenIsWrap_ is what stops IsStoredWrap from holding.
void clsLine::SetBrokenLine(std::u16string_view NewValue) {
    const int32_t units = CountOf(NewValue.size());
    std::unique_ptr<char16_t[]> block = NewBlock(Text(), NewValue.size());
    std::copy(NewValue.begin(), NewValue.end(), block.get() + styleUnits_ + length_);
    block_ = std::move(block);
    extra_ = units;
    brokenIsWrap_ = false;
    usesEngine_ = false;  // a put BrokenLine prints as given
    stamp_ = NextStamp();
}

void clsLine::SetText(std::u16string_view NewValue) {
    Store(NewValue, nullptr, nullptr, NewValue.find(text::kTab) != std::u16string_view::npos);
}

void clsLine::SetLine(std::u16string_view line) {
    const text::TextMarks marks = text::FindMarks(line);
    if (!marks.escape) {
        Store(line, nullptr, nullptr, marks.tab);
        return;
    }
    const text::StyledLine styled = text::ParseLine(line);
    // A tab can stand inside a sequence that was taken out.
    Store(styled.text, &styled.runs, &styled.trueColors,
          marks.tab && styled.text.find(text::kTab) != std::u16string::npos);
}

// When runs is given and not empty, trueColors must not be null. True colours without any run are
// dropped.
void clsLine::Store(std::u16string_view NewValue, const std::vector<text::ColorRun>* runs,
                    const std::vector<uint32_t>* trueColors, bool tabs) {
    const int32_t length = CountOf(NewValue.size());
    size_t style = 0;
    const bool withColors = runs && !runs->empty() && !trueColors->empty();
    if (runs && !runs->empty()) {
        // Four units a run; with true colours, their count and two units each first.
        style = 4 * runs->size() + (withColors ? 2 + 2 * trueColors->size() : 0);
        // Called only for its overflow check, as the style length is kept in 32 bits.
        CountOf(style);
    }
    // A wrap is stored relative to the text: keep the BrokenLine it describes before
    // the text under it changes.
    const std::u16string broken = brokenIsWrap_ ? BrokenLine() : std::u16string();
    // Views either the local string or the old block, so block_ may be replaced only after the
    // copy below.
    const std::u16string_view keep =
        brokenIsWrap_ ? std::u16string_view(broken)
                      : std::u16string_view(TextBegin() + length_, static_cast<size_t>(extra_));
    const int32_t keepUnits = CountOf(keep.size());
    std::unique_ptr<char16_t[]> block;
    if (style != 0 || !NewValue.empty() || !keep.empty()) {
        // Not value-initialised: every unit is written below.
        block.reset(new char16_t[style + NewValue.size() + keep.size()]);
        char16_t* at = block.get();
        if (withColors) {
            PutWord(at, static_cast<uint32_t>(trueColors->size()));
            for (uint32_t c : *trueColors) PutWord(at, c);
        }
        if (style != 0) {
            for (const text::ColorRun& r : *runs) {
                PutWord(at, r.start);
                *at++ = static_cast<char16_t>(r.fore);
                *at++ = static_cast<char16_t>(r.back);
            }
        }
        at = std::copy(NewValue.begin(), NewValue.end(), at);
        std::copy(keep.begin(), keep.end(), at);
    }
    block_ = std::move(block);
    styleUnits_ = static_cast<uint32_t>(style);
    trueColors_ = withColors;
    length_ = length;
    // After a wrap the meaning changes from starts to units: "abcd" with one start at 2 goes from
    // 1 to 6, the length of "ab", CR LF, "cd".
    extra_ = keepUnits;
    brokenIsWrap_ = false;
    textBreaks_ = NewValue.find_first_of(u"\r\n") != std::u16string_view::npos;
    tabs_ = tabs;
    shaped_ = !text::IsSimpleText(NewValue);
    usesEngine_ = false;  // until the next wrap
    stamp_ = NextStamp();
}

void clsLine::RunsInto(std::vector<text::ColorRun>& runs, std::vector<uint32_t>& trueColors) const {
    runs.clear();
    trueColors.clear();
    if (styleUnits_ == 0) return;
    const char16_t* at = block_.get();
    const char16_t* const end = at + styleUnits_;
    if (trueColors_) {
        trueColors.resize(GetWord(at));
        for (uint32_t& c : trueColors) c = GetWord(at);
    }
    // The run count isn't stored but follows from what is left: 18 style units with 2 true colours
    // leave 18 - 2 - 4 = 12, so 3 runs.
    runs.resize(static_cast<size_t>(end - at) / 4);
    for (text::ColorRun& r : runs) {
        r.start = GetWord(at);
        r.fore = static_cast<text::ColorCode>(*at++);
        r.back = static_cast<text::ColorCode>(*at++);
    }
}

// Sets neither the row count nor the engine flag. IsStoredWrap holds only once SetRowCount has
// been given one more than the number of starts.
void clsLine::SetRowStarts(const std::vector<int32_t>& rowStarts) {
    const int32_t count = CountOf(rowStarts.size());
    // The same number of starts as the wrap stored now: written over in place.
    if (!(brokenIsWrap_ && count == extra_)) {
        std::unique_ptr<char16_t[]> block = NewBlock(Text(), 2 * rowStarts.size());
        block_ = std::move(block);
    }
    char16_t* at = block_.get() + styleUnits_ + length_;
    for (int32_t start : rowStarts) PutWord(at, static_cast<uint32_t>(start));
    extra_ = count;
    brokenIsWrap_ = true;
    stamp_ = NextStamp();
}

size_t clsLine::HeldBytes() const noexcept {
    size_t bytes = sizeof(clsLine);
    if (!block_) return bytes;
    // A row start takes two units, a unit of a put string one.
    const size_t extraUnits = brokenIsWrap_ ? 2 * static_cast<size_t>(extra_) : static_cast<size_t>(extra_);
    return bytes + (styleUnits_ + static_cast<size_t>(length_) + extraUnits) * sizeof(char16_t);
}

}  // namespace ambrel
