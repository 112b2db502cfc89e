#include "host/win32/OleStdFont.h"

#include <gtest/gtest.h>

namespace ambrel::win32 {
namespace {

using host::Variant;

struct OleTest : ::testing::Test {
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }
};

// The face the system realized a font as, which is what oleaut32 reports as its Name.
std::u16string RealizedFace(OleStdFont& font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font.Handle());
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    DeleteDC(dc);
    return reinterpret_cast<const char16_t*>(face);
}

TEST_F(OleTest, ANewStandardFontHasTheStandardDefaults) {
    auto font = OleStdFont::CreateDefault();
    // The platform's font object reports the face it realized: "MS Sans Serif" where that
    // font is installed, its substitute elsewhere (under Wine, a font of the system).
    EXPECT_EQ(font->GetProperty(host::kFontName), Variant::Bstr(RealizedFace(*font)));
    EXPECT_EQ(font->GetProperty(host::kFontSize), Variant::Cy(host::Currency{82500}));
    EXPECT_EQ(font->GetProperty(host::kFontWeight), Variant::I2(400));
    EXPECT_EQ(font->GetProperty(host::kFontCharset), Variant::I2(0));
    for (int32_t id : {host::kFontBold, host::kFontItalic, host::kFontUnderline, host::kFontStrikethrough})
        EXPECT_EQ(font->GetProperty(id), Variant::Bool(false)) << "dispatch id " << id;
}

TEST_F(OleTest, PutsConvertAsTheFontObjectDoesAndBoldAndWeightAreLinked) {
    auto font = OleStdFont::CreateDefault();
    font->PutProperty(host::kFontBold, Variant::I4(1));  // any non-zero number is True
    EXPECT_EQ(font->GetProperty(host::kFontWeight), Variant::I2(700));
    font->PutProperty(host::kFontWeight, Variant::Bstr(u"400"));
    EXPECT_EQ(font->GetProperty(host::kFontBold), Variant::Bool(false));
    font->PutProperty(host::kFontSize, Variant::Bstr(u"8.25"));
    EXPECT_EQ(font->GetProperty(host::kFontSize), Variant::Cy(host::Currency{82500}));
    // A size between whole pixels reads back as the size of the font the platform
    // realized: a whole number of pixels at the screen's resolution, not the size put.
    font->PutProperty(host::kFontSize, Variant::R8(10.123456));
    HDC screen = GetDC(nullptr);
    const int64_t dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const int64_t cy = font->GetProperty(host::kFontSize).AsCy().int64;
    EXPECT_EQ(cy * dpi % (72 * 10000), 0) << cy;
    EXPECT_NEAR(static_cast<double>(cy) / 10000, 10.12, 1.0);
}

TEST_F(OleTest, ARefusedPutRaisesTheFontObjectsErrorAndChangesNothing) {
    auto font = OleStdFont::CreateDefault();
    try {
        font->PutProperty(host::kFontSize, Variant::Bstr(u"big"));
        ADD_FAILURE() << "the put was accepted";
    } catch (const host::RuntimeError& e) {
        EXPECT_EQ(e.HResult(), host::kDispETypeMismatch);
    }
    EXPECT_EQ(font->GetProperty(host::kFontSize), Variant::Cy(host::Currency{82500}));
}

TEST_F(OleTest, TheGdiFontFollowsTheAttributes) {
    auto font = OleStdFont::CreateDefault();
    HDC dc = CreateCompatibleDC(nullptr);
    auto width = [&] {
        HGDIOBJ old = SelectObject(dc, font->Handle());
        SIZE s{};
        GetTextExtentPoint32W(dc, L"WWWWWWWWWW", 10, &s);
        SelectObject(dc, old);
        return s.cx;
    };
    const LONG small = width();
    font->PutProperty(host::kFontSize, Variant::I2(24));
    EXPECT_GT(width(), 2 * small);
    DeleteDC(dc);
}

}  // namespace
}  // namespace ambrel::win32
