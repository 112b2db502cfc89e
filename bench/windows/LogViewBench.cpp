// Log views side by side under Wine: lines of 80 characters into the control, the EDIT
// and RichEdit logs and the floor, each a visible window, all in one process. The floor
// and the control also take a mixed log ("mixed": about half its characters CJK, none
// of them in the ANSI code page) beside the Latin one.
//
// For every view size and history limit, every log is created and filled to its limit
// once; then, for several rounds, each log in turn (the order rotates from round to
// round) is shown and takes a timed batch of lines. A log's figure is the median of its
// rounds. Costs are reported as multiples of the floor's time per line and of the
// control's.
//
//   ambrel_bench_logviews.exe [--rounds N] [--seconds S] [--csv FILE] [--memory FILE]
//                             [--resize FILE] [--count-calls N] [--limit N] [--peers 0]
//
// After the rounds every log is resized, its width alternating by one pixel; --resize
// gets the median time of one resize per view, limit and log.
// --csv gets one row per view, limit and log; --memory one row per log with the
// process's working set before it was made and after it was filled to 32,767 lines
// (in the 4800 x 3600 twip view). --limit N runs only that history limit and --peers 0
// leaves EDIT and RichEdit out: a quick look, not a run for the record.
#include <windows.h>
#include <ole2.h>
#include <psapi.h>
#include <uxtheme.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LogViews.h"
#include "../native/LogText.h"

namespace ambrel::bench {
namespace {

constexpr size_t kLineChars = 80;

struct Options {
    int rounds = 5;
    double seconds = 0.25;  // per batch; a batch also stops at kMaxBatch lines
    std::string csv;
    std::string memory;
    std::string resize;
    int countLines = 0;  // > 0: only mark lines for counting calls, see CountCalls
    int onlyLimit = 0;   // > 0: only this history limit (a quick look; no burst)
    bool peers = true;   // false: no EDIT or RichEdit (a quick look)
};
constexpr int kMaxBatch = 4000;
constexpr int kBurstLines = 100000;
constexpr int kBurstSample = 2000;
constexpr int kMinBatch = 3;

// The process's working set in bytes (Wine reports no private-byte count).
double WorkingSet() {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof(pmc);
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc));
    return static_cast<double>(pmc.WorkingSetSize);
}

std::string Narrow(const std::wstring& s) {
    std::string out;
    for (wchar_t c : s) out += static_cast<char>(c < 128 ? c : '?');
    return out;
}

// Lines oldest first; `from` numbers them so every line differs.
std::vector<std::u16string> MakeLines(uint32_t from, size_t count, bool mixed = false) {
    std::vector<std::u16string> lines;
    lines.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const auto n = from + static_cast<uint32_t>(i);
        lines.push_back(mixed ? MixedLogLine(n, kLineChars) : LogLine(n, kLineChars));
    }
    return lines;
}

