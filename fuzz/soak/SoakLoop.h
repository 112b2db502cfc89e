// The soak: many AddLine calls of random lengths (up to 10,000 code units of any value,
// NUL, CR and LF included) with drags, font, size, limit and scroll changes in between,
// on whichever run time the driver stands for. It checks as it goes that no line is
// lost (the history holds min(lines pushed, limit) lines, the queue is empty after every
// drag, no event reported an error) and samples memory and object counts; after the
// warm-up the counts must stay flat.
//
// A driver provides:
//   AmbrelBox& Box();  clsLines& Lines();  int32_t PendingCount();
//   void Resize(int widthPx, int heightPx);
//   void Press(int xPx, int yPx);  void Move(int xPx, int yPx);  void Release(int xPx, int yPx);
//   void Scroll(int32_t value);
//   void SetFontMetrics(int charWidthPx, int rowHeightPx);   // before the Font put
//   size_t ErrorCount();                                      // errors the events reported
//   Sample Measure();                                         // memory and object counts
#pragma once
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "control/AmbrelBox.h"
#include "host/StdFont.h"
#include "store/clsLines.h"

namespace ambrel::soak {

struct Sample {
    int64_t lines = 0;          // AddLine calls so far
    int64_t heapBytes = 0;      // bytes allocated and not freed
    int64_t textBytes = 0;      // of which the texts of the lines held (2 bytes a unit)
    int64_t residentBytes = 0;  // the process's resident set
    int64_t gdiObjects = 0;     // GDI objects of the process (live regions when headless)
    int64_t userObjects = 0;    // USER objects of the process (0 when headless)
};

struct SoakResult {
    std::vector<Sample> samples;
    std::string failure;  // empty when every check held
};

template <typename Driver>
class SoakLoop {
public:
    SoakLoop(Driver& d, uint32_t seed) : d_(d), rng_(seed) {}

    SoakResult Run(int64_t totalLines, int64_t sampleEvery) {
        SoakResult result;
        int32_t limit = 2000;
        d_.Box().SetNumLines(limit);
        d_.Resize(widthPx_, heightPx_);
        int64_t expectCount = 0;  // lines the history must hold
        for (int64_t n = 0; n < totalLines && result.failure.empty();) {
            // Between lines: now and then a drag with lines arriving during it, a font
            // or size change, a new limit or a scroll.
            const int event = Int(0, 999);
            if (event < 3 && expectCount > 0) {
                const int arriving = Int(0, 5);
                d_.Press(Int(0, widthPx_), Int(0, heightPx_));
                for (int i = 0; i < arriving && n < totalLines; ++i, ++n) {
                    d_.Move(Int(-20, widthPx_ + 20), Int(-20, heightPx_ + 20));
                    d_.Box().AddLine(Line());
                }
                d_.Release(Int(-20, widthPx_ + 20), Int(-20, heightPx_ + 20));
                expectCount = std::min<int64_t>(expectCount + arriving, limit);
                if (d_.PendingCount() != 0) result.failure = "lines left queued after a drag";
            } else if (event < 4) {
                d_.SetFontMetrics(Int(3, 16), Int(8, 30));
                host::FontRef font = d_.Box().Font();
                font->PutProperty(host::kFontBold, host::Variant::Bool(Int(0, 1) == 1));
                d_.Box().SetFont(font);
            } else if (event < 6) {
                widthPx_ = Int(1, 480);
                heightPx_ = Int(1, 360);
                d_.Resize(widthPx_, heightPx_);
            } else if (event < 7) {
                limit = Int(1, 3000);
                d_.Box().SetNumLines(limit);
                expectCount = std::min<int64_t>(expectCount, limit);
            } else if (event < 12) {
                d_.Scroll(Int(1, limit));
            } else {
                d_.Box().AddLine(Line());
                ++n;
                expectCount = std::min<int64_t>(expectCount + 1, limit);
            }
            if (d_.Lines().Count() != expectCount)
                result.failure = "history holds " + std::to_string(d_.Lines().Count()) +
                                 " lines, expected " + std::to_string(expectCount);
            if (d_.ErrorCount() != 0) result.failure = "an event reported an error";
            if (n >= nextSample_) {
                // Sampled at one size, so that the surfaces' pictures weigh the same.
                widthPx_ = kSampleWidthPx;
                heightPx_ = kSampleHeightPx;
                d_.Resize(widthPx_, heightPx_);
                Sample s = Measure(n);
                result.samples.push_back(s);
                std::printf("soak %8" PRId64 " lines: heap %7" PRId64 " KiB (%6" PRId64
                            " KiB of it line texts), resident %7" PRId64
                            " KiB, GDI objects %4" PRId64 ", USER objects %4" PRId64 "\n",
                            s.lines, s.heapBytes / 1024, s.textBytes / 1024,
                            s.residentBytes / 1024, s.gdiObjects, s.userObjects);
                std::fflush(stdout);
                nextSample_ += sampleEvery;
            }
        }
        d_.Resize(kSampleWidthPx, kSampleHeightPx);
        result.samples.push_back(Measure(totalLines));
        if (result.failure.empty()) result.failure = CheckFlat(result.samples);
        return result;
    }

