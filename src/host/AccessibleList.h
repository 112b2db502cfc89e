// The control's lines as accessibility clients see them: one list whose children are the
// lines of the history, numbered 1..Count oldest first (top to bottom, as on screen).
// The control implements the list; the run time turns it into the platform's objects and
// raises the platform's events from the changes the control reports.
#pragma once
#include <cstdint>
#include <string>

namespace ambrel::host {

// A rectangle on pctDisplay in the control's scale units, right and bottom exclusive.
struct ScaleRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class AccessibleList {
public:
    virtual ~AccessibleList() = default;
    // The number of children, in constant time.
    virtual int32_t ChildCount() const = 0;
    // The whole text of child's line (not its wrapped rows), in constant time. Raises
    // subscript out of range for a child outside 1..ChildCount.
    virtual std::u16string ChildName(int32_t child) const = 0;
    // True when a row of child's line is on the display: rows then holds the rectangle
    // of its rows there, cut to the display. False (rows untouched) for a line out of
    // view or a child outside 1..ChildCount. Costs one walk over the lines in view, never
    // one over the history.
    virtual bool ChildInView(int32_t child, ScaleRect& rows) = 0;
    // The child whose rows hold the point of the display (scale units), 0 for none.
    virtual int32_t ChildAt(float x, float y) = 0;
};

// One change of the list. Reported after every push that changed the history, once for
// a batch of queued lines pushed together, and after Clear; never for lines only queued.
// A line that a batch added and trimmed again was never a child and is not told.
struct ListChange {
    int32_t removedOldest = 0;  // children 1..removedOldest, numbered as before, went
    int32_t added = 0;          // the last `added` children after the change are new:
                                // numbers ChildCount - added + 1 .. ChildCount
    bool cleared = false;       // every child went at once (Clear)
    bool operator==(const ListChange&) const = default;
};

}  // namespace ambrel::host
