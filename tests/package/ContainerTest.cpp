// The control in a container of ours: sited, activated in place, resized, dragged with
// real mouse messages, its events and notifications received, its properties saved and
// loaded through all three persistence interfaces, and drawn into a container's DC.
#include <windows.h>
#include <ole2.h>
#include <olectl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/package/PackageTestSupport.h"
#include "support/win32/WindowRect.h"
#include "support/win32/UiaClient.h"
#include "TestContainer.h"
#include "package/Identities.h"
#include "package/Members.h"

namespace ambrel::package::test {
namespace {

// Drives the control as its host would, through COM interfaces and window messages, and checks
// return codes, recorded callbacks, property values and pixels. The container tests share a COM
// apartment, a window and a site, and a scoped holder closes the control on the way out. The
// persistence tests configure one control, carry its state through a bag, stream or storage, and
// compare what a fresh control reads back. Drawing is judged by comparing captures of the screen
// and of a memory DC. The late-binding tests call IDispatch with script-shaped arguments. Three
// tests end by asking whether the module can unload, so references must be dropped first.
const uint32_t kButtonFace = ambrel::test::PixelColour(0x8000000F);  // the default BackColor

// A sited control, closed and unsited before it is released (what a container does).
struct Sited {
    ComPtr<IAmbrelBox> box;
    explicit Sited(TestSite& site) : box(CreateSitedControl(site)) {}
    ~Sited() {
        if (auto ole = box.As<IOleObject>(IID_IOleObject)) {
            // Close comes while the site is still set, so the control can tell its container that
            // it is deactivating. Only then is the site taken away, and the box member releases
            // its reference after this body has run.
            ole->Close(OLECLOSE_NOSAVE);
            ole->SetClientSite(nullptr);
        }
    }
    // Gives the control's own outer window, or null when the control has no IOleWindow or reports
    // no window. The text is drawn in another window, which the tests find from this one with
    // DisplayWindowOf.
    HWND Window() const {
        HWND w = nullptr;
        if (auto ow = box.As<IOleWindow>(IID_IOleWindow)) ow->GetWindow(&w);
        return w;
    }
    IAmbrelBox* operator->() const { return box.Get(); }
};

struct ContainerTest : ::testing::Test {
    // Members are built in this order and destroyed in reverse: COM is up before the site exists
    // and goes down last, and the site is given the handle of a window that already exists. A
    // Sited local in a test body is destroyed before these members.
    ComApartment com;
    ambrel::test::FormWindow window{700, 300};
    TestSite site{window.Get()};
};

void AddLine(IAmbrelBox* box, const wchar_t* text) {
    // The method takes a pointer to a BSTR, hence the named variable b; the string stays owned by
    // the local Bstr. A failed ASSERT here returns from this helper alone, and the calling test
    // goes on.
    Bstr line(text);
    BSTR b = line.Get();
    ASSERT_EQ(box->AddLine(&b), S_OK);
}

// Connects a sink to the connection point for iid and returns the cookie that Unadvise needs. The
// result stays 0 when the container interface or the point is not found, so callers can treat 0 as
// no connection.
DWORD Advise(IUnknown* object, REFIID iid, IUnknown* sink) {
    ComPtr<IConnectionPointContainer> cpc;
    object->QueryInterface(IID_IConnectionPointContainer, OutVoid(cpc));
    ComPtr<IConnectionPoint> point;
    DWORD cookie = 0;
    if (cpc && SUCCEEDED(cpc->FindConnectionPoint(iid, point.Out()))) point->Advise(sink, &cookie);
    return cookie;
}

TEST_F(ContainerTest, ActivatesInPlaceInTheContainersWindowAndFollowsItsRectangles) {
    Sited box(site);
    ASSERT_TRUE(box.box);
    EXPECT_TRUE(site.inPlaceActive);
    const HWND control = box.Window();
    ASSERT_TRUE(control);
    EXPECT_EQ(GetParent(control), window.Get());
    EXPECT_TRUE(IsWindowVisible(control));
    RECT client{};
    GetClientRect(control, &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);

    SIZEL extent{};
    ASSERT_EQ(box.box.As<IOleObject>(IID_IOleObject)->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    // HIMETRIC is 2540 units to the inch and twips are 1440: 4800 * 2540 / 1440 = 8466.67, rounded
    // up to 8467, while 3600 * 2540 / 1440 is exactly 6350.
    EXPECT_EQ(extent.cx, 8467);  // 4800 twips in HIMETRIC
    EXPECT_EQ(extent.cy, 6350);  // 3600 twips

    // The rectangle changes both the origin and the width, 250 instead of 300, so a control that
    // handled only a move or only a resize would fail one of the four edge checks.
    const RECT moved = {40, 30, 290, 230};
    ASSERT_EQ(box.box.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->SetObjectRects(&moved, &moved),
              S_OK);
    const RECT placed = ambrel::test::WindowRectIn(control, window.Get());
    EXPECT_EQ(placed.left, 40);
    EXPECT_EQ(placed.top, 30);
    EXPECT_EQ(placed.right, 290);
    EXPECT_EQ(placed.bottom, 230);

    const HWND display = DisplayWindowOf(control);
    ASSERT_TRUE(display);
    // A blank display has to be established first; otherwise the count after AddLine could come
    // from pixels that were there before the line.
    EXPECT_EQ(Screen(display).CountNot(kButtonFace, TextArea(display)), 0) << "nothing shown yet";
    AddLine(box.box.Get(), L"Hello from the log");
    EXPECT_GT(Screen(display).CountNot(kButtonFace, TextArea(display)), 20) << "the line is shown";

    ASSERT_EQ(box.box.As<IOleObject>(IID_IOleObject)->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_FALSE(site.inPlaceActive);
    // This holds whether Close hides the window or destroys it, because IsWindowVisible also
    // returns FALSE for a handle that no longer names a window.
    EXPECT_FALSE(IsWindowVisible(control));
}

TEST_F(ContainerTest, DragWithRealMouseMessagesRaisesStringSelectedThroughTheConnectionPoint) {
    Sited box(site);
    ASSERT_TRUE(box.box);
    // TestSite converts to both IDispatch and IPropertyNotifySink, each bringing its own IUnknown,
    // so the cast picks one; a direct conversion to IUnknown would be ambiguous.
    const DWORD cookie = Advise(box.box.Get(), kDiidAmbrelBoxEvents, static_cast<IDispatch*>(&site));
    ASSERT_NE(cookie, 0u);
    AddLine(box.box.Get(), L"drag me");
    const HWND display = DisplayWindowOf(box.Window());
    RECT r{};
    GetClientRect(display, &r);
    const int y = r.bottom - 4;  // inside the bottom row, where the newest line is
    // Sweeps the row from its left edge to the last client pixel, r.right - 1, at one height so
    // that a single line is selected. SendMessageW returns after the window has handled the
    // message, so the steps cannot overtake one another; the pump then delivers whatever was
    // posted meanwhile.
    auto drag = [&] {
        SendMessageW(display, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, y));
        SendMessageW(display, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right / 2, y));
        SendMessageW(display, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right - 1, y));
        SendMessageW(display, WM_LBUTTONUP, 0, MAKELPARAM(r.right - 1, y));
        PumpMessages();
    };
    drag();
    EXPECT_EQ(site.selected, std::vector<std::wstring>{L"drag me"});
    // While the container freezes events, a drag raises none.
    ComPtr<IOleControl> oleControl = box.box.As<IOleControl>(IID_IOleControl);
    // The same drag runs before, during and after the freeze, and the recorded count goes 1, 1, 2.
    // The last step also shows that the event held back is not delivered later, which would have
    // made it 3.
    ASSERT_EQ(oleControl->FreezeEvents(TRUE), S_OK);
    drag();
    EXPECT_EQ(site.selected.size(), 1u);
    ASSERT_EQ(oleControl->FreezeEvents(FALSE), S_OK);
    drag();
    EXPECT_EQ(site.selected.size(), 2u);

