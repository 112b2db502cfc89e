// The history's members. Every line that reaches the history, and every new NumLines
// limit, goes through Push. vPos is the history window: Value is the position, counted
// from the oldest line as 1, of the line shown at the bottom edge.
#include "control/History.h"

#include <new>

#include "control/AccessibleLines.h"
#include "control/HistoryWindow.h"
#include "host/ScopeExit.h"
#include "layout/LinePicture.h"
#include "selection/Drag.h"

namespace ambrel {

History::History(host::Host& host, layout::LinePicture& picture, const Drag& drag)
    : host_(host), picture_(picture), drag_(drag) {}

void History::SetLockDisplay(bool lock) {
    if (lock || colPending.Count() == 0) {
        bLockDisplay = lock;
        return;
    }
    // The host's unlock shows what its lock held back, as the end of a drag does. The
    // lock stays set while the lines go in and is off afterwards, whatever fails.
    const auto unlock = host::ScopeExit([this] { bLockDisplay = false; });
    PushQueued();
}

void History::AddLine(const std::u16string& sLine) {
    if (bLockDisplay)
        colPending.Add(sLine);  // the queue takes the line whole or not at all
    else
        PushLine(sLine, true);
}

void History::Clear() {
    objLines.Clear();
    // Reported also when the pass fails: the list has changed by then.
    ListChangeReport report(host_, 0);
    report.cleared = true;
    DrawLines();
}

bool History::Push(HistoryWindow& window, ListChangeReport& report, const std::u16string* sLine) {
    const bool showedNewest = window.ShowsNewest(objLines.Count());
    if (sLine) {
        objLines.Add(*sLine);
        ++report.added;
    }
    // With a limit below 1 the history empties and, for a negative one, the next
    // Remove asks for item 0 and raises the collection's index error.
    bool trimmed = false;
    while (objLines.Count() > nNumLines) {
        objLines.Remove(objLines.Count());
        ++report.trimmed;
        trimmed = true;
    }
    window.AfterPush(objLines.Count(), showedNewest, trimmed);
    return trimmed;
}

// A refused block is out of memory. It can come from the new record (then the history is
// as before: the list inserts whole or not at all) or from the drawing pass at the end
// (then the new line is in the history, whole, and the next pass draws it).
void History::PushLine(const std::u16string& sLine, bool bAdd) try {
    host::ScrollBar& vPos = host_.VPos();
    HistoryWindow window{vPos.Min(), vPos.Max(), vPos.Value()};
    // What the push did to the list, told to the run time when it ends, also when a
    // step below fails: the history has changed by then.
    ListChangeReport report(host_, objLines.Count());
    Push(window, report, bAdd ? &sLine : nullptr);
    SetVPos(window);
    // A new limit (no line) copies the picture to the display as every put does.
    DrawPushed(!bAdd);
} catch (const std::bad_alloc&) {
    host::RaiseOutOfMemory();
}

void History::SetVPos(const HistoryWindow& window) {
    // Each of these writes may move Value and raise Change. The pass such a Change would
    // run draws the same lines as the pass that ends the push, so it is left out: a push
    // scrolled back (Value lowered every time) then costs one pass, as at the newest line.
    // The window came from the bar and keeps Max within the bar's range and Value within
    // Min and Max, so each write is accepted.
    host::ScrollBar& vPos = host_.VPos();
    pushing_ = true;
    const auto reset = host::ScopeExit([this] { pushing_ = false; });
    vPos.SetMin(window.min);
    vPos.SetMax(window.max);
    vPos.SetValue(window.value);
}

void History::DrawLines() { picture_.DrawLines(drag_.Region()); }

void History::DrawPushed(bool alwaysCopy) { picture_.DrawPushed(drag_.Region(), alwaysCopy); }

}  // namespace ambrel
