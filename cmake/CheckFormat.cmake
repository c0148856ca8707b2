# Lays out the sources as .clang-format says (FIX=ON), or lists every source
# that is not laid out so and fails. One list of sources serves both, so
# `make format` mends exactly what the test run refuses.
#
#   cmake -DCLANG_FORMAT=<program> -DSOURCE_DIR=<tree> [-DFIX=ON] -P CheckFormat.cmake
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format was not found: install it (make deps installs it) to check the layout")
endif()
set(folders analysis bench domain engines exchange fuzz report tests tools ui updater)
set(sources)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE found LIST_DIRECTORIES false
       "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  list(APPEND sources ${found})
endforeach()
list(SORT sources)

if(FIX)
  execute_process(COMMAND ${CLANG_FORMAT} -i --style=file ${sources} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "clang-format failed (${status})")
  endif()
  return()
endif()

execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${sources}
                RESULT_VARIABLE status ERROR_VARIABLE complaints OUTPUT_QUIET)
if(status EQUAL 0)
  list(LENGTH sources count)
  message(STATUS "${count} sources are laid out as .clang-format says")
  return()
endif()
# clang-format names a file once per line it would change: name each once.
string(REGEX MATCHALL "[^\n:]+\\.(cpp|h):[0-9]+:[0-9]+: error" lines "${complaints}")
set(files)
foreach(line IN LISTS lines)
  string(REGEX REPLACE ":[0-9]+:[0-9]+: error$" "" file "${line}")
  file(RELATIVE_PATH file "${SOURCE_DIR}" "${file}")
  list(APPEND files ${file})
endforeach()
list(REMOVE_DUPLICATES files)
if(NOT files)
  message(FATAL_ERROR "clang-format failed (${status}):\n${complaints}")
endif()
list(JOIN files "\n  " listed)
message(FATAL_ERROR "Not laid out as .clang-format says (make format lays them out):\n  ${listed}")
