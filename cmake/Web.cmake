# The browser build (Emscripten, preset "web"): the settings its compiler, its older standard
# library and its linker need. Included from the top-level CMakeLists.txt.

# Exceptions at compile and at link time (off by default there).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# The standard headers its library lacks (<coroutine>, std::bit_cast), ahead of its own.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/platform/web/compat)
# CMake knows no whole-archive linking for Emscripten; its linker takes the usual flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

if(NOT EXISTS ${PROJECT_SOURCE_DIR}/build/web-deps/.complete)
  message(FATAL_ERROR "The browser build's libraries are not built yet: bash scripts/web.sh "
                      "builds them into build/web-deps first (once), then the game.")
endif()

# The libraries are built static only; their static targets stand in under the usual names.
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  find_package(${lib} REQUIRED)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# pkg-config answers for static linking: a library brings the libraries it needs along.
set(PKG_CONFIG_ARGN --static)
