// Memory held per line of history, in two runs on the headless run time:
//   32,767 lines of 80 characters through AddLine (each drawn, and so wrapped, as it
//   arrives), and
//   1,000,000 lines of 80 characters put into the store and each wrapped as the drawing
//   pass wraps it (a million pushes drawn one by one would take minutes; what the store
//   holds afterwards is the same), then a NumLines put bringing the scroll bar in step.
// and a third: 32,767 lines through AddLine that show the same 80 characters in four
// colour runs (LogText.h's coloured log; its rows end in _coloured, and
// runs_per_line says how many runs each holds), and a fourth: 32,767 lines through
// AddLine of the log with one line in ten shaped (a Hebrew, Arabic or emoji word; its
// rows end in _shaped): what the layouts of shaped text add to what a line holds.
// The program prints, as CSV rows "metric,value", what that cost (the second run's rows
// end in _1m):
//   heap      bytes the C library's allocator hands out, before and after (mallinfo2)
//   resident  the process's resident set, before and after (/proc/self/statm)
//   held      the line store's own accounting (clsLines::HeldBytes)
// each also per line and as a multiple of the raw text (80 UTF-16 code units, 160
// bytes, the string as the host passes it), and the goal: 1.3 x the raw text plus 32
// bytes a line. After the second run it times a NumLines put from 1,000,000 to 10 and a
// Clear of 1,000,000 lines (each with its drawing pass), in seconds.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LogText.h"
#include "control/AmbrelBox.h"
#include "support/AmbrelBoxProbe.h"
#include "host/headless/HeadlessHost.h"
#include "store/clsLines.h"

namespace {

using namespace ambrel;

constexpr size_t kChars = 80;
constexpr double kRaw = kChars * sizeof(char16_t);

size_t HeapBytes() { return mallinfo2().uordblks; }

size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t total = 0, resident = 0;
    statm >> total >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

void Row(const std::string& metric, double value) { std::printf("%s,%.1f\n", metric.c_str(), value); }
void RowSeconds(const std::string& metric, double value) { std::printf("%s,%.4f\n", metric.c_str(), value); }

struct Control {
    Control() {
        box = std::make_unique<AmbrelBox>(host);
        host.DeliverResize(host.ScaleWidth(), host.ScaleHeight());
        // One line through first, so the control's scratch buffers are already grown.
        box->AddLine(bench::LogLine(0, kChars));
        box->Clear();
    }
    clsLines& Lines() { return AmbrelBoxProbe::HistoryOf(*box).Lines(); }
    headless::HeadlessHost host;
    std::unique_ptr<AmbrelBox> box;
};

// Fills the control with `lines` lines and prints the rows of what they hold. False when
// the control did not take them.
bool Measure(Control& c, int32_t lines, bool throughAddLine, const std::string& suffix,
             int64_t log = 0) {
    int32_t limit = lines;
    c.box->SetNumLines(limit);
    const size_t heapBefore = HeapBytes();
    const size_t residentBefore = ResidentBytes();
    if (throughAddLine) {
        for (int32_t i = 0; i < lines; ++i)
            c.box->AddLine(bench::LogLineOf(log, static_cast<uint32_t>(i), kChars));
    } else {
        clsLines& store = c.Lines();
        for (int32_t i = 0; i < lines; ++i) {
            clsLine& line = store.Add(bench::LogLine(static_cast<uint32_t>(i), kChars));
            AmbrelBoxProbe::PictureOf(*c.box).WrapLine(line);
        }
        AmbrelBoxProbe::HistoryOf(*c.box).PushLine(std::u16string(), false);
    }
    const size_t heapAfter = HeapBytes();
    const size_t residentAfter = ResidentBytes();
    const size_t held = c.Lines().HeldBytes();
    if (!c.host.Errors().empty() || c.Lines().Count() != lines) {
        std::fprintf(stderr, "the control did not take %d lines\n", lines);
        return false;
    }
    const double heapPerLine = static_cast<double>(heapAfter - heapBefore) / lines;
    const double residentPerLine =
        (static_cast<double>(residentAfter) - static_cast<double>(residentBefore)) / lines;
    const double heldPerLine = static_cast<double>(held) / lines;
    Row("lines" + suffix, lines);
    Row("heap_before" + suffix, static_cast<double>(heapBefore));
    Row("heap_after" + suffix, static_cast<double>(heapAfter));
    Row("resident_before" + suffix, static_cast<double>(residentBefore));
    Row("resident_after" + suffix, static_cast<double>(residentAfter));
    Row("heap_bytes_per_line" + suffix, heapPerLine);
    Row("resident_bytes_per_line" + suffix, residentPerLine);
    Row("held_bytes_per_line" + suffix, heldPerLine);
    Row("heap_per_raw" + suffix, heapPerLine / kRaw);
    Row("resident_per_raw" + suffix, residentPerLine / kRaw);
    Row("held_per_raw" + suffix, heldPerLine / kRaw);
    return true;
}

template <typename F>
double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    std::printf("metric,value\n");
    Row("chars_per_line", kChars);
    Row("raw_bytes_per_line", kRaw);
    Row("goal_bytes_per_line", 1.3 * kRaw + 32);
    {
        Control c;
        if (!Measure(c, 32767, true, "")) return 1;
    }
    {
        Control c;
        if (!Measure(c, 32767, true, "_coloured", 2)) return 1;
        std::vector<text::ColorRun> runs;
        std::vector<uint32_t> colors;
        c.Lines().Item(1).RunsInto(runs, colors);
        Row("runs_per_line_coloured", static_cast<double>(runs.size()));
    }
    {
        Control c;
        if (!Measure(c, 32767, true, "_shaped", 4)) return 1;
    }
    Control c;
    if (!Measure(c, 1000000, false, "_1m")) return 1;
    int32_t ten = 10;
    RowSeconds("numlines_put_1m_to_10_seconds", Seconds([&] { c.box->SetNumLines(ten); }));
    if (c.Lines().Count() != 10) return 1;
    int32_t million = 1000000;
    c.box->SetNumLines(million);
    clsLines& store = c.Lines();
    for (int32_t i = 10; i < million; ++i) store.Add(bench::LogLine(static_cast<uint32_t>(i), kChars));
    RowSeconds("clear_1m_seconds", Seconds([&] { c.box->Clear(); }));
    if (c.Lines().Count() != 0 || !c.host.Errors().empty()) return 1;
    return 0;
}
