# One place that turns a test program into CTest tests.
#
#   gascalc_add_test(<target> [QTEST]
#                    SOURCES <files...>
#                    [LIBRARIES <targets...>])
#
# A GoogleTest program is built with GoogleTest's main and every test case
# becomes a CTest test of its own. A QTEST program brings its own main
# (QTEST_MAIN) and is one CTest test. Every test runs with the offscreen Qt
# platform, so a test that opens a window never needs a display.
include(GoogleTest)
if(CMAKE_CROSSCOMPILING)
  # Built for the target from Debian's GoogleTest source (package googletest);
  # the tests run, and are listed, through CMAKE_CROSSCOMPILING_EMULATOR
  # (wine for Windows).
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  # Its own CMake project names its targets GTest::gtest and GTest::gtest_main.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()

function(gascalc_add_test target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "QTEST" "" "SOURCES;LIBRARIES")
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "gascalc_add_test(${target}): SOURCES is required")
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} gascalc_warnings)
  if(ARG_QTEST)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PRIVATE Qt6::Test)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${target}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
