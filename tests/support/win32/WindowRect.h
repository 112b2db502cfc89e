// Where a window stands in another's client area, in pixels.
#pragma once
#include <windows.h>

namespace ambrel::test {

inline RECT WindowRectIn(HWND window, HWND parent) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace ambrel::test
