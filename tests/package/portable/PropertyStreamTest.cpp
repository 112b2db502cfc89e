/*
 * Checks the binary form of the control's saved properties from both sides: what SerializeStream
 * writes must parse back unchanged, and damaged bytes must be refused. SavedControl supplies the
 * sample bag, and the tests either compare it with its parsed copy or spoil its bytes at known
 * offsets. Those offsets follow from the order and types of the sample's entries, so a change to
 * the sample can shift them.
 */
#include "package/portable/PropertyStream.h"

#include <gtest/gtest.h>

#include <functional>

#include "host/Errors.h"

namespace ambrel::package {
namespace {

using host::Variant;

// What the control writes after Initialize and a font read from an empty bag.
StreamBag SavedControl() {
    // HostileStreamsAreRefused relies on MaxMargin being first, NumLines second and the total
    // being twelve entries. The negative NumLines and the colour with its top bit set also show
    // that 32-bit values keep their sign.
    StreamBag bag;
    bag.Add(u"MaxMargin", Variant::I4(15));
    bag.Add(u"NumLines", Variant::I4(-3));
    bag.Add(u"ForeColor", Variant::I4(static_cast<int32_t>(0x80000012u)));
    bag.Add(u"BackColor", Variant::I4(0x00FF8040));
    bag.Add(u"FontBold", Variant::Bool(true));
    bag.Add(u"FontCharset", Variant::I2(0));
    bag.Add(u"FontItalic", Variant::Bool(false));
    bag.Add(u"FontName", Variant::Bstr(u"MS Sans Serif"));
    bag.Add(u"FontSize", Variant::Cy({82500}));
    bag.Add(u"FontStrikethrough", Variant::Bool(false));
    bag.Add(u"FontUnderline", Variant::Bool(true));
    bag.Add(u"FontWeight", Variant::I2(700));
    return bag;
}

// The span only borrows the vector's bytes; a temporary vector lasts just until the end of the
// full expression.
std::span<const uint8_t> Span(const std::vector<uint8_t>& v) { return {v.data(), v.size()}; }

// Overwrites bytes in place, low byte first, without growing the vector: 0x0102 is stored as 02
// 01.
void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(PropertyStream, RoundTripKeepsEveryKeyValueTypeAndOrder) {
    const StreamBag saved = SavedControl();
    const auto parsed = ParseStream(Span(SerializeStream(saved)));
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->Entries().size(), saved.Entries().size());
    for (size_t i = 0; i < saved.Entries().size(); ++i) {
        EXPECT_EQ(parsed->Entries()[i].first, saved.Entries()[i].first);
        EXPECT_TRUE(parsed->Entries()[i].second == saved.Entries()[i].second) << i;
    }
    // A key absent from the stream reads as the caller's default.
    EXPECT_TRUE(StreamBag{}.Read(u"NumLines", Variant::I2(20)) == Variant::I2(20));
}

TEST(PropertyStream, EveryTruncationIsRefused) {
    const auto bytes = SerializeStream(SavedControl());
    // The loop stops one short of the full length. Some prefixes end exactly between two entries,
    // where only the header's count and payload length reveal the loss.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(ParseStream({bytes.data(), n})) << "prefix of " << n << " bytes";
}

// The first entry is "MaxMargin": u16 9 at 12, the key at 14..31, VARTYPE at 32, value at 34.
TEST(PropertyStream, HostileStreamsAreRefused) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    const Case cases[] = {
        {"wrong magic", [](auto& b) { b[0] = 'X'; }},
        {"unknown version", [](auto& b) { PutU16(b, 4, 2); }},
        {"more entries than keys", [](auto& b) { PutU16(b, 6, 13); }},
        {"fewer entries than the payload holds", [](auto& b) { PutU16(b, 6, 11); }},
        {"payload length past the end", [](auto& b) { PutU32(b, 8, uint32_t(b.size())); }},
        {"payload length over the limit", [](auto& b) { PutU32(b, 8, 0xFFFFFFF0u); }},
        {"trailing byte", [](auto& b) {
             // The payload length is raised to cover the extra byte, so the refusal has to come
             // from the byte left over after the last entry, not from a length mismatch.
             b.push_back(0);
             PutU32(b, 8, uint32_t(b.size() - kStreamHeaderSize));
         }},
        {"key length past the end", [](auto& b) { PutU16(b, 12, 0xFFFF); }},
        {"unknown key", [](auto& b) { b[14] = 'm'; }},
        {"wrong value type for the key", [](auto& b) { PutU16(b, 32, 2); }},
        {"repeated key", [](auto& b) {  // NumLines renamed to a second MaxMargin
             // The first value starts at 34 and takes 4 bytes, so the second entry starts at 38.
             // Its name goes from 8 to 9 UTF-16 units, 16 bytes out and 18 in, which is why the
             // payload length is rewritten at the end.
             const size_t second = 34 + 4;
             PutU16(b, second, 9);
             const char16_t name[] = u"MaxMargin";
             std::vector<uint8_t> key;
             for (int i = 0; i < 9; ++i) key.insert(key.end(), {uint8_t(name[i]), 0});
             b.erase(b.begin() + second + 2, b.begin() + second + 2 + 16);
             b.insert(b.begin() + second + 2, key.begin(), key.end());
             PutU32(b, 8, uint32_t(b.size() - kStreamHeaderSize));
         }},
    };
    const auto good = SerializeStream(SavedControl());
    // The unspoiled stream must parse, or the refusals below would prove nothing about the
    // individual changes.
    ASSERT_TRUE(ParseStream(Span(good)));
    for (const Case& c : cases) {
        auto bytes = good;
        c.spoil(bytes);
        EXPECT_FALSE(ParseStream(Span(bytes))) << c.what;
    }
}

TEST(PropertyStream, ValuesOutsideTheFormatAreRefused) {
    auto withValue = [](std::u16string key, Variant value) {
        StreamBag bag;
        bag.Add(std::move(key), std::move(value));
        return SerializeStream(bag);
    };
    // A Boolean other than True (-1) or False (0).
    auto boolean = withValue(u"FontBold", Variant::Bool(true));
    // The Boolean is the last value in the stream, so its two bytes are the final two.
    PutU16(boolean, boolean.size() - 2, 1);
    EXPECT_FALSE(ParseStream(Span(boolean)));
    // A string length that claims more than the stream holds.
    auto name = withValue(u"FontName", Variant::Bstr(u"Arial"));
    // "Arial" takes 10 bytes at the end, and its 4-byte length stands just before them.
    PutU32(name, name.size() - 10 - 4, 0x7FFFFFFF);
    EXPECT_FALSE(ParseStream(Span(name)));

    // The writing side refuses by throwing: a key outside the format, a type that does not fit the
    // key, and a string one character over the limit.
    EXPECT_THROW(withValue(u"Caption", Variant::I4(1)), host::RuntimeError);
    EXPECT_THROW(withValue(u"NumLines", Variant::R8(1.5)), host::RuntimeError);
    EXPECT_THROW(withValue(u"FontName", Variant::Bstr(std::u16string(kMaxStreamString + 1, u'a'))),
                 host::RuntimeError);
}

}  // namespace
}  // namespace ambrel::package
