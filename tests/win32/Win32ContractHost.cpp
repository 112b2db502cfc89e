// The contract suite's factory for the Windows run time: an unsited control window.
#include "support/win32/Win32Rig.h"
#include "contract/ContractHost.h"

namespace ambrel::contract {

namespace {
class Win32ContractHost final : public ContractHost {
public:
    host::Host& Host() override { return host_; }
    uint32_t BufferPixel(int32_t x, int32_t y) override {
        return GetPixel(reinterpret_cast<HDC>(host_.Buffer().hDC()), x, y);
    }

private:
    test::RecordingCallbacks callbacks_;
    win32::Win32Host host_{GetModuleHandleW(nullptr), callbacks_};
};
}  // namespace

std::unique_ptr<ContractHost> MakeContractHost() { return std::make_unique<Win32ContractHost>(); }

}  // namespace ambrel::contract
