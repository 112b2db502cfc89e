# Cross build for i686 Windows with MinGW-w64 (posix thread model, for std::thread/mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(AMBREL_MINGW_TRIPLE i686-w64-mingw32)

include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)

# Scalar floating point in SSE2 registers, as the 64-bit build has it, instead of the
# x87 unit the i686 compiler defaults to: there every float-to-integer rounding of a
# pixel or twip position changes the x87 control word twice, and doubles carry 80-bit
# intermediates the 64-bit build does not. Options rather than CMAKE_CXX_FLAGS_INIT so
# that a build tree configured before this line takes them too. (The stack of 32-bit
# callers is only 4-byte aligned; MinGW's -mstackrealign, on by default, realigns it
# where SSE needs 16.)
add_compile_options(-msse2 -mfpmath=sse)
