#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/win32/Win32Rig.h"
#include "support/win32/WindowRect.h"
#include "about/frmAbout.h"
#include "host/win32/ModalForm.h"

namespace ambrel::test {
namespace {

// One call as the shell received it; the defaulted comparison covers all five fields, so a test
// can compare whole calls.
struct ShellCall {
    std::string operation, file, parameters, directory;
    int32_t show;
    bool operator==(const ShellCall&) const = default;
};

// Notes each call instead of carrying it out, so that no mail program starts during a test.
struct RecordingShell final : host::Shell {
    void ShellExecuteA(const std::string& op, const std::string& file, const std::string& params,
                       const std::string& dir, int32_t show) override {
        calls.push_back({op, file, params, dir, show});
    }
    std::vector<ShellCall> calls;
};

// A form window of this thread (tests of other processes may show theirs meanwhile).
BOOL CALLBACK TakeIfForm(HWND w, LPARAM lp) {
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    // TRUE below keeps the enumeration going, so with several forms the last one found is
    // returned.
    if (std::wstring(cls) == L"AmbrelBoxForm") *reinterpret_cast<HWND*>(lp) = w;
    return TRUE;
}

HWND FindOwnForm() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakeIfForm, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A form that stays up past this long was not closed by what the test did.
bool gTimedOut = false;
void CALLBACK CloseStuckForm(HWND hwnd, UINT, UINT_PTR, DWORD) {
    gTimedOut = true;
    // Stopped at the first tick, so the close is posted once. Closing lets ShowModal return, and
    // the test fails on gTimedOut instead of hanging.
    KillTimer(hwnd, 1);
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

// Shows frmAbout on the rig's run time; `whileShown` runs inside the modal show.
void ShowAbout(Win32Rig& rig, RecordingShell& shell, const std::function<void(HWND)>& whileShown) {
    gTimedOut = false;
    rig.host.SetShell(&shell);
    rig.host.SetModalObserver([&](HWND form) {
        SetTimer(form, 1, 10000, CloseStuckForm);
        whileShown(form);
    });
    frmAbout about;
    rig.host.ShowModal(about);
    // The observer refers to whileShown, which may be gone once this function returns, so it must
    // not stay registered.
    rig.host.SetModalObserver(nullptr);
    EXPECT_FALSE(gTimedOut) << "the form did not close";
    EXPECT_EQ(FindOwnForm(), nullptr) << "a form window is left";
    EXPECT_TRUE(IsWindowEnabled(rig.form.Get()));
}

const host::FormLayout& AboutLayout() {
    static const frmAbout about;
    // Built once and kept to the end of the program, so the reference handed out stays valid.
    return about.Layout();
}

// A control's dialog id comes from its position in the layout, so the name is looked up there
// first. An unknown name gives null.
HWND Item(HWND form, const std::string& name) {
    const auto& controls = AboutLayout().controls;
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i].name == name) return GetDlgItem(form, win32::FormControlId(i));
    return nullptr;
}

TEST(AboutDialog, IsAFixedModalDialogWithEveryControlInPlaceAndTheFocusOnOk) {
    Win32Rig rig;
    RecordingShell shell;
    ShowAbout(rig, shell, [&](HWND form) {
        const auto& scale = rig.host.Scale();
        wchar_t caption[64] = {};
        GetWindowTextW(form, caption, 64);
        EXPECT_STREQ(caption, L"About Ambrelbox");
        RECT client{};
        GetClientRect(form, &client);
        EXPECT_EQ(client.right, scale.PixelsX(5730));
        EXPECT_EQ(client.bottom, scale.PixelsY(3555));
        const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
        EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
        EXPECT_TRUE(GetWindowLongPtrW(form, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
        // Owned by a hidden window of its own: no task-bar button, no owner form.
        const HWND owner = GetWindow(form, GW_OWNER);
        ASSERT_NE(owner, nullptr);
        EXPECT_FALSE(IsWindowVisible(owner));
        EXPECT_FALSE(IsWindowEnabled(rig.form.Get())) << "the host's window takes no input";

        for (const auto& c : AboutLayout().controls) {
            if (c.kind == host::FormControlKind::Line) continue;
            SCOPED_TRACE(c.name);
            const HWND w = Item(form, c.name);
            ASSERT_NE(w, nullptr);
            const RECT r = WindowRectIn(w, form);
            EXPECT_EQ(r.left, scale.PixelsX(c.left));
            EXPECT_EQ(r.top, scale.PixelsY(c.top));
            EXPECT_EQ(r.right - r.left, scale.PixelsX(c.width));
            EXPECT_EQ(r.bottom - r.top, scale.PixelsY(c.height));
        }
        const HWND ok = Item(form, "cmdOK");
        EXPECT_EQ(GetFocus(), ok);
        EXPECT_EQ(GetWindowLongPtrW(ok, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        // Tab order: OK, the picture, the mail button, and round again.
        EXPECT_EQ(GetNextDlgTabItem(form, ok, FALSE), Item(form, "picIcon"));
        EXPECT_EQ(GetNextDlgTabItem(form, Item(form, "picIcon"), FALSE), Item(form, "cmdSysInfo"));
        EXPECT_EQ(GetNextDlgTabItem(form, Item(form, "cmdSysInfo"), FALSE), ok);

        // The etched separator: grey on its row, white on the two rows below.
        UpdateWindow(form);
        HDC dc = GetDC(form);
        const Pixels pixels = Pixels::Of(dc, client.right, client.bottom);
        ReleaseDC(form, dc);
        const int x = scale.PixelsX(2000), grey = scale.PixelsY(2445), white = scale.PixelsY(2460);
        EXPECT_EQ(pixels.At(x, grey), 0x808080u);
        EXPECT_EQ(pixels.At(x, white), 0xFFFFFFu);
        EXPECT_EQ(pixels.At(x, white + 1), 0xFFFFFFu);
        PostMessageW(ok, WM_KEYDOWN, VK_ESCAPE, 0);
    });
}

TEST(AboutDialog, TheBoxShowsThePictureInsideItsBorder) {
    Win32Rig rig;
    RecordingShell shell;
    ShowAbout(rig, shell, [&](HWND form) {
        const HWND box = Item(form, "picIcon");
        UpdateWindow(box);
        RECT client{};
        GetClientRect(box, &client);
        EXPECT_EQ(client.right, 23);  // the 23 x 17 picture fills the inside of its border
        EXPECT_EQ(client.bottom, 17);
        HDC dc = GetDC(box);
        const Pixels pixels = Pixels::Of(dc, client.right, client.bottom);
        ReleaseDC(box, dc);
        std::vector<uint32_t> colours;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 23; ++x)
                if (std::find(colours.begin(), colours.end(), pixels.At(x, y)) == colours.end())
                    colours.push_back(pixels.At(x, y));
        // Only the number of different colours is compared, not which ones they are.
        EXPECT_EQ(colours.size(), 4u);  // white, two greys, black
        PostMessageW(form, WM_CLOSE, 0, 0);
    });
}

TEST(AboutDialog, EnterEscOkAndClosingTheWindowEachEndTheModalShow) {
    const std::pair<const char*, std::function<void(HWND)>> ways[] = {
        {"Enter", [](HWND) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0); }},
        {"Esc", [](HWND) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"OK", [](HWND form) { PostMessageW(Item(form, "cmdOK"), BM_CLICK, 0, 0); }},
        {"Alt+F4", [](HWND form) { PostMessageW(form, WM_CLOSE, 0, 0); }},
        {"destroyed from outside", [](HWND form) { DestroyWindow(form); }},
    };
    for (const auto& [what, close] : ways) {
        SCOPED_TRACE(what);
        // Each way ends its form for good, so each gets a rig and a shell of its own.
        Win32Rig rig;
        RecordingShell shell;
        ShowAbout(rig, shell, close);
        EXPECT_TRUE(shell.calls.empty());
    }
}

TEST(AboutDialog, TheMailButtonCallsTheShellOncePerPressAndLeavesTheDialogOpen) {
    Win32Rig rig;
    RecordingShell shell;
    ShowAbout(rig, shell, [&](HWND form) {
        const HWND mail = Item(form, "cmdSysInfo");
        SendMessageW(mail, BM_CLICK, 0, 0);
        // Sent, not posted: both presses are finished before the next line looks whether the form
        // is still up.
        SendMessageW(mail, BM_CLICK, 0, 0);
        EXPECT_TRUE(IsWindowVisible(form));
        // Alt+M, the access key of "&Mail Tarrow", presses it a third time.
        PostMessageW(GetFocus(), WM_SYSCHAR, 'm', 1 << 29);
        // Posted messages are taken in order, so the access key is handled before OK closes the
        // form.
        PostMessageW(Item(form, "cmdOK"), BM_CLICK, 0, 0);
    });
    const ShellCall expected{"open", std::string("mailto:") + AMBREL_MAIL_ADDRESS, "", "", SW_SHOWNORMAL};
    // Two sent clicks and one access key. The calls are counted after the show because the third
    // press happens only once the callback has returned.
    ASSERT_EQ(shell.calls.size(), 3u);
    for (const ShellCall& call : shell.calls) EXPECT_EQ(call, expected);
}

}  // namespace
}  // namespace ambrel::test
