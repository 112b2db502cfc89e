// The control's saved form in a stream (IPersistStreamInit, IPersistStorage): the same
// keys and value types the control writes to a property bag, as bytes.
//
// Layout, all integers little-endian:
//   header   "AMBX" | u16 version (1) | u16 entry count | u32 payload length in bytes
//   payload  entry count entries, each:
//            u16 key length (UTF-16 code units) | key | u16 VARTYPE | value
//            value: VT_I2, VT_BOOL 2 bytes; VT_I4 4; VT_CY 8 (the scaled int64);
//                   VT_BSTR u32 length in code units, then the UTF-16 text
// The payload is exactly `payload length` bytes long. A loader reads the 12-byte header,
// refuses anything it does not know, and then reads exactly that many bytes more.
//
// Portable code (no <windows.h>), so the parser is fuzzed natively.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/PropertyBag.h"
#include "host/Variant.h"

namespace ambrel::package {

constexpr uint16_t kStreamVersion = 1;
constexpr size_t kStreamHeaderSize = 12;
// Far above any real control (twelve keys and a face name) and far below anything that
// could hurt: a header asking for more is refused before a byte of payload is read.
constexpr uint32_t kMaxStreamPayload = 8192;
constexpr size_t kMaxStreamString = 1024;  // code units of a stored string value

// The key/value pairs in the order the control wrote them.
class StreamBag final : public host::PropertyBag {
public:
    using Entry = std::pair<std::u16string, host::Variant>;

    host::Variant Read(const std::u16string& name, const host::Variant& defaultValue) override;
    // Stores every value, also one equal to its default, so a saved stream is complete.
    void Write(const std::u16string& name, const host::Variant& value,
               const host::Variant& defaultValue) override;

    const std::vector<Entry>& Entries() const noexcept { return entries_; }
    void Add(std::u16string name, host::Variant value);

private:
    std::vector<Entry> entries_;
};

// The payload length the header announces, or nothing when the header is not ours
// (wrong magic, unknown version, too many entries, a payload over the limit).
std::optional<uint32_t> ParseStreamHeader(std::span<const uint8_t> header);

// Parses a whole saved control (header and payload). Refuses, with nothing, any stream
// that is not exactly what SerializeStream writes for some control: wrong magic or
// version, a length past the end or short of it, an unknown or repeated key, a value
// type other than the key's saved type, a Boolean other than True/False, an overlong
// string. Never reads outside `bytes`.
std::optional<StreamBag> ParseStream(std::span<const uint8_t> bytes);

// The bytes of a bag written by the control. Raises TypeMismatch for a value of a type
// the format does not carry, InvalidPropertyValue for an unknown key or an overlong string.
std::vector<uint8_t> SerializeStream(const StreamBag& bag);

}  // namespace ambrel::package
