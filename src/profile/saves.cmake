# The save-file codec and its record types. Included from src/CMakeLists.txt.
add_library(kagehop_saves STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GameData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Nrbf.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NrbfDecode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NrbfExact.cpp
)
target_include_directories(kagehop_saves PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_compile_features(kagehop_saves PUBLIC cxx_std_20)
