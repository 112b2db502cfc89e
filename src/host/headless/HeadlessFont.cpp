#include "host/headless/HeadlessFont.h"

#include <algorithm>
#include <cmath>

#include "host/Arith.h"
#include "host/headless/Windows1252.h"

namespace ambrel::host {

namespace {

constexpr int16_t kWeightNormal = 400;
constexpr int16_t kWeightBold = 700;

// Advance of each printable ASCII character (32..126) in em, shaped like a proportional
// sans-serif face: narrow punctuation and i/l, wide M/W.
constexpr float kAsciiEm[95] = {
    0.28f, 0.28f, 0.36f, 0.56f, 0.56f, 0.89f, 0.67f, 0.19f, 0.33f, 0.33f,  //  !"#$%&'()
    0.39f, 0.58f, 0.28f, 0.33f, 0.28f, 0.28f,                              // *+,-./
    0.56f, 0.56f, 0.56f, 0.56f, 0.56f, 0.56f, 0.56f, 0.56f, 0.56f, 0.56f,  // 0-9
    0.28f, 0.28f, 0.58f, 0.58f, 0.58f, 0.56f, 1.02f,                       // :;<=>?@
    0.67f, 0.67f, 0.72f, 0.72f, 0.67f, 0.61f, 0.78f, 0.72f, 0.28f, 0.50f,  // A-J
    0.67f, 0.56f, 0.83f, 0.72f, 0.78f, 0.67f, 0.78f, 0.72f, 0.67f, 0.61f,  // K-T
    0.72f, 0.67f, 0.94f, 0.67f, 0.67f, 0.61f,                              // U-Z
    0.28f, 0.28f, 0.28f, 0.47f, 0.56f, 0.33f,                              // [\]^_`
    0.56f, 0.56f, 0.50f, 0.56f, 0.56f, 0.28f, 0.56f, 0.56f, 0.22f, 0.22f,  // a-j
    0.50f, 0.22f, 0.83f, 0.56f, 0.56f, 0.56f, 0.56f, 0.33f, 0.50f, 0.28f,  // k-t
    0.56f, 0.50f, 0.72f, 0.50f, 0.50f, 0.50f,                              // u-z
    0.33f, 0.26f, 0.33f, 0.58f,                                            // {|}~
};

// The letters of Windows-1252 from 0xC0 on, by the ASCII letter of the same width
// (accents do not change an advance; Æ and æ are as wide as W and m).
constexpr char kLatin1Base[] = "AAAAAAWCEEEEIIIIDNOOOOO+OUUUUYPb" "aaaaaamceeeeiiiidnooooo+ouuuuypy";

// Codes without a glyph of their own (controls, DEL) get the face's default cell;
// the symbols between 0x80 and 0xBF are about as wide as a digit.
constexpr float kDefaultEm = 0.50f;
constexpr float kSymbolEm = 0.56f;

float EmOf(int32_t code) {
    if (code >= 32 && code <= 126) return kAsciiEm[code - 32];
    if (code >= 0xC0 && code <= 0xFF) return kAsciiEm[kLatin1Base[code - 0xC0] - 32];
    if (code == 0xA0) return kAsciiEm[0];  // no-break space
    if (code >= 0x80) return kSymbolEm;
    return kDefaultEm;
}

// How much room a character outside Windows-1252 takes.
enum class Extent { Zero, Narrow, Wide };

Extent ExtentOf(char32_t ch) {
    if ((ch >= 0x0300 && ch <= 0x036F) || (ch >= 0x200B && ch <= 0x200F) ||
        (ch >= 0x20D0 && ch <= 0x20FF) || (ch >= 0xFE20 && ch <= 0xFE2F))
        return Extent::Zero;
    if ((ch >= 0x1100 && ch <= 0x115F) || (ch >= 0x2E80 && ch <= 0x303E) ||
        (ch >= 0x3041 && ch <= 0x33FF) || (ch >= 0x3400 && ch <= 0x4DBF) ||
        (ch >= 0x4E00 && ch <= 0x9FFF) || (ch >= 0xA000 && ch <= 0xA4CF) ||
        (ch >= 0xAC00 && ch <= 0xD7A3) || (ch >= 0xF900 && ch <= 0xFAFF) ||
        (ch >= 0xFE30 && ch <= 0xFE4F) || (ch >= 0xFF00 && ch <= 0xFF60) ||
        (ch >= 0xFFE0 && ch <= 0xFFE6) || ch >= 0x10000)
        return Extent::Wide;
    return Extent::Narrow;
}

constexpr float kNarrowEm = 0.60f;
constexpr float kLoneSurrogateEm = kDefaultEm;  // the face's default cell

[[noreturn]] void MemberNotFound() {
    throw RuntimeError(static_cast<ErrorNumber>(438),
                       "Object doesn't support this property or method", 0x80020003u);
}

}  // namespace

Variant HeadlessFont::GetProperty(int32_t dispId) {
    switch (dispId) {
        case kFontName: return Variant::Bstr(name_);
        case kFontSize: return Variant::Cy(size_);
        case kFontBold: return Variant::Bool(Bold());
        case kFontItalic: return Variant::Bool(italic_);
        case kFontUnderline: return Variant::Bool(underline_);
        case kFontStrikethrough: return Variant::Bool(strikethrough_);
        case kFontWeight: return Variant::I2(weight_);
        case kFontCharset: return Variant::I2(charset_);
        default: MemberNotFound();
    }
}

void HeadlessFont::PutProperty(int32_t dispId, const Variant& value) {
    // Each put converts first, so a refused value leaves the attribute as it was.
    switch (dispId) {
        case kFontName:
            // Any text is a name, the empty one and a long one included, as the OLE font
            // accepts them: a stored name of any length loads. (A GDI face name holds 31
            // characters; only a font realised from this one would be cut.)
            name_ = ToBstr(value);
            return;
        case kFontSize: {
            Currency c = ToCy(value);
            if (c.int64 <= 0 || c.int64 > kMaxSizePoints * 10000) RaiseInvalidPropertyValue();
            size_ = c;
            return;
        }
        case kFontBold: weight_ = ToBool(value) ? kWeightBold : kWeightNormal; return;
        case kFontItalic: italic_ = ToBool(value); return;
        case kFontUnderline: underline_ = ToBool(value); return;
        case kFontStrikethrough: strikethrough_ = ToBool(value); return;
        case kFontWeight: weight_ = ToI2(value); return;
        case kFontCharset: charset_ = ToI2(value); return;
        default: MemberNotFound();
    }
}

double HeadlessFont::EmPixels() const {
    return static_cast<double>(size_.int64) / 10000.0 * 96.0 / 72.0;
}

float HeadlessFont::CharWidthPixels(int32_t ansiCode) const {
    if (fixed_) return ansiCode >= 0 && ansiCode < 256 ? fixed_->widths[ansiCode] : 0.0f;
    // Bold strokes widen every advance; whole pixels, as a raster font measures.
    double w = EmPixels() * EmOf(ansiCode) * (Bold() ? 1.12 : 1.0);
    return static_cast<float>(std::max(1.0, RoundHalfEven(w)));
}

float HeadlessFont::GlyphWidthPixels(char32_t ch) const {
    if (ch < 0x10000) {
        const auto unit = static_cast<char16_t>(ch);
        static const headless::Windows1252 kWestern;
        const int32_t code = kWestern.CharToCode(unit);
        if (code >= 0 && code <= 255 && kWestern.CodeToChar(code) == unit)
            return CharWidthPixels(code);
    }
    const bool lone = ch >= 0xD800 && ch <= 0xDFFF;
    const Extent extent = lone ? Extent::Narrow : ExtentOf(ch);
    if (extent == Extent::Zero) return 0.0f;
    if (fixed_) return fixed_->widths['?'] * (extent == Extent::Wide ? 2.0f : 1.0f);
    const float em = lone ? kLoneSurrogateEm : extent == Extent::Wide ? 1.0f : kNarrowEm;
    const double w = EmPixels() * em * (Bold() ? 1.12 : 1.0);
    return static_cast<float>(std::max(1.0, RoundHalfEven(w)));
}

float HeadlessFont::RowHeightPixels() const {
    if (fixed_) return fixed_->rowHeight;
    // Ascent plus descent plus internal leading, about 1.2 em; the heavier face needs
    // one pixel more. 8.25 points (11 px em) gives 13 px rows.
    return static_cast<float>(std::max(1.0, RoundHalfEven(EmPixels() * 1.2)) + (Bold() ? 1 : 0));
}

void HeadlessFont::SetMetrics(const std::array<float, 256>& widthsPx, float rowHeightPx) {
    fixed_ = FixedMetrics{widthsPx, rowHeightPx};
}

std::shared_ptr<HeadlessFont> MakeHeadlessFont() { return std::make_shared<HeadlessFont>(); }

}  // namespace ambrel::host
