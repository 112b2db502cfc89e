// The control on the Windows run time, fed through AddLine like a host program does.
#include "LogViews.h"

#if __has_include("host/win32/Win32Host.h")
#include <string>

#include "control/AmbrelBox.h"
#include "control/AmbrelBoxProbe.h"
#include "host/win32/Win32Host.h"
#include "store/clsLines.h"

namespace ambrel::bench {
namespace {

struct Callbacks final : win32::HostCallbacks {
    void PropertyChanged(const std::u16string&) override {}
    void StringSelected(std::u16string&) override {}
    int16_t AmbientUserMode() override { return -1; }
    void ReportError(const host::RuntimeError& e) override { errors.push_back(static_cast<int32_t>(e.Number())); }
    std::vector<int32_t> errors;
};

class AmbrelLog final : public LogView {
public:
    AmbrelLog(const ViewSpec& view, int limit, int back, int tallChars = 0)
        : LogView(view, limit), back_(tallChars ? 0 : back), tallChars_(tallChars) {
        host_ = std::make_unique<win32::Win32Host>(GetModuleHandleW(nullptr), callbacks_);
        box_ = std::make_unique<AmbrelBox>(*host_);
        host_->SetParentWindow(frame_);
        host_->SetBounds(RECT{0, 0, view.widthPx, view.heightPx});
        host_->Show(true);
        int32_t n = limit;
        box_->SetNumLines(n);
    }
    ~AmbrelLog() override {
        box_.reset();
        host_.reset();
    }

    std::wstring Name() const override {
        if (tallChars_) return L"AmbrelBox tall";
        return back_ ? L"AmbrelBox back" : L"AmbrelBox";
    }

    void Prefill(const std::vector<std::u16string>& lines) override {
        // Straight into the history, then one push with no line to bring the scroll bar
        // in step and draw: the lines not drawn yet are wrapped when the walk reaches
        // them, as after a resize.
        clsLines& store = AmbrelBoxProbe::Lines(*box_);
        for (const auto& line : lines) store.Add(line);
        AmbrelBoxProbe::PushLine(*box_, std::u16string(), false);
        // The push found the scroll bar at the empty history's position, which is not the
        // newest line: go there as a user would.
        host_->VPos().SetValue(store.Count());
    }

    void Add(const std::u16string& line) override {
        box_->AddLine(line);
        ++sinceTall_;
        // The control draws its text at once; what it leaves to the paint messages (the
        // scroll bar's thumb) is painted now, as the peers' windows are updated.
        RedrawWindow(frame_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    void ScrollBack(int) override {
        if (tallChars_) {
            // One tall line at a time: the one added before goes (straight from the
            // history, so that a long history does not fill with them).
            clsLines& store = AmbrelBoxProbe::Lines(*box_);
            if (tallPushed_ && sinceTall_ + 1 <= store.Count()) store.Remove(sinceTall_ + 1);
            tallPushed_ = true;
            sinceTall_ = 0;
            std::u16string tall;
            tall.reserve(static_cast<size_t>(tallChars_));
            for (int i = 0; static_cast<int>(tall.size()) < tallChars_; ++i)
                tall += i % 9 == 8 ? u' ' : static_cast<char16_t>(u'a' + i % 26);
            box_->AddLine(tall);
            RedrawWindow(frame_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            // Its full pass is not timed: let its drawing reach the screen first.
            GdiFlush();
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            return;
        }
        // Each push while scrolled back keeps the same lines in view: the distance to
        // the newest line grows by one per line, so it is set again before each batch.
        const int32_t count = AmbrelBoxProbe::Lines(*box_).Count();
        host_->VPos().SetValue(count - back_);
    }

    void Resize(int widthPx, int heightPx) override {
        ResizeFrame(widthPx, heightPx);
        host_->SetBounds(RECT{0, 0, widthPx, heightPx});
        RedrawWindow(frame_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    std::wstring Check() override {
        if (!callbacks_.errors.empty())
            return L"reported error " + std::to_wstring(callbacks_.errors.front());
        const int32_t want = tallChars_ && tallPushed_ && limit_ > 1 ? limit_ - 1 : limit_;
        if (AmbrelBoxProbe::Lines(*box_).Count() != want && AmbrelBoxProbe::Lines(*box_).Count() != limit_)
            return L"holds a different number of lines";
        const int32_t value = host_->VPos().Value();
        if (back_ == 0 && value != AmbrelBoxProbe::Lines(*box_).Count()) return L"does not show the newest line";
        if (back_ != 0 && value == limit_) return L"is not scrolled back";
        if (tallChars_ && AmbrelBoxProbe::Lines(*box_).Item(1).Text().size() > 1000)
            return L"the tall line was never pushed out of the newest place";
        return {};
    }

private:
    int back_;
    int tallChars_;
    bool tallPushed_ = false;
    int32_t sinceTall_ = 0;  // lines added since the tall one
    Callbacks callbacks_;
    std::unique_ptr<win32::Win32Host> host_;
    std::unique_ptr<AmbrelBox> box_;
};

}  // namespace

std::unique_ptr<LogView> MakeAmbrelLog(const ViewSpec& view, int limit, int back) {
    return std::make_unique<AmbrelLog>(view, limit, back);
}

std::unique_ptr<LogView> MakeAmbrelTallLog(const ViewSpec& view, int limit, int tallChars, int) {
    return std::make_unique<AmbrelLog>(view, limit, 0, tallChars);
}

}  // namespace ambrel::bench

#else

namespace ambrel::bench {
std::unique_ptr<LogView> MakeAmbrelLog(const ViewSpec&, int, int) { return nullptr; }
std::unique_ptr<LogView> MakeAmbrelTallLog(const ViewSpec&, int, int, int) { return nullptr; }
}  // namespace ambrel::bench

#endif
