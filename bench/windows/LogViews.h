// The log views measured side by side under Wine: each is a visible window that keeps
// the newest `limit` lines and shows every line as it is added, the way a program would
// use it as its log.
#pragma once
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ambrel::bench {

// Seconds on the performance counter.
inline double Now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / frequency;
}

// Everything the thread's queue holds, paint messages included, handled as a message
// loop would: every log is pumped the same way after each line.
inline void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

struct ViewSpec {
    std::wstring name;  // for the table
    int widthPx = 0;
    int heightPx = 0;
};

class LogView {
public:
    virtual ~LogView();
    LogView(const LogView&) = delete;
    LogView& operator=(const LogView&) = delete;

    virtual std::wstring Name() const = 0;
    // Puts `lines` (oldest first, as many as the limit) in the history in one go, with
    // the newest line showing. Not measured: it only sets up a full history.
    virtual void Prefill(const std::vector<std::u16string>& lines) = 0;
    // The measured operation: one line in at the end, the oldest out once the history is
    // full, the new line copied to the window. The bench then pumps the thread's
    // messages (the same for every view), so what a view leaves to the paint messages
    // is on screen before the next line.
    virtual void Add(const std::u16string& line) = 0;
    // Puts the view `back` lines behind the newest one (0: follow the newest line).
    // Views that always follow the newest line ignore it.
    virtual void ScrollBack(int back) { (void)back; }
    // The measured resize: the view (its window and what it shows) becomes widthPx x
    // heightPx, is laid out again and is on screen before it returns.
    virtual void Resize(int widthPx, int heightPx) = 0;
    // A check that the view really holds the log: empty when it does, else what is off.
    virtual std::wstring Check() { return {}; }

    // The top-level window the view lives in; client area = the view's size.
    HWND Frame() const { return frame_; }

protected:
    LogView(const ViewSpec& view, int limit);
    void ResizeFrame(int widthPx, int heightPx);
    const ViewSpec view_;
    const int limit_;
    HWND frame_ = nullptr;
};

// The same font for every view that takes one: the control's default standard font.
HFONT BenchFont();
// A window class like the control's display: a child with its own DC (CS_OWNDC) that
// paints nothing by itself. The floors copy their pictures to one, as the control does.
const wchar_t* OwnDcChildClass();

std::unique_ptr<LogView> MakeFloor(const ViewSpec& view, int limit);
// window: move the window's pixels too and copy only the new rows to it.
std::unique_ptr<LogView> MakeScrollFloor(const ViewSpec& view, int limit, bool window);
std::unique_ptr<LogView> MakeEditLog(const ViewSpec& view, int limit);
std::unique_ptr<LogView> MakeRichEditLog(const ViewSpec& view, int limit);
// nullptr when this build has no Windows run time for the control.
std::unique_ptr<LogView> MakeAmbrelLog(const ViewSpec& view, int limit, int back);
// The control at its newest line with a line of `tallChars` characters on screen: it is
// added again (not timed) before every `every` lines, so it never leaves the view.
std::unique_ptr<LogView> MakeAmbrelTallLog(const ViewSpec& view, int limit, int tallChars, int every);
// The control at its newest line with its UI Automation side switched off (as on a system
// without the core): the baseline of what the provider costs a push.
std::unique_ptr<LogView> MakeAmbrelLogWithoutUia(const ViewSpec& view, int limit);
// The registered control sited in Wine's ATL container and fed through its IDispatch;
// nullptr when the module is not registered for this program's bitness.
std::unique_ptr<LogView> MakeAtlLog(const ViewSpec& view, int limit);
// What the run time's UI Automation side adds to one push with no client listening (the
// provider's serials, the announcer's one question to the core), in ns, median of 5 runs
// of a million; 0 when this build has no Windows run time.
double UiaCheckPerPushNs();

// Longer than the control's scroll bar waits before it repaints a thumb that moved soon
// after its last repaint: after such a wait the repaint's timer is due.
DWORD DeferredPaintWaitMs();

// A burst into the control: `history` (oldest first, as many as the limit) fills it, the
// view at the newest line; `sample` lines of the feed are pushed one by one (seconds a
// line, the thread's messages pumped after each); then the whole feed is added under
// LockDisplay and shown by one unlock. The full pass is the control's own redraw of the
// same view (median of a few). false when this build has no Windows run time.
struct BurstFigures {
    double pushSeconds = 0;      // one line pushed, from the sample
    double addSeconds = 0;       // all of the feed added while locked
    double unlockSeconds = 0;    // the unlock, until its picture is on the window
    double unlockDrawSeconds = 0;  // the unlock's one drawing pass and copy alone
    double fullPassSeconds = 0;  // one full pass and copy
    std::wstring check;          // empty when the history ended as it should
};
bool MeasureAmbrelBurst(const ViewSpec& view, int limit, const std::vector<std::u16string>& history,
                        const std::vector<std::u16string>& feed, int sample, BurstFigures& out);

// The median of a non-empty set of figures.
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A line of 2,000,000 code units in view (LongLine's scripts: 0 Latin, 1 Hebrew, 2
// emoji), each in a control of its own with a history of 1,000 lines at its newest line
// (the long line added again, untimed, before every 4 lines), beside a control of
// ordinary lines only; rounds alternate the controls, figures are medians. Then the long
// line's first wrap: a new generation before each. false when this build has no Windows
// run time.
constexpr int kTallChars = 2000000;
constexpr int kTallScripts = 3;
inline constexpr const wchar_t* kTallScriptNames[kTallScripts] = {L"", L" Hebrew", L" emoji"};
struct TallFigures {
    double plainSeconds = 0;                  // a push of an ordinary line, no long line
    double pushSeconds[kTallScripts] = {};    // a push of an ordinary line, the long line in view
    double addSeconds[kTallScripts] = {};     // AddLine of the long line until it is on screen
    double firstWrapSeconds[kTallScripts] = {};  // WrapLine of the long line, a new generation
    std::wstring check;                       // empty when every control held its log
};
bool MeasureTallLines(const ViewSpec& view, const std::vector<std::u16string>& history,
                      const std::vector<std::u16string>& feed, TallFigures& out);

// One WM_MOUSEMOVE of a drag, pumped and flushed, over simple rows and over shaped ones
// (LogText.h's logs 0 and 5, every line a shaped word at its middle): a press on row
// 50 of a history of 1,000 at its newest line, then moves along the bottom row; seconds a
// move, median of 3 rounds of 100. false when this build has no Windows run time.
struct DragFigures {
    double simpleSeconds = 0;
    double shapedSeconds = 0;
    std::wstring check;  // empty when every press started the drag and nothing failed
};
bool MeasureDragMoves(const ViewSpec& view, DragFigures& out);

// AddLine on a control nobody sees (never sited), beside AddLine under LockDisplay on
// another such control: seconds a line over the feed, the history limited to 1,000.
// false when this build has no Windows run time.
struct UnseenFigures {
    double unseenSeconds = 0;  // a push that moves the history and the bar, draws nothing
    double lockedSeconds = 0;  // a line queued under the lock
    std::wstring check;        // empty when every AddLine succeeded
};
bool MeasureUnseenAddLine(const std::vector<std::u16string>& feed, UnseenFigures& out);

}  // namespace ambrel::bench
