// The module as a file: its exports, class factory, type library, resources and version
// block, read back through the system's own loaders (LoadTypeLib, FindResource,
// GetFileVersionInfo).
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/package/PackageTestSupport.h"
#include "package/Identities.h"
#include "package/Members.h"

namespace ambrel::package::test {
namespace {

#ifdef AMBREL_SYSKIND_win64
// Tests the built module from the outside, comparing what it holds with fixed expected values. The
// first tests read the export directory in memory and call the entry points directly.
// TypeLibFixture then loads the type library from the module's path without registering it, and
// its tests walk the type descriptions, turning them into text and GUIDs through Name, RefType and
// Spell. The last tests read raw resource bytes and the version block. Attributes and function
// descriptions belong to the loader: values needed later are copied out, and each pointer goes
// back to the object that supplied it.
constexpr SYSKIND kExpectedSysKind = SYS_WIN64;
#else
constexpr SYSKIND kExpectedSysKind = SYS_WIN32;
#endif

// The names in the module's export directory, read from the loaded image.
std::set<std::string> ExportNames(HMODULE module) {
    // A module handle is the address at which the image is mapped, so every relative address in
    // its headers becomes a pointer by adding base.
    auto* base = reinterpret_cast<const BYTE*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // IMAGE_NT_HEADERS has the bitness of this test program, which matches because the module is
    // loaded into the same process.
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::set<std::string> names;
    // A module that exports nothing has no directory, and the result is an empty set.
    if (!dir.VirtualAddress) return names;
    auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    // An array of relative addresses, one for each name, so a name takes two steps: read the
    // entry, then add base to it.
    auto* nameRvas = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        names.insert(reinterpret_cast<const char*>(base + nameRvas[i]));
    // An export without a name adds a function but no name, so four names beside five functions
    // would fail here although the set of names looks right.
    EXPECT_EQ(exports->NumberOfFunctions, exports->NumberOfNames) << "exports by ordinal only";
    return names;
}

TEST(Module, ExportsExactlyTheFourServerEntryPoints) {
    // Stops the test before ExportNames would follow a null handle.
    ASSERT_TRUE(Module());
    EXPECT_EQ(ExportNames(Module()),
              (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                     "DllUnregisterServer"}));
}

TEST(Module, ClassFactoryIsHandedOutForAmbrelBoxOnly) {
    ComApartment com;
    using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    auto get = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(Module(), "DllGetClassObject")));
    ASSERT_TRUE(get);
    // The library's and interfaces' identities, and a class of the system, are no class here.
    for (const GUID* other : {&kLibId, &kIidAmbrelBox, &kDiidAmbrelBoxEvents, &CLSID_StdFont}) {
        // Starts as a non-null value, so finding null afterwards proves that the failed call
        // cleared the pointer.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(get(*other, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(out, nullptr);
    }

    // The checks below read a module-wide state, so nothing may be alive at the start. What keeps
    // the module then goes: factory, factory and lock, lock alone, lock and a new factory, factory
    // alone, nothing.
    ASSERT_EQ(CallExport("DllCanUnloadNow"), S_OK);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(get(kClsidAmbrelBox, IID_IClassFactory, OutVoid(factory)), S_OK);
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE) << "a held factory keeps the module";
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    ComPtr<IUnknown> aggregated;
    // The factory stands in as the outer object; a non-null outer is all it takes for the request
    // to count as aggregation.
    EXPECT_EQ(factory->CreateInstance(factory.Get(), IID_IUnknown, OutVoid(aggregated)),
              CLASS_E_NOAGGREGATION);
    // Leaves the lock as the one thing holding the module, so the next check tests the lock by
    // itself.
    factory.Reset();
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE) << "a lock keeps the module";
    // The lock belongs to the module and not to the factory that took it, so a second factory can
    // undo it.
    ASSERT_EQ(get(kClsidAmbrelBox, IID_IClassFactory, OutVoid(factory)), S_OK);
    factory->LockServer(FALSE);
    factory.Reset();
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK);
}

