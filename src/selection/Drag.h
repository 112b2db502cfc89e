// Drag: the selection a left-button drag over pctDisplay makes. It owns the snapshot of
// the rows on screen taken at the press, the two ends and the highlight shown inverted
// on pctDisplay, and works on the picture's rows and widths. The lock a drag holds and
// the lines it queues belong to the history: the control takes and gives them back
// around Begin and End.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/Collection.h"
#include "host/Gdi.h"
#include "host/Host.h"
#include "selection/OwnedRegion.h"
#include "selection/RowLayouts.h"
#include "selection/SelPoints.h"

namespace ambrel {
namespace layout {
class LinePicture;
}

class Drag {
public:
    // Both must outlive the drag.
    Drag(host::Host& host, layout::LinePicture& picture);
    Drag(const Drag&) = delete;
    Drag& operator=(const Drag&) = delete;

    bool Selecting() const { return bSelecting; }
    // The release is raising StringSelected and pushing the queue.
    bool Releasing() const { return releasing_; }
    void SetReleasing() { releasing_ = true; }
    // The region shown inverted on pctDisplay; 0 when none is.
    host::RegionHandle Region() const { return hSelRgn.Get(); }

    // A press at (x, y): the snapshot, both ends at the hit, the highlight. On a failure
    // the caller ends the drag.
    void Begin(float& x, float& y);
    // The pointer at (x, y): the current end follows it.
    void MoveTo(float& x, float& y);
    // The highlight away, the snapshot gone, the flags reset.
    void End();

    void SnapshotRows();
    void HitTest(float& x, float& y);
    std::u16string GetSelectedText();
    void DrawSelection();
    // Takes the highlight away; the field holds no region afterwards.
    void HideHighlight();

    // For tests and benches: the fields themselves.
    bool& Selecting() { return bSelecting; }
    std::unique_ptr<host::Collection<std::u16string>>& Snapshot() { return colRows; }
    const RowLayouts& Layouts() const { return layouts_; }
    SelPoints& Points() { return selPoints; }

private:
    host::Host& host_;                // not owned
    layout::LinePicture& picture_;    // the rows' widths and height; not owned

    // State, each field's meaning and what holds of it.
    bool bSelecting = false;          // a drag is in progress (the history is locked)
    // The snapshot (selection/Rows.h), bottom row first; only during a drag.
    std::unique_ptr<host::Collection<std::u16string>> colRows;
    // The layouts of the snapshot's shaped rows, beside colRows; empty when it has none.
    RowLayouts layouts_;
    SelPoints selPoints;              // the two ends of the selection
    OwnedRegion hSelRgn;              // region shown inverted; holds 0 when none is
    bool releasing_ = false;          // the release is raising StringSelected and
                                      // pushing the queue: moves and releases wait
};

}  // namespace ambrel
