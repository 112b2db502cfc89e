// The mouse events of pctDisplay: a left press starts a drag (lock, snapshot, both
// ends, highlight), moves extend it, the release ends it (highlight away,
// StringSelected, the queued lines pushed, unlock). Any other button opens the About
// dialog, also during a drag.
#include <exception>
#include <utility>

#include "about/frmAbout.h"
#include "control/AmbrelBox.h"

namespace ambrel {

void AmbrelBox::DisplayMouseDown(int16_t button, int16_t /*shift*/, float& x, float& y) {
    if (button != 1) {
        frmAbout form;  // a fresh dialog for every press, released on return
        host_.ShowModal(form);
        return;
    }
    if (drag_.Selecting()) return;  // a second left press during a drag
    if (history_.Lines().Count() == 0) return;

    const bool bLockBefore = history_.LockDisplay();
    history_.HoldLock(true);
    try {
        drag_.Begin(x, y);
    } catch (...) {
        // A press whose drag cannot start leaves the control as it was before it:
        // otherwise every move and the release would work on a partial snapshot.
        EndDrag(bLockBefore);
        throw;
    }
}

void AmbrelBox::DisplayMouseMove(int16_t /*button*/, int16_t /*shift*/, float& x, float& y) {
    if (!drag_.Selecting() || drag_.Releasing()) return;
    drag_.MoveTo(x, y);
    drag_.DrawSelection();
}

void AmbrelBox::DisplayMouseUp(int16_t /*button*/, int16_t /*shift*/, float& x, float& y) {
    // Any button's release ends the drag. While the release itself runs (the host's
    // StringSelected handler may pump messages), further moves and releases wait.
    if (!drag_.Selecting() || drag_.Releasing()) return;
    drag_.SetReleasing();

    // The drag ends whatever fails: the highlight goes, every queued line is pushed,
    // the lock, the selecting flag and the snapshot are reset. The first error is then
    // raised to the run time's event dispatch, which reports it.
    std::exception_ptr firstError;
    try {
        drag_.MoveTo(x, y);
        drag_.HideHighlight();
        std::u16string text = drag_.GetSelectedText();  // the release position, never shown
        host_.RaiseStringSelected(text);
    } catch (...) {
        firstError = std::current_exception();
    }
    drag_.HideHighlight();

    // The drag still counts as in progress here: lines the host adds are queued and
    // pushed with the others. A failing push (out of memory) leaves its line in the
    // history whole or, its record refused, not at all, as AddLine would have with the
    // display open; the later lines are pushed all the same, since keeping them queued
    // would only hide them until a later drag.
    try {
        history_.PushQueued();
    } catch (...) {
        if (!firstError) firstError = std::current_exception();
    }
    EndDrag(false);
    if (firstError) std::rethrow_exception(firstError);
}

void AmbrelBox::EndDrag(bool bLockAfter) {
    drag_.End();
    history_.HoldLock(bLockAfter);
}

}  // namespace ambrel
