// The contract suite: behaviours the control relies on that any run time must have.
// The same test files run against every run time; each run time's tests define
// MakeContractHost once (the headless one in tests/host/headless/).
#pragma once
#include <cstdint>
#include <memory>

#include "host/Host.h"

namespace ambrel::contract {

class ContractHost {
public:
    virtual ~ContractHost() = default;
    // A fresh run time with its three children, no control attached.
    virtual host::Host& Host() = 0;
    // The colour (0x00BBGGRR) of a pixel of pctBuffer's persistent image.
    virtual uint32_t BufferPixel(int32_t x, int32_t y) = 0;
};

std::unique_ptr<ContractHost> MakeContractHost();

}  // namespace ambrel::contract
