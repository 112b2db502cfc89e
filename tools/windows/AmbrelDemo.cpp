// The Windows demo: the control on a form window, fed with lines as they arrive.
//
//   ambrel_demo.exe [FILE] [--screenshot PNG] [--module OCX | --direct]
//
// By default the demo hosts the component as any container would: it registers the
// module (OCX, default package\Ambrel.ocx beside the demo), and sites the control
// "Ambrel.AmbrelBox" in the system's ActiveX container window (ATL's AtlAxWin), feeding
// it through its dispatch interface. --direct puts the run time and the control on the
// form without COM.
//
// Lines come from FILE, else from standard input when it is a file or a pipe that gives
// any, else from a built-in sample; a named FILE that is empty shows an empty log. The
// input is read as UTF-8: bytes that are not valid UTF-8 show as U+FFFD. With --screenshot the demo waits until every line is
// in, saves the form's picture as PNG (through the platform's imaging component) and
// exits; without it the form stays open until it is closed.
#include <windows.h>
#include <shellapi.h>
#include <ocidl.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "control/AmbrelBox.h"
#include "host/win32/ComPtr.h"
#include "host/win32/Win32Host.h"
#include "host/win32/com/ComObject.h"

namespace {

using ambrel::win32::ComPtr;

// WM_APP starts the range reserved for an application's private messages, so these numbers cannot
// collide with those of the system. Feed posts them from its own thread and FormProc handles them
// on the form's thread.
constexpr UINT kLineMessage = WM_APP + 1;  // lParam: a new std::u16string, owned by the receiver
// Posted last by the thread that posted the lines, so the queue hands it over after them.
constexpr UINT kEndMessage = WM_APP + 2;   // the source has no more lines
constexpr UINT_PTR kScreenshotTimer = 1;

const char* const kSample[] = {
    "08:00:00 service starting, configuration read from the command line",
    "08:00:01 listening on port 8080",
    "08:00:02 worker pool of 4 threads ready",
    "08:00:05 GET /index.html 200 1532 bytes",
    "08:00:05 GET /style.css 200 811 bytes",
    "08:00:06 a long line follows, to show how the control wraps a line that does not fit "
    "into the width left of its scroll bar: it breaks at the last space before the edge",
    "08:00:09 GET /missing.png 404",
    "08:00:10 \x1b[1;31merror:\x1b[0m cannot open file \x1b[1mreports/today.csv\x1b[0m",
    "08:00:10 java.lang.IllegalStateException: no report for today",
    "\tat com.example.Reports.open(Reports.java:42)",
    "\tat com.example.App.run(App.java:17)",
    "08:00:11 \x1b[33mwarning:\x1b[0m retrying in 5 s",
    "08:00:12 cache hit ratio 93.5 % over the last 1000 requests",
    "08:00:15 POST /api/orders 201 created order 1042",
    "08:00:21 slow request: GET /reports/yearly took 2.4 s",
    "08:00:30 AVeryLongTokenWithoutAnySpacesThatMustBeBrokenHardBecauseThereIsNoSpaceToBreakAt",
    "08:00:31 disk usage 61 %",
    "08:00:35 self test \x1b[32mPASSED\x1b[0m (\x1b[42;30m 12 of 12 \x1b[0m)",
    "name\tvalue\tunit",
    "queue\t3\tjobs",
    "08:00:40 POST /api/orders 201 created order 1043",
    "08:00:44 connection from 10.0.0.7 closed by peer",
    "08:00:52 GET /index.html 304 not modified",
    "08:01:00 heartbeat: 1 minute up, 12 requests, 0 errors",
    "08:01:03 drag across these lines with the left button to select text;",
    "08:01:04 press the right button for the About dialog",
};

// UTF-16 never needs more units than UTF-8 has bytes (an ASCII letter goes 1 to 1, a two-byte
// letter 2 to 1, a four-byte character 4 to 2), so a buffer of s.size() units is large enough and
// one call does the work.
std::u16string FromUtf8(const std::string& s) {
    std::u16string out(s.size(), u'\0');
    // With flags 0, invalid bytes are replaced instead of failing the call; MB_ERR_INVALID_CHARS
    // would turn such a line into an empty one.
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()),
                                      reinterpret_cast<wchar_t*>(out.data()),
                                      static_cast<int>(out.size()));
    // Cuts the buffer to the units written. An empty input makes the call return 0, which gives an
    // empty string here.
    out.resize(n > 0 ? n : 0);
    return out;
}

