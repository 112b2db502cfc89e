// A C++ client built against the shipped Ambrel.h alone (no type library import, no
// header of the module's sources): it creates the control registration-free and calls
// every member of _AmbrelBox through the vtable the header declares, checking each
// result. HeaderClientC.c, a second translation unit in C, includes the same header and
// uses the same ids: the program links only if the header's ids are defined once.
// Exit code 0 when every check holds.
#include "Ambrel.h"
#include "../../support/package/Checks.h"

#include <cstdio>
#include <cwchar>

extern "C" int AmbrelCClient(IUnknown* control);

namespace {

using ambrel::test::Check;
using ambrel::test::failures;

void DriveEveryMember(_AmbrelBox* box) {
    // Font: read, change through the font's own dispatch, assign back by reference.
    IFontDisp* font = nullptr;
    Check(box->get_Font(&font) == S_OK && font, "get_Font");
    if (font) {
        IFont* f = nullptr;
        if (SUCCEEDED(font->QueryInterface(IID_IFont, reinterpret_cast<void**>(&f)))) {
            f->put_Bold(TRUE);
            f->Release();
        }
        Check(box->putref_Font(&font) == S_OK, "putref_Font");
        font->Release();
        font = nullptr;
        Check(box->get_Font(&font) == S_OK && font, "get_Font after putref_Font");
        BOOL bold = FALSE;
        IFont* g = nullptr;
        if (font && SUCCEEDED(font->QueryInterface(IID_IFont, reinterpret_cast<void**>(&g)))) {
            g->get_Bold(&bold);
            g->Release();
        }
        Check(bold, "the assigned font is bold");
        if (font) font->Release();
    }

    VARIANT_BOOL locked = VARIANT_TRUE;
    Check(box->get_LockDisplay(&locked) == S_OK && locked == VARIANT_FALSE, "get_LockDisplay");
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = 7;  // any non-zero number is True
    Check(box->putref_LockDisplay(&v) == S_OK, "putref_LockDisplay");
    Check(box->get_LockDisplay(&locked) == S_OK && locked == VARIANT_TRUE, "LockDisplay now True");
    V_VT(&v) = VT_BOOL;
    V_BOOL(&v) = VARIANT_FALSE;
    box->putref_LockDisplay(&v);

    const struct {
        HRESULT (STDMETHODCALLTYPE _AmbrelBox::*get)(OLE_COLOR*);
        HRESULT (STDMETHODCALLTYPE _AmbrelBox::*put)(OLE_COLOR*);
        OLE_COLOR initial, next;
        const char* name;
    } colours[] = {
        {&_AmbrelBox::get_ForeColor, &_AmbrelBox::put_ForeColor, 0x80000012, 0x00FF8040, "ForeColor"},
        {&_AmbrelBox::get_BackColor, &_AmbrelBox::put_BackColor, 0x8000000F, 0x80000005, "BackColor"},
    };
    for (const auto& c : colours) {
        OLE_COLOR colour = 0;
        Check((box->*c.get)(&colour) == S_OK && colour == c.initial, c.name, static_cast<long>(colour));
        OLE_COLOR next = c.next;
        Check((box->*c.put)(&next) == S_OK, c.name);
        Check((box->*c.get)(&colour) == S_OK && colour == c.next, c.name, static_cast<long>(colour));
    }

    const struct {
        HRESULT (STDMETHODCALLTYPE _AmbrelBox::*get)(long*);
        HRESULT (STDMETHODCALLTYPE _AmbrelBox::*put)(long*);
        long initial, set, stored;
        const char* name;
    } numbers[] = {
        {&_AmbrelBox::get_NumLines, &_AmbrelBox::put_NumLines, 20, 0, 1, "NumLines"},
        {&_AmbrelBox::get_MaxMargin, &_AmbrelBox::put_MaxMargin, 15, 40, 40, "MaxMargin"},
    };
    for (const auto& n : numbers) {
        long value = 0;
        Check((box->*n.get)(&value) == S_OK && value == n.initial, n.name, value);
        long set = n.set;
        Check((box->*n.put)(&set) == S_OK, n.name);
        Check((box->*n.get)(&value) == S_OK && value == n.stored, n.name, value);
    }
    long five = 5;
    box->put_NumLines(&five);

    BSTR line = SysAllocString(L"a line through the vtable");
    Check(box->AddLine(&line) == S_OK, "AddLine");
    Check(line && wcscmp(line, L"a line through the vtable") == 0, "AddLine leaves its argument");
    SysFreeString(line);
    Check(box->Refresh() == S_OK, "Refresh");
    Check(box->Clear() == S_OK, "Clear");
}

}  // namespace

