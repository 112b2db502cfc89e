// The control's list for accessibility clients (host::AccessibleList). Count and names
// come from the history by index; which lines are in view and where comes from the same
// walk the drawing pass takes, so it costs the lines on screen, never the history.
#include "control/AccessibleLines.h"

#include <algorithm>

#include "control/AmbrelBox.h"
#include "host/Arith.h"

namespace ambrel {

host::ScaleRect RowsOnDisplay(double top, int32_t rows, int32_t rowHeight, double textWidth,
                              double height) {
    const double bottom = top + static_cast<double>(rows) * rowHeight;
    const double maxY = std::max(0.0, height);
    host::ScaleRect r;
    r.left = 0;
    r.right = static_cast<float>(std::max(0.0, textWidth));
    r.top = static_cast<float>(std::clamp(top, 0.0, maxY));
    r.bottom = static_cast<float>(std::clamp(bottom, 0.0, maxY));
    return r;
}

int32_t AmbrelBox::ChildCount() const { return history_.Lines().Count(); }

std::u16string AmbrelBox::ChildName(int32_t child) const {
    const int32_t record = RecordOfChild(child, history_.Lines().Count());
    if (record == 0) host::RaiseSubscriptOutOfRange();
    return std::u16string(history_.Lines().Item(record).Text());
}

void AmbrelBox::WalkInView(const std::function<bool(int32_t record, clsLine&, double)>& take) {
    // The walk takes the records in view in index order from the first one below the
    // scroll position; it has no early stop, so the rest are passed over.
    int32_t record = host::CheckedSub(history_.Lines().Count(), host_.VPos().Value());
    bool done = false;
    picture_.Walk([&](clsLine& line, double y) {
        ++record;
        if (!done) done = take(record, line, y);
    });
}

bool AmbrelBox::ChildInView(int32_t child, host::ScaleRect& rows) {
    const int32_t count = history_.Lines().Count();
    const int32_t wanted = RecordOfChild(child, count);
    const int32_t rowHeight = picture_.LineHeight();
    if (wanted == 0 || rowHeight <= 0) return false;
    // Lines newer than the bottom one are out of view, and so is any line further back
    // than the display has rows: each line takes one row at least.
    const int64_t firstInView = int64_t{count} - host_.VPos().Value() + 1;
    const double height = host_.ScaleHeight();
    const int64_t rowsOnDisplay = static_cast<int64_t>(std::max(0.0, height) / rowHeight) + 1;
    if (wanted < firstInView || wanted >= firstInView + rowsOnDisplay) return false;
    const double textWidth = static_cast<double>(host_.ScaleWidth()) - host_.VPos().Width();
    bool found = false;
    WalkInView([&](int32_t record, clsLine& line, double y) {
        if (record != wanted) return false;
        const host::ScaleRect r = RowsOnDisplay(y, line.RowCount(), rowHeight, textWidth, height);
        found = r.bottom > r.top;
        if (found) rows = r;
        return true;
    });
    return found;
}

int32_t AmbrelBox::ChildAt(float x, float y) {
    const double textWidth = static_cast<double>(host_.ScaleWidth()) - host_.VPos().Width();
    const double height = host_.ScaleHeight();
    if (x < 0 || x >= textWidth || y < 0 || y >= height) return 0;
    const int32_t rowHeight = picture_.LineHeight();
    int32_t found = 0;
    WalkInView([&](int32_t record, clsLine& line, double top) {
        const host::ScaleRect r = RowsOnDisplay(top, line.RowCount(), rowHeight, textWidth, height);
        if (y < r.top || y >= r.bottom) return false;
        found = ChildOfRecord(record, history_.Lines().Count());
        return true;
    });
    return found;
}

}  // namespace ambrel
