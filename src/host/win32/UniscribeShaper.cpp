#include "host/win32/UniscribeShaper.h"

#include <algorithm>
#include <memory>

#include "host/win32/ClusterRule.h"
#include "host/win32/Win32Surface.h"
#include "text/Clusters.h"

namespace ambrel::win32 {

namespace {

// A combining mark (or another character that extends the one before it) of the
// basic plane.
bool IsMark(char16_t u) {
    return !IsHigh(u) && !IsLow(u) && text::GraphemeBreakOf(u) == text::GraphemeBreak::Extend;
}

// A run of the engine is shaped at most this many code units at a time: the engine's
// cluster map counts in 16 bits, and a longer run is cut at a cluster boundary.
constexpr int32_t kPieceUnits = 8192;

bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

}  // namespace

// A run laid out character by character with GDI's widths (what the engine refuses).
constexpr int kByCharacters = -1;
// A run of plain text in the surface's font: measured and printed by GDI, as the width
// path measures and prints it.
constexpr int kPlainText = -2;

// One run shaped in one face, or by GDI (kByCharacters, kPlainText).
struct UniscribeShaper::Run {
    int32_t first = 0, length = 0;  // code units of the row
    SCRIPT_ANALYSIS sa{};
    int face = -1;
    std::vector<WORD> glyphs;     // visual order
    std::vector<WORD> clusterOf;  // per code unit: its first glyph (the cluster map)
    std::vector<SCRIPT_VISATTR> visattr;
    std::vector<int> advances;  // pixels, per glyph
    std::vector<GOFFSET> offsets;
};

// What a row's layout keeps for printing.
struct UniscribeShaper::Shaped final : host::ShapedGlyphs {
    const UniscribeShaper* owner = nullptr;  // its faces are this engine's
    uint64_t generation = 0;
    std::vector<Run> runs;  // logical order
    struct Glyphs {
        int32_t run;        // index into runs
        int32_t lo, hi;     // its glyphs [lo, hi) in the run (by characters: its code units)
        int32_t leftPx, rightPx;  // its edges in the row, pixels
    };
    std::vector<Glyphs> clusters;  // per cluster of the layout
};

UniscribeShaper::~UniscribeShaper() { FreeFaces(); }

void UniscribeShaper::FreeFaces() {
    for (Face& f : faces_) {
        if (f.cache) ScriptFreeCache(&f.cache);
        if (!f.name.empty() && f.font) DeleteObject(f.font);
    }
    faces_.clear();
    for (auto& page : faceOfUnit_) page.reset();
    plainAdvance_.fill(kAdvanceNotAsked);
}

void UniscribeShaper::Forget() {
    FreeFaces();
    ++generation_;
    font_ = nullptr;
}

void UniscribeShaper::UseFont(HFONT font) {
    if (font == font_ && !faces_.empty()) return;
    FreeFaces();
    ++generation_;
    font_ = font;
    faces_.push_back(Face{L"", font, nullptr});
}

int UniscribeShaper::FaceNamed(const std::wstring& name) {
    for (size_t i = 1; i < faces_.size(); ++i)
        if (faces_[i].name == name) return static_cast<int>(i);
    LOGFONTW lf{};
    GetObjectW(font_, sizeof lf, &lf);
    lf.lfCharSet = DEFAULT_CHARSET;
    const size_t n = std::min(name.size(), static_cast<size_t>(LF_FACESIZE - 1));
    std::copy_n(name.c_str(), n, lf.lfFaceName);
    lf.lfFaceName[n] = 0;
    faces_.push_back(Face{name, CreateFontIndirectW(&lf), nullptr});
    return static_cast<int>(faces_.size() - 1);
}

std::vector<std::wstring> UniscribeShaper::FallbackFaces(char32_t ch) {
    const std::wstring dejavu = L"DejaVu Sans", deva = L"Lohit Devanagari", thai = L"Garuda",
                       cjk = L"WenQuanYi Micro Hei", symbols = L"Symbola";
    std::vector<std::wstring> faces;
    if (In(ch, 0x0590, 0x08FF))
        faces = {dejavu};
    else if (In(ch, 0x0900, 0x097F))
        faces = {deva};
    else if (In(ch, 0x0E00, 0x0E7F))
        faces = {thai};
    else if (In(ch, 0x1100, 0x11FF) || In(ch, 0x2E80, 0x9FFF) || In(ch, 0xAC00, 0xD7AF) ||
             In(ch, 0xF900, 0xFAFF) || In(ch, 0xFF00, 0xFFEF) || ch >= 0x20000)
        faces = {cjk};
    else if (In(ch, 0x2190, 0x2BFF) || In(ch, 0x1F000, 0x1FAFF))
        faces = {symbols};
    for (const auto& f : {dejavu, symbols, cjk, deva, thai})
        if (std::find(faces.begin(), faces.end(), f) == faces.end()) faces.push_back(f);
    return faces;
}

int UniscribeShaper::FaceFor(HDC dc, HFONT font, char16_t c) {
    UseFont(font);
    std::unique_ptr<FacePage>& page = faceOfUnit_[c >> 8];
    if (!page) {
        page = std::make_unique<FacePage>();
        page->fill(kNotAsked);
    }
    int8_t& known = (*page)[c & 0xFF];
    if (known != kNotAsked) return known;
    const auto lacks = [&] {
        WORD glyph = 0;
        const WCHAR one = static_cast<WCHAR>(c);
        return GetGlyphIndicesW(dc, &one, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 && glyph == 0xFFFF;
    };
    known = 0;
    if (!lacks()) return 0;
    for (const std::wstring& name : FallbackFaces(c)) {
        const int face = FaceNamed(name);
        const HFONT faceFont = faces_[static_cast<size_t>(face)].font;
        if (!faceFont) continue;
        const HGDIOBJ previous = SelectObject(dc, faceFont);
        const bool has = !lacks();
        SelectObject(dc, previous);
        if (has) {
            known = static_cast<int8_t>(face);
            break;
        }
    }
    return known;
}

bool UniscribeShaper::ShapeIn(HDC dc, int face, std::u16string_view row, int32_t first,
                              int32_t length, const SCRIPT_ANALYSIS& sa, Run& run,
                              std::vector<char>* missing) {
    Face& f = faces_[static_cast<size_t>(face)];
    const HGDIOBJ previous = face == 0 ? nullptr : SelectObject(dc, f.font);
    const auto* text = reinterpret_cast<const WCHAR*>(row.data() + first);
    run = Run{};
    run.first = first;
    run.length = length;
    run.sa = sa;
    run.face = face;
    run.clusterOf.resize(static_cast<size_t>(length));
    int maxGlyphs = length + length / 2 + 16;
    int count = 0;
    HRESULT hr = E_OUTOFMEMORY;
    for (int attempt = 0; attempt < 4 && hr == E_OUTOFMEMORY; ++attempt, maxGlyphs *= 2) {
        run.glyphs.resize(static_cast<size_t>(maxGlyphs));
        run.visattr.resize(static_cast<size_t>(maxGlyphs));
        hr = ScriptShape(dc, &f.cache, text, length, maxGlyphs, &run.sa, run.glyphs.data(),
                         run.clusterOf.data(), run.visattr.data(), &count);
    }
    bool ok = SUCCEEDED(hr) && count > 0;
    if (ok) {
        run.glyphs.resize(static_cast<size_t>(count));
        run.visattr.resize(static_cast<size_t>(count));
        run.advances.resize(static_cast<size_t>(count));
        run.offsets.resize(static_cast<size_t>(count));
        ABC abc{};
        ok = SUCCEEDED(ScriptPlace(dc, &f.cache, run.glyphs.data(), count, run.visattr.data(),
                                   &run.sa, run.advances.data(), run.offsets.data(), &abc));
    }
    if (missing) {
        missing->assign(static_cast<size_t>(length), hr == USP_E_SCRIPT_NOT_IN_FONT ? 1 : 0);
        if (ok) {
            if (!f.known) {
                SCRIPT_FONTPROPERTIES props{};
                props.cBytes = sizeof props;
                if (SUCCEEDED(ScriptGetFontProperties(dc, &f.cache, &props))) f.defaultGlyph = props.wgDefault;
                TEXTMETRICW tm{};
                GetTextMetricsW(dc, &tm);
                f.outline = (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
                f.known = true;
            }
            // An outline face shapes what it lacks to its missing glyph (glyph 0); of
            // any other face GDI tells, and such a face has nothing beyond the basic plane.
            std::vector<WORD> indices;
            if (!f.outline) {
                indices.resize(static_cast<size_t>(length));
                GetGlyphIndicesW(dc, text, length, indices.data(), GGI_MARK_NONEXISTING_GLYPHS);
            }
            for (int32_t i = 0; i < length; ++i) {
                const size_t at = static_cast<size_t>(first + i);
                if (ShowsNothing(CodePointAt(row, at))) continue;
                const WORD glyph = run.glyphs[std::min<size_t>(run.clusterOf[i], count - 1)];
                (*missing)[i] = f.outline ? glyph == f.defaultGlyph || glyph == 0
                                          : IsHigh(row[at]) || IsLow(row[at]) ||
                                                indices[static_cast<size_t>(i)] == 0xFFFF;
            }
        }
    }
    if (previous) SelectObject(dc, previous);
    return ok;
}

void UniscribeShaper::ByCharacters(HDC dc, std::u16string_view row, int32_t first,
                                   int32_t length, const SCRIPT_ANALYSIS& sa, Shaped& out) {
    Run run;
    run.first = first;
    run.length = length;
    run.sa = sa;
    run.sa.fRTL = 0;  // shown as the width path shows it: in logical order
    run.face = kByCharacters;
    run.advances.resize(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i) {
        const size_t at = static_cast<size_t>(first + i);
        SIZE size{};
        if (IsLow(row[at]) && i > 0 && IsHigh(row[at - 1])) continue;  // measured with its pair
        const int units = IsHigh(row[at]) && i + 1 < length && IsLow(row[at + 1]) ? 2 : 1;
        GetTextExtentPoint32W(dc, reinterpret_cast<const WCHAR*>(row.data() + at), units, &size);
        run.advances[static_cast<size_t>(i)] = size.cx;
    }
    out.runs.push_back(std::move(run));
}

bool UniscribeShaper::PlainRun(HDC dc, std::u16string_view row, int32_t first, int32_t length,
                               const SCRIPT_ANALYSIS& sa, Shaped& out) {
    // Left to right at the paragraph's level, in a script the engine does not shape, of
    // characters no engine joins, reorders or composes (Latin, no marks) but tabs.
    if (sa.fRTL || sa.s.uBidiLevel != 0 || length <= 0) return false;
    struct Scripts {
        const SCRIPT_PROPERTIES** props = nullptr;
        int count = 0;
    };
    static const Scripts scripts = [] {
        Scripts s;
        if (FAILED(ScriptGetProperties(&s.props, &s.count))) s = Scripts{};
        return s;
    }();
    if (sa.eScript >= scripts.count || scripts.props[sa.eScript]->fComplex) return false;
    const char16_t* text = row.data() + first;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = text[i];
        if (c == u'\t') continue;  // placed where it lands
        if (c < 0x20 || c >= kPlainUnits) return false;
        int32_t& advance = plainAdvance_[c];
        if (advance == kAdvanceNotAsked) {
            const WCHAR one = static_cast<WCHAR>(c);
            WORD glyph = 0;
            SIZE size{};
            const bool has = GetGlyphIndicesW(dc, &one, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 && glyph != 0xFFFF;
            advance = has && GetTextExtentPoint32W(dc, &one, 1, &size) ? size.cx : kNotInFont;
        }
        if (advance == kNotInFont) return false;
    }
    Run run;
    run.first = first;
    run.length = length;
    run.sa = sa;
    run.face = kPlainText;
    run.advances.resize(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i)
        if (text[i] != u'\t') run.advances[static_cast<size_t>(i)] = plainAdvance_[text[i]];
    out.runs.push_back(std::move(run));
    return true;
}

void UniscribeShaper::ShapePiece(HDC dc, std::u16string_view row, int32_t first, int32_t length,
                                 const SCRIPT_ANALYSIS& sa, Shaped& out) {
    if (PlainRun(dc, row, first, length, sa, out)) return;
    // Wine's engine reads outside its buffers placing a run that starts with a mark
    // (nothing before it to sit on): such leading marks are measured by themselves.
    int32_t bare = 0;
    while (bare < length && IsMark(row[static_cast<size_t>(first + bare)])) ++bare;
    if (bare > 0) {
        ByCharacters(dc, row, first, bare, sa, out);
        first += bare;
        length -= bare;
        if (length == 0) return;
    }
    Run run;
    std::vector<char> missing;
    if (!ShapeIn(dc, 0, row, first, length, sa, run, &missing)) {
        if (std::find(missing.begin(), missing.end(), 1) == missing.end()) {
            ByCharacters(dc, row, first, length, sa, out);
            return;
        }
    } else if (std::find(missing.begin(), missing.end(), 1) == missing.end()) {
        out.runs.push_back(std::move(run));
        return;
    }
    // Stretches of whole clusters, each missing something or nothing.
    std::vector<char> stretchMissing;
    std::vector<int32_t> starts;
    for (int32_t i = 0; i < length; ++i) {
        const bool m = missing[static_cast<size_t>(i)] != 0;
        if (i == 0 || !Continues(row, static_cast<size_t>(first + i))) {
            if (starts.empty() || static_cast<bool>(stretchMissing.back()) != m) {
                starts.push_back(i);
                stretchMissing.push_back(m);
            }
        } else if (m) {
            stretchMissing.back() = 1;  // a mark the face lacks takes its base along
        }
    }
    starts.push_back(length);
    for (size_t s = 0; s + 1 < starts.size(); ++s) {
        const int32_t a = first + starts[s], n = starts[s + 1] - starts[s];
        if (!stretchMissing[s]) {
            if (ShapeIn(dc, 0, row, a, n, sa, run, nullptr))
                out.runs.push_back(std::move(run));
            else
                ByCharacters(dc, row, a, n, sa, out);
            continue;
        }
        // The first face that has every character, else the one lacking the fewest.
        Run best;
        size_t bestMissing = SIZE_MAX;
        for (const std::wstring& name : FallbackFaces(CodePointAt(row, static_cast<size_t>(a)))) {
            Run tried;
            std::vector<char> lacks;
            if (!ShapeIn(dc, FaceNamed(name), row, a, n, sa, tried, &lacks)) continue;
            const auto count = static_cast<size_t>(std::count(lacks.begin(), lacks.end(), 1));
            if (count < bestMissing) {
                best = std::move(tried);
                bestMissing = count;
            }
            if (count == 0) break;
        }
        if (bestMissing != SIZE_MAX)
            out.runs.push_back(std::move(best));
        else if (ShapeIn(dc, 0, row, a, n, sa, run, nullptr))
            out.runs.push_back(std::move(run));
        else
            ByCharacters(dc, row, a, n, sa, out);
    }
}

host::RowLayout UniscribeShaper::Layout(HDC dc, HFONT font, std::u16string_view row,
                                        int32_t stopPixels, double unitsPerPixel) {
    UseFont(font);
    auto shaped = std::make_shared<Shaped>();
    shaped->owner = this;
    shaped->generation = generation_;
    host::RowLayout layout;
    const auto n = static_cast<int32_t>(row.size());
    if (n == 0) {
        layout.glyphs = shaped;
        return layout;
    }
    // Items: runs of one script and one direction.
    SCRIPT_CONTROL control{};
    SCRIPT_STATE state{};
    std::vector<SCRIPT_ITEM> items;
    int itemCount = 0;
    HRESULT hr = E_OUTOFMEMORY;
    for (int max = std::min(n, 4096) + 16; hr == E_OUTOFMEMORY && max > 0; max = max > n ? -1 : max * 4) {
        items.resize(static_cast<size_t>(max) + 1);
        hr = ScriptItemize(reinterpret_cast<const WCHAR*>(row.data()), n, max, &control, &state,
                           items.data(), &itemCount);
    }
    if (FAILED(hr) || itemCount <= 0) {
        items.assign(2, SCRIPT_ITEM{});
        items[1].iCharPos = n;
        itemCount = 1;
    }
    for (int it = 0; it < itemCount; ++it) {
        const int32_t end = it + 1 < itemCount ? items[static_cast<size_t>(it) + 1].iCharPos : n;
        for (int32_t a = items[static_cast<size_t>(it)].iCharPos; a < end;) {
            int32_t b = std::min(end, a + kPieceUnits);
            // Back to a cluster boundary, unless none is near.
            for (int32_t k = b; b < end && k > a + kPieceUnits / 2; --k)
                if (!Continues(row, static_cast<size_t>(k))) {
                    b = k;
                    break;
                }
            ShapePiece(dc, row, a, b - a, items[static_cast<size_t>(it)].a, *shaped);
            a = b;
        }
    }
    // Clusters: start at a character stop that begins a glyph cluster and that the rule
    // of Continues does not join to the one before.
    std::vector<std::vector<int32_t>> runClusters(shaped->runs.size());
    layout.clusters.reserve(static_cast<size_t>(n));
    shaped->clusters.reserve(static_cast<size_t>(n));
    for (size_t r = 0; r < shaped->runs.size(); ++r) {
        Run& run = shaped->runs[r];
        if (run.face == kPlainText) {
            // Every unit of plain text is a cluster of its own, one glyph.
            for (int32_t i = 0; i < run.length; ++i) {
                runClusters[r].push_back(static_cast<int32_t>(layout.clusters.size()));
                layout.clusters.push_back({run.first + i, 1, 0, run.advances[static_cast<size_t>(i)], false});
                shaped->clusters.push_back({static_cast<int32_t>(r), i, i + 1, 0, 0});
            }
            continue;
        }
        const bool byChars = run.face < 0;
        std::vector<SCRIPT_LOGATTR> attrs(static_cast<size_t>(run.length));
        const bool broke = !byChars && SUCCEEDED(ScriptBreak(reinterpret_cast<const WCHAR*>(row.data() + run.first),
                                                             run.length, &run.sa, attrs.data()));
        std::vector<int32_t> starts;
        for (int32_t i = 0; i < run.length; ++i) {
            const size_t at = static_cast<size_t>(run.first + i);
            const bool stop = i == 0 || (!Continues(row, at) && (!broke || attrs[static_cast<size_t>(i)].fCharStop) &&
                                         (byChars || run.clusterOf[static_cast<size_t>(i)] != run.clusterOf[static_cast<size_t>(i) - 1]));
            if (stop) starts.push_back(i);
        }
        starts.push_back(run.length);
        const auto glyphCount = static_cast<int32_t>(run.glyphs.size());
        for (size_t c = 0; c + 1 < starts.size(); ++c) {
            const int32_t a = starts[c], b = starts[c + 1];
            int32_t lo = a, hi = b;
            if (!byChars) {
                const int32_t ga = run.clusterOf[static_cast<size_t>(a)];
                if (run.sa.fRTL) {
                    hi = ga + 1;
                    lo = b < run.length ? run.clusterOf[static_cast<size_t>(b)] + 1 : 0;
                } else {
                    lo = ga;
                    hi = b < run.length ? run.clusterOf[static_cast<size_t>(b)] : glyphCount;
                }
                lo = std::clamp(lo, 0, glyphCount);
                hi = std::clamp(hi, lo, glyphCount);
            }
            int32_t advance = 0;
            for (int32_t g = lo; g < hi; ++g) advance += run.advances[static_cast<size_t>(g)];
            runClusters[r].push_back(static_cast<int32_t>(layout.clusters.size()));
            layout.clusters.push_back({run.first + a, b - a, 0, advance, run.sa.fRTL != 0});
            shaped->clusters.push_back({static_cast<int32_t>(r), lo, hi, 0, 0});
        }
    }
    // Runs in visual order by their embedding levels; a right-to-left run's clusters
    // right to left.
    const size_t runCount = shaped->runs.size();
    std::vector<BYTE> levels;
    levels.reserve(runCount);
    for (const Run& run : shaped->runs) levels.push_back(static_cast<BYTE>(run.sa.s.uBidiLevel));
    std::vector<int> visualToLogical(runCount);
    if (FAILED(ScriptLayout(static_cast<int>(runCount), levels.data(), visualToLogical.data(), nullptr)))
        for (size_t r = 0; r < runCount; ++r) visualToLogical[r] = static_cast<int>(r);
    layout.visual.reserve(layout.clusters.size());
    for (const int r : visualToLogical) {
        const auto& cs = runClusters[static_cast<size_t>(r)];
        if (shaped->runs[static_cast<size_t>(r)].sa.fRTL)
            layout.visual.insert(layout.visual.end(), cs.rbegin(), cs.rend());
        else
            layout.visual.insert(layout.visual.end(), cs.begin(), cs.end());
    }
    host::PlaceClusters(layout, row, stopPixels);
    // A tab's advance is where it lands: its glyphs print with it.
    for (size_t c = 0; c < layout.clusters.size(); ++c) {
        const host::LaidCluster& lc = layout.clusters[c];
        Shaped::Glyphs& g = shaped->clusters[c];
        g.leftPx = lc.left;
        g.rightPx = lc.left + lc.advance;
        if (row[static_cast<size_t>(lc.start)] != u'\t' || g.lo >= g.hi) continue;
        auto& adv = shaped->runs[static_cast<size_t>(g.run)].advances;
        for (int32_t k = g.lo; k < g.hi; ++k) adv[static_cast<size_t>(k)] = k == g.lo ? lc.advance : 0;
    }
    host::ScaleLayout(layout, unitsPerPixel);
    layout.glyphs = std::move(shaped);
    return layout;
}

void UniscribeShaper::Print(HDC dc, HFONT font, std::u16string_view row,
                            const host::RowLayout& given, const std::vector<host::PrintRun>& runs,
                            int x, int y, int rowPixels, host::OleColor surfaceFore,
                            host::OleColor surfaceBack, int32_t stopPixels, double unitsPerPixel) {
    UseFont(font);
    const auto* shaped = dynamic_cast<const Shaped*>(given.glyphs.get());
    host::RowLayout again;
    if (!shaped || shaped->owner != this || shaped->generation != generation_ ||
        shaped->clusters.size() != given.clusters.size()) {
        again = Layout(dc, font, row, stopPixels, unitsPerPixel);
        shaped = static_cast<const Shaped*>(again.glyphs.get());
    }
    const host::RowLayout& layout = again.glyphs ? again : given;
    // Each cluster's colours: those of the run its first code unit lies in.
    auto coloursOf = [&](int32_t unit) {
        auto it = std::upper_bound(runs.begin(), runs.end(), unit,
                                   [](int32_t u, const host::PrintRun& r) { return u < r.start; });
        return it == runs.begin() ? std::make_pair(surfaceFore, surfaceBack)
                                  : std::make_pair(std::prev(it)->fore, std::prev(it)->back);
    };
    // Backgrounds first, so no fill covers a neighbour's overhanging ink.
    for (size_t c = 0; c < layout.clusters.size(); ++c) {
        const auto back = coloursOf(layout.clusters[c].start).second;
        if (back == surfaceBack) continue;
        const RECT r{x + shaped->clusters[c].leftPx, y, x + shaped->clusters[c].rightPx, y + rowPixels};
        const HBRUSH brush = CreateSolidBrush(TranslateColor(back));
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    // Along the visual order, the longest stretch of one run in one colour at a time.
    struct Stretch {
        int32_t run, lo, hi, leftPx;
        host::OleColor fore;
    };
    std::vector<Stretch> stretches;
    const auto& visual = layout.visual;
    for (size_t v = 0; v < visual.size();) {
        const auto c0 = static_cast<size_t>(visual[v]);
        const Shaped::Glyphs& g0 = shaped->clusters[c0];
        const host::OleColor fore = coloursOf(layout.clusters[c0].start).first;
        int32_t lo = g0.lo, hi = g0.hi;
        size_t w = v + 1;
        for (; w < visual.size(); ++w) {
            const auto c = static_cast<size_t>(visual[w]);
            const Shaped::Glyphs& g = shaped->clusters[c];
            if (g.run != g0.run || coloursOf(layout.clusters[c].start).first != fore) break;
            lo = std::min(lo, g.lo);
            hi = std::max(hi, g.hi);
        }
        stretches.push_back({g0.run, lo, hi, g0.leftPx, fore});
        v = w;
    }
    const auto print = [&](const Stretch& st) {
        const Run& run = shaped->runs[static_cast<size_t>(st.run)];
        const int32_t lo = st.lo, hi = st.hi;
        SetTextColor(dc, TranslateColor(st.fore));
        int px = x + st.leftPx;
        if (run.face == kPlainText) {
            // The stretch as the width path prints it, in pieces between tabs.
            for (int32_t k = lo; k < hi;) {
                const size_t at = static_cast<size_t>(run.first + k);
                if (row[at] == u'\t') {
                    px += run.advances[static_cast<size_t>(k++)];
                    continue;
                }
                int32_t e = k;
                int width = 0;
                while (e < hi && row[static_cast<size_t>(run.first + e)] != u'\t')
                    width += run.advances[static_cast<size_t>(e++)];
                // At the font's own advances, which are the run's: GDI places them itself.
                ExtTextOutW(dc, px, y, 0, nullptr, reinterpret_cast<const WCHAR*>(row.data() + at),
                            static_cast<UINT>(e - k), nullptr);
                px += width;
                k = e;
            }
        } else if (run.face < 0) {
            for (int32_t k = lo; k < hi; ++k) {
                const size_t at = static_cast<size_t>(run.first + k);
                if (row[at] != u'\t' && run.advances[static_cast<size_t>(k)] > 0) {
                    const int units = IsHigh(row[at]) && k + 1 < hi ? 2 : 1;
                    TextOutW(dc, px, y, reinterpret_cast<const WCHAR*>(row.data() + at), units);
                }
                px += run.advances[static_cast<size_t>(k)];
            }
        } else if (hi > lo) {
            Face& face = faces_[static_cast<size_t>(run.face)];
            ScriptTextOut(dc, &face.cache, px, y, 0, nullptr, &run.sa, nullptr, 0, run.glyphs.data() + lo,
                          hi - lo, run.advances.data() + lo, nullptr, run.offsets.data() + lo);
        }
    };
    // The surface's own font first, then each fallback face selected once for all its
    // stretches: selecting a font costs more than printing a short stretch.
    std::vector<int> fallbacks;
    for (const Stretch& st : stretches) {
        const int face = shaped->runs[static_cast<size_t>(st.run)].face;
        if (face <= 0)
            print(st);
        else if (std::find(fallbacks.begin(), fallbacks.end(), face) == fallbacks.end())
            fallbacks.push_back(face);
    }
    for (const int face : fallbacks) {
        const HGDIOBJ previous = SelectObject(dc, faces_[static_cast<size_t>(face)].font);
        for (const Stretch& st : stretches)
            if (shaped->runs[static_cast<size_t>(st.run)].face == face) print(st);
        SelectObject(dc, previous);
    }
}

}  // namespace ambrel::win32
