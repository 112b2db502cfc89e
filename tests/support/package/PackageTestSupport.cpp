/*
 * Drives the control's module from a test process: locates it beside the running program, loads
 * it, calls its exports and feeds keys through a form's message loop. Export calls and the
 * header's class factory helper share one cached module handle. The registration command line
 * carries only the path, because the process it starts loads the module for itself.
 */
#include "support/package/PackageTestSupport.h"

#include "package/Identities.h"

namespace ambrel::package::test {

std::wstring ModulePath() {
    wchar_t self[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, n);
    path.erase(path.find_last_of(L"\\/") + 1);
    return path + L"Ambrel.ocx";
}

HMODULE Module() {
    static HMODULE module = LoadLibraryW(ModulePath().c_str());
    return module;
}

const GUID& ControlClsid() { return kClsidAmbrelBox; }

void DialogLoop(HWND form) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (IsDialogMessageW(form, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// IsDialogMessage learns of Shift from the thread's key state, not from the message, so the
// altered state has to last until the loop has drained both messages.
void PressKey(HWND form, UINT vk, bool shift) {
    BYTE saved[256], held[256];
    GetKeyboardState(saved);
    GetKeyboardState(held);
    if (shift) held[VK_SHIFT] = 0x80;
    SetKeyboardState(held);
    const HWND to = GetFocus();
    PostMessageW(to, WM_KEYDOWN, vk, 1);
    PostMessageW(to, WM_KEYUP, vk, 1 | (LPARAM{3} << 30));
    DialogLoop(form);
    SetKeyboardState(saved);
}

DWORD RunProcess(const std::wstring& commandLine) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into its command line, so it gets a copy.
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi))
        return static_cast<DWORD>(-1);
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(pi.hProcess, 120000) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

std::wstring Regsvr32(const wchar_t* options) {
    return std::wstring(L"regsvr32.exe ") + options + L" \"" + ModulePath() + L"\"";
}

HRESULT CallExport(const char* name) {
    using Export = HRESULT(WINAPI*)();
    auto fn = reinterpret_cast<Export>(reinterpret_cast<void*>(GetProcAddress(Module(), name)));
    return fn ? fn() : E_NOINTERFACE;
}

}  // namespace ambrel::package::test