// What the host calls back into when the control is hosted directly; SelectionSink does the
// caption's part when it is hosted through COM.
struct DemoCallbacks final : ambrel::win32::HostCallbacks {
    // Not owned. Null until the constructor of DirectView fills it in.
    HWND form = nullptr;
    void PropertyChanged(const std::u16string&) override {}
    // The text comes by non-const reference but is left unchanged. At most 80 UTF-16 units go into
    // the caption, the same limit SelectionSink applies.
    void StringSelected(std::u16string& text) override {
        const std::u16string caption = u"AmbrelBox demo - selected: " + text.substr(0, 80);
        SetWindowTextW(form, reinterpret_cast<const wchar_t*>(caption.c_str()));
    }
    // -1 is how COM's 16-bit VARIANT_BOOL spells true.
    int16_t AmbientUserMode() override { return -1; }
    void ReportError(const ambrel::host::RuntimeError& e) override {
        std::fprintf(stderr, "ambrel_demo: error %d: %s\n", static_cast<int>(e.Number()), e.what());
    }
};

// What the form shows: the control, however it is hosted.
class LogView {
public:
    virtual ~LogView() = default;
    // Called by FormProc for each kLineMessage, on the form's thread.
    virtual void AddLine(const std::u16string& line) = 0;
    virtual void Place(const RECT& client) = 0;
    // Runs on WM_CLOSE, and both views run it again from their destructor, so an implementation
    // must bear a second call.
    virtual void Detach() = 0;  // before the form goes
};

// The run time and the control on the form, without COM.
class DirectView final : public LogView {
public:
    // Members are built in the order they are declared, not in the order written here: callbacks_
    // must stay ahead of host_, and host_ ahead of box_, because each is handed to the next.
    // Destruction runs the other way, so the box goes before its host.
    DirectView(HINSTANCE module, HWND form) : host_(module, callbacks_), box_(host_) {
        callbacks_.form = form;
        int32_t keep = 1000;
        // The same 1000 that ComponentView puts into NumLines, so both ways of hosting start
        // alike.
        box_.SetNumLines(keep);
        host_.SetParentWindow(form);
        host_.Show(true);
    }
    ~DirectView() override { Detach(); }
    // Called from within the window procedure, so a RuntimeError is caught and reported here
    // rather than unwinding through the system's message dispatch. The next line is then handled
    // as usual.
    void AddLine(const std::u16string& line) override {
        try {
            box_.AddLine(line);
        } catch (const ambrel::host::RuntimeError& e) {
            callbacks_.ReportError(e);
        }
    }
    void Place(const RECT& client) override { host_.SetBounds(client); }
    void Detach() override { host_.SetParentWindow(nullptr); }

private:
    DemoCallbacks callbacks_;
    ambrel::win32::Win32Host host_;
    ambrel::AmbrelBox box_;
};

// Receives the control's events (its one event, StringSelected, carries the text) and
// shows the selected text in the form's caption.
class SelectionSink final
    : public ambrel::win32::ComObject<SelectionSink, ambrel::win32::Answer<IDispatch>> {
public:
    // events is the IID that Listen read from the connection point; QueryInterface needs it to
    // recognise the container's request.
    SelectionSink(HWND form, IID events) : form_(form), events_(events) {}

    // The event interface, known only at run time, is answered as the IDispatch it is.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) noexcept override {
        // A connection point asks its sink for the event interface by that interface's own IID.
        // Translating it to IID_IDispatch lets the base class answer; other IIDs pass through
        // unchanged.
        return ComObject::QueryInterface(iid == events_ ? IID_IDispatch : iid, out);
    }
    // Zero says that no type information is offered, which fits the E_NOTIMPL of GetTypeInfo.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Events arrive with their DISPID already known, so no names need resolving.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                     EXCEPINFO*, UINT*) override {
        // Other events, or a call with another number of arguments, are ignored with success, so
        // that the control does not see its event fail.
        if (id != 1 || !params || params->cArgs != 1) return S_OK;
        const VARIANT& arg = params->rgvarg[0];
        // The string may come by reference or by value; another type gives null, and the caption
        // then ends after the colon.
        const BSTR text = V_VT(&arg) == (VT_BYREF | VT_BSTR) ? *V_BSTRREF(&arg)
                          : V_VT(&arg) == VT_BSTR             ? V_BSTR(&arg)
                                                              : nullptr;
        std::wstring caption = L"AmbrelBox demo - selected: ";
        // The length stored with the BSTR is used, capped at 80 units. The explicit UINT is needed
        // because std::min wants both arguments of one type, and 80 is an int.
        if (text) caption.append(text, std::min<UINT>(SysStringLen(text), 80));
        SetWindowTextW(form_, caption.c_str());
        return S_OK;
    }

