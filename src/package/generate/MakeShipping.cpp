// Build-time generator of the files a host ships the module with, run under Wine:
//   MakeShipping <out-dir> win32|win64
// writes Ambrel.sxs.manifest (the side-by-side assembly that describes Ambrel.ocx to an
// activation context, so a host can use the control with nothing registered) and
// Ambrel.h (the C/C++ header of the class, its interfaces and the type library's ids).
// Both come from the same tables as the type library and the registration: the ids in
// Identities.h, the members in Members.h, the version from the build.
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "package/Identities.h"
#include "package/Members.h"

#ifndef AMBREL_VERSION_MAJOR
#error "the build passes the project's version (AMBREL_VERSION_MAJOR, _MINOR, _PATCH)"
#endif

using namespace ambrel::package;

namespace {

std::string Narrow(const wchar_t* s) {
    std::string out;
    for (; *s; ++s) out += static_cast<char>(*s);  // every text here is ASCII
    return out;
}

std::string Braced(const GUID& g) {
    wchar_t text[40];
    StringFromGUID2(g, text, 40);
    return Narrow(text);
}

std::string Hex(unsigned long v, int digits) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%0*lX", digits, v);
    return b;
}

// A GUID as the initialiser of a GUID structure.
std::string Initialiser(const GUID& g) {
    std::string s = "{" + Hex(g.Data1, 8) + ", " + Hex(g.Data2, 4) + ", " + Hex(g.Data3, 4) + ", {";
    for (int i = 0; i < 8; ++i) s += (i ? ", " : "") + Hex(g.Data4[i], 2);
    return s + "}}";
}

// __CRT_UUID_DECL's arguments: the GUID's eleven numbers.
std::string Numbers(const GUID& g) {
    std::string s = Hex(g.Data1, 8) + ", " + Hex(g.Data2, 4) + ", " + Hex(g.Data3, 4);
    for (int i = 0; i < 8; ++i) s += ", " + Hex(g.Data4[i], 2);
    return s;
}

// The manifest's names of the OLEMISC bits (the order of the flags' values).
std::string MiscStatusNames(DWORD status) {
    static const struct {
        DWORD bit;
        const char* name;
    } kNames[] = {
        {OLEMISC_RECOMPOSEONRESIZE, "recomposeonresize"},
        {OLEMISC_ONLYICONIC, "onlyiconic"},
        {OLEMISC_INSERTNOTREPLACE, "insertnotreplace"},
        {OLEMISC_STATIC, "static"},
        {OLEMISC_CANTLINKINSIDE, "cantlinkinside"},
        {OLEMISC_CANLINKBYOLE1, "canlinkbyole1"},
        {OLEMISC_ISLINKOBJECT, "islinkobject"},
        {OLEMISC_INSIDEOUT, "insideout"},
        {OLEMISC_ACTIVATEWHENVISIBLE, "activatewhenvisible"},
        {OLEMISC_RENDERINGISDEVICEINDEPENDENT, "renderingisdeviceindependent"},
        {OLEMISC_INVISIBLEATRUNTIME, "invisibleatruntime"},
        {OLEMISC_ALWAYSRUN, "alwaysrun"},
        {OLEMISC_ACTSLIKEBUTTON, "actslikebutton"},
        {OLEMISC_ACTSLIKELABEL, "actslikelabel"},
        {OLEMISC_NOUIACTIVATE, "nouiactivate"},
        {OLEMISC_ALIGNABLE, "alignable"},
        {OLEMISC_SIMPLEFRAME, "simpleframe"},
        {OLEMISC_SETCLIENTSITEFIRST, "setclientsitefirst"},
        {OLEMISC_IMEMODE, "imemode"},
        {OLEMISC_IGNOREACTIVATEWHENVISIBLE, "ignoreactivatewhenvisible"},
        {OLEMISC_WANTSTOMENUMERGE, "wantstomenumerge"},
        {OLEMISC_SUPPORTSMULTILEVELUNDO, "supportsmultilevelundo"},
    };
    std::string out;
    DWORD named = 0;
    for (const auto& n : kNames)
        if (status & n.bit) {
            out += (out.empty() ? "" : ",") + std::string(n.name);
            named |= n.bit;
        }
    if (named != status) {
        std::fprintf(stderr, "MakeShipping: MiscStatus has bits without a manifest name\n");
        std::exit(1);
    }
    return out;
}

