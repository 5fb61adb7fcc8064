# The rules no compiler checks, as CTest tests (label "checks"): include
# levels, formatting (C++ and the interface's scripts), clang-tidy over the program's sources and the
# interface's ESLint.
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

add_test(NAME clang_format COMMAND ${CMAKE_SOURCE_DIR}/tools/format.sh --check cpp)
# The interface's scripts with Prettier; it reads ui/node_modules too.
add_test(NAME prettier COMMAND ${CMAKE_SOURCE_DIR}/tools/format.sh --check scripts)
set_tests_properties(clang_format prettier PROPERTIES LABELS checks)
set_tests_properties(prettier PROPERTIES TIMEOUT 1800)

# The interface's lint; it reads ui/node_modules, which ./test installs first.
add_test(NAME eslint COMMAND npx --no-install eslint . --max-warnings 0 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/ui)
set_tests_properties(eslint PROPERTIES LABELS checks TIMEOUT 1800)

# clang-tidy over the program's sources, a few folders per test so that CTest
# spreads them over the cores. Each file takes seconds (the toolkit's headers
# are parsed with it), so the tests' own files are left to a whole run of
# tools/tidy.sh by hand.
set(tidy_groups
  "files:src/files"
  "config:config"
  "models:src/models src/subject src/ai src/face src/ocr src/speech src/fonts src/voice_model"
  "core:src/core src/base"
  "shell:src/shell"
  "rest:src/lib src/open_files src/quit_guard tools updater")
foreach(group IN LISTS tidy_groups)
  string(REPLACE ":" ";" parts "${group}")
  list(GET parts 0 name)
  list(GET parts 1 folders)
  separate_arguments(folders)
  add_test(NAME clang_tidy_${name}
    COMMAND ${CMAKE_SOURCE_DIR}/tools/tidy.sh --no-tests ${CMAKE_BINARY_DIR} 2 ${folders})
  # ./test runs the checks at the lowest priority beside the other suites,
  # so a group may wait long for the processor: the limit is generous.
  set_tests_properties(clang_tidy_${name} PROPERTIES LABELS checks PROCESSORS 2 TIMEOUT 3000)
endforeach()
