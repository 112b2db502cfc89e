/*
 * Fills a table of function pointers from the system's UI Automation module once per process, and
 * hands it out only when the functions the callers can't do without are present.
 */
#include "host/win32/accessibility/UiaCore.h"

namespace ambrel::win32 {

namespace {

template <typename Fn>
void Take(HMODULE module, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

UiaCore Load() noexcept {
    UiaCore core;
    // From the system folder by its full path: a module of that name beside the host
    // must not be taken for the system's.
    wchar_t path[MAX_PATH];
    const UINT n = GetSystemDirectoryW(path, MAX_PATH);
    constexpr wchar_t kName[] = L"\\uiautomationcore.dll";
    // n leaves out the terminator while kName's 22 elements include it, so a path of 19 characters
    // needs 19 + 22 = 41. If the buffer is too small, n is the size needed, above MAX_PATH, and
    // fails here too.
    if (n == 0 || n + sizeof kName / sizeof kName[0] > MAX_PATH) return core;
    for (size_t i = 0; i < sizeof kName / sizeof kName[0]; ++i) path[n + i] = kName[i];
    const HMODULE module = LoadLibraryW(path);
    if (!module) return core;
    Take(module, "UiaReturnRawElementProvider", core.ReturnRawElementProvider);
    Take(module, "UiaHostProviderFromHwnd", core.HostProviderFromHwnd);
    Take(module, "UiaClientsAreListening", core.ClientsAreListening);
    Take(module, "UiaRaiseAutomationEvent", core.RaiseAutomationEvent);
    Take(module, "UiaRaiseNotificationEvent", core.RaiseNotificationEvent);
    Take(module, "UiaDisconnectProvider", core.DisconnectProvider);
    return core;
}

}  // namespace

const UiaCore* UiaCore::Get() noexcept {
    static const UiaCore core = Load();
    // The notification and disconnect functions aren't tested, so code using those two must check
    // them for null.
    const bool usable = core.ReturnRawElementProvider && core.HostProviderFromHwnd &&
                        core.ClientsAreListening && core.RaiseAutomationEvent;
    return usable ? &core : nullptr;
}

}  // namespace ambrel::win32