// ---- the type library ------------------------------------------------------------------

struct TypeLibFixture : ::testing::Test {
    // Declared before lib, so it is destroyed after it: the library is released while COM is still
    // initialised.
    ComApartment com;
    ComPtr<ITypeLib> lib;
    void SetUp() override {
        // REGKIND_NONE loads the library without writing to the registry, so the test leaves the
        // machine's registration as it was.
        ASSERT_EQ(LoadTypeLibEx(ModulePath().c_str(), REGKIND_NONE, lib.Out()), S_OK);
    }
    ComPtr<ITypeInfo> Type(UINT index) {
        ComPtr<ITypeInfo> info;
        // A failure here is recorded but does not stop the test, so the pointer returned may be
        // null.
        EXPECT_EQ(lib->GetTypeInfo(index, info.Out()), S_OK);
        return info;
    }
};

// With the default id it names the type itself, otherwise one member. It also checks on each use
// that there is no help string and no help file, so every type and member named by a test is
// covered.
std::wstring Name(ITypeInfo* info, MEMBERID id = MEMBERID_NIL) {
    Bstr name, doc;
    DWORD context = 0;
    Bstr helpFile;
    info->GetDocumentation(id, name.Out(), doc.Out(), &context, helpFile.Out());
    EXPECT_EQ(doc.Get(), nullptr) << "no help string on " << testing::PrintToString(name.Str());
    EXPECT_EQ(helpFile.Get(), nullptr);
    return name.Str();
}

TEST_F(TypeLibFixture, LibraryAttributesAreExact) {
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, kLibId);
    EXPECT_EQ(attr->wMajorVerNum, 2);
    EXPECT_EQ(attr->wMinorVerNum, 0);
    EXPECT_EQ(attr->lcid, 0u);
    EXPECT_EQ(attr->syskind, kExpectedSysKind);
    // The loader adds "has a disk image" to what the file holds.
    EXPECT_EQ(attr->wLibFlags & ~LIBFLAG_FHASDISKIMAGE, LIBFLAG_FCONTROL);
    // attr is invalid from here on, so all reads of it come first.
    lib->ReleaseTLibAttr(attr);

    Bstr name, doc, helpFile;
    // Starts at 1 so that the 0 expected below must have been written by the call.
    DWORD context = 1;
    // Index -1 asks for the library's own documentation instead of that of one of its types.
    ASSERT_EQ(lib->GetDocumentation(-1, name.Out(), doc.Out(), &context, helpFile.Out()), S_OK);
    EXPECT_EQ(name.Str(), L"Ambrel");
    EXPECT_EQ(doc.Str(), L"Ambrel");
    EXPECT_EQ(helpFile.Get(), nullptr);
    EXPECT_EQ(context, 0u);
}

// A dual interface is listed by its dispatch half; its vtable half carries the flags.
ComPtr<ITypeInfo> VtableHalf(ITypeInfo* dual) {
    HREFTYPE ref = 0;
    ComPtr<ITypeInfo> half;
    // Index -1 is the loader's way to ask for the other half of a dual interface. If there is
    // none, the result stays null and the callers check for it.
    if (SUCCEEDED(dual->GetRefTypeOfImplType(-1, &ref))) dual->GetRefTypeInfo(ref, half.Out());
    return half;
}

