// Log views side by side under Wine: lines of 80 characters into the control, the EDIT
// and RichEdit logs and the floor, each a visible window, all in one process. The floor
// and the control also take a mixed log ("mixed": about half its characters CJK, none
// of them in the ANSI code page) beside the Latin one, and the control a coloured log
// ("coloured": the Latin lines in four colour runs), a tabbed one ("tabbed": three
// tabs a line) and a shaped one ("shaped": one line in ten with a Hebrew, Arabic or emoji
// word, for the system's text engine). Then, apart from the rounds, the control with a
// line of 2,000,000 Latin, Hebrew or emoji code units in view, that line's first wrap,
// and a drag over simple and over shaped rows; these figures are set beside those of
// simple text, with their goals, in one table.
//
// For every view size and history limit, every log is created and filled to its limit
// once; then, for several rounds, each log in turn (the order rotates from round to
// round) is shown and takes a timed batch of lines. A log's figure is the median of its
// rounds. Costs are reported as multiples of the floor's time per line and of the
// control's.
//
//   ambrel_bench_logviews.exe [--rounds N] [--seconds S] [--csv FILE] [--memory FILE]
//                             [--resize FILE] [--count-calls N [--count-log NAME] [--count-view 1]]
//                             [--limit N] [--peers 0]
//
// After the rounds every log is resized, its width alternating by one pixel; --resize
// gets the median time of one resize per view, limit and log.
// --csv gets one row per view, limit and log; --memory one row per log with the
// process's working set before it was made and after it was filled to 32,767 lines
// (in the 4800 x 3600 twip view). --limit N runs only that history limit and --peers 0
// leaves EDIT and RichEdit out: a quick look, not a run for the record.
// The tables go to standard output in the form Table and Row write; the CSV files carry
// the program's bitness in their last column (./ambrel bench runs both builds).
#include <windows.h>
#include <ole2.h>
#include <psapi.h>
#include <uxtheme.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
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
    std::string countLog;  // not empty: CountCalls feeds only the log of this name
    int countView = 0;     // the view CountCalls uses: 0 the smaller, 1 the larger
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

// The tables go to standard output tab-separated, for ./ambrel bench to set the two
// bitnesses' figures side by side: "T", the title, the key's heading and the columns'
// names; then one "R" line per row, its key and its figures (already formatted).
constexpr int kBitness = sizeof(void*) * 8;

void Table(const std::string& title, const std::string& key, std::initializer_list<const char*> columns) {
    std::printf("T\t%s\t%s", title.c_str(), key.c_str());
    for (const char* c : columns) std::printf("\t%s", c);
    std::printf("\n");
}

