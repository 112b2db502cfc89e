// ReadProperties from a bag of random keys, types and values (by-reference variants,
// arrays, objects, odd text included). Properties: it succeeds or raises one of the
// errors the conversions and the font name; the four scalar keys are read in order,
// each converted as the automation rules convert to a 32-bit integer, and a failing key
// leaves the keys after it unread; after a complete read the four fonts carry the same
// attributes, and a save read back into a new control saves the same bag again; and
// whatever happened, the control keeps working (resize, paint, lines, a drag).
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "support/AmbrelBoxProbe.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/MapPropertyBag.h"
#include "control/FontAttributes.h"

namespace {

using ambrel::host::MapPropertyBag;
using ambrel::host::Variant;
using ambrel::host::VarType;

const char16_t* const kScalarKeys[] = {u"MaxMargin", u"NumLines", u"ForeColor", u"BackColor"};

std::u16string Text(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) {
        static const char16_t* kWords[] = {u"12", u"-3", u"0", u"True", u"&H80000012", u"1e10",
                                           u"Arial", u"", u"8.25", u"abc", u"(4)", u"65536"};
        return kWords[in.ConsumeIntegralInRange<size_t>(0, 11)];
    }
    std::u16string s;
    const size_t n = in.ConsumeIntegralInRange<size_t>(0, 40);
    for (size_t i = 0; i < n; ++i) s.push_back(in.ConsumeIntegral<char16_t>());
    return s;
}

Variant Value(FuzzedDataProvider& in, const ambrel::host::FontRef& font) {
    switch (in.ConsumeIntegralInRange(0, 13)) {
        case 0: return Variant();
        case 1: return Variant::Null();
        case 2: return Variant::I2(in.ConsumeIntegral<int16_t>());
        case 3: return Variant::I4(in.ConsumeBool() ? in.ConsumeIntegralInRange(-5, 40)
                                                    : in.ConsumeIntegral<int32_t>());
        case 4: return Variant::R4(in.ConsumeFloatingPoint<float>());
        case 5: return Variant::R8(in.ConsumeBool() ? in.ConsumeIntegralInRange(-100, 100) / 4.0
                                                    : in.ConsumeFloatingPoint<double>());
        case 6: return Variant::Cy({in.ConsumeIntegral<int64_t>()});
        case 7: return Variant::Date(in.ConsumeFloatingPoint<double>());
        case 8: return Variant::Bstr(Text(in));
        case 9: return Variant::Bool(in.ConsumeBool());
        case 10: return Variant::UI1(in.ConsumeIntegral<uint8_t>());
        case 11: return Variant::Error(in.ConsumeIntegral<int32_t>());
        case 12: return Variant::Dispatch(in.ConsumeBool() ? font : nullptr);
        default: return Variant::ArrayOf(VarType::I4);
    }
}

// The four scalar fields of the control, as its getters read them.
std::array<int64_t, 4> Scalars(ambrel::AmbrelBox& box) {
    return {box.MaxMargin(), box.NumLines(), static_cast<int32_t>(box.ForeColor()),
            static_cast<int32_t>(box.BackColor())};
}

std::array<Variant, 8> Attributes(ambrel::host::StdFont& f) {
    std::array<Variant, 8> a;
    for (size_t i = 0; i < 8; ++i) a[i] = f.GetProperty(ambrel::persist::kFontAttributes[i].dispId);
    return a;
}

// Resize, paint, lines in and a drag: none may fail, except lines fed to a history whose
// stored limit is negative (the collection's index error, as the rules say).
void StillWorks(ambrel::headless::HeadlessHost& host, ambrel::AmbrelBox& box) {
    host.ClearErrors();
    host.DeliverResize(900, 600);
    host.DeliverPaint();
    for (int i = 0; i < 3; ++i) {
        const int e = ambrel::fuzz::ErrorOf([&] { box.AddLine(u"a line to show after loading"); });
        FUZZ_CHECK(e == 0 || (e == 9 && box.NumLines() < 0));
    }
    host.DeliverMouseDown(1, 0, 100, 580);
    host.DeliverMouseMove(1, 0, 700, 300);
    host.DeliverMouseUp(1, 0, 700, 300);
    FUZZ_CHECK(!ambrel::AmbrelBoxProbe::DragOf(box).Selecting());
    FUZZ_CHECK(ambrel::AmbrelBoxProbe::HistoryOf(box).Pending().Count() == 0);
    for (const auto& e : host.Errors()) FUZZ_CHECK(e.Number() == ambrel::host::ErrorNumber::SubscriptOutOfRange);
}

// A small control: the run time's picture work costs per pixel.
ambrel::headless::HeadlessOptions Small() {
    ambrel::headless::HeadlessOptions o;
    o.scaleWidth = 900;
    o.scaleHeight = 600;
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    ambrel::headless::HeadlessHost host(Small());
    ambrel::AmbrelBox box(host);
    const ambrel::host::FontRef someFont = host.NewStdFont();

    MapPropertyBag bag;
    const size_t entries = in.ConsumeIntegralInRange<size_t>(0, 16);
    for (size_t i = 0; i < entries; ++i) {
        std::u16string key;
        const int which = in.ConsumeIntegralInRange(0, 13);
        if (which < 4) key = kScalarKeys[which];
        else if (which < 12) key = ambrel::persist::kFontAttributes[static_cast<size_t>(which - 4)].key;
        else if (which == 12) key = u"fontname";  // keys are exact: this one is not read
        else key = Text(in);
        Variant v = Value(in, someFont);
        if (in.ConsumeBool()) bag.SetByRef(key, v); else bag.Set(key, v);
    }

    // What the scalar keys must give: each converted in turn; the first that does not
    // convert ends the read there.
    std::array<int64_t, 4> expected = Scalars(box);
    int failedAt = 4;
    for (int k = 0; k < 4; ++k) {
        const auto stored = bag.Get(kScalarKeys[k]);
        if (!stored) {
            static const int64_t kDefaults[] = {15, 20, static_cast<int32_t>(0x80000012u),
                                                static_cast<int32_t>(0x8000000Fu)};
            expected[static_cast<size_t>(k)] = kDefaults[k];
            continue;
        }
        int32_t v = 0;
        if (ambrel::fuzz::ErrorOf([&] { v = ambrel::host::ToI4(*stored); }) != 0) {
            failedAt = k;
            break;
        }
        expected[static_cast<size_t>(k)] = v;
    }

    const int err = ambrel::fuzz::ErrorOf([&] { box.ReadProperties(bag); });
    FUZZ_CHECK(err == 0 || err == 5 || err == 6 || err == 13 || err == 380 || err == 438 ||
               err == 458);
    FUZZ_CHECK(Scalars(box) == expected);
    if (failedAt < 4) FUZZ_CHECK(err != 0);

    if (err == 0) {
        // The four fonts agree, and a save survives a load into a new control.
        auto& fontText = *ambrel::AmbrelBoxProbe::FontText(box);
        const auto attrs = Attributes(fontText);
        FUZZ_CHECK(Attributes(host.Font()) == attrs);
        FUZZ_CHECK(Attributes(host.Buffer().Font()) == attrs);
        FUZZ_CHECK(Attributes(host.Display().Font()) == attrs);
        MapPropertyBag saved;
        box.WriteProperties(saved);
        ambrel::headless::HeadlessHost host2(Small());
        ambrel::AmbrelBox box2(host2);
        box2.ReadProperties(saved);
        MapPropertyBag again;
        box2.WriteProperties(again);
        FUZZ_CHECK(again.Items() == saved.Items());
    }
    StillWorks(host, box);
    return 0;
}
