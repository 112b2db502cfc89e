/*
 * Stands in for a windowed run time, so a control can be driven and observed in memory. A delivery
 * takes input from the test, updates the host's state where needed and calls the control's handler
 * through Dispatch, which turns an exception into an entry in errors_. Calls in the other
 * direction, from the control to its host, are logged in vectors before an optional callback runs.
 * Nothing reaches a handler until SetEvents has registered one.
 */
#include "host/headless/HeadlessHost.h"

#include "host/Caught.h"

namespace ambrel::headless {

HeadlessHost::HeadlessHost(const HeadlessOptions& options)
    : twips_{options.twipsPerPixelX, options.twipsPerPixelY},
      codePage_(options.codePage ? options.codePage : &windows1252_),
      scaleWidth_(options.scaleWidth),
      scaleHeight_(options.scaleHeight),
      userMode_(options.userMode),
      font_(host::MakeHeadlessFont()) {
    gdi_.SetCxVScroll(options.cxVScroll);
    buffer_ = std::make_unique<HeadlessSurface>(gdi_, twips_, true);
    display_ = std::make_unique<HeadlessSurface>(gdi_, twips_, false);
    // The bar reports a change through this callback, so a failing VPosChange also ends in
    // errors_. While the constructor places the children, events_ is still null and Dispatch drops
    // the call.
    vPos_ = std::make_unique<HeadlessScrollBar>(twips_, [this] {
        Dispatch([](host::ControlEvents& e) { e.VPosChange(); });
    });
    // Design positions of the children: both surfaces cover the control and the scroll
    // bar stands at its right edge, until the first Resize places them.
    for (HeadlessSurface* s : {buffer_.get(), display_.get()}) {
        s->SetWidth(scaleWidth_);
        s->SetHeight(scaleHeight_);
    }
    // With the default options, 17 pixels at 15 twips each give a bar 255 twips wide, whose left
    // edge lands at 4800 - 255 = 4545.
    const float barWidth = ScaleX(static_cast<float>(options.cxVScroll), host::kScalePixels,
                                  host::kScaleTwips);
    vPos_->SetWidth(barWidth);
    vPos_->SetLeft(scaleWidth_ - vPos_->Width());
    vPos_->SetHeight(scaleHeight_);
}

HeadlessHost::~HeadlessHost() = default;

template <typename Handler>
void HeadlessHost::Dispatch(Handler&& handler) {
    if (!events_) return;
    try {
        handler(*events_);
    } catch (...) {  // whatever a handler throws, as the Windows run time reports it
        errors_.push_back(host::CaughtError());
    }
}

float HeadlessHost::ScaleX(float value, int16_t fromMode, int16_t toMode) const {
    return twips_.ScaleX(value, fromMode, toMode);
}

float HeadlessHost::ScaleY(float value, int16_t fromMode, int16_t toMode) const {
    return twips_.ScaleY(value, fromMode, toMode);
}

void HeadlessHost::PropertyChanged(const std::u16string& name) {
    propertyChanges_.push_back(name);
}

void HeadlessHost::RaiseStringSelected(std::u16string& text) {
    // Logged before the callback, which gets the string by reference and may change it: the log
    // keeps the text as raised. An exception from the callback passes through to the caller.
    selectedTexts_.push_back(text);
    if (onStringSelected) onStringSelected(text);
}

void HeadlessHost::ShowModal(host::Form& form) {
    shownForms_.push_back(form.Layout().caption);
    if (onShowModal) onShowModal(form);
}

void HeadlessHost::DeliverResize(float scaleWidth, float scaleHeight) {
    // Declared first so that it is released last: Dispatch may still write to errors_ after the
    // handler has let the owner go.
    host::OwnerHold hold(owner_);
    // The new extent is stored before the event, since a Resize handler reads it back through
    // ScaleWidth and ScaleHeight.
    scaleWidth_ = scaleWidth;
    scaleHeight_ = scaleHeight;
    Dispatch([](host::ControlEvents& e) { e.Resize(); });
}

void HeadlessHost::DeliverPaint() {
    host::OwnerHold hold(owner_);
    Dispatch([](host::ControlEvents& e) { e.DisplayPaint(); });
}

void HeadlessHost::DeliverShown(bool shown) {
    // Compared before shown_ is overwritten, so showing a display already shown does not paint
    // again.
    const bool showing = shown && !shown_;
    shown_ = shown;
    if (showing) DeliverPaint();
}

void HeadlessHost::DeliverMouseDown(int16_t button, int16_t shift, float x, float y) {
    if (!shown_) return;  // the window system gives a hidden window no press
    host::OwnerHold hold(owner_);
    Dispatch([&](host::ControlEvents& e) { e.DisplayMouseDown(button, shift, x, y); });
}

void HeadlessHost::DeliverMouseMove(int16_t button, int16_t shift, float x, float y) {
    host::OwnerHold hold(owner_);
    Dispatch([&](host::ControlEvents& e) { e.DisplayMouseMove(button, shift, x, y); });
}

void HeadlessHost::DeliverMouseUp(int16_t button, int16_t shift, float x, float y) {
    host::OwnerHold hold(owner_);
    Dispatch([&](host::ControlEvents& e) { e.DisplayMouseUp(button, shift, x, y); });
}

void HeadlessHost::UserScrollTo(int32_t value) {
    host::OwnerHold hold(owner_);
    vPos_->UserMoveTo(value);
}

void HeadlessHost::DeliverMouseWheel(int32_t delta, int32_t linesPerNotch) {
    Dispatch([&](host::ControlEvents& e) { e.MouseWheel(delta, linesPerNotch); });
}

bool HeadlessHost::DeliverKeyDown(int16_t keyCode, int16_t shift) {
    host::OwnerHold hold(owner_);
    // Stays false when no events are registered, because Dispatch then never runs the lambda.
    bool taken = false;
    Dispatch([&](host::ControlEvents& e) {
        taken = true;  // a handler that failed had taken the key
        taken = e.KeyDown(keyCode, shift);
    });
    return taken;
}

void HeadlessHost::ListChanged(const host::ListChange& change) noexcept {
    if (!recordListChanges_) return;
    try {
        listChanges_.push_back(change);
    } catch (...) {  // a record lost to a full heap: the contract promises not to throw
    }
}

host::FontRef HeadlessHost::NewStdFont() {
    auto font = host::MakeHeadlessFont();
    // A font made before any SetFontMetrics call measures by its own attributes.
    if (fixedMetrics_) font->SetMetrics(fixedMetrics_->widthsPx, fixedMetrics_->rowHeightPx);
    return font;
}

void HeadlessHost::SetFontMetrics(const std::array<float, 256>& widthsPx, float rowHeightPx) {
    // Kept for fonts made later; those NewStdFont has already handed out are not changed.
    fixedMetrics_ = Metrics{widthsPx, rowHeightPx};
    font_->SetMetrics(widthsPx, rowHeightPx);
    buffer_->GlyphFont().SetMetrics(widthsPx, rowHeightPx);
    display_->GlyphFont().SetMetrics(widthsPx, rowHeightPx);
}

}  // namespace ambrel::headless