private:
    HWND form_;
    IID events_;
};

// The registered component in ATL's ActiveX container window.
class ComponentView final : public LogView {
public:
    // Empty error(): the control is up.
    ComponentView(HINSTANCE module, HWND form, const std::wstring& ocx) {
        // The steps build on each other: load and register the module, start ATL's container,
        // create the window, fetch the control, then look up its members. The first failure sets
        // error_ and returns; the destructor copes with a half-built object because it tests what
        // it undoes.
        ocx_ = LoadLibraryW(ocx.c_str());
        using Entry = HRESULT(STDAPICALLTYPE*)();
        auto registerServer = ocx_ ? reinterpret_cast<Entry>(reinterpret_cast<void*>(
                                         GetProcAddress(ocx_, "DllRegisterServer")))
                                   : nullptr;
        if (!registerServer || FAILED(registerServer())) {
            error_ = L"cannot register " + ocx;
            return;
        }
        // Set only after registration succeeded, so the destructor unregisters only what this
        // object registered.
        registered_ = true;
        atl_ = LoadLibraryW(L"atl.dll");
        using Init = BOOL(WINAPI*)();
        using GetControl = HRESULT(WINAPI*)(HWND, IUnknown**);
        auto init = atl_ ? reinterpret_cast<Init>(reinterpret_cast<void*>(GetProcAddress(atl_, "AtlAxWinInit"))) : nullptr;
        auto getControl = atl_ ? reinterpret_cast<GetControl>(reinterpret_cast<void*>(
                                     GetProcAddress(atl_, "AtlAxGetControl")))
                               : nullptr;
        // AtlAxWinInit registers the window class "AtlAxWin", so it has to succeed before the
        // CreateWindowExW below can use that name.
        if (!init || !getControl || !init()) {
            error_ = L"the system's ActiveX container (atl.dll) is not available";
            return;
        }
        // For this class the window text names the control to create, here by its ProgID. The size
        // of 100 by 100 is provisional until main calls Place.
        window_ = CreateWindowExW(0, L"AtlAxWin", L"Ambrel.AmbrelBox", WS_CHILD | WS_VISIBLE, 0, 0,
                                  100, 100, form, nullptr, module, nullptr);
        ComPtr<IUnknown> control;
        if (!window_ || FAILED(getControl(window_, control.Out())) || !control) {
            error_ = L"the container could not create Ambrel.AmbrelBox";
            return;
        }
        dispatch_ = control.As<IDispatch>(IID_IDispatch);
        // The DISPIDs are looked up once and kept, so that AddLine does not repeat the name lookup
        // for every line.
        if (!dispatch_ || !Id(L"AddLine", addLine_) || !Id(L"NumLines", numLines_)) {
            error_ = L"Ambrel.AmbrelBox has no AddLine or NumLines";
            return;
        }
        // Its outcome is not checked: without events the log still fills, and only the caption
        // stays as it was.
        Listen(control, form);
        VARIANT keep;
        V_VT(&keep) = VT_I4;
        V_I4(&keep) = 1000;
        // A property put through IDispatch must pass the new value as a named argument with the ID
        // DISPID_PROPERTYPUT, hence one argument of which one is named.
        DISPID put = DISPID_PROPERTYPUT;
        DISPPARAMS params{&keep, &put, 1, 1};
        dispatch_->Invoke(numLines_, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params,
                          nullptr, nullptr, nullptr);
    }
    // The event connection is dropped first, then the interface pointers, then the window, and the
    // registration last. It must run before CoUninitialize, since it still calls into COM objects.
    ~ComponentView() override {
        // events_ is set only when Advise succeeded, so cookie_ is valid whenever this runs.
        if (events_) events_->Unadvise(cookie_);
        events_.Reset();
        dispatch_.Reset();
        Detach();
        // The prefix is left as the demo found it: the tests register the module
        // themselves. The module stays loaded: COM may hold it until CoUninitialize.
        using Entry = HRESULT(STDAPICALLTYPE*)();
        if (registered_)
            if (auto unregisterServer = reinterpret_cast<Entry>(
                    reinterpret_cast<void*>(GetProcAddress(ocx_, "DllUnregisterServer"))))
                unregisterServer();
    }
    const std::wstring& error() const { return error_; }

