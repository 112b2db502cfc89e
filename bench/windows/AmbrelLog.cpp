// The control on the Windows run time, fed through AddLine like a host program does.
#include "LogViews.h"

#if __has_include("host/win32/Win32Host.h")
#include <algorithm>
#include <string>
#include <vector>

#include "../native/LogText.h"

#include "control/AmbrelBox.h"
#include "support/AmbrelBoxProbe.h"
#include "host/win32/accessibility/DisplayAutomation.h"
#include "host/win32/Win32Host.h"
#include "host/win32/Win32ScrollBar.h"
#include "store/clsLines.h"

namespace ambrel::bench {
namespace {

struct Callbacks final : win32::HostCallbacks {
    void PropertyChanged(const std::u16string&) override {}
    void StringSelected(std::u16string&) override {}
    int16_t AmbientUserMode() override { return -1; }
    void ReportError(const host::RuntimeError& e) override { errors.push_back(static_cast<int32_t>(e.Number())); }
    std::vector<int32_t> errors;
};

class AmbrelLog final : public LogView {
public:
    // tallScript: the long line's script, as LongLine takes it.
    AmbrelLog(const ViewSpec& view, int limit, int back, int tallChars = 0, bool uia = true, int tallScript = 0)
        : LogView(view, limit), back_(tallChars ? 0 : back), tallChars_(tallChars), uia_(uia),
          tallScript_(tallScript) {
        if (tallChars_) tall_ = LongLine(tallScript_, static_cast<size_t>(tallChars_));
        host_ = std::make_unique<win32::Win32Host>(GetModuleHandleW(nullptr), callbacks_);
        // Without UI Automation the display answers Active Accessibility alone, as on a
        // system without the core: the push does not ask whether anyone listens.
        if (!uia_) host_->Automation().SetEnabled(false);
        box_ = std::make_unique<AmbrelBox>(*host_);
        host_->SetParentWindow(frame_);
        host_->SetBounds(RECT{0, 0, view.widthPx, view.heightPx});
        host_->Show(true);
        int32_t n = limit;
        box_->SetNumLines(n);
    }
    ~AmbrelLog() override {
        box_.reset();
        host_.reset();
    }

    std::wstring Name() const override {
        if (tallChars_) return std::wstring(L"AmbrelBox tall") + kTallScriptNames[tallScript_];
        if (!uia_) return L"AmbrelBox no UIA";
        return back_ ? L"AmbrelBox back" : L"AmbrelBox";
    }

    void Prefill(const std::vector<std::u16string>& lines) override {
        // Straight into the history, then one push with no line to bring the scroll bar
        // in step and draw: the lines not drawn yet are wrapped when the walk reaches
        // them, as after a resize.
        clsLines& store = AmbrelBoxProbe::HistoryOf(*box_).Lines();
        for (const auto& line : lines) store.Add(line);
        AmbrelBoxProbe::HistoryOf(*box_).PushLine(std::u16string(), false);
        // The push found the scroll bar at the empty history's position, which is not the
        // newest line: go there as a user would.
        host_->VPos().SetValue(store.Count());
    }

    void Add(const std::u16string& line) override {
        // The control draws its text at once; what it leaves to the paint messages (the
        // scroll bar's thumb) is painted by the bench's pump after every line.
        box_->AddLine(line);
        ++sinceTall_;
    }

