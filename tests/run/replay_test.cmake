# Records headless bot runs and plays each replay back headless, comparing the results; the
# replay leaves the profile, the progress and the statistics untouched (the bot's own runs count
# in them). One case a test, so that the cases run side by side:
#   CASE "SEED ANSWER OFFENSE DEFENSE RUNS [ACTION...]": RUNS runs with that seed, answering the
#     continue offer with ANSWER, with that offense and defense ability owned and selected; the
#     replays hold every kind of bot action (bounce, fire, offense, defense, start, the answer)
#     and the ACTIONs named besides. The seeds give short runs.
#   CASE "bad": damaged and foreign replay files are refused with a clear message.
#   CASE "odd": odd files in the data folder: a damaged best replay (a huge frame count) and
#     FIFOs in place of the profile, the progress, the settings and the statistics. The game
#     neither hangs nor crashes; each is moved aside and every game over works.
file(REMOVE_RECURSE ${WORK})

function(run_game out)
  execute_process(COMMAND ${GAME} --headless ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE text
                  ERROR_VARIABLE err)
  set(${out} "${text}" PARENT_SCOPE)
  set(${out}_rc ${rc} PARENT_SCOPE)
  set(${out}_err "${err}" PARENT_SCOPE)
endfunction()

if(CASE STREQUAL "bad")
  set(data ${WORK}/short)
  run_game(out --autoplay --runs 1 --seed 11 --continue decline --data-dir ${data})
  file(READ ${data}/last_run.replay text)
  string(REPLACE "result " "result 1" damaged "${text}")
  file(WRITE ${WORK}/damaged.replay "${damaged}")
  string(SUBSTRING "${text}" 0 400 cut)
  file(WRITE ${WORK}/cut.replay "${cut}")
  string(REGEX REPLACE "^kagehop replay [0-9]+" "kagehop replay 99" newer "${text}")
  file(WRITE ${WORK}/newer.replay "${newer}")
  # Version 1 ran the bot's "decline" straight to the results, without the offer's slide-out.
  string(REGEX REPLACE "^kagehop replay [0-9]+" "kagehop replay 1" older "${text}")
  file(WRITE ${WORK}/older.replay "${older}")
  foreach(pair "damaged.replay;checksum" "cut.replay;cut short" "newer.replay;another version"
               "older.replay;another version of the game .replay version 1."
               "short/GameData.dat;not a Kagehop replay" "missing.replay;cannot read")
    list(GET pair 0 name)
    list(GET pair 1 expected)
    run_game(out --replay ${WORK}/${name})
    if(out_rc EQUAL 0 OR NOT out_err MATCHES "${expected}")
      message(FATAL_ERROR "${name}: exit ${out_rc}, expected an error about '${expected}':\n${out}\n${out_err}")
    endif()
  endforeach()
  return()
endif()

