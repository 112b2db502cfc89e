/*
 * Builds a window from a form's layout and pumps messages until the form is unloaded.
 * ShowModalForm makes a FormDialog whose Run creates the dialog and its controls, disables the
 * thread's other windows, loops, and takes everything down again. Messages find the object through
 * the pointer in the window's user data; Handle turns button clicks, Enter and Esc into calls of
 * the form's own handler. A handler ends the show through Unload, which only sets a flag that the
 * loop tests. Layout entries, control ids and controlWindows_ share one index, so the layout must
 * stay unchanged while the form is up.
 */
#include "host/win32/ModalForm.h"

#include <olectl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "host/Caught.h"
#include "host/ScopeExit.h"
#include "host/win32/GdiObjects.h"
#include "host/win32/Win32Surface.h"

namespace ambrel::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"AmbrelBoxForm";
constexpr wchar_t kPictureClass[] = L"AmbrelBoxFormPicture";

// A Windows BMP file image: its header, colour table and pixel rows.
struct DibImage {
    // Both pointers lead into the file's bytes and own nothing: they hold only while that vector
    // lives unchanged. Null info means there is no image to draw.
    const BITMAPINFO* info = nullptr;
    const void* bits = nullptr;
};

// Finds the image inside the file without copying it. The result is empty when the file is shorter
// than its two headers (14 + 40 = 54 bytes), does not begin with the letters BM, or puts its
// pixels at or past its end.
DibImage ParseBmp(const std::vector<uint8_t>& file) {
    if (file.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return {};
    BITMAPFILEHEADER fh;
    std::memcpy(&fh, file.data(), sizeof fh);
    if (fh.bfType != 0x4D42 || fh.bfOffBits >= file.size()) return {};
    // The info header follows the file header directly, while bfOffBits counts from the start of
    // the file and so skips the colour table.
    return {reinterpret_cast<const BITMAPINFO*>(file.data() + sizeof fh),
            file.data() + fh.bfOffBits};
}

// One showing of one form. The form, its layout and the options are held by reference and must
// stay in place until Run returns; unloaded_ is never cleared, so an object serves for a single
// show.
class FormDialog final : public host::FormContext {
public:
    FormDialog(host::Form& form, const ModalFormOptions& options)
        : form_(form), layout_(form.Layout()), options_(options) {}

    void Run();

    void Unload() override {
        // The windows stay until the loop ends, so a handler can go on after calling this. The
        // empty message wakes GetMessageW, which could otherwise block with the flag unseen.
        unloaded_ = true;
        if (window_.Get()) PostMessageW(window_.Get(), WM_NULL, 0, 0);
    }
    // Dereferences the pointer, which is null by default: a form whose handlers ask for the shell
    // needs options.shell set.
    host::Shell& GetShell() override { return *options_.shell; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    void CreateControls();
    void Click(size_t index);
    void PaintLines(HDC dc);
    RECT PixelRect(const host::FormControl& c) const;
    int FindButton(bool isDefault) const;

    host::Form& form_;
    const host::FormLayout& layout_;
    const ModalFormOptions& options_;
    WindowOwner owner_;   // hidden, keeps the dialog out of the task bar
    WindowOwner window_;  // the dialog; its children go with it
    std::vector<HWND> controlWindows_;  // by layout index; null for lines
    bool unloaded_ = false;
};

// The picture box: its BMP drawn at its natural size inside the border; it takes the
// focus like any tab stop.
LRESULT CALLBACK PictureProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // Null until CreateControls stores the picture's address; a paint before that shows just
        // the background.
        auto* file = reinterpret_cast<const std::vector<uint8_t>*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        const DibImage dib = file ? ParseBmp(*file) : DibImage{};
        if (dib.info) {
            const LONG w = dib.info->bmiHeader.biWidth;
            // A top-down bitmap has a negative height: -32 means 32 rows. The header handed to
            // StretchDIBits keeps the sign, which tells it the row order.
            const LONG h = std::abs(dib.info->bmiHeader.biHeight);
            StretchDIBits(dc, 0, 0, w, h, 0, 0, w, h, dib.bits, dib.info, DIB_RGB_COLORS, SRCCOPY);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) SetFocus(hwnd);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Looks each class up before registering it, so later shows reuse what the first one registered.
void RegisterClasses(HINSTANCE module) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(module, kFormClass, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;  // replaced per window with the form's proc
        wc.hInstance = module;
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kFormClass;
        RegisterClassExW(&wc);
    }
    // The lookup above may have filled the structure with the other class, so it starts afresh,
    // with cbSize set again as the call requires.
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(module, kPictureClass, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = PictureProc;
        wc.hInstance = module;
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kPictureClass;
        RegisterClassExW(&wc);
    }
}

// wchar_t has 16 bits on Windows, so the code units are the same. The pointer belongs to s and
// ends with it.
const wchar_t* Wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// Position and size are rounded separately, so equal widths stay equal wherever the control lies.
// At 15 twips per pixel, left 100 and width 100 both give 7 and the right edge is 14, though 200
// twips alone would round to 13.
RECT FormDialog::PixelRect(const host::FormControl& c) const {
    const int left = options_.scale.PixelsX(c.left), top = options_.scale.PixelsY(c.top);
    return {left, top, left + options_.scale.PixelsX(c.width),
            top + options_.scale.PixelsY(c.height)};
}

// Index of the first button in layout order with the default role (true) or the cancel role
// (false), or -1 when there is none.
int FormDialog::FindButton(bool isDefault) const {
    for (size_t i = 0; i < layout_.controls.size(); ++i) {
        const auto& c = layout_.controls[i];
        if (c.kind == host::FormControlKind::CommandButton &&
            (isDefault ? c.isDefault : c.isCancel))
            return static_cast<int>(i);
    }
    return -1;
}

void FormDialog::CreateControls() {
    const auto& controls = layout_.controls;
    // Windows are created in tab order: the dialog manager tabs through them in that
    // (z-) order. Controls without a tab index follow in creation order.
    std::vector<size_t> order(controls.size());
    // Indices are sorted, not the controls, so each window keeps its layout index for its id and
    // its entry. Tab indices 2, -1, 0 give the creation order 2, 0, 1.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int32_t ta = controls[a].tabIndex < 0 ? INT32_MAX : controls[a].tabIndex;
        const int32_t tb = controls[b].tabIndex < 0 ? INT32_MAX : controls[b].tabIndex;
        return ta < tb;
    });
    controlWindows_.assign(controls.size(), nullptr);
    const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (const size_t i : order) {
        const auto& c = controls[i];
        const RECT r = PixelRect(c);
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD exStyle = 0;
        const wchar_t* cls = nullptr;
        switch (c.kind) {
            // Continues the loop, not just the switch, so a line's entry in controlWindows_ stays
            // null.
            case host::FormControlKind::Line: continue;  // painted by the form
            case host::FormControlKind::CommandButton:
                cls = L"BUTTON";
                style |= c.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
                break;
            case host::FormControlKind::Label:
                cls = L"STATIC";
                style |= SS_LEFT;
                break;
            case host::FormControlKind::PictureBox:
                cls = kPictureClass;
                exStyle |= WS_EX_CLIENTEDGE;
                break;
        }
        // A label is never a tab stop, but its tab index still decides its place in the creation
        // order.
        if (c.tabIndex >= 0 && c.kind != host::FormControlKind::Label) style |= WS_TABSTOP;
        HWND w = CreateWindowExW(exStyle, cls, Wide(c.caption), style, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, window_.Get(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(FormControlId(i))),
                                 options_.module, nullptr);
        // The address of the layout's own bytes, not a copy; PictureProc reads them at every
        // paint.
        if (c.kind == host::FormControlKind::PictureBox)
            SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&c.picture));
        SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        controlWindows_[i] = w;
    }
}

