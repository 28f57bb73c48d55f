# libFuzzer target for the save decoder, run as a bounded CTest test. Needs clang and
# KAGEHOP_FUZZ; the build's own sanitizers apply as well. Included from tests/CMakeLists.txt.
if(KAGEHOP_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # The codec is compiled into the target so that libFuzzer's coverage reaches it.
  get_target_property(savesSources kagehop_saves SOURCES)
  add_executable(nrbf_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/nrbf_fuzz.cpp ${savesSources})
  target_include_directories(nrbf_fuzz PRIVATE
    $<TARGET_PROPERTY:kagehop_saves,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_options(nrbf_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(nrbf_fuzz PRIVATE -fsanitize=fuzzer)

  # Seeds are the reference files, copied so that new inputs land in the build tree.
  set(fuzzDir ${CMAKE_CURRENT_BINARY_DIR}/nrbf_fuzz_work)
  file(GLOB fuzzSeeds ${CMAKE_CURRENT_LIST_DIR}/vectors/*.dat)
  file(MAKE_DIRECTORY ${fuzzDir}/corpus ${fuzzDir}/artifacts)
  file(COPY ${fuzzSeeds} DESTINATION ${fuzzDir}/corpus)
  add_test(NAME nrbf_fuzz
           COMMAND nrbf_fuzz -max_total_time=20 -rss_limit_mb=2048 -timeout=10
                   -artifact_prefix=${fuzzDir}/artifacts/ ${fuzzDir}/corpus)
endif()
