// User-perceived character boundaries against a slow reference that applies the grapheme
// cluster rules one by one, in their order, at every position between two characters.
// Properties: the walk with ClusterEnd and IsClusterBoundary at every index give the
// reference's boundaries; 0 and the end are boundaries and none falls inside a
// surrogate pair; NextClusterBoundary and PreviousClusterBoundary give the nearest
// boundary after and before every index.
#include <fuzzer/FuzzedDataProvider.h>

#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "text/SurrogatePairs.h"
#include "text/Clusters.h"

namespace {

using ambrel::text::GraphemeBreak;
using G = GraphemeBreak;

// Characters where the rules differ, so short inputs meet them often (the seeds in
// corpus/clusters/ are indices into it).
constexpr char32_t kAlphabet[] = {
    U'a', U' ', U'\r', U'\n', U'\t', 0x00AD, 0x0301, 0x0308, 0x093F, 0x094D, 0x0915, 0x0E01,
    0x0E33, 0x0600, 0x0D4E, 0x200C, 0x200D, 0xFE0F, 0x1100, 0x1161, 0x11A8, 0xAC00, 0xAC01,
    0x2764, 0x00A9, 0x1F468, 0x1F469, 0x1F3FD, 0x1F1E6, 0x1F1EF, 0x1F1F5, 0xE0020, 0xE007F,
    0x1F3F4, 0x09BE, 0x102B, 0x111C2, 0x0001, 0xFF9E, 0x6F22,
    0xD800, 0xDBFF, 0xDC00, 0xDFFF,  // surrogate halves, to pair or leave alone
};

struct Char {
    size_t begin;
    G kind;
    bool pictographic;
};

std::vector<Char> Chars(std::u16string_view s) {
    std::vector<Char> out;
    for (size_t i = 0; i < s.size();) {
        if (ambrel::text::IsPairAt(s, i)) {
            const char32_t c = ambrel::text::CodePointOfPair(s[i], s[i + 1]);
            out.push_back({i, ambrel::text::GraphemeBreakOf(c), ambrel::text::IsExtendedPictographic(c)});
            i += 2;
        } else if (s[i] >= 0xD800 && s[i] <= 0xDFFF) {
            out.push_back({i++, G::Control, false});
        } else {
            out.push_back({i, ambrel::text::GraphemeBreakOf(s[i]), ambrel::text::IsExtendedPictographic(s[i])});
            ++i;
        }
    }
    return out;
}

// The boundaries by the rules: rule k of the table decides the position before
// character at (1 <= at < size), the first that speaks wins, GB999 last.
std::vector<size_t> ReferenceBoundaries(std::u16string_view s) {
    const std::vector<Char> cs = Chars(s);
    auto is = [&](size_t k, std::initializer_list<G> kinds) {
        for (const G g : kinds)
            if (cs[k].kind == g) return true;
        return false;
    };
    using Rule = std::function<std::optional<bool>(size_t)>;  // true: break
    const Rule rules[] = {
        // GB3: CR x LF
        [&](size_t at) -> std::optional<bool> {
            if (is(at - 1, {G::CR}) && is(at, {G::LF})) return false;
            return {};
        },
        // GB4: (Control | CR | LF) /
        [&](size_t at) -> std::optional<bool> {
            if (is(at - 1, {G::Control, G::CR, G::LF})) return true;
            return {};
        },
        // GB5: / (Control | CR | LF)
        [&](size_t at) -> std::optional<bool> {
            if (is(at, {G::Control, G::CR, G::LF})) return true;
            return {};
        },
        // GB6: L x (L | V | LV | LVT)
        [&](size_t at) -> std::optional<bool> {
            if (is(at - 1, {G::L}) && is(at, {G::L, G::V, G::LV, G::LVT})) return false;
            return {};
        },
        // GB7: (LV | V) x (V | T)
        [&](size_t at) -> std::optional<bool> {
            if (is(at - 1, {G::LV, G::V}) && is(at, {G::V, G::T})) return false;
            return {};
        },
        // GB8: (LVT | T) x T
        [&](size_t at) -> std::optional<bool> {
            if (is(at - 1, {G::LVT, G::T}) && is(at, {G::T})) return false;
            return {};
        },
        // GB9: x (Extend | ZWJ)
        [&](size_t at) -> std::optional<bool> {
            if (is(at, {G::Extend, G::ZWJ})) return false;
            return {};
        },
        // GB9a: x SpacingMark
        [&](size_t at) -> std::optional<bool> {
            if (is(at, {G::SpacingMark})) return false;
            return {};
        },
        // GB9b: Prepend x
        [&](size_t at) -> std::optional<bool> {
            if (is(at - 1, {G::Prepend})) return false;
            return {};
        },
        // GB11: ExtPict Extend* ZWJ x ExtPict
        [&](size_t at) -> std::optional<bool> {
            if (!is(at - 1, {G::ZWJ}) || !cs[at].pictographic) return {};
            size_t k = at - 1;
            while (k > 0 && is(k - 1, {G::Extend}) && !cs[k - 1].pictographic) --k;
            if (k > 0 && cs[k - 1].pictographic) return false;
            return {};
        },
        // GB12, GB13: [^RI] (RI RI)* RI x RI, from the start of the text too
        [&](size_t at) -> std::optional<bool> {
            if (!is(at - 1, {G::RegionalIndicator}) || !is(at, {G::RegionalIndicator})) return {};
            size_t run = 0;
            for (size_t k = at; k > 0 && is(k - 1, {G::RegionalIndicator}); --k) ++run;
            if (run % 2 == 1) return false;
            return {};
        },
        // GB999: Any / Any
        [&](size_t) -> std::optional<bool> { return true; },
    };
    std::vector<size_t> out{0};
    for (size_t at = 1; at < cs.size(); ++at)
        for (const Rule& rule : rules)
            if (const auto decided = rule(at)) {
                if (*decided) out.push_back(cs[at].begin);
                break;
            }
    if (!s.empty()) out.push_back(s.size());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::u16string s;
    while (in.remaining_bytes() > 0 && s.size() < 300) {
        const uint8_t b = in.ConsumeIntegral<uint8_t>();
        if (b < 0x80) {
            const char32_t c = kAlphabet[b % std::size(kAlphabet)];
            if (c > 0xFFFF) {
                s += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                s += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                s += static_cast<char16_t>(c);
            }
        } else {
            s += static_cast<char16_t>((b & 0x7F) << 9 | in.ConsumeIntegral<uint8_t>() << 1);
        }
    }

    const std::vector<size_t> expected = ReferenceBoundaries(s);
    std::vector<size_t> walked{0};
    for (size_t b = 0; b < s.size();) {
        const size_t end = ambrel::text::ClusterEnd(s, b);
        FUZZ_CHECK(end > b && end <= s.size());
        walked.push_back(b = end);
    }
    FUZZ_CHECK(walked == expected);

    size_t k = 0;  // expected[k] is the first expected boundary >= i
    for (size_t i = 0; i <= s.size(); ++i) {
        while (expected[k] < i) ++k;
        const bool boundary = expected[k] == i;
        FUZZ_CHECK(ambrel::text::IsClusterBoundary(s, i) == boundary);
        FUZZ_CHECK(!(boundary && ambrel::text::IsSecondHalfAt(s, i)));
        const size_t next = i < s.size() ? expected[boundary ? k + 1 : k] : s.size();
        FUZZ_CHECK(ambrel::text::NextClusterBoundary(s, i) == next);
        const size_t previous = i == 0 ? 0 : expected[k - 1];
        FUZZ_CHECK(ambrel::text::PreviousClusterBoundary(s, i) == previous);
    }
    FUZZ_CHECK(!ambrel::text::IsClusterBoundary(s, s.size() + 1));
    FUZZ_CHECK(ambrel::text::NextClusterBoundary(s, s.size() + 1) == s.size());
    FUZZ_CHECK(ambrel::text::PreviousClusterBoundary(s, s.size() + 1) == s.size());
    return 0;
}
