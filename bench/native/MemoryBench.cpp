// Memory held per line of history: a control on the headless run time takes 32,767
// lines of 80 characters (each drawn, and so wrapped, as it arrives) and the program
// prints, as CSV rows "metric,value", what that cost:
//   heap      bytes the C library's allocator hands out, before and after (mallinfo2)
//   resident  the process's resident set, before and after (/proc/self/statm)
//   held      the line store's own accounting (clsLines::HeldBytes)
// each also per line and as a multiple of the raw text (80 UTF-16 code units, 160
// bytes, the string as the host passes it).
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "LogText.h"
#include "control/AmbrelBox.h"
#include "control/AmbrelBoxProbe.h"
#include "host/headless/HeadlessHost.h"
#include "store/clsLines.h"

namespace {

constexpr int32_t kLines = 32767;
constexpr size_t kChars = 80;

size_t HeapBytes() { return mallinfo2().uordblks; }

size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t total = 0, resident = 0;
    statm >> total >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

void Row(const char* metric, double value) { std::printf("%s,%.1f\n", metric, value); }

}  // namespace

int main() {
    using namespace ambrel;
    headless::HeadlessHost host;
    auto box = std::make_unique<AmbrelBox>(host);
    host.DeliverResize(host.ScaleWidth(), host.ScaleHeight());
    int32_t n = kLines;
    box->SetNumLines(n);
    // One line through first, so the control's scratch buffers are already grown.
    box->AddLine(bench::LogLine(0, kChars));
    box->Clear();

    const size_t heapBefore = HeapBytes();
    const size_t residentBefore = ResidentBytes();
    for (int32_t i = 0; i < kLines; ++i) box->AddLine(bench::LogLine(static_cast<uint32_t>(i), kChars));
    const size_t heapAfter = HeapBytes();
    const size_t residentAfter = ResidentBytes();
    const size_t held = AmbrelBoxProbe::Lines(*box).HeldBytes();
    if (!host.Errors().empty() || AmbrelBoxProbe::Lines(*box).Count() != kLines) {
        std::fprintf(stderr, "the control did not take %d lines\n", kLines);
        return 1;
    }

    const double raw = kChars * sizeof(char16_t);
    const double heapPerLine = static_cast<double>(heapAfter - heapBefore) / kLines;
    const double residentPerLine =
        (static_cast<double>(residentAfter) - static_cast<double>(residentBefore)) / kLines;
    const double heldPerLine = static_cast<double>(held) / kLines;
    std::printf("metric,value\n");
    Row("lines", kLines);
    Row("chars_per_line", kChars);
    Row("raw_bytes_per_line", raw);
    Row("heap_before", static_cast<double>(heapBefore));
    Row("heap_after", static_cast<double>(heapAfter));
    Row("resident_before", static_cast<double>(residentBefore));
    Row("resident_after", static_cast<double>(residentAfter));
    Row("heap_bytes_per_line", heapPerLine);
    Row("resident_bytes_per_line", residentPerLine);
    Row("held_bytes_per_line", heldPerLine);
    Row("heap_per_raw", heapPerLine / raw);
    Row("resident_per_raw", residentPerLine / raw);
    Row("held_per_raw", heldPerLine / raw);
    return 0;
}
