# Configures tests/embed (a project that adds the game with add_subdirectory), builds the asset
# folder there and compiles a source of the engine layer and one of the game's behaviours (each
# target's include paths serve all of its sources, so one of each shows them right), and checks
# the assets landed in the game's folder.
file(REMOVE_RECURSE ${WORK})
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}${err}")
  endif()
endfunction()
run(configure ${CMAKE_COMMAND} -S ${SOURCE}/tests/embed -B ${WORK} -G "Unix Makefiles"
    -DKAGEHOP_DIR=${SOURCE} -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CXX})
run(assets ${CMAKE_COMMAND} --build ${WORK} --target assets -j 4)
# One object file of each library, through the Makefile of its folder.
run(engine ${CMAKE_COMMAND} --build ${WORK}/kagehop/src/platform --target Engine.cpp.o)
run(behaviour ${CMAKE_COMMAND} --build ${WORK}/kagehop/src --target run/PlayerScript.cpp.o)
foreach(object platform/CMakeFiles/kagehop_platform.dir/Engine.cpp.o
               CMakeFiles/kagehop_game.dir/run/PlayerScript.cpp.o)
  if(NOT EXISTS ${WORK}/kagehop/src/${object})
    message(FATAL_ERROR "not compiled: ${object}")
  endif()
endforeach()
if(NOT EXISTS ${WORK}/kagehop/assets/scenes/MainMenu.json)
  message(FATAL_ERROR "the scenes were not copied into ${WORK}/kagehop/assets")
endif()
file(REMOVE_RECURSE ${WORK})
