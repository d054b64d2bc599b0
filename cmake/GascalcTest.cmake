# One place that turns a test program into CTest tests.
#
#   gascalc_add_test(<target>
#                    SOURCES <files...>
#                    [LIBRARIES <targets...>])
#
# The program is built with GoogleTest's main and every test case becomes a CTest
# test of its own. Every test runs with the offscreen Qt platform, so a test that
# opens a window never needs a display.
include(GoogleTest)
find_package(GTest REQUIRED)

function(gascalc_add_test target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LIBRARIES")
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "gascalc_add_test(${target}): SOURCES is required")
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main
                                          gascalc_warnings)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
