/*
 * Checks which run-time error an exception becomes, by number, HRESULT and text. One table of
 * throwing functions drives both tests. The first calls CaughtError directly inside a catch block;
 * the second throws the same exceptions out of a Resize handler and compares the errors the
 * headless host recorded, in table order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>

#include "host/Caught.h"
#include "host/headless/HeadlessHost.h"

using namespace ambrel;

namespace {

constexpr uint32_t kUnexpected = 0x8000FFFFu;
constexpr uint32_t kOutOfMemory = 0x8007000Eu;

struct Case {
    const char* name;
    std::function<void()> raise;
    int number;
    uint32_t hresult;
    std::string text;
};

// The first row's HRESULT is 0x800A0000 plus its number 9; the second pairs number 6 with an
// HRESULT that doesn't follow from it, so a recomputed value would show.
const Case kCases[] = {
    {"a run-time error is itself", [] { host::RaiseSubscriptOutOfRange(); }, 9, 0x800A0009u,
     "Subscript out of range"},
    {"its own HRESULT is kept",
     [] { throw host::RuntimeError(host::ErrorNumber::Overflow, "Overflow", 0x8002000Au); }, 6,
     0x8002000Au, "Overflow"},
    {"a full heap is out of memory", [] { throw std::bad_alloc(); }, 7, kOutOfMemory,
     "Out of memory"},
    {"another exception keeps its text", [] { throw std::length_error("vector too long"); }, 5,
     kUnexpected, "vector too long"},
    {"anything else is unexpected", [] { throw 42; }, 5, kUnexpected,
     "Unexpected failure inside the control"},
};

TEST(CaughtError, SaysWhichRunTimeErrorTheExceptionInFlightIs) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        try {
            c.raise();
            FAIL() << "nothing was thrown";
        } catch (...) {
            // CaughtError takes no argument and reads the exception being handled, so it must be
            // called inside the catch block.
            const host::RuntimeError e = host::CaughtError();
            EXPECT_EQ(static_cast<int>(e.Number()), c.number);
            EXPECT_EQ(e.HResult(), c.hresult);
            EXPECT_EQ(e.what(), c.text);
        }
    }
}

// The headless run time records whatever a handler throws, as the Windows one reports it.
TEST(CaughtError, TheHeadlessRunTimeRecordsEveryFailureOfAHandler) {
    headless::HeadlessHost host;
    // c must point at a row before a resize is delivered, since Resize dereferences it unchecked.
    struct Throwing final : host::ControlEvents {
        const Case* c = nullptr;
        void Resize() override { c->raise(); }
        void DisplayPaint() override {}
        void DisplayMouseDown(int16_t, int16_t, float&, float&) override {}
        void DisplayMouseMove(int16_t, int16_t, float&, float&) override {}
        void DisplayMouseUp(int16_t, int16_t, float&, float&) override {}
        void VPosChange() override {}
        void MouseWheel(int32_t, int32_t) override {}
        bool KeyDown(int16_t, int16_t) override { return false; }
    } throwing;
    host.SetEvents(&throwing);
    for (const Case& c : kCases) {
        throwing.c = &c;
        host.DeliverResize(100, 50);
    }
    host.SetEvents(nullptr);
    // Each delivery adds one error, so the sizes must match before the loop pairs them by index.
    ASSERT_EQ(host.Errors().size(), std::size(kCases));
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].name);
        EXPECT_EQ(static_cast<int>(host.Errors()[i].Number()), kCases[i].number);
        EXPECT_EQ(host.Errors()[i].what(), kCases[i].text);
    }
}

}  // namespace
