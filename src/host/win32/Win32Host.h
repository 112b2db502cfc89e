// The Windows run time behind host::Host: the control window with its children
// pctDisplay (a child window), vPos (a SCROLLBAR control) and pctBuffer (a memory DC),
// GDI drawing, OLE standard fonts, the ANSI code page and modal forms.
//
// Every event of the control (Resize, Paint, mouse, wheel, keys, vPos's Change) is raised here,
// and an exception a handler throws is caught here and handed to
// HostCallbacks::ReportError: nothing unwinds through a window procedure. That holds for
// a Change raised inside a code write to vPos too: the write itself succeeds.
//
// Every message of the control's own windows is handled with the owner held
// (HostCallbacks is the host::Owner): a container that lets go of the control inside a
// handler (StringSelected, the About dialog's modal loop) destroys it, and this run
// time, only after the message has been handled.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "host/Host.h"
#include "host/Owner.h"
#include "host/win32/FocusCue.h"
#include "host/win32/GdiObjects.h"
#include "host/win32/Input.h"
#include "host/win32/OleStdFont.h"
#include "host/win32/TwipScale.h"
#include "host/win32/Win32Gdi.h"

namespace ambrel::win32 {

class DisplayAccessibility;
class DisplayAutomation;
class DisplaySurface;
class BufferSurface;
class Win32ScrollBar;
class SystemShell;

// Implemented by whoever hosts the control window: the COM object, a test, the demo.
class HostCallbacks : public host::Owner {
public:
    virtual ~HostCallbacks() = default;
    // An owner that counts no references (a test's, the demo's) holds nothing.
    void Hold() noexcept override {}
    void LetGo() noexcept override {}
    virtual void PropertyChanged(const std::u16string& name) = 0;
    virtual void StringSelected(std::u16string& text) = 0;  // raise the event
    virtual int16_t AmbientUserMode() = 0;                   // -1 run mode
    virtual void ReportError(const host::RuntimeError& e) = 0;  // an event handler failed
    // The keyboard focus came into the control's windows (true: it is on pctDisplay by
    // then, where it always ends) or left them (false); moves between the control's own
    // windows are not reported.
    virtual void FocusChanged(bool) {}
    // A modal form of the control (the About dialog) is about to show (true) or has gone
    // (false): the container disables its own modeless windows meanwhile.
    virtual void ModalShowing(bool) {}
};

class Win32Host final : public host::Host {
public:
    // Creates the control window hidden (a popup with no owner until a container gives
    // it a parent) with its three children, 4800 x 3600 twips, so a control that is
    // never sited still measures and draws.
    Win32Host(HINSTANCE module, HostCallbacks& callbacks)
        : Win32Host(module, callbacks, TwipScale::OfScreen()) {}
    // With a given twip scale instead of the screen's: a test's display whose two
    // directions differ in resolution.
    Win32Host(HINSTANCE module, HostCallbacks& callbacks, const TwipScale& scale);
    ~Win32Host() override;  // destroys every window and GDI object it made
    Win32Host(const Win32Host&) = delete;
    Win32Host& operator=(const Win32Host&) = delete;

    HWND Window() const { return controlWindow_.Get(); }
    HWND PctDisplayWindow() const { return pctDisplayWindow_.Get(); }
    HWND VPosWindow() const { return vPosWindow_.Get(); }
    bool DisplayHasFocus() const noexcept { return win32::DisplayHasFocus(pctDisplayWindow_.Get()); }
    // Whether the focus cue is on the screen now.
    bool FocusCueShown() const noexcept { return cue_.Drawn(); }
    // Whether vPos has a thumb repaint or a write of its position waiting for its timer.
    bool ThumbRepaintDeferred() const noexcept;
    // Reparents as WS_CHILD of parent; nullptr makes it a hidden popup again.
    void SetParentWindow(HWND parent);
    // Moves and sizes the control window (pixels in the parent's client area) and
    // always raises Resize, also when nothing changed.
    void SetBounds(const RECT& pixelsInParent);
    void Show(bool visible);
    // The current picture (the buffer's image), stretched into bounds of dc.
    void DrawInto(HDC dc, const RECT& bounds);

    // Seams: where the About dialog's shell calls go (nullptr: ShellExecuteA itself),
    // and a function that runs inside every modal show once the form is up.
    void SetShell(host::Shell* shell) { shellOverride_ = shell; }
    void SetModalObserver(std::function<void(HWND form)> observer) {
        modalObserver_ = std::move(observer);
    }
    const TwipScale& Scale() const { return scale_; }
    // The display's UI Automation side (its seams: off, a recording sink).
    DisplayAutomation& Automation();

