#include "text/Clusters.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <cstdint>
#include <iterator>

#include "text/SurrogatePairs.h"
#include "text/UnicodeTables.h"

namespace ambrel::text {

namespace {

using G = GraphemeBreak;

// A character as the rules see it.
struct Char {
    G kind = G::Other;
    bool pictographic = false;
};

// The rules' view of the characters of planes 0 and 1 (where the emoji are), looked up
// once: a long line of a script the tables cover would otherwise search them twice a
// character. Pages of 256 characters are made as they are first met (a log meets few)
// and kept for the process; controls on other threads may meet a page at once, so a
// page is published with one compare-and-swap and the loser's copy is dropped. The
// low bits hold the kind, kPictographicBit the other property.
constexpr uint8_t kPictographicBit = 0x80;
constexpr char32_t kPagedEnd = 0x20000;
using Page = std::array<uint8_t, 256>;
std::array<std::atomic<const Page*>, kPagedEnd / 256> pages{};

const Page& PageOf(char32_t c) {
    std::atomic<const Page*>& slot = pages[c >> 8];
    const Page* page = slot.load(std::memory_order_acquire);
    if (page) return *page;
    auto made = std::make_unique<Page>();
    const char32_t first = c & ~char32_t{0xFF};
    for (char32_t k = 0; k < 256; ++k)
        (*made)[k] = static_cast<uint8_t>(static_cast<uint8_t>(GraphemeBreakOf(first + k)) |
                                          (IsExtendedPictographic(first + k) ? kPictographicBit : 0));
    if (slot.compare_exchange_strong(page, made.get(), std::memory_order_acq_rel)) return *made.release();
    return *page;  // another thread's, made at the same time
}

Char Paged(char32_t c) {
    const uint8_t k = PageOf(c)[c & 0xFF];
    return {static_cast<G>(k & ~kPictographicBit), (k & kPictographicBit) != 0};
}

// The character starting at i (i < s.size()); next is set past it.
Char CharAt(std::u16string_view s, size_t i, size_t& next) {
    const char16_t u = s[i];
    next = i + 1;
    if (!text::IsSurrogate(u)) return Paged(u);
    if (!text::IsPairAt(s, i)) return {G::Control, false};  // unpaired: a character by itself
    const char32_t c = text::CodePointOfPair(s[i], s[i + 1]);
    next = i + 2;
    if (c < kPagedEnd) return Paged(c);
    return {GraphemeBreakOf(c), IsExtendedPictographic(c)};
}

Char CharAt(std::u16string_view s, size_t i) {
    size_t next;
    return CharAt(s, i, next);
}

// Where the character that ends at i begins (0 < i <= s.size(), i not inside a pair).
size_t CharStartBefore(std::u16string_view s, size_t i) {
    return i >= 2 && text::IsPairAt(s, i - 2) ? i - 2 : i - 1;
}

bool IsControlLike(G k) { return k == G::Control || k == G::CR || k == G::LF; }

// Whether the rules put a boundary between left and right. afterPictographicZwj: left is
// a ZWJ that ends Extended_Pictographic Extend* ZWJ. oddIndicators: left ends a run of
// an odd number of regional indicators.
bool Breaks(Char left, Char right, bool afterPictographicZwj, bool oddIndicators) {
    const G l = left.kind, r = right.kind;
    if (l == G::CR && r == G::LF) return false;
    if (IsControlLike(l) || IsControlLike(r)) return true;
    if (l == G::L && (r == G::L || r == G::V || r == G::LV || r == G::LVT)) return false;
    if ((l == G::LV || l == G::V) && (r == G::V || r == G::T)) return false;
    if ((l == G::LVT || l == G::T) && r == G::T) return false;
    if (r == G::Extend || r == G::ZWJ || r == G::SpacingMark) return false;
    if (l == G::Prepend) return false;
    if (l == G::ZWJ && right.pictographic && afterPictographicZwj) return false;
    if (l == G::RegionalIndicator && r == G::RegionalIndicator && oddIndicators) return false;
    return true;
}

}  // namespace

GraphemeBreak GraphemeBreakOf(char32_t c) {
    if (c < 0x7F) return c == u'\r' ? G::CR : c == u'\n' ? G::LF : c < 0x20 ? G::Control : G::Other;
    const auto& ranges = tables::kBreakRanges;
    const auto* end = std::end(ranges);
    const auto* at = std::upper_bound(std::begin(ranges), end, c,
                                      [](char32_t v, const tables::BreakRange& r) { return v < r.first; });
    if (at == std::begin(ranges) || (at - 1)->last < c) return G::Other;
    return static_cast<G>((at - 1)->kind);
}

bool IsExtendedPictographic(char32_t c) {
    if (c < 0xA9) return false;
    const auto& ranges = tables::kPictographicRanges;
    const auto* at = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                                      [](char32_t v, const tables::CodeRange& r) { return v < r.first; });
    return at != std::begin(ranges) && (at - 1)->last >= c;
}

