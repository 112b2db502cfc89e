// Lines in the scripts the system's text engine shapes, each with an installed face that
// has every character of it: the table the Windows suites check the engine's work on.
#pragma once
#include <string>
#include <vector>

namespace ambrel::test {

struct ScriptSample {
    const char* what;
    std::u16string face;
    std::u16string text;
};

inline std::vector<ScriptSample> ScriptSamples() {
    return {
        {"Hebrew", u"DejaVu Sans", u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05D2\u05D3\u05D5\u05DC"},
        {"Arabic with lam-alef", u"DejaVu Sans", u"\u0645\u0631\u062D\u0628\u0627 \u0644\u0627 \u0633\u0644\u0627\u0645"},
        {"mixed", u"DejaVu Sans", u"Error: \u05E7\u05D5\u05D1\u05E5 \u05D7\u05E1\u05E8 not found (code 42)"},
        {"marks", u"DejaVu Sans", u"cafe\u0301 nai\u0308ve Vie\u0323t"},
        {"Devanagari", u"Lohit Devanagari", u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E"},
        {"Thai", u"Garuda", u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A \u0E42\u0E25\u0E01"},
        {"emoji sequences", u"Symbola", u"ok \u2764\uFE0F \U0001F44D\U0001F3FD \U0001F1EF\U0001F1F5 \U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"CJK under the Western code page", u"WenQuanYi Micro Hei", u"\u65E5\u672C\u8A9E\u306E\u30ED\u30B0 log \u4E2D\u6587"},
    };
}

}  // namespace ambrel::test
