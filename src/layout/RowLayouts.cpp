// The layouts of the rows of lines that are not simple text.
#include "layout/LinePicture.h"
#include "store/clsLine.h"

namespace ambrel::layout {

std::shared_ptr<const host::RowLayout> LinePicture::LayoutOf(const clsLine& line,
                                                             std::u16string_view piece) {
    if (!line.UsesEngine()) return nullptr;
    host::TextShaper* shaper = host_.Buffer().Shaper();
    if (!shaper) return nullptr;
    return std::make_shared<const host::RowLayout>(shaper->LayoutRow(piece));
}

}  // namespace ambrel::layout
