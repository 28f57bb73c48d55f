# libFuzzer target for the scene and template loader, run as a bounded CTest test. Needs clang
# and KAGEHOP_FUZZ. Included from tests/platform/CMakeLists.txt.
if(KAGEHOP_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  include(${PROJECT_SOURCE_DIR}/cmake/FuzzTest.cmake)
  # Coverage guidance inside the engine layer, where the loader lives.
  target_compile_options(kagehop_platform PRIVATE -fsanitize=fuzzer-no-link)
  add_executable(scene_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/scene_fuzz.cpp)
  target_link_libraries(scene_fuzz PRIVATE kagehop_all)
  target_compile_options(scene_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(scene_fuzz PRIVATE -fsanitize=fuzzer)
  set(fuzzDir ${CMAKE_CURRENT_BINARY_DIR}/scene_fuzz_work)
  target_compile_definitions(scene_fuzz PRIVATE KAGEHOP_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets"
                                                KAGEHOP_FUZZ_DATA="${fuzzDir}/data")

  # Seeds are the shipped scenes and templates.
  file(GLOB_RECURSE fuzzSeeds ${PROJECT_SOURCE_DIR}/assets/scenes/*.json
       ${PROJECT_SOURCE_DIR}/assets/Templates/*.json ${PROJECT_SOURCE_DIR}/assets/Abilities/*.json)
  file(MAKE_DIRECTORY ${fuzzDir}/data)
  kagehop_fuzz_test(scene_fuzz SEEDS ${fuzzSeeds} TIMEOUT 20)
endif()