    ComPtr<IConnectionPointContainer> cpc = box.box.As<IConnectionPointContainer>(
        IID_IConnectionPointContainer);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(cpc->FindConnectionPoint(kDiidAmbrelBoxEvents, point.Out()), S_OK);
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    // The cookie died with the first Unadvise, so using it again must be reported as an error and
    // must not disturb other connections.
    EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
    drag();
    EXPECT_EQ(site.selected.size(), 2u) << "no event after Unadvise";

    ComPtr<IConnectionPoint> none;
    // The sink is handed over as an IDispatch pointer, but the connection point is known by the id
    // of the event interface, so asking for plain IDispatch finds nothing.
    EXPECT_EQ(cpc->FindConnectionPoint(IID_IDispatch, none.Out()), CONNECT_E_NOCONNECTION);
    GUID source{};
    // A host that knows nothing of the control learns here which event interface to connect to;
    // the answer must therefore be the id under which FindConnectionPoint succeeded above.
    ASSERT_EQ(box.box.As<IProvideClassInfo2>(IID_IProvideClassInfo2)
                  ->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source),
              S_OK);
    EXPECT_EQ(source, kDiidAmbrelBoxEvents);
}

TEST_F(ContainerTest, OnChangedComesForExactlyTheFourNotifyingPropertiesAndMarksDirty) {
    Sited box(site);
    ASSERT_TRUE(box.box);
    ASSERT_NE(Advise(box.box.Get(), IID_IPropertyNotifySink, static_cast<IPropertyNotifySink*>(&site)),
              0u);
    ComPtr<IPersistStreamInit> persist = box.box.As<IPersistStreamInit>(IID_IPersistStreamInit);
    // S_FALSE is a success code, so SUCCEEDED could not tell clean from dirty; the tests compare
    // with the exact value.
    EXPECT_EQ(persist->IsDirty(), S_FALSE);

    OLE_COLOR color = 0x0000FF;
    LONG n = 5;
    VARIANT lock;
    VariantInit(&lock);
    V_VT(&lock) = VT_BOOL;
    V_BOOL(&lock) = VARIANT_FALSE;
    ComPtr<IFontDisp> font;
    // The font is fetched so that the very same object can be assigned back below, which exercises
    // the put without needing a new font.
    ASSERT_EQ(box->get_Font(font.Out()), S_OK);
    IFontDisp* rawFont = font.Get();
    EXPECT_EQ(box->put_ForeColor(&color), S_OK);
    EXPECT_EQ(box->put_BackColor(&color), S_OK);
    EXPECT_EQ(box->put_NumLines(&n), S_OK);
    EXPECT_EQ(box->put_MaxMargin(&n), S_OK);
    EXPECT_EQ(box->putref_LockDisplay(&lock), S_OK);
    EXPECT_EQ(box->putref_Font(&rawFont), S_OK);
    AddLine(box.box.Get(), L"a line");
    EXPECT_EQ(box->Refresh(), S_OK);
    EXPECT_EQ(box->Clear(), S_OK);
    // The vector must match in order and length: four puts that notify, in the order they were
    // made, and nothing from LockDisplay, Font, AddLine, Refresh or Clear. A duplicate
    // notification would fail as well.
    EXPECT_EQ(site.changed,
              (std::vector<DISPID>{kDispForeColor, kDispBackColor, kDispNumLines, kDispMaxMargin}));

    EXPECT_EQ(persist->IsDirty(), S_OK);
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.Out()), S_OK);
    // The TRUE asks for the dirty flag to be cleared along with the save, which the next check
    // confirms.
    ASSERT_EQ(persist->Save(stream.Get(), TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
}

// ---- persistence --------------------------------------------------------------------

struct Values {
    // The order of these fields matters: Defaults and Configured fill them by position, so a new
    // field has to be added in the same place in both.
    LONG numLines = 0, maxMargin = 0;
    OLE_COLOR fore = 0, back = 0;
    std::wstring fontName;
    // The raw value of a CY, which counts ten-thousandths: 82500 is 8.25 points and 120000 is 12
    // points. Keeping the integer makes the comparison exact.
    LONGLONG fontSize = 0;
    BOOL fontBold = FALSE;
    bool operator==(const Values&) const = default;
};

// GoogleTest finds this overload through the namespace of Values and uses it when a comparison
// fails, so the message shows named values instead of raw bytes.
void PrintTo(const Values& v, std::ostream* os) {
    *os << "{NumLines " << v.numLines << ", MaxMargin " << v.maxMargin << ", ForeColor " << v.fore
        << ", BackColor " << v.back << ", Font " << testing::PrintToString(v.fontName) << " "
        << v.fontSize << (v.fontBold ? " bold}" : "}");
}

// Takes a snapshot through the public getters, so two controls, or a control and an expected
// value, can be compared with one ==. If the font object offers no IFont, the font fields keep
// their initial values and the comparison fails on them.
Values Read(IAmbrelBox* box) {
    Values v;
    box->get_NumLines(&v.numLines);
    box->get_MaxMargin(&v.maxMargin);
    box->get_ForeColor(&v.fore);
    box->get_BackColor(&v.back);
    ComPtr<IFontDisp> disp;
    box->get_Font(disp.Out());
    if (ComPtr<IFont> font = disp.As<IFont>(IID_IFont)) {
        Bstr name;
        font->get_Name(name.Out());
        v.fontName = name.Str();
        CY size{};
        font->get_Size(&size);
        v.fontSize = size.int64;
        font->get_Bold(&v.fontBold);
    }
    return v;
}

Values Defaults() {
    // The values stand in field order: NumLines 20, MaxMargin 15, ForeColor, BackColor, then font
    // name, size and bold. A failed load is recognised by the control still reading back exactly
    // these.
    return {20, 15, 0x80000012, 0x8000000F, RealizedFontName(L"MS Sans Serif"), 82500, FALSE};
}

// A control with every stored property away from its default.
void Configure(IAmbrelBox* box) {
    // Both forms of OLE_COLOR are used: 0x0000FF is a literal red, while the high bit of
    // 0x80000005 marks an index into the system colours. A save that resolved the index to a
    // literal colour would fail the round trip.
    LONG n = 7, margin = 3;
    OLE_COLOR fore = 0x0000FF, back = 0x80000005;
    box->put_NumLines(&n);
    box->put_MaxMargin(&margin);
    box->put_ForeColor(&fore);
    box->put_BackColor(&back);
    ComPtr<IFontDisp> disp;
    ASSERT_EQ(box->get_Font(disp.Out()), S_OK);
    ComPtr<IFont> font = disp.As<IFont>(IID_IFont);
    ASSERT_TRUE(font);
    Bstr arial(L"Arial");
    font->put_Name(arial.Get());
    font->put_Size(CY{.int64 = 120000});
    font->put_Bold(TRUE);
    IFontDisp* raw = disp.Get();
    ASSERT_EQ(box->putref_Font(&raw), S_OK);  // assigned back: the save includes it
}

// What Read must return after Configure; the two have to be changed together. The tests need these
// values to differ from Defaults, or a load that did nothing would pass.
Values Configured() {
    return {7, 3, 0x0000FF, 0x80000005, RealizedFontName(L"Arial"), 120000, TRUE};
}

ComPtr<IAmbrelBox> NewControl() { return CreateControl<IAmbrelBox>(kIidAmbrelBox); }

// Copies the contents of a stream made by CreateStreamOnHGlobal. The length comes from Stat
// because the memory block behind the stream can be larger than what was written, and the copy is
// finished before the block is unlocked.
std::vector<BYTE> StreamBytes(IStream* stream) {
    HGLOBAL memory = nullptr;
    GetHGlobalFromStream(stream, &memory);
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    auto* p = static_cast<const BYTE*>(GlobalLock(memory));
    std::vector<BYTE> bytes(p, p + stat.cbSize.QuadPart);
    GlobalUnlock(memory);
    return bytes;
}

// Builds a memory stream ready for loading. An empty vector gives an empty stream, which one of
// the refusal cases needs. Callers pass StreamOf(bytes).Get() directly: the temporary owner lives
// until the end of that full expression, so the stream is valid throughout the Load call.
ComPtr<IStream> StreamOf(const std::vector<BYTE>& bytes) {
    ComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, stream.Out());
    ULONG written = 0;
    stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    // Write leaves the position at the end, and Load reads from the current position; without the
    // seek it would find no data.
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    return stream;
}

