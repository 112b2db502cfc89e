// The native demo: a control on the headless run time is fed a log, and its picture is
// written to a PNG file whose path is printed.
//
//   ambrel_demo_native [FILE] [--screenshot PNG]    (--help for the usage)
//
// Lines come from FILE, else from standard input when it is a file or a pipe that gives
// any, else from a built-in sample; a named FILE that is empty shows an empty log. The
// input is read as UTF-8: a byte that does not belong to a valid sequence shows as
// U+FFFD. The picture goes to PNG, by default ambrel-demo.png next to the program.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "control/AmbrelBox.h"
#include "host/headless/HeadlessHost.h"

namespace {

using ambrel::headless::HeadlessHost;
using ambrel::headless::Rgb;

constexpr char16_t kReplacement = u'\xFFFD';

// UTF-8 to UTF-16. A byte that does not start or continue a valid sequence (overlong
// forms, surrogates and values past U+10FFFF included) becomes one U+FFFD.
std::u16string FromUtf8(std::string_view in) {
    std::u16string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        const auto b0 = static_cast<unsigned char>(in[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        const int more = b0 >= 0xF8 ? 0 : b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
        char32_t c = b0 & (0x3F >> more);
        bool ok = more > 0 && i + more < in.size();
        for (int k = 1; ok && k <= more; ++k) {
            const auto b = static_cast<unsigned char>(in[i + k]);
            ok = (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        ok = ok && c >= kLeast[more] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        if (!ok) {
            out.push_back(kReplacement);
            ++i;
        } else if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            i += more + 1;
        } else {
            out.push_back(static_cast<char16_t>(c));
            i += more + 1;
        }
    }
    return out;
}

// The lines of a source, without their line ends ("\n" or "\r\n").
std::vector<std::string> ReadLines(std::FILE* source) {
    std::vector<std::string> lines;
    std::string line;
    for (int ch; (ch = std::fgetc(source)) != EOF;) {
        if (ch != '\n') {
            line.push_back(static_cast<char>(ch));
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        line.clear();
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// Standard input is read only when it is a file or a pipe, never a terminal.
bool StdinGivesInput() {
    struct stat st {};
    return fstat(0, &st) == 0 && (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode));
}

void Usage(std::FILE* to) {
    std::fputs(
        "usage: ambrel_demo_native [FILE] [--screenshot PNG]\n"
        "Shows a log in the control on the headless run time and writes its picture to PNG\n"
        "(default: ambrel-demo.png next to the program), then prints the PNG's path.\n"
        "Lines come from FILE, else from standard input when it is a file or a pipe that\n"
        "gives any, else from a built-in sample; an empty FILE shows an empty log.\n"
        "Input is read as UTF-8; bytes that are not valid UTF-8 show as U+FFFD.\n",
        to);
}

const char* const kLog[] = {
    "09:00:01 service starting",
    "09:00:01 reading settings from the container",
    "09:00:02 listening on port 8080; every request that arrives from now on is written "
    "to this log as one line, and long lines wrap at the last space before the edge",
    "09:00:05 GET /index.html 200 (3 ms)",
    "09:00:06 GET /styles/site.css 200 (1 ms)",
    "09:00:09 POST /api/orders 201 (12 ms)",
    "09:00:10 \x1b[33mwarning:\x1b[0m slow query took 850 ms: SELECT id, customer, total, created FROM "
    "orders WHERE created > yesterday ORDER BY created DESC",
    "09:00:11 \x1b[1;31merror:\x1b[0m cannot open file \x1b[1mreports/today.csv\x1b[0m",
    "09:00:11 java.lang.IllegalStateException: no report for today",
    "\tat com.example.Reports.open(Reports.java:42)",
    "\tat com.example.App.run(App.java:17)",
    "09:00:12 GET /api/orders?page=2 200 (4 ms)",
    "09:00:13 self test \x1b[32mPASSED\x1b[0m (\x1b[42;30m 12 of 12 \x1b[0m)",
    "09:00:15 averyveryverylongwordwithoutanyspacesthatcannotbreakatasoftbreakpointandso"
    "isbrokenhard",
    "09:00:17 the newest line is always at the bottom",
};

// The display as RGB bytes, with the scroll bar drawn where it stands.
std::vector<png_byte> Picture(HeadlessHost& host) {
    const auto& raster = host.DisplaySurface().Raster();
    const int w = raster.Width(), h = raster.Height();
    // Three bytes per pixel and no padding between rows: 400 x 220 pixels take 264000 bytes. The
    // PNG call in main relies on this layout.
    std::vector<png_byte> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    const auto& bar = host.ScrollBar();
    // The bar's position is in the host's own units and is converted to pixels; every column from
    // there to the right edge is painted as scroll bar instead of raster.
    const int barLeft = host.Scale().ToPixelsX(bar.Left());
    // 64 bits: a range of any length times the picture's height.
    const int64_t range = int64_t{bar.Max()} - bar.Min() + 1;
    // The thumb takes one part in range of the height, but at least 8 pixels: with h = 220, a
    // range of 11 gives 20, and a range of 100 gives 2, raised to 8.
    const int thumbH = static_cast<int>(std::max<int64_t>(8, h / std::max<int64_t>(range, 1)));
    // The thumb travels over the height it does not cover. With h = 220 and range 11, a value 5
    // above the minimum gives 200 * 5 / 10 = 100, and the maximum gives 200, so the thumb ends at
    // the bottom edge. A range of 1 would divide by zero and is placed at the top.
    const int thumbTop = range > 1 ? static_cast<int>((h - thumbH) * (int64_t{bar.Value()} - bar.Min()) / (range - 1)) : 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgb c = raster.Pixel(x, y);
            if (x >= barLeft) c = (y >= thumbTop && y < thumbTop + thumbH) ? 0xA0A0A0 : 0xDCDCDC;
            png_byte* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<png_byte>(c & 0xFF);  // colour references are 0x00BBGGRR
            p[1] = static_cast<png_byte>((c >> 8) & 0xFF);
            p[2] = static_cast<png_byte>((c >> 16) & 0xFF);
        }
    }
    return rgb;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        } else if (a == "--screenshot" && i + 1 < argc) {
            out = argv[++i];
        } else if (a.starts_with("-") || !file.empty()) {
            Usage(stderr);
            return 2;
        } else {
            file = a;
        }
    }
    if (out.empty()) out = std::filesystem::weakly_canonical(argv[0]).parent_path() / "ambrel-demo.png";

    std::vector<std::string> lines;
    if (!file.empty()) {
        std::FILE* source = std::fopen(file.c_str(), "rb");
        if (!source) {
            std::fprintf(stderr, "ambrel_demo_native: cannot open %s\n", file.c_str());
            return 2;
        }
        lines = ReadLines(source);
        std::fclose(source);
    } else {
        if (StdinGivesInput()) lines = ReadLines(stdin);
        if (lines.empty()) lines.assign(std::begin(kLog), std::end(kLog));
    }
    try {
        HeadlessHost host;
        ambrel::AmbrelBox box(host);
        host.DeliverResize(6000, 3300);  // 400 x 220 pixels
        for (const std::string& line : lines) box.AddLine(FromUtf8(line));
        for (const auto& e : host.Errors()) std::fprintf(stderr, "event error: %s\n", e.what());

        std::vector<png_byte> rgb = Picture(host);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(host.DisplaySurface().Raster().Width());
        image.height = static_cast<png_uint_32>(host.DisplaySurface().Raster().Height());
        image.format = PNG_FORMAT_RGB;
        if (!png_image_write_to_file(&image, out.c_str(), 0, rgb.data(), 0, nullptr)) {
            std::fprintf(stderr, "could not write %s: %s\n", out.c_str(), image.message);
            return 1;
        }
    } catch (const ambrel::host::RuntimeError& e) {
        std::fprintf(stderr, "run-time error %d: %s\n", static_cast<int>(e.Number()), e.what());
        return 1;
    }
    std::printf("demo picture: %s\n", out.c_str());
    return 0;
}
