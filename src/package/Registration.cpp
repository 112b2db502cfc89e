/*
 * Writes and removes the entries under HKEY_CLASSES_ROOT through which COM finds the class, its
 * interfaces and the type library. Registering loads the library from the module's own file,
 * registers it, then writes the class and interface keys; if that last step fails, the whole
 * unregistration runs. Both directions build their key names from the same helpers and constants,
 * but the list of trees to delete is kept by hand: a key written outside those trees must be added
 * there too.
 */
#include "package/Registration.h"

#include <ole2.h>
#include <olectl.h>

#include <string>

#include "host/win32/ComPtr.h"
#include "package/Identities.h"
#include "package/Module.h"

namespace ambrel::package {
namespace {

using win32::ComPtr;

// The type-library marshaler (PSOAInterface): dual and dispatch interfaces described
// by a registered type library need no proxy DLL of their own.
constexpr wchar_t kTypeLibMarshaler[] = L"{00020424-0000-0000-C000-000000000046}";

#ifdef _WIN64
// The registry keeps 32-bit and 64-bit registrations of one library version under separate
// subkeys, so each build looks for and removes its own.
constexpr SYSKIND kSysKind = SYS_WIN64;
#else
constexpr SYSKIND kSysKind = SYS_WIN32;
#endif

// Sets a string value (value == nullptr: the key's default value), creating the key.
LSTATUS SetString(const std::wstring& key, const wchar_t* value, const std::wstring& data) {
    HKEY h = nullptr;
    LSTATUS s = RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE,
                                nullptr, &h, nullptr);
    if (s != ERROR_SUCCESS) return s;
    // A REG_SZ size is in bytes and includes the terminator: "Apartment" has 9 characters, so (9 +
    // 1) * 2 = 20 bytes.
    s = RegSetValueExW(h, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
    return s;
}

// For a key whose mere presence carries the meaning, such as Control; no value is set.
LSTATUS CreateKey(const std::wstring& key) {
    HKEY h = nullptr;
    LSTATUS s = RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE,
                                nullptr, &h, nullptr);
    if (s == ERROR_SUCCESS) RegCloseKey(h);
    return s;
}

// Every key this module owns, deleted with its whole subtree.
std::wstring ClassKey() { return std::wstring(L"CLSID\\") + ToText(kClsidAmbrelBox).text; }
std::wstring InterfaceKey(const GUID& iid) {
    return std::wstring(L"Interface\\") + ToText(iid).text;
}

// Stops at the first failure and leaves the keys written so far, so the caller has to undo them.
HRESULT WriteClass(const wchar_t* modulePath) {
    const std::wstring cls = ClassKey();
    const std::wstring lib = ToText(kLibId).text;
    const std::wstring path = modulePath;
    // The flags are stored as decimal text: 0x20191 becomes "131473".
    const std::wstring misc = std::to_wstring(kMiscStatus);
    const std::wstring version = std::to_wstring(kLibMajor) + L"." + std::to_wstring(kLibMinor);
    struct Entry {
        std::wstring key;
        const wchar_t* value;
        std::wstring data;
    };
    // Missing parent keys are created along with a subkey. The ToolboxBitmap32 entry joins the
    // module path and the resource id, giving a path followed by ", 30000".
    const Entry entries[] = {
        {cls, nullptr, kClassName},
        {cls + L"\\InprocServer32", nullptr, path},
        {cls + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {cls + L"\\ToolboxBitmap32", nullptr, path + L", " + std::to_wstring(kToolboxBitmap)},
        {cls + L"\\MiscStatus", nullptr, misc},
        {cls + L"\\TypeLib", nullptr, lib},
        {cls + L"\\Version", nullptr, version},
        {cls + L"\\ProgID", nullptr, kProgIdVersioned},
        {cls + L"\\VersionIndependentProgID", nullptr, kProgId},
        {kProgId, nullptr, kClassName},
        {std::wstring(kProgId) + L"\\CLSID", nullptr, ToText(kClsidAmbrelBox).text},
        {std::wstring(kProgId) + L"\\CurVer", nullptr, kProgIdVersioned},
        {kProgIdVersioned, nullptr, kClassName},
        {std::wstring(kProgIdVersioned) + L"\\CLSID", nullptr, ToText(kClsidAmbrelBox).text},
    };
    for (const Entry& e : entries)
        if (SetString(e.key, e.value, e.data) != ERROR_SUCCESS) return SELFREG_E_CLASS;
    if (CreateKey(cls + L"\\Control") != ERROR_SUCCESS) return SELFREG_E_CLASS;

    const struct {
        const GUID& iid;
        const wchar_t* name;
    } interfaces[] = {{kIidAmbrelBox, L"_AmbrelBox"}, {kDiidAmbrelBoxEvents, L"__AmbrelBox"}};
    for (const auto& i : interfaces) {
        const std::wstring key = InterfaceKey(i.iid);
        // The || chain stops at the first write that fails, so later values of that interface are
        // not attempted.
        if (SetString(key, nullptr, i.name) != ERROR_SUCCESS ||
            SetString(key + L"\\ProxyStubClsid", nullptr, kTypeLibMarshaler) != ERROR_SUCCESS ||
            SetString(key + L"\\ProxyStubClsid32", nullptr, kTypeLibMarshaler) != ERROR_SUCCESS ||
            SetString(key + L"\\TypeLib", nullptr, lib) != ERROR_SUCCESS ||
            SetString(key + L"\\TypeLib", L"Version", version) != ERROR_SUCCESS)
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

}  // namespace

// The braced form takes 38 characters and a terminator, so it fits; the 40 passed here counts
// characters, not bytes.
GuidText ToText(const GUID& id) noexcept {
    GuidText t{};
    StringFromGUID2(id, t.text, 40);
    return t;
}

HRESULT RegisterServer() noexcept {
    wchar_t path[MAX_PATH];
    // A path that does not fit in MAX_PATH is refused here, before a truncated one could reach the
    // registry.
    if (!ModulePath(path)) return SELFREG_E_CLASS;

    ComPtr<ITypeLib> lib;
    // REGKIND_NONE only loads the library, which leaves the registering to the explicit call
    // below.
    HRESULT hr = LoadTypeLibEx(path, REGKIND_NONE, lib.Out());
    if (SUCCEEDED(hr)) hr = RegisterTypeLib(lib.Get(), path, nullptr);
    if (FAILED(hr)) return SELFREG_E_TYPELIB;
    // Written after the library so that the interface keys carry exactly our values.
    hr = WriteClass(path);
    // The result of the clean-up is dropped, so the caller sees the error that made registration
    // fail.
    if (FAILED(hr)) UnregisterServer();  // leave nothing half-written behind
    return hr;
}

// Carries on after a failure, so one key that cannot be deleted does not keep the others
// registered; the failure is still reported at the end.
HRESULT UnregisterServer() noexcept {
    const std::wstring keys[] = {ClassKey(), kProgId, kProgIdVersioned,
                                 InterfaceKey(kIidAmbrelBox), InterfaceKey(kDiidAmbrelBoxEvents)};
    HRESULT result = S_OK;
    for (const std::wstring& key : keys) {
        LSTATUS s = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
        // A key that is already gone counts as removed.
        if (s != ERROR_SUCCESS && s != ERROR_FILE_NOT_FOUND) result = SELFREG_E_CLASS;
    }
    // Removes TypeLib\{lib}\2.0 (and the library's key when no other version is left).
    // Nothing to remove is no failure: unregistering twice succeeds.
    HKEY registered = nullptr;
    // With version 2.0 in a 64-bit build this gives TypeLib\{lib}\2.0\0\win64, where the 0 is the
    // neutral locale also passed to UnRegisterTypeLib.
    const std::wstring libKey = std::wstring(L"TypeLib\\") + ToText(kLibId).text + L"\\" +
                                std::to_wstring(kLibMajor) + L"." + std::to_wstring(kLibMinor) +
                                (kSysKind == SYS_WIN64 ? L"\\0\\win64" : L"\\0\\win32");
    // Opened only to learn whether the library is registered, and closed before the removal.
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, libKey.c_str(), 0, KEY_READ, &registered) ==
        ERROR_SUCCESS) {
        RegCloseKey(registered);
        // An earlier class error is kept in preference to the type library one.
        if (FAILED(UnRegisterTypeLib(kLibId, kLibMajor, kLibMinor, 0, kSysKind)) &&
            SUCCEEDED(result))
            result = SELFREG_E_TYPELIB;
    }
    return result;
}

}  // namespace ambrel::package
