// The control run time as the control sees it: the user-control object it lives in,
// its three child controls, and the services it calls. The control is constructed with
// a Host& and keeps it for its whole life; the host outlives the control.
#pragma once
#include <cstdint>
#include <string>

#include "host/AccessibleList.h"
#include "host/CodePage.h"
#include "host/Forms.h"
#include "host/Gdi.h"
#include "host/ScrollBar.h"
#include "host/StdFont.h"
#include "host/Surface.h"

namespace ambrel::host {

// Scale modes.
constexpr int16_t kScaleTwips = 1;
constexpr int16_t kScalePixels = 3;

// The wheel: one notch is this much delta; a lines-per-notch setting of kWheelPageScroll
// moves a page (vPos's LargeChange) a notch.
constexpr int32_t kWheelDelta = 120;
constexpr int32_t kWheelPageScroll = -1;

// Key codes as the run time delivers them: the window system's virtual-key numbers.
constexpr int16_t kKeyPageUp = 0x21;
constexpr int16_t kKeyPageDown = 0x22;
constexpr int16_t kKeyEnd = 0x23;
constexpr int16_t kKeyHome = 0x24;
constexpr int16_t kKeyUp = 0x26;
constexpr int16_t kKeyDown = 0x28;
constexpr int16_t kKeyApps = 0x5D;  // the context-menu key
constexpr int16_t kKeyF10 = 0x79;
// Shift states of mouse and key events, as bits.
constexpr int16_t kShiftMask = 1;
constexpr int16_t kCtrlMask = 2;
constexpr int16_t kAltMask = 4;

// Events the run time delivers to the control. Handlers may throw RuntimeError; the run
// time that raised the event catches it and reports it through its one error sink (it
// never crosses a window procedure or a COM call).
class ControlEvents {
public:
    virtual ~ControlEvents() = default;
    virtual void Resize() = 0;
    virtual void DisplayPaint() = 0;
    // Button: 1 left, 2 right, 4 middle. x, y in the display's scale units; the
    // handler may overwrite them.
    virtual void DisplayMouseDown(int16_t button, int16_t shift, float& x, float& y) = 0;
    virtual void DisplayMouseMove(int16_t button, int16_t shift, float& x, float& y) = 0;
    virtual void DisplayMouseUp(int16_t button, int16_t shift, float& x, float& y) = 0;
    virtual void VPosChange() = 0;
    // The wheel turned over the control or one of its children: delta in the system's
    // units (kWheelDelta a notch, positive away from the user; less from high-resolution
    // wheels), linesPerNotch the system's setting read at this turn (0 scrolls nothing,
    // kWheelPageScroll a page). The run time passes on the turns it keeps for the
    // container (with Ctrl held, the horizontal wheel) and delivers each turn once.
    virtual void MouseWheel(int32_t delta, int32_t linesPerNotch) = 0;
    // A key went down while pctDisplay has the keyboard focus (autorepeat delivers it
    // again): keyCode a virtual-key number, shift the kShiftMask/kCtrlMask/kAltMask bits
    // held. Returns true when the key is the control's, also when it does nothing now;
    // the run time then keeps it from the window system's default handling.
    virtual bool KeyDown(int16_t keyCode, int16_t shift) = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // The user-control object.
    virtual float ScaleWidth() const = 0;
    virtual float ScaleHeight() const = 0;
    virtual int16_t ScaleMode() const = 0;
    virtual float ScaleX(float value, int16_t fromMode, int16_t toMode) const = 0;
    virtual float ScaleY(float value, int16_t fromMode, int16_t toMode) const = 0;
    virtual StdFont& Font() = 0;  // the control's own font
    virtual int16_t AmbientUserMode() = 0;  // -1 run mode; anything else: a designer
    virtual void PropertyChanged(const std::u16string& name) = 0;
    virtual void RaiseStringSelected(std::u16string& text) = 0;

    // Child controls, created with the control.
    virtual Surface& Buffer() = 0;   // pctBuffer
    virtual Surface& Display() = 0;  // pctDisplay
    virtual ScrollBar& VPos() = 0;   // vPos

    // Services.
    virtual Gdi& GetGdi() = 0;
    virtual const CodePage& GetCodePage() const = 0;
    virtual FontRef NewStdFont() = 0;  // a new standard font with its own defaults
    // Creates the form's window, shows it modally with no owner and returns when it
    // has been unloaded.
    virtual void ShowModal(Form& form) = 0;

    // Whether anybody can see pctDisplay now: the control's window exists, is visible
    // (its container's windows too), has a non-empty client area, and the control is in
    // place. The drawing pass asks it once per pass, so it is a look at state the run
    // time keeps, never a redraw; while it is false a pass only wraps, and the first pass
    // once it is true draws in full. A run time raises DisplayPaint when the display
    // becomes visible again, and Resize when it gets a size.
    virtual bool DisplayShown() const = 0;

    // The control registers itself once, at construction, and clears it (nullptr) in
    // its destructor.
    virtual void SetEvents(ControlEvents* events) = 0;

    // Accessibility: the control registers its list once, at construction, and clears it
    // (nullptr) in its destructor; objects the run time handed out for it are cut off
    // then. ListChanged tells the run time what a push or Clear did to the list; it
    // never throws and costs next to nothing when nobody listens.
    virtual void SetAccessibleList(AccessibleList* list) = 0;
    virtual void ListChanged(const ListChange& change) noexcept = 0;
};

}  // namespace ambrel::host
