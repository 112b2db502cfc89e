// The native demo: a control on the headless run time is fed a short log, and its
// picture is written to a PNG file whose path is printed.
//
//   ambrel_demo_native [output.png]    (default: ambrel-demo.png next to the program)
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "control/AmbrelBox.h"
#include "host/headless/HeadlessHost.h"

namespace {

using ambrel::headless::HeadlessHost;
using ambrel::headless::Rgb;

// Widens each byte to one UTF-16 unit without decoding, which is right for ASCII text only.
std::u16string Utf16(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

// Adjacent literals without a comma between them join, so each long message is one array entry and
// reaches the control as a single line.
const char* const kLog[] = {
    "09:00:01 service starting",
    "09:00:01 reading settings from the container",
    "09:00:02 listening on port 8080; every request that arrives from now on is written "
    "to this log as one line, and long lines wrap at the last space before the edge",
    "09:00:05 GET /index.html 200 (3 ms)",
    "09:00:06 GET /styles/site.css 200 (1 ms)",
    "09:00:09 POST /api/orders 201 (12 ms)",
    "09:00:10 warning: slow query took 850 ms: SELECT id, customer, total, created FROM "
    "orders WHERE created > yesterday ORDER BY created DESC",
    "09:00:12 GET /api/orders?page=2 200 (4 ms)",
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
    const std::filesystem::path out =
        argc > 1 ? std::filesystem::path(argv[1])
                 : std::filesystem::weakly_canonical(argv[0]).parent_path() / "ambrel-demo.png";
    try {
        // The host is declared before the box built on it, so it is destroyed after the box.
        HeadlessHost host;
        ambrel::AmbrelBox box(host);
        host.DeliverResize(6000, 3300);  // 400 x 220 pixels
        for (const char* line : kLog) box.AddLine(Utf16(line));
        // Errors gathered from events are printed but do not change the exit code; the picture is
        // still written.
        for (const auto& e : host.Errors()) std::fprintf(stderr, "event error: %s\n", e.what());

        std::vector<png_byte> rgb = Picture(host);
        // The structure starts zeroed, as libpng expects, and the version must be set before the
        // write call. Width and height come from the same raster that Picture read, so they match
        // the buffer.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(host.DisplaySurface().Raster().Width());
        image.height = static_cast<png_uint_32>(host.DisplaySurface().Raster().Height());
        image.format = PNG_FORMAT_RGB;
        // A row stride of 0 tells libpng that the rows are tightly packed, as Picture leaves them.
        // The null colour map fits a format without a palette.
        if (!png_image_write_to_file(&image, out.c_str(), 0, rgb.data(), 0, nullptr)) {
            std::fprintf(stderr, "could not write %s: %s\n", out.c_str(), image.message);
            return 1;
        }
    } catch (const ambrel::host::RuntimeError& e) {
        std::fprintf(stderr, "run-time error %d: %s\n", static_cast<int>(e.Number()), e.what());
        return 1;
    }
    // Only this line goes to standard output; the error messages go to stderr.
    std::printf("demo picture: %s\n", out.c_str());
    return 0;
}
