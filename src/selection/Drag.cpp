// The drag's members: the press, the moves and the end, and hit test, selected text
// and highlight on the snapshot, each a thin call of the pure computation with the
// drag's state.
#include "selection/Drag.h"

#include <utility>

#include "host/Arith.h"
#include "layout/LinePicture.h"
#include "selection/Highlight.h"
#include "selection/HitTest.h"
#include "selection/Rows.h"
#include "selection/SelectionRange.h"

namespace ambrel {

namespace {

// The picture's widths, as wrapping measures them.
UnitWidthFn WidthsOf(layout::LinePicture& picture) {
    return [&picture](std::u16string_view row, size_t i) { return picture.CharWidth(row, i); };
}

}  // namespace

Drag::Drag(host::Host& host, layout::LinePicture& picture)
    : host_(host), picture_(picture), hSelRgn(host.GetGdi()) {}

void Drag::Begin(float& x, float& y) {
    bSelecting = true;
    colRows = std::make_unique<Rows>();
    SnapshotRows();
    HitTest(x, y);
    const int32_t col = host::ToLong(x), row = host::ToLong(y);
    selPoints = {col, row, col, row};
    hSelRgn.Reset(host_.GetGdi().CreateRectRgn(0, 0, 0, 0));
    DrawSelection();
}

void Drag::MoveTo(float& x, float& y) {
    HitTest(x, y);
    selPoints.nCurCol = host::ToLong(x);
    selPoints.nCurRow = host::ToLong(y);
}

void Drag::End() {
    HideHighlight();
    colRows.reset();
    layouts_.Clear();
    bSelecting = false;
    releasing_ = false;
}

void Drag::HitTest(float& x, float& y) {
    HitTestPoint(x, y, *colRows, host_.ScaleHeight(), picture_.LineHeight(), WidthsOf(picture_),
                 picture_.TabStop(), &layouts_);
}

std::u16string Drag::GetSelectedText() { return SelectedText(selPoints, *colRows, &layouts_); }


void Drag::DrawSelection() {
    host::Gdi& gdi = host_.GetGdi();
    OwnedRegion hNew(gdi, gdi.CreateRectRgn(0, 0, 0, 0));
    const std::vector<RowRect> rects =
        HighlightRects(selPoints, *colRows, host_.ScaleHeight(), picture_.LineHeight(), WidthsOf(picture_),
                       picture_.TabStop(), &layouts_);
    // Horizontal values convert with ScaleX and vertical ones with ScaleY, as the
    // drawing pass converts its size, so the highlight lines up with the printed rows
    // also where the two ratios differ.
    const int16_t mode = host_.ScaleMode();
    auto pxX = [&](int32_t v) {
        return host::ToLong(host_.ScaleX(static_cast<float>(v), mode, host::kScalePixels));
    };
    auto pxY = [&](int32_t v) {
        return host::ToLong(host_.ScaleY(static_cast<float>(v), mode, host::kScalePixels));
    };
    for (const RowRect& r : rects) {
        // A row wholly above the top edge (the rest of a line taller than the display)
        // inverts no pixel. Left out, the region stays within the display: each union
        // costs as much as the region it grows, so every row kept would make a move
        // over a line thousands of rows tall cost the square of its rows.
        const int32_t bottom = pxY(r.bottom);
        if (bottom <= 0) continue;
        OwnedRegion hRow(gdi, gdi.CreateRectRgn(pxX(r.left), pxY(r.top), pxX(r.right), bottom));
        gdi.CombineRgn(hNew.Get(), hNew.Get(), hRow.Get(), host::kRgnOr);
    }
    // Inverting is its own undo: only the pixels whose state changes are touched.
    OwnedRegion hDiff(gdi, gdi.CreateRectRgn(0, 0, 0, 0));
    gdi.CombineRgn(hDiff.Get(), hNew.Get(), hSelRgn.Get(), host::kRgnXor);
    gdi.InvertRgn(host_.Display().hDC(), hDiff.Get());
    hSelRgn.Reset(hNew.Release());
}

void Drag::HideHighlight() {
    if (!hSelRgn.Get()) return;
    // The field is cleared first: a deleted handle is never kept, so nothing can invert
    // or delete it again after the window system has reused the number.
    const host::RegionHandle rgn = hSelRgn.Release();
    host::Gdi& gdi = host_.GetGdi();
    gdi.InvertRgn(host_.Display().hDC(), rgn);
    gdi.DeleteObject(rgn);
}

}  // namespace ambrel
