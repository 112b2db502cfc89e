// The history window as plain values: vPos's Min, Max and Value over 32-bit numbers, and
// what one push does to them. A single push runs its rule here and gives the scroll bar
// the result; a batch of queued lines runs every push's rule here and gives the bar only
// the state the last push leaves, so that the bar is set (and its Change raised) once
// however many lines go in.
#pragma once
#include <cstdint>

#include "host/ScrollRange.h"

namespace ambrel {

// KeepInRange does what the scroll bar does to Value whenever Min or Max moves.
struct HistoryWindow : host::ScrollRange {
    // Decided before a push changes anything: was the newest line at the bottom?
    bool ShowsNewest(int32_t count) const { return count == 0 || value == count; }

    // The rest of one push, once the line is in and the oldest lines beyond the limit
    // are out: Min 1, Max the count, then follow the newest line or keep the view.
    void AfterPush(int32_t count, bool showedNewest, bool trimmed) {
        min = 1;
        KeepInRange();
        max = count;
        KeepInRange();
        if (showedNewest)
            value = count;
        else if (trimmed && value > 1)
            --value;
    }
};

}  // namespace ambrel
