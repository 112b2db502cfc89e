#!/usr/bin/env python3
"""Writes src/text/UnicodeTables.h: the character data of the simple-text scan and of the
user-perceived character boundaries. Run it again (python3 tools/unicode/make_tables.py)
when the Python in use has a newer Unicode; the build itself never runs it.

What Python's unicodedata gives is read from it (general category, bidirectional class,
names); what it cannot give is written below as ranges, each with where it comes from."""
import os
import sys
import unicodedata

MAX = 0x110000

# ---- Ranges unicodedata cannot give (Unicode 14.0) ----

# PropList.txt, Other_Grapheme_Extend.
OTHER_GRAPHEME_EXTEND = [
    (0x09BE, 0x09BE), (0x09D7, 0x09D7), (0x0B3E, 0x0B3E), (0x0B57, 0x0B57),
    (0x0BBE, 0x0BBE), (0x0BD7, 0x0BD7), (0x0CC2, 0x0CC2), (0x0CD5, 0x0CD6),
    (0x0D3E, 0x0D3E), (0x0D57, 0x0D57), (0x0DCF, 0x0DCF), (0x0DDF, 0x0DDF),
    (0x1B35, 0x1B35), (0x200C, 0x200C), (0x302E, 0x302F), (0xFF9E, 0xFF9F),
    (0x1133E, 0x1133E), (0x11357, 0x11357), (0x114B0, 0x114B0), (0x114BD, 0x114BD),
    (0x115AF, 0x115AF), (0x11930, 0x11930), (0x1D165, 0x1D165), (0x1D16E, 0x1D172),
    (0xE0020, 0xE007F),
]

# emoji-data.txt, Emoji_Modifier (Extend in the grapheme rules).
EMOJI_MODIFIER = [(0x1F3FB, 0x1F3FF)]

# PropList.txt, Prepended_Concatenation_Mark (Prepend, and not Control).
PREPENDED_CONCATENATION_MARK = [
    (0x0600, 0x0605), (0x06DD, 0x06DD), (0x070F, 0x070F), (0x0890, 0x0891),
    (0x08E2, 0x08E2), (0x110BD, 0x110BD), (0x110CD, 0x110CD),
]

# UAX #29, Prepend: Indic_Syllabic_Category Consonant_Preceding_Repha,
# Consonant_Prefixed, and the prefixed Prepended_Concatenation_Marks above.
PREPEND_OTHER = [
    (0x0D4E, 0x0D4E), (0x111C2, 0x111C3), (0x1193F, 0x1193F), (0x11941, 0x11941),
    (0x11A3A, 0x11A3A), (0x11A84, 0x11A89), (0x11D46, 0x11D46),
]

# UAX #29, SpacingMark: Mc with these left out (their syllables are built by the font's
# own rules), and two vowels that are Lo yet spacing.
SPACING_MARK_NOT = [
    (0x102B, 0x102C), (0x1038, 0x1038), (0x1062, 0x1064), (0x1067, 0x106D),
    (0x1083, 0x1083), (0x1087, 0x108C), (0x108F, 0x108F), (0x109A, 0x109C),
    (0x1A61, 0x1A61), (0x1A63, 0x1A64), (0xAA7B, 0xAA7B), (0xAA7D, 0xAA7D),
    (0x11720, 0x11721),
]
SPACING_MARK_ALSO = [(0x0E33, 0x0E33), (0x0EB3, 0x0EB3)]

# PropList.txt, Other_Default_Ignorable_Code_Point that is unassigned: Control.
UNASSIGNED_IGNORABLE = [
    (0x2065, 0x2065), (0xFFF0, 0xFFF8), (0xE0000, 0xE0000), (0xE0002, 0xE001F),
    (0xE0080, 0xE00FF), (0xE01F0, 0xE0FFF),
]

