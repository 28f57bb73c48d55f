# Every test gets a timeout, so that a hung test fails instead of holding the run up.
# kagehop_test_timeouts(SECONDS): at the end of a folder's list file, gives each test added
# there that sets no TIMEOUT of its own that many seconds. (GoogleTest cases get theirs through
# gtest_discover_tests(... PROPERTIES TIMEOUT ...).)
set(KAGEHOP_UNIT_TEST_TIMEOUT 120)
function(kagehop_test_timeouts seconds)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} TIMEOUT timeout)
    if(NOT timeout)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${seconds})
    endif()
  endforeach()
endfunction()
