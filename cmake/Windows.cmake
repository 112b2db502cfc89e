# Windows build (MinGW-w64 cross compiler): the Windows run time, the COM module
# (src/package owns its CMake file), the Windows tests run under Wine (tests/Tests.cmake)
# and the Windows demo.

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
add_library(ambrel_win32 STATIC ${AMBREL_WIN32_SOURCES})
target_link_libraries(ambrel_win32 PUBLIC ambrel_core
  oleacc user32 usp10 gdi32 ole32 oleaut32 uuid shell32 comctl32)

# The COM module, for this build's bitness; what a host ships with it goes to package/.
# AMBREL_WINE_SYSDIR holds Wine's system programs of this bitness (regsvr32, cscript) and
# AMBREL_WINE_LOADER starts them: a bare program name would start the 32-bit one in a
# WoW64 prefix.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(AMBREL_SYSKIND win64)
  set(AMBREL_WINE_SYSDIR "C:\\windows\\system32")
  set(AMBREL_WINE_LOADER /usr/lib/wine/wine64)
else()
  set(AMBREL_SYSKIND win32)
  set(AMBREL_WINE_SYSDIR "C:\\windows\\syswow64")
  set(AMBREL_WINE_LOADER /usr/lib/wine/wine)
endif()
set(AMBREL_SHIPPING ${CMAKE_BINARY_DIR}/package)
# A command prefix: what follows it runs under Wine with this build's module registered
# (and unregistered after, whatever the result).
string(REPLACE "/" "\\" _ambrel_ocx_win "Z:${AMBREL_SHIPPING}/Ambrel.ocx")
set(AMBREL_WITH_REGISTRATION ${CMAKE_COMMAND} -E env AMBREL_WINE_LOADER=${AMBREL_WINE_LOADER}
  ${PROJECT_SOURCE_DIR}/tests/package/with-registration.sh ${AMBREL_WINE_RUN}
  ${AMBREL_WINEPREFIX} ${_ambrel_ocx_win} ${AMBREL_WINE_SYSDIR}\\regsvr32.exe)
add_subdirectory(src/package)

include(tests/Tests.cmake)

# The Windows demo program. It hosts the registered component by default: build the
# module with it.
add_executable(ambrel_demo tools/windows/AmbrelDemo.cpp)
target_link_libraries(ambrel_demo PRIVATE ambrel_win32 windowscodecs)
add_dependencies(ambrel_demo ambrel_ocx)

add_subdirectory(examples)  # the host examples, run under Wine against the module
add_subdirectory(bench/windows)