# emoji-data.txt, Extended_Pictographic.
EXTENDED_PICTOGRAPHIC = [
    (0x00A9, 0x00A9), (0x00AE, 0x00AE), (0x203C, 0x203C), (0x2049, 0x2049),
    (0x2122, 0x2122), (0x2139, 0x2139), (0x2194, 0x2199), (0x21A9, 0x21AA),
    (0x231A, 0x231B), (0x2328, 0x2328), (0x2388, 0x2388), (0x23CF, 0x23CF),
    (0x23E9, 0x23F3), (0x23F8, 0x23FA), (0x24C2, 0x24C2), (0x25AA, 0x25AB),
    (0x25B6, 0x25B6), (0x25C0, 0x25C0), (0x25FB, 0x25FE), (0x2600, 0x2605),
    (0x2607, 0x2612), (0x2614, 0x2685), (0x2690, 0x2705), (0x2708, 0x2712),
    (0x2714, 0x2714), (0x2716, 0x2716), (0x271D, 0x271D), (0x2721, 0x2721),
    (0x2728, 0x2728), (0x2733, 0x2734), (0x2744, 0x2744), (0x2747, 0x2747),
    (0x274C, 0x274C), (0x274E, 0x274E), (0x2753, 0x2755), (0x2757, 0x2757),
    (0x2763, 0x2767), (0x2795, 0x2797), (0x27A1, 0x27A1), (0x27B0, 0x27B0),
    (0x27BF, 0x27BF), (0x2934, 0x2935), (0x2B05, 0x2B07), (0x2B1B, 0x2B1C),
    (0x2B50, 0x2B50), (0x2B55, 0x2B55), (0x3030, 0x3030), (0x303D, 0x303D),
    (0x3297, 0x3297), (0x3299, 0x3299), (0x1F000, 0x1F0FF), (0x1F10D, 0x1F10F),
    (0x1F12F, 0x1F12F), (0x1F16C, 0x1F171), (0x1F17E, 0x1F17F), (0x1F18E, 0x1F18E),
    (0x1F191, 0x1F19A), (0x1F1AD, 0x1F1E5), (0x1F201, 0x1F20F), (0x1F21A, 0x1F21A),
    (0x1F22F, 0x1F22F), (0x1F232, 0x1F23A), (0x1F23C, 0x1F23F), (0x1F249, 0x1F3FA),
    (0x1F400, 0x1F53D), (0x1F546, 0x1F64F), (0x1F680, 0x1F6FF), (0x1F774, 0x1F77F),
    (0x1F7D5, 0x1F7FF), (0x1F80C, 0x1F80F), (0x1F848, 0x1F84F), (0x1F85A, 0x1F85F),
    (0x1F888, 0x1F88F), (0x1F8AE, 0x1F8FF), (0x1F90C, 0x1F93A), (0x1F93C, 0x1F945),
    (0x1F947, 0x1FAFF), (0x1FC00, 0x1FFFD),
]

# Blocks of the basic plane whose scripts join, reorder, stack or are written right to
# left: a line holding any of their code points, assigned or not yet, goes to the system's
# text engine. (Blocks.txt names.)
SHAPED_BLOCKS = [
    (0x0590, 0x05FF),  # Hebrew
    (0x0600, 0x06FF),  # Arabic
    (0x0700, 0x074F),  # Syriac
    (0x0750, 0x077F),  # Arabic Supplement
    (0x0780, 0x07BF),  # Thaana
    (0x07C0, 0x07FF),  # NKo
    (0x0800, 0x083F),  # Samaritan
    (0x0840, 0x085F),  # Mandaic
    (0x0860, 0x086F),  # Syriac Supplement
    (0x0870, 0x089F),  # Arabic Extended-B
    (0x08A0, 0x08FF),  # Arabic Extended-A
    (0x0900, 0x0DFF),  # Devanagari .. Sinhala (the Indic scripts)
    (0x0E00, 0x0E7F),  # Thai
    (0x0E80, 0x0EFF),  # Lao
    (0x0F00, 0x0FFF),  # Tibetan
    (0x1000, 0x109F),  # Myanmar
    (0x1100, 0x11FF),  # Hangul Jamo (conjoining)
    (0x1700, 0x177F),  # Tagalog, Hanunoo, Buhid, Tagbanwa
    (0x1780, 0x17FF),  # Khmer
    (0x1800, 0x18AF),  # Mongolian
    (0x1900, 0x19FF),  # Limbu, Tai Le, New Tai Lue, Khmer Symbols
    (0x1A00, 0x1AAF),  # Buginese, Tai Tham
    (0x1B00, 0x1C4F),  # Balinese, Sundanese, Batak, Lepcha
    (0x1CC0, 0x1CFF),  # Sundanese Supplement, Vedic Extensions
    (0xA800, 0xA82F),  # Syloti Nagri
    (0xA840, 0xA87F),  # Phags-pa
    (0xA880, 0xA8FF),  # Saurashtra, Devanagari Extended
    (0xA900, 0xA97F),  # Kayah Li, Rejang, Hangul Jamo Extended-A
    (0xA980, 0xAAFF),  # Javanese, Myanmar Extended-B, Cham, Myanmar Extended-A,
                       # Tai Viet, Meetei Mayek Extensions
    (0xABC0, 0xABFF),  # Meetei Mayek
    (0xD7B0, 0xD7FF),  # Hangul Jamo Extended-B
    (0xFB1D, 0xFB4F),  # Hebrew presentation forms
    (0xFB50, 0xFDFF),  # Arabic Presentation Forms-A
    (0xFE70, 0xFEFE),  # Arabic Presentation Forms-B (less U+FEFF, the byte order mark)
]

