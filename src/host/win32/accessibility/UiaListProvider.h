// pctDisplay as UI Automation clients see it natively: a fragment whose root is a List
// (the display window's provider) and whose children are one ListItem per line of the
// history, oldest first, as the Active Accessibility object shows them. Names, places and
// which lines are in view come from the control's host::AccessibleList; nothing is asked
// of it for lines a client does not ask about.
//
// A line's element is known by its serial: the lines ever added to this list are counted,
// the serial of the oldest line in the history is that count less the line count, and a
// line keeps its serial (and so its runtime id) while it stays in the history. Elements
// are made on demand and hold nothing but the serial, so one whose line has been trimmed
// or cleared answers UIA_E_ELEMENTNOTAVAILABLE.
//
// Threads: the core may call from any thread (its own, or a client's in this process).
// Every method runs on the display window's thread: a call from another thread is sent
// there (SendMessage of the run time's call message, which the window hands to
// RunCall), so the control is only ever touched from its own thread, while that thread
// pumps or waits. References are counted atomically. (The providers do not ask for COM
// threading: a core that calls back into the apartment while it waits on its own
// threads, as Wine's does while navigating, would then block the window's thread.)
//
// Clients may hold elements as long as they like. Once the run time disconnects the root
// (the control lets go of its list, or the display window goes), every method of the root
// and of every element answers UIA_E_ELEMENTNOTAVAILABLE and nothing of the control is
// touched.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <mutex>

#include "host/AccessibleList.h"
#include "host/win32/TwipScale.h"
#include "host/win32/accessibility/UiaCore.h"
#include "host/win32/accessibility/AccessibleDisplay.h"
#include "host/win32/com/ComObject.h"

namespace ambrel::win32 {

class LineProvider;

class ListProvider final
    : public ComObject<ListProvider, Answer<IRawElementProviderSimple>,
                       Answer<IRawElementProviderFragment>,
                       Answer<IRawElementProviderFragmentRoot>> {
public:
    // list and scale: not owned; both outlive the object until Disconnect. window: the
    // display window. core: the loaded UI Automation core.
    ListProvider(host::AccessibleList& list, const TwipScale& scale, HWND window, const UiaCore& core);
    ListProvider(const ListProvider&) = delete;
    ListProvider& operator=(const ListProvider&) = delete;

    // Drops every tie to the control and the window, and has the core let go of the root
    // and of every line element still alive.
    void Disconnect() noexcept;
    // What a change of the history did to the list: keeps the serials in step.
    void ListChanged(const host::ListChange& change) noexcept;

    // The window message that carries a call from another thread (registered once).
    static UINT CallMessage() noexcept;
    // On the window's thread, for the call message: runs the call waiting, when lp is it.
    void RunCall(LPARAM lp) noexcept;

    // IUnknown answers also once disconnected: a client must be able to let go.

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(enum ProviderOptions* options) noexcept override;
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** out) noexcept override;
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) noexcept override;
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) noexcept override;

    // IRawElementProviderFragment
    HRESULT STDMETHODCALLTYPE Navigate(enum NavigateDirection direction,
                                       IRawElementProviderFragment** out) noexcept override;
    HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** id) noexcept override;
    HRESULT STDMETHODCALLTYPE get_BoundingRectangle(struct UiaRect* rect) noexcept override;
    HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** roots) noexcept override;
    HRESULT STDMETHODCALLTYPE SetFocus() noexcept override;
    HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** root) noexcept override;

    // IRawElementProviderFragmentRoot
    HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y,
                                                       IRawElementProviderFragment** out) noexcept override;
    HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** out) noexcept override;

private:
    friend class LineProvider;
    ~ListProvider() override;

    // Runs body (HRESULT()) on the window's thread and answers what it answers; once
    // disconnected (or when the window cannot take the call), UIA_E_ELEMENTNOTAVAILABLE.
    template <typename F>
    HRESULT OnWindowThread(F&& body) noexcept {
        return Cross([](void* f) -> HRESULT { return (*static_cast<std::remove_reference_t<F>*>(f))(); },
                     &body);
    }
    HRESULT Cross(HRESULT (*run)(void*), void* body) noexcept;

    // The child (1..ChildCount) whose line has the serial, 0 when it has gone; and back.
    int32_t ChildOfSerial(int64_t serial) const;
    int64_t SerialOfChild(int32_t child) const;
    // A new element for child (1..ChildCount), or nullptr when out of memory.
    LineProvider* MakeLine(int32_t child);
    // The rectangle of child's rows on the screen (pixels); false when out of view.
    bool RowsOnScreen(int32_t child, RECT& r) const;

    // One crossing from another thread: the body, and its answer once run.
    struct Crossing {
        HRESULT (*run)(void*);
        void* body;
        HRESULT result;
    };

    std::atomic<bool> connected_{true};
    // Read and written on the window's thread only:
    host::AccessibleList* list_;  // nullptr once disconnected
    const TwipScale* scale_;
    HWND window_;
    const UiaCore* core_;
    int64_t nextSerial_;  // the serial the next added line gets; only ever grows
    // From any thread:
    const HWND home_;  // the display, where calls from other threads are sent (never cleared)
    const DWORD windowThread_;
    std::mutex crossing_;                     // one call from another thread at a time
    std::atomic<Crossing*> waiting_{nullptr};  // the call being sent, while it is
    std::mutex linesLock_;                    // guards lines_ (elements go on any thread)
    LineProvider* lines_ = nullptr;  // the line elements alive, linked through their own fields
};

}  // namespace ambrel::win32
