// The walk over the history and the drawing pass built on it.
#include "control/AmbrelBox.h"
#include "host/Arith.h"
#include "store/clsLines.h"

namespace ambrel {

// The newest-first walk from the scroll position. y runs upward from the bottom edge in
// scale units: before each line it is the top of that line's bottom row. Lines newer
// than the scroll position are skipped without moving y; the walk stops at the first
// line whose bottom row would lie wholly above the top edge.
void AmbrelBox::Walk(const LineVisitor& take) {
    const int32_t count = objLines->Count();
    int32_t skip = host::CheckedSub(count, host_.VPos().Value());
    const double rowHeight = nLineHeight;
    double y = static_cast<double>(host_.ScaleHeight()) - rowHeight;
    if (y <= -rowHeight) return;
    // Skipping leaves y unchanged, so the skipped lines can be passed over by index. A
    // negative skip count (Value above Count, left by Clear) never reaches 0: every line
    // is skipped.
    if (skip < 0 || skip >= count) return;
    for (int32_t index = skip + 1; index <= count; ++index) {
        if (y <= -rowHeight) return;
        clsLine& line = objLines->Item(index);
        if (line.LastCalc() < nCalcGen) WrapLine(line);
        const int32_t rowsAbove = host::CheckedSub(line.NumLines(), 1);
        y -= host::CheckedMul(rowsAbove, nLineHeight);
        take(line, y);
        y -= rowHeight;
    }
}

void AmbrelBox::DrawLines() {
    host::Surface& buffer = host_.Buffer();
    buffer.Cls();
    Walk([&](clsLine& line, double y) {
        buffer.SetCurrentY(static_cast<float>(y));
        buffer.SetCurrentX(0);
        line.BrokenLineInto(printScratch_);
        buffer.Print(printScratch_);
    });

    const int16_t mode = host_.ScaleMode();
    const int32_t width = host::ToLong(host_.ScaleX(host_.ScaleWidth(), mode, host::kScalePixels));
    const int32_t height =
        host::ToLong(host_.ScaleY(host_.ScaleHeight(), mode, host::kScalePixels));
    host_.GetGdi().BitBlt(host_.Display().hDC(), 0, 0, width, height, buffer.hDC(), 0, 0,
                          host::kSrcCopy);
    // The copy wiped any highlight shown on the display; put it back.
    ReapplyHighlight();
}

void AmbrelBox::DisplayPaint() { DrawLines(); }

// A move by the user, or a code write outside a push, redraws at once; inside a push the
// push's own last pass draws the new position.
void AmbrelBox::VPosChange() {
    if (bPushing) return;
    DrawLines();
}

}  // namespace ambrel