TEST(Persistence, PropertyBagRoundTripKeepsValuesAndVariantTypes) {
    ComApartment com;
    ComPtr<IAmbrelBox> first = NewControl();
    ASSERT_TRUE(first);
    Configure(first.Get());
    ASSERT_EQ(Read(first.Get()), Configured());
    TestPropertyBag saved;
    ASSERT_EQ(first.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Save(&saved, TRUE, TRUE), S_OK);

    const struct {
        const wchar_t* key;
        VARTYPE vt;
    } types[] = {{L"MaxMargin", VT_I4},    {L"NumLines", VT_I4},          {L"ForeColor", VT_I4},
                 {L"BackColor", VT_I4},    {L"FontBold", VT_BOOL},        {L"FontCharset", VT_I2},
                 {L"FontItalic", VT_BOOL}, {L"FontName", VT_BSTR},        {L"FontSize", VT_CY},
                 {L"FontStrikethrough", VT_BOOL}, {L"FontUnderline", VT_BOOL}, {L"FontWeight", VT_I2}};
    // Four properties of the control plus eight of its font make twelve, the length of the table
    // above, so an additional key would fail here although the loop would not notice it.
    ASSERT_EQ(saved.values.size(), 12u);
    for (const auto& t : types) EXPECT_EQ(V_VT(&saved.values[t.key]), t.vt) << t.key;
    EXPECT_EQ(V_CY(&saved.values[L"FontSize"]).int64, 120000);
    // Bold is visible twice in the bag: setting Bold on the font also raises its weight to 700,
    // and both are saved.
    EXPECT_EQ(V_I2(&saved.values[L"FontWeight"]), 700);

    ComPtr<IAmbrelBox> second = NewControl();
    ASSERT_EQ(second.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Load(&saved, nullptr), S_OK);
    EXPECT_EQ(Read(second.Get()), Configured());
    TestPropertyBag again;
    ASSERT_EQ(second.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Save(&again, TRUE, TRUE), S_OK);
    ASSERT_EQ(again.values.size(), saved.values.size());
    for (auto& [key, value] : saved.values) {
        VARIANT& other = again.values[key];
        // The type is compared separately because VarCmp converts between types: an I2 of 700 and
        // an I4 of 700 would count as equal.
        EXPECT_EQ(V_VT(&other), V_VT(&value)) << key;
        // VarCmp reports its outcome as a success code, not as S_OK, so the result must be matched
        // against VARCMP_EQ itself.
        EXPECT_EQ(VarCmp(&other, &value, 0, 0), static_cast<HRESULT>(VARCMP_EQ)) << key;
    }
}

