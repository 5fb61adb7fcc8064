# marrowlace_test_path(VAR PATH): VAR is PATH relative to the folder of the
# test programs made in this directory (their paths are resolved with
# base/testing/beside_program.h). A relative path is the same in every clone
# of the tree, so the tests' compiles come from the compiler cache.
function(marrowlace_test_path var path)
  file(RELATIVE_PATH relative ${CMAKE_CURRENT_BINARY_DIR} ${path})
  set(${var} ${relative} PARENT_SCOPE)
endfunction()

# marrowlace_test(NAME sources... LIBS libs... [LABELS labels...] [TIMEOUT s])
# A GoogleTest executable beside the module it tests, registered with CTest.
function(marrowlace_test name)
  if(NOT MARROWLACE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Every test file reads the test framework's headers, which cost most of
  # its compile time; a test of one file would only build them once more.
  list(LENGTH T_SOURCES source_count)
  if(source_count GREATER 1)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  # The tests are listed when CTest starts; on a busy machine of two
  # processors a listing took longer than CMake's default of 5 s, and the
  # program's tests were then left out of the run without a word.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}")
endfunction()
