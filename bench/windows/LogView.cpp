#include "LogViews.h"

namespace ambrel::bench {
namespace {

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The frame is only a place on the screen; its children paint themselves.
    if (msg == WM_ERASEBKGND) return 1;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

const wchar_t* FrameClass() {
    static const wchar_t* const name = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = FrameProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"AmbrelBenchFrame";
        RegisterClassW(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

// Paints nothing itself: what a log copies to it is its picture.
LRESULT CALLBACK OwnDcChildProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

const wchar_t* OwnDcChildClass() {
    static const wchar_t* const name = [] {
        WNDCLASSW wc{};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = OwnDcChildProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"AmbrelBenchOwnDc";
        RegisterClassW(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

LogView::LogView(const ViewSpec& view, int limit) : view_(view), limit_(limit) {
    // A borderless popup at the screen's origin: its client area is exactly the view.
    // Frames start hidden; the bench shows the one it measures.
    frame_ = CreateWindowExW(WS_EX_TOOLWINDOW, FrameClass(), L"", WS_POPUP | WS_CLIPCHILDREN,
                             0, 0, view.widthPx, view.heightPx, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
}

void LogView::ResizeFrame(int widthPx, int heightPx) {
    SetWindowPos(frame_, nullptr, 0, 0, widthPx, heightPx, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LogView::~LogView() {
    if (frame_) DestroyWindow(frame_);
}

HFONT BenchFont() {
    // MS Sans Serif 8.25 points: the standard font's defaults.
    static const HFONT font = [] {
        HDC screen = GetDC(nullptr);
        const int height = -MulDiv(825, GetDeviceCaps(screen, LOGPIXELSY), 7200);
        ReleaseDC(nullptr, screen);
        return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    }();
    return font;
}

}  // namespace ambrel::bench
