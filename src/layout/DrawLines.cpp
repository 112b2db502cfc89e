// The walk over the history and the drawing pass built on it.
#include <algorithm>
#include <new>

#include "layout/LinePicture.h"

#include "host/Arith.h"
#include "store/clsLines.h"
#include "text/ColorRun.h"

namespace ambrel::layout {

// The newest-first walk from the scroll position. y runs upward from the bottom edge in
// scale units: before each line it is the top of that line's bottom row. Lines newer
// than the scroll position are skipped without moving y; the walk stops at the first
// line whose bottom row would lie wholly above the top edge.
void LinePicture::Walk(const LineVisitor& take) { WalkAt(host_.VPos().Value(), take); }

void LinePicture::WalkAt(int32_t value, const LineVisitor& take) {
    const int32_t count = lines_.Count();
    int32_t skip = host::CheckedSub(count, value);
    const double rowHeight = nLineHeight;
    double y = static_cast<double>(host_.ScaleHeight()) - rowHeight;
    if (y <= -rowHeight) return;
    // Skipping leaves y unchanged, so the skipped lines can be passed over by index. A
    // negative skip count (Value above Count, left by Clear) never reaches 0: every line
    // is skipped.
    if (skip < 0 || skip >= count) return;
    for (int32_t index = skip + 1; index <= count; ++index) {
        if (y <= -rowHeight) return;
        clsLine& line = lines_.Item(index);
        if (line.LastCalc() < nCalcGen) WrapLine(line);
        const int32_t rowsAbove = host::CheckedSub(line.RowCount(), 1);
        y -= host::CheckedMul(rowsAbove, nLineHeight);
        take(line, y);
        y -= rowHeight;
    }
}

namespace {

// Glyphs may reach a little past their row's cell; a row is printed when its cell
// comes within this many rows of the pixels being drawn, and a band drawn again
// reaches this far past the cells that changed.
constexpr int64_t kInkRows = 1;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

PictureKey LinePicture::PictureKeyNow(int32_t width, int32_t height) {
    host::Surface& buffer = host_.Buffer();
    PictureKey key;
    key.scaleWidth = host_.ScaleWidth();
    key.scaleHeight = host_.ScaleHeight();
    key.bufferWidth = buffer.Width();
    key.bufferHeight = buffer.Height();
    key.pixelWidth = width;
    key.pixelHeight = height;
    key.scaleMode = host_.ScaleMode();
    key.fore = colorFore;
    key.back = colorBack;
    key.bufferFore = buffer.ForeColor();
    key.bufferBack = buffer.BackColor();
    key.lineHeight = nLineHeight;
    key.calcGen = nCalcGen;
    key.maxMargin = nMaxMargin;
    key.barWidth = host_.VPos().Width();
    key.rowPixels = buffer.RowPixels();
    key.fontCopies = fontCopies_;
    return key;
}

// Prints the rows of one line the walk took that can reach the pixel rows [lo, hi).
// A plain wrap on a surface with a pitch prints only those rows, each on the pixel row
// the whole line's print would have used; any other line prints whole. A stored wrap
// with colours or tabs prints row by row in its runs' colours, on the same pixel rows.
void LinePicture::PrintTaken(clsLine& line, double y, int64_t top, int64_t lo, int64_t hi,
                           int32_t pitch) {
    host::Surface& buffer = host_.Buffer();
    buffer.SetCurrentY(static_cast<float>(y));
    buffer.SetCurrentX(0);
    const bool plain = line.IsPlainWrap();
    // A shaped line prints from its rows' layouts, so row by row as a styled one does.
    const bool byRows = line.HasRuns() || line.HasTabs() || line.UsesEngine();
    int64_t first = 0, last = line.RowCount();
    if (pitch > 0 && plain) {
        first = std::max<int64_t>(FloorDiv(lo - top, pitch) - kInkRows, 0);
        last = std::min<int64_t>(FloorDiv(hi - 1 - top, pitch) + 1 + kInkRows, last);
        if (first >= last) return;
        if (!byRows) {
            line.RowsInto(printScratch_, static_cast<int32_t>(first), static_cast<int32_t>(last));
            buffer.PrintFrom(printScratch_, static_cast<int32_t>(first));
            return;
        }
    }
    if (byRows && line.IsStoredWrap()) {
        PrintStyledRows(line, y, static_cast<int32_t>(first), static_cast<int32_t>(last));
        return;
    }
    line.BrokenLineInto(printScratch_);
    buffer.Print(printScratch_);
}

// Rows [first, last) of a stored wrap in their runs' colours, each where Print of the
// whole BrokenLine puts it: a wrap row split at every CR LF in it (a plain wrap has
// none, so its row r is printed row r). A shaped line's piece prints from its layout.
void LinePicture::PrintStyledRows(const clsLine& line, double y, int32_t first, int32_t last) {
    host::Surface& buffer = host_.Buffer();
    line.RunsInto(runsScratch_, colorsScratch_);
    // Runs in the control's colours print in the surface's, as the plain print does.
    const host::OleColor fore = buffer.ForeColor(), back = buffer.BackColor();
    const std::u16string_view text = line.Text();
    int32_t printed = first;
    for (int32_t r = first; r < last; ++r) {
        const std::u16string_view row = line.Row(r);
        for (size_t from = 0;;) {
            const size_t to = std::min(row.find(u"\r\n", from), row.size());
            const std::u16string_view piece = row.substr(from, to - from);
            const auto begin = static_cast<uint32_t>(piece.data() - text.data());
            const auto end = static_cast<uint32_t>(begin + piece.size());
            buffer.SetCurrentY(static_cast<float>(y));
            buffer.SetCurrentX(0);
            text::RowRunsInto(rowRunsScratch_, runsScratch_, colorsScratch_, begin, end, fore, back);
            const std::shared_ptr<const host::RowLayout> layout = LayoutOf(line, piece);
            if (layout)
                buffer.Shaper()->PrintLayout(piece, *layout, rowRunsScratch_, printed);
            else
                buffer.PrintRuns(piece, rowRunsScratch_, printed);
            printed = host::CheckedAdd(printed, 1);
            if (to == row.size()) break;
            from = to + 2;
        }
    }
}

void LinePicture::DrawLines(host::RegionHandle highlight) { DrawPass(highlight, false, true); }

void LinePicture::DrawPushed(host::RegionHandle highlight, bool alwaysCopy) {
    DrawPass(highlight, !fullPassOnly_, alwaysCopy);
}

void LinePicture::CatchUpBuffer(host::RegionHandle highlight) {
    if (bufferBehind_) DrawPass(highlight, false, false, true);
}

// A refused block ends the pass with out of memory; the record of the last picture is
// left invalid, so the next pass draws in full.
void LinePicture::DrawPass(host::RegionHandle highlight, bool reuse, bool alwaysCopy,
                           bool print) try {
    host::Surface& buffer = host_.Buffer();
    PictureRecord& record = record_;
    const bool hadPicture = record.valid;
    record.valid = false;  // set again only once this pass has finished
    const bool shown = host_.DisplayShown();
    if (!shown && !print) {
        // Nobody sees the picture, so nothing is printed. The walk still wraps the lines
        // in view now, as a drawn pass would: a line keeps the rows of its first wrap,
        // and the picture drawn at the showing must be the one drawn all along. Before
        // the first generation no line can be stale, so that walk would wrap nothing
        // (and, every row count still 0, it would run over the whole history).
        bufferBehind_ = true;
        if (nCalcGen > 0) Walk([](clsLine&, double) {});
        return;
    }

    // The lines this pass takes, as it takes them (so always before it prints them); a
    // failed pass leaves only lines in view.
    viewStamps_.clear();
    const int32_t pitch = buffer.RowPixels();
    const int64_t bufferRows = buffer.PixelRow(buffer.Height());
    struct Taken {
        clsLine* line;
        double y;
        PictureLine pic;
    };
    std::vector<Taken> taken;
    const auto takeLine = [&](clsLine& line, double y) {
        PictureLine pic;
        pic.top = buffer.PixelRow(static_cast<float>(y));
        pic.rows = line.RowCount();
        pic.plain = line.IsPlainWrap();
        pic.stamp = line.Stamp();
        taken.push_back({&line, y, pic});
        viewStamps_.push_back(pic.stamp);  // its layouts are kept while this pass prints
    };
    const auto printAll = [&] {
        for (const Taken& t : taken) PrintTaken(*t.line, t.y, t.pic.top, 0, bufferRows, pitch);
    };

    const int16_t mode = host_.ScaleMode();
    int32_t width = 0, height = 0;
    bool drewAll = true;
    if (!reuse || !hadPicture) {
        buffer.Cls();
        Walk([&](clsLine& line, double y) {
            takeLine(line, y);
            const Taken& t = taken.back();
            PrintTaken(line, y, t.pic.top, 0, bufferRows, pitch);
        });
        width = host::ToLong(host_.ScaleX(host_.ScaleWidth(), mode, host::kScalePixels));
        height = host::ToLong(host_.ScaleY(host_.ScaleHeight(), mode, host::kScalePixels));
    } else {
        // The walk runs whole before anything is drawn. Should it (or a conversion)
        // fail, the buffer is left as the full pass leaves it at that point: cleared,
        // with the lines taken so far printed.
        try {
            Walk(takeLine);
            width = host::ToLong(host_.ScaleX(host_.ScaleWidth(), mode, host::kScalePixels));
            height = host::ToLong(host_.ScaleY(host_.ScaleHeight(), mode, host::kScalePixels));
        } catch (...) {
            buffer.Cls();
            printAll();
            throw;
        }
        drewAll = false;
    }
    PictureKey key = PictureKeyNow(width, height);

    bool copy = shown;
    if (!drewAll) {
        std::vector<PictureLine> fresh;
        fresh.reserve(taken.size());
        for (const Taken& t : taken) fresh.push_back(t.pic);
        std::vector<PixelBand> bands;
        int32_t shift = 0;
        if (!PlanReuse(highlight, record, key, fresh, bufferRows, shift, bands)) {
            buffer.Cls();
            printAll();
        } else {
            if (shift != 0) buffer.MoveRows(shift);
            for (const PixelBand& band : bands) {
                buffer.BeginBand(static_cast<int32_t>(band.top), static_cast<int32_t>(band.bottom));
                for (const Taken& t : taken) {
                    const int64_t top = t.pic.top - kInkRows * pitch;
                    const int64_t bottom =
                        t.pic.top + (static_cast<int64_t>(t.pic.rows) + kInkRows) * pitch;
                    if (bottom > band.top && top < band.bottom)
                        PrintTaken(*t.line, t.y, t.pic.top, band.top, band.bottom, pitch);
                }
                buffer.EndBand();
            }
            // Nothing moved and nothing printed: the display already shows this picture.
            copy = alwaysCopy || shift != 0 || !bands.empty();
        }
    }

    if (copy) {
        host_.GetGdi().BitBlt(host_.Display().hDC(), 0, 0, width, height, buffer.hDC(), 0, 0,
                              host::kSrcCopy);
        // The copy has just replaced the inverted pixels of a highlight with plain text
        // while the drag still holds them inverted: invert them again so the screen
        // matches.
        if (highlight) host_.GetGdi().InvertRgn(host_.Display().hDC(), highlight);
    }

    record.key = std::move(key);
    record.lines.clear();
    for (const Taken& t : taken) record.lines.push_back(t.pic);
    KeepLayoutsInView();
    record.valid = true;
    bufferBehind_ = false;
} catch (const std::bad_alloc&) {
    host::RaiseOutOfMemory();
}

// Decides whether the buffer's picture can become the new one by a move and a few
// bands printed again. It can when nothing the picture depends on changed besides its
// lines, no highlight is shown, every line is a plain wrap, and the lines of the old
// picture that stay sit at their old pixel rows moved by one distance. The bands are
// then the rows the move uncovers and the (ink-widened) rows of every line that came,
// went or moved otherwise; each band is cleared and every line that reaches it printed
// again into it, so every pixel outside the bands has the same lines over it, in the
// same order, as the moved pixel had.
bool LinePicture::PlanReuse(host::RegionHandle highlight, const PictureRecord& record,
                            const PictureKey& key, const std::vector<PictureLine>& fresh,
                            int64_t rows, int32_t& shiftOut,
                            std::vector<PixelBand>& bands) const {
    shiftOut = 0;
    if (highlight != 0 || key.rowPixels <= 0 || !(key == record.key)) return false;
    if (rows <= 0 || rows != key.pixelHeight) return false;
    const int64_t pitch = key.rowPixels;
    const std::vector<PictureLine>& old = record.lines;
    for (const PictureLine& p : old)
        if (!p.plain) return false;
    for (const PictureLine& p : fresh)
        if (!p.plain) return false;
    const size_t count = fresh.size();
    const auto at = [&](size_t j) -> const PictureLine& { return fresh[j]; };

    // The first old line that is still taken fixes the distance.
    size_t i0 = old.size(), j0 = count;
    for (size_t i = 0; i < old.size() && i0 == old.size(); ++i)
        for (size_t j = 0; j < count; ++j)
            if (at(j).stamp == old[i].stamp) {
                i0 = i;
                j0 = j;
                break;
            }
    if (i0 == old.size()) return old.empty() && count == 0;
    const int64_t shift = static_cast<int64_t>(old[i0].top) - at(j0).top;
    if (shift >= rows || -shift >= rows) return false;

    std::vector<bool> keptOld(old.size(), false), keptNew(count, false);
    for (size_t k = 0; i0 + k < old.size() && j0 + k < count; ++k) {
        const PictureLine& o = old[i0 + k];
        const PictureLine& n = at(j0 + k);
        if (o.stamp != n.stamp) break;
        if (static_cast<int64_t>(o.top) - n.top == shift && o.rows == n.rows)
            keptOld[i0 + k] = keptNew[j0 + k] = true;
    }

    std::vector<PixelBand> want;
    if (shift > 0) want.push_back({rows - shift, rows});
    if (shift < 0) want.push_back({0, -shift});
    const auto cell = [&](int64_t top, int64_t n) {
        want.push_back({top - kInkRows * pitch, top + (n + kInkRows) * pitch});
    };
    for (size_t j = 0; j < count; ++j)
        if (!keptNew[j]) cell(at(j).top, at(j).rows);
    for (size_t i = 0; i < old.size(); ++i)
        if (!keptOld[i]) cell(static_cast<int64_t>(old[i].top) - shift, old[i].rows);

    for (PixelBand& b : want) {
        b.top = std::max<int64_t>(b.top, 0);
        b.bottom = std::min<int64_t>(b.bottom, rows);
    }
    std::sort(want.begin(), want.end(),
              [](const PixelBand& a, const PixelBand& b) { return a.top < b.top; });
    int64_t total = 0;
    for (const PixelBand& b : want) {
        if (b.bottom <= b.top) continue;
        if (!bands.empty() && b.top <= bands.back().bottom) {
            bands.back().bottom = std::max(bands.back().bottom, b.bottom);
            continue;
        }
        bands.push_back(b);
    }
    for (const PixelBand& b : bands) total += b.bottom - b.top;
    // Printing most of the view again is no cheaper than the full pass.
    if (2 * total > rows) {
        bands.clear();
        return false;
    }
    shiftOut = static_cast<int32_t>(shift);
    return true;
}

}  // namespace ambrel::layout
