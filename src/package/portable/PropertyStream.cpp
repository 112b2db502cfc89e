/*
 * Converts a bag of named property values to and from a little-endian byte stream: a header with
 * magic, version, entry count and payload length, then a key, type and value for each entry.
 * Parsing validates the header, then walks the payload through a bounds-checked reader and yields
 * a bag only if the records fill the payload exactly. Serializing encodes the payload first and
 * puts the header in front. Both directions check entries against one table of keys and types, and
 * raise or return nothing on a mismatch.
 */
#include "package/portable/PropertyStream.h"

#include <algorithm>
#include <array>

#include "host/Errors.h"

namespace ambrel::package {
namespace {

using host::VarType;
using host::Variant;

constexpr std::array<uint8_t, 4> kMagic = {'A', 'M', 'B', 'X'};

// The twelve persisted keys and the type each is saved as.
struct KeyType {
    std::u16string_view key;
    VarType type;
};
// A key's position here is also its slot in ParseStream's duplicate check, and the table's size
// caps the entry count a header may state. Records may come in any order.
constexpr std::array<KeyType, 12> kKeys = {{
    {u"MaxMargin", VarType::I4},
    {u"NumLines", VarType::I4},
    {u"ForeColor", VarType::I4},
    {u"BackColor", VarType::I4},
    {u"FontBold", VarType::Bool},
    {u"FontCharset", VarType::I2},
    {u"FontItalic", VarType::Bool},
    {u"FontName", VarType::Bstr},
    {u"FontSize", VarType::Cy},
    {u"FontStrikethrough", VarType::Bool},
    {u"FontUnderline", VarType::Bool},
    {u"FontWeight", VarType::I2},
}};

// Matches exactly, including case. The pointer is into kKeys itself, which lets ParseStream turn
// it into an index.
const KeyType* FindKey(std::u16string_view key) {
    for (const KeyType& k : kKeys)
        if (k.key == key) return &k;
    return nullptr;
}

// Bounds-checked little-endian reading: every read either succeeds inside the span or
// marks the reader failed and yields zero.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool Ok() const { return ok_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