TEST(Persistence, StreamAndStorageRoundTripsGiveTheSameControl) {
    ComApartment com;
    ComPtr<IAmbrelBox> first = NewControl();
    ASSERT_TRUE(first);
    Configure(first.Get());
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.Out()), S_OK);
    ComPtr<IPersistStreamInit> persist = first.As<IPersistStreamInit>(IID_IPersistStreamInit);
    ULARGE_INTEGER max{};
    ASSERT_EQ(persist->GetSizeMax(&max), S_OK);
    ASSERT_EQ(persist->Save(stream.Get(), TRUE), S_OK);
    const std::vector<BYTE> bytes = StreamBytes(stream.Get());
    // The interface asks for an upper bound only; here the announced size must equal the bytes
    // written, so a change to the saved format must also reach GetSizeMax.
    EXPECT_EQ(bytes.size(), max.QuadPart);

    ComPtr<IAmbrelBox> second = NewControl();
    ASSERT_EQ(second.As<IPersistStreamInit>(IID_IPersistStreamInit)->Load(StreamOf(bytes).Get()), S_OK);
    EXPECT_EQ(Read(second.Get()), Configured());
    ComPtr<IStream> again;
    CreateStreamOnHGlobal(nullptr, TRUE, again.Out());
    ASSERT_EQ(second.As<IPersistStreamInit>(IID_IPersistStreamInit)->Save(again.Get(), TRUE), S_OK);
    // Saving the loaded control again must reproduce the stream byte for byte. This also covers
    // what Values does not hold, such as the font's charset and italic.
    EXPECT_EQ(StreamBytes(again.Get()), bytes);

    ComPtr<ILockBytes> lockBytes;
    // The compound file lives in global memory, so the storage test leaves nothing on disk. The
    // TRUE hands the memory to the lock bytes object, which frees it on its last release.
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, lockBytes.Out()), S_OK);
    ComPtr<IStorage> storage;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(lockBytes.Get(),
                                           STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                           storage.Out()),
              S_OK);
    // FALSE says that this is not the storage the control was loaded from, so the control must
    // write its complete state.
    ASSERT_EQ(first.As<IPersistStorage>(IID_IPersistStorage)->Save(storage.Get(), FALSE), S_OK);
    ComPtr<IAmbrelBox> third = NewControl();
    ASSERT_EQ(third.As<IPersistStorage>(IID_IPersistStorage)->Load(storage.Get()), S_OK);
    EXPECT_EQ(Read(third.Get()), Configured());
}

