// The scroll bar redraws only what changed: a write that leaves range and position as
// shown costs nothing, a position change that leaves the thumb's pixels in place is not
// drawn, and a thumb that moves again soon after its last repaint waits for a timer, as
// does a position written again soon after the last write (until anything reads it).
// Whatever was skipped or deferred, once the deferred repaint ran the real control must
// look exactly as a full repaint of it draws it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/win32/Win32Rig.h"
#include "host/win32/Win32ScrollBar.h"

namespace ambrel::test {
namespace {

// The scroll bar's own pixels once a deferred thumb repaint ran, and after a forced
// repaint of all of it.
void ExpectPictureAsRepainted(const win32::Win32Host& host) {
    PumpPastThumbRepaint(host);
    const HWND scrollBar = host.VPosWindow();
    const Pixels shown = Pixels::OfWindow(scrollBar);
    InvalidateRect(scrollBar, nullptr, TRUE);
    UpdateWindow(scrollBar);
    EXPECT_TRUE(shown == Pixels::OfWindow(scrollBar));
}

TEST(Win32ScrollBarRedraw, ThumbAndPositionStayTrueWhileAFullScrolledBackHistoryTakesLines) {
    struct Case {
        const char* what;
        int32_t limit;  // a short range moves the thumb on every line, a long one rarely
        int back;
        int pushes;
    };
    const Case cases[] = {
        {"100 lines, 30 back", 100, 30, 25},
        {"2,000 lines, 1,000 back", 2000, 1000, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Win32Rig rig;
        int32_t limit = c.limit;
        rig.box->SetNumLines(limit);
        for (int i = 0; i < c.limit; ++i) rig.box->AddLine(u"line " + std::u16string(1, u'a' + i % 26));
        host::ScrollBar& vPos = rig.host.VPos();
        vPos.SetValue(c.limit - c.back);
        for (int i = 0; i < c.pushes; ++i) {
            rig.box->AddLine(u"more");
            // Each push keeps the view on the same lines: Value goes down by one.
            ASSERT_EQ(vPos.Value(), c.limit - c.back - 1 - i);
            ASSERT_EQ(GetScrollPos(rig.host.VPosWindow(), SB_CTL), vPos.Value() - vPos.Min());
            if (i % 7 == 0) ExpectPictureAsRepainted(rig.host);
        }
        ExpectPictureAsRepainted(rig.host);
        // Back at the newest line, where further pushes change nothing on the bar.
        vPos.SetValue(c.limit);
        for (int i = 0; i < 5; ++i) rig.box->AddLine(u"newest");
        EXPECT_EQ(GetScrollPos(rig.host.VPosWindow(), SB_CTL), c.limit - 1);
        ExpectPictureAsRepainted(rig.host);
        EXPECT_TRUE(rig.callbacks.errors.empty());
    }
}

// The thumb's place in the scroll bar's client pixels, as the system reports it.
RECT ThumbOf(HWND scrollBar) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    EXPECT_TRUE(GetScrollBarInfo(scrollBar, OBJID_CLIENT, &info));
    POINT origin{0, 0};
    ClientToScreen(scrollBar, &origin);
    const int top = info.rcScrollBar.top - origin.y;
    return RECT{info.rcScrollBar.left - origin.x, top + info.xyThumbTop, info.rcScrollBar.right - origin.x,
                top + info.xyThumbBottom};
}

// Whether the bar's update region is exactly the union of two rectangles.
bool UpdateIs(HWND bar, const RECT& one, const RECT& other) {
    HRGN update = CreateRectRgn(0, 0, 0, 0), expected = CreateRectRgn(0, 0, 0, 0);
    HRGN a = CreateRectRgnIndirect(&one), b = CreateRectRgnIndirect(&other);
    GetUpdateRgn(bar, update, FALSE);
    CombineRgn(expected, a, b, RGN_OR);
    const bool same = EqualRgn(update, expected);
    for (HRGN r : {update, expected, a, b}) DeleteObject(r);
    return same;
}

bool NothingToPaint(HWND bar) {
    RECT r{};
    return !GetUpdateRect(bar, &r, FALSE);
}

// The thread's messages, as a host's loop delivers them after every line; the scroll
// bar's paints are counted with the tick count of each and the thumb's place then.
struct CountingPump {
    HWND bar;
    std::vector<ULONGLONG> paints;
    RECT painted{};  // where the thumb was when the bar was last painted
    void operator()() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            const bool barPaint = msg.hwnd == bar && msg.message == WM_PAINT;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            if (barPaint) {
                paints.push_back(GetTickCount64());
                painted = ThumbOf(bar);
            }
        }
    }
};

