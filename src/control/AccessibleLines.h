// The pure part of the control's list for accessibility clients: child numbers against
// history indexes, where a line's rows lie on the display, and the report of a change.
#pragma once
#include <algorithm>
#include <cstdint>

#include "host/Host.h"

namespace ambrel {

// Children are numbered oldest first, the history newest first: child c of a history
// of count lines is record count - c + 1, and back. 0 for a number outside 1..count.
constexpr int32_t RecordOfChild(int32_t child, int32_t count) {
    return child >= 1 && child <= count ? count - child + 1 : 0;
}
constexpr int32_t ChildOfRecord(int32_t record, int32_t count) {
    return RecordOfChild(record, count);
}

// The rectangle of a line's rows on a display of width x height (scale units): rows of
// rowHeight from top (which may lie above the display), across the text area (the
// display less the scroll bar's strip, never below zero), cut to the display.
host::ScaleRect RowsOnDisplay(double top, int32_t rows, int32_t rowHeight, double textWidth,
                              double height);

// Tells the run time, when it goes out of scope, what a change of the history did to the
// list; nothing when it did nothing. The report goes out also when the change unwinds
// half way: the lines it added or trimmed are gone or there by then. One report covers
// any number of pushes: the trims take the oldest lines first, so they take the lines
// that were there before (those are the children that went), then the oldest of the
// lines added since (those never became children).
struct ListChangeReport {
    ListChangeReport(host::Host& host, int32_t countBefore) : host(host), countBefore(countBefore) {}
    ~ListChangeReport() {
        host::ListChange change;
        change.cleared = cleared;
        change.removedOldest = std::min(trimmed, countBefore);
        change.added = added - std::max(0, trimmed - countBefore);
        if (change.cleared || change.removedOldest > 0 || change.added > 0) host.ListChanged(change);
    }
    ListChangeReport(const ListChangeReport&) = delete;
    ListChangeReport& operator=(const ListChangeReport&) = delete;

    host::Host& host;
    const int32_t countBefore;  // lines in the history when the change began
    int32_t added = 0;          // lines put in since
    int32_t trimmed = 0;        // oldest lines taken out since
    bool cleared = false;       // Clear emptied the history
};

}  // namespace ambrel