TEST(Persistence, HostileStreamsAreRefusedAndTheControlKeepsItsDefaults) {
    ComApartment com;
    ComPtr<IAmbrelBox> source = NewControl();
    ASSERT_TRUE(source);
    Configure(source.Get());
    ComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, stream.Out());
    ASSERT_EQ(source.As<IPersistStreamInit>(IID_IPersistStreamInit)->Save(stream.Get(), TRUE), S_OK);
    const std::vector<BYTE> good = StreamBytes(stream.Get());
    // The spoilers write at fixed offsets, the highest being bytes 32 and 33, so a longer stream
    // than that is needed before any of them may run.
    ASSERT_GT(good.size(), 40u);

    auto put16 = [](std::vector<BYTE>& b, size_t at, WORD v) {
        b[at] = LOBYTE(v);
        b[at + 1] = HIBYTE(v);
    };
    auto put32 = [](std::vector<BYTE>& b, size_t at, DWORD v) {
        // Writes the low byte first: 0x7FFFFFFF becomes FF FF FF 7F at offsets 8 to 11.
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    // Each entry damages one thing in a stream that is otherwise good, so a refusal can be put
    // down to that damage. In the case of the length past the end, the field at offset 8 claims as
    // many bytes as the whole stream has, although at least 12 are already used up at that point;
    // it is a plausible number that still cannot fit.
    const struct {
        const char* what;
        std::function<void(std::vector<BYTE>&)> spoil;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"truncated", [](auto& b) { b.resize(b.size() / 2); }},
        {"wrong version", [&](auto& b) { put16(b, 4, 9); }},
        {"huge count", [&](auto& b) { put16(b, 6, 0xFFFF); }},
        {"length past the end", [&](auto& b) { put32(b, 8, static_cast<DWORD>(b.size())); }},
        {"huge length", [&](auto& b) { put32(b, 8, 0x7FFFFFFF); }},
        {"wrong type", [&](auto& b) { put16(b, 32, VT_BSTR); }},  // MaxMargin's value type
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a new copy of the good bytes and a new control, so damage and
        // partial state cannot carry over to the next one.
        std::vector<BYTE> bytes = good;
        c.spoil(bytes);
        ComPtr<IAmbrelBox> box = NewControl();
        const HRESULT hr = box.As<IPersistStreamInit>(IID_IPersistStreamInit)->Load(StreamOf(bytes).Get());
        EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
        // Failure alone is not enough: values parsed before the damage was met must not have
        // reached the control.
        EXPECT_EQ(Read(box.Get()), Defaults());
    }

    // A storage without the control's stream.
    ComPtr<ILockBytes> lockBytes;
    CreateILockBytesOnHGlobal(nullptr, TRUE, lockBytes.Out());
    ComPtr<IStorage> storage;
    StgCreateDocfileOnILockBytes(lockBytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                 0, storage.Out());
    ComPtr<IAmbrelBox> fromStorage = NewControl();
    EXPECT_TRUE(FAILED(fromStorage.As<IPersistStorage>(IID_IPersistStorage)->Load(storage.Get())));
    EXPECT_EQ(Read(fromStorage.Get()), Defaults());

    // A bag whose second key does not convert: the load fails with the conversion's
    // error, and the key read before it keeps its value (the control's own rule).
    TestPropertyBag bag;
    // No VariantInit is needed, since type and value are both set before the variant is read. The
    // I4 owns no memory and can be overwritten; the string put in afterwards does, and
    // VariantClear frees it.
    VARIANT v;
    V_VT(&v) = VT_I4;
    V_I4(&v) = 3;
    bag.Write(L"MaxMargin", &v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = SysAllocString(L"many");
    bag.Write(L"NumLines", &v);
    VariantClear(&v);
    ComPtr<IAmbrelBox> fromBag = NewControl();
    EXPECT_EQ(fromBag.As<IPersistPropertyBag>(IID_IPersistPropertyBag)->Load(&bag, nullptr),
              DISP_E_TYPEMISMATCH);
    // Expected is NumLines 20 with MaxMargin 3: the first key was applied, the failing one left
    // its default. A stream load differs here, as it applies nothing when it fails.
    Values partly = Defaults();
    partly.maxMargin = 3;
    EXPECT_EQ(Read(fromBag.Get()), partly);
}

// ---- drawing, design mode ---------------------------------------------------------------

TEST_F(ContainerTest, InADesignerTheControlShowsOnlyTheSampleLine) {
    TestSite designer(window.Get());
    // Design mode has to be set before the control is sited, so that it meets the ambient value
    // while it is being created.
    designer.userMode = VARIANT_FALSE;
    Sited design(designer);
    // 650 - 350 by 210 - 10 gives 300 x 200, the size the default position also gives. The two
    // pictures are compared whole, so the sizes must agree, and the offset keeps the controls side
    // by side in the 700-wide window.
    site.position = {350, 10, 650, 210};
    Sited run(site);
    ASSERT_TRUE(design.box && run.box);

    AddLine(design.box.Get(), L"a line from the host");
    AddLine(design.box.Get(), L"and another");
    const RECT same = designer.position;
    // Setting the rectangles the control already has gives it an occasion to lay out again, at
    // which the host's lines must not appear.
    design.box.As<IOleInPlaceObject>(IID_IOleInPlaceObject)->SetObjectRects(&same, &same);
    // The run-time control gets the sample text as an ordinary line and so supplies the reference
    // picture.
    AddLine(run.box.Get(), L"Ambrel Box");

    const HWND runDisplay = DisplayWindowOf(run.Window());
    const ambrel::test::Pixels designed = Screen(DisplayWindowOf(design.Window()));
    const ambrel::test::Pixels expected = Screen(runDisplay);
    // Guards the comparison below: two blank displays would be equal too.
    EXPECT_GT(expected.CountNot(kButtonFace, TextArea(runDisplay)), 20);
    EXPECT_EQ(designed, expected);

    // A control whose container turns to design mode: the ambient change puts the
    // sample line in place of the host's lines.
    AddLine(run.box.Get(), L"a run-time line");
    // The picture must first have moved away from the sample line, or finding it again after the
    // switch would prove nothing.
    EXPECT_FALSE(Screen(runDisplay) == expected);
    // The notification carries just the id of the property, and the control has to ask the site
    // for the value, so the site is changed first.
    site.userMode = VARIANT_FALSE;
    ASSERT_EQ(run.box.As<IOleControl>(IID_IOleControl)->OnAmbientPropertyChange(
                  DISPID_AMBIENT_USERMODE),
              S_OK);
    EXPECT_EQ(Screen(runDisplay), designed);
}

TEST_F(ContainerTest, TheModuleCanUnloadOnceTheContainerHasLetGo) {
    {
        Sited box(site);
        ASSERT_TRUE(box.box);
        // Neither connection is undone by the test: the control has to let go of its sinks by
        // itself when it goes.
        Advise(box.box.Get(), kDiidAmbrelBoxEvents, static_cast<IDispatch*>(&site));
        Advise(box.box.Get(), IID_IPropertyNotifySink, static_cast<IPropertyNotifySink*>(&site));
        ComPtr<IEnumConnectionPoints> points;
        ASSERT_EQ(box.box.As<IConnectionPointContainer>(IID_IConnectionPointContainer)
                      ->EnumConnectionPoints(points.Out()),
                  S_OK);
        IConnectionPoint* got[3] = {};
        ULONG fetched = 0;
        // Asking for three where two exist must give S_FALSE with fetched at 2, which shows there
        // is no third connection point.
        EXPECT_EQ(points->Next(3, got, &fetched), S_FALSE);
        EXPECT_EQ(fetched, 2u);
        // Next hands out a reference with every pointer; one left unreleased would keep the module
        // loaded and fail the last check.
        for (ULONG i = 0; i < fetched; ++i) got[i]->Release();
        EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE);
    }
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK) << "every object and reference is gone";
}