TEST(Win32ScrollBarRedraw, AHeldViewRepaintsTheThumbAtOnceAfterAQuietMomentAndAtMostOncePerIntervalInABurst) {
    Win32Rig rig;
    int32_t limit = 2000;
    rig.box->SetNumLines(limit);
    for (int i = 0; i < limit; ++i) rig.box->AddLine(u"line");
    const HWND bar = rig.host.VPosWindow();
    rig.host.VPos().SetValue(static_cast<int16_t>(limit - 500));
    CountingPump pump{bar, {}, {}};
    PumpPastThumbRepaint(rig.host);
    UpdateWindow(bar);
    ASSERT_TRUE(NothingToPaint(bar));

    // A quiet moment, then lines until the thumb moves: that move is invalidated in the
    // push itself, the thumb's old and new place and nothing else.
    Sleep(static_cast<DWORD>(win32::Win32ScrollBar::kThumbPaintMs) + 30);
    int pushes = 0;
    for (RECT before = ThumbOf(bar);; before = ThumbOf(bar)) {
        ASSERT_LT(++pushes, 100) << "the thumb never moved";
        rig.box->AddLine(u"more");  // held: Value goes down by one, nothing pumped
        const RECT after = ThumbOf(bar);
        if (after.top == before.top) {
            ASSERT_TRUE(NothingToPaint(bar)) << "push " << pushes;
            continue;
        }
        EXPECT_TRUE(UpdateIs(bar, before, after));
        break;
    }
    pump();
    ASSERT_EQ(pump.paints.size(), 1u);
    ExpectPictureAsRepainted(rig.host);

    // A burst with the messages pumped after every line, until a move is left deferred:
    // the thumb then shows where it was last painted, nothing is to be painted, and the
    // bar is painted no more than once per interval.
    pump.paints.clear();
    Sleep(static_cast<DWORD>(win32::Win32ScrollBar::kThumbPaintMs) + 30);
    pump();
    int moves = 0;
    bool leftDeferred = false;
    for (int i = 0; i < 400 && !(leftDeferred && moves >= 8); ++i) {
        const RECT before = ThumbOf(bar);
        rig.box->AddLine(u"more");
        if (ThumbOf(bar).top != before.top) ++moves;
        pump();
        leftDeferred = ThumbOf(bar).top != pump.painted.top && NothingToPaint(bar);
    }
    ASSERT_TRUE(leftDeferred);
    ASSERT_GE(pump.paints.size(), 1u);  // the burst's first move, at once
    for (size_t k = 1; k < pump.paints.size(); ++k)
        EXPECT_GE(pump.paints[k] - pump.paints[k - 1] + 16, win32::Win32ScrollBar::kThumbPaintMs)
            << "paint " << k;  // 16: a tick's length on Windows

    // Once the timer fired, the old place and the new one are to be painted.
    const RECT painted = pump.painted;
    const ULONGLONG deadline = GetTickCount64() + 5000;
    MSG msg;
    while (NothingToPaint(bar) && GetTickCount64() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_TIMER);
        while (PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) DispatchMessageW(&msg);
    }
    EXPECT_TRUE(UpdateIs(bar, painted, ThumbOf(bar)));
    ExpectPictureAsRepainted(rig.host);
    EXPECT_TRUE(rig.callbacks.errors.empty());
}

