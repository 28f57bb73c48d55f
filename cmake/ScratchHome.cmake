# Every test runs with a HOME and an XDG_DATA_HOME of its own, so that no test can read or write
# a real player's files. Included at the top of tests/: the test programs made from there on run
# through tests/scratch_home.sh (a new empty folder for each run); the other tests (scripts)
# get a folder of their own in the build tree, set by kagehop_scratch_homes() at the end of
# each folder that adds them.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/scratch_home.sh)

function(kagehop_scratch_homes)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    set(home ${PROJECT_BINARY_DIR}/test-homes/${test})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT HOME=${home}
                 XDG_DATA_HOME=${home}/.local/share XDG_CONFIG_HOME=${home}/.config
                 XDG_CACHE_HOME=${home}/.cache)
  endforeach()
endfunction()
