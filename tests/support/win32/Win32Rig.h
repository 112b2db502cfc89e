// The control on the Windows run time, sited on a real top-level window of its own on
// the (private) X display, and readers of its real pixels.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "control/AmbrelBox.h"
#include "support/AmbrelBoxProbe.h"
#include "host/win32/Win32Host.h"

namespace ambrel::test {

// A window's caption, up to 63 characters.
inline std::wstring Caption(HWND window) {
    wchar_t caption[64] = {};
    GetWindowTextW(window, caption, 64);
    return caption;
}

// Callbacks that record what the control raised.
struct RecordingCallbacks final : win32::HostCallbacks {
    void PropertyChanged(const std::u16string& name) override { propertyChanges.push_back(name); }
    void StringSelected(std::u16string& text) override {
        selected.push_back(text);
        if (onSelected) onSelected(text);
    }
    int16_t AmbientUserMode() override { return userMode; }
    void ReportError(const host::RuntimeError& e) override { errors.push_back(e); }

    std::vector<std::u16string> propertyChanges;
    std::vector<std::u16string> selected;
    std::vector<host::RuntimeError> errors;
    std::function<void(std::u16string&)> onSelected;
    int16_t userMode = -1;
};

// Stands between the run time and the control: counts the events and passes them on.
struct CountingEvents final : host::ControlEvents {
    explicit CountingEvents(host::ControlEvents& to) : to(to) {}
    void Resize() override { ++resizes; to.Resize(); }
    void DisplayPaint() override { ++paints; to.DisplayPaint(); }
    void DisplayMouseDown(int16_t b, int16_t s, float& x, float& y) override { to.DisplayMouseDown(b, s, x, y); }
    void DisplayMouseMove(int16_t b, int16_t s, float& x, float& y) override { to.DisplayMouseMove(b, s, x, y); }
    void DisplayMouseUp(int16_t b, int16_t s, float& x, float& y) override { to.DisplayMouseUp(b, s, x, y); }
    void VPosChange() override { ++changes; to.VPosChange(); }
    void MouseWheel(int32_t d, int32_t n) override { ++wheels; to.MouseWheel(d, n); }
    bool KeyDown(int16_t k, int16_t s) override { ++keys; return to.KeyDown(k, s); }
    host::ControlEvents& to;
    int resizes = 0, paints = 0, changes = 0, wheels = 0, keys = 0;
};

// A plain top-level window to site the control on.
class FormWindow {
public:
    FormWindow(int clientWidth, int clientHeight);
    ~FormWindow() { DestroyWindow(hwnd_); }
    HWND Get() const { return hwnd_; }

private:
    HWND hwnd_;
};

// 32-bit pixels (0x00RRGGBB) of a window's client area, read from its device context.
class Pixels {
public:
    static Pixels Of(HDC dc, int width, int height);
    static Pixels OfWindow(HWND hwnd);
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint32_t At(int x, int y) const { return data_[static_cast<size_t>(y) * width_ + x]; }
    // Pixels in the rectangle (clipped to the picture) that differ from colour.
    int CountNot(uint32_t colour, const RECT& r) const;
    int CountNot(uint32_t colour) const { return CountNot(colour, RECT{0, 0, width_, height_}); }
    bool operator==(const Pixels& o) const = default;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> data_;
};

// 0x00RRGGBB of an OLE colour, as Pixels reports it.
uint32_t PixelColour(host::OleColor c);

// Delivers every message waiting for this thread's windows.
void Pump();

// Delivers every message, and while the host's scroll bar has a thumb repaint waiting
// for its timer, waits for it (5 s at most): the bar then shows its Value.
void PumpPastThumbRepaint(const win32::Win32Host& host);

struct Win32Rig {
    // A control of clientWidth x clientHeight pixels at (0, 0) of a visible form.
    explicit Win32Rig(int clientWidth = 320, int clientHeight = 240);
    Win32Rig(int clientWidth, int clientHeight, const win32::TwipScale& scale);
    ~Win32Rig();

    HWND Display() const { return host.PctDisplayWindow(); }
    Pixels Screen() const { return Pixels::OfWindow(host.PctDisplayWindow()); }
    // Sends a mouse message to pctDisplay at a pixel position (any, also outside).
    void Mouse(UINT msg, int x, int y, WPARAM keys);

    RecordingCallbacks callbacks;
    FormWindow form;
    win32::Win32Host host;
    std::unique_ptr<AmbrelBox> box;
};

}  // namespace ambrel::test
