# libFuzzer target for the save decoder, run as a bounded CTest test. Needs clang and
# KAGEHOP_FUZZ; the build's own sanitizers apply as well. Included from tests/CMakeLists.txt.
if(KAGEHOP_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  include(${PROJECT_SOURCE_DIR}/cmake/FuzzTest.cmake)
  # The codec is compiled into the target so that libFuzzer's coverage reaches it.
  get_target_property(savesSources kagehop_saves SOURCES)
  add_executable(nrbf_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/nrbf_fuzz.cpp ${savesSources})
  target_include_directories(nrbf_fuzz PRIVATE
    $<TARGET_PROPERTY:kagehop_saves,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_options(nrbf_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(nrbf_fuzz PRIVATE -fsanitize=fuzzer)

  # Seeds are the reference files.
  file(GLOB fuzzSeeds ${CMAKE_CURRENT_LIST_DIR}/vectors/*.dat)
  kagehop_fuzz_test(nrbf_fuzz SEEDS ${fuzzSeeds})
endif()