# Joiners, bidi controls and variation selectors of the basic plane.
SHAPING_CONTROLS = [
    (0x061C, 0x061C),  # ARABIC LETTER MARK
    (0x180B, 0x180F),  # Mongolian variation selectors and vowel separator
    (0x200C, 0x200F),  # ZWNJ, ZWJ, LRM, RLM
    (0x202A, 0x202E),  # LRE, RLE, PDF, LRO, RLO
    (0x2066, 0x2069),  # LRI, RLI, FSI, PDI
    (0xFE00, 0xFE0F),  # VARIATION SELECTOR-1..16
    (0xD800, 0xDFFF),  # surrogates: anything beyond the basic plane
]

# ---- Grapheme_Cluster_Break, in the order of the enum in the header ----
CLASSES = ["Other", "CR", "LF", "Control", "Extend", "ZWJ", "RegionalIndicator",
           "Prepend", "SpacingMark", "L", "V", "T", "LV", "LVT"]


def in_ranges(ranges):
    table = bytearray(MAX)
    for first, last in ranges:
        for cp in range(first, last + 1):
            table[cp] = 1
    return table


def grapheme_classes():
    oge = in_ranges(OTHER_GRAPHEME_EXTEND)
    modifier = in_ranges(EMOJI_MODIFIER)
    pcm = in_ranges(PREPENDED_CONCATENATION_MARK)
    prepend_other = in_ranges(PREPEND_OTHER)
    sm_not = in_ranges(SPACING_MARK_NOT)
    sm_also = in_ranges(SPACING_MARK_ALSO)
    ignorable = in_ranges(UNASSIGNED_IGNORABLE)
    out = [0] * MAX
    for cp in range(MAX):
        c = chr(cp)
        gc = unicodedata.category(c)
        name = unicodedata.name(c, "")
        k = "Other"
        if cp == 0x0D:
            k = "CR"
        elif cp == 0x0A:
            k = "LF"
        elif cp == 0x200D:
            k = "ZWJ"
        elif gc in ("Mn", "Me") or oge[cp] or modifier[cp]:
            k = "Extend"  # Grapheme_Extend = Mn + Me + Other_Grapheme_Extend
        elif pcm[cp] or prepend_other[cp]:
            k = "Prepend"
        elif gc in ("Zl", "Zp", "Cc") or gc == "Cf" or (gc == "Cn" and ignorable[cp]):
            k = "Control"
        elif 0x1F1E6 <= cp <= 0x1F1FF:
            k = "RegionalIndicator"
        elif (gc == "Mc" and not sm_not[cp]) or sm_also[cp]:
            k = "SpacingMark"
        elif name.startswith("HANGUL CHOSEONG "):
            k = "L"
        elif name.startswith("HANGUL JUNGSEONG "):
            k = "V"
        elif name.startswith("HANGUL JONGSEONG "):
            k = "T"
        elif 0xAC00 <= cp <= 0xD7A3:
            k = "LV" if (cp - 0xAC00) % 28 == 0 else "LVT"
        out[cp] = CLASSES.index(k)
    return out


def runs(values, skip):
    """(first, last, value) for each run of equal values other than skip."""
    result, cp = [], 0
    while cp < len(values):
        v, first = values[cp], cp
        while cp + 1 < len(values) and values[cp + 1] == v:
            cp += 1
        if v != skip:
            result.append((first, cp, v))
        cp += 1
    return result


