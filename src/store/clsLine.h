// clsLine: one line of the history as the host added it, with its wrapped form.
//
// The record holds its text once, in one heap block, with the wrapped form behind it in
// the same block: as the positions where its rows start rather than as a second copy of
// the text. BrokenLine is Text with CR LF inserted before each of those positions, built
// only when a caller asks for it; the drawing pass, the row snapshot and the picture
// record read the rows from the starts directly. A BrokenLine put with any other string
// keeps that string as given, behind the text. Either way every value read back is the
// one last written.
//
// A line given with escape sequences keeps only its visible text as Text; its colour runs
// and true colours, when it has any, sit in front of the text in the same block, so a
// record without them holds nothing more than its text.
//
// Every put builds its new block before it lets go of the old one: a put that cannot get
// memory raises std::bad_alloc and leaves the record as it was.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/ColorRun.h"

namespace ambrel {

class clsLine {
public:
    clsLine() = default;
    clsLine(const clsLine&) = delete;
    clsLine& operator=(const clsLine&) = delete;
    clsLine(clsLine&&) noexcept = default;
    clsLine& operator=(clsLine&&) noexcept = default;

    std::u16string BrokenLine() const;
    void SetBrokenLine(std::u16string_view NewValue);
    // Good until the next put of Text or BrokenLine or of the row starts.
    std::u16string_view Text() const noexcept { return {TextBegin(), static_cast<size_t>(length_)}; }
    // Raises overflow for a text longer than a 32-bit count. The record has no colours
    // afterwards.
    void SetText(std::u16string_view NewValue);
    // The line as a program wrote it: its escape sequences are taken out (text/LineStyle.h)
    // and its colours kept. A line without an ESC is stored as SetText stores it, after
    // the one scan that tells.
    void SetLine(std::u16string_view line);
    // The line holds colour runs (then it also has RunsInto's runs).
    bool HasRuns() const noexcept { return styleUnits_ != 0; }
    // Text holds a tab: its widths depend on where it stands.
    bool HasTabs() const noexcept { return tabs_; }
    // Text is not simple text (text/TextKind.h): the system's text engine lays its rows
    // out, since one width per character cannot place it.
    bool IsShaped() const noexcept { return shaped_; }
    // The stored wrap was laid out by the system's text engine, and its rows are printed,
    // hit and selected from the engine's layouts: the text is shaped, or the font lacked a
    // glyph for one of its characters when it was wrapped (the engine falls back to a
    // face that has it). Set by every wrap; false for a record never wrapped.
    bool UsesEngine() const noexcept { return usesEngine_; }
    void SetUsesEngine(bool on) noexcept { usesEngine_ = on; }
    // The colour runs and the true colours (replacing the contents of both; nothing is
    // allocated once they have grown large enough). Both empty for a line without runs.
    void RunsInto(std::vector<text::ColorRun>& runs, std::vector<uint32_t>& trueColors) const;
    int32_t RowCount() const noexcept { return rowCount_; }
    void SetRowCount(int32_t NewValue) noexcept {
        rowCount_ = NewValue;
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
    void SetRowStarts(const std::vector<int32_t>& rowStarts);

    // Writes BrokenLine into out (replacing its contents) without a new allocation
    // once out has grown large enough; the drawing pass prints from one scratch string.
    void BrokenLineInto(std::u16string& out) const;

    // A number no other record and no earlier state of this one has had: every put
    // gives the record a new one. The drawing pass tells by it that a line it printed
    // before is still the same.
    uint64_t Stamp() const noexcept { return stamp_; }
    // True when BrokenLine is the stored wrap, RowCount counts its rows and Text holds
    // no CR or LF: then the printed rows are exactly the wrap's rows, RowCount of them.
    bool IsPlainWrap() const noexcept { return IsStoredWrap() && !textBreaks_; }
    // True when BrokenLine is the stored wrap and RowCount counts its rows: then the
    // printed rows are the wrap's rows, each split once more at every CR LF in it.
    bool IsStoredWrap() const noexcept { return brokenIsWrap_ && rowCount_ == extra_ + 1; }
    // Row r (0-based, 0..RowCount - 1) of a plain wrap, a view into Text.
    std::u16string_view Row(int32_t r) const noexcept;
    // Rows [first, last) of a plain wrap joined by CR LF into out (replacing its
    // contents); rows outside 0..RowCount - 1 are left out.
    void RowsInto(std::u16string& out, int32_t first, int32_t last) const;

    // Bytes this record holds: the record itself plus the heap block it owns.
    size_t HeldBytes() const noexcept;

private:
    int32_t RowStart(int32_t i) const noexcept;  // start i of the stored wrap (0-based)
    const char16_t* TextBegin() const noexcept { return block_.get() + styleUnits_; }
    // A block of this record's style units, then text, then `extraUnits` code units; the
    // style and the text copied in.
    std::unique_ptr<char16_t[]> NewBlock(std::u16string_view text, size_t extraUnits) const;
    // Text put with the given style (null: none) and tab mark, the BrokenLine kept.
    void Store(std::u16string_view NewValue, const std::vector<text::ColorRun>* runs,
               const std::vector<uint32_t>* trueColors, bool tabs);

    // The style units (only with runs: when the line has true colours, their count and
    // each colour in two units; then every run in four units), then Text's code
    // units, then either the row starts (two units each, low half first) or the put
    // BrokenLine's units. Null when all are empty.
    std::unique_ptr<char16_t[]> block_;
    int32_t length_ = 0;  // Text's length
    // While brokenIsWrap_: the number of row starts. Otherwise the length of the put
    // BrokenLine (0: the empty string).
    int32_t extra_ = 0;
    int32_t rowCount_ = 0;  // rows of the wrap; 0 until the first wrap
    int32_t lastCalc_ = 0;
    uint64_t stamp_ = 0;
    // One bit each, so the record stays 40 bytes.
    bool brokenIsWrap_ : 1 = false;
    bool textBreaks_ : 1 = false;  // Text holds a CR or an LF
    bool tabs_ : 1 = false;        // Text holds a tab
    bool trueColors_ : 1 = false;  // the style starts with a table of true colours
    bool shaped_ : 1 = false;      // Text is not simple text
    bool usesEngine_ : 1 = false;  // the wrap was the engine's
    uint32_t styleUnits_ = 0;  // code units of the style in front of Text; 0: no runs

    static uint64_t NextStamp() noexcept;
};

}  // namespace ambrel
