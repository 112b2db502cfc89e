/*
 * Answers UI Automation's questions about a list window and its lines by running each one on the
 * window's thread. A provider method clears its output, if it has one, and goes through
 * OnWindowThread to Cross, which runs the body directly or sends it to the window, where RunCall
 * picks it up. Line elements add a step: OnLine turns their fixed serial into the current child
 * number first. The root's nextSerial_ ties the two numberings together, so ListChanged has to
 * keep pace with the list. Disconnect ends it by clearing list_, which is tested before a body
 * runs.
 */
#include "host/win32/accessibility/UiaListProvider.h"

#include <string>
#include <utility>
#include <vector>

#include "host/win32/accessibility/LineAnnouncer.h"
#include "host/win32/Input.h"
#include "host/win32/com/Bstr.h"
#include "host/win32/com/ComError.h"
#include "host/win32/com/ComObject.h"
#include "host/win32/com/ObjectCount.h"

namespace ambrel::win32 {

namespace {

void SetLong(VARIANT* v, LONG value) {
    v->vt = VT_I4;
    v->lVal = value;
}

void SetBool(VARIANT* v, bool value) {
    v->vt = VT_BOOL;
    v->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

UiaRect RectOf(const RECT& r) {
    return UiaRect{static_cast<double>(r.left), static_cast<double>(r.top),
                   static_cast<double>(r.right - r.left), static_cast<double>(r.bottom - r.top)};
}

}  // namespace

// One line of the history as an element of the fragment: a ListItem named with the
// line's whole text. It holds the root (one reference) and its line's serial.
class LineProvider final
    : public ComObject<LineProvider, Answer<IRawElementProviderSimple>,
                       Answer<IRawElementProviderFragment>> {
public:
    LineProvider(ListProvider& root, int64_t serial) : root_(&root), serial_(serial) {
        root_->AddRef();
        {
            const std::lock_guard lock(root_->linesLock_);
            // Pushed at the head, so prev_ stays null for the newest element; the destructor takes
            // a null prev_ to mean first in the list.
            next_ = std::exchange(root_->lines_, this);
            if (next_) next_->prev_ = this;
        }
        CountObjectMade();
    }
    LineProvider(const LineProvider&) = delete;
    LineProvider& operator=(const LineProvider&) = delete;

    LineProvider* Next() const { return next_; }
    // Each method's body runs on the window's thread, its line's child number found.
    template <typename F>
    HRESULT OnLine(F&& body) noexcept {
        // Lookup and body share one crossing. Were they two, a line trimmed in between would shift
        // the child numbers and body would act on the wrong line.
        return root_->OnWindowThread([&]() -> HRESULT {
            int32_t child = 0;
            if (const HRESULT hr = Child(child); FAILED(hr)) return hr;
            return body(child);
        });
    }

    HRESULT STDMETHODCALLTYPE get_ProviderOptions(enum ProviderOptions* options) noexcept override {
        // Null is refused before any crossing, and the output gets a defined value first, so a
        // failed crossing leaves nothing uninitialised behind.
        if (!options) return E_POINTER;
        *options = static_cast<ProviderOptions>(0);
        return OnLine([&](int32_t) {
            *options = ProviderOptions_ServerSideProvider;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** out) noexcept override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // No pattern is offered, yet the call still crosses: that is how an element whose line has
        // gone answers with an error rather than S_OK and null.
        return OnLine([](int32_t) { return S_OK; });
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) noexcept override {
        if (!value) return E_POINTER;
        VariantInit(value);
        return OnLine([&](int32_t child) -> HRESULT {
            try {
                switch (property) {
                    case UIA_ControlTypePropertyId: SetLong(value, uia::kListItemControlType); break;
                    case UIA_NamePropertyId: {
                        const std::u16string text = root_->list_->ChildName(child);
                        // MakeBstr can throw. vt is set only after it succeeds, so VariantClear in
                        // the handler finds VT_EMPTY and doesn't free an unset pointer.
                        value->bstrVal = MakeBstr(text);
                        value->vt = VT_BSTR;
                        break;
                    }
                    case UIA_IsOffscreenPropertyId: {
                        host::ScaleRect rows;
                        SetBool(value, !root_->list_->ChildInView(child, rows));
                        break;
                    }
                    case UIA_IsKeyboardFocusablePropertyId:
                    case UIA_HasKeyboardFocusPropertyId: SetBool(value, false); break;
                    default: break;  // VT_EMPTY: the core's default
                }
            } catch (...) {
                VariantClear(value);
                return CaughtHResult();
            }
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) noexcept override {
        if (!host) return E_POINTER;
        *host = nullptr;  // only the root is hosted by a window
        return OnLine([](int32_t) { return S_OK; });
    }

    HRESULT STDMETHODCALLTYPE Navigate(enum NavigateDirection direction,
                                       IRawElementProviderFragment** out) noexcept override {
        if (!out) return E_POINTER;
        *out = nullptr;
        return OnLine([&](int32_t child) -> HRESULT {
            int32_t to = 0;
            try {
                switch (direction) {
                    case NavigateDirection_Parent:
                        *out = static_cast<IRawElementProviderFragment*>(root_);
                        // The root is shared, so the caller gets a reference of its own; a line
                        // from MakeLine is new, and its first reference passes to the caller.
                        root_->AddRef();
                        return S_OK;
                    case NavigateDirection_NextSibling:
                        // Past the last line there is no sibling: with 3 lines, child 3 gives 0,
                        // and so does PreviousSibling from child 1. Zero ends as S_OK with a null
                        // output.
                        to = child < root_->list_->ChildCount() ? child + 1 : 0;
                        break;
                    case NavigateDirection_PreviousSibling: to = child - 1; break;
                    default: return S_OK;  // a line has no children
                }
            } catch (...) {
                return CaughtHResult();
            }
            if (to <= 0) return S_OK;
            LineProvider* line = root_->MakeLine(to);
            if (!line) return E_OUTOFMEMORY;
            *out = static_cast<IRawElementProviderFragment*>(line);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** id) noexcept override {
        if (!id) return E_POINTER;
        *id = nullptr;
        return OnLine([&](int32_t) -> HRESULT {
            // Appended to the window's own id by the core; the serial in two 31-bit
            // halves, so that every part stays a positive int.
            LONG parts[3] = {uia::kAppendRuntimeId, static_cast<LONG>(serial_ & 0x7fffffff),
                             static_cast<LONG>(serial_ >> 31)};
            // Serial 5 gives the parts 3, 5, 0; serial 2147483648 gives 3, 0, 1. The caller frees
            // the array.
            SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, 3);
            if (!array) return E_OUTOFMEMORY;
            for (LONG i = 0; i < 3; ++i) SafeArrayPutElement(array, &i, &parts[i]);
            *id = array;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_BoundingRectangle(struct UiaRect* rect) noexcept override {
        if (!rect) return E_POINTER;
        *rect = UiaRect{};
        return OnLine([&](int32_t child) -> HRESULT {
            try {
                RECT r{};
                if (root_->RowsOnScreen(child, r)) *rect = RectOf(r);  // out of view: empty
            } catch (...) {
                return CaughtHResult();
            }
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** roots) noexcept override {
        if (!roots) return E_POINTER;
        *roots = nullptr;
        return OnLine([](int32_t) { return S_OK; });
    }
    HRESULT STDMETHODCALLTYPE SetFocus() noexcept override {
        // A line does not take the focus; the list does.
        return OnLine([](int32_t) { return uia::kInvalidOperation; });
    }
    HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** root) noexcept override {
        if (!root) return E_POINTER;
        *root = nullptr;
        return OnLine([&](int32_t) {
            *root = static_cast<IRawElementProviderFragmentRoot*>(root_);
            root_->AddRef();
            return S_OK;
        });
    }

private:
    ~LineProvider() override {
        {
            // Neighbours and head change under the lock because the last Release may come on any
            // thread, while another element is being made or Disconnect walks the list.
            const std::lock_guard lock(root_->linesLock_);
            if (prev_) prev_->next_ = next_;
            else root_->lines_ = next_;
            if (next_) next_->prev_ = prev_;
        }
        // Comes after the lock's block has closed: this may be the root's last reference, and
        // destroying the root would destroy a mutex still held.
        root_->Release();
        CountObjectGone();
    }

    // S_OK with the line's child number while the line is in the history and the root
    // is connected; UIA_E_ELEMENTNOTAVAILABLE otherwise.
    HRESULT Child(int32_t& child) const noexcept {
        if (!root_->list_) return uia::kElementNotAvailable;
        try {
            child = root_->ChildOfSerial(serial_);
        } catch (...) {
            return CaughtHResult();
        }
        return child > 0 ? S_OK : uia::kElementNotAvailable;
    }

    ListProvider* root_;  // one reference held
    const int64_t serial_;
    LineProvider* prev_ = nullptr;  // the root's list of line elements alive
    LineProvider* next_ = nullptr;
};

ListProvider::ListProvider(host::AccessibleList& list, const TwipScale& scale, HWND window,
                           const UiaCore& core)
    : list_(&list),
      scale_(&scale),
      window_(window),
      core_(&core),
      nextSerial_(1),
      home_(window),
      windowThread_(GetWindowThreadProcessId(window, nullptr)) {
    try {
        // With 3 lines this is 4, so SerialOfChild(1) is 4 - 3 + 1 - 1 = 1.
        nextSerial_ = int64_t{list.ChildCount()} + 1;  // the lines there now: serials 1..count
    } catch (...) {
    }
    CountObjectMade();
}

ListProvider::~ListProvider() {
    CountObjectGone();
}

UINT ListProvider::CallMessage() noexcept {
    static const UINT message = RegisterWindowMessageW(L"AmbrelBox.UiaCall");
    return message;
}

HRESULT ListProvider::Cross(HRESULT (*run)(void*), void* body) noexcept {
    // A quick refusal, readable from any thread. Disconnect can overtake it, so list_ is tested
    // again on the window's thread, here or in RunCall.
    if (!connected_) return uia::kElementNotAvailable;
    try {
        // Runs directly, without crossing_: if this thread waited for the lock while another
        // thread's call waits for this one to take its message, neither would go on.
        if (GetCurrentThreadId() == windowThread_) return list_ ? run(body) : uia::kElementNotAvailable;
        // The window's thread takes the call while it pumps or waits; the message
        // carries only the address, which RunCall compares with the call waiting here,
        // so a stray message of that number runs nothing.
        const std::lock_guard lock(crossing_);
        // Lives on this thread's stack, which is enough because SendMessageW returns only after
        // the message is handled. The preset result is what the caller gets if the window has gone
        // and RunCall never runs.
        Crossing call{run, body, uia::kElementNotAvailable};
        // Set before sending, as RunCall refuses an address that isn't here, and cleared before
        // call goes out of scope, so that its address isn't followed later.
        waiting_ = &call;
        SendMessageW(home_, CallMessage(), 0, reinterpret_cast<LPARAM>(&call));
        waiting_ = nullptr;
        return call.result;
    } catch (...) {
        return CaughtHResult();
    }
}

void ListProvider::RunCall(LPARAM lp) noexcept {
    Crossing* call = waiting_;
    if (!call || reinterpret_cast<LPARAM>(call) != lp) return;
    try {
        // This is the thread on which Disconnect clears list_, so no other thread can make it null
        // halfway through a body. Exceptions become the result, since none may leave a window
        // procedure.
        call->result = list_ ? call->run(call->body) : uia::kElementNotAvailable;
    } catch (...) {
        call->result = CaughtHResult();
    }
}

void ListProvider::Disconnect() noexcept {
    if (!list_) return;
    // connected_ goes first so that other threads stop sending; a call already on its way finds
    // list_ null in RunCall.
    connected_ = false;
    list_ = nullptr;
    scale_ = nullptr;
    // The core lets go of what it holds of each element. The elements alive are taken
    // first (an element whose last reference is going on another thread is left to
    // go); each one's Release may come inside the call.
    AddRef();
    // The reference taken just above keeps the root alive through the loop, as the lines released
    // here and the core may drop the others. Releasing outside linesLock_ matters too: a last
    // Release runs ~LineProvider, which takes that mutex, and it isn't recursive.
    std::vector<LineProvider*> alive;
    try {
        const std::lock_guard lock(linesLock_);
        for (LineProvider* line = lines_; line; line = line->Next())
            if (line->TryAddRef()) alive.push_back(line);
    } catch (...) {  // out of memory: those taken are still told
    }
    for (LineProvider* line : alive) {
        if (core_->DisconnectProvider) core_->DisconnectProvider(line);
        line->Release();
    }
    if (core_->DisconnectProvider) core_->DisconnectProvider(static_cast<IRawElementProviderSimple*>(this));
    window_ = nullptr;
    Release();
}

void ListProvider::ListChanged(const host::ListChange& change) noexcept {
    // Removed lines aren't subtracted: they show up as a smaller ChildCount. After lines are added
    // this must run before the next query, or each serial would resolve to a line too new.
    nextSerial_ += change.added;
}

int32_t ListProvider::ChildOfSerial(int64_t serial) const {
    const int32_t count = list_->ChildCount();
    // nextSerial_ - count is the oldest line's serial. Start with 100 lines and nextSerial_ 101;
    // add one and trim one, and it is 102 - 100 = 2. Serial 101 is then child 100, while serial 1
    // gives 0 and is gone. After a clear count is 0, so no serial passes the range test.
    const int64_t child = serial - (nextSerial_ - count) + 1;
    return child >= 1 && child <= count ? static_cast<int32_t>(child) : 0;
}

int64_t ListProvider::SerialOfChild(int32_t child) const {
    // The inverse of ChildOfSerial: with nextSerial_ 102 and 100 lines, child 100 gets 101, the
    // newest serial handed out.
    return nextSerial_ - list_->ChildCount() + child - 1;
}

LineProvider* ListProvider::MakeLine(int32_t child) {
    // Two requests for one line give two elements; their equal serial, and so their equal runtime
    // id, tells clients they are the same.
    return new (std::nothrow) LineProvider(*this, SerialOfChild(child));
}

bool ListProvider::RowsOnScreen(int32_t child, RECT& r) const {
    host::ScaleRect rows;
    if (!list_->ChildInView(child, rows)) return false;
    r = RECT{scale_->PixelsX(rows.left), scale_->PixelsY(rows.top), scale_->PixelsX(rows.right),
             scale_->PixelsY(rows.bottom)};
    // The RECT is passed as two POINTs, its corners, and a null target window means the screen.
    // Until here r is in client pixels.
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return true;
}

HRESULT ListProvider::get_ProviderOptions(enum ProviderOptions* options) noexcept {
    if (!options) return E_POINTER;
    *options = static_cast<ProviderOptions>(0);
    return OnWindowThread([&] {
        *options = ProviderOptions_ServerSideProvider;
        return S_OK;
    });
}

HRESULT ListProvider::GetPatternProvider(PATTERNID, IUnknown** out) noexcept {
    if (!out) return E_POINTER;
    *out = nullptr;
    return OnWindowThread([] { return S_OK; });
}

HRESULT ListProvider::GetPropertyValue(PROPERTYID property, VARIANT* value) noexcept {
    if (!value) return E_POINTER;
    VariantInit(value);
    return OnWindowThread([&] {
        switch (property) {
            case UIA_ControlTypePropertyId: SetLong(value, uia::kListControlType); break;
            case UIA_LiveSettingPropertyId: SetLong(value, uia::kLiveSettingPolite); break;
            case UIA_IsKeyboardFocusablePropertyId: SetBool(value, true); break;
            case UIA_HasKeyboardFocusPropertyId: SetBool(value, DisplayHasFocus(window_)); break;
            // The name stays empty (VT_EMPTY): the container's label names the list.
            default: break;
        }
        return S_OK;
    });
}

HRESULT ListProvider::get_HostRawElementProvider(IRawElementProviderSimple** host) noexcept {
    if (!host) return E_POINTER;
    *host = nullptr;
    // Called untested because UiaCore::Get gives out no core without this function, unlike
    // DisconnectProvider.
    return OnWindowThread([&] { return core_->HostProviderFromHwnd(window_, host); });
}

HRESULT ListProvider::Navigate(enum NavigateDirection direction, IRawElementProviderFragment** out) noexcept {
    if (!out) return E_POINTER;
    *out = nullptr;
    return OnWindowThread([&]() -> HRESULT {
        int32_t to = 0;
        try {
            const int32_t count = list_->ChildCount();
            if (direction == NavigateDirection_FirstChild) to = count > 0 ? 1 : 0;
            else if (direction == NavigateDirection_LastChild) to = count;
            // The parent and the siblings are the window's: the host provider answers them.
        } catch (...) {
            return CaughtHResult();
        }
        if (to <= 0) return S_OK;
        LineProvider* line = MakeLine(to);
        if (!line) return E_OUTOFMEMORY;
        *out = static_cast<IRawElementProviderFragment*>(line);
        return S_OK;
    });
}

HRESULT ListProvider::GetRuntimeId(SAFEARRAY** id) noexcept {
    if (!id) return E_POINTER;
    *id = nullptr;  // a root hosted by a window: the core takes the window's id
    return OnWindowThread([] { return S_OK; });
}

HRESULT ListProvider::get_BoundingRectangle(struct UiaRect* rect) noexcept {
    if (!rect) return E_POINTER;
    *rect = UiaRect{};
    return OnWindowThread([&] {
        RECT r{};
        GetClientRect(window_, &r);
        MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&r), 2);
        *rect = RectOf(r);
        return S_OK;
    });
}

HRESULT ListProvider::GetEmbeddedFragmentRoots(SAFEARRAY** roots) noexcept {
    if (!roots) return E_POINTER;
    *roots = nullptr;
    return OnWindowThread([] { return S_OK; });
}

HRESULT ListProvider::SetFocus() noexcept {
    // Win32's SetFocus works only on windows attached to the calling thread's queue, so here the
    // crossing is needed for the effect itself.
    return OnWindowThread([&] {
        ::SetFocus(window_);
        return S_OK;
    });
}

HRESULT ListProvider::get_FragmentRoot(IRawElementProviderFragmentRoot** root) noexcept {
    if (!root) return E_POINTER;
    *root = nullptr;
    return OnWindowThread([&] {
        *root = static_cast<IRawElementProviderFragmentRoot*>(this);
        AddRef();
        return S_OK;
    });
}

HRESULT ListProvider::ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** out) noexcept {
    if (!out) return E_POINTER;
    *out = nullptr;
    return OnWindowThread([&]() -> HRESULT {
        POINT p{static_cast<LONG>(x), static_cast<LONG>(y)};
        ScreenToClient(window_, &p);
        RECT client{};
        GetClientRect(window_, &client);
        // The right and bottom edges count as outside: in a client area 100 wide, x = 99 is in and
        // x = 100 gives S_OK with null.
        if (!PtInRect(&client, p)) return S_OK;
        int32_t child = 0;
        try {
            // The way back from RowsOnScreen, from client pixels to the list's twips, hence
            // ScreenToClient first.
            child = list_->ChildAt(scale_->TwipsX(p.x), scale_->TwipsY(p.y));
        } catch (...) {
            return CaughtHResult();
        }
        if (child == 0) {  // on the list, between or below its lines
            *out = static_cast<IRawElementProviderFragment*>(this);
            AddRef();
            return S_OK;
        }
        LineProvider* line = MakeLine(child);
        if (!line) return E_OUTOFMEMORY;
        *out = static_cast<IRawElementProviderFragment*>(line);
        return S_OK;
    });
}

HRESULT ListProvider::GetFocus(IRawElementProviderFragment** out) noexcept {
    if (!out) return E_POINTER;
    *out = nullptr;  // no line takes the focus; the list's own is the window's
    return OnWindowThread([] { return S_OK; });
}

}  // namespace ambrel::win32
