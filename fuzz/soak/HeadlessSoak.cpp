// The soak on the headless run time: ambrel_soak [lines] [seed] [long lines] [long
// history], the long history by default ten million lines through a million. Built with the rest
// of the native tree; ./ambrel soak runs it from the ASan build, where the live heap
// is the sanitizer's count of allocated bytes.
#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "support/AmbrelBoxProbe.h"
#include "host/headless/HeadlessHost.h"
#include "soak/SoakLoop.h"

#if defined(__SANITIZE_ADDRESS__)
#define AMBREL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AMBREL_ASAN 1
#endif
#endif
#ifdef AMBREL_ASAN
// The sanitizer run time's count of live allocated bytes (its allocator interface; not
// every compiler installs the header that declares it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ambrel::soak {
namespace {

int64_t HeapBytes() {
#ifdef AMBREL_ASAN
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    return static_cast<int64_t>(m.uordblks + m.hblkhd);
#endif
}

int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

class HeadlessDriver {
public:
    static constexpr float kTwipsPerPixel = 15;

    HeadlessDriver() : host_(Options()) {
        SetFontMetrics(7, 16);
        box_ = std::make_unique<AmbrelBox>(host_);
    }

    AmbrelBox& Box() { return *box_; }
    clsLines& Lines() { return AmbrelBoxProbe::HistoryOf(*box_).Lines(); }
    int32_t PendingCount() { return AmbrelBoxProbe::HistoryOf(*box_).Pending().Count(); }
    void Resize(int w, int h) { host_.DeliverResize(w * kTwipsPerPixel, h * kTwipsPerPixel); }
    void Press(int x, int y) { host_.DeliverMouseDown(1, 0, x * kTwipsPerPixel, y * kTwipsPerPixel); }
    void Move(int x, int y) { host_.DeliverMouseMove(1, 0, x * kTwipsPerPixel, y * kTwipsPerPixel); }
    void Release(int x, int y) { host_.DeliverMouseUp(1, 0, x * kTwipsPerPixel, y * kTwipsPerPixel); }
    void Scroll(int32_t v) { host_.UserScrollTo(v); }
    void SetFontMetrics(int charPx, int rowPx) {
        std::array<float, 256> w;
        for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<float>(charPx + static_cast<int>(i % 5));
        host_.SetFontMetrics(w, static_cast<float>(rowPx));
    }
    size_t ErrorCount() { return host_.Errors().size(); }
    Sample Measure() {
        // The run time keeps every raised text and notification for tests to read; the
        // soak reads none, so they go before the heap is counted.
        host_.SelectedTexts().clear();
        host_.SelectedTexts().shrink_to_fit();
        host_.PropertyChanges().clear();
        host_.PropertyChanges().shrink_to_fit();
        Sample s;
        s.heapBytes = HeapBytes();
        s.residentBytes = ResidentBytes();
        s.gdiObjects = host_.Gdi().LiveRegionCount();
        return s;
    }

private:
    static headless::HeadlessOptions Options() {
        headless::HeadlessOptions o;
        o.twipsPerPixelX = o.twipsPerPixelY = kTwipsPerPixel;
        return o;
    }

    headless::HeadlessHost host_;
    std::unique_ptr<AmbrelBox> box_;
};

}  // namespace
}  // namespace ambrel::soak

int main(int argc, char** argv) {
    return ambrel::soak::RunSoakMain<ambrel::soak::HeadlessDriver>(argc, argv, "soak", 10000000);
}
