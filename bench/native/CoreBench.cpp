// Micro-benchmarks of the portable core on the headless run time: the line feed with a
// full history, wrapping, a resize with a full history, and the selection's per-move
// work. The headless surfaces paint glyph cells into memory, so these measure the
// control's own work plus a cheap stand-in for GDI.
//
// Views: 0 is the control's extent at creation (4800 x 3600 twips, 320 x 240 pixels at
// 15 twips a pixel), 1 is a 1920 x 1080 pixel view. Lines are 80 characters of words:
// log 0 is all ASCII, log 1 mixes in CJK words (about half its characters, none with a
// code in the ANSI code page, so each is measured once and then taken from the cache),
// log 2 is log 0 in four colour runs, log 3 log 0 with three tabs, log 4 log 0 with one
// line in ten holding a Hebrew, Arabic or emoji word (text for the system's text engine),
// log 5 such lines only (LogText.h).
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <memory>
#include <tuple>

#include "LogText.h"
#include "control/AmbrelBox.h"
#include "support/AmbrelBoxProbe.h"
#include "host/headless/HeadlessHost.h"
#include "store/clsLines.h"

namespace ambrel::bench {
namespace {

constexpr float kTwipsPerPixel = 15.0f;

struct View {
    float widthTwips, heightTwips;
};

View ViewOf(int64_t index) {
    if (index == 0) return {4800.0f, 3600.0f};
    return {1920.0f * kTwipsPerPixel, 1080.0f * kTwipsPerPixel};
}

std::u16string LineOf(int64_t log, uint32_t n, size_t length = 80) { return LogLineOf(log, n, length); }

// A sited, resized control holding a full history of `history` lines of 80 characters.
struct Log {
    Log(int64_t viewIndex, int32_t history, int64_t log)
        : view(ViewOf(viewIndex)), kind(log), host([&] {
          headless::HeadlessOptions o;
          o.scaleWidth = view.widthTwips;
          o.scaleHeight = view.heightTwips;
          return o;
      }()) {
        box = std::make_unique<AmbrelBox>(host);
        host.DeliverResize(view.widthTwips, view.heightTwips);
        int32_t n = history;
        box->SetNumLines(n);
        // Straight into the store, then one push with no line to bring the scroll bar in
        // step and draw: the same state as lines added one by one, except that lines
        // never shown are not wrapped yet (the walk wraps them when it reaches them).
        // Adding 32,767 lines one by one to the large view would take a minute.
        clsLines& store = Lines();
        for (int32_t i = 0; i < history; ++i) store.Add(LineOf(kind, static_cast<uint32_t>(i)));
        AmbrelBoxProbe::HistoryOf(*box).PushLine(std::u16string(), false);
        // The push found the scroll bar at the empty history's position, which is not the
        // newest line: go there as a user would.
        ScrollBack(0);
        next = static_cast<uint32_t>(history);
    }

    clsLines& Lines() { return AmbrelBoxProbe::HistoryOf(*box).Lines(); }
    // Shows the line `back` lines older than the newest at the bottom edge.
    void ScrollBack(int32_t back) {
        host.UserScrollTo(Lines().Count() - back);
    }

