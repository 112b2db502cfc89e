/*
 * Describes the About dialog as data and answers its two buttons. The constructor fills layout_
 * with the form's size, texts, lines, labels, buttons and a picture, going through small builder
 * functions, and Layout hands that description out. Texts from the build settings pass through the
 * UTF-8 converter first, and the picture is written byte by byte as a bitmap file in memory. Click
 * gets back the name of a control, so the names given in the constructor must match the ones
 * compared there.
 */
#include "about/frmAbout.h"

#include <array>

namespace ambrel {
namespace {

using host::FormControl;
using host::FormControlKind;
using host::OleColor;

// White and grey have three equal colour bytes, as black does, so the order of red and blue makes
// no difference to them.
constexpr OleColor kBlack = 0x00000000u;
constexpr OleColor kWhite = 0x00FFFFFFu;
constexpr OleColor kGrey = 0x00808080u;

// The build settings are UTF-8; captions are UTF-16.
std::u16string FromUtf8(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow; -1 marks a byte from 0x80 to
        // 0xBF, which can't start a character.
        const int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out += u'?';  // a stray continuation byte or a cut sequence
            // Steps over one byte only, so what follows is looked at afresh: E2 82 at the end of
            // the text gives two question marks.
            ++i;
            continue;
        }
        // The mask narrows with the length and keeps only the lead byte's payload. For C3 A9: C3 &
        // 1F is 3, and (3 << 6) | 29 gives E9.
        char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += static_cast<size_t>(extra) + 1;
        // Above 0xFFFF a character needs two UTF-16 units: 1F600 less 10000 is F600, which splits
        // into D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

FormControl Control(std::string name, FormControlKind kind, int32_t left, int32_t top,
                    int32_t width, int32_t height, int32_t tabIndex) {
    FormControl c;
    c.name = std::move(name);
    c.kind = kind;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.tabIndex = tabIndex;
    return c;
}

FormControl Label(std::string name, int32_t left, int32_t top, int32_t width, int32_t height,
                  int32_t tabIndex, std::u16string caption, OleColor color) {
    FormControl c = Control(std::move(name), FormControlKind::Label, left, top, width, height, tabIndex);
    c.caption = std::move(caption);
    c.color = color;
    return c;
}

FormControl Line(std::string name, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                 OleColor color, int32_t lineWidth, bool insideSolid) {
    // The end point is kept as an extent from the start, so a horizontal line has height 0. A line
    // is given -1 as its tab index.
    FormControl c = Control(std::move(name), FormControlKind::Line, x1, y1, x2 - x1, y2 - y1, -1);
    c.color = color;
    c.lineWidth = lineWidth;
    c.insideSolid = insideSolid;
    return c;
}

// Lowest byte first whatever the machine's byte order: 1278 in 4 bytes becomes FE 04 00 00.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

}  // namespace

std::vector<uint8_t> frmAbout::PictureBmp() {
    // The art must have exactly kH strings of kW characters. The compiler doesn't check the string
    // lengths, and the pixel loop indexes them by these constants.
    constexpr int kW = 23, kH = 17;
    // W white, L light grey, D dark grey, K black; drawn top row first.
    static constexpr std::array<const char*, kH> kArt = {
        "DDDDDDDDDDDDDDDDDDDDDDD",
        "DWWWWWWWWWWWWWWWDLLLLLD",
        "DWWWWWWWWWWWWWWWDLLKLLD",
        "DWKKKKKKKKWWWWWWDLKKKLD",
        "DWWWWWWWWWWWWWWWDKKKKKD",
        "DWKKKKKWWWWWWWWWDDDDDDD",
        "DWWWWWWWWWWWWWWWDLLLLLD",
        "DWKKKKKKKKKKKWWWDLDDDLD",
        "DWWWWWWWWWWWWWWWDLDDDLD",
        "DWKKKKKKKWWWWWWWDLLLLLD",
        "DWWWWWWWWWWWWWWWDLLLLLD",
        "DWKKKKWWWWWWWWWWDDDDDDD",
        "DWWWWWWWWWWWWWWWDKKKKKD",
        "DWKKKKKKKKKKWWWWDLKKKLD",
        "DWWWWWWWWWWWWWWWDLLKLLD",
        "DWWWWWWWWWWWWWWWDLLLLLD",
        "DDDDDDDDDDDDDDDDDDDDDDD",
    };
    // 23 pixels take 69 bytes, rounded up to 72.
    constexpr uint32_t kRowBytes = (kW * 3 + 3) & ~3u;  // rows pad to 4 bytes
    constexpr uint32_t kImageBytes = kRowBytes * kH;
    constexpr uint32_t kOffset = 14 + 40;

    std::vector<uint8_t> bmp;
    bmp.reserve(kOffset + kImageBytes);
    // BITMAPFILEHEADER
    bmp.push_back('B');
    bmp.push_back('M');
    // Size of the whole file: 54 bytes of headers plus 72 * 17 of pixels, 1278 in all.
    PutLe(bmp, kOffset + kImageBytes, 4);
    PutLe(bmp, 0, 4);
    PutLe(bmp, kOffset, 4);
    // BITMAPINFOHEADER: positive height, so the rows are stored bottom row first.
    PutLe(bmp, 40, 4);
    PutLe(bmp, kW, 4);
    PutLe(bmp, kH, 4);
    PutLe(bmp, 1, 2);   // planes
    PutLe(bmp, 24, 2);  // bits per pixel
    PutLe(bmp, 0, 4);   // BI_RGB
    PutLe(bmp, kImageBytes, 4);
    PutLe(bmp, 3780, 4);  // 96 dots per inch, in dots per metre
    PutLe(bmp, 3780, 4);
    PutLe(bmp, 0, 4);
    PutLe(bmp, 0, 4);
    // Starts at the last string of the art, as the positive height in the header requires;
    // counting upwards would turn the picture upside down.
    for (int y = kH - 1; y >= 0; --y) {
        for (int x = 0; x < kW; ++x) {
            uint8_t v = 0;
            switch (kArt[static_cast<size_t>(y)][x]) {
                case 'W': v = 0xFF; break;
                case 'L': v = 0xC0; break;
                case 'D': v = 0x80; break;
                default: v = 0x00; break;
            }
            for (int k = 0; k < 3; ++k) bmp.push_back(v);  // blue, green, red
        }
        // Adds the 3 zero bytes that bring a row from 69 to 72, without which each later row would
        // be read shifted.
        for (uint32_t pad = kW * 3; pad < kRowBytes; ++pad) bmp.push_back(0);
    }
    return bmp;
}

frmAbout::frmAbout() {
    layout_.caption = u"About Ambrelbox";
    layout_.clientWidth = 5730;
    layout_.clientHeight = 3555;
    layout_.fixedDialog = true;
    // Must equal the name given to the OK button below.
    layout_.initialFocus = "cmdOK";

    const std::u16string maker = FromUtf8(AMBREL_MAKER_NAME);
    const std::u16string description =
        u"Ambrel Box is a scrolling, word-wrapping log view control created by " + maker +
        u". Mail: " + FromUtf8(AMBREL_MAIL_ADDRESS) + u", web: " + FromUtf8(AMBREL_WEB_ADDRESS) + u".";
    const std::u16string disclaimer =
        u"This control is provided as is, without warranty of any kind. " + maker +
        u" is not liable for any damage arising from its use.";

    // Tab order comes from each control's last number, not from its place in this list: cmdOK is
    // added second but has index 0.
    auto& c = layout_.controls;
    FormControl picIcon = Control("picIcon", FormControlKind::PictureBox, 240, 240, 405, 315, 1);
    picIcon.picture = PictureBmp();
    c.push_back(std::move(picIcon));

    FormControl cmdOK = Control("cmdOK", FormControlKind::CommandButton, 4245, 2625, 1260, 345, 0);
    cmdOK.caption = u"OK";
    cmdOK.isDefault = true;
    cmdOK.isCancel = true;
    c.push_back(std::move(cmdOK));

    FormControl cmdSysInfo = Control("cmdSysInfo", FormControlKind::CommandButton, 4260, 3075, 1245, 345, 2);
    cmdSysInfo.caption = u"&Mail Tarrow";
    c.push_back(std::move(cmdSysInfo));

    // The etched separator: a grey line and, one step below and right of its start, a
    // white line of width 2.
    c.push_back(Line("Line1(1)", 90, 2445, 5654, 2445, kGrey, 1, true));
    c.push_back(Label("lblDescription", 1050, 1125, 3885, 1170, 3, description, kBlack));
    c.push_back(Label("lblTitle", 1050, 240, 3885, 480, 5, u"Ambrel Box", kBlack));
    // Starts 15 units right of and below the grey line and ends at the same x, so it is 5549 long
    // against 5564.
    c.push_back(Line("Line1(0)", 105, 2460, 5654, 2460, kWhite, 2, false));
    c.push_back(Label("lblVersion", 1050, 780, 3885, 225, 6, u"Version Alpha 0.0", host::kSysButtonText));
    c.push_back(Label("lblDisclaimer", 255, 2625, 3870, 825, 4, disclaimer, kBlack));
}

// A name that matches neither button does nothing and leaves the form open.
void frmAbout::Click(const std::string& controlName, host::FormContext& context) {
    if (controlName == "cmdOK") {
        context.Unload();
    } else if (controlName == "cmdSysInfo") {
        // The address is a build setting of ours, never outside input.
        context.GetShell().ShellExecuteA("open", std::string("mailto:") + AMBREL_MAIL_ADDRESS, "", "", 1);
    }
}

}  // namespace ambrel
