// User-perceived characters (extended grapheme clusters) of UTF-16 text: where one ends
// and the next begins, by the grapheme cluster rules of the Unicode version the tables
// were made from (text/UnicodeTables.h). A boundary is a code unit index 0..s.size();
// 0 and s.size() always are, and no boundary falls inside a surrogate pair. An unpaired
// surrogate is a user-perceived character by itself, as a control is.
//
// Cost: each call reads the characters around i, back to the start of the cluster
// before it; deciding between two regional indicators also reads the run of them back
// to its start. Walk a whole line with ClusterEnd, which reads each unit once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ambrel::text {

// Grapheme_Cluster_Break, the character property the rules read.
enum class GraphemeBreak : uint8_t {
    Other, CR, LF, Control, Extend, ZWJ, RegionalIndicator, Prepend, SpacingMark,
    L, V, T, LV, LVT,
};

GraphemeBreak GraphemeBreakOf(char32_t c);
bool IsExtendedPictographic(char32_t c);

// Whether i is a boundary; false for i > s.size().
bool IsClusterBoundary(std::u16string_view s, size_t i);

// The first boundary after i; s.size() when i >= s.size().
size_t NextClusterBoundary(std::u16string_view s, size_t i);

// The last boundary before i; 0 when i == 0, s.size() when i > s.size().
size_t PreviousClusterBoundary(std::u16string_view s, size_t i);

// The end of the cluster that starts at start, which must be a boundary below
// s.size() (not checked: any other start gives a boundary of the text after it).
size_t ClusterEnd(std::u16string_view s, size_t start);

// Sets starts[i] to 1 for every boundary i < s.size() (starts holds s.size() flags; the
// others are left as they are): the walk of ClusterEnd over a whole text, in one call.
void MarkClusterStarts(std::u16string_view s, uint8_t* starts);

}  // namespace ambrel::text