struct Entry {
    std::unique_ptr<LogView> log;
    int back = 0;
    bool mixed = false;
    std::wstring Name() const { return log->Name() + (mixed ? L" mixed" : L""); }
    std::vector<double> linesPerSecond;  // one per round
    size_t next = 0;                     // next line of the feed
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Show(LogView& log, const std::vector<Entry>& all) {
    for (const Entry& e : all)
        if (e.log.get() != &log) ShowWindow(e.log->Frame(), SW_HIDE);
    SetWindowPos(log.Frame(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(log.Frame());
    Pump();
}

// Lines per second over one batch, the thread's messages pumped after every line. A
// view held back stays on the same lines, so each
// line takes it one line further from the newest; it is put back (untimed) before it
// has drifted by half its distance, and never reaches the oldest line.
double Batch(Entry& e, const std::vector<std::u16string>& feed, double seconds) {
    const int chunk = e.back ? std::max(1, e.back / 2) : kMaxBatch;
    double timed = 0;
    int n = 0;
    while (n < kMinBatch || (n < kMaxBatch && timed < seconds)) {
        e.log->ScrollBack(e.back);
        Pump();  // what putting the view back left to the paint messages is not timed
        const double start = Now();
        for (int k = 0; k < chunk && n < kMaxBatch; ++k, ++n) {
            e.log->Add(feed[e.next]);
            Pump();  // every view alike: what it left to the paint messages is painted
            e.next = (e.next + 1) % feed.size();
            if ((k & 7) == 7 && n >= kMinBatch && timed + (Now() - start) >= seconds) {
                ++n;
                break;
            }
        }
        GdiFlush();
        timed += Now() - start;
    }
    // A thumb repaint a view left to its timer at the batch's end (vPos repaints a moving
    // thumb at most every 50 ms; within the batch the timer comes due between lines) is
    // painted as a host's loop paints it once the timer is due: the wait, an idle
    // thread's, is not timed; the paint it lets through is. Every log alike.
    Sleep(DeferredPaintWaitMs());
    const double paint = Now();
    Pump();
    GdiFlush();
    timed += Now() - paint;
    return n / timed;
}

struct Result {
    std::wstring view;
    int limit;
    std::wstring log;
    int back;  // lines behind the newest one the view was held at
    double linesPerSecond;
    std::wstring check;
    double resizeMs = 0;  // median time of one resize; 0 when not measured
};

// Milliseconds per resize, median of single resizes that alternate the width by one
// pixel (each lays the view out again), for `seconds` or 100 resizes, at least one (a
// peer with a long history can take seconds for one). The view is left resized: it is
// measured last.
double ResizeMs(LogView& log, const ViewSpec& view, double seconds) {
    std::vector<double> times;
    const double start = Now();
    for (int k = 0; k < 1 || (k < 100 && Now() - start < seconds); ++k) {
        const double t = Now();
        log.Resize(view.widthPx - (k % 2 == 0 ? 1 : 0), view.heightPx);
        GdiFlush();
        times.push_back((Now() - t) * 1e3);
        Pump();
    }
    return Median(times);
}

void RunConfig(const ViewSpec& view, int limit, const Options& o, std::vector<Result>& results,
               std::vector<std::string>& memoryRows) {
    const std::vector<std::u16string> history[2] = {MakeLines(0, static_cast<size_t>(limit)),
                                                    MakeLines(0, static_cast<size_t>(limit), true)};
    const std::vector<std::u16string> feeds[2] = {MakeLines(1u << 20, 4096),
                                                  MakeLines(1u << 20, 4096, true)};
    const int back = std::min(10000, limit / 2);

    using Maker = std::function<std::unique_ptr<LogView>()>;
    struct Made {
        int back;
        bool mixed;
        Maker make;
    };
    // The tall line is added again before every kTallEvery lines: each batch chunk.
    constexpr int kTallEvery = 4;
    const std::vector<Made> makers = {
        {0, false, [&] { return MakeFloor(view, limit); }},
        {0, false, [&] { return MakeScrollFloor(view, limit, false); }},
        {0, false, [&] { return MakeScrollFloor(view, limit, true); }},
        {0, false, [&] { return MakeAmbrelLog(view, limit, 0); }},
        {0, false, [&] { return MakeAmbrelLogWithoutUia(view, limit); }},
        {2 * kTallEvery, false, [&] { return MakeAmbrelTallLog(view, limit, 2000000, kTallEvery); }},
        {back, false, [&] { return MakeAmbrelLog(view, limit, back); }},
        // Held back 500 lines: the thumb moves every few lines in a history of thousands.
        {limit >= 1000 && back != 500 ? 500 : 0, false,
         [&]() -> std::unique_ptr<LogView> {
             if (limit < 1000 || back == 500) return nullptr;
             return MakeAmbrelLog(view, limit, 500);
         }},
        {0, false, [&] { return o.peers ? MakeEditLog(view, limit) : nullptr; }},
        {0, false, [&] { return o.peers ? MakeRichEditLog(view, limit) : nullptr; }},
        {0, true, [&] { return MakeFloor(view, limit); }},
        {0, true, [&] { return MakeAmbrelLog(view, limit, 0); }},
    };
    std::vector<Entry> entries;
    for (const Made& m : makers) {
        const double before = WorkingSet();
        Entry e;
        e.log = m.make();
        if (!e.log) continue;
        e.back = m.back;
        e.mixed = m.mixed;
        const double start = Now();
        e.log->Prefill(history[e.mixed]);
        Pump();
        const double after = WorkingSet();
        std::fprintf(stderr, "  %-22s filled to %d lines in %.2f s\n", Narrow(e.Name()).c_str(),
                     limit, Now() - start);
        if (limit == 32767 && view.widthPx < 1000 && m.back == 0) {
            char row[256];
            std::snprintf(row, sizeof row, "%s,%d,%.0f,%.0f,%.1f", Narrow(e.Name()).c_str(),
                          limit, before, after, (after - before) / limit);
            memoryRows.push_back(row);
        }
        entries.push_back(std::move(e));
    }

    for (int round = 0; round < o.rounds; ++round) {
        for (size_t k = 0; k < entries.size(); ++k) {
            Entry& e = entries[(k + static_cast<size_t>(round)) % entries.size()];
            Show(*e.log, entries);
            Pump();
            e.linesPerSecond.push_back(Batch(e, feeds[e.mixed], o.seconds));
            Pump();
        }
    }
    for (Entry& e : entries) {
        Result r{view.name, limit, e.Name(), e.back, Median(e.linesPerSecond), e.log->Check()};
        if (e.back == 0) {
            Show(*e.log, entries);
            r.resizeMs = ResizeMs(*e.log, view, o.seconds);
        }
        results.push_back(r);
        ShowWindow(e.log->Frame(), SW_HIDE);
    }
}

// What the harness itself spends around every line of every log: one pump of the
// thread's queue when nothing is in it (a PeekMessageW that finds nothing), in µs,
// median of 5 runs of 20,000. Under Wine each such call asks the server, so it is a
// fixed share of every figure above and sets how low any ratio to a floor can go.
double EmptyPumpUs() {
    Pump();
    constexpr int kPumps = 20000;
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        const double start = Now();
        for (int i = 0; i < kPumps; ++i) Pump();
        runs.push_back((Now() - start) * 1e6 / kPumps);
    }
    return Median(runs);
}

// What the accessibility events of one push into a full history cost with nobody
// listening: the three NotifyWinEvent calls the run time makes for it (the oldest line's
// DESTROY, the new line's CREATE, the list's REORDER), in ns, median of 5 runs.
double WinEventsPerPushNs() {
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    constexpr int kPushes = 200000;
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        const double start = Now();
        for (int i = 0; i < kPushes; ++i) {
            NotifyWinEvent(EVENT_OBJECT_DESTROY, window, OBJID_CLIENT, 1);
            NotifyWinEvent(EVENT_OBJECT_CREATE, window, OBJID_CLIENT, 1000);
            NotifyWinEvent(EVENT_OBJECT_REORDER, window, OBJID_CLIENT, CHILDID_SELF);
        }
        runs.push_back((Now() - start) / kPushes * 1e9);
    }
    DestroyWindow(window);
    return Median(runs);
}

// What one paint of a scroll bar control costs, by what is painted: a bare SCROLLBAR
// (SBS_VERT, 17 x 240, range 0..1000) in a frame of its own, its thumb moved between two
// places 20 apart before each paint; microseconds a paint, 200 paints each.
struct PaintProbe {
    const char* what;
    double us;
};
std::vector<PaintProbe> ScrollBarPaints() {
    const HWND frame = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                       0, 0, 320, 240, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const HWND bar = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | SBS_VERT, 303, 0, 17, 240,
                                     frame, nullptr, GetModuleHandleW(nullptr), nullptr);
    const HWND plain = CreateWindowExW(0, OwnDcChildClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, frame,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    si.nMax = 1000;
    si.nPos = 500;
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    Pump();
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 17, 240);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    const RECT band{0, 100, 17, 130};
    const std::vector<std::pair<const char*, std::function<void()>>> modes = {
        {"the whole bar", [&] { InvalidateRect(bar, nullptr, FALSE); }},
        {"a 30-pixel band", [&] { InvalidateRect(bar, &band, FALSE); }},
        {"into a memory DC", [&] { SendMessageW(bar, WM_PAINT, reinterpret_cast<WPARAM>(memory), 0); }},
        {"a plain child window", [&] { InvalidateRect(plain, nullptr, FALSE); }},
        {"no paint, SetScrollInfo", [] {}},
        {"the whole bar, unthemed", [&] { InvalidateRect(bar, nullptr, FALSE); }},
    };
    std::vector<PaintProbe> out;
    for (const auto& mode : modes) {
        if (!std::strcmp(mode.first, "the whole bar, unthemed")) SetWindowTheme(bar, L"", L"");
        constexpr int kPaints = 200;
        const double start = Now();
        for (int i = 0; i < kPaints; ++i) {
            si.fMask = SIF_POS;
            si.nPos = 500 + (i % 2) * 20;
            SetScrollInfo(bar, SB_CTL, &si, FALSE);
            mode.second();
            Pump();
            GdiFlush();
        }
        out.push_back({mode.first, (Now() - start) / kPaints * 1e6});
    }
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DestroyWindow(frame);
    return out;
}

