// The region calls as the selection highlight relies on them: OR builds a union, XOR
// the difference, inverting is its own undo, and a region far off the surface inverts
// only the part on it. Read back from pctBuffer's persistent image.
#include <gtest/gtest.h>

#include "contract/ContractHost.h"

using namespace ambrel;

namespace {

TEST(RegionContract, InvertingAUnionAndThenItsXorDifferenceLeavesExactlyTheRightPixels) {
    std::unique_ptr<contract::ContractHost> rt = contract::MakeContractHost();
    host::Host& host = rt->Host();
    host::Surface& buffer = host.Buffer();
    constexpr uint32_t kBack = 0x00FF0000u, kInverted = 0x0000FFFFu;
    buffer.SetBackColor(kBack);
    buffer.Cls();
    host::Gdi& gdi = host.GetGdi();
    const host::DcHandle dc = buffer.hDC();

    const host::RegionHandle a = gdi.CreateRectRgn(2, 2, 6, 5);
    const host::RegionHandle b = gdi.CreateRectRgn(4, 3, 9, 8);
    const host::RegionHandle both = gdi.CreateRectRgn(0, 0, 0, 0);
    const host::RegionHandle onlyB = gdi.CreateRectRgn(0, 0, 0, 0);
    gdi.CombineRgn(both, a, b, host::kRgnOr);
    gdi.CombineRgn(onlyB, both, a, host::kRgnXor);

    struct Probe { int32_t x, y; bool inA, inB; };
    const Probe probes[] = {{2, 2, true, false}, {5, 4, true, true}, {8, 7, false, true},
                            {6, 2, false, false}, {1, 1, false, false}, {9, 8, false, false}};
    auto expect = [&](auto inverted, const char* when) {
        for (const Probe& p : probes)
            EXPECT_EQ(rt->BufferPixel(p.x, p.y), inverted(p) ? kInverted : kBack)
                << when << " at " << p.x << "," << p.y;
    };
    gdi.InvertRgn(dc, both);
    expect([](const Probe& p) { return p.inA || p.inB; }, "after the union");
    gdi.InvertRgn(dc, onlyB);
    expect([](const Probe& p) { return p.inA; }, "after the difference");
    gdi.InvertRgn(dc, a);
    expect([](const Probe&) { return false; }, "after inverting a back");

    const host::RegionHandle far = gdi.CreateRectRgn(-40000, -40000, 3, 60000);
    gdi.InvertRgn(dc, far);
    EXPECT_EQ(rt->BufferPixel(0, 0), kInverted);
    EXPECT_EQ(rt->BufferPixel(2, 100), kInverted);
    EXPECT_EQ(rt->BufferPixel(3, 0), kBack);
    gdi.InvertRgn(dc, far);
    EXPECT_EQ(rt->BufferPixel(0, 0), kBack);

    for (host::RegionHandle r : {a, b, both, onlyB, far}) EXPECT_TRUE(gdi.DeleteObject(r));
}

}  // namespace
