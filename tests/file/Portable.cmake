# The file layer's tests that hold on every system: the codec, the reader
# through InputFile, the fuzz corpus, the in-place plan, the tie-in texts,
# the DXF writer, the safe save's common ground; on Windows also the safe
# save's and the system reasons' own (CMakeLists.txt adds POSIX's).
gascalc_add_test(file_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Cp1251Test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DtxtCodecTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DtxtFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FuzzCorpusTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InPlaceWriteTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SafeSaveTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TieInPressureTest.cpp
  LIBRARIES gascalc_dtxt_io gascalc_fuzz_property gascalc_test_support Qt6::Core)
target_compile_definitions(file_tests PRIVATE
  GASCALC_FUZZ_CORPUS="${PROJECT_SOURCE_DIR}/fuzz/corpus")
if(GASCALC_SYSTEM STREQUAL "windows")
  target_sources(file_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SafeSaveWindowsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemErrorsWindowsTest.cpp)
endif()

# The scheme's DXF drawing: standard C++ only, so no Qt in the way.
gascalc_add_test(scheme_dxf_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SchemeDxfTest.cpp
  LIBRARIES gascalc_dtxt gascalc_scheme_samples)