int main() {
    CoInitialize(nullptr);
    _AmbrelBox* box = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_AmbrelBox, nullptr, CLSCTX_INPROC_SERVER,
                                  IID__AmbrelBox, reinterpret_cast<void**>(&box));
    Check(hr == S_OK && box, "CoCreateInstance(CLSID_AmbrelBox, IID__AmbrelBox)", hr);
    if (box) {
        DriveEveryMember(box);
        // The header's dispatch ids are the type library's.
        ITypeInfo* info = nullptr;
        Check(box->GetTypeInfo(0, 0, &info) == S_OK && info, "GetTypeInfo");
        if (info) {
            const struct {
                const wchar_t* name;
                DISPID id;
            } ids[] = {{L"Font", DISPID_AMBRELBOX_Font},
                       {L"LockDisplay", DISPID_AMBRELBOX_LockDisplay},
                       {L"ForeColor", DISPID_AMBRELBOX_ForeColor},
                       {L"BackColor", DISPID_AMBRELBOX_BackColor},
                       {L"NumLines", DISPID_AMBRELBOX_NumLines},
                       {L"MaxMargin", DISPID_AMBRELBOX_MaxMargin},
                       {L"Refresh", DISPID_AMBRELBOX_Refresh},
                       {L"Clear", DISPID_AMBRELBOX_Clear},
                       {L"AddLine", DISPID_AMBRELBOX_AddLine}};
            for (const auto& i : ids) {
                wchar_t name[32];
                wcscpy(name, i.name);
                LPOLESTR names[] = {name};
                MEMBERID found = 0;
                Check(info->GetIDsOfNames(names, 1, &found) == S_OK && found == i.id,
                      "a member's dispatch id", found);
            }
            info->Release();
        }
        // Slot numbers: the type library's vtable offset of each function matches the
        // header's order, the first member right after IDispatch's seven slots.
        ITypeLib* lib = nullptr;
        hr = LoadRegTypeLib(LIBID_Ambrel, AMBREL_TYPELIB_MAJOR, AMBREL_TYPELIB_MINOR, 0, &lib);
        Check(hr == S_OK && lib, "the type library", hr);
        ITypeInfo* dual = nullptr;
        ITypeInfo* itf = nullptr;
        if (lib && lib->GetTypeInfoOfGuid(IID__AmbrelBox, &dual) == S_OK) {
            // A dual interface's type info is its dispatch view; -1 gives the vtable view.
            HREFTYPE ref = 0;
            if (dual->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref) == S_OK)
                dual->GetRefTypeInfo(ref, &itf);
            dual->Release();
        }
        Check(itf != nullptr, "the vtable view of _AmbrelBox");
        if (itf) {
            TYPEATTR* attr = nullptr;
            itf->GetTypeAttr(&attr);
            Check(attr && attr->cFuncs == 15, "fifteen members", attr ? attr->cFuncs : -1);
            if (attr) itf->ReleaseTypeAttr(attr);
            FUNCDESC* fd = nullptr;
            if (itf->GetFuncDesc(14, &fd) == S_OK) {
                Check(fd->oVft == 21 * static_cast<SHORT>(sizeof(void*)), "AddLine in slot 21",
                      fd->oVft);
                itf->ReleaseFuncDesc(fd);
            }
            itf->Release();
        }
        if (lib) lib->Release();

        failures += AmbrelCClient(box);
        box->Release();
    }
    CoUninitialize();
    return ambrel::test::ChecksExitCode();
}
