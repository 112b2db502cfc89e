// LinePicture: the picture of the history in pctBuffer and on pctDisplay. It owns the
// character metrics, the layout generation, the settings the layout depends on and the
// record of the last picture, and runs the walk, the wrap, the drawing pass and the
// resize of the children. It draws the lines it is given (the history's, not owned) at
// the scroll position the run time's vPos holds; the highlight of a drag is handed to
// each pass, since a copy of the buffer wipes it and a shown one rules out the reuse.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/Arith.h"
#include "host/Color.h"
#include "host/Gdi.h"
#include "host/Host.h"
#include "host/TextLayout.h"
#include "layout/CharWidths.h"
#include "layout/Picture.h"
#include "text/ColorRun.h"

namespace ambrel {
class clsLine;
class clsLines;
}  // namespace ambrel

namespace ambrel::layout {

class LinePicture {
public:
    // Called for every line the walk takes, with the line already wrapped for the
    // current generation and y the top of its first row (scale units from the top).
    using LineVisitor = std::function<void(clsLine& line, double y)>;

    // Both must outlive the picture. Nothing is measured or drawn yet.
    LinePicture(host::Host& host, clsLines& lines);
    LinePicture(const LinePicture&) = delete;
    LinePicture& operator=(const LinePicture&) = delete;

    // The settings, stored as given: a stored property bag is read without floors.
    int32_t MaxMargin() const { return nMaxMargin; }
    void StoreMaxMargin(int32_t n) { nMaxMargin = n; }
    // A new MaxMargin starts a layout generation; an overflowing generation changes
    // nothing.
    void NewMaxMargin(int32_t n);
    // A new layout generation: every line is wrapped again when it is next drawn. An
    // overflowing generation raises and changes nothing.
    void NewGeneration() { nCalcGen = host::CheckedAdd(nCalcGen, 1); }
    host::OleColor ForeColor() const { return colorFore; }
    host::OleColor BackColor() const { return colorBack; }
    void StoreForeColor(host::OleColor c) { colorFore = c; }
    void StoreBackColor(host::OleColor c) { colorBack = c; }
    // A colour stored and given to both surfaces.
    void SetForeColor(host::OleColor c);
    void SetBackColor(host::OleColor c);
    // Both stored colours given to pctDisplay, then to pctBuffer.
    void ShowColors();
    // The surfaces' fonts have been copied to once more (the picture's key counts them).
    void FontCopied() { ++fontCopies_; }

    // Character metrics: every ANSI code's width and the row height, measured on
    // pctDisplay in its current font; the other characters are forgotten.
    void MeasureChars();
    int32_t LineHeight() const { return nLineHeight; }
    // The distance of tab stops, scale units (host/TabStops.h).
    int32_t TabStop() const { return nTabStop; }
    // The width of code unit i of a row, as wrapping measures it.
    int32_t CharWidth(std::u16string_view row, size_t i) { return charWidths_.WidthAt(row, i); }
    int32_t CalcGen() const { return nCalcGen; }

    void WrapLine(clsLine& line);
    // The layout of piece, a row of line as printed (a view into its Text), as the
    // buffer's text engine shapes it in the current font. Null for a line whose wrap the
    // width table made (clsLine::UsesEngine), and where the run time has no engine. The
    // layouts of the lines the last pass took (and the running one takes) are kept until
    // the generation or the font changes or a pass no longer takes the line.
    std::shared_ptr<const host::RowLayout> LayoutOf(const clsLine& line, std::u16string_view piece);
    // Keeps the layout the wrap of line made of its one row (the whole of its Text), for
    // LayoutOf to find: the wrap lays a line out through the buffer's engine, so the
    // print need not lay it out again. At most kWrapLayouts are kept beside the lines'
    // until a pass finishes.
    void KeepWrapLayout(const clsLine& line, host::RowLayout layout);
    void Walk(const LineVisitor& take);                   // the walk from vPos's Value
    void WalkAt(int32_t value, const LineVisitor& take);  // the walk as vPos at value
    // The full pass: clears the buffer and prints every line taken.
    void DrawLines(host::RegionHandle highlight);
    // A push's pass: keeps what it can of the last picture. When nothing in view changed
    // it copies nothing to the display either, unless alwaysCopy.
    void DrawPushed(host::RegionHandle highlight, bool alwaysCopy);
    // Every pass while the run time says the display is not shown only wraps the lines
    // it would take: nothing is printed or copied, the record is left stale, and the next
    // pass once shown draws in full. BufferBehind: such a pass has run since the last
    // finished one, so pctBuffer does not hold the history's picture.
    bool BufferBehind() const { return bufferBehind_; }
    // The full pass into pctBuffer alone when it is behind (a container's print of the
    // picture reads the buffer); the display is left alone.
    void CatchUpBuffer(host::RegionHandle highlight);
    // The Resize event's part: a new generation, then the children placed on the client.
    void Resize();