    View view;
    int64_t kind;
    headless::HeadlessHost host;
    std::unique_ptr<AmbrelBox> box;
    uint32_t next = 0;
};

// Filling 32,767 lines takes a while: each filled log is built once per process and
// reused by every run of the benchmarks that ask for it (AddLine keeps it full).
Log& SharedLog(int64_t viewIndex, int32_t history, int64_t log = 0) {
    static std::map<std::tuple<int64_t, int32_t, int64_t>, std::unique_ptr<Log>> logs;
    auto& slot = logs[{viewIndex, history, log}];
    if (!slot) slot = std::make_unique<Log>(viewIndex, history, log);
    return *slot;
}

// Lines are made before the timed loop so the loop measures AddLine alone.
std::vector<std::u16string> Lines(uint32_t from, size_t count, size_t length = 80,
                                  int64_t log = 0) {
    std::vector<std::u16string> lines;
    lines.reserve(count);
    for (size_t i = 0; i < count; ++i)
        lines.push_back(LineOf(log, from + static_cast<uint32_t>(i), length));
    return lines;
}

void ReportLines(benchmark::State& state, int64_t chars) {
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * chars);  // one byte per ANSI character
}

// AddLine with the history full: insert, trim the oldest, move the scroll bar, redraw.
// Scrolled back, the view stays on the lines that were showing (10,000 lines back).
void BM_AddLine(benchmark::State& state) {
    const int64_t viewIndex = state.range(0);
    const auto history = static_cast<int32_t>(state.range(1));
    const auto back = static_cast<int32_t>(state.range(2));
    const int64_t kind = state.range(3);
    Log& log = SharedLog(viewIndex, history, kind);
    const std::vector<std::u16string> lines = Lines(log.next, 4096, 80, kind);
    log.ScrollBack(back);
    size_t i = 0;
    for (auto _ : state) {
        log.box->AddLine(lines[i]);
        if (++i == lines.size()) {
            // Each push while scrolled back keeps the same lines in view, so the view
            // drifts one line further back per push: put it back where it was.
            state.PauseTiming();
            i = 0;
            log.ScrollBack(back);
            state.ResumeTiming();
        }
    }
    log.next += static_cast<uint32_t>(lines.size());
    log.ScrollBack(0);
    if (!log.host.Errors().empty()) state.SkipWithError("the control reported an error");
    ReportLines(state, 80);
}
BENCHMARK(BM_AddLine)
    ->ArgNames({"view", "history", "back", "log"})
    ->Args({0, 20, 0, 0})
    ->Args({0, 1000, 0, 0})
    ->Args({0, 1000, 0, 1})
    ->Args({0, 1000, 0, 2})
    ->Args({0, 1000, 0, 3})
    ->Args({0, 1000, 0, 4})
    ->Args({0, 32767, 0, 0})
    ->Args({0, 32767, 0, 4})
    ->Args({0, 32767, 10000, 0})
    ->Args({0, 1000000, 0, 0})
    ->Args({0, 1000000, 10000, 0})
    ->Args({1, 20, 0, 0})
    ->Args({1, 1000, 0, 0})
    ->Args({1, 1000, 0, 1})
    ->Args({1, 1000, 0, 2})
    ->Args({1, 1000, 0, 3})
    ->Args({1, 1000, 0, 4})
    ->Args({1, 32767, 0, 0})
    ->Args({1, 32767, 0, 4})
    ->Args({1, 32767, 10000, 0})
    ->Args({1, 1000000, 0, 0})
    ->Args({1, 1000000, 10000, 0})
    ->Unit(benchmark::kMicrosecond);

// AddLine while LockDisplay is set, with `queued` lines already waiting: the line joins
// the queue and nothing else happens, so the cost is flat in the queue's length. The
// queue is kept at its length by taking the newest waiting line off again (untimed
// work would cost more than the add).
void BM_AddLineLocked(benchmark::State& state) {
    const auto queued = static_cast<int32_t>(state.range(0));
    Log log(0, 1000, 0);
    host::Variant locked = host::Variant::Bool(true);
    log.box->SetLockDisplay(locked);
    const std::vector<std::u16string> lines = Lines(0, 4096);
    for (int32_t i = 0; i < queued; ++i) log.box->AddLine(lines[static_cast<size_t>(i) % lines.size()]);
    auto& pending = AmbrelBoxProbe::HistoryOf(*log.box).Pending();
    size_t i = 0;
    for (auto _ : state) {
        log.box->AddLine(lines[i]);
        pending.Remove(pending.Count());
        if (++i == lines.size()) i = 0;
    }
    if (pending.Count() != queued) state.SkipWithError("the queue did not keep its length");
    ReportLines(state, 80);
}
BENCHMARK(BM_AddLineLocked)->ArgNames({"queued"})->Arg(1)->Arg(1000)->Arg(1000000);

// A burst shown by the unlock: `lines` lines added under the lock into a full history of
// 32,767 lines (the view at the newest line), then LockDisplay put False: one push of
// them all. Per iteration the whole of it (adds and unlock); items are lines.
void BM_Burst(benchmark::State& state) {
    const int64_t viewIndex = state.range(0);
    const auto count = static_cast<size_t>(state.range(1));
    Log& log = SharedLog(viewIndex, 32767);
    const std::vector<std::u16string> lines = Lines(log.next, count);
    host::Variant locked = host::Variant::Bool(true), open = host::Variant::Bool(false);
    for (auto _ : state) {
        log.box->SetLockDisplay(locked);
        for (const auto& line : lines) log.box->AddLine(line);
        log.box->SetLockDisplay(open);
    }
    log.next += static_cast<uint32_t>(count);
    if (!log.host.Errors().empty() || log.Lines().Item(1).Text() != lines.back())
        state.SkipWithError("the burst did not end as the newest lines");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_Burst)
    ->ArgNames({"view", "lines"})
    ->Args({0, 100000})
    ->Args({1, 100000})
    ->Unit(benchmark::kMillisecond);

// WrapLine of one record: the pure rule plus storing the row starts.
void BM_WrapLine(benchmark::State& state) {
    const auto length = static_cast<size_t>(state.range(0));
    Log& log = SharedLog(0, 20);
    clsLine line;
    line.SetText(LineOf(state.range(1), 1, length));
    for (auto _ : state) {
        AmbrelBoxProbe::PictureOf(*log.box).WrapLine(line);
        benchmark::DoNotOptimize(line.RowCount());
    }
    state.SetLabel("rows=" + std::to_string(line.RowCount()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(length));
}
BENCHMARK(BM_WrapLine)
    ->ArgNames({"chars", "log"})
    ->Args({80, 0})
    ->Args({80, 1})
    ->Args({2000, 0})
    ->Args({2000, 1});

// The first wrap of a line of 2,000,000 code units (LongLine: script 0 Latin, 1 Hebrew,
// 2 emoji), as the walk wraps it after a resize: a new generation before every wrap, so
// nothing laid out for the one before serves it.
void BM_FirstWrap(benchmark::State& state) {
    const auto length = static_cast<size_t>(state.range(0));
    Log log(0, 20, 0);
    layout::LinePicture& picture = AmbrelBoxProbe::PictureOf(*log.box);
    clsLine line;
    line.SetText(LongLine(static_cast<int>(state.range(1)), length));
    for (auto _ : state) {
        picture.NewGeneration();
        picture.WrapLine(line);
        benchmark::DoNotOptimize(line.RowCount());
    }
    state.SetLabel("rows=" + std::to_string(line.RowCount()));
    if (!log.host.Errors().empty()) state.SkipWithError("the control reported an error");
    if (line.IsShaped() != (state.range(1) > 0)) state.SkipWithError("the line is not of its script's kind");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(length));
}
BENCHMARK(BM_FirstWrap)
    ->ArgNames({"chars", "script"})
    ->Args({2000000, 0})
    ->Args({2000000, 1})
    ->Args({2000000, 2})
    ->Unit(benchmark::kMillisecond);

// AddLine of ordinary lines (log 0) with a line of 2,000,000 code units (LongLine's
// script; -1: none, the baseline of the same control and count) on screen, history
// 1,000: before every kTallEvery lines the long line is added again, untimed (the one
// before taken out of the history), so it never leaves the view and every timed line
// moves it up.
void BM_AddLineTall(benchmark::State& state) {
    constexpr size_t kTallEvery = 4;
    Log log(state.range(0), 1000, 0);
    const int script = static_cast<int>(state.range(1));
    const std::u16string tall = script < 0 ? std::u16string() : LongLine(script, 2000000);
    const std::vector<std::u16string> lines = Lines(log.next, 4096);
    size_t i = 0;
    bool pushed = false;
    for (auto _ : state) {
        if (script >= 0 && i % kTallEvery == 0) {
            state.PauseTiming();
            if (pushed) log.Lines().Remove(static_cast<int32_t>(kTallEvery) + 1);
            log.box->AddLine(tall);
            pushed = true;
            state.ResumeTiming();
        }
        log.box->AddLine(lines[i % lines.size()]);
        ++i;
    }
    if (!log.host.Errors().empty()) state.SkipWithError("the control reported an error");
    ReportLines(state, 80);
}
BENCHMARK(BM_AddLineTall)
    ->ArgNames({"view", "script"})
    ->Args({0, -1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, -1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Iterations(256)
    ->Unit(benchmark::kMicrosecond);

// A resize with a full history: every line goes stale, but only the lines the walk
// reaches are wrapped again, so the cost follows the visible rows (view), not the
// history. The width alternates by one pixel so every resize really re-wraps.
void BM_Resize(benchmark::State& state) {
    const int64_t viewIndex = state.range(0);
    const auto history = static_cast<int32_t>(state.range(1));
    Log& log = SharedLog(viewIndex, history);
    const View v = log.view;
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        log.host.DeliverResize(v.widthTwips + (wide ? kTwipsPerPixel : 0.0f), v.heightTwips);
    }
    log.host.DeliverResize(v.widthTwips, v.heightTwips);
    // The lines the last resize wrapped again: those the walk reached.
    int64_t rewrapped = 0;
    const int32_t gen = AmbrelBoxProbe::PictureOf(*log.box).CalcGen();
    for (clsLine& line : log.Lines()) rewrapped += line.LastCalc() == gen;
    state.SetLabel("rewrapped=" + std::to_string(rewrapped));
    if (!log.host.Errors().empty()) state.SkipWithError("the control reported an error");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Resize)
    ->ArgNames({"view", "history"})
    ->Args({0, 1000})
    ->Args({0, 32767})
    ->Args({0, 1000000})
    ->Args({1, 1000})
    ->Args({1, 32767})
    ->Args({1, 1000000})
    ->Unit(benchmark::kMicrosecond);

// Letting go of a long history at once: Clear, or a NumLines put from the history's
// length down to 10 (what: 0 Clear, 1 the put), each with its drawing pass. Every
// iteration fills a fresh control first, outside the timing.
void BM_DropHistory(benchmark::State& state) {
    const auto history = static_cast<int32_t>(state.range(0));
    const bool put = state.range(1) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto log = std::make_unique<Log>(0, history, 0);
        state.ResumeTiming();
        if (put) {
            int32_t ten = 10;
            log->box->SetNumLines(ten);
        } else {
            log->box->Clear();
        }
        state.PauseTiming();
        if (!log->host.Errors().empty()) state.SkipWithError("the control reported an error");
        log.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * history);
}
BENCHMARK(BM_DropHistory)
    ->ArgNames({"history", "what"})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A drag over 50 rows in the 1920 x 1080 view: a real press on row 50 takes the row
// snapshot and starts the highlight; the pointer then moves along the bottom row.
struct Drag {
    explicit Drag(int64_t kind = 0) : log(SharedLog(1, 1000, kind)), kind(kind) {
        lineHeight = AmbrelBoxProbe::PictureOf(*log.box).LineHeight();
        log.host.DeliverMouseDown(1, 0, 10.0f, RowY(50));
        const auto& rows = AmbrelBoxProbe::DragOf(*log.box).Snapshot();
        rowCount = rows ? rows->Count() : 0;
    }
    ~Drag() { log.host.DeliverMouseUp(1, 0, 10.0f, RowY(1)); }
    // The middle of row r (rows count upward from 1 at the bottom edge), in twips.
    float RowY(int32_t r) const {
        return log.view.heightTwips - static_cast<float>(lineHeight) * (static_cast<float>(r) - 0.5f);
    }
    bool Ready(benchmark::State& state) const {
        if (log.Lines().Item(1).IsShaped() != (kind == 5)) {
            state.SkipWithError("the bottom row is not of its log's kind");
            return false;
        }
        if (rowCount >= 50 && log.host.Errors().empty()) return true;
        state.SkipWithError("the press did not start a drag over 50 rows");
        return false;
    }
    Log& log;
    int64_t kind;
    int32_t lineHeight = 0;
    int32_t rowCount = 0;
};

// Mapping a pointer position to (column, row) on the snapshot.
void BM_HitTest(benchmark::State& state) {
    Drag drag;
    if (!drag.Ready(state)) return;
    int32_t k = 0;
    for (auto _ : state) {
        float x = static_cast<float>((k * 997) % 6000);
        float y = drag.RowY(1 + k % 50);
        AmbrelBoxProbe::DragOf(*drag.log.box).HitTest(x, y);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        ++k;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitTest);

// The highlight of a 50-row range rebuilt and the difference inverted.
void BM_DrawSelection(benchmark::State& state) {
    Drag drag;
    if (!drag.Ready(state)) return;
    SelPoints& points = AmbrelBoxProbe::DragOf(*drag.log.box).Points();
    points.nCurRow = 1;
    int32_t k = 0;
    for (auto _ : state) {
        points.nCurCol = 1 + (k++ % 20);  // one character along the bottom row and back
        AmbrelBoxProbe::DragOf(*drag.log.box).DrawSelection();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawSelection);

// Mouse moves of the drag over the bottom row of log `kind` (LogLineOf), 20 steps of
// `step` twips from its left edge and back to it.
void DragMoves(benchmark::State& state, int64_t kind, float step) {
    Drag drag(kind);
    if (!drag.Ready(state)) return;
    int32_t k = 0;
    for (auto _ : state) {
        const float x = 10.0f + static_cast<float>(k++ % 20) * step;
        drag.log.host.DeliverMouseMove(1, 0, x, drag.RowY(1));
    }
    if (!drag.log.host.Errors().empty()) state.SkipWithError("the control reported an error");
    state.SetItemsProcessed(state.iterations());
}

// One mouse move of the drag as the run time delivers it: hit test plus highlight.
void BM_DragMove(benchmark::State& state) { DragMoves(state, 0, 90.0f); }
BENCHMARK(BM_DragMove);

// The same drag over rows of one log (0 simple, 5 every line with a shaped word at its
// middle), the pointer crossing the whole bottom row, the shaped word too: what a move
// costs over a shaped row against a simple one.
void BM_DragMoveRow(benchmark::State& state) { DragMoves(state, state.range(0), 450.0f); }
BENCHMARK(BM_DragMoveRow)->ArgNames({"log"})->Arg(0)->Arg(5);

}  // namespace
}  // namespace ambrel::bench

BENCHMARK_MAIN();
