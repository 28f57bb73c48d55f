# Installs the build into a fresh prefix and starts the installed game headless: it finds its
# assets in share/kagehop beside its bin/ (a scene that only the installed folder holds opens),
# with the desktop entry and icon in their places.
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()
foreach(f bin/kagehop bin/kagehop-save share/applications/kagehop.desktop
          share/icons/hicolor/256x256/apps/kagehop.png share/kagehop/scenes/MainMenu.json
          share/kagehop/Sounds/coin.wav)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

file(WRITE ${prefix}/share/kagehop/scenes/InstalledOnly.json "{\"objects\": [{\"name\": \"here\"}]}")
set(game env -u KAGEHOP_ASSETS ${prefix}/bin/kagehop)
foreach(args "--version" "--headless;--frames;60;--data-dir;${WORK}/data"
             "--headless;--frames;5;--scene;InstalledOnly;--data-dir;${WORK}/data")
  execute_process(COMMAND ${game} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "installed kagehop ${args} exited ${rc}:\n${out}${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
