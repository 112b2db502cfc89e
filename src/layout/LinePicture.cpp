// The picture's construction and its settings.
#include "layout/LinePicture.h"

#include "host/Arith.h"

namespace ambrel::layout {

// charWidths_ holds a reference to aWidths, so newly measured widths reach it without a copy.
LinePicture::LinePicture(host::Host& host, clsLines& lines)
    : host_(host), lines_(lines), charWidths_(host.GetCodePage(), aWidths, host.Display()) {}

// The raised generation leaves each line's LastCalc behind, so WalkAt wraps a line again only when
// it takes it.
void LinePicture::NewMaxMargin(int32_t n) {
    const int32_t nextGen = host::CheckedAdd(nCalcGen, 1);  // before anything changes
    nMaxMargin = n;
    nCalcGen = nextGen;
}

// The colour is part of PictureKey, so after a change PlanReuse refuses the old picture.
void LinePicture::SetForeColor(host::OleColor c) {
    colorFore = c;
    host_.Display().SetForeColor(colorFore);
    host_.Buffer().SetForeColor(colorFore);
}

void LinePicture::SetBackColor(host::OleColor c) {
    colorBack = c;
    host_.Display().SetBackColor(colorBack);
    host_.Buffer().SetBackColor(colorBack);
}

// Needed after StoreForeColor or StoreBackColor, which leave both surfaces untouched.
void LinePicture::ShowColors() {
    host_.Display().SetForeColor(colorFore);
    host_.Display().SetBackColor(colorBack);
    host_.Buffer().SetForeColor(colorFore);
    host_.Buffer().SetBackColor(colorBack);
}

}  // namespace ambrel::layout
