// The control's selection members: hit test, selected text and highlight on the
// snapshot, each a thin call of the pure computation with the control's state.
#include "control/AmbrelBox.h"
#include "host/Arith.h"
#include "layout/CharWidths.h"
#include "selection/Highlight.h"
#include "selection/HitTest.h"
#include "selection/SelectionRange.h"

namespace ambrel {
namespace {

// One GDI region with one owner: deleted unless released into a field.
class OwnedRegion {
public:
    OwnedRegion(host::Gdi& gdi, host::RegionHandle rgn) : gdi_(gdi), rgn_(rgn) {}
    ~OwnedRegion() {
        if (rgn_) gdi_.DeleteObject(rgn_);
    }
    OwnedRegion(const OwnedRegion&) = delete;
    OwnedRegion& operator=(const OwnedRegion&) = delete;
    host::RegionHandle Get() const noexcept { return rgn_; }
    host::RegionHandle Release() noexcept { return std::exchange(rgn_, 0); }

private:
    host::Gdi& gdi_;
    host::RegionHandle rgn_;
};

}  // namespace

int32_t AmbrelBox::SelectionCharWidth(std::u16string_view row, size_t i) {
    return charWidths_->WidthAt(row, i);
}

void AmbrelBox::HitTest(float& x, float& y) {
    HitTestPoint(x, y, *colRows, host_.ScaleHeight(), nLineHeight,
                 [this](std::u16string_view row, size_t i) { return SelectionCharWidth(row, i); });
}

std::u16string AmbrelBox::GetSelectedText() { return SelectedText(selPoints, *colRows); }

void AmbrelBox::DrawSelection() {
    host::Gdi& gdi = host_.GetGdi();
    OwnedRegion hNew(gdi, gdi.CreateRectRgn(0, 0, 0, 0));
    const std::vector<RowRect> rects =
        HighlightRects(selPoints, *colRows, host_.ScaleHeight(), nLineHeight,
                       [this](std::u16string_view row, size_t i) { return SelectionCharWidth(row, i); });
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
    gdi.CombineRgn(hDiff.Get(), hNew.Get(), hSelRgn, host::kRgnXor);
    gdi.InvertRgn(host_.Display().hDC(), hDiff.Get());
    gdi.DeleteObject(hSelRgn);
    hSelRgn = hNew.Release();
}

void AmbrelBox::ReapplyHighlight() {
    // A copy of the buffer has just replaced the inverted pixels with plain text while
    // hSelRgn still says they are inverted: invert them again so the screen matches.
    if (hSelRgn) host_.GetGdi().InvertRgn(host_.Display().hDC(), hSelRgn);
}

void AmbrelBox::HideHighlight() {
    if (!hSelRgn) return;
    // The field is cleared first: a deleted handle is never kept, so nothing can invert
    // or delete it again after the window system has reused the number.
    const host::RegionHandle rgn = std::exchange(hSelRgn, 0);
    host::Gdi& gdi = host_.GetGdi();
    gdi.InvertRgn(host_.Display().hDC(), rgn);
    gdi.DeleteObject(rgn);
}

}  // namespace ambrel
