#include "host/win32/Win32CodePage.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace ambrel::win32 {
namespace {

TEST(Win32CodePage, EverySingleByteCodeRoundTripsThroughItsCharacter) {
    CPINFO info{};
    ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
    if (info.MaxCharSize != 1) GTEST_SKIP() << "double-byte ANSI code page";
    const Win32CodePage cp;
    for (int32_t code = 0; code < 256; ++code) {
        const char16_t c = cp.CodeToChar(code);
        if (code != 0 && c == 0) continue;  // an unassigned byte of the code page
        EXPECT_EQ(cp.CharToCode(c), code) << "code " << code;
    }
    EXPECT_EQ(cp.CodeToChar(0), u'\0');
    EXPECT_EQ(cp.CodeToChar('Z'), u'Z');
}

TEST(Win32CodePage, CharactersOutsideTheCodePageGiveTheDefaultCharacter) {
    CPINFO info{};
    ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
    if (info.MaxCharSize != 1) GTEST_SKIP() << "double-byte ANSI code page";
    const Win32CodePage cp;
    // U+4E00 (a CJK ideograph) and U+0416 (Cyrillic) are in no Western code page;
    // neither is in 1252, which Wine uses for an English or C locale.
    if (GetACP() == 1252) {
        EXPECT_EQ(cp.CharToCode(u'\u4E00'), '?');
        EXPECT_EQ(cp.CharToCode(u'\u0416'), '?');
        EXPECT_EQ(cp.CharToCode(u'\u20AC'), 0x80);  // the euro sign's byte in 1252
        EXPECT_EQ(cp.CodeToChar(0x80), u'\u20AC');
    }
}

}  // namespace
}  // namespace ambrel::win32
