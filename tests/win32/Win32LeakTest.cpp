/*
 * Repeats three kinds of work many times and checks that the process ends with as many windows and
 * drawing objects as before. Each test first does its one-time setup, then takes a baseline with
 * Counts::Now, runs its loop and hands both snapshots to ExpectSame. Whatever is alive at the
 * baseline must stay alive until the second snapshot, or the counts differ without a leak.
 */
#include <gtest/gtest.h>

#include "support/win32/Win32Rig.h"
#include "about/frmAbout.h"
#include "host/win32/GdiObjects.h"

namespace ambrel::test {
namespace {

struct Counts {
    DWORD gdi, user;  // the system's counts (Wine may report 0 for both)
    win32::LiveCounts own;
    static Counts Now() {
        return {GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
                GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), win32::CurrentLiveCounts()};
    }
};

// Where the system reports 0 for both its counts, those two checks pass trivially and the run
// time's own four counts carry the test.
void ExpectSame(const Counts& before, const Counts& after) {
    EXPECT_EQ(after.gdi, before.gdi);
    EXPECT_EQ(after.user, before.user);
    EXPECT_EQ(after.own.gdiObjects, before.own.gdiObjects);
    EXPECT_EQ(after.own.memoryDcs, before.own.memoryDcs);
    EXPECT_EQ(after.own.windows, before.own.windows);
    EXPECT_EQ(after.own.fonts, before.own.fonts);
}

TEST(Win32Leaks, AThousandControlsCreatedDrawnAndDestroyedLeaveNoObjectBehind) {
    { Win32Rig warmUp; }  // window classes, the code page table, oleaut32's caches
    FormWindow form(200, 100);
    const Counts withForm = Counts::Now();
    for (int i = 0; i < 1000; ++i) {
        // Every tenth control is sited and shown; the others draw while never sited.
        RecordingCallbacks callbacks;
        auto host = std::make_unique<win32::Win32Host>(GetModuleHandleW(nullptr), callbacks);
        auto box = std::make_unique<AmbrelBox>(*host);
        if (i % 10 == 0) {
            host->SetParentWindow(form.Get());
            host->Show(true);
        }
        host->SetBounds(RECT{0, 0, 120, 80});
        box->AddLine(u"a line to draw");
        int32_t margin = 5;
        box->SetMaxMargin(margin);  // a redraw through the buffer and the copy
        host::FontRef font = box->Font();
        box->SetFont(font);  // the font copied into the run time's three fonts
        // Counted while host and box are alive: each pass adds exactly three windows to the
        // baseline, so one left by an earlier pass fails here at once.
        EXPECT_EQ(win32::CurrentLiveCounts().windows, withForm.own.windows + 3);
        // The box was built on the host, so it goes first, while the host still exists.
        box.reset();
        if (i % 10 == 0) host->SetParentWindow(nullptr);
    }
    Pump();
    ExpectSame(withForm, Counts::Now());
}

TEST(Win32Leaks, AThousandDragsLeaveNoRegionBehind) {
    Win32Rig rig(200, 100);
    rig.box->AddLine(u"some text to select");
    rig.box->AddLine(u"and a second row");
    const Counts before = Counts::Now();
    for (int i = 0; i < 1000; ++i) {
        rig.Mouse(WM_LBUTTONDOWN, 2, 95, MK_LBUTTON);
        rig.Mouse(WM_MOUSEMOVE, 60, 80, MK_LBUTTON);
        rig.Mouse(WM_MOUSEMOVE, 90, 95, MK_LBUTTON);
        rig.Mouse(WM_LBUTTONUP, 90, 95, 0);
    }
    // One selection per drag shows that the drags really selected text; otherwise equal counts
    // would prove nothing.
    EXPECT_EQ(rig.callbacks.selected.size(), 1000u);
    ExpectSame(before, Counts::Now());
}

TEST(Win32Leaks, AHundredAboutDialogsLeaveNoWindowOrObjectBehind) {
    Win32Rig rig;
    rig.host.SetModalObserver([](HWND form) {
        UpdateWindow(form);  // painted, lines and picture included
        // Posted, not sent, so Escape waits in the queue until the observer has returned.
        PostMessageW(form, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    { frmAbout warmUp; rig.host.ShowModal(warmUp); }
    const Counts before = Counts::Now();
    for (int i = 0; i < 100; ++i) {
        frmAbout about;
        rig.host.ShowModal(about);
    }
    rig.host.SetModalObserver(nullptr);
    Pump();
    ExpectSame(before, Counts::Now());
}

}  // namespace
}  // namespace ambrel::test