if(CASE STREQUAL "odd")
  set(data ${WORK}/odd)
  file(MAKE_DIRECTORY ${data})
  file(WRITE ${data}/best_run.replay "kagehop replay 2\nscene gameplay\nframes 50000000\nend 0\n")
  foreach(name GameData.dat SaveTest.dat settings.json stats.json)
    execute_process(COMMAND mkfifo ${data}/${name} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cannot make a FIFO for ${name}")
    endif()
  endforeach()
  # (Seed 8's runs are short: this part stays quick in the sanitizer build.)
  execute_process(COMMAND ${GAME} --headless --autoplay --runs 2 --seed 8 --data-dir ${data}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  string(REGEX MATCHALL "run [0-9]+: distance" runs "${out}")
  list(LENGTH runs count)
  if(NOT rc EQUAL 0 OR NOT count EQUAL 2)
    message(FATAL_ERROR "odd files: exit ${rc}, ${count} runs:\n${out}\n${err}")
  endif()
  foreach(aside best_run.replay.damaged GameData.dat.damaged SaveTest.dat.damaged settings.json.bad
                stats.json.bad)
    if(NOT EXISTS ${data}/${aside})
      message(FATAL_ERROR "${aside} was not kept aside:\n${err}")
    endif()
  endforeach()
  execute_process(COMMAND ${GAME} --headless --replay ${data}/best_run.replay
                  RESULT_VARIABLE rc OUTPUT_VARIABLE replayed ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT replayed MATCHES "as recorded")
    message(FATAL_ERROR "the new best replay exited ${rc}:\n${replayed}\n${err}")
  endif()
  # A folder in place of the best replay cannot be read: it is left alone, and the runs go on.
  file(REMOVE ${data}/best_run.replay)
  file(MAKE_DIRECTORY ${data}/best_run.replay/inside)
  execute_process(COMMAND ${GAME} --headless --autoplay --runs 2 --seed 8 --data-dir ${data}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "summary: 2 runs" OR NOT IS_DIRECTORY ${data}/best_run.replay/inside
     OR NOT err MATCHES "Cannot read ${data}/best_run.replay \\(Is a directory\\)")
    message(FATAL_ERROR "a folder as the best replay: exit ${rc}:\n${out}\n${err}")
  endif()
  return()
endif()

separate_arguments(args UNIX_COMMAND "${CASE}")
list(POP_FRONT args seed answer offense defense runs)
set(data ${WORK}/data)
file(MAKE_DIRECTORY ${data})
if(NOT offense EQUAL 0)
  # A loadout with other offense and defense abilities (owned and selected).
  run_game(out --frames 1 --data-dir ${data})
  execute_process(COMMAND ${SAVE} dump ${data}/GameData.dat OUTPUT_VARIABLE json)
  string(JSON json SET "${json}" members offense_Index ${offense})
  string(JSON json SET "${json}" members defense_Index ${defense})
  string(JSON json SET "${json}" members offense ${offense} true)
  string(JSON json SET "${json}" members defense ${defense} true)
  file(WRITE ${data}/profile.json "${json}")
  execute_process(COMMAND ${SAVE} write ${data}/GameData.dat INPUT_FILE ${data}/profile.json
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot write the loadout of ${CASE}")
  endif()
endif()
run_game(out --autoplay --runs ${runs} --seed ${seed} --continue ${answer} --data-dir ${data})
if(NOT out_rc EQUAL 0)
  message(FATAL_ERROR "autoplay ${CASE} exited ${out_rc}:\n${out}\n${out_err}")
endif()
string(REGEX MATCHALL "distance [0-9]+, grade [^,]+, coins [0-9]+, rubies [0-9]+" results "${out}")
list(POP_BACK results last)
string(REGEX REPLACE "grade [^,]+, " "" last "${last}")
file(SHA256 ${data}/GameData.dat profile_before)
file(SHA256 ${data}/SaveTest.dat progress_before)
file(READ ${data}/stats.json stats_before)
string(JSON runs_counted GET "${stats_before}" runsPlayed)
if(NOT runs_counted EQUAL runs)
  message(FATAL_ERROR "the bot's ${runs} runs of ${CASE} counted ${runs_counted} in stats.json")
endif()

# The last run plays back to the results the bot printed; the best one, where it is another
# run, plays back as recorded.
run_game(replayed --replay ${data}/last_run.replay --data-dir ${data})
string(FIND "${replayed}" "${last}" at)
if(NOT replayed_rc EQUAL 0 OR NOT replayed MATCHES "as recorded" OR at LESS 0)
  message(FATAL_ERROR "the replay of ${CASE} exited ${replayed_rc}:\n${replayed}\n${replayed_err}\n"
                      "the run gave ${last}")
endif()
file(SHA256 ${data}/last_run.replay last_sum)
file(SHA256 ${data}/best_run.replay best_sum)
if(NOT last_sum STREQUAL best_sum)
  run_game(replayed --replay ${data}/best_run.replay --data-dir ${data})
  if(NOT replayed_rc EQUAL 0 OR NOT replayed MATCHES "as recorded")
    message(FATAL_ERROR "replay best_run of ${CASE} exited ${replayed_rc}:\n${replayed}\n${replayed_err}")
  endif()
endif()

file(SHA256 ${data}/GameData.dat profile_after)
file(SHA256 ${data}/SaveTest.dat progress_after)
file(READ ${data}/stats.json stats_after)
if(NOT profile_before STREQUAL profile_after OR NOT progress_before STREQUAL progress_after
   OR NOT stats_before STREQUAL stats_after)
  message(FATAL_ERROR "a replay changed the saves of ${CASE}")
endif()

# The recorded runs hold every kind of the bot's input, so the short runs still cover them.
file(STRINGS ${data}/last_run.replay actions REGEX "^a ")
file(STRINGS ${data}/best_run.replay best_actions REGEX "^a ")
list(APPEND actions ${best_actions})
foreach(kind bounce fire offense defense start ${answer} ${args})
  if(NOT actions MATCHES "(^|;)a [0-9]+ ${kind}(;|$)")
    message(FATAL_ERROR "the replays of ${CASE} hold no '${kind}' action")
  endif()
endforeach()
message(STATUS "${CASE}: ${last}")
