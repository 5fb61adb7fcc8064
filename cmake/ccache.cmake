# Compiler caching through ccache, where it is installed (MARROWLACE_CCACHE
# turns it off). Paths under the tree are hashed relative to it and the
# working folder is left out of the hash, so a fresh clone elsewhere on the
# same machine builds from the same cache (the user's cache folder); the
# debug information names the sources relative to the tree for the same
# reason. Precompiled headers are cached too.
#   include(path/to/ccache.cmake) in a project whose tree is the whole checkout
# or one inside it: MARROWLACE_CCACHE_ROOT is the checkout's root.
option(MARROWLACE_CCACHE "compile through ccache when it is installed" ON)
find_program(MARROWLACE_CCACHE_PROGRAM ccache)
if(MARROWLACE_CCACHE AND MARROWLACE_CCACHE_PROGRAM)
  get_filename_component(MARROWLACE_CCACHE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${MARROWLACE_CCACHE_ROOT} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${MARROWLACE_CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  add_compile_options(-fdebug-prefix-map=${MARROWLACE_CCACHE_ROOT}=.)
endif()