TEST_F(ContainerTest, AScreenReadersReferenceOutlivesTheControlAndAnswersDisconnected) {
    // Declared outside the block, so the reference survives the control.
    ComPtr<IAccessible> kept;
    {
        Sited box(site);
        ASSERT_TRUE(box.box);
        AddLine(box.box.Get(), L"first");
        AddLine(box.box.Get(), L"second");
        const HWND display = DisplayWindowOf(box.Window());
        ASSERT_EQ(AccessibleObjectFromWindow(display, static_cast<DWORD>(OBJID_CLIENT),
                                             __uuidof(IAccessible), reinterpret_cast<void**>(kept.Out())),
                  S_OK);
        LONG count = 0;
        ASSERT_EQ(kept->get_accChildCount(&count), S_OK);
        EXPECT_EQ(count, 2);
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        // Child ids start at 1, as 0 is CHILDID_SELF, so 2 names the second line.
        child.lVal = 2;
        Bstr name;
        ASSERT_EQ(kept->get_accName(child, name.Out()), S_OK);
        EXPECT_EQ(name.Str(), L"second");
        // Destroying a parent also destroys its child windows, so Sited's destructor then closes a
        // control whose window has already gone.
        DestroyWindow(window.Get());  // the container's window goes first, then the control
    }
    LONG count = 5;
    EXPECT_EQ(kept->get_accChildCount(&count), RPC_E_DISCONNECTED);
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    EXPECT_EQ(kept->get_accRole(self, &role), RPC_E_DISCONNECTED);
    // The object's code lies in the module; unloading now would leave the client with a pointer
    // into unmapped memory.
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE) << "the kept object is the module's";
    kept.Reset();
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK);
}

TEST_F(ContainerTest, AUiAutomationClientsNodeOutlivesTheControlAnsweringNothingAndHoldsTheModuleUntilLetGo) {
    const ambrel::test::UiaClient client;
    if (!client.Usable()) GTEST_SKIP() << "no UI Automation client functions here";
    ambrel::test::HUiaNode node = nullptr;
    {
        Sited box(site);
        ASSERT_TRUE(box.box);
        AddLine(box.box.Get(), L"first");
        AddLine(box.box.Get(), L"second");
        const HWND display = DisplayWindowOf(box.Window());
        std::wstring last;
        // -1 and the null node survive if the lambda leaves early, so the checks after it fail
        // visibly. They stand outside because a fatal assertion inside would end the lambda, not
        // the test.
        LONG type = -1;
        ambrel::test::RunClient([&] {
            if (FAILED(client.NodeFromHandle(display, &node)) || !node) return;
            type = client.Long(node, UIA_ControlTypePropertyId);
            if (ambrel::test::HUiaNode child = client.Go(node, NavigateDirection_LastChild)) {
                last = client.Name(child);
                // The child is released at once, so past this block the test holds one node and
                // its release alone decides whether the module may unload.
                client.NodeRelease(child);
            }
        });
        ASSERT_TRUE(node);
        EXPECT_EQ(type, 50008);  // List
        EXPECT_EQ(last, L"second");
        EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE);
        DestroyWindow(window.Get());  // the container's window goes first, then the control
    }
    // The control has gone: what the client still holds answers no more for it (the
    // provider answers UIA_E_ELEMENTNOTAVAILABLE; the core then has no list to report),
    // and it is the module's until the client lets go.
    LONG type = 0;
    ambrel::test::RunClient([&] { type = client.Long(node, UIA_ControlTypePropertyId); });
    EXPECT_NE(type, 50008);
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_FALSE);
    ambrel::test::RunClient([&] { client.NodeRelease(node); });
    EXPECT_EQ(CallExport("DllCanUnloadNow"), S_OK);
}

TEST_F(ContainerTest, ViewObjectDrawsTheCurrentPictureIntoTheContainersDc) {
    Sited box(site);
    ASSERT_TRUE(box.box);
    AddLine(box.box.Get(), L"drawn by the container");
    const HWND display = DisplayWindowOf(box.Window());
    const ambrel::test::Pixels screen = Screen(display);

    HDC screenDc = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screenDc);
    // The bitmap is made from the screen DC: a new memory DC holds a one-pixel monochrome bitmap,
    // and a bitmap compatible with that would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screenDc, screen.Width(), screen.Height());
    ReleaseDC(nullptr, screenDc);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all = {0, 0, screen.Width(), screen.Height()};
    // White differs from the default BackColor, so areas that Draw leaves untouched show up in the
    // comparison.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const RECTL bounds = {0, 0, screen.Width(), screen.Height()};
    ComPtr<IViewObject2> view = box.box.As<IViewObject2>(IID_IViewObject2);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr,
                         nullptr, 0),
              S_OK);
    const ambrel::test::Pixels drawn = ambrel::test::Pixels::Of(dc, screen.Width(), screen.Height());
    // The pixels have been read by now. The old bitmap goes back in first because GDI will not
    // delete one that is still selected into a DC.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_GT(screen.CountNot(kButtonFace, TextArea(display)), 20);
    // The comparison is limited to the text area; what surrounds it may differ between screen and
    // print.
    EXPECT_EQ(PixelsIn(drawn, TextArea(display)), PixelsIn(screen, TextArea(display)));
    // The DC is null here: the aspect must be refused before anything is drawn.
    EXPECT_EQ(view->Draw(DVASPECT_ICON, -1, nullptr, nullptr, nullptr, nullptr, &bounds, nullptr,
                         nullptr, 0),
              DV_E_DVASPECT);
}

