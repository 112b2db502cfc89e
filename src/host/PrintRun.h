// One stretch of a printed row in its own colours: from code unit start of the row up
// to the next run's start (or the row's end). Colours are automation colour values, so
// a run in the control's own colours carries them as the control holds them.
#pragma once
#include <cstdint>

#include "host/Color.h"

namespace ambrel::host {

struct PrintRun {
    int32_t start;
    OleColor fore;
    OleColor back;
};

}  // namespace ambrel::host
