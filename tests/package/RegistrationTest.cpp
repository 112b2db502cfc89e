// Registration by Wine's regsvr32 (the one of this test's bitness): what it writes, and
// that unregistering leaves the registry as it was.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "support/package/PackageTestSupport.h"
#include "TestContainer.h"
#include "package/AmbrelBoxInterface.h"
#include "package/Identities.h"

namespace ambrel::package::test {
namespace {

struct GuidText {
    wchar_t text[40];
};
GuidText ToText(const GUID& id) {
    GuidText t{};
    StringFromGUID2(id, t.text, 40);
    return t;
}

std::wstring Lower(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

// Every subkey and value under HKCR\<path>, one line each, or "" when the key is absent.
std::wstring Dump(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return L"";
    std::wstring out = L"[" + path + L"]\n";
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        BYTE data[2048];
        DWORD nameLen = 256, dataLen = sizeof data, type = 0;
        if (RegEnumValueW(key, i, name, &nameLen, nullptr, &type, data, &dataLen) != ERROR_SUCCESS)
            break;
        out += std::wstring(name, nameLen) + L"=" + std::to_wstring(type) + L":";
        if (type == REG_SZ)
            out += reinterpret_cast<const wchar_t*>(data);
        out += L"\n";
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLen = 256;
        if (RegEnumKeyExW(key, i, name, &nameLen, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        out += Dump(path + L"\\" + std::wstring(name, nameLen));
    }
    RegCloseKey(key);
    return out;
}

DWORD SubkeyCount(const wchar_t* path) {
    HKEY key = nullptr;
    DWORD count = 0;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(key);
    }
    return count;
}

std::wstring Value(const std::wstring& path, const wchar_t* name = nullptr) {
    wchar_t data[1024];
    DWORD size = sizeof data;
    if (RegGetValueW(HKEY_CLASSES_ROOT, path.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &size) !=
        ERROR_SUCCESS)
        return L"<absent>";
    return data;
}

bool KeyExists(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Everything the module may write, with counts of the shared keys to catch strays.
std::wstring Snapshot() {
    const std::wstring cls = ToText(kClsidAmbrelBox).text;
    std::wstring s = Dump(L"CLSID\\" + cls) + Dump(std::wstring(L"TypeLib\\") + ToText(kLibId).text) +
                     Dump(std::wstring(L"Interface\\") + ToText(kIidAmbrelBox).text) +
                     Dump(std::wstring(L"Interface\\") + ToText(kDiidAmbrelBoxEvents).text) +
                     Dump(kProgId) + Dump(kProgIdVersioned);
    for (const wchar_t* shared : {L"CLSID", L"TypeLib", L"Interface"})
        s += std::wstring(shared) + L" has " + std::to_wstring(SubkeyCount(shared)) + L" keys\n";
    return s;
}

TEST(Registration, Regsvr32WritesTheClassInterfacesAndLibraryAndRemovesThemAll) {
    ComApartment com;
    // The demo registers the module in the same prefix and leaves it so: start from
    // this bitness unregistered.
    RunProcess(Regsvr32(L"/s /u"));
    const std::wstring before = Snapshot();
    ASSERT_EQ(RunProcess(Regsvr32(L"/s")), 0u);

    const std::wstring cls = std::wstring(L"CLSID\\") + ToText(kClsidAmbrelBox).text;
    const std::wstring lib = ToText(kLibId).text;
    const std::wstring path = Lower(ModulePath());
    EXPECT_EQ(Value(cls), L"AmbrelBox");
    EXPECT_EQ(Lower(Value(cls + L"\\InprocServer32")), path);
    EXPECT_EQ(Value(cls + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
    EXPECT_TRUE(KeyExists(cls + L"\\Control"));
    EXPECT_EQ(Lower(Value(cls + L"\\ToolboxBitmap32")), path + L", 30000");
    EXPECT_EQ(Value(cls + L"\\MiscStatus"), L"131473");
    EXPECT_EQ(Value(cls + L"\\TypeLib"), lib);
    EXPECT_EQ(Value(cls + L"\\Version"), L"2.0");
    EXPECT_EQ(Value(cls + L"\\ProgID"), L"Ambrel.AmbrelBox.1");
    EXPECT_EQ(Value(cls + L"\\VersionIndependentProgID"), L"Ambrel.AmbrelBox");
    EXPECT_FALSE(KeyExists(cls + L"\\DefaultIcon"));
    EXPECT_FALSE(KeyExists(cls + L"\\Implemented Categories")) << "no safety promise";
    EXPECT_EQ(Value(L"Ambrel.AmbrelBox\\CurVer"), L"Ambrel.AmbrelBox.1");
    for (const GUID* iid : {&kIidAmbrelBox, &kDiidAmbrelBoxEvents}) {
        const std::wstring key = std::wstring(L"Interface\\") + ToText(*iid).text;
        EXPECT_EQ(Value(key + L"\\ProxyStubClsid32"), L"{00020424-0000-0000-C000-000000000046}");
        EXPECT_EQ(Value(key + L"\\TypeLib"), lib);
        EXPECT_EQ(Value(key + L"\\TypeLib", L"Version"), L"2.0");
    }
    EXPECT_EQ(Value(L"TypeLib\\" + lib + L"\\2.0"), L"Ambrel");

    CLSID byProgId{};
    EXPECT_EQ(CLSIDFromProgID(L"Ambrel.AmbrelBox", &byProgId), S_OK);
    EXPECT_EQ(byProgId, kClsidAmbrelBox);
    ComPtr<ITypeLib> registered;
    EXPECT_EQ(LoadRegTypeLib(kLibId, 2, 0, 0, registered.Out()), S_OK);
    registered.Reset();

    ASSERT_EQ(RunProcess(Regsvr32(L"/s /u")), 0u);
    EXPECT_EQ(Snapshot(), before);
    // Unregistering what is not registered is no error.
    EXPECT_EQ(RunProcess(Regsvr32(L"/s /u")), 0u);
    EXPECT_EQ(Snapshot(), before);
}

// What the other apartment did, for the test to check on its own thread.
struct Call {
    IStream* stream;
    HRESULT unmarshal = E_FAIL, put = E_FAIL, add = E_FAIL, get = E_FAIL;
    LONG written = 0, read = 0;
    bool direct = true;
};

// The other apartment's side: unmarshals the control and calls it through the proxy.
DWORD WINAPI CallFromAnotherApartment(void* p) {
    auto& c = *static_cast<Call*>(p);
    CoInitialize(nullptr);
    IAmbrelBox* proxy = nullptr;
    c.unmarshal = CoGetInterfaceAndReleaseStream(c.stream, kIidAmbrelBox,
                                                 reinterpret_cast<void**>(&proxy));
    if (proxy) {
        LONG n = -5;
        c.put = proxy->put_NumLines(&n);  // [in, out]: the clamp comes back
        c.written = n;
        Bstr line(L"across apartments");
        BSTR b = line.Get();
        c.add = proxy->AddLine(&b);
        c.get = proxy->get_NumLines(&c.read);
        ComPtr<IUnknown> proxyManager;
        c.direct = FAILED(proxy->QueryInterface(IID_IClientSecurity, OutVoid(proxyManager)));
        proxy->Release();
    }
    CoUninitialize();
    return 0;
}

// A call from another apartment goes through the type-library marshaler, which builds
// its proxy from the registered library: the registration's interface keys and the
// library's layout for this bitness (vtable size, by-reference arguments) must hold.
TEST(Registration, AnotherApartmentCallsTheControlThroughTheTypeLibraryMarshaler) {
    ComApartment com;
    RunProcess(Regsvr32(L"/s /u"));
    ASSERT_EQ(RunProcess(Regsvr32(L"/s")), 0u);
    {
        ComPtr<IAmbrelBox> box = CreateControl<IAmbrelBox>(kIidAmbrelBox);
        ASSERT_TRUE(box);
        IStream* marshalled = nullptr;
        ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(kIidAmbrelBox, box.Get(), &marshalled), S_OK);

        Call call{marshalled};
        HANDLE thread = CreateThread(nullptr, 0, CallFromAnotherApartment, &call, 0, nullptr);
        ASSERT_TRUE(thread);
        // This apartment serves the calls: pump its messages until the caller is done.
        while (MsgWaitForMultipleObjects(1, &thread, FALSE, 30000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
            PumpMessages();
        CloseHandle(thread);
        EXPECT_EQ(call.unmarshal, S_OK);
        EXPECT_FALSE(call.direct) << "the caller holds a proxy, not the object";
        EXPECT_EQ(call.put, S_OK);
        EXPECT_EQ(call.written, 1);
        EXPECT_EQ(call.add, S_OK);
        EXPECT_EQ(call.get, S_OK);
        EXPECT_EQ(call.read, 1);
        LONG here = 0;
        box->get_NumLines(&here);
        EXPECT_EQ(here, 1);
    }
    EXPECT_EQ(RunProcess(Regsvr32(L"/s /u")), 0u);
}

}  // namespace
}  // namespace ambrel::package::test
