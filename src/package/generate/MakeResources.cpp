// Build-time generator of the module's binary resources, run under Wine:
//   MakeResources <out-dir> win32|win64
// writes Ambrel.tlb (the type library, laid out by oleaut32's ICreateTypeLib2 so that
// every flag and version is set exactly), IidAmbrelBox.bin and SrcIidAmbrelBox.bin
// (the 20-byte interface resources) and Toolbox.bmp (the 16 x 15 toolbox picture).
// The resource compiler embeds them; nothing here is hand-edited binary.
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "package/Identities.h"
#include "package/Members.h"

using namespace ambrel::package;

namespace {

[[noreturn]] void Fail(const char* what, HRESULT hr) {
    std::fprintf(stderr, "MakeResources: %s failed (0x%08lX)\n", what,
                 static_cast<unsigned long>(hr));
    std::exit(1);
}

void Check(HRESULT hr, const char* what) {
    if (FAILED(hr)) Fail(what, hr);
}

template <typename T>
struct Ref {  // the one owner of a COM reference in this program
    T* p = nullptr;
    ~Ref() {
        if (p) p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
    operator T*() const { return p; }
};

bool WriteFile(const std::string& path, const void* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// Types the library refers to in stdole.
struct StdOle {
    Ref<ITypeInfo> dispatch, font, color;
};

Ref<ITypeInfo> FindStdOleType(ITypeLib* lib, const wchar_t* name) {
    wchar_t buffer[32];
    wcscpy(buffer, name);
    Ref<ITypeInfo> info;
    MEMBERID memId = 0;
    USHORT found = 1;
    Check(lib->FindName(buffer, 0, &info, &memId, &found), "FindName in stdole");
    if (found != 1 || !info) Fail("finding a stdole type", E_FAIL);
    Ref<ITypeInfo> out;
    out.p = info.p;
    info.p = nullptr;
    return out;
}

// The element type of an argument, by value (before the by-reference pointer).
TYPEDESC* ValueType(ArgType type, const StdOle&, HREFTYPE font, HREFTYPE color,
                    std::vector<TYPEDESC*>& owned) {
    auto make = [&owned](VARTYPE vt) {
        auto* d = new TYPEDESC{};
        d->vt = vt;
        owned.push_back(d);
        return d;
    };
    switch (type) {
    case ArgType::Font: {  // Font* : a pointer to the stdole Font dispinterface
        TYPEDESC* target = make(VT_USERDEFINED);
        target->hreftype = font;
        TYPEDESC* ptr = make(VT_PTR);
        ptr->lptdesc = target;
        return ptr;
    }
    case ArgType::Color: {
        TYPEDESC* d = make(VT_USERDEFINED);
        d->hreftype = color;
        return d;
    }
    case ArgType::Bool: return make(VT_BOOL);
    case ArgType::Variant: return make(VT_VARIANT);
    case ArgType::Long: return make(VT_I4);
    case ArgType::String: return make(VT_BSTR);
    case ArgType::None: break;
    }
    return nullptr;
}

TYPEDESC PointerTo(TYPEDESC* target) {
    TYPEDESC d{};
    d.vt = VT_PTR;
    d.lptdesc = target;
    return d;
}

// Adds member `index` (a get, a put or a method) to an interface or dispinterface.
void AddMember(ICreateTypeInfo* info, UINT index, const Member& m, FUNCKIND funcKind,
               SHORT vtableOffset, const StdOle& stdole, HREFTYPE font, HREFTYPE color) {
    std::vector<TYPEDESC*> owned;
    ELEMDESC param{};
    FUNCDESC fd{};
    fd.memid = m.dispId;
    fd.funckind = funcKind;
    fd.invkind = m.kind;
    fd.callconv = CC_STDCALL;
    fd.oVft = vtableOffset;
    fd.elemdescFunc.tdesc.vt = funcKind == FUNC_DISPATCH ? VT_VOID : VT_HRESULT;
    if (m.type != ArgType::None) {
        param.tdesc = PointerTo(ValueType(m.type, stdole, font, color, owned));
        param.paramdesc.wParamFlags = m.kind == INVOKE_PROPERTYGET
                                          ? PARAMFLAG_FOUT | PARAMFLAG_FRETVAL
                                          : PARAMFLAG_FIN | PARAMFLAG_FOUT;
        fd.cParams = 1;
        fd.lprgelemdescParam = &param;
    }
    Check(info->AddFuncDesc(index, &fd), "AddFuncDesc");
    for (TYPEDESC* d : owned) delete d;

    // A get's result and a put's value are unnamed in a type library (oleaut32 refuses a
    // name for them); a method's argument carries its name.
    const bool named = m.argName && m.kind == INVOKE_FUNC;
    std::wstring name = m.name;
    std::wstring argName = named ? m.argName : L"";
    LPOLESTR names[2] = {name.data(), argName.data()};
    Check(info->SetFuncAndParamNames(index, names, named ? 2 : 1), "SetFuncAndParamNames");
}

Ref<ITypeInfo> AsTypeInfo(ICreateTypeInfo* info) {
    Ref<ITypeInfo> out;
    Check(info->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(&out)), "QI ITypeInfo");
    return out;
}

void WriteTypeLib(const std::wstring& path, SYSKIND sysKind) {
    Ref<ICreateTypeLib2> lib;
    Check(CreateTypeLib2(sysKind, path.c_str(), &lib), "CreateTypeLib2");
    wchar_t libName[] = L"Ambrel";
    Check(lib->SetName(libName), "SetName");
    Check(lib->SetGuid(kLibId), "SetGuid");
    Check(lib->SetLcid(0), "SetLcid");
    Check(lib->SetVersion(kLibMajor, kLibMinor), "SetVersion");
    Check(lib->SetDocString(libName), "SetDocString");
    Check(lib->SetLibFlags(LIBFLAG_FCONTROL), "SetLibFlags");

    Ref<ITypeLib> stdoleLib;
    Check(LoadRegTypeLib(IID_StdOle, 2, 0, 0, &stdoleLib), "LoadRegTypeLib(stdole)");
    StdOle stdole;
    Check(stdoleLib->GetTypeInfoOfGuid(IID_IDispatch, &stdole.dispatch), "stdole IDispatch");
    stdole.font = FindStdOleType(stdoleLib, L"Font");
    stdole.color = FindStdOleType(stdoleLib, L"OLE_COLOR");

    // The three types are created first, in their order in the library, so that each can
    // refer to the others.
    wchar_t itfName[] = L"_AmbrelBox", coName[] = L"AmbrelBox", evName[] = L"__AmbrelBox";
    Ref<ICreateTypeInfo> itf, co, ev;
    Check(lib->CreateTypeInfo(itfName, TKIND_INTERFACE, &itf), "CreateTypeInfo(_AmbrelBox)");
    Check(lib->CreateTypeInfo(coName, TKIND_COCLASS, &co), "CreateTypeInfo(AmbrelBox)");
    Check(lib->CreateTypeInfo(evName, TKIND_DISPATCH, &ev), "CreateTypeInfo(__AmbrelBox)");

    const SHORT pointer = sysKind == SYS_WIN64 ? 8 : 4;

    // _AmbrelBox: dual, derived from IDispatch (seven slots), then the fifteen members.
    Check(itf->SetGuid(kIidAmbrelBox), "itf SetGuid");
    Check(itf->SetTypeFlags(TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE |
                            TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE),
          "itf SetTypeFlags");
    Check(itf->SetVersion(1, 0), "itf SetVersion");
    HREFTYPE hDispatch = 0, hFont = 0, hColor = 0;
    Check(itf->AddRefTypeInfo(stdole.dispatch, &hDispatch), "itf AddRefTypeInfo(IDispatch)");
    Check(itf->AddRefTypeInfo(stdole.font, &hFont), "AddRefTypeInfo(Font)");
    Check(itf->AddRefTypeInfo(stdole.color, &hColor), "AddRefTypeInfo(OLE_COLOR)");
    Check(itf->AddImplType(0, hDispatch), "itf AddImplType");
    for (UINT i = 0; i < kMembers.size(); ++i)
        AddMember(itf, i, kMembers[i], FUNC_PUREVIRTUAL, static_cast<SHORT>((7 + i) * pointer),
                  stdole, hFont, hColor);
    Check(itf->LayOut(), "itf LayOut");

    // __AmbrelBox: the event source.
    Check(ev->SetGuid(kDiidAmbrelBoxEvents), "ev SetGuid");
    Check(ev->SetTypeFlags(TYPEFLAG_FHIDDEN | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FDISPATCHABLE),
          "ev SetTypeFlags");
    Check(ev->SetVersion(1, 0), "ev SetVersion");
    HREFTYPE hEvDispatch = 0;
    Check(ev->AddRefTypeInfo(stdole.dispatch, &hEvDispatch), "ev AddRefTypeInfo(IDispatch)");
    Check(ev->AddImplType(0, hEvDispatch), "ev AddImplType");
    AddMember(ev, 0, kStringSelected, FUNC_DISPATCH, 0, stdole, hFont, hColor);
    Check(ev->LayOut(), "ev LayOut");

    // AmbrelBox: a control, not creatable by name from the library.
    Check(co->SetGuid(kClsidAmbrelBox), "co SetGuid");
    Check(co->SetTypeFlags(TYPEFLAG_FCONTROL), "co SetTypeFlags");
    Check(co->SetVersion(1, 0), "co SetVersion");
    HREFTYPE hItf = 0, hEv = 0;
    Check(co->AddRefTypeInfo(AsTypeInfo(itf), &hItf), "co AddRefTypeInfo(_AmbrelBox)");
    Check(co->AddRefTypeInfo(AsTypeInfo(ev), &hEv), "co AddRefTypeInfo(__AmbrelBox)");
    Check(co->AddImplType(0, hItf), "co AddImplType(0)");
    Check(co->SetImplTypeFlags(0, IMPLTYPEFLAG_FDEFAULT), "co SetImplTypeFlags(0)");
    Check(co->AddImplType(1, hEv), "co AddImplType(1)");
    Check(co->SetImplTypeFlags(1, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE),
          "co SetImplTypeFlags(1)");
    Check(co->LayOut(), "co LayOut");
    // LayOut marks a coclass whose default interface is dispatchable as dispatchable
    // itself; the library lists the control flag alone.
    Check(co->SetTypeFlags(TYPEFLAG_FCONTROL), "co SetTypeFlags after LayOut");

    Check(lib->SaveAllChanges(), "SaveAllChanges");
}

// "_IID_..." resources: a 32-bit little-endian length (16) and the GUID's binary form.
bool WriteIidResource(const std::string& path, const GUID& id) {
    unsigned char bytes[20];
    const uint32_t length = sizeof(GUID);
    std::memcpy(bytes, &length, 4);  // x86 and x64 are little-endian
    std::memcpy(bytes + 4, &id, sizeof(GUID));
    return WriteFile(path, bytes, sizeof bytes);
}

// The toolbox picture, top row first: a white text area with short lines beside a
// vertical scroll bar (arrows and thumb), in white, two greys and black.
constexpr int kBmpWidth = 16, kBmpHeight = 15;
constexpr const char* kToolboxPixels[kBmpHeight] = {
    "KKKKKKKKKKKKKKKK",
    "KWWWWWWWWWWLLLLK",
    "KWKKKKKKWWWLKKLK",
    "KWWWWWWWWWWLLLLK",
    "KWKKKKWWWWWDDDDK",
    "KWWWWWWWWWWLLLLK",
    "KWKKKKKKKWWLDDLK",
    "KWWWWWWWWWWLDDLK",
    "KWDDDDDWWWWLLLLK",
    "KWWWWWWWWWWLLLLK",
    "KWKKKKKWWWWDDDDK",
    "KWWWWWWWWWWLLLLK",
    "KWKKKKKKKKWLKKLK",
    "KWWWWWWWWWWLLLLK",
    "KKKKKKKKKKKKKKKK",
};

unsigned char Grey(char c) {
    switch (c) {
    case 'W': return 0xFF;
    case 'L': return 0xC0;
    case 'D': return 0x80;
    default: return 0x00;
    }
}

bool WriteToolboxBitmap(const std::string& path) {
    constexpr DWORD rowBytes = kBmpWidth * 3;  // 48: already a multiple of 4
    constexpr DWORD pixelBytes = rowBytes * kBmpHeight;
    static_assert(pixelBytes == 720);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = kBmpWidth;
    info.biHeight = kBmpHeight;  // bottom-up
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = pixelBytes;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + pixelBytes;

    std::vector<unsigned char> image(file.bfSize);
    std::memcpy(image.data(), &file, sizeof file);
    std::memcpy(image.data() + sizeof file, &info, sizeof info);
    unsigned char* pixels = image.data() + file.bfOffBits;
    for (int row = 0; row < kBmpHeight; ++row) {
        const char* line = kToolboxPixels[kBmpHeight - 1 - row];
        if (std::strlen(line) != kBmpWidth) return false;
        for (int x = 0; x < kBmpWidth; ++x)
            std::memset(pixels + row * rowBytes + x * 3, Grey(line[x]), 3);
    }
    return WriteFile(path, image.data(), image.size());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 || (wcscmp(argv[2], L"win32") != 0 && wcscmp(argv[2], L"win64") != 0)) {
        std::fprintf(stderr, "usage: MakeResources <out-dir> win32|win64\n");
        return 2;
    }
    const std::wstring dirW = argv[1];
    char dirA[MAX_PATH * 2];
    if (!WideCharToMultiByte(CP_ACP, 0, dirW.c_str(), -1, dirA, sizeof dirA, nullptr, nullptr))
        return 2;
    const std::string dir = dirA;
    Check(CoInitialize(nullptr), "CoInitialize");
    WriteTypeLib(dirW + L"\\Ambrel.tlb", wcscmp(argv[2], L"win64") == 0 ? SYS_WIN64 : SYS_WIN32);
    bool ok = WriteIidResource(dir + "\\IidAmbrelBox.bin", kIidAmbrelBox) &&
              WriteIidResource(dir + "\\SrcIidAmbrelBox.bin", kDiidAmbrelBoxEvents) &&
              WriteToolboxBitmap(dir + "\\Toolbox.bmp");
    CoUninitialize();
    if (!ok) std::fprintf(stderr, "MakeResources: writing a resource file failed\n");
    return ok ? 0 : 1;
}
