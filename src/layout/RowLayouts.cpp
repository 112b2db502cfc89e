// The layouts of the rows of lines that are not simple text, kept for the lines in view.
#include <algorithm>

#include "layout/LinePicture.h"
#include "store/clsLine.h"

namespace ambrel::layout {

std::shared_ptr<const host::RowLayout> LinePicture::LayoutOf(const clsLine& line,
                                                             std::u16string_view piece) {
    if (!line.UsesEngine()) return nullptr;
    host::TextShaper* shaper = host_.Buffer().Shaper();
    if (!shaper) return nullptr;
    if (layoutsGen_ != nCalcGen || layoutsFontCopies_ != fontCopies_) {
        layouts_.clear();
        layoutsGen_ = nCalcGen;
        layoutsFontCopies_ = fontCopies_;
    }
    const std::u16string_view text = line.Text();
    const bool inText = piece.data() >= text.data() && piece.data() + piece.size() <= text.data() + text.size();
    const bool keep = inText && std::find(viewStamps_.begin(), viewStamps_.end(), line.Stamp()) !=
                                    viewStamps_.end();
    if (!keep) return std::make_shared<const host::RowLayout>(shaper->LayoutRow(piece));
    const LayoutKey key{line.Stamp(), static_cast<size_t>(piece.data() - text.data()), piece.size()};
    auto found = layouts_.find(key);
    if (found == layouts_.end())
        found = layouts_.emplace(key, std::make_shared<const host::RowLayout>(shaper->LayoutRow(piece))).first;
    return found->second;
}

void LinePicture::KeepLayoutsInView() {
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
