// Test access to the control's parts (AmbrelBox befriends this struct): each part is
// then reached through its own interface. One definition for the whole test program:
// never a second AmbrelBoxProbe elsewhere.
#pragma once
#include "control/AmbrelBox.h"
#include "control/History.h"
#include "layout/LinePicture.h"
#include "selection/Drag.h"
#include "store/clsLines.h"

namespace ambrel {

struct AmbrelBoxProbe {
    static History& HistoryOf(AmbrelBox& b) { return b.history_; }
    static layout::LinePicture& PictureOf(AmbrelBox& b) { return b.picture_; }
    static Drag& DragOf(AmbrelBox& b) { return b.drag_; }
    static host::FontRef& FontText(AmbrelBox& b) { return b.fontText; }
};

}  // namespace ambrel