    void ScrollBack(int) override {
        if (tallChars_) {
            // One tall line at a time: the one added before goes (straight from the
            // history, so that a long history does not fill with them).
            clsLines& store = AmbrelBoxProbe::HistoryOf(*box_).Lines();
            if (tallPushed_ && sinceTall_ + 1 <= store.Count()) store.Remove(sinceTall_ + 1);
            tallPushed_ = true;
            sinceTall_ = 0;
            box_->AddLine(tall_);
            RedrawWindow(frame_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            // Its full pass is not timed: let its drawing reach the screen first.
            GdiFlush();
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            return;
        }
        // Each push while scrolled back keeps the same lines in view: the distance to
        // the newest line grows by one per line, so it is set again before each batch.
        const int32_t count = AmbrelBoxProbe::HistoryOf(*box_).Lines().Count();
        host_->VPos().SetValue(count - back_);
    }

    void Resize(int widthPx, int heightPx) override {
        ResizeFrame(widthPx, heightPx);
        host_->SetBounds(RECT{0, 0, widthPx, heightPx});
        RedrawWindow(frame_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    AmbrelBox& Box() { return *box_; }
    HWND Display() const { return host_->PctDisplayWindow(); }
    const std::vector<int32_t>& Errors() const { return callbacks_.errors; }

    std::wstring Check() override {
        if (!callbacks_.errors.empty())
            return L"reported error " + std::to_wstring(callbacks_.errors.front());
        const int32_t want = tallChars_ && tallPushed_ && limit_ > 1 ? limit_ - 1 : limit_;
        if (AmbrelBoxProbe::HistoryOf(*box_).Lines().Count() != want && AmbrelBoxProbe::HistoryOf(*box_).Lines().Count() != limit_)
            return L"holds a different number of lines";
        const int32_t value = host_->VPos().Value();
        if (back_ == 0 && value != AmbrelBoxProbe::HistoryOf(*box_).Lines().Count()) return L"does not show the newest line";
        if (back_ != 0 && value == limit_) return L"is not scrolled back";
        if (tallChars_ && AmbrelBoxProbe::HistoryOf(*box_).Lines().Item(1).Text().size() > 1000)
            return L"the tall line was never pushed out of the newest place";
        return {};
    }

private:
    int back_;
    int tallChars_;
    bool uia_;
    int tallScript_;
    std::u16string tall_;  // the long line, made once
    bool tallPushed_ = false;
    int32_t sinceTall_ = 0;  // lines added since the tall one
    Callbacks callbacks_;
    std::unique_ptr<win32::Win32Host> host_;
    std::unique_ptr<AmbrelBox> box_;
};


}  // namespace

bool MeasureAmbrelBurst(const ViewSpec& view, int limit, const std::vector<std::u16string>& history,
                        const std::vector<std::u16string>& feed, int sample, BurstFigures& out) {
    AmbrelLog log(view, limit, 0);
    log.Prefill(history);
    SetWindowPos(log.Frame(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(log.Frame());
    Pump();
    AmbrelBox& box = log.Box();

    // One full pass and copy, as a paint of the display runs it.
    std::vector<double> passes;
    for (int i = 0; i < 5; ++i) {
        const double t = Now();
        AmbrelBoxProbe::PictureOf(box).DrawLines(AmbrelBoxProbe::DragOf(box).Region());
        GdiFlush();
        passes.push_back(Now() - t);
    }
    std::sort(passes.begin(), passes.end());
    out.fullPassSeconds = passes[passes.size() / 2];

    const int n = std::min<int>(sample, static_cast<int>(feed.size()));
    double t = Now();
    for (int i = 0; i < n; ++i) {
        box.AddLine(feed[static_cast<size_t>(i)]);
        Pump();
    }
    GdiFlush();
    out.pushSeconds = (Now() - t) / std::max(n, 1);

    host::Variant locked = host::Variant::Bool(true), open = host::Variant::Bool(false);
    box.SetLockDisplay(locked);
    t = Now();
    for (const auto& line : feed) box.AddLine(line);
    out.addSeconds = Now() - t;
    const layout::PictureRecord before = AmbrelBoxProbe::PictureOf(box).Record();
    t = Now();
    box.SetLockDisplay(open);
    Pump();
    GdiFlush();
    out.unlockSeconds = Now() - t;

    // The unlock's drawing alone: its one pass, run again from the record of the picture
    // the unlock began with over the lines and view the unlock left (the history's work
    // does not touch the record), median of 5 like the full pass.
    std::vector<double> draws;
    for (int i = 0; i < 5; ++i) {
        AmbrelBoxProbe::PictureOf(box).Record() = before;
        const double d = Now();
        AmbrelBoxProbe::PictureOf(box).DrawPushed(AmbrelBoxProbe::DragOf(box).Region(), false);
        GdiFlush();
        draws.push_back(Now() - d);
    }
    std::sort(draws.begin(), draws.end());
    out.unlockDrawSeconds = draws[draws.size() / 2];
    Pump();

    out.check = log.Check();
    if (out.check.empty() && AmbrelBoxProbe::HistoryOf(box).Lines().Item(1).Text() != feed.back())
        out.check = L"the burst's last line is not the newest";
    if (out.check.empty() && AmbrelBoxProbe::HistoryOf(box).Pending().Count() != 0) out.check = L"lines are still queued";
    return true;
}

namespace {

void ShowAlone(LogView& log, const std::vector<std::unique_ptr<AmbrelLog>>& all) {
    for (const auto& other : all)
        if (other.get() != &log) ShowWindow(other->Frame(), SW_HIDE);
    SetWindowPos(log.Frame(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(log.Frame());
    Pump();
}

std::wstring CheckAll(const std::vector<std::unique_ptr<AmbrelLog>>& all) {
    for (const auto& log : all)
        if (std::wstring check = log->Check(); !check.empty()) return log->Name() + L" " + check;
    return {};
}

}  // namespace

bool MeasureTallLines(const ViewSpec& view, const std::vector<std::u16string>& history,
                      const std::vector<std::u16string>& feed, TallFigures& out) {
    // Few timed lines: every kEvery of them cost an untimed add of the long line, and a
    // shaped one is laid out again by the system's engine each time.
    constexpr int kRounds = 3, kCycles = 6, kEvery = 4, kLimit = 1000;
    // [0] takes ordinary lines only; [1 + s] has the long line of script s in view.
    std::vector<std::unique_ptr<AmbrelLog>> logs;
    logs.push_back(std::make_unique<AmbrelLog>(view, kLimit, 0));
    for (int script = 0; script < kTallScripts; ++script)
        logs.push_back(std::make_unique<AmbrelLog>(view, kLimit, 0, kTallChars, true, script));
    for (const auto& log : logs) {
        log->Prefill(history);
        ShowWindow(log->Frame(), SW_HIDE);
    }
    std::vector<double> push[1 + kTallScripts], add[kTallScripts];
    size_t next = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (size_t c = 0; c < logs.size(); ++c) {
            const size_t which = (c + static_cast<size_t>(round)) % logs.size();
            AmbrelLog& log = *logs[which];
            ShowAlone(log, logs);
            double timed = 0;
            for (int cycle = 0; cycle < kCycles; ++cycle) {
                if (which > 0) {
                    // The long line again (the one before out of the history), on screen
                    // before it returns.
                    const double t = Now();
                    log.ScrollBack(0);
                    add[which - 1].push_back(Now() - t);
                }
                Pump();
                const double start = Now();
                for (int k = 0; k < kEvery; ++k) {
                    log.Add(feed[next++ % feed.size()]);
                    Pump();
                }
                GdiFlush();
                timed += Now() - start;
            }
            push[which].push_back(timed / (kCycles * kEvery));
        }
    }
    out.plainSeconds = Median(push[0]);
    for (int script = 0; script < kTallScripts; ++script) {
        out.pushSeconds[script] = Median(push[1 + script]);
        out.addSeconds[script] = Median(add[script]);
    }
    out.check = CheckAll(logs);

    // The first wrap: the long line alone, a new generation before each wrap, in the
    // control of ordinary lines (its buffer's font and engine).
    layout::LinePicture& picture = AmbrelBoxProbe::PictureOf(logs[0]->Box());
    for (int script = 0; script < kTallScripts; ++script) {
        clsLine line;
        line.SetText(LongLine(script, kTallChars));
        std::vector<double> wraps;
        for (int k = 0; k < kRounds; ++k) {
            picture.NewGeneration();
            const double t = Now();
            picture.WrapLine(line);
            wraps.push_back(Now() - t);
        }
        out.firstWrapSeconds[script] = Median(wraps);
        if (line.RowCount() < 2 && out.check.empty()) out.check = L"a long line took a single row";
        if (line.IsShaped() != (script > 0) && out.check.empty())
            out.check = L"a long line is not of the kind its script should give";
    }
    if (out.check.empty() && !logs[0]->Errors().empty()) out.check = L"the wrap reported an error";
    return true;
}

bool MeasureDragMoves(const ViewSpec& view, DragFigures& out) {
    constexpr int kRounds = 3, kMoves = 100, kLimit = 1000, kRows = 50;
    const int64_t kinds[2] = {0, 5};  // LogLineOf: simple lines; every line shaped
    std::vector<std::unique_ptr<AmbrelLog>> logs;
    for (const int64_t kind : kinds) {
        std::vector<std::u16string> history;
        history.reserve(kLimit);
        for (uint32_t i = 0; i < static_cast<uint32_t>(kLimit); ++i) history.push_back(LogLineOf(kind, i));
        logs.push_back(std::make_unique<AmbrelLog>(view, kLimit, 0));
        logs.back()->Prefill(history);
        ShowWindow(logs.back()->Frame(), SW_HIDE);
    }
    HDC screen = GetDC(nullptr);
    const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    std::vector<double> perMove[2];
    for (int round = 0; round < kRounds; ++round) {
        for (size_t c = 0; c < logs.size(); ++c) {
            AmbrelLog& log = *logs[c];
            ShowAlone(log, logs);
            const HWND display = log.Display();
            RECT client{};
            GetClientRect(display, &client);
            const int rowPx = MulDiv(AmbrelBoxProbe::PictureOf(log.Box()).LineHeight(), dpiY, 1440);
            // The middle of row r, rows counted upward from 1 at the bottom edge.
            const auto rowY = [&](int r) { return client.bottom - rowPx * (2 * r - 1) / 2; };
            const auto mouse = [&](UINT msg, WPARAM keys, int x, int y) {
                SendMessageW(display, msg, keys, MAKELPARAM(static_cast<int16_t>(x), static_cast<int16_t>(y)));
            };
            mouse(WM_LBUTTONDOWN, MK_LBUTTON, 2, rowY(kRows));
            Pump();
            const auto& rows = AmbrelBoxProbe::DragOf(log.Box()).Snapshot();
            if ((rows ? rows->Count() : 0) < kRows && out.check.empty())
                out.check = L"the press did not start a drag over 50 rows";
            if (AmbrelBoxProbe::HistoryOf(log.Box()).Lines().Item(1).IsShaped() != (kinds[c] == 5) &&
                out.check.empty())
                out.check = L"the bottom row is not of the kind its log should give";
            // Along the whole bottom row in 20 steps, the shaped word at its middle too.
            const double start = Now();
            for (int k = 0; k < kMoves; ++k) {
                mouse(WM_MOUSEMOVE, MK_LBUTTON, 2 + (k % 20) * 30, rowY(1));
                Pump();
            }
            GdiFlush();
            perMove[c].push_back((Now() - start) / kMoves);
            mouse(WM_LBUTTONUP, 0, 2, rowY(1));
            Pump();
        }
    }
    out.simpleSeconds = Median(perMove[0]);
    out.shapedSeconds = Median(perMove[1]);
    if (out.check.empty()) out.check = CheckAll(logs);
    return true;
}

DWORD DeferredPaintWaitMs() { return static_cast<DWORD>(win32::Win32ScrollBar::kThumbPaintMs) + 30; }

std::unique_ptr<LogView> MakeAmbrelLog(const ViewSpec& view, int limit, int back) {
    return std::make_unique<AmbrelLog>(view, limit, back);
}

std::unique_ptr<LogView> MakeAmbrelTallLog(const ViewSpec& view, int limit, int tallChars, int) {
    return std::make_unique<AmbrelLog>(view, limit, 0, tallChars);
}

std::unique_ptr<LogView> MakeAmbrelLogWithoutUia(const ViewSpec& view, int limit) {
    return std::make_unique<AmbrelLog>(view, limit, 0, 0, false);
}

double UiaCheckPerPushNs() {
    Callbacks callbacks;
    win32::Win32Host host(GetModuleHandleW(nullptr), callbacks);
    AmbrelBox box(host);
    box.AddLine(u"one line, so that a push has a newest line");
    const host::ListChange push{1, true, false};  // a full history's push: one in, one out
    constexpr int kPushes = 1000000;
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        LARGE_INTEGER f, start, end;
        QueryPerformanceFrequency(&f);
        QueryPerformanceCounter(&start);
        for (int i = 0; i < kPushes; ++i) host.Automation().ListChanged(push);
        QueryPerformanceCounter(&end);
        runs.push_back(static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(f.QuadPart) /
                       kPushes * 1e9);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

bool MeasureUnseenAddLine(const std::vector<std::u16string>& feed, UnseenFigures& out) {
    // Medians of three rounds, each on fresh controls that are never sited: their windows
    // stay the hidden popups the run time makes, as a script host's CreateObject leaves
    // them. The lock's feed is measured on a control of its own so neither history is
    // longer than the other.
    const auto perLine = [&](bool locked) {
        std::vector<double> runs;
        for (int round = 0; round < 3; ++round) {
            Callbacks callbacks;
            win32::Win32Host host(GetModuleHandleW(nullptr), callbacks);
            AmbrelBox box(host);
            int32_t limit = 1000;
            box.SetNumLines(limit);
            if (host.DisplayShown()) return -1.0;
            host::Variant lock = host::Variant::Bool(locked);
            box.SetLockDisplay(lock);
            const double t = Now();
            for (const auto& line : feed) box.AddLine(line);
            runs.push_back((Now() - t) / std::max<size_t>(feed.size(), 1));
            if (!callbacks.errors.empty()) out.check = L"an AddLine failed";
        }
        std::sort(runs.begin(), runs.end());
        return runs[runs.size() / 2];
    };
    out.unseenSeconds = perLine(false);
    out.lockedSeconds = perLine(true);
    if (out.unseenSeconds < 0 || out.lockedSeconds < 0) out.check = L"a control never sited says it is shown";
    return true;
}

}  // namespace ambrel::bench

#else

namespace ambrel::bench {
DWORD DeferredPaintWaitMs() { return 0; }
bool MeasureAmbrelBurst(const ViewSpec&, int, const std::vector<std::u16string>&,
                        const std::vector<std::u16string>&, int, BurstFigures&) {
    return false;
}
std::unique_ptr<LogView> MakeAmbrelLog(const ViewSpec&, int, int) { return nullptr; }
std::unique_ptr<LogView> MakeAmbrelTallLog(const ViewSpec&, int, int, int) { return nullptr; }
bool MeasureTallLines(const ViewSpec&, const std::vector<std::u16string>&, const std::vector<std::u16string>&,
                      TallFigures&) {
    return false;
}
bool MeasureDragMoves(const ViewSpec&, DragFigures&) { return false; }
std::unique_ptr<LogView> MakeAmbrelLogWithoutUia(const ViewSpec&, int) { return nullptr; }
double UiaCheckPerPushNs() { return 0; }
bool MeasureUnseenAddLine(const std::vector<std::u16string>&, UnseenFigures&) { return false; }
}  // namespace ambrel::bench

#endif
