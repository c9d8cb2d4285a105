# The Windows build: the same sources cross-built with MinGW-w64 into a 64-bit
# Windows console program (quarnline.exe) and a test binary run under Wine.
# Configure with -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake (see
# scripts/build-windows).
#
# Platform files: `*_win32.cpp` replace their `*_posix.cpp` siblings. Sources
# that are POSIX through and through without the suffix are named below.

# Header-only libraries from the build machine, each through a directory that
# holds only that library, so no other Linux header can leak into the build.
set(QUARN_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${QUARN_HOST_HEADERS})
foreach(dir nlohmann CLI fmt)
  file(CREATE_LINK /usr/include/${dir} ${QUARN_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()

# zlib linked in, from the static libz.a of libz-mingw-w64-dev: FindZLIB
# takes the import library of zlib1.dll, which no Windows ships (the program
# would not start) and which the program would load from the DLL search path.
# A variable of our own, so a build folder that cached the import library
# picks up the static one too.
find_path(QUARN_ZLIB_INCLUDE_DIR zlib.h REQUIRED)
find_library(QUARN_ZLIB_STATIC NAMES libz.a REQUIRED)
add_library(quarn_zlib STATIC IMPORTED)
set_target_properties(quarn_zlib PROPERTIES IMPORTED_LOCATION ${QUARN_ZLIB_STATIC}
                                            INTERFACE_INCLUDE_DIRECTORIES ${QUARN_ZLIB_INCLUDE_DIR})
find_package(Threads REQUIRED)

# Programs the build runs on the build machine: the catalog embedder and the
# generator of the Unicode tables (utf8proc has no MinGW build; the tables
# are taken from the build machine's utf8proc, so both builds measure alike).
include(ExternalProject)
set(QUARN_HOST_TOOLS ${CMAKE_BINARY_DIR}/host-tools)
ExternalProject_Add(host_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools
  BINARY_DIR ${QUARN_HOST_TOOLS}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${QUARN_HOST_TOOLS}/embed_catalogs ${QUARN_HOST_TOOLS}/utf8proc_table)
add_executable(embed_catalogs IMPORTED)
set_target_properties(embed_catalogs PROPERTIES IMPORTED_LOCATION ${QUARN_HOST_TOOLS}/embed_catalogs)

set(QUARN_UTF8PROC_DIR ${CMAKE_BINARY_DIR}/generated/utf8proc)
add_custom_command(
  OUTPUT ${QUARN_UTF8PROC_DIR}/utf8proc.h ${QUARN_UTF8PROC_DIR}/utf8proc_table.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUARN_UTF8PROC_DIR}
  COMMAND ${QUARN_HOST_TOOLS}/utf8proc_table ${QUARN_UTF8PROC_DIR}
  DEPENDS ${QUARN_HOST_TOOLS}/utf8proc_table
  COMMENT "Generating the Unicode tables from the build machine's utf8proc"
  VERBATIM)

include(cmake/EmbedCatalogs.cmake)
quarn_embed_catalogs(NAMESPACE sdk::resources::detail PREFIX "i18n/resources/"
                     DIR ${CMAKE_SOURCE_DIR}/src/sdk/resources/i18n OUTPUT sdk_catalogs.cpp)
quarn_embed_catalogs(NAMESPACE quarn::resources::detail PREFIX "plugin/i18n/resources/"
                     DIR ${CMAKE_SOURCE_DIR}/src/plugin/i18n/resources OUTPUT plugin_catalogs.cpp)

set(QUARN_POSIX_ONLY_SOURCES
    src/sdk/common/file_helpers/file_helpers.cpp
    src/sdk/skyvar/http/curl_transport.cpp
    src/sdk/skyvar/http/curl_transport_test.cpp)
list(TRANSFORM QUARN_POSIX_ONLY_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)

file(GLOB_RECURSE QUARN_ALL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER QUARN_ALL_SOURCES EXCLUDE REGEX "_posix(_test)?\\.cpp$")
list(REMOVE_ITEM QUARN_ALL_SOURCES ${QUARN_POSIX_ONLY_SOURCES})
set(QUARN_LIB_SOURCES ${QUARN_ALL_SOURCES})
list(FILTER QUARN_LIB_SOURCES EXCLUDE REGEX "_test\\.cpp$")
list(REMOVE_ITEM QUARN_LIB_SOURCES ${CMAKE_SOURCE_DIR}/src/main.cpp)
set(QUARN_UNIT_TESTS ${QUARN_ALL_SOURCES})
list(FILTER QUARN_UNIT_TESTS INCLUDE REGEX "_test\\.cpp$")
# Tests that need the Linux test service (cpp-httplib's server API: Debian
# ships it as a compiled library, which has no MinGW build) or a POSIX
# terminal; the Windows transport and console have tests of their own.
list(REMOVE_ITEM QUARN_UNIT_TESTS
     ${CMAKE_SOURCE_DIR}/src/sdk/common/rest/client_test.cpp
     ${CMAKE_SOURCE_DIR}/src/sdk/plugin/plugin_context_test.cpp
     ${CMAKE_SOURCE_DIR}/src/sdk/skyvar/authentication/authentication_test.cpp
     ${CMAKE_SOURCE_DIR}/src/sdk/skyvar/http/trace_logging_transport_test.cpp
     ${CMAKE_SOURCE_DIR}/src/sdk/skyvar/terminal/console_test.cpp)
# The end-to-end tests run from the Linux test binary, which starts
# quarnline.exe under Wine (scripts/test-windows).
file(GLOB QUARN_TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
list(FILTER QUARN_TEST_SUPPORT EXCLUDE REGEX "_posix(_test)?\\.cpp$")
# The process runner and the harness's own libcurl client serve the
# end-to-end tests, which run from the Linux test binary.
list(REMOVE_ITEM QUARN_TEST_SUPPORT
     ${CMAKE_SOURCE_DIR}/tests/support/e2e_fixture.cpp
     ${CMAKE_SOURCE_DIR}/tests/support/e2e_fixture_test.cpp
     ${CMAKE_SOURCE_DIR}/tests/support/process_runner.cpp
     ${CMAKE_SOURCE_DIR}/tests/support/process_runner_test.cpp
     ${CMAKE_SOURCE_DIR}/tests/support/http_request.cpp
     ${CMAKE_SOURCE_DIR}/tests/support/fake_service_test.cpp
     ${CMAKE_SOURCE_DIR}/tests/support/iam_service_test.cpp
     ${CMAKE_SOURCE_DIR}/tests/support/instance_discovery_test.cpp)

set(QUARN_WARNINGS -Wall -Wextra)
# Windows 10 and later: virtual-terminal console modes, WinHTTP's HTTP/2.
set(QUARN_WINDOWS_DEFINITIONS _WIN32_WINNT=0x0A00 WINVER=0x0A00 WIN32_LEAN_AND_MEAN NOMINMAX UNICODE
                              _UNICODE)

add_library(quarn STATIC ${QUARN_LIB_SOURCES} ${QUARN_EMBEDDED_SOURCES}
                         ${QUARN_UTF8PROC_DIR}/utf8proc_table.cpp)
add_dependencies(quarn host_tools)
target_include_directories(quarn PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(quarn SYSTEM PUBLIC ${QUARN_HOST_HEADERS} ${QUARN_UTF8PROC_DIR})
target_compile_definitions(quarn PUBLIC ${QUARN_WINDOWS_DEFINITIONS})
target_compile_options(quarn PRIVATE ${QUARN_WARNINGS})
target_link_libraries(quarn PUBLIC quarn_zlib Threads::Threads winhttp ws2_32)
# The headers nearly every file includes, parsed once.
quarn_unity(quarn BASE ${CMAKE_SOURCE_DIR}/src)
quarn_precompile_headers(quarn src/pch.hpp)

# One file to copy: the C and C++ runtimes and zlib are linked in.
set(QUARN_STATIC_LINK -static -static-libgcc -static-libstdc++)

# The application manifest (src/quarnline.manifest): long paths, UTF-8 as
# the active code page, Windows 10 as the system it was made for.
# Its own object library, so the C++ options stay away from the resource compiler.
enable_language(RC)
add_library(quarn_manifest OBJECT src/quarnline.rc)
set_property(SOURCE src/quarnline.rc APPEND PROPERTY OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/src/quarnline.manifest)

add_executable(quarnline src/main.cpp $<TARGET_OBJECTS:quarn_manifest>)
target_compile_options(quarnline PRIVATE ${QUARN_WARNINGS})
target_link_libraries(quarnline PRIVATE quarn)
# The released program carries no symbol table or debug sections (a third of
# its size); the test binary keeps them for its reports.
target_link_options(quarnline PRIVATE ${QUARN_STATIC_LINK} -s)

# GoogleTest from the sources Debian ships.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_executable(quarn_tests ${QUARN_UNIT_TESTS} ${QUARN_TEST_SUPPORT} $<TARGET_OBJECTS:quarn_manifest>)
target_include_directories(quarn_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(quarn_tests PRIVATE ${QUARN_WARNINGS})
# The tests' own code is not optimised, as in the Linux build; the library
# they test keeps the build's level. Unoptimised, a batch of them has more
# sections than a plain COFF object holds.
target_compile_options(quarn_tests PRIVATE -O0 -Wa,-mbig-obj)
set_property(SOURCE src/plugin/i18n/catalog_consistency_test.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             QUARN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(quarn_tests PRIVATE quarn gtest gmock gtest_main)
target_link_options(quarn_tests PRIVATE ${QUARN_STATIC_LINK})
quarn_precompile_headers(quarn_tests tests/pch.hpp)
quarn_unity(quarn_tests BASE ${CMAKE_SOURCE_DIR} EXCLUDE
            ${CMAKE_SOURCE_DIR}/src/plugin/i18n/catalog_consistency_test.cpp)
# The end-to-end tests run the program: linking the tests waits for it, while
# compiling them does not wait for the whole library (as add_dependencies would).
set_property(TARGET quarn_tests APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:quarnline>)
