# The game's first words to a newcomer: its version, a folder that is no asset folder, where the
# profile is, and a window asked for where there is no display (refused within two seconds, not
# an invisible game). Runs the game with a clean display environment.
file(REMOVE_RECURSE ${WORK})
set(no_display env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy)

function(expect what rc_wanted pattern)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 2)
  if(NOT rc STREQUAL "${rc_wanted}" OR NOT "${out}${err}" MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: exit ${rc} (wanted ${rc_wanted}), output:\n${out}${err}")
  endif()
endfunction()

expect("--version" 0 "^kagehop ${VERSION}\n$" ${GAME} --version)
file(MAKE_DIRECTORY ${WORK}/empty)
expect("--assets without a game" 1 "is not an asset folder"
       ${GAME} --headless --assets ${WORK}/empty --data-dir ${WORK}/data)
expect("no display" 1 "^kagehop: no display found; use --headless[^\n]*\n$"
       ${no_display} ${GAME} --data-dir ${WORK}/data)
# Each start says where the profile is.
expect("the profile's path" 0 "profile: ${WORK}/data/GameData.dat\n"
       ${GAME} --headless --frames 2 --data-dir ${WORK}/data)
# The dummy driver, asked for, is honoured.
expect("asked-for dummy driver" 0 "" ${no_display} SDL_VIDEODRIVER=dummy
       ${GAME} --frames 2 --data-dir ${WORK}/data)
file(REMOVE_RECURSE ${WORK})