    // The long history: totalLines log lines of 80 characters through a history of
    // `history` lines, in a view of a few rows, the user now and then holding the view
    // back and going to the newest line again. The history must hold min(lines, history)
    // lines throughout, and once it is full the live heap stays flat: within 2% and
    // 1 MiB of the first sample taken full (every line costs the same, so each trimmed
    // line gives back what the new one takes).
    SoakResult RunLong(int64_t totalLines, int32_t history) {
        SoakResult result;
        int32_t limit = history;
        d_.Box().SetNumLines(limit);
        d_.Resize(kSampleWidthPx, kLongHeightPx);
        const int64_t sampleEvery = std::max<int64_t>(1, totalLines / 20);
        int64_t nextSample = history;
        Sample fullAt;
        bool full = false;
        for (int64_t n = 0; n < totalLines && result.failure.empty();) {
            const int event = Int(0, 9999);
            if (event < 2) {
                d_.Scroll(Int(1, d_.Lines().Count()));  // held back from here on
            } else if (event < 4) {
                d_.Scroll(d_.Lines().Count());  // the newest line: followed again
            } else {
                d_.Box().AddLine(LogLine(static_cast<uint32_t>(n)));
                ++n;
            }
            if (d_.Lines().Count() != std::min<int64_t>(n, history)) {
                result.failure = "history holds " + std::to_string(d_.Lines().Count()) +
                                 " lines after " + std::to_string(n);
            }
            if (d_.ErrorCount() != 0) result.failure = "an event reported an error";
            if (n >= nextSample && result.failure.empty()) {
                Sample s = Measure(n);
                result.samples.push_back(s);
                std::printf("long soak %9" PRId64 " lines: heap %8" PRId64 " KiB, resident %8" PRId64
                            " KiB\n",
                            s.lines, s.heapBytes / 1024, s.residentBytes / 1024);
                std::fflush(stdout);
                if (!full) {
                    full = true;
                    fullAt = s;
                } else if (s.heapBytes > fullAt.heapBytes + fullAt.heapBytes / 50 + (1 << 20)) {
                    result.failure = "the heap grew to " + std::to_string(s.heapBytes) +
                                     " bytes after " + std::to_string(n) + " lines, from " +
                                     std::to_string(fullAt.heapBytes) + " once full";
                }
                nextSample += sampleEvery;
            }
        }
        return result;
    }

private:
    // A log line of exactly 80 characters, different for every n.
    static std::u16string LogLine(uint32_t n) {
        std::string s = "20261224 " + std::to_string(n) + " INFO request accepted from worker";
        while (s.size() < 80) s += " queue depth ok";
        s.resize(80);
        return std::u16string(s.begin(), s.end());
    }

