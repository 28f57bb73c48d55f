# The browser build (Emscripten, preset "web"): the settings its compiler, its older standard
# library and its linker need. Included from the top-level CMakeLists.txt.

# Exceptions at compile and at link time (off by default there).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# Emscripten's own checks for the faults a browser build alone can have (preset "web-checks"):
# "heap" checks every load and store, the stack's end and the runtime's calls; "address" adds
# the address sanitizer to the whole program (its leak check at exit would end the game when
# main returns, before the first frame).
set(KAGEHOP_WEB_CHECKS "" CACHE STRING
    "Emscripten's run-time checks: empty, heap, address or profile (names kept)")
if(KAGEHOP_WEB_CHECKS STREQUAL "address")
  add_compile_options(-fsanitize=address)
  add_link_options(-fsanitize=address -sINITIAL_MEMORY=640MB -sEXIT_RUNTIME=0)
elseif(KAGEHOP_WEB_CHECKS STREQUAL "heap")
  add_link_options(-sASSERTIONS=2 -sSAFE_HEAP=1 -sSTACK_OVERFLOW_CHECK=2)
elseif(KAGEHOP_WEB_CHECKS STREQUAL "profile")
  add_link_options(--profiling-funcs)  # the functions' names, for the browser's profiler
elseif(NOT KAGEHOP_WEB_CHECKS STREQUAL "")
  message(FATAL_ERROR "KAGEHOP_WEB_CHECKS is empty, heap, address or profile, not "
                      "${KAGEHOP_WEB_CHECKS}")
endif()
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
