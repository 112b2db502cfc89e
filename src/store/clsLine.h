// clsLine: one line of the history as the host added it, with its wrapped form.
//
// The wrapped form is kept as the positions where its rows start rather than as a
// second copy of the text: BrokenLine is Text with CR LF inserted before each of those
// positions, built when it is read. A BrokenLine put with any other string keeps that
// string as given. Either way every value read back is the one last written.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ambrel {

class clsLine {
public:
    clsLine() = default;
    clsLine(const clsLine&) = delete;
    clsLine& operator=(const clsLine&) = delete;
    clsLine(clsLine&&) noexcept = default;
    clsLine& operator=(clsLine&&) noexcept = default;

    std::u16string BrokenLine() const;
    void SetBrokenLine(const std::u16string& NewValue);
    const std::u16string& Text() const noexcept { return text_; }
    void SetText(const std::u16string& NewValue);
    int32_t NumLines() const noexcept { return numLines_; }
    void SetNumLines(int32_t NewValue) noexcept {
        numLines_ = NewValue;
        stamp_ = NextStamp();
    }
    int32_t LastCalc() const noexcept { return lastCalc_; }
    void SetLastCalc(int32_t NewValue) noexcept {
        lastCalc_ = NewValue;
        stamp_ = NextStamp();
    }

    // Stores the wrap of Text as row starts: 0-based offsets into Text, ascending (equal
    // neighbours are empty rows), each in 0..Text length. BrokenLine then reads as Text
    // with CR LF before each offset.
    void SetRowStarts(std::vector<int32_t> rowStarts);

    // Writes BrokenLine into out (replacing its contents) without a new allocation
    // once out has grown large enough; the drawing pass prints from one scratch string.
    void BrokenLineInto(std::u16string& out) const;

    // A number no other record and no earlier state of this one has had: every put
    // gives the record a new one. The drawing pass tells by it that a line it printed
    // before is still the same.
    uint64_t Stamp() const noexcept { return stamp_; }
    // True when BrokenLine is the stored wrap, NumLines counts its rows and Text holds
    // no CR or LF: then the printed rows are exactly the wrap's rows, NumLines of them.
    bool IsPlainWrap() const noexcept {
        return brokenIsWrap_ && !textBreaks_ &&
               static_cast<size_t>(numLines_) == rowStarts_.size() + 1;
    }
    // Rows [first, last) of a plain wrap joined by CR LF into out (replacing its
    // contents); rows outside 0..NumLines - 1 are left out.
    void RowsInto(std::u16string& out, int32_t first, int32_t last) const;

    // Bytes this record holds: the record itself plus the heap blocks it owns (text,
    // row starts, a BrokenLine kept as a string), counted by capacity.
    size_t HeldBytes() const noexcept;

private:
    std::u16string text_;
    // Row starts of the wrap; used while brokenIsWrap_ is set.
    std::vector<int32_t> rowStarts_;
    // A BrokenLine that was put as a string (or that outlived a Text put); null is the
    // empty string. Used while brokenIsWrap_ is clear.
    std::unique_ptr<std::u16string> brokenText_;
    int32_t numLines_ = 0;
    int32_t lastCalc_ = 0;
    bool brokenIsWrap_ = false;
    bool textBreaks_ = false;  // Text holds a CR or an LF
    uint64_t stamp_ = 0;

    static uint64_t NextStamp() noexcept;
};

}  // namespace ambrel