std::string Version4() {
    return std::to_string(AMBREL_VERSION_MAJOR) + "." + std::to_string(AMBREL_VERSION_MINOR) +
           "." + std::to_string(AMBREL_VERSION_PATCH) + ".0";
}

std::string LibVersion() { return std::to_string(kLibMajor) + "." + std::to_string(kLibMinor); }

// The type-library marshaler: dual and dispatch interfaces need no proxy module.
constexpr char kTypeLibMarshaler[] = "{00020424-0000-0000-C000-000000000046}";

std::string Manifest(bool win64) {
    const std::string lib = Braced(kLibId);
    std::string m;
    m += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    m += "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n";
    m += "  <assemblyIdentity type=\"win32\" name=\"Ambrel.sxs\" version=\"" + Version4() +
         "\" processorArchitecture=\"" + (win64 ? "amd64" : "x86") + "\"/>\n";
    m += "  <file name=\"Ambrel.ocx\">\n";
    m += "    <comClass clsid=\"" + Braced(kClsidAmbrelBox) + "\" progid=\"" +
         Narrow(kProgId) + "\" threadingModel=\"Apartment\" tlbid=\"" + lib +
         "\" description=\"" + Narrow(kClassName) + "\" miscStatus=\"" +
         MiscStatusNames(kMiscStatus) + "\">\n";
    m += "      <progid>" + Narrow(kProgIdVersioned) + "</progid>\n";
    m += "    </comClass>\n";
    m += "    <typelib tlbid=\"" + lib + "\" version=\"" + LibVersion() +
         "\" helpdir=\"\" flags=\"control\"/>\n";
    m += "  </file>\n";
    const struct {
        const GUID& iid;
        const char* name;
    } interfaces[] = {{kIidAmbrelBox, "_AmbrelBox"}, {kDiidAmbrelBoxEvents, "__AmbrelBox"}};
    for (const auto& i : interfaces)
        m += "  <comInterfaceExternalProxyStub name=\"" + std::string(i.name) + "\" iid=\"" +
             Braced(i.iid) + "\" proxyStubClsid32=\"" + kTypeLibMarshaler + "\" tlbid=\"" + lib +
             "\"/>\n";
    m += "</assembly>\n";
    return m;
}

// The C type of a member's value, as the type library has it.
const char* CType(ArgType t) {
    switch (t) {
    case ArgType::Font: return "IFontDisp*";
    case ArgType::Bool: return "VARIANT_BOOL";
    case ArgType::Variant: return "VARIANT";
    case ArgType::Color: return "OLE_COLOR";
    case ArgType::Long: return "long";
    case ArgType::String: return "BSTR";
    case ArgType::None: break;
    }
    return "";
}

std::string MethodName(const Member& m) {
    const std::string name = Narrow(m.name);
    switch (m.kind) {
    case INVOKE_PROPERTYGET: return "get_" + name;
    case INVOKE_PROPERTYPUT: return "put_" + name;
    case INVOKE_PROPERTYPUTREF: return "putref_" + name;
    default: return name;
    }
}

// "long* nNew": the one argument, always by reference; empty for a method without one.
std::string Argument(const Member& m) {
    if (m.type == ArgType::None) return "";
    return std::string(CType(m.type)) + "* " + (m.argName ? Narrow(m.argName) : "value");
}

// A dispatch id as a typed constant: the standard (negative) ids in decimal, ours in hex.
std::string DispId(DISPID id) {
    return "((DISPID)" + (id < 0 ? std::to_string(id) : Hex(static_cast<unsigned long>(id), 0)) + ")";
}

