# Native build: the headless run time, the native tests, the demo, benchmarks, fuzzers.
find_package(GTest REQUIRED)
find_package(PNG REQUIRED)

file(GLOB_RECURSE AMBREL_HEADLESS_SOURCES CONFIGURE_DEPENDS src/host/headless/*.cpp)
if(AMBREL_HEADLESS_SOURCES)
  add_library(ambrel_headless STATIC ${AMBREL_HEADLESS_SOURCES})
  target_link_libraries(ambrel_headless PUBLIC ambrel_core)
else()
  add_library(ambrel_headless INTERFACE)
  target_link_libraries(ambrel_headless INTERFACE ambrel_core)
endif()

# Native tests: every folder of tests/ except the ones that need Windows.
file(GLOB_RECURSE AMBREL_NATIVE_TESTS CONFIGURE_DEPENDS tests/*.cpp)
list(FILTER AMBREL_NATIVE_TESTS EXCLUDE REGEX "/tests/(win32|package|support/win32|support/package)/")
# The package's portable parts (the stream format) are tested natively too.
file(GLOB AMBREL_PORTABLE_PACKAGE_TESTS CONFIGURE_DEPENDS tests/package/portable/*.cpp)
list(APPEND AMBREL_NATIVE_TESTS ${AMBREL_PORTABLE_PACKAGE_TESTS})
add_executable(ambrel_tests ${AMBREL_NATIVE_TESTS})
target_include_directories(ambrel_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_link_libraries(ambrel_tests PRIVATE ambrel_headless GTest::gtest GTest::gtest_main PNG::PNG)
include(GoogleTest)
gtest_discover_tests(ambrel_tests DISCOVERY_TIMEOUT 60)

# The native demo host.
file(GLOB AMBREL_NATIVE_DEMO CONFIGURE_DEPENDS tools/native/*.cpp)
if(AMBREL_NATIVE_DEMO)
  add_executable(ambrel_demo_native ${AMBREL_NATIVE_DEMO})
  target_link_libraries(ambrel_demo_native PRIVATE ambrel_headless PNG::PNG)
endif()

foreach(extra bench/native fuzz)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${extra}/CMakeLists.txt)
    add_subdirectory(${extra})
  endif()
endforeach()