    uint64_t Read(size_t width) {
        if (!Has(width)) return 0;
        uint64_t v = 0;
        // The first byte is the lowest: 34 12 gives 0x1234. Width must not exceed 8.
        for (size_t i = 0; i < width; ++i) v |= uint64_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += width;
        return v;
    }
    std::u16string ReadText(size_t units) {
        // The length cap is tested first, so doubling the unit count cannot overflow and a corrupt
        // length never causes a huge allocation.
        if (units > kMaxStreamString || !Has(units * 2)) {
            ok_ = false;
            return {};
        }
        std::u16string s(units, u'\0');
        for (size_t i = 0; i < units; ++i) s[i] = static_cast<char16_t>(Read(2));
        return s;
    }
    bool Expect(std::span<const uint8_t> expected) {
        if (!Has(expected.size()) ||
            !std::equal(expected.begin(), expected.end(), bytes_.begin() + pos_)) {
            ok_ = false;
            return false;
        }
        pos_ += expected.size();
        return true;
    }

private:
    bool Has(size_t n) {
        // Subtracting cannot wrap because pos_ never passes the end, whereas pos_ + n could. Once
        // ok_ is false it stays false, so callers may do several reads and test once.
        if (!ok_ || n > bytes_.size() - pos_) ok_ = false;
        return ok_;
    }
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// A read past the end still gives a zero or empty value here, so the caller must also test r.Ok().
std::optional<Variant> ReadValue(Reader& r, VarType type) {
    switch (type) {
    case VarType::I2: return Variant::I2(static_cast<int16_t>(r.Read(2)));
    case VarType::I4: return Variant::I4(static_cast<int32_t>(r.Read(4)));
    case VarType::Cy: return Variant::Cy({static_cast<int64_t>(r.Read(8))});
    case VarType::Bool: {
        const auto raw = static_cast<int16_t>(r.Read(2));
        // Only the two VARIANT_BOOL values, 0 and -1 (FF FF), are accepted.
        if (raw != 0 && raw != -1) return std::nullopt;
        return Variant::Bool(raw != 0);
    }
    case VarType::Bstr: return Variant::Bstr(r.ReadText(static_cast<size_t>(r.Read(4))));
    default: return std::nullopt;
    }
}

void Put(std::vector<uint8_t>& out, uint64_t v, size_t width) {
    for (size_t i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutText(std::vector<uint8_t>& out, std::u16string_view s) {
    for (char16_t c : s) Put(out, c, 2);
}

}  // namespace

Variant StreamBag::Read(const std::u16string& name, const Variant& defaultValue) {
    for (const Entry& e : entries_)
        if (e.first == name) return e.second;
    return defaultValue;
}

// The default is ignored, so a value equal to it is stored too.
void StreamBag::Write(const std::u16string& name, const Variant& value, const Variant&) {
    Add(name, value);
}

// A repeated name replaces the value in place, keeping one entry per key; ParseStream rejects a
// stream with duplicates.
void StreamBag::Add(std::u16string name, Variant value) {
    for (Entry& e : entries_)
        if (e.first == name) {
            e.second = std::move(value);
            return;
        }
    entries_.emplace_back(std::move(name), std::move(value));
}

std::optional<uint32_t> ParseStreamHeader(std::span<const uint8_t> header) {
    // Takes either the header alone or a whole stream; shorter input makes the reads fail.
    Reader r(header.first(std::min(header.size(), kStreamHeaderSize)));
    r.Expect(kMagic);
    const auto version = r.Read(2);
    const auto count = r.Read(2);
    const auto length = static_cast<uint32_t>(r.Read(4));
    if (!r.Ok() || version != kStreamVersion || count > kKeys.size() ||
        length > kMaxStreamPayload)
        return std::nullopt;
    return length;
}

std::optional<StreamBag> ParseStream(std::span<const uint8_t> bytes) {
    const auto length = ParseStreamHeader(bytes);
    if (!length || bytes.size() != kStreamHeaderSize + *length) return std::nullopt;
    // The count follows four magic and two version bytes; 0C 00 is 12. The size check above makes
    // both indexes valid.
    const size_t count = bytes[6] | (size_t{bytes[7]} << 8);

    Reader r(bytes.subspan(kStreamHeaderSize));
    StreamBag bag;
    std::array<bool, kKeys.size()> seen{};
    for (size_t i = 0; i < count; ++i) {
        const std::u16string key = r.ReadText(static_cast<size_t>(r.Read(2)));
        const auto type = static_cast<VarType>(r.Read(2));
        const KeyType* known = FindKey(key);
        if (!r.Ok() || !known || type != known->type) return std::nullopt;
        bool& already = seen[static_cast<size_t>(known - kKeys.data())];
        // Without this test Add would silently let the later record win.
        if (already) return std::nullopt;
        already = true;
        std::optional<Variant> value = ReadValue(r, type);
        if (!value || !r.Ok()) return std::nullopt;
        bag.Add(key, std::move(*value));
    }
    // Bytes left after the last counted record make the stream invalid.
    if (!r.AtEnd()) return std::nullopt;
    return bag;
}

std::vector<uint8_t> SerializeStream(const StreamBag& bag) {
    std::vector<uint8_t> payload;
    for (const auto& [key, value] : bag.Entries()) {
        const KeyType* known = FindKey(key);
        // An unknown key or a wrong type is raised here, since ParseStream would refuse the
        // result.
        if (!known) host::RaiseInvalidPropertyValue();
        if (value.Type() != known->type) host::RaiseTypeMismatch();
        Put(payload, key.size(), 2);
        PutText(payload, key);
        Put(payload, static_cast<uint16_t>(value.Type()), 2);
        switch (value.Type()) {
        case VarType::I2: Put(payload, static_cast<uint16_t>(value.AsI2()), 2); break;
        case VarType::Bool: Put(payload, static_cast<uint16_t>(value.AsBoolRaw()), 2); break;
        case VarType::I4: Put(payload, static_cast<uint32_t>(value.AsI4()), 4); break;
        case VarType::Cy: Put(payload, static_cast<uint64_t>(value.AsCy().int64), 8); break;
        case VarType::Bstr:
            if (value.AsBstr().size() > kMaxStreamString) host::RaiseInvalidPropertyValue();
            Put(payload, value.AsBstr().size(), 4);
            PutText(payload, value.AsBstr());
            break;
        default: host::RaiseTypeMismatch();
        }
    }
    // Checked before the size goes into its four-byte header field, against the same limit
    // ParseStreamHeader applies.
    if (payload.size() > kMaxStreamPayload) host::RaiseInvalidPropertyValue();
    std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
    Put(out, kStreamVersion, 2);
    Put(out, bag.Entries().size(), 2);
    Put(out, payload.size(), 4);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

}  // namespace ambrel::package
