# Windows build (MinGW-w64 cross compiler): the Windows run time, the Windows tests run
# under Wine, the Windows demo and the COM module (src/package owns its CMake file).

# Every binary stands alone: no MinGW runtime DLLs next to it.
add_link_options(-static -static-libgcc -static-libstdc++)
# GCC 12 reports -Wrestrict falsely inside libstdc++'s string code at -O2 (GCC bug 105329).
add_compile_options(-Wno-restrict)
target_compile_options(ambrel_core PRIVATE -Wno-restrict)  # made before this file is read
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# One Wine prefix for the whole build tree (build/win32 and build/win64 share build/wine).
get_filename_component(_ambrel_build_parent ${CMAKE_BINARY_DIR} DIRECTORY)
set(AMBREL_WINEPREFIX ${_ambrel_build_parent}/wine CACHE PATH "Private Wine prefix the tests run in")
set(AMBREL_WINE_RUN ${CMAKE_CURRENT_SOURCE_DIR}/tools/wine-run.sh)
set(CMAKE_CROSSCOMPILING_EMULATOR ${AMBREL_WINE_RUN} --prefix ${AMBREL_WINEPREFIX})

# GoogleTest, cross-built from Debian's sources.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# The Windows run time.
file(GLOB_RECURSE AMBREL_WIN32_SOURCES CONFIGURE_DEPENDS src/host/win32/*.cpp)
set(AMBREL_WIN32_LIBS oleacc user32 gdi32 ole32 oleaut32 uuid shell32 comctl32)
if(AMBREL_WIN32_SOURCES)
  add_library(ambrel_win32 STATIC ${AMBREL_WIN32_SOURCES})
  target_link_libraries(ambrel_win32 PUBLIC ambrel_core ${AMBREL_WIN32_LIBS})
else()
  add_library(ambrel_win32 INTERFACE)
  target_link_libraries(ambrel_win32 INTERFACE ambrel_core ${AMBREL_WIN32_LIBS})
endif()

# Windows tests.
include(GoogleTest)
# The contract suite runs against this run time too (tests/win32 defines its factory).
file(GLOB_RECURSE AMBREL_WINDOWS_TESTS CONFIGURE_DEPENDS
  tests/win32/*.cpp tests/windows/*.cpp tests/contract/*.cpp)
if(AMBREL_WINDOWS_TESTS)
  add_executable(ambrel_win32_tests ${AMBREL_WINDOWS_TESTS})
  target_include_directories(ambrel_win32_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(ambrel_win32_tests PRIVATE ambrel_win32 GTest::gtest GTest::gtest_main)
  # One Wine process runs the whole suite: a Wine start costs a second or two, and the
  # tests put windows on the shared display, where windows of tests running in parallel
  # would cover each other's pixels. Other suites that show windows take the same lock.
  add_test(NAME ambrel_win32_tests COMMAND ambrel_win32_tests)
  set_tests_properties(ambrel_win32_tests PROPERTIES TIMEOUT 900 RESOURCE_LOCK ambrel_display)
  # Text beyond the ANSI code page again, under a double-byte code page: Wine takes the
  # ANSI code page from the locale (./ambrel generates ja_JP.UTF-8).
  add_test(NAME ambrel_win32_tests_cp932
           COMMAND ambrel_win32_tests --gtest_filter=Win32BeyondAnsi.*:Win32CodePage.*)
  set_tests_properties(ambrel_win32_tests_cp932 PROPERTIES TIMEOUT 300 RESOURCE_LOCK ambrel_display
                       ENVIRONMENT "LANG=ja_JP.UTF-8;LC_ALL=ja_JP.UTF-8;AMBREL_EXPECT_ACP=932")
endif()

# The soak on the Windows run time (./ambrel soak runs it in full; CTest briefly).
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/soak/Win32Soak.cpp)
  add_executable(ambrel_win32_soak fuzz/soak/Win32Soak.cpp tests/win32/Win32Rig.cpp)
  target_include_directories(ambrel_win32_soak PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz
                             ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(ambrel_win32_soak PRIVATE ambrel_win32 GTest::gtest psapi)
  add_test(NAME ambrel_win32_soak_short COMMAND ambrel_win32_soak 3000)
  set_tests_properties(ambrel_win32_soak_short PROPERTIES TIMEOUT 600 RESOURCE_LOCK ambrel_display)
endif()

# The Windows demo program.
file(GLOB AMBREL_WINDOWS_DEMO CONFIGURE_DEPENDS tools/windows/*.cpp)
if(AMBREL_WINDOWS_DEMO)
  add_executable(ambrel_demo ${AMBREL_WINDOWS_DEMO})
  target_link_libraries(ambrel_demo PRIVATE ambrel_win32 windowscodecs)
endif()

if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/src/package/CMakeLists.txt)
  add_subdirectory(src/package)
endif()

# The demo hosts the registered component by default: build the module with it.
if(TARGET ambrel_demo AND TARGET ambrel_ocx)
  add_dependencies(ambrel_demo ambrel_ocx)
endif()

add_subdirectory(examples)  # the host examples, run under Wine against the module

if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/bench/windows/CMakeLists.txt)
  add_subdirectory(bench/windows)
endif()
