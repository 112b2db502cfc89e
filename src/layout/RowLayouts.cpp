// The layouts of the rows of lines that are not simple text, kept for the lines in view.
#include <algorithm>

#include "layout/LinePicture.h"
#include "store/clsLine.h"

namespace ambrel::layout {

void LinePicture::ForgetStaleLayouts() {
    if (layoutsGen_ == nCalcGen && layoutsFontCopies_ == fontCopies_) return;
    layouts_.clear();
    wrapLayouts_.clear();
    layoutsGen_ = nCalcGen;
    layoutsFontCopies_ = fontCopies_;
}

std::shared_ptr<const host::RowLayout> LinePicture::LayoutOf(const clsLine& line,
                                                             std::u16string_view piece) {
    if (!line.UsesEngine()) return nullptr;
    host::TextShaper* shaper = host_.Buffer().Shaper();
    if (!shaper) return nullptr;
    ForgetStaleLayouts();
    const std::u16string_view text = line.Text();
    const bool inText = piece.data() >= text.data() && piece.data() + piece.size() <= text.data() + text.size();
    if (!inText) return std::make_shared<const host::RowLayout>(shaper->LayoutRow(piece));
    const LayoutKey key{line.Stamp(), static_cast<size_t>(piece.data() - text.data()), piece.size()};
    if (const auto found = layouts_.find(key); found != layouts_.end()) return found->second;
    std::shared_ptr<const host::RowLayout> layout;
    for (const auto& [k, wrapped] : wrapLayouts_)
        if (k == key) {
            layout = wrapped;
            break;
        }
    if (!layout) layout = std::make_shared<const host::RowLayout>(shaper->LayoutRow(piece));
    if (std::find(viewStamps_.begin(), viewStamps_.end(), line.Stamp()) != viewStamps_.end())
        layouts_.emplace(key, layout);
    return layout;
}

void LinePicture::KeepWrapLayout(const clsLine& line, host::RowLayout layout) {
    ForgetStaleLayouts();
    // A layout kept under the same key is this one: the same text in the same font.
    const LayoutKey key{line.Stamp(), 0, line.Text().size()};
    if (layouts_.contains(key)) return;
    for (const auto& kept : wrapLayouts_)
        if (kept.first == key) return;
    if (wrapLayouts_.size() >= kWrapLayouts) wrapLayouts_.erase(wrapLayouts_.begin());
    wrapLayouts_.emplace_back(key, std::make_shared<const host::RowLayout>(std::move(layout)));
}

void LinePicture::KeepLayoutsInView() {
    wrapLayouts_.clear();
    std::erase_if(layouts_, [&](const auto& kept) {
        return std::find(viewStamps_.begin(), viewStamps_.end(), kept.first.stamp) == viewStamps_.end();
    });
}

size_t LinePicture::KeptLayoutLines() const {
    std::vector<uint64_t> stamps;
    for (const auto& kept : layouts_) stamps.push_back(kept.first.stamp);
    std::sort(stamps.begin(), stamps.end());
    return static_cast<size_t>(std::unique(stamps.begin(), stamps.end()) - stamps.begin());
}

}  // namespace ambrel::layout