    // For tests and benches: the fields themselves and the switch of the pass.
    std::array<int32_t, 256>& Widths() { return aWidths; }
    int32_t& CalcGen() { return nCalcGen; }
    int32_t& MaxMargin() { return nMaxMargin; }
    PictureRecord& Record() { return record_; }
    // Every push takes the full pass: the picture the reuse of the last one must equal.
    void SetFullPassOnly(bool on) { fullPassOnly_ = on; }
    // How many lines have layouts kept, and how many rows' layouts in all.
    size_t KeptLayoutLines() const;
    size_t KeptLayouts() const { return layouts_.size() + wrapLayouts_.size(); }

private:
    // print: draw into the buffer even while the display is not shown; copy: copy the
    // picture to the display at all (only when it is shown).
    void DrawPass(host::RegionHandle highlight, bool reuse, bool alwaysCopy, bool print = false);
    PictureKey PictureKeyNow(int32_t width, int32_t height);
    void PrintTaken(clsLine& line, double y, int64_t top, int64_t lo, int64_t hi, int32_t pitch);
    void PrintStyledRows(const clsLine& line, double y, int32_t first, int32_t last);
    // A pass has finished: only the layouts of the lines it took (viewStamps_) are kept.
    void KeepLayoutsInView();
    bool PlanReuse(host::RegionHandle highlight, const PictureRecord& record,
                   const PictureKey& key, const std::vector<PictureLine>& fresh, int64_t rows,
                   int32_t& shift, std::vector<PixelBand>& bands) const;

    host::Host& host_;   // not owned; outlives the picture
    clsLines& lines_;    // the history, newest first; not owned

    // State, each field's meaning and what holds of it.
    std::array<int32_t, 256> aWidths{};  // width of each ANSI code, scale units
    int32_t nLineHeight = 0;             // height of "Z", scale units
    int32_t nTabStop = 0;                // eight average character widths, scale units
    int32_t nCalcGen = 0;                // layout generation; only ever grows
    int32_t nMaxMargin = 15;             // backs MaxMargin
    host::OleColor colorFore = host::kSysButtonText;  // backs ForeColor
    host::OleColor colorBack = host::kSysButtonFace;  // backs BackColor

    // Caches, not settings: the width of every character (aWidths for those with an ANSI
    // code, measured on pctDisplay and kept until the next MeasureChars for the rest);
    // BrokenLine of the line being printed; its runs; what the buffer holds.
    CharWidths charWidths_;
    std::u16string printScratch_;
    std::vector<text::ColorRun> runsScratch_;  // the runs of the line being printed
    std::vector<uint32_t> colorsScratch_;      // and its true colours
    std::vector<host::PrintRun> rowRunsScratch_;  // the runs of the row being printed
    PictureRecord record_;
    // Kept row layouts: by the line's stamp, the piece's offset in Text and its length.
    struct LayoutKey {
        uint64_t stamp;
        size_t offset;
        size_t length;
        bool operator==(const LayoutKey&) const = default;
    };
    struct LayoutKeyHash {
        size_t operator()(const LayoutKey& k) const noexcept {
            return std::hash<uint64_t>()(k.stamp * 0x9E3779B97F4A7C15ull ^ (k.offset << 20) ^ k.length);
        }
    };
    std::unordered_map<LayoutKey, std::shared_ptr<const host::RowLayout>, LayoutKeyHash> layouts_;
    int32_t layoutsGen_ = 0;          // the generation and the font copies they were laid out in
    int64_t layoutsFontCopies_ = 0;
    std::vector<uint64_t> viewStamps_;  // lines whose layouts may be kept
    // Layouts of one-row lines as their wraps made them, since the last finished pass.
    static constexpr size_t kWrapLayouts = 64;
    std::vector<std::pair<LayoutKey, std::shared_ptr<const host::RowLayout>>> wrapLayouts_;
    // Forgets every kept layout when the generation or the font changed since they were made.
    void ForgetStaleLayouts();
    int64_t fontCopies_ = 0;     // copies to the surfaces' fonts so far
    bool fullPassOnly_ = false;  // tests only: every push takes the full pass
    bool bufferBehind_ = false;  // a pass while not shown has run since the last finished one
};

}  // namespace ambrel::layout
