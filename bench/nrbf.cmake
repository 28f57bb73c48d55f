# Encode and decode speed of the save-file codec. Included from bench/CMakeLists.txt.
add_executable(nrbf_bench ${CMAKE_CURRENT_LIST_DIR}/nrbf_bench.cpp)
target_link_libraries(nrbf_bench PRIVATE kagehop_saves benchmark::benchmark_main)