    void AddLine(const std::u16string& line) override {
        VARIANT arg;
        V_VT(&arg) = VT_BSTR;
        // The BSTR is a copy with its own length. The cast works because wchar_t is a 16-bit unit
        // on Windows, like char16_t.
        V_BSTR(&arg) = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(line.data()),
                                         static_cast<UINT>(line.size()));
        DISPPARAMS params{&arg, nullptr, 1, 0};
        // Zeroed, so that after a successful call the strings freed below are null, which
        // SysFreeString accepts. After a failure they belong to the caller.
        EXCEPINFO info{};
        if (FAILED(dispatch_->Invoke(addLine_, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                     &params, nullptr, &info, nullptr)))
            std::fprintf(stderr, "ambrel_demo: AddLine failed: %ls\n",
                         info.bstrDescription ? info.bstrDescription : L"");
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrHelpFile);
        // Frees the BSTR allocated above; the caller of Invoke keeps ownership of the arguments.
        VariantClear(&arg);
    }
    // right and bottom serve as width and height, which holds because main and FormProc pass
    // rectangles that start at 0, 0.
    void Place(const RECT& client) override {
        if (window_) MoveWindow(window_, 0, 0, client.right, client.bottom, TRUE);
    }
    void Detach() override {
        if (window_) DestroyWindow(window_);
        // Cleared so that the destructor's Detach after WM_CLOSE does not destroy the window
        // twice, and a later Place does nothing.
        window_ = nullptr;
    }

private:
    // Connects a SelectionSink to the control's event interface (its one source).
    void Listen(const ComPtr<IUnknown>& control, HWND form) {
        auto container = control.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
        ComPtr<IEnumConnectionPoints> points;
        if (!container || FAILED(container->EnumConnectionPoints(points.Out()))) return;
        ComPtr<IConnectionPoint> point;
        IID events{};
        // The first connection point is taken and asked for its IID, so the demo needs no
        // compiled-in knowledge of the event interface.
        if (points->Next(1, point.Out(), nullptr) != S_OK || FAILED(point->GetConnectionInterface(&events)))
            return;
        auto* sink = new SelectionSink(form, events);
        if (SUCCEEDED(point->Advise(sink, &cookie_))) events_ = point;
        // Gives up the creator's reference. After a successful Advise the connection holds its
        // own; after a failed one this lets the sink go.
        sink->Release();
    }

    bool Id(const wchar_t* name, DISPID& id) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        return SUCCEEDED(dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
    }

    HMODULE ocx_ = nullptr, atl_ = nullptr;
    bool registered_ = false;
    HWND window_ = nullptr;
    ComPtr<IDispatch> dispatch_;
    ComPtr<IConnectionPoint> events_;
    // Identifies the Advise connection to Unadvise; meaningful only while events_ is set.
    DWORD cookie_ = 0;
    DISPID addLine_ = 0, numLines_ = 0;
    // Filled by the constructor's failure paths; main tests it before it uses the view.
    std::wstring error_;
};

// State shared by main, which owns it, and FormProc, which reaches it through the form's
// GWLP_USERDATA. Both run on the same thread, so it needs no lock; Feed never touches it.
struct Demo {
    std::unique_ptr<LogView> view;
    std::wstring screenshot;  // empty: interactive
    // Set by the timer branch of FormProc and read by main once the message loop has ended.
    bool failed = false;
};

// Saves the client area of hwnd as a PNG file through WIC.
bool SavePng(HWND hwnd, const std::wstring& path) {
    RECT r{};
    GetClientRect(hwnd, &r);
    const int w = r.right, h = r.bottom;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height makes the rows run from top to bottom, the order in which WritePixels
    // expects them; a positive one would give an upside-down picture.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    // Four bytes a pixel need no row padding, so the stride is w * 4: a client area of 480 by 320
    // gives rows of 1920 bytes and 614400 bytes in all.
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(hwnd);
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    // GDI may batch its drawing; the flush makes sure the copy is done before the bits are read
    // directly.
    GdiFlush();
    // The bitmap has to be out of the device context before it can be deleted further down.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(hwnd, screen);

    bool ok = false;
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
    // Each step needs the one before it, and && stops at the first failure. SetPixelFormat may
    // replace format with one the encoder prefers, so it is compared again: the bytes are written
    // only if they still match. The frame is committed before the encoder.
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out()))) &&
        SUCCEEDED(factory->CreateStream(stream.Out())) &&
        SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
        SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out())) &&
        SUCCEEDED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(frame.Out(), nullptr)) &&
        SUCCEEDED(frame->Initialize(nullptr)) && SUCCEEDED(frame->SetSize(w, h)) &&
        SUCCEEDED(frame->SetPixelFormat(&format)) && format == GUID_WICPixelFormat32bppBGR &&
        SUCCEEDED(frame->WritePixels(h, w * 4, w * h * 4, static_cast<BYTE*>(bits))) &&
        SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit()))
        ok = true;
    // bits points into this bitmap, so it must live until WritePixels has read it.
    DeleteObject(dib);
    return ok;
}

