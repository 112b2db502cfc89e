// Region calls of the headless run time. Placeholders that refuse every call until the
// region model lands; nothing in the drawing pass uses them.
#include "host/headless/HeadlessGdi.h"

#include "host/Errors.h"

namespace ambrel::headless {

struct HeadlessGdi::RegionTable {};

HeadlessGdi::HeadlessGdi() : regions_(std::make_unique<RegionTable>()) {}
HeadlessGdi::~HeadlessGdi() = default;

host::RegionHandle HeadlessGdi::CreateRectRgn(int32_t, int32_t, int32_t, int32_t) {
    host::RaiseInvalidProcedureCall();
}
int32_t HeadlessGdi::CombineRgn(host::RegionHandle, host::RegionHandle, host::RegionHandle,
                                int32_t) {
    host::RaiseInvalidProcedureCall();
}
bool HeadlessGdi::InvertRgn(host::DcHandle, host::RegionHandle) {
    host::RaiseInvalidProcedureCall();
}
bool HeadlessGdi::DeleteObject(host::RegionHandle) { host::RaiseInvalidProcedureCall(); }
int32_t HeadlessGdi::LiveRegionCount() const { return 0; }

}  // namespace ambrel::headless
