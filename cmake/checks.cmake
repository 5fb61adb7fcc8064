# The rules no compiler checks, as CTest tests (label "checks"): include
# levels, formatting and the interface's ESLint. clang-tidy (tools/tidy.sh)
# is run by hand: over the whole tree it takes far longer than the suite.
if(NOT MARROWLACE_BUILD_TESTS)
  return()
endif()

add_test(NAME include_levels
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/include_levels.cmake)
# The fixture holds two upward includes and a file that keeps the levels:
# the check must name exactly those two and fail.
add_test(NAME include_levels_fixture
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/tests/include-levels -P ${CMAKE_SOURCE_DIR}/cmake/include_levels.cmake)
set_tests_properties(include_levels_fixture PROPERTIES
  PASS_REGULAR_EXPRESSION "^config/upward.h includes core/dispatcher.h[^\n]*\nsrc/core/upward.cpp includes shell/window.h[^\n]*\nCMake Error[^\n]*\n *2 include\\(s\\) against the levels"
  FAIL_REGULAR_EXPRESSION "downward")
set_tests_properties(include_levels include_levels_fixture PROPERTIES LABELS checks)

add_test(NAME clang_format COMMAND ${CMAKE_SOURCE_DIR}/tools/format.sh --check)
set_tests_properties(clang_format PROPERTIES LABELS checks)

# The interface's lint; it reads ui/node_modules, which ./test installs first.
add_test(NAME eslint COMMAND npx --no-install eslint . --max-warnings 0 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/ui)
set_tests_properties(eslint PROPERTIES LABELS checks TIMEOUT 900)