    Sample Measure(int64_t lines) {
        Sample s = d_.Measure();
        s.lines = lines;
        clsLines& held = d_.Lines();
        for (int32_t i = 1; i <= held.Count(); ++i)
            s.textBytes += 2 * static_cast<int64_t>(held.Item(i).Text().size());
        return s;
    }

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // Lengths: mostly log-like lines, one in twenty up to the full 10,000 code units.
    std::u16string Line() {
        const int len = Int(0, 19) == 0 ? Int(0, 10000) : Int(0, 160);
        std::u16string s(static_cast<size_t>(len), u' ');
        for (auto& c : s) {
            const int k = Int(0, 99);
            if (k < 15) c = u' ';
            else if (k < 17) c = static_cast<char16_t>(u"\0\r\n"[Int(0, 2)]);
            else if (k < 25) c = static_cast<char16_t>(Int(0, 0xFFFF));  // any code unit
            else c = static_cast<char16_t>(u'a' + Int(0, 25));
        }
        return s;
    }

    // After the warm-up (the first quarter of the samples, at least two) nothing may
    // grow: the live heap beside the line texts stays within 10% and 1 MiB of the
    // largest warm-up sample (the number of lines held moves it by a few hundred KiB),
    // object counts no higher than theirs.
    static std::string CheckFlat(const std::vector<Sample>& samples) {
        if (samples.size() < 4) return {};
        const size_t warm = std::max<size_t>(2, samples.size() / 4);
        Sample ceiling;
        for (size_t i = 0; i < warm; ++i) {
            ceiling.heapBytes = std::max(ceiling.heapBytes, samples[i].heapBytes - samples[i].textBytes);
            ceiling.gdiObjects = std::max(ceiling.gdiObjects, samples[i].gdiObjects);
            ceiling.userObjects = std::max(ceiling.userObjects, samples[i].userObjects);
        }
        for (size_t i = warm; i < samples.size(); ++i) {
            const Sample& s = samples[i];
            const int64_t beside = s.heapBytes - s.textBytes;
            if (beside > ceiling.heapBytes + ceiling.heapBytes / 10 + (1 << 20))
                return "heap beside the texts grew to " + std::to_string(beside) +
                       " bytes after " + std::to_string(s.lines) + " lines";
            if (s.gdiObjects > ceiling.gdiObjects) return "GDI objects grew";
            if (s.userObjects > ceiling.userObjects) return "USER objects grew";
        }
        return {};
    }

    // A small control most of the time: the run time's picture work (clearing, printing,
    // copying) costs per pixel, and the soak is about what the control keeps.
    static constexpr int kSampleWidthPx = 200, kSampleHeightPx = 150;
    static constexpr int kLongHeightPx = 40;  // the long soak's view: a few rows

    Driver& d_;
    std::mt19937 rng_;
    int widthPx_ = kSampleWidthPx, heightPx_ = kSampleHeightPx;
    int64_t nextSample_ = 0;
};

// The body of a soak program's main: argv[1] lines (default one million), argv[2] seed;
// then, where longLines is above 0, the long history on a fresh control: argv[3] lines
// (default longLines) through a history of argv[4] (default longHistory), 0 to skip it.
template <typename Driver>
int RunSoakMain(int argc, char** argv, const char* what, long long longLines = 0,
                int32_t longHistory = 1000000) {
    const long long lines = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoll(argv[2])) : 1u;
    {
        Driver driver;
        SoakLoop<Driver> loop(driver, seed);
        const auto result = loop.Run(lines, lines >= 20 ? lines / 20 : 1);
        if (!result.failure.empty()) {
            std::printf("soak FAILED: %s\n", result.failure.c_str());
            return 1;
        }
        std::printf("%s: %lld lines, no line lost, memory and object counts flat\n", what, lines);
    }
    if (longLines <= 0) return 0;
    if (argc > 3) longLines = std::atoll(argv[3]);
    if (argc > 4) longHistory = static_cast<int32_t>(std::atoll(argv[4]));
    if (longLines <= 0) return 0;
    Driver driver;
    SoakLoop<Driver> loop(driver, seed);
    const auto result = loop.RunLong(longLines, longHistory);
    if (!result.failure.empty()) {
        std::printf("long soak FAILED: %s\n", result.failure.c_str());
        return 1;
    }
    std::printf("%s: %lld lines through a history of %d, none lost, memory flat once full\n",
                what, longLines, static_cast<int>(longHistory));
    return 0;
}

}  // namespace ambrel::soak