// What IViewObject::Draw puts into a memory bitmap of width x height, white before it.
ambrel::test::Pixels DrawnByView(IViewObject2* view, int width, int height) {
    HDC screenDc = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screenDc);
    HBITMAP bitmap = CreateCompatibleBitmap(screenDc, width, height);
    ReleaseDC(nullptr, screenDc);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all = {0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const RECTL bounds = {0, 0, width, height};
    // This is an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value, and it lets the clean-up below run after a failure.
    EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0),
              S_OK);
    const ambrel::test::Pixels drawn = ambrel::test::Pixels::Of(dc, width, height);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return drawn;
}

TEST_F(ContainerTest, ViewObjectDrawsLinesPushedWhileTheControlIsHidden) {
    // Hidden with OLEIVERB_HIDE: the print holds the lines pushed meanwhile, and once
    // shown again the screen holds the same picture.
    Sited box(site);
    ASSERT_TRUE(box.box);
    const HWND display = DisplayWindowOf(box.Window());
    const RECT text = TextArea(display);
    ComPtr<IOleObject> ole = box.box.As<IOleObject>(IID_IOleObject);
    ComPtr<IViewObject2> view = box.box.As<IViewObject2>(IID_IViewObject2);
    ASSERT_TRUE(view);
    AddLine(box.box.Get(), L"before the hide");
    const ambrel::test::Pixels shown = Screen(display);
    HWND parent = nullptr;
    site.GetWindow(&parent);
    ASSERT_EQ(ole->DoVerb(OLEIVERB_HIDE, nullptr, &site, 0, parent, &site.position), S_OK);
    // This first print is also taken while hidden, so a difference from the next one comes from
    // the added lines and not from the hiding.
    const ambrel::test::Pixels before = DrawnByView(view.Get(), shown.Width(), shown.Height());
    for (const wchar_t* line : {L"pushed while hidden", L"and another", L"the newest"}) AddLine(box.box.Get(), line);
    const ambrel::test::Pixels hidden = DrawnByView(view.Get(), shown.Width(), shown.Height());
    EXPECT_FALSE(PixelsIn(hidden, text) == PixelsIn(before, text)) << "the print shows the lines pushed while hidden";
    ASSERT_EQ(ole->DoVerb(OLEIVERB_SHOW, nullptr, &site, 0, parent, &site.position), S_OK);
    PumpMessages();
    EXPECT_EQ(PixelsIn(hidden, text), PixelsIn(Screen(display), text));
}

// ---- late binding and errors ----------------------------------------------------------

HRESULT Put(IDispatch* d, DISPID id, VARIANT value, WORD flags = DISPATCH_PROPERTYPUT,
            EXCEPINFO* info = nullptr, UINT* argError = nullptr) {
    // A property put must name its argument DISPID_PROPERTYPUT, hence one argument of which one is
    // named. The value is passed as a shallow copy that is never cleared here, so a string in it
    // still belongs to the caller.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&value, &named, 1, 1};
    return d->Invoke(id, IID_NULL, 0, flags, &params, nullptr, info, argError);
}

VARIANT BoolVariant(VARIANT_BOOL b) {
    VARIANT v;
    V_VT(&v) = VT_BOOL;
    V_BOOL(&v) = b;
    return v;
}

VARIANT I4Variant(LONG n) {
    VARIANT v;
    V_VT(&v) = VT_I4;
    V_I4(&v) = n;
    return v;
}

// A by-reference VARIANT, as a script passes a variable.
VARIANT RefTo(VARIANT& target) {
    VARIANT v;
    // The result points at target and copies nothing, so a value written back lands in the
    // caller's variable, which must outlive the call.
    V_VT(&v) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&v) = &target;
    return v;
}

VARIANT Get(IDispatch* d, DISPID id) {
    VARIANT result;
    // The empty start matters: if Invoke fails, the result stays VT_EMPTY and the type checks in
    // GetI4 and GetBool report it.
    VariantInit(&result);
    DISPPARAMS none{};
    // Both flags are set, as script engines do when they cannot tell a property read from a call
    // without arguments.
    d->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &none, &result, nullptr,
              nullptr);
    return result;
}

LONG GetI4(IDispatch* d, DISPID id) {
    VARIANT v = Get(d, id);
    EXPECT_EQ(V_VT(&v), VT_I4);
    return V_I4(&v);
}

VARIANT_BOOL GetBool(IDispatch* d, DISPID id) {
    VARIANT v = Get(d, id);
    EXPECT_EQ(V_VT(&v), VT_BOOL);
    return V_BOOL(&v);
}

TEST(LateBinding, NamesComeFromTheTypeLibraryAndIdsFromTheTable) {
    ComApartment com;
    ComPtr<IDispatch> d = CreateControl<IDispatch>(IID_IDispatch);
    ASSERT_TRUE(d);
    for (const Member& m : kMembers) {
        // GetIDsOfNames takes non-const strings, so the name from the table is copied into a
        // writable one.
        std::wstring name = m.name;
        LPOLESTR names[] = {name.data()};
        DISPID id = 0;
        ASSERT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
        EXPECT_EQ(id, m.dispId) << testing::PrintToString(name);
    }
    wchar_t unknown[] = L"Caption";
    LPOLESTR names[] = {unknown};
    DISPID id = 0;
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
}

