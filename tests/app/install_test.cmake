# Installs the build into a fresh prefix and starts the installed game headless: it finds its
# assets in share/games/kagehop beside its bin/ (a scene that only the installed folder holds opens),
# with the desktop entry and icon in their places. Nothing goes to share/kagehop: under the
# prefix ~/.local that is the player's save folder.
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()
foreach(f bin/kagehop bin/kagehop-save share/applications/kagehop.desktop
          share/icons/hicolor/256x256/apps/kagehop.png share/games/kagehop/scenes/MainMenu.json
          share/games/kagehop/Sounds/coin.wav)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

if(EXISTS ${prefix}/share/kagehop)
  message(FATAL_ERROR "installed into share/kagehop, the save folder under the prefix ~/.local")
endif()

file(WRITE ${prefix}/share/games/kagehop/scenes/InstalledOnly.json "{\"objects\": [{\"name\": \"here\"}]}")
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
