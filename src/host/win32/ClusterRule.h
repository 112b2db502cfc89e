// The small rule of cluster boundaries the system's engine is refined with (its
// logical attributes and cluster map only ever join more): marks of the common
// scripts, variation selectors, emoji modifiers and tags, the joiner and what follows
// it, and pairs of regional indicators stay with the character before them. Until the
// core has a cluster segmentation of its own, this is the Windows run time's.
#pragma once
#include <cstddef>
#include <string_view>

namespace ambrel::win32 {

inline bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The character at code unit i (either half of a pair gives the pair's).
char32_t CodePointAt(std::u16string_view s, size_t i);

// Whether code unit i carries on the cluster before it.
bool Continues(std::u16string_view s, size_t i);

// Characters that show nothing: never a reason to look for another face.
bool ShowsNothing(char32_t c);

}  // namespace ambrel::win32