// Handles lines, resizing, the screenshot and closing on the form's thread. For a screenshot,
// kEndMessage starts a timer, the timer saves the picture and posts WM_CLOSE, and WM_DESTROY then
// ends the loop in main.
LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Null until main stores the pointer, so messages sent while the form is being created get
    // default handling.
    auto* demo = reinterpret_cast<Demo*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (demo && demo->view) {
        switch (msg) {
            case WM_SIZE: {
                demo->view->Place(RECT{0, 0, LOWORD(lp), HIWORD(lp)});
                return 0;
            }
            case kLineMessage: {
                // Takes ownership before anything else, so the string is freed on every way out of
                // this case.
                std::unique_ptr<std::u16string> line(reinterpret_cast<std::u16string*>(lp));
                demo->view->AddLine(*line);
                return 0;
            }
            case kEndMessage:
                // Give the window system a moment to show the last picture.
                if (!demo->screenshot.empty()) SetTimer(hwnd, kScreenshotTimer, 500, nullptr);
                return 0;
            case WM_TIMER:
                if (wp == kScreenshotTimer) {
                    // A window timer repeats until killed; without this a second tick could take
                    // another picture.
                    KillTimer(hwnd, kScreenshotTimer);
                    demo->failed = !SavePng(hwnd, demo->screenshot);
                    // Closing by message follows the same path as a user closing the form,
                    // including Detach.
                    PostMessageW(hwnd, WM_CLOSE, 0, 0);
                }
                return 0;
            case WM_CLOSE:
                // The control leaves the form before the form goes.
                demo->view->Detach();
                DestroyWindow(hwnd);
                return 0;
            case WM_DESTROY: PostQuitMessage(0); return 0;
            default: break;
        }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Reads lines from the source and posts each one to the form; the sample only when no
// FILE was named and standard input gave nothing.
void Feed(HWND form, FILE* source, bool sampleWhenEmpty, bool interactive) {
    std::vector<std::string> lines;
    char buf[4096];
    std::string line;
    bool any = false;
    if (source) {
        while (std::fgets(buf, sizeof buf, source)) {
            // fgets returns at most 4095 characters a call, so long lines are joined here: one of
            // 10000 characters plus its newline arrives as 4095, 4095 and 1811.
            line += buf;
            if (line.empty() || line.back() != '\n') continue;
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            // Line ends are stripped first, including the '\r' that files opened in binary mode
            // keep. A blank line is posted too, as an empty string.
            PostMessageW(form, kLineMessage, 0, reinterpret_cast<LPARAM>(new std::u16string(FromUtf8(line))));
            line.clear();
            any = true;
        }
        // The last line may lack a newline: "a\nb" leaves "b" here.
        if (!line.empty()) {
            PostMessageW(form, kLineMessage, 0, reinterpret_cast<LPARAM>(new std::u16string(FromUtf8(line))));
            any = true;
        }
    }
    if (!any && sampleWhenEmpty) {
        for (const char* s : kSample) {
            PostMessageW(form, kLineMessage, 0, reinterpret_cast<LPARAM>(new std::u16string(FromUtf8(s))));
            if (interactive) Sleep(250);  // a log that grows while it is watched
        }
    }
    // Posted even when there were no lines, so a screenshot of an empty log still gets taken.
    PostMessageW(form, kEndMessage, 0, 0);
}

void Usage() {
    std::fputs(
        "usage: ambrel_demo.exe [FILE] [--screenshot PNG] [--module OCX | --direct]\n"
        "Shows a log in the control on a form. By default it registers the module OCX\n"
        "(package\\Ambrel.ocx beside the demo) and sites the control as a container would;\n"
        "--direct puts the control on the form without COM.\n"
        "Lines come from FILE, else from standard input when it is a file or a pipe that\n"
        "gives any, else from a built-in sample; an empty FILE shows an empty log.\n"
        "Input is read as UTF-8; bytes that are not valid UTF-8 show as U+FFFD.\n"
        "--screenshot saves the form's picture as PNG once every line is in, and exits.\n",
        stdout);
    std::fflush(stdout);
}

}  // namespace

