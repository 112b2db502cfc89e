// PushLine: every line that reaches the history, and every new NumLines limit, goes
// through here. vPos is the history window: Value is the position, counted from the
// oldest line as 1, of the line shown at the bottom edge.
#include <new>

#include "control/AmbrelBox.h"
#include "control/AccessibleLines.h"
#include "control/HistoryWindow.h"
#include "store/clsLines.h"

namespace ambrel {

// A refused block is out of memory. It can come from the new record (then the history is
// as before: the list inserts whole or not at all) or from the drawing pass at the end
// (then the new line is in the history, whole, and the next pass draws it).
void AmbrelBox::PushLine(const std::u16string& sLine, bool bAdd) try {
    host::ScrollBar& vPos = host_.VPos();
    HistoryWindow window{vPos.Min(), vPos.Max(), vPos.Value()};
    const bool showedNewest = window.ShowsNewest(objLines->Count());
    // What the push did to the list, told to the run time when it ends, also when a
    // step below fails: the history has changed by then.
    ListChangeReport report(host_, objLines->Count());

    if (bAdd) {
        objLines->Add(sLine);
        ++report.added;
    }
    // With a limit below 1 the history empties and, for a negative one, the next
    // Remove asks for item 0 and raises the collection's index error.
    while (objLines->Count() > nNumLines) {
        objLines->Remove(objLines->Count());
        ++report.trimmed;
    }
    window.AfterPush(objLines->Count(), showedNewest, report.trimmed > 0);
    SetVPos(window);
    // A new limit (no line) copies the picture to the display as every put does.
    DrawPushed(!bAdd);
} catch (const std::bad_alloc&) {
    host::RaiseOutOfMemory();
}

void AmbrelBox::SetVPos(const HistoryWindow& window) {
    // Each of these writes may move Value and raise Change. The pass such a Change would
    // run draws the same lines as the pass that ends the push, so it is left out: a push
    // scrolled back (Value lowered every time) then costs one pass, as at the newest line.
    // The window came from the bar and keeps Max within the bar's range and Value within
    // Min and Max, so each write is accepted.
    host::ScrollBar& vPos = host_.VPos();
    bPushing = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{bPushing};
    vPos.SetMin(window.min);
    vPos.SetMax(window.max);
    vPos.SetValue(window.value);
}

}  // namespace ambrel
