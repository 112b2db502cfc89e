# Cross build for i686 Windows with MinGW-w64 (posix thread model, for std::thread/mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(AMBREL_MINGW_TRIPLE i686-w64-mingw32)

include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
