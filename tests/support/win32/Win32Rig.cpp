/*
 * Sites the control on a real popup window and reads back what it drew. The rig builds the form,
 * the host and the control in that order, then gives the host its parent, bounds and visibility
 * and pumps, so the first paint is over before a test looks. Mouse input is sent straight to the
 * display window, while posted messages and timers need a pump before their effect can be read.
 */
#include "support/win32/Win32Rig.h"

#include <gtest/gtest.h>
#include <olectl.h>

namespace ambrel::test {

namespace {
constexpr wchar_t kFormClass[] = L"AmbrelBoxTestForm";

HINSTANCE Module() { return GetModuleHandleW(nullptr); }
}  // namespace

FormWindow::FormWindow(int clientWidth, int clientHeight) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // The class outlives each form, so only the first form in the process registers it; a second
    // registration of the name would fail.
    if (!GetClassInfoExW(Module(), kFormClass, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = Module();
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kFormClass;
        RegisterClassExW(&wc);
    }
    hwnd_ = CreateWindowExW(0, kFormClass, L"form", WS_POPUP | WS_CLIPCHILDREN, 0, 0, clientWidth,
                            clientHeight, nullptr, nullptr, Module(), nullptr);
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
}

Pixels Pixels::Of(HDC dc, int width, int height) {
    Pixels p;
    p.width_ = width;
    p.height_ = height;
    p.data_.assign(static_cast<size_t>(width) * height, 0);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    // GDI may batch the copy, and the loop below reads the bitmap's memory directly, so the batch
    // has to be finished first.
    GdiFlush();
    const auto* src = static_cast<const uint32_t*>(bits);
    // The top byte carries no colour; clearing it lets pictures and colours be compared as whole
    // numbers.
    for (size_t i = 0; i < p.data_.size(); ++i) p.data_[i] = src[i] & 0x00FFFFFFu;
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(dib);
    return p;
}

Pixels Pixels::OfWindow(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    HDC dc = GetDC(hwnd);
    Pixels p = Of(dc, r.right, r.bottom);
    ReleaseDC(hwnd, dc);
    return p;
}

int Pixels::CountNot(uint32_t colour, const RECT& r) const {
    int n = 0;
    for (int y = std::max(0L, r.top); y < std::min<LONG>(height_, r.bottom); ++y)
        for (int x = std::max(0L, r.left); x < std::min<LONG>(width_, r.right); ++x)
            if (At(x, y) != colour) ++n;
    return n;
}

// A COLORREF keeps red in its low byte, so red and blue change places: 0x000000FF becomes
// 0x00FF0000.
uint32_t PixelColour(host::OleColor c) {
    COLORREF rgb = 0;
    OleTranslateColor(c, nullptr, &rgb);
    return (GetRValue(rgb) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb);
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void PumpPastThumbRepaint(const win32::Win32Host& host) {
    Pump();
    const ULONGLONG deadline = GetTickCount64() + 5000;
    while (host.ThumbRepaintDeferred() && GetTickCount64() < deadline) {
        // The 10 ms limit has the host asked again even when no message arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
}

Win32Rig::Win32Rig(int clientWidth, int clientHeight)
    : Win32Rig(clientWidth, clientHeight, win32::TwipScale::OfScreen()) {}

Win32Rig::Win32Rig(int clientWidth, int clientHeight, const win32::TwipScale& scale)
    : form(clientWidth, clientHeight), host(Module(), callbacks, scale) {
    box = std::make_unique<AmbrelBox>(host);
    host.SetParentWindow(form.Get());
    host.SetBounds(RECT{0, 0, clientWidth, clientHeight});
    host.Show(true);
    Pump();
}

// The control refers to the host, so it goes first. The host then leaves the form, which is
// destroyed after it because members go in reverse order.
Win32Rig::~Win32Rig() {
    box.reset();
    host.SetParentWindow(nullptr);
}

void Win32Rig::Mouse(UINT msg, int x, int y, WPARAM keys) {
    // Each coordinate is packed as a signed 16-bit half, so -5 travels as 0xFFFB and reads as -5
    // again.
    SendMessageW(Display(), msg, keys, MAKELPARAM(static_cast<int16_t>(x), static_cast<int16_t>(y)));
}

}  // namespace ambrel::test