double Find(const std::vector<Result>& results, const Result& like, const std::wstring& log) {
    for (const Result& r : results)
        if (r.view == like.view && r.limit == like.limit && r.log == log && r.back == 0) return r.linesPerSecond;
    return 0;
}

// For counting the system calls a line costs (run under WINEDEBUG=+relay,+debugstr):
// the floor and the control, full at 1,000 lines in the smaller view, each take `lines`
// lines between two debug-string marks, "count <log>" and "count end".
void CountCalls(const ViewSpec& view, int lines) {
    const std::vector<std::u16string> history = MakeLines(0, 1000);
    const std::vector<std::u16string> feed = MakeLines(1u << 20, static_cast<size_t>(lines));
    std::vector<Entry> entries;
    for (auto make : {&MakeFloor, &MakeEditLog, &MakeRichEditLog}) {
        Entry e;
        e.log = make(view, 1000);
        entries.push_back(std::move(e));
    }
    {
        Entry e;
        e.log = MakeScrollFloor(view, 1000, false);
        entries.insert(entries.begin() + 1, std::move(e));
    }
    if (auto ambrel = MakeAmbrelLog(view, 1000, 0)) {
        Entry e;
        e.log = std::move(ambrel);
        entries.insert(entries.begin() + 2, std::move(e));
        Entry back;
        back.log = MakeAmbrelLog(view, 1000, 500);
        back.back = 500;
        entries.insert(entries.begin() + 3, std::move(back));
    }
    for (Entry& e : entries) {
        e.log->Prefill(history);
        Show(*e.log, entries);
        e.log->ScrollBack(e.back);
        Pump();
        const std::string mark = "count " + Narrow(e.log->Name());
        OutputDebugStringA(mark.c_str());
        for (const auto& line : feed) {
            e.log->Add(line);
            Pump();
        }
        OutputDebugStringA("count end");
        Pump();
    }
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rounds")) o.rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--seconds")) o.seconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--csv")) o.csv = argv[i + 1];
        else if (!std::strcmp(argv[i], "--memory")) o.memory = argv[i + 1];
        else if (!std::strcmp(argv[i], "--resize")) o.resize = argv[i + 1];
        else if (!std::strcmp(argv[i], "--count-calls")) o.countLines = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--limit")) o.onlyLimit = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--peers")) o.peers = std::atoi(argv[i + 1]) != 0;
    }
    return o;
}