TEST_F(TypeLibFixture, ThreeTypesInOrderWithTheirKindsFlagsAndVersions) {
    struct Expected {
        const wchar_t* name;
        TYPEKIND kind;
        WORD flags;
        const GUID* guid;
    };
    // In the order of the library's type indexes. The first row describes the vtable half, which
    // the loop has to fetch before it can compare.
    const Expected expected[] = {
        {L"_AmbrelBox", TKIND_INTERFACE,
         TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION |
             TYPEFLAG_FDISPATCHABLE,
         &kIidAmbrelBox},
        {L"AmbrelBox", TKIND_COCLASS, TYPEFLAG_FCONTROL, &kClsidAmbrelBox},
        {L"__AmbrelBox", TKIND_DISPATCH,
         TYPEFLAG_FHIDDEN | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FDISPATCHABLE,
         &kDiidAmbrelBoxEvents},
    };
    ASSERT_EQ(lib->GetTypeInfoCount(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ComPtr<ITypeInfo> info = Type(i);
        ASSERT_TRUE(info);
        EXPECT_EQ(Name(info.Get()), expected[i].name);
        if (i == 0) {
            TYPEATTR* dispatchView = nullptr;
            ASSERT_EQ(info->GetTypeAttr(&dispatchView), S_OK);
            EXPECT_EQ(dispatchView->typekind, TKIND_DISPATCH);
            EXPECT_TRUE(dispatchView->wTypeFlags & TYPEFLAG_FDUAL);
            // Goes back to the dispatch view before info is replaced; afterwards the object that
            // owns it may be gone.
            info->ReleaseTypeAttr(dispatchView);
            info = VtableHalf(info.Get());
            ASSERT_TRUE(info);
        }
        TYPEATTR* attr = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
        EXPECT_EQ(attr->typekind, expected[i].kind);
        EXPECT_EQ(attr->wTypeFlags, expected[i].flags);
        EXPECT_EQ(attr->guid, *expected[i].guid);
        // The types carry version 1.0 while the library itself is 2.0; the two are numbered
        // separately.
        EXPECT_EQ(attr->wMajorVerNum, 1);
        EXPECT_EQ(attr->wMinorVerNum, 0);
        EXPECT_EQ(attr->lcid, 0u);
        info->ReleaseTypeAttr(attr);
    }
}

// The referenced type's name and the name of the library that holds it.
std::pair<std::wstring, GUID> RefType(ITypeInfo* info, HREFTYPE ref) {
    ComPtr<ITypeInfo> target;
    EXPECT_EQ(info->GetRefTypeInfo(ref, target.Out()), S_OK);
    // An unresolved reference gives an empty name and a zero GUID, which fails the caller's
    // comparison instead of crashing.
    if (!target) return {};
    ComPtr<ITypeLib> container;
    UINT index = 0;
    target->GetContainingTypeLib(container.Out(), &index);
    TLIBATTR* attr = nullptr;
    container->GetLibAttr(&attr);
    // Copied by value, because the next line gives the attributes back.
    GUID lib = attr->guid;
    container->ReleaseTLibAttr(attr);
    Bstr name;
    target->GetDocumentation(MEMBERID_NIL, name.Out(), nullptr, nullptr, nullptr);
    return {name.Str(), lib};
}

TEST_F(TypeLibFixture, CoclassImplementsTheDualInterfaceAndTheEventSource) {
    ComPtr<ITypeInfo> co = Type(1);
    const struct {
        const wchar_t* name;
        INT flags;
    } expected[] = {{L"_AmbrelBox", IMPLTYPEFLAG_FDEFAULT},
                    {L"__AmbrelBox", IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
    for (UINT i = 0; i < 2; ++i) {
        HREFTYPE ref = 0;
        ASSERT_EQ(co->GetRefTypeOfImplType(i, &ref), S_OK);
        EXPECT_EQ(RefType(co.Get(), ref).first, expected[i].name);
        INT flags = 0;
        ASSERT_EQ(co->GetImplTypeFlags(i, &flags), S_OK);
        EXPECT_EQ(flags, expected[i].flags);
    }
    HREFTYPE none = 0;
    // Asking for a third entry has to fail, which proves that the coclass lists exactly two
    // interfaces.
    EXPECT_NE(co->GetRefTypeOfImplType(2, &none), S_OK);
}

// A TYPEDESC spelled as text: "long*", "Font**", "OLE_COLOR*", "VARIANT*"...
std::wstring Spell(ITypeInfo* info, const TYPEDESC& t) {
    // Works from the outside in, adding one star for each pointer level. For Font** it passes two
    // VT_PTR levels, reaches the user type Font, then appends a star on each way back.
    switch (t.vt) {
    case VT_PTR: return Spell(info, *t.lptdesc) + L"*";
    case VT_USERDEFINED: {
        // The reference handle has meaning only for the type description it was read from, so info
        // is passed down through the recursion.
        auto [name, lib] = RefType(info, t.hreftype);
        EXPECT_EQ(lib, IID_StdOle) << "user type from stdole";
        return name;
    }
    case VT_I4: return L"long";
    case VT_BOOL: return L"VARIANT_BOOL";
    case VT_VARIANT: return L"VARIANT";
    case VT_BSTR: return L"BSTR";
    case VT_HRESULT: return L"HRESULT";
    case VT_VOID: return L"void";
    // An unlisted type still yields readable text, such as vt19 for VT_UI4, so a mismatch shows
    // what was found.
    default: return L"vt" + std::to_wstring(t.vt);
    }
}

TEST_F(TypeLibFixture, DualInterfaceHasTheFifteenMembersInSlotOrder) {
    ComPtr<ITypeInfo> itf = VtableHalf(Type(0).Get());
    ASSERT_TRUE(itf);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(itf->GetTypeAttr(&attr), S_OK);
    // Copied out because attr is released two lines below, while the loop still needs the count.
    const WORD funcs = attr->cFuncs;
    const WORD vtable = attr->cbSizeVft;
    itf->ReleaseTypeAttr(attr);
    ASSERT_EQ(funcs, 15);
    // Seven slots come from the bases, three of IUnknown and four of IDispatch, and fifteen are
    // the interface's own. That makes 22 pointers: 176 bytes in a 64-bit build, 88 in a 32-bit
    // one.
    EXPECT_EQ(vtable, (7 + 15) * sizeof(void*));

    // For an interface, implemented type 0 is its base.
    HREFTYPE base = 0;
    ASSERT_EQ(itf->GetRefTypeOfImplType(0, &base), S_OK);
    EXPECT_EQ(RefType(itf.Get(), base), (std::pair<std::wstring, GUID>{L"IDispatch", IID_StdOle}));

    // One row for each vtable slot, so moving a row means the binary layout has changed. The two
    // accessors of a property share a DISPID and differ in their kind. A null arg marks a method
    // without parameters.
    const struct {
        const wchar_t* name;
        INVOKEKIND kind;
        DISPID id;
        const wchar_t* arg;
        USHORT flags;
    } expected[] = {
        {L"Font", INVOKE_PROPERTYGET, 0x68030003, L"Font**", PARAMFLAG_FOUT | PARAMFLAG_FRETVAL},
        {L"Font", INVOKE_PROPERTYPUTREF, 0x68030003, L"Font**", PARAMFLAG_FIN | PARAMFLAG_FOUT},
        {L"LockDisplay", INVOKE_PROPERTYGET, 0x68030002, L"VARIANT_BOOL*",
         PARAMFLAG_FOUT | PARAMFLAG_FRETVAL},
        {L"LockDisplay", INVOKE_PROPERTYPUTREF, 0x68030002, L"VARIANT*",
         PARAMFLAG_FIN | PARAMFLAG_FOUT},
        {L"ForeColor", INVOKE_PROPERTYGET, -513, L"OLE_COLOR*", PARAMFLAG_FOUT | PARAMFLAG_FRETVAL},
        {L"ForeColor", INVOKE_PROPERTYPUT, -513, L"OLE_COLOR*", PARAMFLAG_FIN | PARAMFLAG_FOUT},
        {L"BackColor", INVOKE_PROPERTYGET, -501, L"OLE_COLOR*", PARAMFLAG_FOUT | PARAMFLAG_FRETVAL},
        {L"BackColor", INVOKE_PROPERTYPUT, -501, L"OLE_COLOR*", PARAMFLAG_FIN | PARAMFLAG_FOUT},
        {L"NumLines", INVOKE_PROPERTYGET, 0x68030001, L"long*", PARAMFLAG_FOUT | PARAMFLAG_FRETVAL},
        {L"NumLines", INVOKE_PROPERTYPUT, 0x68030001, L"long*", PARAMFLAG_FIN | PARAMFLAG_FOUT},
        {L"MaxMargin", INVOKE_PROPERTYGET, 0x68030000, L"long*", PARAMFLAG_FOUT | PARAMFLAG_FRETVAL},
        {L"MaxMargin", INVOKE_PROPERTYPUT, 0x68030000, L"long*", PARAMFLAG_FIN | PARAMFLAG_FOUT},
        {L"Refresh", INVOKE_FUNC, 0x60030004, nullptr, 0},
        {L"Clear", INVOKE_FUNC, 0x60030005, nullptr, 0},
        {L"AddLine", INVOKE_FUNC, 0x60030006, L"BSTR*", PARAMFLAG_FIN | PARAMFLAG_FOUT},
    };
    for (UINT i = 0; i < funcs; ++i) {
        SCOPED_TRACE(i);
        FUNCDESC* fd = nullptr;
        ASSERT_EQ(itf->GetFuncDesc(i, &fd), S_OK);
        EXPECT_EQ(Name(itf.Get(), fd->memid), expected[i].name);
        EXPECT_EQ(fd->memid, expected[i].id);
        EXPECT_EQ(fd->invkind, expected[i].kind);
        EXPECT_EQ(fd->funckind, FUNC_PUREVIRTUAL);
        EXPECT_EQ(fd->callconv, CC_STDCALL);
        EXPECT_EQ(fd->wFuncFlags, 0);
        // The offset in bytes from the start of the table. With 8-byte pointers the first member
        // is at 7 * 8 = 56 and the last at 21 * 8 = 168, so the table ends at the 176 checked
        // above.
        EXPECT_EQ(fd->oVft, static_cast<SHORT>((7 + i) * sizeof(void*)));
        EXPECT_EQ(Spell(itf.Get(), fd->elemdescFunc.tdesc), L"HRESULT");
        ASSERT_EQ(fd->cParams, expected[i].arg ? 1 : 0);
        EXPECT_EQ(fd->cParamsOpt, 0);
        // Refresh and Clear have no parameter array to look into.
        if (expected[i].arg) {
            EXPECT_EQ(Spell(itf.Get(), fd->lprgelemdescParam[0].tdesc), expected[i].arg);
            EXPECT_EQ(fd->lprgelemdescParam[0].paramdesc.wParamFlags, expected[i].flags);
        }
        itf->ReleaseFuncDesc(fd);
    }
}

TEST_F(TypeLibFixture, EventInterfaceHasStringSelectedOnly) {
    ComPtr<ITypeInfo> ev = Type(2);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(ev->GetTypeAttr(&attr), S_OK);
    const WORD funcs = attr->cFuncs;
    ev->ReleaseTypeAttr(attr);
    // The loader lists a dispinterface with IDispatch's own seven methods first.
    const std::set<std::wstring> inherited = {L"QueryInterface", L"AddRef", L"Release",
                                              L"GetTypeInfoCount", L"GetTypeInfo",
                                              L"GetIDsOfNames", L"Invoke"};
    int own = 0;
    for (UINT i = 0; i < funcs; ++i) {
        FUNCDESC* fd = nullptr;
        ASSERT_EQ(ev->GetFuncDesc(i, &fd), S_OK);
        // Room for the method's name and one parameter name. GetNames gives the caller ownership
        // of the strings, so they are copied and then freed below.
        BSTR raw[2] = {};
        UINT got = 0;
        ASSERT_EQ(ev->GetNames(fd->memid, raw, 2, &got), S_OK);
        const std::wstring name = raw[0];
        // got is 1 for a method without named parameters, and raw[1] is then null and must not be
        // turned into a string.
        const std::wstring arg = got > 1 ? raw[1] : L"";
        for (UINT n = 0; n < got; ++n) SysFreeString(raw[n]);
        if (inherited.count(name)) {
            // The continue skips the release at the end of the loop, so the description is given
            // back here.
            ev->ReleaseFuncDesc(fd);
            continue;
        }
        ++own;
        EXPECT_EQ(name, L"StringSelected");
        EXPECT_EQ(arg, L"Text");
        EXPECT_EQ(fd->memid, 1);
        EXPECT_EQ(fd->funckind, FUNC_DISPATCH);
        EXPECT_EQ(fd->invkind, INVOKE_FUNC);
        EXPECT_EQ(fd->wFuncFlags, 0);
        EXPECT_EQ(Spell(ev.Get(), fd->elemdescFunc.tdesc), L"void");
        EXPECT_EQ(fd->cParams, 1);
        // The count check above does not stop the test, so this guards the access to the first
        // parameter.
        if (fd->cParams == 1) {
            EXPECT_EQ(Spell(ev.Get(), fd->lprgelemdescParam[0].tdesc), L"BSTR*");
            EXPECT_EQ(fd->lprgelemdescParam[0].paramdesc.wParamFlags,
                      PARAMFLAG_FIN | PARAMFLAG_FOUT);
        }
        ev->ReleaseFuncDesc(fd);
    }
    // Without this the loop would also pass on an interface that has no event at all.
    EXPECT_EQ(own, 1);
}

// ---- resources -------------------------------------------------------------------------

std::vector<BYTE> Resource(const wchar_t* type, const wchar_t* name, WORD language) {
    // Asks for one exact language, so a resource stored under a different one than expected is
    // noticed.
    HRSRC r = FindResourceExW(Module(), type, name, language);
    // A missing resource becomes an empty vector, which callers detect through its size.
    if (!r) return {};
    // The pointer leads into the mapped module and needs no freeing; the bytes are copied so they
    // can be used freely.
    auto* data = static_cast<const BYTE*>(LockResource(LoadResource(Module(), r)));
    return {data, data + SizeofResource(Module(), r)};
}

constexpr WORD kNeutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);

TEST_F(TypeLibFixture, InterfaceResourcesHoldTheLibrarysIdentities) {
    const struct {
        const wchar_t* type;
        UINT typeIndex;
    } cases[] = {{L"_IID_AMBRELBOX", 0}, {L"_SRCIID_AMBRELBOX", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.type)));
        const std::vector<BYTE> bytes = Resource(c.type, MAKEINTRESOURCEW(1), kNeutral);
        // Four bytes of length and the sixteen of a GUID.
        ASSERT_EQ(bytes.size(), 20u);
        // The length is stored low byte first: 10 00 00 00 in hexadecimal reads as 16, the size of
        // the GUID that follows.
        EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, 16);
        GUID held;
        // Copied instead of cast, since nothing promises that the bytes are aligned for a GUID.
        memcpy(&held, bytes.data() + 4, sizeof held);
        TYPEATTR* attr = nullptr;
        ComPtr<ITypeInfo> info = Type(c.typeIndex);
        // Index 0 gives the dispatch view of the dual interface. VtableHalf is not needed here,
        // because both halves have the same IID.
        ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
        EXPECT_EQ(held, attr->guid);
        info->ReleaseTypeAttr(attr);
    }
    EXPECT_FALSE(Resource(L"TYPELIB", MAKEINTRESOURCEW(1), kNeutral).empty());
}