bool IsClusterBoundary(std::u16string_view s, size_t i) {
    const size_t n = s.size();
    if (i > n) return false;
    if (i == 0 || i == n) return true;
    if (text::IsSecondHalfAt(s, i)) return false;
    const size_t leftStart = CharStartBefore(s, i);
    const Char left = CharAt(s, leftStart), right = CharAt(s, i);

    bool afterPictographicZwj = false;
    if (left.kind == G::ZWJ && right.pictographic) {
        for (size_t p = leftStart; p > 0;) {
            p = CharStartBefore(s, p);
            const Char c = CharAt(s, p);
            if (c.pictographic) {
                afterPictographicZwj = true;
                break;
            }
            if (c.kind != G::Extend) break;
        }
    }
    bool oddIndicators = false;
    if (left.kind == G::RegionalIndicator && right.kind == G::RegionalIndicator) {
        for (size_t p = i; p > 0;) {
            p = CharStartBefore(s, p);
            if (CharAt(s, p).kind != G::RegionalIndicator) break;
            oddIndicators = !oddIndicators;
        }
    }
    return Breaks(left, right, afterPictographicZwj, oddIndicators);
}

size_t ClusterEnd(std::u16string_view s, size_t start) {
    const size_t n = s.size();
    if (start >= n) return n;
    // Most characters of most text: one of kind Other, then one that does not extend it
    // (neither of them a surrogate): a boundary between them, whatever came before.
    if (start + 1 < n && !text::IsSurrogate(s[start]) && !text::IsSurrogate(s[start + 1])) {
        const Char left = Paged(s[start]);
        const G right = Paged(s[start + 1]).kind;
        if (left.kind == G::Other && right != G::Extend && right != G::ZWJ && right != G::SpacingMark)
            return start + 1;
    }
    size_t at;
    Char left = CharAt(s, start, at);
    // A boundary before start means the regional indicators before it paired up, so a
    // run counts from start; and no Extended_Pictographic Extend* ZWJ reaches over it.
    bool oddIndicators = left.kind == G::RegionalIndicator;
    enum { kNone, kPictographic, kPictographicZwj } emoji = left.pictographic ? kPictographic : kNone;
    while (at < n) {
        size_t next;
        const Char right = CharAt(s, at, next);
        if (Breaks(left, right, emoji == kPictographicZwj, oddIndicators)) return at;
        oddIndicators = right.kind == G::RegionalIndicator && !(left.kind == G::RegionalIndicator && oddIndicators);
        if (right.pictographic) emoji = kPictographic;
        else if (emoji == kPictographic && right.kind == G::ZWJ) emoji = kPictographicZwj;
        else if (!(emoji == kPictographic && right.kind == G::Extend)) emoji = kNone;
        left = right;
        at = next;
    }
    return n;
}

void MarkClusterStarts(std::u16string_view s, uint8_t* starts) {
    for (size_t b = 0; b < s.size(); b = ClusterEnd(s, b)) starts[b] = 1;
}

size_t PreviousClusterBoundary(std::u16string_view s, size_t i) {
    const size_t n = s.size();
    if (i > n) return n;
    if (i == 0) return 0;
    size_t j = CharStartBefore(s, i);
    while (j > 0 && !IsClusterBoundary(s, j)) j = CharStartBefore(s, j);
    return j;
}

size_t NextClusterBoundary(std::u16string_view s, size_t i) {
    if (i >= s.size()) return s.size();
    return ClusterEnd(s, IsClusterBoundary(s, i) ? i : PreviousClusterBoundary(s, i));
}

}  // namespace ambrel::text
