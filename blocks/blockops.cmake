# Block arithmetic, sorting, case conversion and buffer files: the pure routines and the
# commands over the editor. Included from the top CMakeLists.txt (the rest of blocks/ has its
# own CMakeLists.txt).
add_library(kaldor_blockops STATIC
  ${CMAKE_CURRENT_LIST_DIR}/arithmetic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/arithmetic.h
  ${CMAKE_CURRENT_LIST_DIR}/block_operations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/block_operations.h
  ${CMAKE_CURRENT_LIST_DIR}/buffer_file_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/buffer_file_commands.h
  ${CMAKE_CURRENT_LIST_DIR}/buffer_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/buffer_files.h
  ${CMAKE_CURRENT_LIST_DIR}/case_convert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/case_convert.h
  ${CMAKE_CURRENT_LIST_DIR}/case_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/case_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/sort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sort.h
)
target_include_directories(kaldor_blockops PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(kaldor_blockops PUBLIC kaldor_core kaldor_texts kaldor_files kaldor_blocks)
