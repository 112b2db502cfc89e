// The headless run time: an in-memory user-control object with its three children,
// for native tests, the native demo and benchmarks.
//
// Everything the control asks of its run time is kept where a test can read it: the
// pictures of both surfaces, property-change names, raised StringSelected texts, modal
// form requests. Events are delivered by the Deliver... methods; each runs the control's
// handler inside the run time's one error sink: a RuntimeError from a handler is
// recorded in Errors() and goes no further, as in a real run time's event dispatch.
// Change of the scroll bar goes through the same sink, also when code moved Value.
// With an owner set, every delivery holds it until the delivery has returned.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/Owner.h"
#include "host/headless/HeadlessFont.h"
#include "host/headless/HeadlessGdi.h"
#include "host/headless/HeadlessScrollBar.h"
#include "host/headless/HeadlessSurface.h"
#include "host/headless/Twips.h"
#include "host/headless/Windows1252.h"

namespace ambrel::headless {

struct HeadlessOptions {
    float twipsPerPixelX = 15.0f;
    float twipsPerPixelY = 15.0f;
    // The control's extent at creation.
    float scaleWidth = 4800.0f;
    float scaleHeight = 3600.0f;
    int16_t userMode = -1;  // run mode
    int32_t cxVScroll = 17;
    // Another ANSI code page (a double-byte one, say); must outlive the host.
    // nullptr: Windows-1252.
    const host::CodePage* codePage = nullptr;
};

class HeadlessHost final : public host::Host {
public:
    explicit HeadlessHost(const HeadlessOptions& options = {});
    ~HeadlessHost() override;

    // host::Host
    float ScaleWidth() const override { return scaleWidth_; }
    float ScaleHeight() const override { return scaleHeight_; }
    int16_t ScaleMode() const override { return host::kScaleTwips; }
    float ScaleX(float value, int16_t fromMode, int16_t toMode) const override;
    float ScaleY(float value, int16_t fromMode, int16_t toMode) const override;
    host::StdFont& Font() override { return *font_; }
    int16_t AmbientUserMode() override { return userMode_; }
    void PropertyChanged(const std::u16string& name) override;
    void RaiseStringSelected(std::u16string& text) override;
    host::Surface& Buffer() override { return *buffer_; }
    host::Surface& Display() override { return *display_; }
    host::ScrollBar& VPos() override { return *vPos_; }
    host::Gdi& GetGdi() override { return gdi_; }
    const host::CodePage& GetCodePage() const override { return *codePage_; }
    host::FontRef NewStdFont() override;
    void ShowModal(host::Form& form) override;
    void SetEvents(host::ControlEvents* events) override { events_ = events; }
    void SetAccessibleList(host::AccessibleList* list) override { list_ = list; }
    void ListChanged(const host::ListChange& change) noexcept override;
    bool DisplayShown() const override { return shown_; }

    // Whoever owns this run time and its control (nullptr: nobody counts). Each
    // Deliver... and UserScrollTo holds it to its end, so an owner let go by a handler
    // of the host (onStringSelected, onShowModal) is destroyed only after the delivery.
    void SetOwner(host::Owner* owner) { owner_ = owner; }

    // What the container and the user do.
    void DeliverResize(float scaleWidth, float scaleHeight);
    void DeliverPaint();
    // The display hidden (false) or shown (true), as a container hides and shows the
    // control; shown by default. Showing a hidden display paints it, as a window does; a
    // hidden one takes no press, as the window system gives it none (moves and releases
    // still arrive, for a drag begun before the hide).
    void DeliverShown(bool shown);
    void DeliverMouseDown(int16_t button, int16_t shift, float x, float y);
    void DeliverMouseMove(int16_t button, int16_t shift, float x, float y);
    void DeliverMouseUp(int16_t button, int16_t shift, float x, float y);
    void UserScrollTo(int32_t value);
    void DeliverMouseWheel(int32_t delta, int32_t linesPerNotch);
    // A key pressed on the focused display; true when the control took it.
    bool DeliverKeyDown(int16_t keyCode, int16_t shift);
    void SetAmbientUserMode(int16_t mode) { userMode_ = mode; }

    // Fixes the metrics of every font of the control (its own, both surfaces', and the
    // fonts NewStdFont makes from now on), whatever their attributes.
    void SetFontMetrics(const std::array<float, 256>& widthsPx, float rowHeightPx);

    // Readable state.
    HeadlessSurface& BufferSurface() { return *buffer_; }
    HeadlessSurface& DisplaySurface() { return *display_; }
    HeadlessScrollBar& ScrollBar() { return *vPos_; }
    HeadlessGdi& Gdi() { return gdi_; }
    host::HeadlessFont& ControlFont() { return *font_; }
    const Twips& Scale() const { return twips_; }
    const std::vector<host::RuntimeError>& Errors() const { return errors_; }
    void ClearErrors() { errors_.clear(); }
    std::vector<std::u16string>& PropertyChanges() { return propertyChanges_; }
    std::vector<std::u16string>& SelectedTexts() { return selectedTexts_; }
    // The control's list as an accessibility client reaches it (nullptr when none is
    // registered), and the changes it reported, in order, once recording is on (off by
    // default: a benchmark's or a soak's millions of pushes are not kept).
    host::AccessibleList* List() { return list_; }
    void RecordListChanges(bool on) { recordListChanges_ = on; }
    std::vector<host::ListChange>& ListChanges() { return listChanges_; }
    // Captions of the forms shown modally, in order.
    std::vector<std::u16string>& ShownForms() { return shownForms_; }
    // Called inside RaiseStringSelected (a host's event handler); may throw.
    std::function<void(std::u16string& text)> onStringSelected;
    // Called inside ShowModal while the form is up (a user clicking its buttons).
    std::function<void(host::Form& form)> onShowModal;

private:
    template <typename Handler>
    void Dispatch(Handler&& handler);

    Twips twips_;
    Windows1252 windows1252_;
    const host::CodePage* codePage_;
    HeadlessGdi gdi_;
    float scaleWidth_, scaleHeight_;
    int16_t userMode_;
    std::shared_ptr<host::HeadlessFont> font_;
    std::unique_ptr<HeadlessSurface> buffer_;
    std::unique_ptr<HeadlessSurface> display_;
    std::unique_ptr<HeadlessScrollBar> vPos_;
    host::ControlEvents* events_ = nullptr;
    host::Owner* owner_ = nullptr;
    host::AccessibleList* list_ = nullptr;
    std::vector<host::ListChange> listChanges_;
    bool recordListChanges_ = false;
    bool shown_ = true;
    std::vector<host::RuntimeError> errors_;
    std::vector<std::u16string> propertyChanges_;
    std::vector<std::u16string> selectedTexts_;
    std::vector<std::u16string> shownForms_;
    struct Metrics {
        std::array<float, 256> widthsPx;
        float rowHeightPx;
    };
    std::optional<Metrics> fixedMetrics_;
};

}  // namespace ambrel::headless
