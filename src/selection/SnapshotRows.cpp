// The row snapshot of a drag: the rows on screen, bottom row first, taken on the same
// walk as the drawing pass so every row has the band the pass prints it in.
#include "control/AmbrelBox.h"
#include "store/clsLine.h"
#include "store/clsStringCollection.h"

namespace ambrel {

void AmbrelBox::SnapshotRows() {
    // One string list serves every line of the call.
    clsStringCollection pieces;
    Walk([&](clsLine& line, double /*y*/) {
        pieces.Clear();
        pieces.SplitInto(line.BrokenLine(), u"\r\n");
        // A line's last row is the lowest on screen: it comes first.
        for (int32_t i = pieces.Count(); i >= 1; --i) colRows->Add(pieces.Item(i));
    });
}

}  // namespace ambrel
