// The widths the text engine gave the words of a line it laid out, kept by the word's
// text so a word met again is not laid out again: a long line of a script the engine
// shapes is mostly words it has already met. The wrap keeps them for one line, so they
// hold no memory between wraps and no font change can leave them stale.
//
// A word is a run of user-perceived characters between spaces, tabs, CR and LF (each
// space or tab a word of its own). No script the engine shapes joins across a space,
// so a word's advances do not depend on the words around it; what does (the order of
// right-to-left runs) does not change a width. Only the font decides them.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ambrel::layout {

class ShapedWords {
public:
    // Per code unit of the word, as ShapedUnits holds them: its cluster's advance on the
    // cluster's first unit, 0 on the rest; and 1 where a row may start.
    struct Shape {
        std::vector<int32_t> widths;
        std::vector<uint8_t> starts;
    };

    // Words longer than this are not kept: they seldom come again, and hashing them
    // costs what laying them out saves.
    static constexpr size_t kLongestWord = 64;
    // Kept words at most; the next one after that starts the set afresh.
    static constexpr size_t kMostWords = 16384;

    // The kept shape of word, or null.
    const Shape* Find(std::u16string_view word) const {
        if (word.size() == 1 && word[0] < kOneUnit) {
            const Shape& one = oneUnit_[word[0]];
            return one.widths.empty() ? nullptr : &one;
        }
        if (word.size() > kLongestWord) return nullptr;
        const auto found = words_.find(word);
        return found == words_.end() ? nullptr : &found->second;
    }
    // Keeps the shape of word (word.size() widths and starts).
    void Keep(std::u16string_view word, const int32_t* widths, const uint8_t* starts);
    size_t Count() const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
    };
    std::unordered_map<std::u16string, Shape, Hash, std::equal_to<>> words_;
    // Words of one ASCII unit (every space between two words), kept apart: no hashing.
    static constexpr char16_t kOneUnit = 128;
    std::array<Shape, kOneUnit> oneUnit_;
};

}  // namespace ambrel::layout