TEST(LateBinding, ScriptStylePutsConvertByRefVariantsAndWriteClampedValuesBack) {
    ComApartment com;
    ComPtr<IDispatch> d = CreateControl<IDispatch>(IID_IDispatch);
    ASSERT_TRUE(d);

    // LockDisplay = True: a plain put where only the by-reference put exists.
    EXPECT_EQ(Put(d.Get(), kDispLockDisplay, BoolVariant(VARIANT_TRUE)), S_OK);
    EXPECT_EQ(GetBool(d.Get(), kDispLockDisplay), VARIANT_TRUE);

    // NumLines = n with n a script variable holding the integer 0.
    VARIANT n;
    // A 16-bit integer on purpose: the control works with a long, so the clamped 1 has to be
    // converted back to VT_I2 before it is stored in the variable.
    V_VT(&n) = VT_I2;
    V_I2(&n) = 0;
    EXPECT_EQ(Put(d.Get(), kDispNumLines, RefTo(n)), S_OK);
    EXPECT_EQ(V_VT(&n), VT_I2);
    EXPECT_EQ(V_I2(&n), 1) << "clamped value written back, in the variable's own type";
    EXPECT_EQ(GetI4(d.Get(), kDispNumLines), 1);

    // MaxMargin through a by-reference long.
    LONG margin = -3;
    VARIANT longRef;
    V_VT(&longRef) = VT_BYREF | VT_I4;
    V_I4REF(&longRef) = &margin;
    EXPECT_EQ(Put(d.Get(), kDispMaxMargin, longRef), S_OK);
    EXPECT_EQ(margin, 1);

    // Colours: a negative long is a system colour; a string converts by the rules.
    VARIANT color = I4Variant(static_cast<LONG>(0x80000005));
    EXPECT_EQ(Put(d.Get(), kDispForeColor, color), S_OK);
    EXPECT_EQ(static_cast<DWORD>(GetI4(d.Get(), kDispForeColor)), 0x80000005u);
    V_VT(&color) = VT_BSTR;
    V_BSTR(&color) = SysAllocString(L"255");
    EXPECT_EQ(Put(d.Get(), kDispBackColor, color), S_OK);
    // The caller still owns the string after the put, so it is freed here.
    VariantClear(&color);
    EXPECT_EQ(GetI4(d.Get(), kDispBackColor), 255);

    // AddLine with a number held by reference.
    VARIANT number = I4Variant(42);
    VARIANT numberRef = RefTo(number);
    DISPPARAMS args = {&numberRef, nullptr, 1, 0};
    EXPECT_EQ(d->Invoke(kDispAddLine, IID_NULL, 0, DISPATCH_METHOD, &args, nullptr, nullptr, nullptr),
              S_OK);
    // AddLine needs text, but the conversion must happen on a copy: the script's variable is still
    // the number 42 afterwards.
    EXPECT_EQ(V_VT(&number), VT_I4);
    EXPECT_EQ(V_I4(&number), 42);
}

TEST(LateBinding, FailuresCarryTheRunTimeErrorAndRichErrorInfo) {
    ComApartment com;
    ComPtr<IDispatch> d = CreateControl<IDispatch>(IID_IDispatch);
    ASSERT_TRUE(d);
    const VARIANT yes = BoolVariant(VARIANT_TRUE);
    // The property is set away from False first, so that the check for an unchanged value after
    // the failed put means something.
    ASSERT_EQ(Put(d.Get(), kDispLockDisplay, yes), S_OK);

    VARIANT abc;
    V_VT(&abc) = VT_BSTR;
    V_BSTR(&abc) = SysAllocString(L"abc");
    EXCEPINFO info{};
    EXPECT_EQ(Put(d.Get(), kDispLockDisplay, abc, DISPATCH_PROPERTYPUT, &info), DISP_E_EXCEPTION);
    // The low word 0x000D is 13 in decimal, the run-time error number, placed under 0x800A0000.
    EXPECT_EQ(static_cast<DWORD>(info.scode), 0x800A000Du) << "run-time error 13";
    EXPECT_EQ(std::wstring(info.bstrSource ? info.bstrSource : L""), L"Ambrel");
    EXPECT_NE(info.bstrDescription, nullptr);
    // The strings in EXCEPINFO belong to the caller once Invoke has returned.
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    EXPECT_EQ(GetBool(d.Get(), kDispLockDisplay), VARIANT_TRUE) << "unchanged";

    // Through the dual vtable: the conversion's own HRESULT, and the error info.
    ComPtr<IAmbrelBox> box = d.As<IAmbrelBox>(kIidAmbrelBox);
    EXPECT_EQ(box->putref_LockDisplay(&abc), DISP_E_TYPEMISMATCH);
    ComPtr<IErrorInfo> error;
    // GetErrorInfo also clears the thread's error object, so it can be fetched once and has to
    // follow the failing call directly.
    ASSERT_EQ(GetErrorInfo(0, error.Out()), S_OK);
    Bstr source;
    error->GetSource(source.Out());
    EXPECT_EQ(source.Str(), L"Ambrel");
    EXPECT_EQ(box.As<ISupportErrorInfo>(IID_ISupportErrorInfo)->InterfaceSupportsErrorInfo(kIidAmbrelBox),
              S_OK);

    // 99 is a value the call would not produce, so finding 0 proves the index was written.
    // NumLines fails while Invoke converts the argument and reports the type mismatch with its
    // index; LockDisplay takes a VARIANT, fails inside the member and therefore arrives as
    // DISP_E_EXCEPTION.
    UINT argError = 99;
    EXPECT_EQ(Put(d.Get(), kDispNumLines, abc, DISPATCH_PROPERTYPUT, nullptr, &argError),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argError, 0u);
    VariantClear(&abc);

    DISPPARAMS none{};
    EXPECT_EQ(d->Invoke(12345, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(d->Invoke(kDispAddLine, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Put(d.Get(), kDispRefresh, yes), DISP_E_MEMBERNOTFOUND) << "a method has no put";
}

}  // namespace
}  // namespace ambrel::package::test
