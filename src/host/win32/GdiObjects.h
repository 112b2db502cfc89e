// Owners of the window system's objects the Windows run time creates: GDI objects, memory
// device contexts, windows. Each owner counts the objects of its kind that are alive, so
// a test can prove that a thousand controls or drags leave nothing behind even where the
// system's own counters (GetGuiResources) report nothing.
#pragma once
#include <windows.h>

#include <atomic>
#include <utility>

namespace ambrel::win32 {

struct LiveCounts {
    long gdiObjects = 0;  // bitmaps, brushes, regions, pens
    long memoryDcs = 0;
    long windows = 0;
    long fonts = 0;  // standard font objects held (each GDI font belongs to its object)
};
// Objects alive now that were made through the run time (its own and the control's
// regions).
LiveCounts CurrentLiveCounts();

namespace detail {
extern std::atomic<long> liveGdiObjects, liveMemoryDcs, liveWindows, liveFonts;
}

// Counts a GDI object that the run time hands out and takes back by handle (the
// control's regions): call when created and when deleted.
inline void CountGdiObjectCreated(HGDIOBJ h) {
    if (h) ++detail::liveGdiObjects;
}
inline void CountGdiObjectDeleted(BOOL deleted) {
    if (deleted) --detail::liveGdiObjects;
}

template <typename H>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(H h) : h_(h) { CountGdiObjectCreated(h_); }
    GdiObject(GdiObject&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    GdiObject& operator=(GdiObject&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    ~GdiObject() { Reset(); }
    // The object must not be selected into a device context any more.
    void Reset() {
        if (H h = std::exchange(h_, nullptr)) CountGdiObjectDeleted(::DeleteObject(h));
    }
    H Get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }

private:
    H h_ = nullptr;
};

// A memory device context compatible with the screen.
class MemoryDc {
public:
    MemoryDc();
    MemoryDc(MemoryDc&&) = delete;
    ~MemoryDc();
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

// Selects an object into a device context for one scope and selects the previous one back.
class SelectScope {
public:
    SelectScope(HDC dc, HGDIOBJ obj) : dc_(dc), old_(obj ? ::SelectObject(dc, obj) : nullptr) {}
    SelectScope(const SelectScope&) = delete;
    ~SelectScope() {
        if (old_) ::SelectObject(dc_, old_);
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A window the run time created; destroyed with its children by the owner.
class WindowOwner {
public:
    WindowOwner() = default;
    explicit WindowOwner(HWND h) : h_(h) {
        if (h_) ++detail::liveWindows;
    }
    WindowOwner(WindowOwner&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    WindowOwner& operator=(WindowOwner&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    ~WindowOwner() { Reset(); }
    // A window that went already (its parent was destroyed first, as a container may
    // do) is only forgotten.
    void Reset() {
        if (HWND h = std::exchange(h_, nullptr)) {
            if (::IsWindow(h)) ::DestroyWindow(h);
            --detail::liveWindows;
        }
    }
    // The window was destroyed by someone else (with its parent): forgotten, so that a
    // later window given the same handle is never destroyed in its place.
    void Forget() {
        if (std::exchange(h_, nullptr)) --detail::liveWindows;
    }
    HWND Get() const { return h_; }

private:
    HWND h_ = nullptr;
};

}  // namespace ambrel::win32
