# Runs `kagehop --headless --screenshot OUT --frames 10` and checks that OUT is a 1280×720 PNG.
file(REMOVE ${OUT})
execute_process(
  COMMAND ${KAGEHOP} --headless --screenshot ${OUT} --frames 10 --data-dir ${DATA}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kagehop exited with ${rc}")
endif()
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "no screenshot written")
endif()
file(READ ${OUT} head LIMIT 24 HEX)
# The PNG signature, the IHDR chunk, width 1280 and height 720.
set(want "89504e470d0a1a0a0000000d4948445200000500000002d0")
if(NOT head STREQUAL want)
  message(FATAL_ERROR "not a 1280x720 PNG: ${head}")
endif()
