#include "text/LineStyle.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "text/Palette.h"

namespace ambrel::text {

namespace {

bool InRange(char16_t c, char16_t low, char16_t high) { return c >= low && c <= high; }

// A whole sequence starting at an ESC: its length in code units, 0 when none ends
// inside the line. For an SGR also its parameter units.
struct Sequence {
    size_t length = 0;
    bool sgr = false;
    std::u16string_view params;
};

Sequence Whole(size_t length) {
    Sequence seq;
    seq.length = length;
    return seq;
}

Sequence SequenceAt(std::u16string_view s, size_t esc) {
    const size_t n = s.size();
    size_t k = esc + 1;
    if (k >= n) return {};
    if (s[k] == u'[') {
        const size_t paramsBegin = ++k;
        while (k < n && InRange(s[k], 0x30, 0x3F)) ++k;
        const size_t paramsEnd = k;
        while (k < n && InRange(s[k], 0x20, 0x2F)) ++k;
        if (k >= n || !InRange(s[k], 0x40, 0x7E)) return {};
        return {k + 1 - esc, s[k] == u'm' && k == paramsEnd,
                s.substr(paramsBegin, paramsEnd - paramsBegin)};
    }
    if (s[k] == u']') {
        for (++k; k < n; ++k) {
            if (s[k] == u'\a') return Whole(k + 1 - esc);
            if (s[k] == kEscape && k + 1 < n && s[k + 1] == u'\\') return Whole(k + 2 - esc);
        }
        return {};
    }
    while (k < n && InRange(s[k], 0x20, 0x2F)) ++k;
    if (k >= n || !InRange(s[k], 0x30, 0x7E)) return {};
    return Whole(k + 1 - esc);
}

// One parameter of an SGR: digits only, empty reading as 0. Large values saturate,
// which keeps them out of every range that means something.
struct Field {
    uint32_t value = 0;
    bool empty = true;
    bool colonAfter = false;  // the next field is a sub-parameter of this one
};

class Fields {
public:
    explicit Fields(std::u16string_view params) : params_(params) {}
    bool Done() const { return done_; }
    // The next field; false when it is malformed.
    bool Next(Field& f) {
        f = Field{};
        for (; at_ < params_.size(); ++at_) {
            const char16_t c = params_[at_];
            if (c == u';' || c == u':') {
                f.colonAfter = c == u':';
                ++at_;
                return true;
            }
            if (!InRange(c, u'0', u'9')) return false;
            f.value = std::min<uint32_t>(f.value * 10 + (c - u'0'), 100000);
            f.empty = false;
        }
        done_ = true;
        return true;
    }

private:
    std::u16string_view params_;
    size_t at_ = 0;
    bool done_ = false;
};

// What the SGRs so far have set.
struct Pen {
    ColorCode fore = kControlFore;
    ColorCode back = kControlBack;
    bool foreBasic = false;  // fore was set by 30-37, so bright draws it from 90-97
    bool bright = false;
    bool inverse = false;

    std::pair<ColorCode, ColorCode> Drawn() const {
        const ColorCode f = foreBasic && bright ? static_cast<ColorCode>(fore + 8) : fore;
        return inverse ? std::pair{back, f} : std::pair{f, back};
    }
};

class Parser {
public:
    explicit Parser(StyledLine& out) : out_(out) {}

    void Show(std::u16string_view visible) {
        if (visible.empty()) return;
        Paint();
        out_.text.append(visible);
    }

    void Sgr(std::u16string_view params) {
        Fields fields(params);
        while (!fields.Done()) {
            Field f;
            if (!fields.Next(f)) return;
            if (f.value == 38 || f.value == 48) {
                ColorCode code = 0;
                if (!(f.colonAfter ? ColonColor(fields, code) : SemicolonColor(fields, code)))
                    return;
                if (f.value == 38) {
                    pen_.fore = code;
                    pen_.foreBasic = false;
                } else {
                    pen_.back = code;
                }
                continue;
            }
            // Sub-parameters of anything else are not read, only checked.
            for (Field sub = f; sub.colonAfter;)
                if (!fields.Next(sub)) return;
            Apply(f.value);
        }
    }

private:
    void Apply(uint32_t v) {
        if (v == 0) pen_ = Pen{};
        else if (v == 1) pen_.bright = true;
        else if (v == 22) pen_.bright = false;
        else if (v == 7) pen_.inverse = true;
        else if (v == 27) pen_.inverse = false;
        else if (v >= 30 && v <= 37) pen_.fore = static_cast<ColorCode>(v - 30), pen_.foreBasic = true;
        else if (v >= 90 && v <= 97) pen_.fore = static_cast<ColorCode>(v - 90 + 8), pen_.foreBasic = false;
        else if (v == 39) pen_.fore = kControlFore, pen_.foreBasic = false;
        else if (v >= 40 && v <= 47) pen_.back = static_cast<ColorCode>(v - 40);
        else if (v >= 100 && v <= 107) pen_.back = static_cast<ColorCode>(v - 100 + 8);
        else if (v == 49) pen_.back = kControlBack;
    }