// The writes that reach the real control, counted by a procedure put in front of the
// bar's own: SetScrollInfo hands a SB_CTL bar its range and position as SBM_SETSCROLLINFO.
struct WriteCounter {
    static inline WNDPROC next = nullptr;
    static inline int writes = 0;
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == SBM_SETSCROLLINFO) ++writes;
        return CallWindowProcW(next, hwnd, msg, wp, lp);
    }
    explicit WriteCounter(HWND bar) : bar_(bar) {
        writes = 0;
        next = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    ~WriteCounter() { SetWindowLongPtrW(bar_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next)); }
    WriteCounter(const WriteCounter&) = delete;
    WriteCounter& operator=(const WriteCounter&) = delete;
    HWND bar_;
};

TEST(Win32ScrollBarRedraw, AHeldViewWritesThePositionAtMostOncePerIntervalYetEveryReadSeesIt) {
    Win32Rig rig;
    int32_t limit = 2000;
    rig.box->SetNumLines(limit);
    for (int i = 0; i < limit; ++i) rig.box->AddLine(u"line");
    host::ScrollBar& vPos = rig.host.VPos();
    vPos.SetValue(limit - 500);
    const HWND bar = rig.host.VPosWindow();
    PumpPastThumbRepaint(rig.host);
    WriteCounter counter(bar);

    // A burst pumped after every line and never reading the bar: Value goes down by one
    // with each line, the control is written about once an interval.
    Sleep(static_cast<DWORD>(win32::Win32ScrollBar::kThumbPaintMs) + 30);
    const ULONGLONG start = GetTickCount64();
    constexpr int kLines = 300;
    for (int i = 0; i < kLines; ++i) {
        rig.box->AddLine(u"more");
        Pump();
    }
    const ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_EQ(vPos.Value(), limit - 500 - kLines);
    EXPECT_GE(counter.writes, 1) << "the first move after a quiet moment is written at once";
    // 16: a tick's length; one more for a write the burst's end left to the timer.
    EXPECT_LE(static_cast<ULONGLONG>(counter.writes), elapsed / (win32::Win32ScrollBar::kThumbPaintMs - 16) + 2)
        << counter.writes << " writes in " << elapsed << " ms";

    // A line whose position waits for the timer: whatever asks the control first gets
    // it, through that one write.
    bool pending = false;
    for (int i = 0; i < 50 && !pending; ++i) {
        const int w = counter.writes;
        rig.box->AddLine(u"more");
        pending = counter.writes == w;
    }
    ASSERT_TRUE(pending);
    ASSERT_TRUE(rig.host.ThumbRepaintDeferred());
    const int writes = counter.writes;
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), vPos.Value() - vPos.Min());
    EXPECT_EQ(counter.writes, writes + 1);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &si));
    EXPECT_EQ(si.nPos, vPos.Value() - vPos.Min());
    EXPECT_EQ(si.nMax, vPos.Max() - vPos.Min());

    // Left alone, the timer writes it, and the bar looks as a full repaint draws it.
    rig.box->AddLine(u"last");
    PumpPastThumbRepaint(rig.host);
    EXPECT_FALSE(rig.host.ThumbRepaintDeferred());
    const int settled = counter.writes;
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), vPos.Value() - vPos.Min());
    EXPECT_EQ(counter.writes, settled) << "nothing was left to write";
    ExpectPictureAsRepainted(rig.host);
    EXPECT_TRUE(rig.callbacks.errors.empty());
}

TEST(Win32ScrollBarRedraw, ARangeThatGrowsOrShrinksIsDrawnAtOnce) {
    Win32Rig rig;
    int32_t limit = 50;
    rig.box->SetNumLines(limit);
    for (int i = 0; i < 30; ++i) rig.box->AddLine(u"growing");
    ExpectPictureAsRepainted(rig.host);
    int32_t fewer = 10;
    rig.box->SetNumLines(fewer);
    EXPECT_EQ(GetScrollPos(rig.host.VPosWindow(), SB_CTL), 9);
    ExpectPictureAsRepainted(rig.host);
    rig.box->Clear();
    rig.box->AddLine(u"one");
    EXPECT_EQ(GetScrollPos(rig.host.VPosWindow(), SB_CTL), 0);
    ExpectPictureAsRepainted(rig.host);
}

}  // namespace
}  // namespace ambrel::test