// The IUnknown and IDispatch slots a dispatch interface's C vtable starts with.
std::string DispatchSlots(const std::string& self) {
    const std::string slot = "    HRESULT (STDMETHODCALLTYPE *";
    const std::string me = ")(" + self + "* This";
    return slot + "QueryInterface" + me + ", REFIID riid, void** ppvObject);\n" +
           "    ULONG (STDMETHODCALLTYPE *AddRef" + me + ");\n" +
           "    ULONG (STDMETHODCALLTYPE *Release" + me + ");\n" +
           slot + "GetTypeInfoCount" + me + ", UINT* pctinfo);\n" +
           slot + "GetTypeInfo" + me + ", UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo);\n" +
           slot + "GetIDsOfNames" + me +
           ", REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId);\n" +
           slot + "Invoke" + me +
           ", DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams, "
           "VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr);\n";
}

std::string Header() {
    std::string h;
    h += "/* Ambrel.h: the AmbrelBox control for C and C++ hosts (MinGW-w64 and MSVC).\n";
    h += " * Generated at build time from the control's member table; do not edit.\n";
    h += " * Version " + Version4() + ", type library " + LibVersion() + ".\n";
    h += " * The ids are defined once per program whatever number of files include this\n";
    h += " * header (selectany); no separate definition file is needed. */\n";
    h += "#ifndef AMBREL_H_INCLUDED\n#define AMBREL_H_INCLUDED\n\n";
    h += "#include <windows.h>\n#include <ole2.h>\n#include <olectl.h>\n\n";
    h += "#define AMBREL_PROGID L\"" + Narrow(kProgId) + "\"\n";
    h += "#define AMBREL_PROGID_VERSIONED L\"" + Narrow(kProgIdVersioned) + "\"\n";
    h += "#define AMBREL_TYPELIB_MAJOR " + std::to_string(kLibMajor) + "\n";
    h += "#define AMBREL_TYPELIB_MINOR " + std::to_string(kLibMinor) + "\n";
    h += "#define AMBREL_MISCSTATUS " + Hex(kMiscStatus, 5) + "\n\n";

    const struct {
        const char* name;
        const GUID& id;
    } ids[] = {{"LIBID_Ambrel", kLibId},
               {"CLSID_AmbrelBox", kClsidAmbrelBox},
               {"IID__AmbrelBox", kIidAmbrelBox},
               {"DIID___AmbrelBox", kDiidAmbrelBoxEvents}};
    // selectany: every file that includes the header may define the ids, the linker
    // keeps one. (In C a const at file scope has external linkage already.)
    h += "#ifdef __cplusplus\n#define AMBREL_SELECTANY_GUID extern \"C\" const GUID DECLSPEC_SELECTANY\n";
    h += "#else\n#define AMBREL_SELECTANY_GUID const GUID DECLSPEC_SELECTANY\n#endif\n";
    for (const auto& i : ids)
        h += "/* " + Braced(i.id) + " */\nAMBREL_SELECTANY_GUID " + i.name + " = " +
             Initialiser(i.id) + ";\n";
    h += "\n/* Dispatch ids of _AmbrelBox's members and of the __AmbrelBox event. */\n";
    std::string lastName;
    for (const Member& m : kMembers) {
        if (Narrow(m.name) == lastName) continue;  // a property's get and put share one id
        lastName = Narrow(m.name);
        h += "#define DISPID_AMBRELBOX_" + lastName + " " + DispId(m.dispId) + "\n";
    }
    h += "/* StringSelected(BSTR* Text): raised to the sinks of DIID___AmbrelBox. */\n";
    h += "#define DISPID_AMBRELBOX_" + Narrow(kStringSelected.name) + " " +
         DispId(kStringSelected.dispId) + "\n\n";

    h += "#ifndef __AmbrelBox_FWD_DEFINED__\n#define __AmbrelBox_FWD_DEFINED__\n";
    h += "typedef interface _AmbrelBox _AmbrelBox;\n";
    h += "typedef interface __AmbrelBox __AmbrelBox;\n#endif\n\n";

    h += "#if defined(__cplusplus) && !defined(CINTERFACE)\n\n";
    h += "/* _AmbrelBox: the dual default interface, members in vtable order. */\n";
    h += "MIDL_INTERFACE(\"" + Braced(kIidAmbrelBox).substr(1, 36) +
         "\")\n_AmbrelBox : public IDispatch\n{\npublic:\n";
    for (const Member& m : kMembers)
        h += "    virtual HRESULT STDMETHODCALLTYPE " + MethodName(m) + "(" + Argument(m) +
             ") = 0;\n";
    h += "};\n\n";
    h += "/* __AmbrelBox: the event dispinterface (dispatch only). */\n";
    h += "MIDL_INTERFACE(\"" + Braced(kDiidAmbrelBoxEvents).substr(1, 36) +
         "\")\n__AmbrelBox : public IDispatch\n{\n};\n\n";
    h += "#ifdef __CRT_UUID_DECL\n";
    h += "__CRT_UUID_DECL(_AmbrelBox, " + Numbers(kIidAmbrelBox) + ")\n";
    h += "__CRT_UUID_DECL(__AmbrelBox, " + Numbers(kDiidAmbrelBoxEvents) + ")\n";
    h += "#endif\n\n";

    h += "#else /* C */\n\n";
    h += "typedef struct _AmbrelBoxVtbl {\n    BEGIN_INTERFACE\n";
    h += DispatchSlots("_AmbrelBox");
    for (const Member& m : kMembers) {
        const std::string arg = Argument(m);
        h += "    HRESULT (STDMETHODCALLTYPE *" + MethodName(m) + ")(_AmbrelBox* This" +
             (arg.empty() ? "" : ", " + arg) + ");\n";
    }
    h += "    END_INTERFACE\n} _AmbrelBoxVtbl;\n\n";
    h += "interface _AmbrelBox {\n    CONST_VTBL struct _AmbrelBoxVtbl* lpVtbl;\n};\n\n";
    h += "#define _AmbrelBox_QueryInterface(This, riid, ppv) "
         "((This)->lpVtbl->QueryInterface(This, riid, ppv))\n";
    h += "#define _AmbrelBox_AddRef(This) ((This)->lpVtbl->AddRef(This))\n";
    h += "#define _AmbrelBox_Release(This) ((This)->lpVtbl->Release(This))\n";
    for (const Member& m : kMembers) {
        const std::string name = MethodName(m);
        if (m.type == ArgType::None)
            h += "#define _AmbrelBox_" + name + "(This) ((This)->lpVtbl->" + name + "(This))\n";
        else
            h += "#define _AmbrelBox_" + name + "(This, a) ((This)->lpVtbl->" + name +
                 "(This, a))\n";
    }
    h += "\ntypedef struct __AmbrelBoxVtbl {\n    BEGIN_INTERFACE\n";
    h += DispatchSlots("__AmbrelBox");
    h += "    END_INTERFACE\n} __AmbrelBoxVtbl;\n\n";
    h += "interface __AmbrelBox {\n    CONST_VTBL struct __AmbrelBoxVtbl* lpVtbl;\n};\n\n";
    h += "#endif /* C */\n\n#endif /* AMBREL_H_INCLUDED */\n";
    return h;
}

bool Write(const std::wstring& path, const std::string& text) {
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 || (wcscmp(argv[2], L"win32") != 0 && wcscmp(argv[2], L"win64") != 0)) {
        std::fprintf(stderr, "usage: MakeShipping <out-dir> win32|win64\n");
        return 2;
    }
    const std::wstring dir = argv[1];
    const bool ok = Write(dir + L"\\Ambrel.sxs.manifest", Manifest(wcscmp(argv[2], L"win64") == 0)) &&
                    Write(dir + L"\\Ambrel.h", Header());
    if (!ok) std::fprintf(stderr, "MakeShipping: writing an output file failed\n");
    return ok ? 0 : 1;
}
