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
    AmbrelLog(const ViewSpec& view, int limit, int back) : LogView(view, limit), back_(back) {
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
        host_->VPos().SetValue(static_cast<int16_t>(store.Count()));
    }

    void Add(const std::u16string& line) override {
        box_->AddLine(line);
        // The control draws its text at once; what it leaves to the paint messages (the
        // scroll bar's thumb) is painted now, as the peers' windows are updated.
        RedrawWindow(frame_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    void ScrollBack(int) override {
        // Each push while scrolled back keeps the same lines in view: the distance to
        // the newest line grows by one per line, so it is set again before each batch.
        const int32_t count = AmbrelBoxProbe::Lines(*box_).Count();
        host_->VPos().SetValue(static_cast<int16_t>(count - back_));
    }

    void Resize(int widthPx, int heightPx) override {
        ResizeFrame(widthPx, heightPx);
        host_->SetBounds(RECT{0, 0, widthPx, heightPx});
        RedrawWindow(frame_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    std::wstring Check() override {
        if (!callbacks_.errors.empty())
            return L"reported error " + std::to_wstring(callbacks_.errors.front());
        if (AmbrelBoxProbe::Lines(*box_).Count() != limit_) return L"holds a different number of lines";
        const int32_t value = host_->VPos().Value();
        if (back_ == 0 && value != limit_) return L"does not show the newest line";
        if (back_ != 0 && value == limit_) return L"is not scrolled back";
        return {};
    }

private:
    int back_;
    Callbacks callbacks_;
    std::unique_ptr<win32::Win32Host> host_;
    std::unique_ptr<AmbrelBox> box_;
};

}  // namespace

std::unique_ptr<LogView> MakeAmbrelLog(const ViewSpec& view, int limit, int back) {
    return std::make_unique<AmbrelLog>(view, limit, back);
}

}  // namespace ambrel::bench

#else

namespace ambrel::bench {
std::unique_ptr<LogView> MakeAmbrelLog(const ViewSpec&, int, int) { return nullptr; }
}  // namespace ambrel::bench

#endif
