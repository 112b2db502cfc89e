#include "host/win32/TwipScale.h"

#include <gtest/gtest.h>

#include "host/Errors.h"

namespace ambrel::win32 {
namespace {

// 96 dots per inch across and 120 down: the two directions convert each by its own ratio.
const TwipScale kUneven{15.0, 12.0};

TEST(TwipScale, EachDirectionConvertsByItsOwnResolution) {
    struct Case {
        float value;
        int16_t from, to;
        float x, y;
    };
    const Case cases[] = {
        {300, 1, 3, 20, 25},      // twips to pixels
        {20, 3, 1, 300, 240},     // pixels to twips
        {1, 5, 3, 96, 120},       // an inch in pixels
        {40, 2, 1, 800, 800},     // points to twips: no resolution involved
        {2, 4, 1, 240, 480},      // characters: 120 twips across, 240 down
        {2.54f, 7, 1, 1440, 1440},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(kUneven.ConvertX(c.value, c.from, c.to), c.x) << c.from << "->" << c.to;
        EXPECT_FLOAT_EQ(kUneven.ConvertY(c.value, c.from, c.to), c.y) << c.from << "->" << c.to;
    }
    EXPECT_EQ(kUneven.PixelsX(22.5 * 15), 22);  // whole pixels round half to even
    EXPECT_EQ(kUneven.PixelsY(23.5 * 12), 24);
}

TEST(TwipScale, AnUnknownScaleModeIsAnInvalidProcedureCall) {
    for (int16_t mode : {0, 8, -1}) {
        try {
            kUneven.ConvertX(1, mode, 1);
            ADD_FAILURE() << "mode " << mode << " was accepted";
        } catch (const host::RuntimeError& e) {
            EXPECT_EQ(e.Number(), host::ErrorNumber::InvalidProcedureCall);
        }
    }
}

}  // namespace
}  // namespace ambrel::win32
