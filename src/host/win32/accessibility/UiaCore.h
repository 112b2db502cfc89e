// The system's UI Automation core (uiautomationcore.dll), loaded at run time: the module
// is missing on some systems, and the import library the cross compiler ships has none
// of its functions. The few functions the display uses are declared here, with the
// identifiers the compiler's headers lack; a system without the module (or without the
// functions every version has) gets nullptr from Get() and keeps Active Accessibility
// alone.
#pragma once
#include <windows.h>
#include <uiautomationcore.h>
#include <uiautomationclient.h>

namespace ambrel::win32 {

// Identifiers of the UI Automation contract that the compiler's headers do not have.
namespace uia {
constexpr LONG kRootObjectId = -25;  // WM_GETOBJECT's object id for a native provider
constexpr int kAppendRuntimeId = 3;  // first element of a fragment's runtime id
constexpr CONTROLTYPEID kListItemControlType = 50007;
constexpr CONTROLTYPEID kListControlType = 50008;
constexpr EVENTID kLiveRegionChangedEvent = 20024;
constexpr LONG kLiveSettingPolite = 1;
constexpr int kNotificationKindItemAdded = 0;
constexpr int kNotificationProcessingImportantMostRecent = 1;
constexpr HRESULT kElementNotAvailable = static_cast<HRESULT>(0x80040201);
constexpr HRESULT kInvalidOperation = static_cast<HRESULT>(0x80131509);
}  // namespace uia

struct UiaCore {
    using ReturnRawElementProviderFn = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
    using HostProviderFromHwndFn = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
    using ClientsAreListeningFn = BOOL(WINAPI*)();
    using RaiseAutomationEventFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, EVENTID);
    // (provider, NotificationKind, NotificationProcessing, displayString, activityId)
    using RaiseNotificationEventFn = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);
    using DisconnectProviderFn = HRESULT(WINAPI*)(IRawElementProviderSimple*);

    ReturnRawElementProviderFn ReturnRawElementProvider = nullptr;
    HostProviderFromHwndFn HostProviderFromHwnd = nullptr;
    ClientsAreListeningFn ClientsAreListening = nullptr;
    RaiseAutomationEventFn RaiseAutomationEvent = nullptr;
    RaiseNotificationEventFn RaiseNotificationEvent = nullptr;  // nullptr before Windows 10 1709
    DisconnectProviderFn DisconnectProvider = nullptr;          // nullptr before Windows 8

    // The process's one copy, loaded at the first call (the module stays loaded for the
    // life of the process: a library must not be freed from DllMain, and clients may
    // hold providers the core keeps until then). nullptr when the module is missing.
    static const UiaCore* Get() noexcept;
};

}  // namespace ambrel::win32
