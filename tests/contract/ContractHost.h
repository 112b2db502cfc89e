// The contract suite: behaviours the control relies on that any run time must have.
// The same test files run against every run time; each run time's tests define
// MakeContractHost once (the headless one in tests/host/headless/).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "host/Host.h"

namespace ambrel::contract {

class ContractHost {
public:
    virtual ~ContractHost() = default;
    // A fresh run time with its three children, no control attached.
    virtual host::Host& Host() = 0;
    // The colour (0x00BBGGRR) of a pixel of pctBuffer's persistent image.
    virtual uint32_t BufferPixel(int32_t x, int32_t y) = 0;
    // The top left width x height pixels of that image, row by row.
    std::vector<uint32_t> BufferImage(int32_t width, int32_t height) {
        std::vector<uint32_t> px;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) px.push_back(BufferPixel(x, y));
        return px;
    }
};

std::unique_ptr<ContractHost> MakeContractHost();

}  // namespace ambrel::contract
