#include "layout/ShapedWords.h"

namespace ambrel::layout {

void ShapedWords::Keep(std::u16string_view word, const int32_t* widths, const uint8_t* starts) {
    if (word.empty() || word.size() > kLongestWord) return;
    if (words_.size() >= kMostWords) words_.clear();
    Shape& shape = words_[std::u16string(word)];
    shape.widths.assign(widths, widths + word.size());
    shape.starts.assign(starts, starts + word.size());
}

}  // namespace ambrel::layout
