# Cross build for x86_64 Windows with MinGW-w64 (posix thread model, for std::thread/mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(AMBREL_MINGW_TRIPLE x86_64-w64-mingw32)

include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
