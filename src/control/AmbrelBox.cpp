// Initialize, Terminate and the public members of the control.
#include "control/AmbrelBox.h"

#include <new>

namespace ambrel {

AmbrelBox::AmbrelBox(host::Host& host)
    : host_(host),
      history_(host, picture_, drag_),  // bound only: neither is used before the first push
      picture_(host, history_.Lines()),
      drag_(host, picture_) {
    picture_.ShowColors();
    picture_.MeasureChars();
    host_.SetEvents(this);
    host_.SetAccessibleList(this);
}

AmbrelBox::~AmbrelBox() {
    host_.SetAccessibleList(nullptr);  // cuts off what accessibility clients still hold
    host_.SetEvents(nullptr);
    // A drag in progress is not finished, but its region is not left behind either: the
    // drag deletes it, then the history lets its lines go.
}

void AmbrelBox::DrawLines() { picture_.DrawLines(drag_.Region()); }

void AmbrelBox::SetLockDisplay(host::Variant& bNew) {
    if (drag_.Selecting()) return;  // a drag owns the lock until it ends
    history_.SetLockDisplay(host::ToBool(bNew));
}

void AmbrelBox::SetForeColor(host::OleColor& colorNew) try {
    picture_.SetForeColor(colorNew);
    DrawLines();
    host_.PropertyChanged(u"ForeColor");
} catch (const std::bad_alloc&) {
    host::RaiseOutOfMemory();
}

void AmbrelBox::SetBackColor(host::OleColor& colorNew) try {
    picture_.SetBackColor(colorNew);
    DrawLines();
    host_.PropertyChanged(u"BackColor");
} catch (const std::bad_alloc&) {
    host::RaiseOutOfMemory();
}

void AmbrelBox::SetNumLines(int32_t& nNew) try {
    if (nNew < 1) nNew = 1;
    history_.StoreNumLines(nNew);
    history_.PushLine(std::u16string(), false);
    host_.PropertyChanged(u"NumLines");
} catch (const std::bad_alloc&) {
    host::RaiseOutOfMemory();
}

void AmbrelBox::SetMaxMargin(int32_t& nNew) try {
    if (nNew < 1) nNew = 1;
    picture_.NewMaxMargin(nNew);
    DrawLines();
    host_.PropertyChanged(u"MaxMargin");
} catch (const std::bad_alloc&) {
    host::RaiseOutOfMemory();
}

void AmbrelBox::Refresh() {
    // Re-measuring does not advance nCalcGen: rows already wrapped keep their breaks.
    picture_.MeasureChars();
    DrawLines();
}

void AmbrelBox::Clear() { history_.Clear(); }

// The puts and AddLine take memory for the history, the picture and the run time's
// notification: a refused block is out of memory, as everywhere in the core.
void AmbrelBox::AddLine(const std::u16string& sLine) try {
    history_.AddLine(sLine);
} catch (const std::bad_alloc&) {
    host::RaiseOutOfMemory();
}

void AmbrelBox::Resize() {
    picture_.Resize();
    // Only True (-1) is run mode; any other value means a designer, which shows the
    // sample line alone.
    if (static_cast<int16_t>(~host_.AmbientUserMode()) != 0) {
        Clear();
        AddLine(u"Ambrel Box");
    }
    DrawLines();
}

void AmbrelBox::DisplayPaint() { DrawLines(); }

// A move by the user, or a code write outside a push, redraws at once; inside a push the
// push's own last pass draws the new position.
void AmbrelBox::VPosChange() {
    if (history_.Pushing()) return;
    DrawLines();
}

}  // namespace ambrel
