// The headless run time's standard font: the eight attributes with the standard font's
// own defaults, types and put rules, and character metrics derived from them so that a
// font change shows in measurements and in the painted raster.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/StdFont.h"

namespace ambrel::host {

class HeadlessFont : public StdFont {
public:
    // Size is refused outside (0, kMaxSizePoints]: a larger font has no sensible cell.
    static constexpr int64_t kMaxSizePoints = 2048;

    Variant GetProperty(int32_t dispId) override;
    void PutProperty(int32_t dispId, const Variant& value) override;

    const std::u16string& Name() const noexcept { return name_; }
    Currency Size() const noexcept { return size_; }
    bool Bold() const noexcept { return weight_ > 550; }
    bool Italic() const noexcept { return italic_; }
    bool Underline() const noexcept { return underline_; }
    bool Strikethrough() const noexcept { return strikethrough_; }
    int16_t Weight() const noexcept { return weight_; }
    int16_t Charset() const noexcept { return charset_; }

    // Metrics at 96 pixels per inch: the advance of one ANSI code (0..255) and the
    // height of a text row, both whole pixels.
    float CharWidthPixels(int32_t ansiCode) const;
    // The advance of one character (a code point, or a surrogate code unit standing
    // alone), whole pixels. A character of Windows-1252 has the advance of its code
    // there; of the rest, the East Asian wide ones and those beyond the BMP take one
    // em, combining marks and zero-width characters none, and any other about as much
    // as a Latin letter. Under fixed metrics the wide ones take twice the width of '?',
    // the zero-width ones none and the rest the width of '?'.
    float GlyphWidthPixels(char32_t ch) const;
    float RowHeightPixels() const;
    // The average character width of the face: the advance of 'x', as a raster face
    // reports it.
    float AveCharWidthPixels() const { return CharWidthPixels('x'); }

    // Test hook: fixes the metrics whatever the attributes say, until cleared.
    void SetMetrics(const std::array<float, 256>& widthsPx, float rowHeightPx);
    void ClearMetrics() { fixed_.reset(); }

private:
    struct FixedMetrics {
        std::array<float, 256> widths;
        float rowHeight;
    };

    double EmPixels() const;

    std::u16string name_ = u"MS Sans Serif";
    Currency size_{82500};  // 8.25 points
    // Bold is not stored: it reads as Weight > 550, and putting it sets Weight.
    int16_t weight_ = 400;
    int16_t charset_ = 0;
    bool italic_ = false;
    bool underline_ = false;
    bool strikethrough_ = false;
    std::optional<FixedMetrics> fixed_;
};

std::shared_ptr<HeadlessFont> MakeHeadlessFont();

}  // namespace ambrel::host
