# The include check beside the link check of levels.cmake: a source file
# includes only headers of its own module and of the modules below it
# (src/README.md). Run as a script:
#   cmake -DROOT=<tree> -P cmake/include_levels.cmake
# It prints one line per upward include and fails when there is any.
# A module is the first folder of an include path ("core/dispatcher.h");
# the sources of src/<module>/, config/, updater/ and tools/ belong to it.

# module=level, lowest first; the numbers are those of src/README.md.
set(levels
  base=1
  config=2 models=2 http=2
  tools=3 quit_guard=3 subject=3 face=3 speech=3 listen=3 voice_model=3 ai=3 ocr=3 files=3 service=3 fonts=3
  core=4
  shell=5
  updater=6 open_files=6
  lib=7)
# Same-level modules stay apart; these headers are the named exceptions:
# core reads the header-only queue of files to open (PendingOpenFiles).
set(allowed
  "core>open_files/pending_open_files.h")

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<tree> -P include_levels.cmake")
endif()

foreach(entry IN LISTS levels)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 module)
  list(GET pair 1 level)
  set(level_of_${module} ${level})
endforeach()

file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/src/*.h" "${ROOT}/src/*.cpp"
  "${ROOT}/config/*.h" "${ROOT}/config/*.cpp"
  "${ROOT}/updater/*.h" "${ROOT}/updater/*.cpp"
  "${ROOT}/tools/*.h" "${ROOT}/tools/*.cpp")
list(SORT sources)

set(violations 0)
foreach(source IN LISTS sources)
  string(REGEX REPLACE "^src/" "" inside "${source}")
  string(REGEX REPLACE "/.*" "" module "${inside}")
  set(level "${level_of_${module}}")
  if(level STREQUAL "")
    message(SEND_ERROR "${source}: module ${module} has no level in cmake/include_levels.cmake")
    math(EXPR violations "${violations} + 1")
    continue()
  endif()
  file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    string(REGEX REPLACE "/.*" "" target "${header}")
    set(target_level "${level_of_${target}}")
    if(target STREQUAL module OR target_level STREQUAL "" OR "${module}>${header}" IN_LIST allowed)
      continue()
    endif()
    if(NOT target_level LESS level)
      message("${source} includes ${header}: ${module} (level ${level}) may include only levels below it")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) against the levels of src/README.md")
endif()
list(LENGTH sources count)
message("${count} files keep the include levels")
