// The module's own state: its instance handle and the counts behind DllCanUnloadNow.
#pragma once
#include <windows.h>
#include <ole2.h>

namespace ambrel::package {

HINSTANCE ModuleInstance() noexcept;
// The full path of Ambrel.ocx as the loader has it.
bool ModulePath(wchar_t (&path)[MAX_PATH]) noexcept;

// Live COM objects of the module (controls, class factories, enumerators, and the
// run time's accessibility objects through win32::SetObjectCounter).
void ObjectCreated() noexcept;
void ObjectDestroyed() noexcept;
// IClassFactory::LockServer.
void LockModule() noexcept;
void UnlockModule() noexcept;
bool ModuleInUse() noexcept;

}  // namespace ambrel::package
