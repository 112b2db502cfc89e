// Character metrics: the width of every ANSI code and the row height, measured on
// pctDisplay in its current font and kept as whole scale units, and the tab stop. Characters without an
// ANSI code are measured as they are met; measuring again forgets them.
#include "host/Arith.h"
#include "layout/LinePicture.h"
#include "host/TabStops.h"

namespace ambrel::layout {

void LinePicture::MeasureChars() {
    host::Surface& display = host_.Display();
    const host::CodePage& codePage = host_.GetCodePage();
    charWidths_.Forget();
    for (int32_t i = 0; i <= 255; ++i) {
        const std::u16string one(1, codePage.CodeToChar(i));
        aWidths[static_cast<size_t>(i)] = host::ToLong(display.TextWidth(one));
    }
    nLineHeight = host::ToLong(display.TextHeight(u"Z"));
    // A stop too wide for a 32-bit width is held at the widest: any tab then reaches
    // past every row, and a font that wide measures the rest of its text as it did.
    const double stop = static_cast<double>(host::kCharsPerTab) * display.AveCharWidth();
    nTabStop = !(stop > 0) ? 0 : stop >= INT32_MAX ? INT32_MAX : host::ToLong(stop);
}

}  // namespace ambrel::layout
