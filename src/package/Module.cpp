// The four exports, the loader's entry point and the class factory of AmbrelBox.
#include "package/Module.h"

#include <new>

#include "host/win32/Win32Host.h"
#include "host/win32/com/ComObject.h"
#include "host/win32/com/ObjectCount.h"
#include "package/ControlObject.h"
#include "package/Identities.h"
#include "package/Registration.h"

namespace ambrel::package {
namespace {

HINSTANCE gModule = nullptr;
LONG gObjects = 0;
LONG gLocks = 0;

// The class factory of AmbrelBox, one for each DllGetClassObject: a live object of the
// module, so the module is not unloaded under a caller that still holds one.
class ClassFactory final : public win32::ComObject<ClassFactory, win32::Answer<IClassFactory>> {
public:
    ClassFactory() { ObjectCreated(); }
    ~ClassFactory() override { ObjectDestroyed(); }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid,
                                             void** out) noexcept override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return ControlObject::Create(riid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) noexcept override {
        if (lock)
            LockModule();
        else
            UnlockModule();
        return S_OK;
    }
};

}  // namespace

HINSTANCE ModuleInstance() noexcept { return gModule; }

bool ModulePath(wchar_t (&path)[MAX_PATH]) noexcept {
    DWORD n = GetModuleFileNameW(gModule, path, MAX_PATH);
    return n > 0 && n < MAX_PATH;
}

void ObjectCreated() noexcept { InterlockedIncrement(&gObjects); }
void ObjectDestroyed() noexcept { InterlockedDecrement(&gObjects); }
void LockModule() noexcept { InterlockedIncrement(&gLocks); }
void UnlockModule() noexcept { InterlockedDecrement(&gLocks); }
bool ModuleInUse() noexcept { return gObjects > 0 || gLocks > 0; }

}  // namespace ambrel::package

using namespace ambrel::package;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        gModule = instance;
        DisableThreadLibraryCalls(instance);
        // What accessibility clients hold of a display keeps the module loaded.
        ambrel::win32::SetObjectCounter(&ObjectCreated, &ObjectDestroyed);
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
        // Unloaded by FreeLibrary (DllCanUnloadNow said no control is left): the window
        // classes must not outlive the window procedures they point into. At process
        // exit (reserved set) nothing needs undoing.
        ambrel::win32::UnregisterWindowClasses(instance);
    }
    return TRUE;
}

STDAPI DllCanUnloadNow() { return ModuleInUse() ? S_FALSE : S_OK; }

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (clsid != kClsidAmbrelBox) return CLASS_E_CLASSNOTAVAILABLE;
    ClassFactory* factory = new (std::nothrow) ClassFactory();
    if (!factory) return E_OUTOFMEMORY;
    const HRESULT hr = factory->QueryInterface(riid, out);
    factory->Release();
    return hr;
}

STDAPI DllRegisterServer() { return RegisterServer(); }
STDAPI DllUnregisterServer() { return UnregisterServer(); }
