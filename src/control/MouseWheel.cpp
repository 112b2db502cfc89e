// The wheel over the control: a turn away from the user goes back in the history. The
// view moves through vPos exactly as a user's arrow click moves it: Value changes and
// Change runs the drawing pass; a move that the range stops changes nothing and draws
// nothing.
#include "control/AmbrelBox.h"
#include "control/WheelRule.h"

namespace ambrel {

void AmbrelBox::MouseWheel(int32_t delta, int32_t linesPerNotch) {
    // The snapshot and the highlight of a drag belong to the rows shown at the press.
    if (drag_.Selecting()) return;
    // Nothing to scroll; a range left by Clear or an empty NumLines push would otherwise
    // let the wheel move Value over an empty view.
    if (history_.Lines().Count() == 0) {
        wheelCarry_ = 0;
        return;
    }
    host::ScrollBar& vPos = host_.VPos();
    const WheelMove move = WheelLines(wheelCarry_, delta, linesPerNotch, vPos.LargeChange());
    wheelCarry_ = move.carry;
    if (move.lines == 0) return;
    const int32_t target = WheelTarget(vPos.Value(), vPos.Min(), vPos.Max(), move.lines);
    if (target != vPos.Value()) vPos.SetValue(target);
}

}  // namespace ambrel