TEST(Module, ToolboxBitmapIs16By15At24BitsInFourGreys) {
    const std::vector<BYTE> bytes = Resource(RT_BITMAP, MAKEINTRESOURCEW(kToolboxBitmap), kNeutral);
    // A bitmap resource starts at its info header, 40 bytes, with no file header before it. A row
    // is 16 * 3 = 48 bytes, already a multiple of four and so without padding, and 15 rows make
    // 720.
    ASSERT_EQ(bytes.size(), 40u + 720u);
    BITMAPINFOHEADER info;
    memcpy(&info, bytes.data(), sizeof info);
    EXPECT_EQ(info.biSize, 40u);
    EXPECT_EQ(info.biWidth, 16);
    EXPECT_EQ(info.biHeight, 15);
    EXPECT_EQ(info.biBitCount, 24);
    EXPECT_EQ(info.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(info.biClrUsed, 0u);
    std::set<int> greys;
    // Steps through the pixels three bytes at a time from the end of the header. This works across
    // rows only because they have no padding. The number in the message is a byte offset, not a
    // pixel index.
    for (size_t i = 40; i < bytes.size(); i += 3) {
        EXPECT_TRUE(bytes[i] == bytes[i + 1] && bytes[i] == bytes[i + 2]) << "pixel " << i;
        greys.insert(bytes[i]);
    }
    // Comparing whole sets demands that each of the four greys is used and that no other occurs.
    EXPECT_EQ(greys, (std::set<int>{0x00, 0x80, 0xC0, 0xFF}));

    // The bytes were read by hand above; this checks that the system can make a bitmap of them
    // too.
    HBITMAP loaded = static_cast<HBITMAP>(
        LoadImageW(Module(), MAKEINTRESOURCEW(kToolboxBitmap), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_TRUE(loaded);
    BITMAP bm{};
    GetObjectW(loaded, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 16);
    EXPECT_EQ(bm.bmHeight, 15);
    DeleteObject(loaded);
}

// Each byte becomes one character of the same value. The cast to unsigned char prevents sign
// extension: 0xE9 becomes 0x00E9 and not 0xFFE9.
std::wstring Widen(const char* s) {
    std::wstring w;
    while (*s) w += static_cast<wchar_t>(static_cast<unsigned char>(*s++));
    return w;
}

TEST(Module, VersionBlockCarriesEveryField) {
    EXPECT_FALSE(
        Resource(RT_VERSION, MAKEINTRESOURCEW(1), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US))
            .empty());
    const std::wstring path = ModulePath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    // A size of 0 means the file has no version information, and the later queries would have
    // nothing to read.
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    // The query returns a pointer into block, not a copy, so block must stay alive and unresized
    // while fixed, translation and the strings are read.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
    // The high word is the major number and the low word the minor, so 0x00010000 is 1.0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileFlagsMask, 0u);
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &len));
    // One pair of language and code page, two WORDs; a second translation would make it 8.
    ASSERT_EQ(len, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 0x04B0);

    const struct {
        const wchar_t* key;
        std::wstring value;
    } strings[] = {
        {L"CompanyName", Widen(AMBREL_MAKER_NAME)}, {L"ProductName", L"Ambrel"},
        {L"FileVersion", L"1.00"},                  {L"ProductVersion", L"1.00"},
        {L"InternalName", L"Ambrel"},               {L"OriginalFilename", L"Ambrel.ocx"},
        {L"OLESelfRegister", L""},
    };
    for (const auto& s : strings) {
        wchar_t* value = nullptr;
        // The table's name is the translation pair in hexadecimal, 0409 for US English and 04B0
        // for Unicode, so it has to agree with the two values checked above.
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + s.key;
        ASSERT_TRUE(VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value),
                                   &len))
            << testing::PrintToString(query);
        EXPECT_EQ(std::wstring(value), s.value) << testing::PrintToString(query);
    }
}

}  // namespace
}  // namespace ambrel::package::test