    // 38:5:n, 38:2:r:g:b or 38:2:cs:r:g:b after the 38 (or 48).
    bool ColonColor(Fields& fields, ColorCode& code) {
        uint32_t sub[6] = {};
        size_t count = 0;
        Field f;
        do {
            if (!fields.Next(f)) return false;
            if (count < 6) sub[count] = f.value;
            ++count;
        } while (f.colonAfter);
        if (sub[0] == 5 && count >= 2) return Indexed(sub[1], code);
        if (sub[0] == 2 && count >= 5) return True(sub[2], sub[3], sub[4], code);
        if (sub[0] == 2 && count == 4) return True(sub[1], sub[2], sub[3], code);
        return false;
    }

    // 38;5;n or 38;2;r;g;b after the 38 (or 48).
    bool SemicolonColor(Fields& fields, ColorCode& code) {
        auto next = [&](uint32_t& value) {
            Field f;
            if (fields.Done() || !fields.Next(f)) return false;
            value = f.value;
            return true;
        };
        uint32_t kind = 0, r = 0, g = 0, b = 0;
        if (!next(kind)) return false;
        if (kind == 5) return next(r) && Indexed(r, code);
        if (kind == 2) return next(r) && next(g) && next(b) && True(r, g, b, code);
        return false;
    }

    static bool Indexed(uint32_t n, ColorCode& code) {
        if (n > 255) return false;
        code = static_cast<ColorCode>(n);
        return true;
    }

    bool True(uint32_t r, uint32_t g, uint32_t b, ColorCode& code) {
        if (r > 255 || g > 255 || b > 255) return false;
        const uint32_t rgb = Rgb(r, g, b);
        const auto known = trueCodes_.find(rgb);
        if (known != trueCodes_.end()) {
            code = known->second;
            return true;
        }
        // A full table ends the sequence as a malformed colour does: the pen keeps its
        // colour, and nothing the line shows is lost.
        if (out_.trueColors.size() >= kMaxTrueColors) return false;
        code = static_cast<ColorCode>(kTrueColor | out_.trueColors.size());
        out_.trueColors.push_back(rgb);
        trueCodes_.emplace(rgb, code);
        return true;
    }

    // Starts a run at the end of the text for the units about to be shown, when their
    // colours differ from the run they would extend.
    void Paint() {
        const auto [fore, back] = pen_.Drawn();
        auto& runs = out_.runs;
        const auto at = static_cast<uint32_t>(out_.text.size());
        if (runs.empty()) {
            if (fore == kControlFore && back == kControlBack) return;
            if (at > 0) runs.push_back({0, kControlFore, kControlBack});
        } else if (runs.back().fore == fore && runs.back().back == back) {
            return;
        }
        runs.push_back({at, fore, back});
    }

    StyledLine& out_;
    Pen pen_;
    std::unordered_map<uint32_t, ColorCode> trueCodes_;
};

}  // namespace

StyledLine ParseLine(std::u16string_view line) {
    StyledLine out;
    out.text.reserve(line.size());
    Parser parser(out);
    size_t shown = 0;  // start of the units not yet shown
    for (size_t i = line.find(kEscape); i != std::u16string_view::npos; i = line.find(kEscape, i)) {
        const Sequence seq = SequenceAt(line, i);
        if (seq.length == 0) {
            ++i;  // an ordinary character
            continue;
        }
        parser.Show(line.substr(shown, i - shown));
        if (seq.sgr) parser.Sgr(seq.params);
        i += seq.length;
        shown = i;
    }
    parser.Show(line.substr(shown));
    return out;
}

}  // namespace ambrel::text
