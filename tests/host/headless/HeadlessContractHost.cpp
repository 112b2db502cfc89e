// The contract suite's factory for the headless run time.
#include "contract/ContractHost.h"
#include "host/headless/HeadlessHost.h"

namespace ambrel::contract {

namespace {
class HeadlessContractHost final : public ContractHost {
public:
    host::Host& Host() override { return host_; }
    uint32_t BufferPixel(int32_t x, int32_t y) override {
        return host_.BufferSurface().Raster().Pixel(x, y);
    }

private:
    headless::HeadlessHost host_;
};
}  // namespace

std::unique_ptr<ContractHost> MakeContractHost() { return std::make_unique<HeadlessContractHost>(); }

}  // namespace ambrel::contract
