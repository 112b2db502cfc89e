// Geometry: the Resize event starts a layout generation and places the children.
#include "host/Arith.h"
#include "layout/LinePicture.h"

namespace ambrel::layout {

void LinePicture::Resize() {
    nCalcGen = host::CheckedAdd(nCalcGen, 1);
    const int32_t cxVScroll = host_.GetGdi().CxVScroll();
    const int16_t mode = host_.ScaleMode();
    host::ScrollBar& vPos = host_.VPos();
    vPos.SetWidth(host_.ScaleX(static_cast<float>(cxVScroll), host::kScalePixels, mode));
    vPos.SetTop(0);
    // The width as the scroll bar kept it, which a real window rounds to pixels.
    vPos.SetLeft(host_.ScaleWidth() - vPos.Width());
    vPos.SetHeight(host_.ScaleHeight());

    host::Surface& buffer = host_.Buffer();
    buffer.SetWidth(host_.ScaleWidth());
    buffer.SetHeight(host_.ScaleHeight());

    host::Surface& display = host_.Display();
    display.SetTop(0);
    display.SetLeft(0);
    display.SetWidth(host_.ScaleWidth());
    display.SetHeight(host_.ScaleHeight());
}

}  // namespace ambrel::layout
