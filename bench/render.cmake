# Drawing speed of the desktop backend (software renderer, no display). Included from
# bench/CMakeLists.txt.
add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
target_link_libraries(render_bench PRIVATE
  kagehop_desktop SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf benchmark::benchmark)
