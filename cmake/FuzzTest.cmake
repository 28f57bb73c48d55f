# A libFuzzer target run as a bounded CTest test: its seeds copied into a corpus in the build
# tree (so that new inputs land there), crashes kept in an artifacts folder beside it.
#   kagehop_fuzz_test(TARGET SEEDS <files> [TIMEOUT <seconds per input>])
function(kagehop_fuzz_test target)
  cmake_parse_arguments(arg "" "TIMEOUT" "SEEDS" ${ARGN})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 10)
  endif()
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${target}_work)
  file(MAKE_DIRECTORY ${work}/corpus ${work}/artifacts)
  file(COPY ${arg_SEEDS} DESTINATION ${work}/corpus)
  add_test(NAME ${target}
           COMMAND ${target} -max_total_time=20 -rss_limit_mb=2048 -timeout=${arg_TIMEOUT}
                   -artifact_prefix=${work}/artifacts/ ${work}/corpus)
endfunction()
