#include "host/win32/accessibility/DisplayAutomation.h"

#include <new>
#include <utility>

#include "host/win32/accessibility/UiaListProvider.h"
#include "host/win32/com/Bstr.h"

namespace ambrel::win32 {

namespace {

// Tells a screen reader that the announcements are all of one kind: each supersedes the
// one before (with NotificationProcessing_ImportantMostRecent).
constexpr char16_t kActivityId[] = u"AmbrelBox.NewLine";

}  // namespace

DisplayAutomation::DisplayAutomation(const TwipScale& scale, HWND window, host::ScrollBar& vPos)
    : scale_(scale), window_(window), core_(UiaCore::Get()), announcer_(window, vPos) {
    ChooseSink();
}

DisplayAutomation::~DisplayAutomation() { Disconnect(); }

void DisplayAutomation::ChooseSink() noexcept {
    AnnouncementSink* sink = testSink_ ? testSink_ : core_ ? this : nullptr;
    announcer_.SetSink(sink);
}

void DisplayAutomation::SetList(host::AccessibleList* list) noexcept {
    if (list == list_) return;
    Disconnect();
    list_ = list;
    announcer_.SetList(list);
}

void DisplayAutomation::SetEnabled(bool on) noexcept {
    Disconnect();
    core_ = on ? UiaCore::Get() : nullptr;
    ChooseSink();
}

void DisplayAutomation::SetAnnouncementSink(AnnouncementSink* sink) noexcept {
    testSink_ = sink;
    ChooseSink();
}

ListProvider* DisplayAutomation::Provider() noexcept {
    if (!provider_ && list_ && core_ && window_)
        provider_ = new (std::nothrow) ListProvider(*list_, scale_, window_, *core_);
    return provider_;
}

void DisplayAutomation::Disconnect() noexcept {
    announcer_.Stop();
    if (ListProvider* provider = std::exchange(provider_, nullptr)) {
        // The core forgets the window's provider first, then lets go of the elements.
        if (std::exchange(handedOut_, false) && IsWindow(window_))
            core_->ReturnRawElementProvider(window_, 0, 0, nullptr);
        provider->Disconnect();
        provider->Release();
    }
    handedOut_ = false;
}

bool DisplayAutomation::GetObject(WPARAM wp, LPARAM lp, LRESULT& result) noexcept {
    // The object id arrives as a 32-bit value, sign-extended or not.
    if (static_cast<DWORD>(lp) != static_cast<DWORD>(uia::kRootObjectId)) return false;
    ListProvider* provider = Provider();
    if (!provider) return false;
    handedOut_ = true;
    result = core_->ReturnRawElementProvider(window_, wp, lp,
                                             static_cast<IRawElementProviderSimple*>(provider));
    return true;
}

bool DisplayAutomation::OnMessage(UINT msg, WPARAM wp, LPARAM lp) noexcept {
    if (msg == WM_TIMER) return announcer_.Timer(wp);
    if (msg != ListProvider::CallMessage() || msg == 0) return false;
    if (provider_) provider_->RunCall(lp);  // a provider cut off takes no calls
    return true;
}

void DisplayAutomation::ListChanged(const host::ListChange& change) noexcept {
    if (provider_) provider_->ListChanged(change);
    announcer_.ListChanged(change);
}

bool DisplayAutomation::ClientsListening() noexcept { return core_ && core_->ClientsAreListening(); }

void DisplayAutomation::Announce(const std::u16string& text) noexcept {
    ListProvider* provider = Provider();
    if (!provider) return;
    IRawElementProviderSimple* simple = static_cast<IRawElementProviderSimple*>(provider);
    if (core_->RaiseNotificationEvent) {
        BSTR display = nullptr;
        BSTR activity = nullptr;
        try {
            display = MakeBstr(text);
            activity = MakeBstr(kActivityId);
        } catch (...) {  // no room for the text: this announcement is not made
        }
        if (display && activity)
            core_->RaiseNotificationEvent(simple, uia::kNotificationKindItemAdded,
                                          uia::kNotificationProcessingImportantMostRecent, display,
                                          activity);
        SysFreeString(display);
        SysFreeString(activity);
    } else {
        // Before notifications: the list is a polite live region that changed.
        core_->RaiseAutomationEvent(simple, uia::kLiveRegionChangedEvent);
    }
}

}  // namespace ambrel::win32
