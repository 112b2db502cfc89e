// A strict form host for the tests: a client site with IOleInPlaceSiteEx, IOleControlSite
// and the ambient properties, a frame and a document window, an advise sink and the
// control's event and property-notify sinks. Every call the control makes on any of
// them (ambient reads apart, which are counted) is written to one log, in order, so a
// test compares each step's calls with the documented sequence: a call out of order,
// twice, or one a control like this should never make shows as a difference. The
// objects count their references, so a test sees the control give every one back.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <olectl.h>

#include <string>
#include <vector>

#include "support/package/PackageTestSupport.h"

namespace ambrel::package::test {

class StrictContainer {
public:
    explicit StrictContainer(HWND window);
    ~StrictContainer();
    StrictContainer(const StrictContainer&) = delete;
    StrictContainer& operator=(const StrictContainer&) = delete;

    // The calls since the last Take, and the log emptied.
    std::vector<std::string> Take();
    // References the control holds on the container's objects.
    long ReferencesHeld() const { return refs_; }

    // As form hosts do: the site window passes the focus it gets on to this window (the
    // control's, from IOleWindow::GetWindow); nullptr keeps it. Not a call of the control,
    // so not logged.
    void ForwardFocusTo(HWND control) { focusTarget_ = control; }

    IOleClientSite* Site();
    IDispatch* EventSink();
    IPropertyNotifySink* NotifySink();
    IAdviseSink* AdviseSink();

    HWND window;
    RECT position = {10, 10, 310, 210};
    VARIANT_BOOL userMode = VARIANT_TRUE;
    OLE_COLOR backColor = 0x00FFFFFF;  // the ambient colours the site answers
    OLE_COLOR foreColor = 0x00800000;
    int ambientReads = 0;
    std::vector<std::wstring> selected;  // StringSelected texts, in order
    IUnknown* activeObject = nullptr;    // what the frame was last given (not held)

private:
    void Log(std::string call) { calls_.push_back(std::move(call)); }
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    std::vector<std::string> calls_;
    long refs_ = 0;
    HWND focusTarget_ = nullptr;
    WNDPROC windowProc_ = nullptr;  // the site window's own procedure
    struct Parts;
    Parts* parts_;
};

}  // namespace ambrel::package::test
