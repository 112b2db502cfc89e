// WrapLine: applies the wrapping rule to one record for the current layout.
#include <new>
#include <optional>
#include <utility>

#include "layout/LinePicture.h"
#include "layout/ShapedWords.h"
#include "layout/WrapLine.h"
#include "layout/WrapShaped.h"
#include "layout/WrapTabbed.h"
#include "store/clsLine.h"

namespace ambrel::layout {

void LinePicture::WrapLine(clsLine& line) try {
    const double available = static_cast<double>(host_.ScaleWidth()) -
                             static_cast<double>(host_.VPos().Width());
    CharWidths& widths = charWidths_;
    const auto widthOf = [&widths](std::u16string_view s, size_t i) { return widths.WidthAt(s, i); };
    // The engine lays out text the width table cannot place, and characters the font
    // cannot show where the surface does not link fonts (the engine's fallback finds
    // them a face). It is pctBuffer's engine, in the font pctDisplay has too: the one
    // that prints the line, so a line of one row prints from the layout its wrap made.
    host::Surface& buffer = host_.Buffer();
    line.SetUsesEngine(buffer.Shaper() &&
                       (line.IsShaped() || (!buffer.LinksFonts() && widths.LacksGlyphIn(line.Text()))));
    int32_t rowCount = 1;
    line.SetRowCount(rowCount);
    std::vector<int32_t> rowStarts;
    // A line the text engine lays out wraps by its clusters; with no engine it wraps as
    // simple text does.
    host::TextShaper* shaper = line.UsesEngine() ? buffer.Shaper() : nullptr;
    std::optional<host::RowLayout> oneRow;
    try {
        if (shaper) {
            ShapedWords words;  // the widths of the words of this line, as the engine gives them
            rowStarts = WrapShapedText(line.Text(), *shaper, widthOf, available, nMaxMargin,
                                       line.HasTabs(), nTabStop, rowCount, &words, &oneRow);
        } else {
            rowStarts = line.HasTabs()
                            ? WrapTabbedText(line.Text(), widthOf, available, nMaxMargin, nTabStop, rowCount)
                            : WrapText(line.Text(), widthOf, available, nMaxMargin, rowCount);
        }
    } catch (...) {
        // A failed wrap keeps the old BrokenLine and LastCalc, so the next pass tries
        // again; RowCount shows how far it got.
        line.SetRowCount(rowCount);
        throw;
    }
    line.SetRowCount(rowCount);
    line.SetRowStarts(rowStarts);
    line.SetLastCalc(nCalcGen);
    if (oneRow) KeepWrapLayout(line, std::move(*oneRow));
} catch (const std::bad_alloc&) {
    host::RaiseOutOfMemory();
}

}  // namespace ambrel::layout