void FormDialog::PaintLines(HDC dc) {
    for (const auto& c : layout_.controls) {
        if (c.kind != host::FormControlKind::Line) continue;
        const COLORREF rgb = TranslateColor(c.color);
        const int x1 = options_.scale.PixelsX(c.left), y1 = options_.scale.PixelsY(c.top);
        // Here both ends are rounded, not the length, so lines that share an end point in twips
        // meet in the same pixel.
        const int x2 = options_.scale.PixelsX(c.left + c.width);
        const int y2 = options_.scale.PixelsY(c.top + c.height);
        // At least 1, since a width of 0 would make the band below empty. With w = 2, a horizontal
        // line at y 20 fills rows 20 and 21.
        const int w = std::max(1, c.lineWidth);
        if (y1 == y2 || x1 == x2) {
            // An axis-parallel line of width w covers w pixel rows (or columns) from its
            // coordinate downward (rightward): the etched pair of lines one pixel apart
            // then shows both colours.
            const RECT band = y1 == y2 ? RECT{std::min(x1, x2), y1, std::max(x1, x2), y1 + w}
                                       : RECT{x1, std::min(y1, y2), x1 + w, std::max(y1, y2)};
            GdiObject<HBRUSH> brush(CreateSolidBrush(rgb));
            FillRect(dc, &band, brush.Get());
        } else {
            GdiObject<HPEN> pen(CreatePen(c.insideSolid ? PS_INSIDEFRAME : PS_SOLID, w, rgb));
            // Declared after the pen, so its scope ends first: GDI does not delete a pen that is
            // still selected.
            SelectScope use(dc, pen.Get());
            MoveToEx(dc, x1, y1, nullptr);
            LineTo(dc, x2, y2);
        }
    }
}

