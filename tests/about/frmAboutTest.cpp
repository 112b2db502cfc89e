/*
 * Checks the about dialog through its data alone: the layout it describes, the bytes of its
 * picture and what its clicks ask for. The layout test ties the picture control to PictureBmp, and
 * the picture test then decodes those same bytes. Clicks go to a recording context that is handed
 * to the form in place of a real one, so unloads are counted and shell requests are kept as
 * strings to compare.
 */
#include <gtest/gtest.h>

#include <set>

#include "about/frmAbout.h"

using namespace ambrel;
using host::FormControl;
using host::FormControlKind;

namespace {

// One object plays both interfaces: GetShell returns the object itself, so a request made through
// the form's context ends up in calls and nothing is launched.
struct RecordingContext final : host::FormContext, host::Shell {
    int unloads = 0;
    std::vector<std::string> calls;
    void Unload() override { ++unloads; }
    host::Shell& GetShell() override { return *this; }
    void ShellExecuteA(const std::string& operation, const std::string& file,
                       const std::string& parameters, const std::string& directory,
                       int32_t showCommand) override {
        // Joining the five arguments lets one string comparison cover them all. Empty parameters
        // and an empty directory leave three bars in a row before the show command.
        calls.push_back(operation + "|" + file + "|" + parameters + "|" + directory + "|" +
                        std::to_string(showCommand));
    }
};

// Reads a little-endian number by starting from its highest byte: FE 04 00 00 gives 0x04FE, which
// is 1278. The caller must keep at + bytes within b and bytes at four or less.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) v = (v << 8) | b[at + static_cast<size_t>(k)];
    return v;
}

