// The control on the headless run time driven by arbitrary bytes: every public member,
// stored limits of any value, resizes, scrolling, painting and mouse events, in any
// order. A run-time error is a fine outcome; a crash, a hang, any other exception or a
// broken invariant is a finding.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "control/AmbrelBox.h"
#include "support/AmbrelBoxProbe.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/Windows932.h"

namespace {

using namespace ambrel;

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool Empty() const { return p_ == end_; }
    uint8_t U8() { return p_ == end_ ? 0 : *p_++; }
    int16_t I16() { return static_cast<int16_t>(U8() | (U8() << 8)); }
    int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(U8()) | (U8() << 8) | (U8() << 16) | (static_cast<uint32_t>(U8()) << 24)); }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// Characters worth mixing: spaces for soft breaks, CR/LF pairs and lone ones, NUL,
// characters outside Windows-1252 (wide, Cyrillic, a best-fit letter), and surrogate
// halves that pair up when they meet in order and stand alone otherwise.
constexpr char16_t kAlphabet[] = {u'a', u'b', u' ', u' ', u'\r', u'\n', u'\0', u'W',
                                  u'\x20AC', u'\x4E00', u'\xD800', u'i', u'\xDE00',
                                  u'\x0416', u'\x0101'};

std::u16string Text(Bytes& in) {
    std::u16string s;
    const uint8_t n = in.U8();
    for (uint8_t i = 0; i < n && !in.Empty(); ++i) s += kAlphabet[in.U8() % std::size(kAlphabet)];
    return s;
}

void Step(Bytes& in, headless::HeadlessHost& host, AmbrelBox& box) {
    switch (in.U8() % 17) {
    case 0: box.AddLine(Text(in)); break;
    case 1: { int32_t n = in.I32(); box.SetNumLines(n); FUZZ_CHECK(n >= 1); break; }
    case 2: { int32_t n = in.I32(); box.SetMaxMargin(n); FUZZ_CHECK(n >= 1); break; }
    case 3: box.Clear(); break;
    case 4: box.Refresh(); break;
    case 5: host.DeliverResize(in.U8() * 16.0f, in.U8() * 16.0f); break;
    case 6: host.UserScrollTo(in.I16()); break;
    case 7: host.DeliverPaint(); break;
    case 8: {
        host::Variant v;
        switch (in.U8() % 4) {
        case 0: v = host::Variant::I2(in.I16()); break;
        case 1: v = host::Variant::Bstr(u"True"); break;
        case 2: v = host::Variant::Bstr(u"not a Boolean"); break;
        default: break;
        }
        box.SetLockDisplay(v);
        break;
    }
    case 9: host.DeliverMouseDown(in.U8() % 5, 0, in.I16() * 4.0f, in.I16() * 4.0f); break;
    case 10: host.DeliverMouseMove(in.U8() % 5, 0, in.I16() * 4.0f, in.I16() * 4.0f); break;
    case 11: host.DeliverMouseUp(in.U8() % 5, 0, in.I16() * 4.0f, in.I16() * 4.0f); break;
    // Limits as stored data can bring them: no clamp.
    case 12: AmbrelBoxProbe::HistoryOf(box).NumLines() = in.I32() % 300; break;
    case 13: AmbrelBoxProbe::PictureOf(box).MaxMargin() = in.I32(); break;
    case 14: { host::OleColor c = static_cast<uint32_t>(in.I32()); box.SetForeColor(c); break; }
    case 15: {
        std::array<float, 256> widths;
        widths.fill(in.U8() / 4.0f);
        host.SetFontMetrics(widths, in.U8() / 8.0f);
        box.Refresh();
        break;
    }
    default: box.AddLine(std::u16string(in.U8() * 100u, kAlphabet[in.U8() % std::size(kAlphabet)])); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    headless::HeadlessOptions options;
    // The first byte picks the ANSI code page: Windows-1252 or the double-byte one.
    static const headless::Windows932 kJapanese;
    if (in.U8() & 1) options.codePage = &kJapanese;
    options.scaleWidth = 1200;
    options.scaleHeight = 900;
    headless::HeadlessHost host(options);
    host.onShowModal = [](host::Form& form) { (void)form; };
    AmbrelBox box(host);
    while (!in.Empty()) {
        try {
            Step(in, host, box);
        } catch (const host::RuntimeError&) {
        }
        const auto& bar = host.ScrollBar();
        const int32_t lo = std::min(bar.Min(), bar.Max()), hi = std::max(bar.Min(), bar.Max());
        FUZZ_CHECK(bar.Value() >= lo && bar.Value() <= hi);
        FUZZ_CHECK(!AmbrelBoxProbe::DragOf(box).Selecting() || box.LockDisplay());
        host.ClearErrors();
    }
    return 0;
}