int main() {
    int argc = 0;
    // The Windows call gives the arguments as UTF-16, so file names outside the ANSI code page
    // survive.
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    Demo demo;
    std::wstring file, ocx;
    bool direct = false;
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        if (a == L"--screenshot" && i + 1 < argc) demo.screenshot = argv[++i];
        else if (a == L"--module" && i + 1 < argc) ocx = argv[++i];
        else if (a == L"--direct") direct = true;
        else if (a == L"--help" || a == L"-h") {
            LocalFree(argv);
            Usage();
            return 0;
        } else file = a;
    }
    // One call frees the whole array; the values needed later were copied into wstrings.
    LocalFree(argv);
    if (ocx.empty()) {
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        ocx = self;
        // Keeps the path up to and including its last backslash: C:\demo\ambrel_demo.exe has it at
        // index 7, so the first 8 characters, C:\demo\, stay and package\Ambrel.ocx is added.
        ocx = ocx.substr(0, ocx.find_last_of(L'\\') + 1) + L"package\\Ambrel.ocx";
    }

    FILE* source = nullptr;
    if (!file.empty()) {
        source = _wfopen(file.c_str(), L"rb");
        if (!source) {
            std::fwprintf(stderr, L"ambrel_demo: cannot open %ls\n", file.c_str());
            return 2;
        }
    } else {
        const DWORD type = GetFileType(GetStdHandle(STD_INPUT_HANDLE));
        // A console is neither type, so source stays null and Feed shows the sample instead of
        // waiting for typing.
        if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) source = stdin;
    }

    // Single-threaded apartment, as ActiveX controls with a window require; it comes before the
    // view and SavePng use COM.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = FormProc;
    wc.hInstance = module;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"AmbrelBoxDemoForm";
    RegisterClassExW(&wc);

    RECT frame{0, 0, 480, 320};
    // Grows the wanted client area of 480 by 320 by the borders and caption. left and top become
    // negative, so the window's size is the difference of the edges.
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    const HWND form = CreateWindowExW(0, wc.lpszClassName, L"AmbrelBox demo", WS_OVERLAPPEDWINDOW,
                                      40, 40, frame.right - frame.left, frame.bottom - frame.top,
                                      nullptr, nullptr, module, nullptr);
    // Exit codes: 0 for success, 1 when the component cannot be set up or the screenshot fails, 2
    // when FILE cannot be opened.
    int status = 0;
    {
        if (direct) {
            demo.view = std::make_unique<DirectView>(module, form);
        } else {
            auto view = std::make_unique<ComponentView>(module, form, ocx);
            if (!view->error().empty()) {
                std::fwprintf(stderr, L"ambrel_demo: %ls\n", view->error().c_str());
                return 1;
            }
            demo.view = std::move(view);
        }
        // Stored only once the view exists. From here on FormProc uses demo, which therefore has
        // to outlive the form's messages.
        SetWindowLongPtrW(form, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&demo));
        RECT client{};
        GetClientRect(form, &client);
        // The size messages sent during creation came before the view was attached, so it is given
        // its first size here.
        demo.view->Place(client);
        ShowWindow(form, SW_SHOWNORMAL);

        // Started after the view is attached, so that FormProc can take ownership of each line. A
        // named FILE turns the sample off, and a screenshot turns off its pauses.
        std::thread feeder(Feed, form, source, file.empty(), demo.screenshot.empty());
        MSG msg;
        // GetMessageW returns 0 for WM_QUIT and -1 for an error; both end the loop.
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Feed reads from source, so the thread must have finished before the file is closed
        // below.
        feeder.join();
        // Lines posted after the form went away were never received.
        while (PeekMessageW(&msg, nullptr, kLineMessage, kLineMessage, PM_REMOVE))
            delete reinterpret_cast<std::u16string*>(msg.lParam);
        if (!demo.screenshot.empty()) {
            if (demo.failed) {
                std::fprintf(stderr, "ambrel_demo: could not save the screenshot\n");
                status = 1;
            }
        }
        SetWindowLongPtrW(form, GWLP_USERDATA, 0);
        // Destroyed here rather than with demo at the end of main, because its COM pointers must
        // be released before CoUninitialize.
        demo.view.reset();
    }
    if (source && source != stdin) std::fclose(source);
    CoUninitialize();
    return status;
}
