// The soak on the Windows run time, run under Wine: ambrel_win32_soak [lines] [seed].
// The control sits on a real form window; mouse, scroll and resize go through real
// window messages. Object counts: Wine does not implement GetGuiResources, so GDI
// objects are counted in the process's GDI handle table (the one the PEB points to,
// stock objects included) and USER objects as the windows of this thread; the heap is
// the C run time's.
#include <windows.h>
#include <psapi.h>
#include <winternl.h>

#include <cstdio>
#include <malloc.h>
#include <cstdlib>

#include "support/AmbrelBoxProbe.h"
#include "soak/SoakLoop.h"
#include "support/win32/Win32Rig.h"

namespace ambrel::soak {
namespace {

// One slot of the GDI handle table as Wine lays it out (64-bit fields on both targets).
struct GdiHandleEntry {
    uint64_t object;
    uint16_t processId, count, unique;
    uint8_t type, flags;
    uint64_t userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24);

int64_t GdiObjects() {
    if (const DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return n;
    using QueryFn = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, void*, ULONG, ULONG*);
    static const auto query = reinterpret_cast<QueryFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION info{};
    if (!query || query(GetCurrentProcess(), ProcessBasicInformation, &info, sizeof info, nullptr) != 0)
        return -1;
    const auto* pebBase = reinterpret_cast<const uint8_t*>(info.PebBaseAddress);
    const auto* table = *reinterpret_cast<const GdiHandleEntry* const*>(
        pebBase + (sizeof(void*) == 8 ? 0xF8 : 0x94));  // GdiSharedHandleTable
    if (!table) return -1;
    int64_t live = 0;
    for (int i = 0; i < 0x10000; ++i)
        if (table[i].type != 0) ++live;
    return live;
}

BOOL CALLBACK CountWindow(HWND hwnd, LPARAM count) {
    ++*reinterpret_cast<int64_t*>(count);
    EnumChildWindows(hwnd, CountWindow, count);
    return TRUE;
}

int64_t UserObjects() {
    if (const DWORD n = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)) return n;
    int64_t count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Bytes in busy blocks of the C run time's heap, where the control's strings, lists and
// records live, walked under the run time's own lock. (Walking every heap of the process
// with HeapWalk crashes under Wine now and then: other threads of Wine's own use some.)
int64_t HeapBytes() {
    _HEAPINFO info{};
    int64_t busy = 0;
    int status;
    while ((status = _heapwalk(&info)) == _HEAPOK)
        if (info._useflag == _USEDENTRY) busy += static_cast<int64_t>(info._size);
    return status == _HEAPEND ? busy : -1;
}

int64_t ResidentBytes() {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc)) return -1;
    return static_cast<int64_t>(pmc.WorkingSetSize);
}

class Win32Driver {
public:
    Win32Driver() : rig_(200, 150) {}

    AmbrelBox& Box() { return *rig_.box; }
    clsLines& Lines() { return AmbrelBoxProbe::HistoryOf(*rig_.box).Lines(); }
    int32_t PendingCount() { return AmbrelBoxProbe::HistoryOf(*rig_.box).Pending().Count(); }
    void Resize(int w, int h) {
        rig_.host.SetBounds(RECT{0, 0, w, h});
        test::Pump();
    }
    void Press(int x, int y) { rig_.Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON); }
    void Move(int x, int y) { rig_.Mouse(WM_MOUSEMOVE, x, y, MK_LBUTTON); }
    void Release(int x, int y) {
        rig_.Mouse(WM_LBUTTONUP, x, y, 0);
        test::Pump();
    }
    void Scroll(int32_t v) {
        SendMessageW(rig_.host.Window(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, v > 0 ? v - 1 : 0),
                     reinterpret_cast<LPARAM>(rig_.host.VPosWindow()));
    }
    // A real font: the size follows the row height asked for.
    void SetFontMetrics(int /*charPx*/, int rowPx) {
        rig_.box->Font()->PutProperty(host::kFontSize, host::Variant::R8(rowPx * 0.6));
    }
    size_t ErrorCount() { return rig_.callbacks.errors.size(); }
    Sample Measure() {
        test::Pump();
        // The buffer's text engine makes a fallback face the first time a row needs it and
        // keeps it until the font changes: a bounded set, which the random lines fill
        // bit by bit after each font change. A character no face has makes every one of
        // them, so each sample counts the whole set.
        if (host::TextShaper* engine = rig_.host.Buffer().Shaper()) engine->LayoutRow(u"\uE000");
        // The rig keeps every raised text and notification; the soak reads none.
        rig_.callbacks.selected.clear();
        rig_.callbacks.selected.shrink_to_fit();
        rig_.callbacks.propertyChanges.clear();
        rig_.callbacks.propertyChanges.shrink_to_fit();
        Sample s;
        s.heapBytes = HeapBytes();
        s.residentBytes = ResidentBytes();
        s.gdiObjects = GdiObjects();
        s.userObjects = UserObjects();
        return s;
    }

private:
    test::Win32Rig rig_;
};

}  // namespace
}  // namespace ambrel::soak

int main(int argc, char** argv) {
    return ambrel::soak::RunSoakMain<ambrel::soak::Win32Driver>(argc, argv, "soak on the Windows run time");
}
