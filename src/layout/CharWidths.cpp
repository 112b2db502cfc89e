#include "layout/CharWidths.h"

#include <algorithm>
#include <string>

#include "host/Arith.h"

namespace ambrel::layout {

CharWidths::CharWidths(const host::CodePage& codePage, const std::array<int32_t, 256>& table,
                       host::Surface& measure)
    : codePage_(codePage), table_(table), measure_(measure),
      codes_(std::make_unique<uint16_t[]>(65536)) {
    std::fill_n(codes_.get(), 65536, kNotAsked);
}

CharWidths::~CharWidths() = default;

int32_t CharWidths::Other(std::u16string_view s, size_t i) {
    const char16_t c = s[i];
    uint16_t& code = codes_[c];
    if (code == kNotAsked) {
        // Surrogates never stand for a character alone; everything else has a code only
        // when the round trip gives back the same code unit.
        const int32_t byte = IsHighSurrogate(c) || IsLowSurrogate(c) ? -1 : codePage_.CharToCode(c);
        code = (byte >= 0 && byte <= 255 && codePage_.CodeToChar(byte) == c)
                   ? static_cast<uint16_t>(byte)
                   : kNoCode;
        if (code <= 255) return table_[code];
    }
    if (IsHighSurrogate(c) && IsPairAt(s, i)) {
        const char32_t point = CodePointOfPair(c, s[i + 1]);
        const auto found = pairs_.find(point);
        if (found != pairs_.end()) return found->second;
        const int32_t w = Measure(s.substr(i, 2));
        pairs_.emplace(point, w);
        return w;
    }
    if (IsSecondHalfAt(s, i)) return 0;  // second half
    std::unique_ptr<int32_t[]>& page = pages_[c >> 8];
    if (page && page[c & 0xFF] != kUnknown) return page[c & 0xFF];
    const int32_t w = Measure(s.substr(i, 1));  // before the page: a failure keeps nothing
    if (!page) {
        page = std::make_unique<int32_t[]>(256);
        std::fill_n(page.get(), 256, kUnknown);
    }
    page[c & 0xFF] = w;
    return w;
}

int32_t CharWidths::Measure(std::u16string_view one) {
    return host::ToLong(measure_.TextWidth(std::u16string(one)));
}

void CharWidths::Forget() {
    for (auto& page : pages_) page.reset();
    pairs_.clear();
}

size_t CharWidths::MeasuredCount() const {
    size_t n = pairs_.size();
    for (const auto& page : pages_)
        if (page) n += static_cast<size_t>(std::count_if(page.get(), page.get() + 256,
                                                         [](int32_t w) { return w != kUnknown; }));
    return n;
}

}  // namespace ambrel::layout
