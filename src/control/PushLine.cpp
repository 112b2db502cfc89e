// PushLine: every line that reaches the history, and every new NumLines limit, goes
// through here. vPos is the history window: Value is the position, counted from the
// oldest line as 1, of the line shown at the bottom edge.
#include "control/AmbrelBox.h"
#include "control/AccessibleLines.h"
#include "host/Arith.h"
#include "store/clsLines.h"

namespace ambrel {

namespace {
// A line count as the scroll bar's signed 16-bit value; above 32767 raises overflow.
int16_t ToScrollValue(int32_t count) { return host::ToInteger(static_cast<double>(count)); }
}  // namespace

void AmbrelBox::PushLine(const std::u16string& sLine, bool bAdd) {
    host::ScrollBar& vPos = host_.VPos();
    // Decided before anything changes: was the newest line at the bottom?
    const bool showedNewest = objLines->Count() == 0 || vPos.Value() == objLines->Count();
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
    const bool trimmed = report.trimmed > 0;

    // Each of these writes may move Value and raise Change. The pass such a Change would
    // run draws the same lines as the pass that ends the push, so it is left out: a push
    // scrolled back (Value lowered every time) then costs one pass, as at the newest line.
    {
        bPushing = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{bPushing};
        vPos.SetMin(1);
        vPos.SetMax(ToScrollValue(objLines->Count()));
        if (showedNewest) {
            vPos.SetValue(ToScrollValue(objLines->Count()));
        } else if (trimmed && vPos.Value() > 1) {
            // The oldest lines left from below the view: one step keeps the bottom line.
            vPos.SetValue(static_cast<int16_t>(vPos.Value() - 1));
        }
    }
    // A new limit (no line) copies the picture to the display as every put does.
    DrawPushed(!bAdd);
}

}  // namespace ambrel