def not_simple(classes):
    """Per basic-plane code unit: 1 when a line holding it is not simple text."""
    shaped = in_ranges(SHAPED_BLOCKS + SHAPING_CONTROLS)
    safe = {CLASSES.index(k) for k in ("Other", "CR", "LF", "Control", "LV", "LVT")}
    out = bytearray(0x10000)
    for cp in range(0x10000):
        gc = unicodedata.category(chr(cp))
        bidi = unicodedata.bidirectional(chr(cp))
        out[cp] = int(
            shaped[cp]
            or gc in ("Mn", "Me", "Mc")
            or bidi in ("R", "AL", "AN", "RLE", "LRE", "RLO", "LRO", "PDF", "RLI",
                        "LRI", "FSI", "PDI")
            # Whatever joins its neighbour into one user-perceived character: on the
            # width path every code unit is one.
            or classes[cp] not in safe)
    return out


def main():
    classes = grapheme_classes()
    pict = in_ranges(EXTENDED_PICTOGRAPHIC)
    flags = not_simple(classes)

    # The scan's table: per 256-unit block the index of its 256-bit map, maps 0 (every
    # unit simple) and 1 (none) shared by the blocks that are one or the other.
    blocks, maps = [], [[0] * 4, [(1 << 64) - 1] * 4]
    for b in range(256):
        chunk = flags[b * 256:(b + 1) * 256]
        words = []
        for w in range(4):
            bits = 0
            for j in range(64):
                bits |= chunk[w * 64 + j] << j
            words.append(bits)
        if words not in maps:
            maps.append(words)
        blocks.append(maps.index(words))
    first_not_simple = flags.index(1)
    # The longest run of simple units (the CJK ideographs among them), which the scan
    # passes with a range check.
    span, start = (0, -1), None
    for cp in range(0x10001):
        if cp < 0x10000 and not flags[cp]:
            start = cp if start is None else start
        elif start is not None:
            if cp - 1 - start > span[1] - span[0]:
                span = (start, cp - 1)
            start = None

    lines = []
    emit = lines.append
    emit("// Generated by tools/unicode/make_tables.py from Unicode %s; do not edit."
         % unicodedata.unidata_version)
    emit("// Character data of the simple-text scan (TextKind) and of the user-perceived")
    emit("// character boundaries (Clusters). Ranges are inclusive and ascend.")
    emit("#pragma once")
    emit("#include <cstdint>")
    emit("")
    emit("namespace ambrel::text::tables {")
    emit("")
    emit("constexpr const char* kUnicodeVersion = \"%s\";" % unicodedata.unidata_version)
    emit("")
    emit("// The first basic-plane code unit that is not simple text.")
    emit("constexpr char16_t kFirstNotSimple = 0x%04X;" % first_not_simple)
    emit("// The longest run of simple units of the basic plane.")
    emit("constexpr char16_t kSimpleSpanFirst = 0x%04X, kSimpleSpanLast = 0x%04X;" % span)
    emit("")
    emit("// Per 256-unit block of the basic plane, the index of its map in kNotSimpleMaps: one")
    emit("// bit per unit, set when the unit is not simple (map 0: no unit, map 1: every one).")
    emit("inline constexpr uint8_t kNotSimpleBlocks[256] = {")
    for r in range(0, 256, 16):
        emit("    " + " ".join("%d," % v for v in blocks[r:r + 16]))
    emit("};")
    emit("inline constexpr uint64_t kNotSimpleMaps[%d][4] = {" % len(maps))
    for words in maps:
        emit("    {" + ", ".join("0x%016Xu" % w for w in words) + "},")
    emit("};")
    emit("")
    def emit_ranges(struct, fields, comment, name, rows):
        emit("struct %s {" % struct)
        for field in fields:
            emit("    " + field)
        emit("};")
        emit("")
        emit(comment)
        emit("inline constexpr %s %s[%d] = {" % (struct, name, len(rows)))
        lines.extend("    " + row for row in rows)
        emit("};")
        emit("")

    emit_ranges("BreakRange", ["char32_t first, last;", "uint8_t kind;  // a GraphemeBreak"],
                "// Grapheme_Cluster_Break of every code point not Other (the gaps).",
                "kBreakRanges", ["{0x%04X, 0x%04X, %d},  // %s" % (first, last, v, CLASSES[v])
                                 for first, last, v in runs(classes, 0)])
    emit_ranges("CodeRange", ["char32_t first, last;"], "// Extended_Pictographic.",
                "kPictographicRanges",
                ["{0x%04X, 0x%04X}," % (first, last) for first, last, _ in runs(pict, 0)])
    emit("}  // namespace ambrel::text::tables")

    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    path = os.path.join(root, "src", "text", "UnicodeTables.h")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote %s" % path, file=sys.stderr)


if __name__ == "__main__":
    main()
