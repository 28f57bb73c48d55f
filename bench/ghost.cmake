# What the ghost of the best run costs a frame (simulated and drawn). Included from
# bench/CMakeLists.txt.
add_executable(ghost_bench ${CMAKE_CURRENT_LIST_DIR}/ghost_bench.cpp
  ${PROJECT_SOURCE_DIR}/src/app/Autoplay.cpp ${PROJECT_SOURCE_DIR}/src/app/AutoplaySteer.cpp
  ${PROJECT_SOURCE_DIR}/src/app/AutoplayFight.cpp)
target_link_libraries(ghost_bench PRIVATE kagehop_all kagehop_desktop benchmark::benchmark)
target_compile_definitions(ghost_bench PRIVATE KAGEHOP_ASSET_DIR="${KAGEHOP_ASSET_DIR}")
add_dependencies(ghost_bench assets)
