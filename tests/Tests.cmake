# Every test program and every CTest test, for the build that reads it (included by
# cmake/Native.cmake and cmake/Windows.cmake). Rigs shared by several test folders live
# in tests/support/; those under support/win32/ and support/package/ need Windows. The
# fuzz targets are declared in fuzz/; the benchmarks, run only by ./ambrel bench, in bench/.
set(AMBREL_TESTS ${CMAKE_CURRENT_LIST_DIR})
include(GoogleTest)

if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
  # Native tests: every folder of tests/ except the ones that need Windows; the package's
  # portable parts (the stream format) are tested natively too.
  file(GLOB_RECURSE AMBREL_NATIVE_TESTS CONFIGURE_DEPENDS ${AMBREL_TESTS}/*.cpp)
  list(FILTER AMBREL_NATIVE_TESTS EXCLUDE REGEX "/tests/(win32|package|support/win32|support/package)/")
  file(GLOB AMBREL_PORTABLE_PACKAGE_TESTS CONFIGURE_DEPENDS ${AMBREL_TESTS}/package/portable/*.cpp)
  list(APPEND AMBREL_NATIVE_TESTS ${AMBREL_PORTABLE_PACKAGE_TESTS})
  add_executable(ambrel_tests ${AMBREL_NATIVE_TESTS})
  target_include_directories(ambrel_tests PRIVATE ${AMBREL_TESTS})
  target_link_libraries(ambrel_tests PRIVATE ambrel_headless GTest::gtest GTest::gtest_main PNG::PNG)
  gtest_discover_tests(ambrel_tests DISCOVERY_TIMEOUT 60)

  # The soak on the headless run time (any compiler; ./ambrel soak runs it under ASan).
  add_executable(ambrel_soak ${PROJECT_SOURCE_DIR}/fuzz/soak/HeadlessSoak.cpp)
  target_include_directories(ambrel_soak PRIVATE ${PROJECT_SOURCE_DIR}/fuzz ${AMBREL_TESTS})
  target_link_libraries(ambrel_soak PRIVATE ambrel_headless)
  return()
endif()

# ---- Windows: everything below runs under Wine ----

# The run time's tests. The contract suite runs against this run time too (tests/win32
# defines its factory).
file(GLOB_RECURSE AMBREL_WINDOWS_TESTS CONFIGURE_DEPENDS
  ${AMBREL_TESTS}/win32/*.cpp ${AMBREL_TESTS}/support/win32/*.cpp ${AMBREL_TESTS}/contract/*.cpp)
add_executable(ambrel_win32_tests ${AMBREL_WINDOWS_TESTS})
target_include_directories(ambrel_win32_tests PRIVATE ${AMBREL_TESTS})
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

# The soak on the Windows run time (./ambrel soak runs it in full; CTest briefly).
add_executable(ambrel_win32_soak ${PROJECT_SOURCE_DIR}/fuzz/soak/Win32Soak.cpp
  ${AMBREL_TESTS}/support/win32/Win32Rig.cpp)
target_include_directories(ambrel_win32_soak PRIVATE ${PROJECT_SOURCE_DIR}/fuzz ${AMBREL_TESTS})
target_link_libraries(ambrel_win32_soak PRIVATE ambrel_win32 GTest::gtest psapi)
add_test(NAME ambrel_win32_soak_short COMMAND ambrel_win32_soak 3000)
set_tests_properties(ambrel_win32_soak_short PROPERTIES TIMEOUT 600 RESOURCE_LOCK ambrel_display)

# The COM module's tests: next to the module, so they find it beside themselves. The run
# time's rig gives the windows and pixel readers.
file(GLOB AMBREL_PACKAGE_TESTS CONFIGURE_DEPENDS ${AMBREL_TESTS}/package/*.cpp)
add_executable(ambrel_package_tests ${AMBREL_PACKAGE_TESTS}
  ${AMBREL_TESTS}/support/package/PackageTestSupport.cpp ${AMBREL_TESTS}/support/win32/Win32Rig.cpp)
set_target_properties(ambrel_package_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${AMBREL_SHIPPING})
target_include_directories(ambrel_package_tests PRIVATE ${PROJECT_SOURCE_DIR}/src ${AMBREL_TESTS})
target_compile_definitions(ambrel_package_tests PRIVATE AMBREL_SYSKIND_${AMBREL_SYSKIND})
target_link_libraries(ambrel_package_tests PRIVATE ambrel_win32 GTest::gtest GTest::gtest_main
  version)
add_dependencies(ambrel_package_tests ambrel_ocx)
# One Wine process for the suite, as for the run time's tests. Registration is global
# to the Wine prefix and the container tests read pixels off the shared display: the
# suite takes both locks.
add_test(NAME ambrel_package_tests COMMAND ambrel_package_tests)
set_tests_properties(ambrel_package_tests PROPERTIES TIMEOUT 900
  RESOURCE_LOCK "ambrel_registration;ambrel_display")

# Wine's cscript (of this build's bitness) driving the registered control by ProgID.
string(REPLACE "/" "\\" _ambrel_vbs_win "Z:${AMBREL_TESTS}/package/Scripting.vbs")
add_test(NAME package.Scripting.CscriptUsesTheRegisteredControl
  COMMAND ${AMBREL_WITH_REGISTRATION}
    ${AMBREL_WINE_SYSDIR}\\cscript.exe //nologo ${_ambrel_vbs_win})
set_tests_properties(package.Scripting.CscriptUsesTheRegisteredControl PROPERTIES
  TIMEOUT 300 RESOURCE_LOCK ambrel_registration)

# Registration-free: a host whose manifest depends on the Ambrel.sxs assembly runs in a
# folder of its own beside copies of the module and its manifest, with nothing registered.
if(AMBREL_SYSKIND STREQUAL win64)
  set(AMBREL_SXS_ARCH amd64)
else()
  set(AMBREL_SXS_ARCH x86)
endif()
set(AMBREL_VERSION4 "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(_ambrel_sxs_generated ${CMAKE_BINARY_DIR}/tests/sxs)
set(AMBREL_SXS_HOST_MANIFEST ${_ambrel_sxs_generated}/SxsHost.manifest)
configure_file(${AMBREL_TESTS}/package/sxs/SxsHost.manifest.in ${AMBREL_SXS_HOST_MANIFEST} @ONLY)
configure_file(${AMBREL_TESTS}/package/sxs/SxsHost.rc.in ${_ambrel_sxs_generated}/SxsHost.rc @ONLY)
set_source_files_properties(${_ambrel_sxs_generated}/SxsHost.rc PROPERTIES
  OBJECT_DEPENDS ${AMBREL_SXS_HOST_MANIFEST})
add_executable(ambrel_sxs_host ${AMBREL_TESTS}/package/sxs/SxsHost.cpp
  ${_ambrel_sxs_generated}/SxsHost.rc)
target_include_directories(ambrel_sxs_host PRIVATE ${AMBREL_SHIPPING}/include)
target_link_libraries(ambrel_sxs_host PRIVATE ole32 oleaut32 uuid user32)
add_dependencies(ambrel_sxs_host ambrel_shipping ambrel_ocx)
add_test(NAME package.SideBySide.HostUsesTheControlWithNothingRegistered
  COMMAND ${AMBREL_TESTS}/package/sxs/run-sxs.sh ${AMBREL_WINE_RUN}
    ${AMBREL_WINEPREFIX} ${CMAKE_BINARY_DIR}/sxs-host $<TARGET_FILE:ambrel_ocx>
    ${AMBREL_SHIPPING}/Ambrel.sxs.manifest $<TARGET_FILE:ambrel_sxs_host>)
set_tests_properties(package.SideBySide.HostUsesTheControlWithNothingRegistered PROPERTIES
  TIMEOUT 300 RESOURCE_LOCK "ambrel_registration;ambrel_display")

# A client of the shipped header alone (C++ and C), run registration-free the same way.
add_executable(ambrel_header_client ${AMBREL_TESTS}/package/header/HeaderClient.cpp
  ${AMBREL_TESTS}/package/header/HeaderClientC.c ${_ambrel_sxs_generated}/SxsHost.rc)
target_include_directories(ambrel_header_client PRIVATE ${AMBREL_SHIPPING}/include)
target_link_libraries(ambrel_header_client PRIVATE ole32 oleaut32 uuid)
add_dependencies(ambrel_header_client ambrel_shipping ambrel_ocx)
add_test(NAME package.Header.ClientCallsEveryMemberThroughTheVtable
  COMMAND ${AMBREL_TESTS}/package/sxs/run-sxs.sh ${AMBREL_WINE_RUN}
    ${AMBREL_WINEPREFIX} ${CMAKE_BINARY_DIR}/sxs-header $<TARGET_FILE:ambrel_ocx>
    ${AMBREL_SHIPPING}/Ambrel.sxs.manifest $<TARGET_FILE:ambrel_header_client>)
set_tests_properties(package.Header.ClientCallsEveryMemberThroughTheVtable PROPERTIES TIMEOUT 300)

# The registry dumper the installer tests compare with (./ambrel package runs them).
add_executable(ambrel_regdump ${AMBREL_TESTS}/package/dist/RegDump.cpp)
target_link_options(ambrel_regdump PRIVATE -municode)
set_target_properties(ambrel_regdump PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${AMBREL_SHIPPING})