int Main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    OleInitialize(nullptr);
    HDC screen = GetDC(nullptr);
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    std::vector<ViewSpec> views = {
        {L"4800x3600tw", MulDiv(4800, dpiX, 1440), MulDiv(3600, dpiY, 1440)},
        {L"1920x1080px", 1920, 1080},
    };
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    std::fprintf(stderr, "screen %dx%d at %dx%d dpi\n", screenW, screenH, dpiX, dpiY);

    if (o.countLines) {
        CountCalls(views[0], o.countLines);
        return 0;
    }

    std::vector<Result> results;
    std::vector<std::string> memoryRows;
    for (const ViewSpec& view : views) {
        if (view.widthPx > screenW || view.heightPx > screenH) {
            std::fprintf(stderr, "skipping %s: the screen is smaller\n", Narrow(view.name).c_str());
            continue;
        }
        for (int limit : {20, 1000, 2000, 32767}) {
            if (o.onlyLimit && limit != o.onlyLimit) continue;
            std::fprintf(stderr, "%s, %d lines:\n", Narrow(view.name).c_str(), limit);
            RunConfig(view, limit, o, results, memoryRows);
        }
    }

    // A burst into a full history at 1920 x 1080: lines added under the lock and shown
    // by one unlock, against the same lines pushed one by one (timed on a sample).
    BurstFigures burst;
    bool burstRan = false;
    for (const ViewSpec& view : views) {
        if (o.onlyLimit || view.widthPx != 1920 || view.widthPx > screenW || view.heightPx > screenH) continue;
        std::fprintf(stderr, "%s, a burst of %d lines into %d:\n", Narrow(view.name).c_str(), kBurstLines, 32767);
        burstRan = MeasureAmbrelBurst(view, 32767, MakeLines(0, 32767), MakeLines(1u << 22, kBurstLines),
                                      kBurstSample, burst);
    }

    UnseenFigures unseen;
    const bool unseenRan = !o.onlyLimit && MeasureUnseenAddLine(MakeLines(1u << 23, 2000), unseen);

    FILE* csv = o.csv.empty() ? nullptr : std::fopen(o.csv.c_str(), "wb");
    if (csv) std::fprintf(csv, "view,limit,log,back,lines_per_s,mb_per_s,vs_floor,vs_ambrel,rounds,check,vs_scroll_floor\n");
    std::printf("%-12s %6s  %-22s %12s %8s %9s %10s %9s\n", "view", "limit", "log", "lines/s", "MB/s",
                "x floor", "x AmbrelBox", "x scroll");
    int failures = 0;
    for (const Result& r : results) {
        const double floor = Find(results, r, L"floor");
        const double scrollFloor = Find(results, r, L"scroll floor");
        const double ambrel = Find(results, r, L"AmbrelBox");
        // Cost multiples: this log's time per line over the floor's and the control's.
        const double vsFloor = floor / r.linesPerSecond;
        const double vsAmbrel = ambrel > 0 ? ambrel / r.linesPerSecond : 0;
        const double vsScroll = scrollFloor > 0 ? scrollFloor / r.linesPerSecond : 0;
        const double mb = r.linesPerSecond * kLineChars / 1e6;
        const bool held = r.back && r.log != L"AmbrelBox tall";
        const std::wstring label = held ? r.log + L" " + std::to_wstring(r.back) : r.log;
        std::printf("%-12s %6d  %-22s %12.0f %8.2f %9.2f %10.2f %9.2f%s%s\n", Narrow(r.view).c_str(), r.limit,
                    Narrow(label).c_str(), r.linesPerSecond, mb, vsFloor, vsAmbrel, vsScroll,
                    r.check.empty() ? "" : "  ! ", Narrow(r.check).c_str());
        if (csv)
            std::fprintf(csv, "%s,%d,%s,%d,%.1f,%.3f,%.3f,%.3f,%d,%s,%.3f\n", Narrow(r.view).c_str(), r.limit,
                         Narrow(r.log).c_str(), r.back, r.linesPerSecond, mb, vsFloor, vsAmbrel, o.rounds,
                         r.check.empty() ? "ok" : Narrow(r.check).c_str(), vsScroll);
        if (!r.check.empty()) ++failures;
    }
    if (csv) std::fclose(csv);
    std::printf("\n%-12s %6s  %-22s %12s %10s\n", "view", "limit", "log", "ms/resize", "x AmbrelBox");
    FILE* resize = o.resize.empty() ? nullptr : std::fopen(o.resize.c_str(), "wb");
    if (resize) std::fprintf(resize, "view,limit,log,ms_per_resize,vs_ambrel\n");
    for (const Result& r : results) {
        if (r.resizeMs <= 0) continue;
        double ambrel = 0;
        for (const Result& a : results)
            if (a.view == r.view && a.limit == r.limit && a.log == L"AmbrelBox" && a.back == 0) ambrel = a.resizeMs;
        const double vsAmbrel = ambrel > 0 ? r.resizeMs / ambrel : 0;
        std::printf("%-12s %6d  %-22s %12.2f %10.2f\n", Narrow(r.view).c_str(), r.limit,
                    Narrow(r.log).c_str(), r.resizeMs, vsAmbrel);
        if (resize)
            std::fprintf(resize, "%s,%d,%s,%.3f,%.3f\n", Narrow(r.view).c_str(), r.limit,
                         Narrow(r.log).c_str(), r.resizeMs, vsAmbrel);
    }
    if (resize) std::fclose(resize);
    // The harness's own pump against each floor: what no log's push can go under.
    const double pumpUs = EmptyPumpUs();
    std::printf("\n%-12s %6s  %-22s %12s %10s\n", "view", "limit", "the pump, queue empty", "us", "x floor");
    for (const Result& r : results) {
        if (r.log != L"floor" || r.linesPerSecond <= 0) continue;
        std::printf("%-12s %6d  %-22s %12.1f %10.3f\n", Narrow(r.view).c_str(), r.limit, "one PeekMessageW",
                    pumpUs, pumpUs * r.linesPerSecond / 1e6);
    }
    // Nobody listens in this process: the events' share of the control's time per line.
    const double eventsNs = WinEventsPerPushNs();
    std::printf("\n%-12s %6s  %-22s %12s %10s\n", "view", "limit", "WinEvents of a push", "ns", "x line");
    for (const Result& r : results) {
        if (r.log != L"AmbrelBox" || r.back != 0 || r.linesPerSecond <= 0) continue;
        std::printf("%-12s %6d  %-22s %12.0f %10.4f\n", Narrow(r.view).c_str(), r.limit, "nobody listening",
                    eventsNs, eventsNs * r.linesPerSecond / 1e9);
    }
    // UI Automation with no client listening: the same push with and without the
    // provider, two logs in the same rounds; and its cost timed alone against a line.
    const double uiaNs = UiaCheckPerPushNs();
    std::printf("\n%-12s %6s  %-22s %12s %12s %10s %10s\n", "view", "limit", "UI Automation, no client",
                "ns/check", "lines/s", "x no UIA", "x by ns");
    for (const Result& r : results) {
        if (r.log != L"AmbrelBox" || r.back != 0 || r.linesPerSecond <= 0) continue;
        const double without = Find(results, r, L"AmbrelBox no UIA");
        std::printf("%-12s %6d  %-22s %12.1f %12.0f %10.3f %10.5f\n", Narrow(r.view).c_str(), r.limit,
                    "a push", uiaNs, r.linesPerSecond, without > 0 ? without / r.linesPerSecond : 0,
                    1 + uiaNs * r.linesPerSecond / 1e9);
    }
    if (unseenRan) {
        std::printf("\n%-34s %12s %10s\n", "AddLine, never sited", "us a line", "x locked");
        std::printf("%-34s %12.2f %10.2f\n", "on a control nobody sees", unseen.unseenSeconds * 1e6,
                    unseen.lockedSeconds > 0 ? unseen.unseenSeconds / unseen.lockedSeconds : 0);
        std::printf("%-34s %12.2f %10s\n", "under the lock", unseen.lockedSeconds * 1e6, "1");
        if (!unseen.check.empty()) {
            std::printf("  ! %s\n", Narrow(unseen.check).c_str());
            ++failures;
        }
    }
    std::printf("\n%-34s %12s\n", "scroll bar paint", "us");
    for (const PaintProbe& p : ScrollBarPaints()) std::printf("%-34s %12.1f\n", p.what, p.us);
    if (burstRan) {
        const double onePushes = burst.pushSeconds * kBurstLines;
        std::printf("\n%-12s %6s  %-34s %12s %10s\n", "view", "limit", "a burst of 100,000 lines", "ms",
                    "x");
        std::printf("%-12s %6d  %-34s %12.1f %10s\n", "1920x1080px", 32767,
                    "pushed one by one (from a sample)", onePushes * 1e3, "1");
        std::printf("%-12s %6d  %-34s %12.1f %10.4f\n", "1920x1080px", 32767, "locked adds + the unlock",
                    (burst.addSeconds + burst.unlockSeconds) * 1e3,
                    (burst.addSeconds + burst.unlockSeconds) / onePushes);
        std::printf("%-12s %6d  %-34s %12.1f %10s\n", "1920x1080px", 32767, "the locked adds", burst.addSeconds * 1e3,
                    "");
        std::printf("%-12s %6d  %-34s %12.1f %10.2f\n", "1920x1080px", 32767, "the unlock (x one full pass)",
                    burst.unlockSeconds * 1e3, burst.unlockSeconds / burst.fullPassSeconds);
        std::printf("%-12s %6d  %-34s %12.2f %10.2f\n", "1920x1080px", 32767, "its drawing (x one full pass)",
                    burst.unlockDrawSeconds * 1e3, burst.unlockDrawSeconds / burst.fullPassSeconds);
        std::printf("%-12s %6d  %-34s %12.2f %10s\n", "1920x1080px", 32767, "one full pass", burst.fullPassSeconds * 1e3,
                    "");
        if (!burst.check.empty()) {
            std::printf("  ! %s\n", Narrow(burst.check).c_str());
            ++failures;
        }
    }
    if (!o.memory.empty()) {
        if (FILE* m = std::fopen(o.memory.c_str(), "wb")) {
            std::fprintf(m, "log,lines,working_set_before,working_set_after,working_set_per_line\n");
            for (const auto& row : memoryRows) std::fprintf(m, "%s\n", row.c_str());
            std::fclose(m);
        }
    }
    // A log that does not hold what it should makes its figures meaningless.
    return failures ? 1 : 0;
}

}  // namespace
}  // namespace ambrel::bench

int main(int argc, char** argv) { return ambrel::bench::Main(argc, argv); }