    // host::Host
    float ScaleWidth() const override;
    float ScaleHeight() const override;
    int16_t ScaleMode() const override { return host::kScaleTwips; }
    float ScaleX(float value, int16_t fromMode, int16_t toMode) const override;
    float ScaleY(float value, int16_t fromMode, int16_t toMode) const override;
    host::StdFont& Font() override { return *font_; }
    int16_t AmbientUserMode() override { return callbacks_.AmbientUserMode(); }
    void PropertyChanged(const std::u16string& name) override { callbacks_.PropertyChanged(name); }
    void RaiseStringSelected(std::u16string& text) override { callbacks_.StringSelected(text); }
    host::Surface& Buffer() override;
    host::Surface& Display() override;
    host::ScrollBar& VPos() override;
    host::Gdi& GetGdi() override { return cueGdi_; }
    const host::CodePage& GetCodePage() const override;
    host::FontRef NewStdFont() override;
    void ShowModal(host::Form& form) override;
    void SetEvents(host::ControlEvents* events) override { events_ = events; }
    void SetAccessibleList(host::AccessibleList* list) override;
    void ListChanged(const host::ListChange& change) noexcept override;
    // The control window and its parents visible and its client area not empty. A
    // container that deactivates or hides the control hides its window, and one never
    // sited leaves it a hidden popup. Asked of the window each time rather than kept from
    // its messages: a parent hidden or shown tells its children nothing.
    bool DisplayShown() const override;

private:
    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK PctDisplayProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK VPosProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnDisplayMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    // WM_MOUSEWHEEL at any of the three windows: a turn the control takes is delivered
    // here once and goes no further; one with Ctrl held goes to DefWindowProc, which
    // hands it on to the parent and so, through the control window, to the container.
    LRESULT OnMouseWheel(HWND hwnd, WPARAM wp, LPARAM lp);
    // WM_GETOBJECT at pctDisplay: the list's object for the client area and the native
    // UI Automation provider, each made at the first request; anything else is the
    // system's.
    LRESULT OnGetObject(HWND hwnd, WPARAM wp, LPARAM lp);
    void DisconnectAccessible() noexcept;  // cuts off the handed-out objects, if any
    // Runs an event handler of the control; what it throws goes to ReportError.
    template <typename F>
    void Raise(F&& handler) noexcept;
    void ReportCaught() noexcept;  // inside a catch: reports the exception being handled
    // WM_SETFOCUS / WM_KILLFOCUS of any of the three windows (hwnd), other the window
    // that lost or gets the focus. The focus arriving at the control window or vPos goes
    // on to pctDisplay; the callbacks hear of it there, and of it leaving the three.
    void OnFocusMessage(HWND hwnd, UINT msg, HWND other);
    // pctDisplay's keyboard: WM_KEYDOWN and WM_SYSKEYDOWN go to the control; the key-up
    // of a key it took is kept from DefWindowProc too (F10's would start menu mode, the
    // context-menu key's raise WM_CONTEXTMENU at the container).
    LRESULT OnDisplayKey(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    // A left press on pctDisplay takes the focus, hiding the cue until a key is used.
    void TakeFocusByPress(HWND hwnd);
    bool OwnsWindow(HWND w) const;

    HINSTANCE module_;
    HostCallbacks& callbacks_;
    host::ControlEvents* events_ = nullptr;
    TwipScale scale_;
    Win32Gdi gdi_;
    FocusCue cue_;               // attached to pctDisplay while it lives
    CueKeepingGdi cueGdi_{gdi_, cue_};  // what the control draws through
    std::shared_ptr<OleStdFont> font_;
    // Windows: the control first, so that its children are destroyed before it. A child
    // window is named after the child it carries (pctDisplay, vPos); pctBuffer has none.
    WindowOwner controlWindow_;
    WindowOwner pctDisplayWindow_;
    WindowOwner vPosWindow_;
    WNDPROC vPosClassProc_ = nullptr;  // the SCROLLBAR class's own procedure
    std::unique_ptr<DisplaySurface> pctDisplay;
    std::unique_ptr<BufferSurface> pctBuffer;
    std::unique_ptr<Win32ScrollBar> vPos;
    std::unique_ptr<DisplayAccessibility> accessibility_;  // after vPos and the display: uses both
    host::Shell* shellOverride_ = nullptr;
    std::unique_ptr<SystemShell> systemShell_;
    std::function<void(HWND)> modalObserver_;
    bool focused_ = false;  // the focus is in one of the control's windows
    WPARAM keyTaken_ = 0;   // the key whose last key-down the control took; 0 for none
};

// For a module that unloads (the component's DllMain): drops the window classes the
// run time registered. Only valid when no control window of the module is left.
void UnregisterWindowClasses(HINSTANCE module);

}  // namespace ambrel::win32
