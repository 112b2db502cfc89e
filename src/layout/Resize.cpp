// Geometry: the Resize event places the children, starts a layout generation and draws.
#include "control/AmbrelBox.h"
#include "host/Arith.h"

namespace ambrel {

void AmbrelBox::Resize() {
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

    // Only True (-1) is run mode; any other value means a designer, which shows the
    // sample line alone.
    if (static_cast<int16_t>(~host_.AmbientUserMode()) != 0) {
        Clear();
        AddLine(u"Ambrel Box");
    }
    DrawLines();
}

}  // namespace ambrel
