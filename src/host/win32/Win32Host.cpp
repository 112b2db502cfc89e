#include "host/win32/Win32Host.h"

#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <new>
#include <utility>

#include "host/Caught.h"
#include "host/ScopeExit.h"
#include "host/win32/ModalForm.h"
#include "host/win32/accessibility/DisplayAccessibility.h"
#include "host/win32/Win32CodePage.h"
#include "host/win32/Win32ScrollBar.h"
#include "host/win32/Win32Surface.h"

namespace ambrel::win32 {

namespace {

constexpr wchar_t kControlClass[] = L"AmbrelBoxControl";
constexpr wchar_t kDisplayClass[] = L"AmbrelBoxDisplay";

void RegisterClass(HINSTANCE module, const wchar_t* name, WNDPROC proc, UINT style) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(module, name, &wc)) return;
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = module;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

Win32Host* HostOf(HWND hwnd) {
    return reinterpret_cast<Win32Host*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}  // namespace

Win32Host::Win32Host(HINSTANCE module, HostCallbacks& callbacks, const TwipScale& scale)
    : module_(module),
      callbacks_(callbacks),
      scale_(scale),
      font_(OleStdFont::CreateDefault()) {
    RegisterClass(module_, kControlClass, &Win32Host::ControlProc, 0);
    // Own DC: pctDisplay's hDC stays the same for the window's life, so the control can
    // draw on it outside WM_PAINT (the copy of the drawing pass, the highlight).
    RegisterClass(module_, kDisplayClass, &Win32Host::PctDisplayProc, CS_OWNDC);

    const int width = scale_.PixelsX(4800), height = scale_.PixelsY(3600);
    // A control parent: dialog navigation looks inside it and finds pctDisplay, the one
    // tab stop of the three.
    controlWindow_ = WindowOwner(CreateWindowExW(WS_EX_CONTROLPARENT, kControlClass, L"",
                                           WS_POPUP | WS_CLIPCHILDREN, 0, 0, width, height,
                                           nullptr, nullptr, module_, nullptr));
    if (!controlWindow_.Get())
        throw host::RuntimeError(host::ErrorNumber::OutOfMemory, "Cannot create the control window");
    SetWindowLongPtrW(controlWindow_.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    pctDisplayWindow_ = WindowOwner(CreateWindowExW(0, kDisplayClass, L"", WS_CHILD | WS_VISIBLE |
                                           WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, width, height,
                                           controlWindow_.Get(), nullptr, module_, nullptr));
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    vPosWindow_ = WindowOwner(CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE |
                                             WS_CLIPSIBLINGS | SBS_VERT, width - barWidth, 0,
                                             barWidth, height, controlWindow_.Get(), nullptr, module_,
                                             nullptr));
    if (!pctDisplayWindow_.Get() || !vPosWindow_.Get())
        throw host::RuntimeError(host::ErrorNumber::OutOfMemory, "Cannot create the child windows");
    SetWindowLongPtrW(pctDisplayWindow_.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The wheel over the scroll bar is the control's: the class's own procedure would
    // scroll by its own rule, or hand the turn to the control window a second way.
    SetWindowLongPtrW(vPosWindow_.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    vPosClassProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        vPosWindow_.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Host::VPosProc)));
    // vPos lies in front of pctDisplay and covers its right-hand strip.
    SetWindowPos(vPosWindow_.Get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    cue_.Attach(pctDisplayWindow_.Get(), vPosWindow_.Get());

    pctDisplay = std::make_unique<DisplaySurface>(scale_, pctDisplayWindow_.Get(), RECT{0, 0, width, height});
    pctBuffer = std::make_unique<BufferSurface>(scale_, SIZE{width, height});
    vPos = std::make_unique<Win32ScrollBar>(
        scale_, vPosWindow_.Get(), [this] { Raise([](host::ControlEvents& e) { e.VPosChange(); }); },
        [this] { return DisplayShown(); });
    vPos->SetLargeChange(10);
    accessibility_ = std::make_unique<DisplayAccessibility>(scale_, pctDisplayWindow_.Get(), *vPos);
}

Win32Host::~Win32Host() {
    DisconnectAccessible();
    cue_.Detach();
    // No message of the windows being destroyed reaches this object any more.
    if (pctDisplayWindow_.Get()) SetWindowLongPtrW(pctDisplayWindow_.Get(), GWLP_USERDATA, 0);
    if (vPosWindow_.Get()) {
        SetWindowLongPtrW(vPosWindow_.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(vPosClassProc_));
        SetWindowLongPtrW(vPosWindow_.Get(), GWLP_USERDATA, 0);
    }
    if (controlWindow_.Get()) SetWindowLongPtrW(controlWindow_.Get(), GWLP_USERDATA, 0);
    if (GetCapture() == pctDisplayWindow_.Get()) ReleaseCapture();
}

void Win32Host::SetParentWindow(HWND parent) {
    const HWND hwnd = controlWindow_.Get();
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if (parent) {
        style = (style & ~WS_POPUP) | WS_CHILD | WS_CLIPSIBLINGS;
        SetWindowLongPtrW(hwnd, GWL_STYLE, style);
        SetParent(hwnd, parent);
    } else {
        ShowWindow(hwnd, SW_HIDE);
        SetParent(hwnd, nullptr);
        // Read again: the style read above still has the WS_VISIBLE the hide took away,
        // and writing it back would leave a popup that says it is visible.
        style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        style = (style & ~(WS_CHILD | WS_CLIPSIBLINGS)) | WS_POPUP;
        SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    }
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Win32Host::SetBounds(const RECT& r) {
    MoveWindow(controlWindow_.Get(), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    Raise([](host::ControlEvents& e) { e.Resize(); });
}

void Win32Host::Show(bool visible) { ShowWindow(controlWindow_.Get(), visible ? SW_SHOWNA : SW_HIDE); }

void Win32Host::DrawInto(HDC dc, const RECT& bounds) {
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, pctBuffer->Dc(), 0, 0, pctBuffer->Wide(),
               pctBuffer->High(), SRCCOPY);
    SetStretchBltMode(dc, oldMode);
}

float Win32Host::ScaleWidth() const {
    RECT r{};
    GetClientRect(controlWindow_.Get(), &r);
    return scale_.TwipsX(r.right - r.left);
}

float Win32Host::ScaleHeight() const {
    RECT r{};
    GetClientRect(controlWindow_.Get(), &r);
    return scale_.TwipsY(r.bottom - r.top);
}

float Win32Host::ScaleX(float value, int16_t fromMode, int16_t toMode) const {
    return scale_.ConvertX(value, fromMode, toMode);
}

float Win32Host::ScaleY(float value, int16_t fromMode, int16_t toMode) const {
    return scale_.ConvertY(value, fromMode, toMode);
}

host::Surface& Win32Host::Buffer() { return *pctBuffer; }
host::Surface& Win32Host::Display() { return *pctDisplay; }
host::ScrollBar& Win32Host::VPos() { return *vPos; }

bool Win32Host::ThumbRepaintDeferred() const noexcept { return vPos->ThumbRepaintDeferred(); }

const host::CodePage& Win32Host::GetCodePage() const {
    // The system's table, the same for every control of the process: built once, at the
    // first use, since it takes one conversion per UTF-16 code unit.
    static const Win32CodePage codePage;
    return codePage;
}

host::FontRef Win32Host::NewStdFont() { return OleStdFont::CreateDefault(); }

void Win32Host::ShowModal(host::Form& form) {
    if (!systemShell_) systemShell_ = std::make_unique<SystemShell>();
    ModalFormOptions options;
    options.module = module_;
    options.scale = scale_;
    options.shell = shellOverride_ ? shellOverride_ : systemShell_.get();
    options.reportError = [this](const host::RuntimeError& e) { callbacks_.ReportError(e); };
    options.onShown = modalObserver_;
    // The form takes the focus. Found on the control (the context-menu key opened it),
    // it goes back there when the form has gone: a form host puts its own focus back on
    // activation, but nothing else returns it to the control. After the container is
    // told, so its windows are enabled again by then.
    const HWND focusBack = OwnsWindow(GetFocus()) ? pctDisplayWindow_.Get() : nullptr;
    const host::ScopeExit refocus([focusBack] {
        if (focusBack && IsWindow(focusBack) && GetFocus() != focusBack) SetFocus(focusBack);
    });
    // Told again when the form has gone, also when the show fails.
    callbacks_.ModalShowing(true);
    const host::ScopeExit untell([this] {
        try {
            callbacks_.ModalShowing(false);
        } catch (...) {  // nothing may unwind from here
        }
    });
    ShowModalForm(form, options);
}

DisplayAutomation& Win32Host::Automation() { return accessibility_->Automation(); }

void Win32Host::SetAccessibleList(host::AccessibleList* list) { accessibility_->SetList(list); }

bool Win32Host::DisplayShown() const {
    const HWND hwnd = controlWindow_.Get();
    if (!hwnd || !IsWindowVisible(hwnd)) return false;
    RECT client{};
    return GetClientRect(hwnd, &client) && client.right > client.left && client.bottom > client.top;
}

void Win32Host::ListChanged(const host::ListChange& change) noexcept {
    accessibility_->ListChanged(change);
}

void Win32Host::DisconnectAccessible() noexcept {
    if (accessibility_) accessibility_->Disconnect();
}

LRESULT Win32Host::OnGetObject(HWND hwnd, WPARAM wp, LPARAM lp) {
    if (LRESULT result = 0; accessibility_->GetObject(wp, lp, result)) return result;
    return DefWindowProcW(hwnd, WM_GETOBJECT, wp, lp);
}

LRESULT Win32Host::OnMouseWheel(HWND hwnd, WPARAM wp, LPARAM lp) {
    if (GET_KEYSTATE_WPARAM(wp) & MK_CONTROL) return DefWindowProcW(hwnd, WM_MOUSEWHEEL, wp, lp);
    // Read at every turn: the user may change the setting while the control lives.
    UINT lines = 3;
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) lines = 3;
    const int32_t perNotch = lines == WHEEL_PAGESCROLL
                                 ? host::kWheelPageScroll
                                 : static_cast<int32_t>(std::min<UINT>(lines, INT_MAX));
    const int32_t delta = GET_WHEEL_DELTA_WPARAM(wp);
    Raise([&](host::ControlEvents& e) { e.MouseWheel(delta, perNotch); });
    return 0;
}

template <typename F>
void Win32Host::Raise(F&& handler) noexcept {
    if (!events_) return;
    try {
        handler(*events_);
    } catch (...) {
        ReportCaught();
    }
}

void Win32Host::ReportCaught() noexcept {
    try {
        callbacks_.ReportError(host::CaughtError());
    } catch (...) {
        // The sink itself failed: nothing more can be done without unwinding into the
        // window system.
    }
}

LRESULT CALLBACK Win32Host::ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Win32Host* host = HostOf(hwnd);
    if (!host) return DefWindowProcW(hwnd, msg, wp, lp);
    const host::OwnerHold hold(&host->callbacks_);
    switch (msg) {
        case WM_VSCROLL:
            if (reinterpret_cast<HWND>(lp) == host->vPosWindow_.Get()) {
                host->vPos->UserScroll(LOWORD(wp), HIWORD(wp));
                return 0;
            }
            break;
        case WM_ERASEBKGND: return 1;  // the children cover the whole client area
        case WM_MOUSEWHEEL: return host->OnMouseWheel(hwnd, wp, lp);
        case WM_SETFOCUS:
        case WM_KILLFOCUS: host->OnFocusMessage(hwnd, msg, reinterpret_cast<HWND>(wp)); break;
        case WM_NCDESTROY:
            // Destroyed from outside (the container's window went first), its children
            // before it: the run time keeps no handle of the three any more.
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            if (host->pctDisplayWindow_.Get()) SetWindowLongPtrW(host->pctDisplayWindow_.Get(), GWLP_USERDATA, 0);
            host->cue_.Detach();
            host->vPosWindow_.Forget();
            host->pctDisplayWindow_.Forget();
            host->controlWindow_.Forget();
            host->focused_ = false;
            break;
        default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool Win32Host::OwnsWindow(HWND w) const {
    return w && (w == controlWindow_.Get() || IsChild(controlWindow_.Get(), w));
}

void Win32Host::OnFocusMessage(HWND hwnd, UINT msg, HWND other) {
    const HWND display = pctDisplayWindow_.Get();
    if (msg == WM_SETFOCUS && hwnd != display) {
        // Given to the control window (a form host passing its site's focus on) or to
        // vPos (a click on it): the keys and the cue are the display's.
        if (display && IsWindowEnabled(display)) SetFocus(display);
        return;
    }
    // No EVENT_OBJECT_FOCUS of our own: the window system raises it for the display's
    // client object (the list) with every focus it gets; a second would be announced
    // twice.
    if (hwnd == display) cue_.SetFocused(msg == WM_SETFOCUS);
    // Told once the focus is on the display, and when it goes to a window not the
    // control's; moves among the three are not the container's business.
    const bool now = msg == WM_SETFOCUS || OwnsWindow(other);
    if (now == focused_) return;
    focused_ = now;
    try {
        callbacks_.FocusChanged(now);
    } catch (...) {
        ReportCaught();
    }
}

void Win32Host::TakeFocusByPress(HWND hwnd) {
    cue_.HideUntilKeyboard();
    if (GetFocus() != hwnd) SetFocus(hwnd);
}

LRESULT Win32Host::OnDisplayKey(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_KEYUP || msg == WM_SYSKEYUP) {
        if (wp != keyTaken_ || wp == 0) return DefWindowProcW(hwnd, msg, wp, lp);
        keyTaken_ = 0;
        return 0;
    }
    // The keyboard is in use: focus cues show from now on, on the display even after a
    // click had hidden its cue, and on the whole form as after dialog navigation. The
    // form's window is asked directly: its DefWindowProc hands the change down to every
    // window of it, which is where the request would climb to anyway.
    if (cue_.KeyboardUsed() || (SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
        const HWND form = GetAncestor(hwnd, GA_ROOT);
        SendMessageW(form ? form : hwnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    }
    keyTaken_ = 0;
    if (wp == 0 || wp > 0xFF) return DefWindowProcW(hwnd, msg, wp, lp);
    const auto key = static_cast<int16_t>(wp);
    const int16_t shift = KeyShift(msg, lp);
    // Set before the control acts: its key-up may come inside the key's own handling
    // (the About dialog's modal loop dispatches it).
    keyTaken_ = wp;
    bool taken = false;
    Raise([&](host::ControlEvents& e) {
        taken = true;  // a handler that failed had taken the key
        taken = e.KeyDown(key, shift);
    });
    if (taken) return 0;
    keyTaken_ = 0;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK Win32Host::VPosProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Win32Host* host = HostOf(hwnd);
    if (!host) {
        // Not reached while the procedure is replaced (the host puts the class's own
        // back before it goes); should it be, the class's procedure answers.
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        if (GetClassInfoExW(nullptr, L"SCROLLBAR", &wc)) return CallWindowProcW(wc.lpfnWndProc, hwnd, msg, wp, lp);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    // A position the model holds back for its timer is the control's before it answers,
    // paints or lets the user take the thumb.
    if (host->vPos) host->vPos->CatchUp();
    if (msg == WM_MOUSEWHEEL) {
        const host::OwnerHold hold(&host->callbacks_);
        return host->OnMouseWheel(hwnd, wp, lp);
    }
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) {
        {
            const host::OwnerHold hold(&host->callbacks_);
            host->OnFocusMessage(hwnd, msg, reinterpret_cast<HWND>(wp));
        }
        // The focus is passed on, not kept: the class's own handling would start its
        // focus caret.
        if (msg == WM_SETFOCUS) return 0;
    }
    return CallWindowProcW(host->vPosClassProc_, hwnd, msg, wp, lp);
}

LRESULT CALLBACK Win32Host::PctDisplayProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (Win32Host* host = HostOf(hwnd)) {
        // The result is taken before the hold ends, which may destroy the host.
        const host::OwnerHold hold(&host->callbacks_);
        return host->OnDisplayMessage(hwnd, msg, wp, lp);
    }
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT Win32Host::OnDisplayMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Positions in twips, single precision; negative or beyond the size while captured.
    float x = scale_.TwipsX(GET_X_LPARAM(lp));
    float y = scale_.TwipsY(GET_Y_LPARAM(lp));
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            if (events_)
                Raise([](host::ControlEvents& e) { e.DisplayPaint(); });
            else
                try {
                    cue_.Lift();
                    pctDisplay->Cls();
                    cue_.Put();
                } catch (...) {  // a back colour that names no colour: left unpainted
                    cue_.Put();
                }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;  // Paint draws every pixel
        case WM_MOUSEWHEEL: return OnMouseWheel(hwnd, wp, lp);
        case WM_GETOBJECT: return OnGetObject(hwnd, wp, lp);
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            OnFocusMessage(hwnd, msg, reinterpret_cast<HWND>(wp));
            return DefWindowProcW(hwnd, msg, wp, lp);
        // The arrow keys are the control's; Tab, Enter and Escape stay the dialog's.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP: return OnDisplayKey(hwnd, msg, wp, lp);
        case WM_UPDATEUISTATE: {
            const LRESULT result = DefWindowProcW(hwnd, msg, wp, lp);
            cue_.UiStateChanged(wp);
            return result;
        }
        case WM_NCDESTROY:
            // The window goes before the host (a container destroyed its parent): what
            // clients hold of it is cut off with it.
            if (accessibility_) accessibility_->WindowGone();
            return DefWindowProcW(hwnd, msg, wp, lp);
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            if (msg == WM_LBUTTONDOWN) {
                TakeFocusByPress(hwnd);
                // The container may have let go of the windows meanwhile.
                if (pctDisplayWindow_.Get() != hwnd) return 0;
            }
            // Moves and the release keep coming here until the last button is up, also
            // from outside the window.
            SetCapture(hwnd);
            const int16_t button = ButtonOf(msg), shift = ShiftOf(wp);
            Raise([&](host::ControlEvents& e) { e.DisplayMouseDown(button, shift, x, y); });
            return 0;
        }
        case WM_MOUSEMOVE: {
            const int16_t button = ButtonsHeld(wp), shift = ShiftOf(wp);
            Raise([&](host::ControlEvents& e) { e.DisplayMouseMove(button, shift, x, y); });
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            const int16_t button = ButtonOf(msg), shift = ShiftOf(wp);
            Raise([&](host::ControlEvents& e) { e.DisplayMouseUp(button, shift, x, y); });
            if (ButtonsHeld(wp) == 0 && GetCapture() == hwnd) ReleaseCapture();
            return 0;
        }
        default:
            // The announcements' timer, and calls of the UI Automation provider from
            // other threads.
            if (accessibility_->OnMessage(msg, wp, lp)) return 0;
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

void UnregisterWindowClasses(HINSTANCE module) {
    UnregisterClassW(kControlClass, module);
    UnregisterClassW(kDisplayClass, module);
    UnregisterFormClasses(module);
}

}  // namespace ambrel::win32
