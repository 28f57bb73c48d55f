# libFuzzer target for the replay parser, run as a bounded CTest test. Needs clang and
# KAGEHOP_FUZZ; the build's own sanitizers apply as well. Included from tests/CMakeLists.txt.
if(KAGEHOP_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  include(${PROJECT_SOURCE_DIR}/cmake/FuzzTest.cmake)
  add_executable(replay_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/replay_fuzz.cpp
                 ${PROJECT_SOURCE_DIR}/src/app/ReplayFile.cpp ${PROJECT_SOURCE_DIR}/src/app/Replay.cpp)
  target_link_libraries(replay_fuzz PRIVATE kagehop_all)
  target_compile_options(replay_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(replay_fuzz PRIVATE -fsanitize=fuzzer)

  # Seeds are recorded runs.
  file(GLOB fuzzSeeds ${CMAKE_CURRENT_LIST_DIR}/fuzz/seeds/*.replay)
  kagehop_fuzz_test(replay_fuzz SEEDS ${fuzzSeeds})
endif()
