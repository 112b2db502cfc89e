// IPersistPropertyBag, IPersistStreamInit and IPersistStorage. All three go through the
// control's ReadProperties/WriteProperties; the stream and the storage hold the saved
// bag in our stream format (portable/PropertyStream.h).
//
// A stream or storage load that is refused, or that fails part way, leaves the control
// at its defaults: the data is parsed whole before the control sees it, and a control
// that failed inside ReadProperties is replaced by a new one. A property bag load keeps
// the control's own rule instead: the keys read before a failing one stay read.
#include <olectl.h>

#include <vector>

#include "host/win32/com/ComError.h"
#include "package/ControlObject.h"
#include "package/Identities.h"
#include "package/PropertyBagAdapter.h"
#include "package/portable/PropertyStream.h"

namespace ambrel::package {
namespace {

constexpr wchar_t kStorageStream[] = L"AmbrelBox";

// Reads exactly `size` bytes, or fails.
HRESULT ReadExact(IStream& stream, void* into, ULONG size) {
    auto* at = static_cast<BYTE*>(into);
    while (size > 0) {
        ULONG got = 0;
        const HRESULT hr = stream.Read(at, size, &got);
        if (FAILED(hr)) return hr;
        if (got == 0) return STG_E_READFAULT;  // the stream ended early
        at += got;
        size -= got;
    }
    return S_OK;
}

HRESULT Refuse(const char* why) {
    return win32::SetComError(IID_IPersistStreamInit, CTL_E_INVALIDFILEFORMAT, why);
}

}  // namespace

HRESULT ControlObject::GetClassID(CLSID* clsid) noexcept {
    if (!clsid) return E_POINTER;
    *clsid = kClsidAmbrelBox;
    return S_OK;
}

HRESULT ControlObject::IsDirty() noexcept { return dirty_ ? S_OK : S_FALSE; }

HRESULT ControlObject::Load(IPropertyBag* bag, IErrorLog* log) noexcept {
    const Held held(this);
    if (!bag) return E_POINTER;
    const HRESULT hr = Run([&] {
        PropertyBagAdapter adapter(*bag, log);
        control_->ReadProperties(adapter);
    });
    if (SUCCEEDED(hr)) dirty_ = false;
    return hr;
}

HRESULT ControlObject::Save(IPropertyBag* bag, BOOL clearDirty, BOOL) noexcept {
    const Held held(this);
    if (!bag) return E_POINTER;
    const HRESULT hr = Run([&] {
        PropertyBagAdapter adapter(*bag, nullptr);
        control_->WriteProperties(adapter);
    });
    if (SUCCEEDED(hr) && clearDirty) dirty_ = false;
    return hr;
}

HRESULT ControlObject::LoadFromStream(IStream& stream) noexcept {
    const Held held(this);
    try {
        std::vector<uint8_t> bytes(kStreamHeaderSize);
        HRESULT hr = ReadExact(stream, bytes.data(), kStreamHeaderSize);
        if (FAILED(hr)) return Refuse("The saved control is truncated");
        const auto length = ParseStreamHeader(bytes);
        if (!length) return Refuse("The saved control is not in a format this control reads");
        bytes.resize(kStreamHeaderSize + *length);  // at most kMaxStreamPayload more
        hr = ReadExact(stream, bytes.data() + kStreamHeaderSize, *length);
        if (FAILED(hr)) return Refuse("The saved control is truncated");
        std::optional<StreamBag> bag = ParseStream(bytes);
        if (!bag) return Refuse("The saved control is damaged");

        hr = Run([&] { control_->ReadProperties(*bag); });
        if (FAILED(hr)) ResetControl();
        else dirty_ = false;
        return hr;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT ControlObject::SaveToStream(IStream& stream, BOOL clearDirty) noexcept {
    const Held held(this);
    std::vector<uint8_t> bytes;
    HRESULT hr = Run([&] {
        StreamBag bag;
        control_->WriteProperties(bag);
        bytes = SerializeStream(bag);
    });
    if (FAILED(hr)) return hr;
    ULONG written = 0;
    hr = stream.Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    if (SUCCEEDED(hr) && written != bytes.size()) hr = STG_E_MEDIUMFULL;
    if (SUCCEEDED(hr) && clearDirty) dirty_ = false;
    return hr;
}

HRESULT ControlObject::Load(LPSTREAM stream) noexcept {
    return stream ? LoadFromStream(*stream) : E_POINTER;
}

HRESULT ControlObject::Save(LPSTREAM stream, BOOL clearDirty) noexcept {
    return stream ? SaveToStream(*stream, clearDirty) : E_POINTER;
}

HRESULT ControlObject::GetSizeMax(ULARGE_INTEGER* size) noexcept {
    if (!size) return E_POINTER;
    std::vector<uint8_t> bytes;
    const HRESULT hr = Run([&] {
        StreamBag bag;
        control_->WriteProperties(bag);
        bytes = SerializeStream(bag);
    });
    size->QuadPart = bytes.size();
    return hr;
}

HRESULT ControlObject::Load(IStorage* storage) noexcept {
    if (!storage) return E_POINTER;
    win32::ComPtr<IStream> stream;
    const HRESULT hr = storage->OpenStream(kStorageStream, nullptr,
                                           STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Out());
    if (FAILED(hr)) return Refuse("The storage holds no saved control");
    return LoadFromStream(*stream.Get());
}

HRESULT ControlObject::Save(IStorage* storage, BOOL) noexcept {
    if (!storage) return E_POINTER;
    win32::ComPtr<IStream> stream;
    const HRESULT hr = storage->CreateStream(
        kStorageStream, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.Out());
    if (FAILED(hr)) return hr;
    return SaveToStream(*stream.Get(), TRUE);
}

}  // namespace ambrel::package
