#include "layout/ShapedWords.h"

namespace ambrel::layout {

void ShapedWords::Keep(std::u16string_view word, const int32_t* widths, const uint8_t* starts) {
    if (word.empty() || word.size() > kLongestWord) return;
    const bool one = word.size() == 1 && word[0] < kOneUnit;
    if (!one && words_.size() >= kMostWords) words_.clear();
    Shape& shape = one ? oneUnit_[word[0]] : words_[std::u16string(word)];
    shape.widths.assign(widths, widths + word.size());
    shape.starts.assign(starts, starts + word.size());
}

size_t ShapedWords::Count() const {
    size_t count = words_.size();
    for (const Shape& one : oneUnit_) count += one.widths.empty() ? 0 : 1;
    return count;
}

}  // namespace ambrel::layout