// Called from the window procedure, so nothing may be thrown past it into the system's
// dispatching. After an error the form stays up unless the handler had already called Unload.
void FormDialog::Click(size_t index) {
    try {
        form_.Click(layout_.controls[index].name, *this);
    } catch (...) {
        if (options_.reportError) options_.reportError(host::CaughtError());
    }
}

// Without a stored pointer, messages get default handling; Run clears the pointer before it
// destroys the window.
LRESULT CALLBACK FormDialog::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<FormDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->Handle(msg, wp, lp);
}

LRESULT FormDialog::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    const HWND hwnd = window_.Get();
    switch (msg) {
        // The dialog manager asks this when Enter is pressed. With the focus on the button at
        // index 3 the answer is id 1003, which comes back as WM_COMMAND; 0 says there is no
        // default button.
        case DM_GETDEFID: {
            // Enter clicks the focused push button, else the form's default button.
            const HWND focus = GetFocus();
            for (size_t i = 0; i < controlWindows_.size(); ++i)
                if (controlWindows_[i] && controlWindows_[i] == focus &&
                    layout_.controls[i].kind == host::FormControlKind::CommandButton)
                    return MAKELRESULT(FormControlId(i), DC_HASDEFID);
            const int def = FindButton(true);
            return def < 0 ? 0 : MAKELRESULT(FormControlId(def), DC_HASDEFID);
        }
        case WM_COMMAND: {
            const int id = LOWORD(wp);
            // Id 1003 gives index 3. IDOK and IDCANCEL would give negative numbers and are
            // replaced by the button with that role, or by -1, which the range test refuses.
            int index = id - FormControlId(0);
            if (id == IDOK) index = FindButton(true);
            if (id == IDCANCEL) index = FindButton(false);  // Esc
            // Other notifications carry the same id, so a control's own message counts only when
            // it is BN_CLICKED.
            if (index >= 0 && static_cast<size_t>(index) < layout_.controls.size() &&
                (HIWORD(wp) == BN_CLICKED || id == IDOK || id == IDCANCEL) &&
                layout_.controls[index].kind == host::FormControlKind::CommandButton)
                Click(static_cast<size_t>(index));
            return 0;
        }
        case WM_CTLCOLORSTATIC: {
            const HWND child = reinterpret_cast<HWND>(lp);
            const HDC dc = reinterpret_cast<HDC>(wp);
            for (size_t i = 0; i < controlWindows_.size(); ++i) {
                COLORREF rgb = 0;
                if (controlWindows_[i] == child &&
                    SUCCEEDED(OleTranslateColor(layout_.controls[i].color, nullptr, &rgb)))
                    SetTextColor(dc, rgb);
            }
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            // A label's background is filled with this brush. It belongs to the system and is not
            // to be deleted.
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            try {
                PaintLines(dc);
            } catch (...) {  // a line colour that names no colour: the line is not drawn
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_CLOSE:  // the system menu, Alt+F4: the form is unloaded
            // Default handling would destroy the window at once; here that is left to Run, after
            // it has enabled the other windows.
            Unload();
            return 0;
        case WM_DESTROY:  // destroyed from outside: the modal show ends with it
            unloaded_ = true;
            return DefWindowProcW(hwnd, msg, wp, lp);
        default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

// Records only the windows it disables itself, so one that was already disabled stays so
// afterwards. Hidden windows are passed over, which spares the dialog and its owner as long as
// this runs before the dialog is shown.
BOOL CALLBACK DisableOthers(HWND w, LPARAM lp) {
    auto* disabled = reinterpret_cast<std::vector<HWND>*>(lp);
    if (IsWindowVisible(w) && IsWindowEnabled(w)) {
        EnableWindow(w, FALSE);
        disabled->push_back(w);
    }
    return TRUE;
}

void FormDialog::Run() {
    RegisterClasses(options_.module);
    const TwipScale& s = options_.scale;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;
    RECT frame{0, 0, s.PixelsX(layout_.clientWidth), s.PixelsY(layout_.clientHeight)};
    // Grows the client rectangle by the frame and title, so left and top turn negative. A client
    // 300 pixels wide with borders of 3 runs from -3 to 303: width 306.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int x = work.left + ((work.right - work.left) - width) / 2;
    const int y = work.top + ((work.bottom - work.top) - height) / 2;

    owner_ = WindowOwner(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                         nullptr, options_.module, nullptr));
    window_ = WindowOwner(CreateWindowExW(exStyle, kFormClass, Wide(layout_.caption), style, x,
                                          y, width, height, owner_.Get(), nullptr,
                                          options_.module, nullptr));
    const HWND hwnd = window_.Get();
    if (!hwnd) throw host::RuntimeError(host::ErrorNumber::OutOfMemory, "Cannot create the form");
    // The pointer goes in before the procedure that reads it, and both before the controls are
    // created, whose messages to the form then reach Handle.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormDialog::Proc));
    // Remove the size and the minimise/maximise entries from the system menu.
    if (HMENU menu = GetSystemMenu(hwnd, FALSE)) {
        for (UINT cmd : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE})
            DeleteMenu(menu, cmd, MF_BYCOMMAND);
    }
    CreateControls();

    // A press that opened the form may hold the mouse capture; the form takes input now.
    ReleaseCapture();
    // The thread's other windows take no input while the form is up; they are enabled
    // again before the form goes (so that activation returns to them), also when
    // something below throws.
    std::vector<HWND> disabled;
    // Emptying the list makes a second call harmless: Run calls this itself, and the scope exit
    // calls it again.
    const auto enableOthers = [&disabled]() noexcept {
        for (HWND w : disabled) EnableWindow(w, TRUE);
        disabled.clear();
    };
    const host::ScopeExit reenable(enableOthers);
    // Must come before ShowWindow: once visible, the dialog would be disabled with the others.
    EnumThreadWindows(GetCurrentThreadId(), DisableOthers, reinterpret_cast<LPARAM>(&disabled));
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    for (size_t i = 0; i < layout_.controls.size(); ++i)
        if (layout_.controls[i].name == layout_.initialFocus && controlWindows_[i])
            SetFocus(controlWindows_[i]);
    if (options_.onShown) options_.onShown(hwnd);

    MSG msg;
    while (!unloaded_) {
        // No window filter: the thread's other windows still get their paints and timers while the
        // form is up.
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {  // WM_QUIT: end the modal show and let the outer loop see it
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0) break;
        // Handles Tab, Enter and Esc for the dialog. What it takes it has dispatched itself, so
        // only the rest is dispatched here.
        if (!IsDialogMessageW(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    enableOthers();
    // From here on the dialog's messages get default handling and no longer reach this object.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    // The dialog goes before its owner, since destroying an owner destroys the windows it owns and
    // would leave window_ with a dead handle.
    window_.Reset();
    owner_.Reset();
}

}  // namespace

void ShowModalForm(host::Form& form, const ModalFormOptions& options) {
    FormDialog(form, options).Run();
}

// To be called once no form is shown, as a class with open windows cannot be unregistered. A class
// left behind would still point to PictureProc after the module is gone.
void UnregisterFormClasses(HINSTANCE module) noexcept {
    UnregisterClassW(kFormClass, module);
    UnregisterClassW(kPictureClass, module);
}

// The leading :: in the body picks the system's function; without it the call would name this
// method.
void SystemShell::ShellExecuteA(const std::string& operation, const std::string& file,
                                const std::string& parameters, const std::string& directory,
                                int32_t showCommand) {
    ::ShellExecuteA(nullptr, operation.c_str(), file.c_str(), parameters.c_str(),
                    directory.c_str(), showCommand);
}

}  // namespace ambrel::win32
