# Configures tests/embed (a project that adds the game with add_subdirectory), builds the
# engine layer and the asset folder there, and checks the assets landed in the game's folder.
file(REMOVE_RECURSE ${WORK})
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}${err}")
  endif()
endfunction()
run(configure ${CMAKE_COMMAND} -S ${SOURCE}/tests/embed -B ${WORK} -DKAGEHOP_DIR=${SOURCE}
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CXX})
run(build ${CMAKE_COMMAND} --build ${WORK} --target assets kagehop_game -j 4)
if(NOT EXISTS ${WORK}/kagehop/assets/scenes/MainMenu.json)
  message(FATAL_ERROR "the scenes were not copied into ${WORK}/kagehop/assets")
endif()
file(REMOVE_RECURSE ${WORK})
