# 64-bit Windows: the same code for wine64, on machines whose kernel runs no
# 32-bit programs.
set(MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
