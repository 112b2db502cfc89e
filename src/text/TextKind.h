// Whether a line is simple text: text the width table serves exactly, one code unit one
// character, so the width path lays it out as the system would draw it. Any other line
// needs the system's text engine.
//
// A line is not simple when it holds a code unit of any of these (the basic plane only;
// anything beyond it arrives as surrogates, which are in the list):
//   - a combining mark (general category Mn, Me, Mc), or any other unit that joins its
//     neighbour into one user-perceived character (Grapheme_Cluster_Break Extend,
//     SpacingMark, Prepend, ZWJ, the conjoining Hangul jamo L, V, T; halfwidth kana
//     voicing marks among them);
//   - a right-to-left or Arabic-number character (bidirectional class R, AL, AN), and
//     the bidi controls LRM, RLM, ALM, LRE, RLE, PDF, LRO, RLO, LRI, RLI, FSI, PDI;
//   - the whole block, assigned or not, of a script that joins, reorders or stacks:
//     Hebrew, Arabic (and its supplements and presentation forms), Syriac, Thaana,
//     N'Ko, Samaritan, Mandaic, Devanagari to Sinhala, Thai, Lao, Tibetan, Myanmar,
//     Hangul Jamo, the Philippine scripts, Khmer, Mongolian, Limbu, Tai Le, New Tai
//     Lue, Buginese, Tai Tham, Balinese, Sundanese, Batak, Lepcha, Vedic Extensions,
//     Syloti Nagri, Phags-pa, Saurashtra, Kayah Li, Rejang, Javanese, Cham, Tai Viet,
//     Meetei Mayek;
//   - ZWNJ, ZWJ, a variation selector (U+FE00-FE0F, the Mongolian ones);
//   - a surrogate, paired or not.
// Everything else is simple: ASCII and its controls, Latin-1 (the soft hyphen too),
// Latin, Greek, Cyrillic, Armenian, Georgian, Ethiopic, the symbols and emoji of the
// basic plane, CJK ideographs, kana, Hangul syllables, full- and halfwidth forms.
//
// Invariant (held by the tables' generator and a test): in a simple line every position
// between code units is a boundary of user-perceived characters, except between CR and
// LF.
#pragma once
#include <string_view>

namespace ambrel::text {

// One scan of the line, stopping at the first unit that is not simple. ASCII, Latin-1
// and CJK ideographs cost two comparisons a unit and no table look-up.
bool IsSimpleText(std::u16string_view line);

}  // namespace ambrel::text
