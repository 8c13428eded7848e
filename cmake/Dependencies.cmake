# The Debian packages the engine links against, found once for every module.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(GTest REQUIRED)
if(MARROW_BENCH AND NOT MARROW_SANITIZE)
  find_package(benchmark REQUIRED)
endif()

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(VORBISENC IMPORTED_TARGET vorbisenc)
pkg_check_modules(FREETYPE IMPORTED_TARGET freetype2)
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
# The platform layer asks the X server where the pointer is.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# Tests drive the real pointer of a display of their own through XTEST.
pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst x11)

# stb ships its implementations in one static archive.
add_library(marrow_stb INTERFACE)
target_include_directories(marrow_stb SYSTEM INTERFACE /usr/include/stb)
target_link_libraries(marrow_stb INTERFACE stb)