TEST(frmAbout, DescribesTheDialogWithEveryControlInCreationOrder) {
    const frmAbout form;
    const host::FormLayout& f = form.Layout();
    EXPECT_EQ(f.caption, u"About Ambrelbox");
    EXPECT_EQ(f.clientWidth, 5730);
    EXPECT_EQ(f.clientHeight, 3555);
    EXPECT_TRUE(f.fixedDialog);
    EXPECT_EQ(f.initialFocus, "cmdOK");

    struct Expected {
        const char* name;
        FormControlKind kind;
        int32_t left, top, width, height, tabIndex;
        host::OleColor color;
    };
    // Entry i is compared with control i, so the order counts. The two lines carry tab index -1;
    // the other controls share 0 to 6 without a gap.
    const Expected expected[] = {
        {"picIcon", FormControlKind::PictureBox, 240, 240, 405, 315, 1, host::kSysButtonText},
        {"cmdOK", FormControlKind::CommandButton, 4245, 2625, 1260, 345, 0, host::kSysButtonText},
        {"cmdSysInfo", FormControlKind::CommandButton, 4260, 3075, 1245, 345, 2, host::kSysButtonText},
        {"Line1(1)", FormControlKind::Line, 90, 2445, 5564, 0, -1, 0x808080},
        {"lblDescription", FormControlKind::Label, 1050, 1125, 3885, 1170, 3, 0},
        {"lblTitle", FormControlKind::Label, 1050, 240, 3885, 480, 5, 0},
        {"Line1(0)", FormControlKind::Line, 105, 2460, 5549, 0, -1, 0xFFFFFF},
        {"lblVersion", FormControlKind::Label, 1050, 780, 3885, 225, 6, host::kSysButtonText},
        {"lblDisclaimer", FormControlKind::Label, 255, 2625, 3870, 825, 4, 0},
    };
    // A wrong count has to stop the test here, because the loop indexes expected with the same i
    // and the checks after it use fixed positions up to 8.
    ASSERT_EQ(f.controls.size(), std::size(expected));
    for (size_t i = 0; i < f.controls.size(); ++i) {
        const FormControl& c = f.controls[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(c.name, e.name);
        EXPECT_EQ(c.kind, e.kind);
        EXPECT_EQ((std::array{c.left, c.top, c.width, c.height, c.tabIndex}),
                  (std::array{e.left, e.top, e.width, e.height, e.tabIndex}));
        EXPECT_EQ(c.color, e.color);
    }
    const auto& c = f.controls;
    EXPECT_EQ(c[1].caption, u"OK");
    EXPECT_TRUE(c[1].isDefault && c[1].isCancel);
    EXPECT_EQ(c[2].caption, u"&Mail Tarrow");
    EXPECT_FALSE(c[2].isDefault || c[2].isCancel);
    EXPECT_EQ(c[5].caption, u"Ambrel Box");
    EXPECT_EQ(c[7].caption, u"Version Alpha 0.0");
    // The address is widened char by char, which keeps the text only while it is plain ASCII.
    const std::string mail = AMBREL_MAIL_ADDRESS;
    EXPECT_NE(c[4].caption.find(std::u16string(mail.begin(), mail.end())), std::u16string::npos);
    EXPECT_FALSE(c[8].caption.empty());
    EXPECT_TRUE(c[3].insideSolid);
    EXPECT_EQ(c[3].lineWidth, 1);
    EXPECT_EQ(c[6].lineWidth, 2);
    EXPECT_EQ(c[0].picture, frmAbout::PictureBmp());
}

TEST(frmAbout, PictureIsA23By17TrueColourBitmapOfTheControlInFourColours) {
    const std::vector<uint8_t> bmp = frmAbout::PictureBmp();
    // 54 header bytes and 17 rows of 72 bytes make 1278. The reads below are unchecked, so another
    // size ends the test.
    ASSERT_EQ(bmp.size(), 1278u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(Le(bmp, 2, 4), 1278u);
    EXPECT_EQ(Le(bmp, 10, 4), 54u);
    EXPECT_EQ(Le(bmp, 14, 4), 40u);
    EXPECT_EQ(Le(bmp, 18, 4), 23u);
    // A positive height means that a BMP stores its rows from the bottom up, which 16 - y below
    // relies on.
    EXPECT_EQ(Le(bmp, 22, 4), 17u);
    EXPECT_EQ(Le(bmp, 28, 2), 24u);
    EXPECT_EQ(Le(bmp, 30, 4), 0u);

    // Pixel (x, y) from the top; rows are stored bottom first, 72 bytes each.
    auto grey = [&](int x, int y) {
        // 23 pixels of 3 bytes take 69 bytes, padded to 72 because BMP rows end on a four-byte
        // boundary. Pixel (19, 2) starts at 54 + 14 * 72 + 57 = 1119.
        const size_t at = 54 + static_cast<size_t>(16 - y) * 72 + static_cast<size_t>(x) * 3;
        EXPECT_TRUE(bmp[at] == bmp[at + 1] && bmp[at] == bmp[at + 2]) << x << "," << y;
        return bmp[at];
    };
    std::set<uint8_t> colours;
    int blackInText = 0, whiteInText = 0, whiteInBar = 0;
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x) {
            const uint8_t v = grey(x, y);
            colours.insert(v);
            if (x < 16) {
                blackInText += v == 0x00;
                whiteInText += v == 0xFF;
            } else {
                whiteInBar += v == 0xFF;
            }
        }
    EXPECT_EQ(colours, (std::set<uint8_t>{0x00, 0x80, 0xC0, 0xFF}));
    EXPECT_GT(whiteInText, blackInText);  // short black lines on a white text area
    EXPECT_GT(blackInText, 10);
    EXPECT_EQ(whiteInBar, 0);             // the scroll bar is greys with black arrows
    EXPECT_EQ(grey(19, 2), 0x00);         // tip of the up arrow
    EXPECT_EQ(grey(19, 14), 0x00);        // tip of the down arrow
}

TEST(frmAbout, OkUnloadsAndTheMailButtonOpensAMailtoAndKeepsTheDialogOpen) {
    frmAbout form;
    RecordingContext context;
    form.Click("cmdSysInfo", context);
    form.Click("cmdSysInfo", context);
    EXPECT_EQ(context.unloads, 0);
    EXPECT_EQ(context.calls, (std::vector<std::string>(2, std::string("open|mailto:") + AMBREL_MAIL_ADDRESS + "|||1")));
    // A click on a label must do nothing; the count of two calls at the end covers this click as
    // well as the one on OK.
    form.Click("lblTitle", context);
    EXPECT_EQ(context.unloads, 0);
    form.Click("cmdOK", context);
    EXPECT_EQ(context.unloads, 1);
    EXPECT_EQ(context.calls.size(), 2u);
}

}  // namespace
