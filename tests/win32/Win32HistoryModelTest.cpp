// The model test on the Windows run time: the same random sequences and the same
// model, with the control on a real form window and the scroll bar a real SCROLLBAR
// control, driven through window messages. Fewer and shorter sequences than headless
// (every step draws with GDI under Wine); no flood past the scroll bar's range and no
// right or middle press (the About dialog's modal loop would wait for a user).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "reliability/HistoryModelRun.h"
#include "win32/Win32Rig.h"

namespace ambrel::test {
namespace {

class Win32Driver {
public:
    Win32Driver() : rig_(217, 100) { SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &savedLines_, 0); }
    ~Win32Driver() { SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, savedLines_, nullptr, 0); }
    Win32Driver(const Win32Driver&) = delete;
    Win32Driver& operator=(const Win32Driver&) = delete;

    AmbrelBox& Box() { return *rig_.box; }
    host::Host& Host() { return rig_.host; }
    void Resize(int w, int h) {
        rig_.host.SetBounds(RECT{0, 0, w, h});
        Pump();
    }
    void Paint() {
        RedrawWindow(rig_.Display(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
    }
    // The user moves the thumb to the position that shows value (within the range).
    void UserScroll(int16_t value) {
        const host::ScrollBar& vPos = rig_.host.VPos();
        const int low = std::min(vPos.Min(), vPos.Max()), high = std::max(vPos.Min(), vPos.Max());
        const int target = std::clamp<int>(value, low, high);
        SendMessageW(rig_.host.Window(), WM_VSCROLL,
                     MAKEWPARAM(SB_THUMBPOSITION, std::abs(target - vPos.Min())),
                     reinterpret_cast<LPARAM>(rig_.host.ScrollBarWindow()));
    }
    // The system's setting, then a real wheel message, by turns at the display and at
    // the scroll bar.
    void Wheel(int32_t delta, int32_t perNotch) {
        const UINT lines = perNotch < 0 ? WHEEL_PAGESCROLL : static_cast<UINT>(perNotch);
        SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, lines, nullptr, 0);
        const HWND to = ++turns_ % 2 ? rig_.host.ScrollBarWindow() : rig_.Display();
        SendMessageW(to, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<int16_t>(delta))), 0);
    }
    void MouseDown(int16_t, float x, float y) { rig_.Mouse(WM_LBUTTONDOWN, Px(x), Px(y), MK_LBUTTON); }
    void MouseMove(int16_t, float x, float y) { rig_.Mouse(WM_MOUSEMOVE, Px(x), Px(y), MK_LBUTTON); }
    void MouseUp(int16_t, float x, float y) {
        rig_.Mouse(WM_LBUTTONUP, Px(x), Px(y), 0);
        Pump();
    }
    // The font put brings a real font; its metrics are the system's.
    void SetFontMetrics(int, int) {}
    int TakeEventError() {
        auto& errors = rig_.callbacks.errors;
        const int e = errors.empty() ? 0 : static_cast<int>(errors.front().Number());
        errors.clear();
        return e;
    }
    size_t ShownForms() { return 0; }
    void OnStringSelected(std::function<void()> f) {
        rig_.callbacks.onSelected = [f = std::move(f)](std::u16string&) { f(); };
    }

private:
    static int Px(float v) { return static_cast<int>(v); }
    Win32Rig rig_;
    UINT savedLines_ = 3;
    int turns_ = 0;
};

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// AMBREL_WIN32_MODEL_SEQUENCES, _STEPS and _SEED, as for the headless model test.
TEST(Win32HistoryModel, RandomSequencesAgreeWithTheModelAndLoseNoLine) {
    const int sequences = EnvInt("AMBREL_WIN32_MODEL_SEQUENCES", 100);
    const int steps = EnvInt("AMBREL_WIN32_MODEL_STEPS", 50);
    const uint32_t seed = static_cast<uint32_t>(EnvInt("AMBREL_WIN32_MODEL_SEED", 1));
    int64_t stepsRun = 0;
    const std::string failure =
        model::RunSequences<Win32Driver>(seed, sequences, steps, false, false, stepsRun);
    EXPECT_EQ(failure, "");
    std::printf("model test on the Windows run time: %d sequences, %lld steps\n", sequences,
                static_cast<long long>(stepsRun));
}

}  // namespace
}  // namespace ambrel::test
