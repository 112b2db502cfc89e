// The row snapshot of a drag: the rows on screen, bottom row first, taken on the same
// walk as the drawing pass so every row has the band the pass prints it in.
#include "layout/LinePicture.h"
#include "selection/Drag.h"
#include "store/clsLine.h"
#include "store/clsStringCollection.h"

namespace ambrel {

void Drag::SnapshotRows() {
    // One string list serves every line of the call that is not a plain wrap.
    clsStringCollection pieces;
    picture_.Walk([&](clsLine& line, double /*y*/) {
        // A line's last row is the lowest on screen: it comes first.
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
