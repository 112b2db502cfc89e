// The row snapshot of a drag: the rows on screen, bottom row first, taken on the same
// walk as the drawing pass so every row has the band the pass prints it in.
#include "layout/LinePicture.h"
#include "selection/Drag.h"
#include "store/clsLine.h"
#include "store/clsStringCollection.h"

namespace ambrel {

namespace {

// Calls take(piece) for the pieces of row, split at every CR LF, last piece first:
// views into row, so into the line's text.
template <class Take>
void PiecesBottomFirst(std::u16string_view row, const Take& take) {
    for (size_t to = row.size();;) {
        const size_t crlf = to < 2 ? std::u16string_view::npos : row.rfind(u"\r\n", to - 2);
        const size_t from = crlf == std::u16string_view::npos ? 0 : crlf + 2;
        take(row.substr(from, to - from));
        if (crlf == std::u16string_view::npos) return;
        to = crlf;
    }
}

}  // namespace

void Drag::SnapshotRows() {
    layouts_.Clear();
    // One string list serves every line of the call that is not a plain wrap.
    clsStringCollection pieces;
    picture_.Walk([&](clsLine& line, double /*y*/) {
        // A line's last row is the lowest on screen: it comes first.
        if (line.UsesEngine() && line.IsStoredWrap()) {
            // The rows as printed, each beside the layout the engine gives it.
            for (int32_t r = line.RowCount() - 1; r >= 0; --r)
                PiecesBottomFirst(line.Row(r), [&](std::u16string_view piece) {
                    colRows->Add(std::u16string(piece));
                    layouts_.Set(colRows->Count(), picture_.LayoutOf(line, piece));
                });
            return;
        }
        if (line.IsPlainWrap()) {
            // Its rows are the wrap's rows, read from the row starts.
            for (int32_t r = line.RowCount() - 1; r >= 0; --r) colRows->Add(std::u16string(line.Row(r)));
            return;
        }
        // The rows as printed: BrokenLine split at every CR LF, the text's own included.
        pieces.Clear();
        pieces.SplitInto(line.BrokenLine(), u"\r\n");
        for (int32_t i = pieces.Count(); i >= 1; --i) colRows->Add(pieces.Item(i));
    });
}

}  // namespace ambrel
