// The system's text engine (Uniscribe, usp10) behind the row-layout contract: itemize,
// shape and place each run, clusters from the logical attributes, runs in visual order,
// and printing with the very glyphs that were measured.
//
// Font fallback: a stretch of text whose characters the surface's font lacks (a glyph
// GDI marks as not existing, a pair shaped to the missing glyph, or a script the font
// cannot shape at all) is shaped in the first of a short list of faces, by script, that
// has them all: "DejaVu Sans" (Hebrew, Arabic), "Lohit Devanagari", "Garuda" (Thai),
// "WenQuanYi Micro Hei" (CJK, Hangul), "Symbola" (symbols, emoji), then the others.
// Where no face has them, the face missing the fewest is kept (its missing glyph shows);
// what the engine refuses to shape is laid out character by character with the widths
// GDI measures.
#pragma once
#include <windows.h>
#include <usp10.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/TextLayout.h"

namespace ambrel::win32 {

class UniscribeShaper {
public:
    UniscribeShaper() { plainAdvance_.fill(kAdvanceNotAsked); }
    ~UniscribeShaper();
    UniscribeShaper(const UniscribeShaper&) = delete;
    UniscribeShaper& operator=(const UniscribeShaper&) = delete;

    // row laid out in font (selected into dc), tab stops every stopPixels; scale units
    // are unitsPerPixel twips to the pixel.
    host::RowLayout Layout(HDC dc, HFONT font, std::u16string_view row, int32_t stopPixels,
                           double unitsPerPixel);
    // Prints row as layout places it (shaped again when it came from another font),
    // its left at x and its top at y, in the runs' colours; a run whose back is not
    // surfaceBack fills its clusters' extents, rowPixels high.
    void Print(HDC dc, HFONT font, std::u16string_view row, const host::RowLayout& layout,
               const std::vector<host::PrintRun>& runs, int x, int y, int rowPixels,
               host::OleColor surfaceFore, host::OleColor surfaceBack, int32_t stopPixels,
               double unitsPerPixel);

    // Lets go of every face and cache: before the surface's font changes (a new font may
    // come back under the old one's handle).
    void Forget();

    // The faces tried for a stretch that starts with ch, in order.
    static std::vector<std::wstring> FallbackFaces(char32_t ch);

    // The face that shows code unit c (not a surrogate) in font (selected into dc): 0 for
    // the font itself (it has the glyph, or no face has), else the first fallback face
    // that has it. Answers are kept until the faces are forgotten; GDI's text calls show
    // simple text in these faces (font linking) without the engine.
    int FaceFor(HDC dc, HFONT font, char16_t c);
    // The GDI font of a face FaceFor gave (0: the font itself).
    HFONT FontOfFace(int face) const { return faces_[static_cast<size_t>(face)].font; }

private:
    struct Face {
        std::wstring name;     // empty for the surface's own font
        HFONT font = nullptr;  // owned, except the surface's own
        SCRIPT_CACHE cache = nullptr;
        // What tells a glyph it lacks, read once: an outline face shapes such a
        // character to its default glyph (or 0); of another face GDI tells.
        bool known = false;
        bool outline = false;
        WORD defaultGlyph = 0;
    };
    struct Run;
    struct Shaped;

    // Forgets every face when the surface's font is another than the one they derive from.
    void UseFont(HFONT font);
    int FaceNamed(const std::wstring& name);
    void ShapePiece(HDC dc, std::u16string_view row, int32_t first, int32_t length,
                    const SCRIPT_ANALYSIS& sa, Shaped& out);
    // Lays [first, first + length) out as one run of plain text (kPlainText), when it is
    // plain text the font has: what the engine would do there is what GDI does, cheaper.
    bool PlainRun(HDC dc, std::u16string_view row, int32_t first, int32_t length,
                  const SCRIPT_ANALYSIS& sa, Shaped& out);
    // Shapes [first, first + length) in face; false when the engine refuses. missing gets
    // one flag per code unit.
    bool ShapeIn(HDC dc, int face, std::u16string_view row, int32_t first, int32_t length,
                 const SCRIPT_ANALYSIS& sa, Run& run, std::vector<char>* missing);
    void ByCharacters(HDC dc, std::u16string_view row, int32_t first, int32_t length,
                      const SCRIPT_ANALYSIS& sa, Shaped& out);
    void FreeFaces();

    HFONT font_ = nullptr;     // the surface's font the faces derive from
    uint64_t generation_ = 0;  // goes up whenever the faces are forgotten
    std::vector<Face> faces_;  // faces_[0] is the surface's own font once used
    // The font's own advance of each code unit below U+0300 a plain run holds, in pixels,
    // measured once as met: kAdvanceNotAsked until then, kNotInFont where the font lacks
    // it. GDI measures a string as the sum of these, so a plain run needs no GDI call.
    static constexpr int32_t kPlainUnits = 0x300;
    static constexpr int32_t kAdvanceNotAsked = -2, kNotInFont = -1;
    std::array<int32_t, kPlainUnits> plainAdvance_;
    // FaceFor's answers per code unit, kNotAsked until asked, in pages of 256 made as
    // their characters are met (a log meets few of them).
    static constexpr int8_t kNotAsked = -1;
    using FacePage = std::array<int8_t, 256>;
    std::array<std::unique_ptr<FacePage>, 256> faceOfUnit_;
};

}  // namespace ambrel::win32
