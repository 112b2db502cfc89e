/*
 * Forwards the control's drawing and region calls to GDI, casting the host's handles back to HDC
 * and HRGN. Creating and deleting a region also reports to the GDI object count, so both belong
 * here.
 */
#include "host/win32/Win32Gdi.h"

#include <windows.h>

#include "host/win32/GdiObjects.h"

namespace ambrel::win32 {

namespace {
HDC Dc(host::DcHandle h) { return reinterpret_cast<HDC>(h); }
HRGN Rgn(host::RegionHandle h) { return reinterpret_cast<HRGN>(h); }
}  // namespace

// The leading :: reaches the GDI function; without it the name would find this member.
void Win32Gdi::BitBlt(host::DcHandle dest, int32_t x, int32_t y, int32_t width,
                      int32_t height, host::DcHandle src, int32_t srcX, int32_t srcY,
                      uint32_t rop) {
    ::BitBlt(Dc(dest), x, y, width, height, Dc(src), srcX, srcY, rop);
}

host::RegionHandle Win32Gdi::CreateRectRgn(int32_t left, int32_t top, int32_t right,
                                           int32_t bottom) {
    HRGN r = ::CreateRectRgn(left, top, right, bottom);
    CountGdiObjectCreated(r);
    return reinterpret_cast<host::RegionHandle>(r);
}

// dest must already exist: GDI replaces its shape and makes no new handle, so nothing is counted.
int32_t Win32Gdi::CombineRgn(host::RegionHandle dest, host::RegionHandle src1,
                             host::RegionHandle src2, int32_t mode) {
    return ::CombineRgn(Rgn(dest), Rgn(src1), Rgn(src2), mode);
}

bool Win32Gdi::InvertRgn(host::DcHandle dc, host::RegionHandle rgn) {
    return ::InvertRgn(Dc(dc), Rgn(rgn)) != FALSE;
}

bool Win32Gdi::DeleteObject(host::RegionHandle rgn) {
    const BOOL deleted = ::DeleteObject(reinterpret_cast<HGDIOBJ>(rgn));
    CountGdiObjectDeleted(deleted);
    return deleted != FALSE;
}

// In pixels, not twips.
int32_t Win32Gdi::CxVScroll() { return GetSystemMetrics(SM_CXVSCROLL); }

}  // namespace ambrel::win32
