# Native build: the headless run time, the native tests, the demo, benchmarks, fuzzers.
find_package(GTest REQUIRED)
find_package(PNG REQUIRED)

file(GLOB_RECURSE AMBREL_HEADLESS_SOURCES CONFIGURE_DEPENDS src/host/headless/*.cpp)
add_library(ambrel_headless STATIC ${AMBREL_HEADLESS_SOURCES})
target_link_libraries(ambrel_headless PUBLIC ambrel_core)

include(tests/Tests.cmake)

# The native demo host.
add_executable(ambrel_demo_native tools/native/demo.cpp)
target_link_libraries(ambrel_demo_native PRIVATE ambrel_headless PNG::PNG)

add_subdirectory(bench/native)
add_subdirectory(fuzz)