void Row(const std::string& key, std::initializer_list<std::string> figures) {
    std::printf("R\t%s", key.c_str());
    for (const std::string& f : figures) std::printf("\t%s", f.c_str());
    std::printf("\n");
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Key(const std::wstring& view, int limit, const std::wstring& log = {}) {
    char text[128];
    std::snprintf(text, sizeof text, "%-12s %6d  %s", Narrow(view).c_str(), limit, Narrow(log).c_str());
    std::string key = text;
    while (!key.empty() && key.back() == ' ') key.pop_back();
    return key;
}

// The logs by number, as LogText.h's LogLineOf takes them.
constexpr int kLogs = 5;
const wchar_t* const kLogNames[kLogs] = {L"", L" mixed", L" coloured", L" tabbed", L" shaped"};

// Lines oldest first; `from` numbers them so every line differs.
std::vector<std::u16string> MakeLines(uint32_t from, size_t count, int log = 0) {
    std::vector<std::u16string> lines;
    lines.reserve(count);
    for (size_t i = 0; i < count; ++i)
        lines.push_back(LogLineOf(log, from + static_cast<uint32_t>(i), kLineChars));
    return lines;
}

struct Entry {
    std::unique_ptr<LogView> log;
    int back = 0;
    int kind = 0;  // which log it takes (kLogNames)
    std::wstring Name() const { return log->Name() + kLogNames[kind]; }
    std::vector<double> linesPerSecond;  // one per round
    size_t next = 0;                     // next line of the feed
    double bytesPerLine = 0;             // working set a line once filled; 0 when not measured
};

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
    double bytesPerLine = 0;  // as Entry's
    std::vector<double> rounds{};  // lines per second of each round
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
    std::vector<std::u16string> history[kLogs], feeds[kLogs];
    for (int k = 0; k < kLogs; ++k) {
        history[k] = MakeLines(0, static_cast<size_t>(limit), k);
        feeds[k] = MakeLines(1u << 20, 4096, k);
    }
    const int back = std::min(10000, limit / 2);

    using Maker = std::function<std::unique_ptr<LogView>()>;
    struct Made {
        int back;
        int kind;
        Maker make;
    };
    // The tall line is added again before every kTallEvery lines: each batch chunk.
    constexpr int kTallEvery = 4;
    const std::vector<Made> makers = {
        {0, 0, [&] { return MakeFloor(view, limit); }},
        {0, 0, [&] { return MakeScrollFloor(view, limit, false); }},
        {0, 0, [&] { return MakeScrollFloor(view, limit, true); }},
        {0, 0, [&] { return MakeAmbrelLog(view, limit, 0); }},
        // The log with one shaped line in ten right after the plain one, so the two are
        // measured one after the other in every round: their ratio is taken round by round.
        {0, 4, [&] { return MakeAmbrelLog(view, limit, 0); }},
        {0, 0, [&] { return MakeAmbrelLogWithoutUia(view, limit); }},
        {0, 0, [&] { return MakeAtlLog(view, limit); }},
        {2 * kTallEvery, 0, [&] { return MakeAmbrelTallLog(view, limit, 2000000, kTallEvery); }},
        {back, 0, [&] { return MakeAmbrelLog(view, limit, back); }},
        // Held back 500 lines: the thumb moves every few lines in a history of thousands.
        {limit >= 1000 && back != 500 ? 500 : 0, 0,
         [&]() -> std::unique_ptr<LogView> {
             if (limit < 1000 || back == 500) return nullptr;
             return MakeAmbrelLog(view, limit, 500);
         }},
        {0, 0, [&] { return o.peers ? MakeEditLog(view, limit) : nullptr; }},
        {0, 0, [&] { return o.peers ? MakeRichEditLog(view, limit) : nullptr; }},
        {0, 1, [&] { return MakeFloor(view, limit); }},
        {0, 1, [&] { return MakeAmbrelLog(view, limit, 0); }},
        {0, 2, [&] { return MakeAmbrelLog(view, limit, 0); }},
        {0, 3, [&] { return MakeAmbrelLog(view, limit, 0); }},
    };
    std::vector<Entry> entries;
    for (const Made& m : makers) {
        const double before = WorkingSet();
        Entry e;
        e.log = m.make();
        if (!e.log) continue;
        e.back = m.back;
        e.kind = m.kind;
        const double start = Now();
        e.log->Prefill(history[e.kind]);
        Pump();
        const double after = WorkingSet();
        std::fprintf(stderr, "  %-22s filled to %d lines in %.2f s\n", Narrow(e.Name()).c_str(),
                     limit, Now() - start);
        if (limit == 32767 && view.widthPx < 1000 && m.back == 0) {
            char row[256];
            std::snprintf(row, sizeof row, "%s,%d,%.0f,%.0f,%.1f,%d", Narrow(e.Name()).c_str(),
                          limit, before, after, (after - before) / limit, kBitness);
            memoryRows.push_back(row);
            e.bytesPerLine = (after - before) / limit;
        }
        entries.push_back(std::move(e));
    }

    for (int round = 0; round < o.rounds; ++round) {
        for (size_t k = 0; k < entries.size(); ++k) {
            Entry& e = entries[(k + static_cast<size_t>(round)) % entries.size()];
            Show(*e.log, entries);
            Pump();
            e.linesPerSecond.push_back(Batch(e, feeds[e.kind], o.seconds));
            Pump();
        }
    }
    for (Entry& e : entries) {
        Result r{view.name, limit, e.Name(), e.back, Median(e.linesPerSecond), e.log->Check()};
        r.bytesPerLine = e.bytesPerLine;
        r.rounds = e.linesPerSecond;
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
// the floor and the control (its coloured and tabbed logs too), full at 1,000 lines in
// the smaller view, each take `lines` lines between two debug-string marks, "count <log>"
// and "count end".
// With `only`, the other logs are made but neither filled nor fed: a profile of the whole
// run is then that log's (--count-view 1: in the 1920 x 1080 view).
void CountCalls(const ViewSpec& view, int lines, const std::string& only) {
    std::vector<std::u16string> history[kLogs], feed[kLogs];
    for (int k = 0; k < kLogs; ++k) {
        history[k] = MakeLines(0, 1000, k);
        feed[k] = MakeLines(1u << 20, static_cast<size_t>(lines), k);
    }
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
        // The coloured, tabbed and shaped logs, beside the plain one they are weighed against.
        for (const int kind : {2, 3, 4}) {
            Entry styled;
            styled.log = MakeAmbrelLog(view, 1000, 0);
            styled.kind = kind;
            entries.insert(entries.begin() + 2 + kind, std::move(styled));
        }
    }
    if (auto atl = MakeAtlLog(view, 1000)) {
        Entry e;
        e.log = std::move(atl);
        entries.insert(entries.begin() + 4, std::move(e));
    }
    for (Entry& e : entries) {
        if (!only.empty() && Narrow(e.Name()) != only) continue;
        e.log->Prefill(history[e.kind]);
        Show(*e.log, entries);
        e.log->ScrollBack(e.back);
        Pump();
        const std::string mark = "count " + Narrow(e.Name());
        OutputDebugStringA(mark.c_str());
        for (const auto& line : feed[e.kind]) {
            e.log->Add(line);
            Pump();
        }
        OutputDebugStringA("count end");
        Pump();
    }
}

// Text for the system's engine beside simple text: each figure as a multiple of the
// simple text's (time a line, or bytes a line) with the goal it is held to beside it.
// Returns how many of the measurements did not hold what they should.
int ShapedTable(const std::vector<Result>& results, const std::vector<std::pair<std::wstring, TallFigures>>& tall,
                const std::vector<std::pair<std::wstring, DragFigures>>& drags) {
    Table("text for the system's engine against simple text (x = its time or bytes over the simple text's)",
          "view         limit  what", {"simple", "shaped", "x", "goal"});
    int failures = 0;
    const auto ratio = [](double shaped, double simple) { return Fixed(simple > 0 ? shaped / simple : 0, 2); };
    for (const Result& r : results) {
        if (r.log != L"AmbrelBox shaped" || r.back != 0) continue;
        const double plain = Find(results, r, L"AmbrelBox");
        // The median of the rounds' ratios: each round measures the two logs one after
        // the other, so a machine that drifts between rounds moves both alike.
        std::vector<double> paired;
        for (const Result& p : results)
            if (p.view == r.view && p.limit == r.limit && p.log == L"AmbrelBox" && p.back == 0 &&
                p.rounds.size() == r.rounds.size())
                for (size_t k = 0; k < r.rounds.size(); ++k)
                    if (r.rounds[k] > 0) paired.push_back(p.rounds[k] / r.rounds[k]);
        Row(Key(r.view, r.limit, L"AddLine, 1 line in 10 shaped (lines/s)"),
            {Fixed(plain, 0), Fixed(r.linesPerSecond, 0),
             paired.empty() ? ratio(plain, r.linesPerSecond) : Fixed(Median(paired), 2), "1.3"});
    }
    for (const Result& r : results) {
        if (r.log != L"AmbrelBox shaped" || r.bytesPerLine <= 0) continue;
        for (const Result& p : results)
            if (p.view == r.view && p.limit == r.limit && p.log == L"AmbrelBox" && p.bytesPerLine > 0)
                Row(Key(r.view, r.limit, L"working set a line, 1 in 10 shaped (bytes)"),
                    {Fixed(p.bytesPerLine, 1), Fixed(r.bytesPerLine, 1), ratio(r.bytesPerLine, p.bytesPerLine),
                     "1.00"});
    }
    for (const auto& [view, t] : tall) {
        for (int s = 0; s < kTallScripts; ++s) {
            const std::wstring name = s ? kTallScriptNames[s] + 1 : L"Latin";
            Row(Key(view, 1000, L"AddLine, 2,000,000 " + name + L" in view (us)"),
                {Fixed(t.plainSeconds * 1e6, 1), Fixed(t.pushSeconds[s] * 1e6, 1),
                 ratio(t.pushSeconds[s], t.plainSeconds), "1.5"});
        }
        for (int s = 1; s < kTallScripts; ++s) {
            const std::wstring name = kTallScriptNames[s] + 1;
            Row(Key(view, 1000, L"first wrap, 2,000,000 " + name + L" (ms)"),
                {Fixed(t.firstWrapSeconds[0] * 1e3, 1), Fixed(t.firstWrapSeconds[s] * 1e3, 1),
                 ratio(t.firstWrapSeconds[s], t.firstWrapSeconds[0]), "10"});
            Row(Key(view, 1000, L"AddLine of the 2,000,000 " + name + L" itself (ms)"),
                {Fixed(t.addSeconds[0] * 1e3, 1), Fixed(t.addSeconds[s] * 1e3, 1),
                 ratio(t.addSeconds[s], t.addSeconds[0]), "-"});
        }
        if (!t.check.empty()) {
            Row("! " + Narrow(t.check), {"", "", "", ""});
            ++failures;
        }
    }
    for (const auto& [view, d] : drags) {
        Row(Key(view, 1000, L"drag move over a row (us)"),
            {Fixed(d.simpleSeconds * 1e6, 1), Fixed(d.shapedSeconds * 1e6, 1),
             ratio(d.shapedSeconds, d.simpleSeconds), "2"});
        if (!d.check.empty()) {
            Row("! " + Narrow(d.check), {"", "", "", ""});
            ++failures;
        }
    }
    return failures;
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
        else if (!std::strcmp(argv[i], "--count-log")) o.countLog = argv[i + 1];
        else if (!std::strcmp(argv[i], "--count-view")) o.countView = std::atoi(argv[i + 1]) == 1;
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
        CountCalls(views[static_cast<size_t>(o.countView)], o.countLines, o.countLog);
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

    std::vector<std::pair<std::wstring, TallFigures>> tall;
    std::vector<std::pair<std::wstring, DragFigures>> drags;
    for (const ViewSpec& view : views) {
        if (view.widthPx > screenW || view.heightPx > screenH) continue;
        std::fprintf(stderr, "%s, a line of %d code units in view; a drag:\n", Narrow(view.name).c_str(),
                     kTallChars);
        TallFigures t;
        if (MeasureTallLines(view, MakeLines(0, 1000), MakeLines(1u << 24, 4096), t)) tall.push_back({view.name, t});
        // The drag spans 50 rows: only the 1920 x 1080 view has them.
        DragFigures d;
        if (view.widthPx == 1920 && MeasureDragMoves(view, d)) drags.push_back({view.name, d});
    }

    FILE* csv = o.csv.empty() ? nullptr : std::fopen(o.csv.c_str(), "wb");
    if (csv)
        std::fprintf(csv, "view,limit,log,back,lines_per_s,mb_per_s,vs_floor,vs_ambrel,rounds,check,"
                          "vs_scroll_floor,bitness\n");
    Table("log views under Wine (median of the rounds; x = time per line over the floor's / the control's)",
          "view         limit  log", {"lines/s", "MB/s", "x floor", "x AmbrelBox", "x scroll", "check"});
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
        Row(Key(r.view, r.limit, label), {Fixed(r.linesPerSecond, 0), Fixed(mb, 2), Fixed(vsFloor, 2),
                                          Fixed(vsAmbrel, 2), Fixed(vsScroll, 2),
                                          r.check.empty() ? "" : "! " + Narrow(r.check)});
        if (csv)
            std::fprintf(csv, "%s,%d,%s,%d,%.1f,%.3f,%.3f,%.3f,%d,%s,%.3f,%d\n", Narrow(r.view).c_str(), r.limit,
                         Narrow(r.log).c_str(), r.back, r.linesPerSecond, mb, vsFloor, vsAmbrel, o.rounds,
                         r.check.empty() ? "ok" : Narrow(r.check).c_str(), vsScroll, kBitness);
        if (!r.check.empty()) ++failures;
    }
    if (csv) std::fclose(csv);
    Table("one resize, the width alternating by a pixel (median)", "view         limit  log",
          {"ms/resize", "x AmbrelBox"});
    FILE* resize = o.resize.empty() ? nullptr : std::fopen(o.resize.c_str(), "wb");
    if (resize) std::fprintf(resize, "view,limit,log,ms_per_resize,vs_ambrel,bitness\n");
    for (const Result& r : results) {
        if (r.resizeMs <= 0) continue;
        double ambrel = 0;
        for (const Result& a : results)
            if (a.view == r.view && a.limit == r.limit && a.log == L"AmbrelBox" && a.back == 0) ambrel = a.resizeMs;
        const double vsAmbrel = ambrel > 0 ? r.resizeMs / ambrel : 0;
        Row(Key(r.view, r.limit, r.log), {Fixed(r.resizeMs, 2), Fixed(vsAmbrel, 2)});
        if (resize)
            std::fprintf(resize, "%s,%d,%s,%.3f,%.3f,%d\n", Narrow(r.view).c_str(), r.limit,
                         Narrow(r.log).c_str(), r.resizeMs, vsAmbrel, kBitness);
    }
    if (resize) std::fclose(resize);
    // The harness's own pump against each floor: what no log's push can go under.
    const double pumpUs = EmptyPumpUs();
    Table("the pump, queue empty: one PeekMessageW against the floor", "view         limit", {"us", "x floor"});
    for (const Result& r : results) {
        if (r.log != L"floor" || r.linesPerSecond <= 0) continue;
        Row(Key(r.view, r.limit), {Fixed(pumpUs, 1), Fixed(pumpUs * r.linesPerSecond / 1e6, 3)});
    }
    // Nobody listens in this process: the events' share of the control's time per line.
    const double eventsNs = WinEventsPerPushNs();
    Table("WinEvents of a push, nobody listening", "view         limit", {"ns", "x line"});
    for (const Result& r : results) {
        if (r.log != L"AmbrelBox" || r.back != 0 || r.linesPerSecond <= 0) continue;
        Row(Key(r.view, r.limit), {Fixed(eventsNs, 0), Fixed(eventsNs * r.linesPerSecond / 1e9, 4)});
    }
    // UI Automation with no client listening: the same push with and without the
    // provider, two logs in the same rounds; and its cost timed alone against a line.
    const double uiaNs = UiaCheckPerPushNs();
    Table("UI Automation of a push, no client", "view         limit", {"ns/check", "lines/s", "x no UIA", "x by ns"});
    for (const Result& r : results) {
        if (r.log != L"AmbrelBox" || r.back != 0 || r.linesPerSecond <= 0) continue;
        const double without = Find(results, r, L"AmbrelBox no UIA");
        Row(Key(r.view, r.limit), {Fixed(uiaNs, 1), Fixed(r.linesPerSecond, 0),
                                   Fixed(without > 0 ? without / r.linesPerSecond : 0, 3),
                                   Fixed(1 + uiaNs * r.linesPerSecond / 1e9, 5)});
    }
    if (unseenRan) {
        Table("AddLine, never sited", "how", {"us a line", "x locked"});
        const double vsLocked =
            unseen.lockedSeconds > 0 ? unseen.unseenSeconds / unseen.lockedSeconds : 0;
        Row("on a control nobody sees", {Fixed(unseen.unseenSeconds * 1e6, 2), Fixed(vsLocked, 2)});
        Row("under the lock", {Fixed(unseen.lockedSeconds * 1e6, 2), "1"});
        if (!unseen.check.empty()) {
            Row("! " + Narrow(unseen.check), {"", ""});
            ++failures;
        }
    }
    Table("scroll bar paint", "what is painted", {"us"});
    for (const PaintProbe& p : ScrollBarPaints()) Row(p.what, {Fixed(p.us, 1)});
    if (burstRan) {
        const double onePushes = burst.pushSeconds * kBurstLines;
        const double locked = burst.addSeconds + burst.unlockSeconds;
        Table("a burst of 100,000 lines into 32,767, 1920x1080px", "how", {"ms", "x"});
        Row("pushed one by one (from a sample)", {Fixed(onePushes * 1e3, 1), "1"});
        Row("locked adds + the unlock", {Fixed(locked * 1e3, 1), Fixed(locked / onePushes, 4)});
        Row("the locked adds", {Fixed(burst.addSeconds * 1e3, 1), ""});
        Row("the unlock (x one full pass)",
            {Fixed(burst.unlockSeconds * 1e3, 1), Fixed(burst.unlockSeconds / burst.fullPassSeconds, 2)});
        Row("its drawing (x one full pass)",
            {Fixed(burst.unlockDrawSeconds * 1e3, 2), Fixed(burst.unlockDrawSeconds / burst.fullPassSeconds, 2)});
        Row("one full pass", {Fixed(burst.fullPassSeconds * 1e3, 2), ""});
        if (!burst.check.empty()) {
            Row("! " + Narrow(burst.check), {"", ""});
            ++failures;
        }
    }
    failures += ShapedTable(results, tall, drags);
    if (!o.memory.empty()) {
        if (FILE* m = std::fopen(o.memory.c_str(), "wb")) {
            std::fprintf(m, "log,lines,working_set_before,working_set_after,working_set_per_line,bitness\n");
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
