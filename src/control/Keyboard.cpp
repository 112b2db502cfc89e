// Keys on the focused display: they move the view through vPos exactly as the scroll
// bar's own arrows and track do (Value changes, Change runs the one drawing pass; a move
// the range stops changes nothing and draws nothing), or open the About dialog. No key
// touches the history, the lock or the selection.
#include "about/frmAbout.h"
#include "control/AmbrelBox.h"
#include "control/KeyRule.h"

namespace ambrel {

bool AmbrelBox::KeyDown(int16_t keyCode, int16_t shift) {
    const KeyAction action = KeyRule(keyCode, shift);
    if (action == KeyAction::None) return false;
    // The snapshot and the highlight of a drag belong to the rows shown at the press; the
    // key is still the control's, so the container does not act on it meanwhile.
    if (drag_.Selecting()) return true;
    if (action == KeyAction::About) {
        frmAbout form;  // as a press of the right button: a fresh dialog each time
        host_.ShowModal(form);
        return true;
    }
    // Nothing to scroll (a range left by Clear would let Value move over an empty view).
    if (history_.Lines().Count() == 0) return true;
    host::ScrollBar& vPos = host_.VPos();
    const int32_t target = KeyTarget(action, vPos.Value(), vPos.Min(), vPos.Max(), vPos.LargeChange());
    if (target != vPos.Value()) vPos.SetValue(target);
    return true;
}

}  // namespace ambrel
