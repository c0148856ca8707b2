# Shared build rules for every Kelto target.

# Our own code builds without a single warning from g++, and the build says
# so by stopping at the first one. Other compilers (clang in the fuzz build)
# show their warnings without stopping. KELTO_WARNINGS_AS_ERRORS=OFF only for
# trying a g++ the code has not met yet.
option(KELTO_WARNINGS_AS_ERRORS "Stop the build at any g++ warning" ON)

function(kelto_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KELTO_WARNINGS_AS_ERRORS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 misreads the copies inside libstdc++'s std::string once they are
  # inlined at -O2 and -O3: a literal put before a temporary string
  # (" " + Name()) or a concatenation "overlaps itself" or "writes past the
  # buffer" (GCC bugs 105651 and 105545, false positives inside the library).
  # Only that compiler loses these warnings, in every build type, so no
  # build type stops at a line another one passes.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow)
  endif()
endfunction()

# Core libraries (domain, analysis, engines, exchange, the page logic) must
# stay free of Qt so they build and test headless. The whole link graph is
# checked once every target is known, so Qt reaching a core library through
# another library, or a link added after this call, fails the configure step
# too.
function(kelto_core_library target)
  kelto_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY KELTO_CORE_LIBRARIES ${target})
  get_property(_deferred GLOBAL PROPERTY KELTO_CORE_CHECK_DEFERRED)
  if(NOT _deferred)
    set_property(GLOBAL PROPERTY KELTO_CORE_CHECK_DEFERRED TRUE)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kelto_check_core_libraries)
  endif()
endfunction()

# The link items of a target: what it links and what it passes on, with the
# generator-expression wrappers that only say how an item is linked removed.
function(_kelto_link_items target out)
  set(_items)
  foreach(_property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(_libs ${target} ${_property})
    if(_libs)
      foreach(_lib IN LISTS _libs)
        # "::@(...)" items only mark the directory a link was added from.
        if(_lib MATCHES "^::@")
          continue()
        endif()
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _lib "${_lib}")
        list(APPEND _items ${_lib})
      endforeach()
    endif()
  endforeach()
  set(${out} ${_items} PARENT_SCOPE)
endfunction()

function(kelto_check_core_libraries)
  get_property(_cores GLOBAL PROPERTY KELTO_CORE_LIBRARIES)
  foreach(_core IN LISTS _cores)
    # Breadth first over the link graph, remembering how each item was reached.
    set(_queue ${_core})
    set(_seen ${_core})
    string(MAKE_C_IDENTIFIER "${_core}" _key)
    set(_via_${_key} ${_core})
    while(_queue)
      list(POP_FRONT _queue _current)
      if(NOT TARGET ${_current})
        continue()
      endif()
      string(MAKE_C_IDENTIFIER "${_current}" _key)
      set(_path "${_via_${_key}}")
      _kelto_link_items(${_current} _items)
      foreach(_item IN LISTS _items)
        if(_item MATCHES "^Qt[0-9]*::")
          message(FATAL_ERROR "${_core} is a core library and must not link ${_item} (${_path} -> ${_item})")
        endif()
        if(NOT _item IN_LIST _seen)
          list(APPEND _seen ${_item})
          list(APPEND _queue ${_item})
          string(MAKE_C_IDENTIFIER "${_item}" _key)
          set(_via_${_key} "${_path} -> ${_item}")
        endif()
      endforeach()
    endwhile()
  endforeach()
endfunction()

# Test code (the test programs and their support library, the benchmarks,
# the fuzz replay, the screenshot tool) keeps line tables only in the
# RelWithDebInfo build that make test runs: a failure or a backtrace still
# names file, line and function, and the code under test keeps its full
# debug information. Full debug information made up about a third of what
# compiling the tests cost.
#
# Besides the benchmarks, whose own loops are part of what they time, test
# code also builds unoptimised there: optimising the long test bodies cost a
# quarter of compiling them and bought nothing, since the code under test
# keeps -O2. No level fuses or reorders floating-point arithmetic (no
# -ffast-math, no contraction), and a value a test works out is computed by
# the same library functions the code under test calls.
function(kelto_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
  if(NOT "${ARGN}" STREQUAL "TIMED")
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0>)
  endif()
endfunction()

# The Qt Widgets headers nearly every unit of the user interface includes,
# parsed once per target instead of once per unit (further headers as
# arguments). With g++ 12 a precompiled header pays only where Qt's headers
# dominate a unit: the standard library's and GoogleTest's alone load from
# the precompiled file hardly faster than they parse, so the other targets
# have none.
set(KELTO_QT_WIDGETS_HEADERS <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QLabel> <QLineEdit> <QListWidget> <QPushButton> <QTreeWidget> <QVBoxLayout> <QWidget>
  <algorithm> <functional> <memory> <optional> <string> <vector>)
function(kelto_precompile_qt_widgets target)
  target_precompile_headers(${target} PRIVATE ${KELTO_QT_WIDGETS_HEADERS} ${ARGN})
endfunction()

# Test files compile a dozen at a time as one unit: the Qt, GoogleTest and
# standard headers every test file includes are then parsed once per batch
# instead of once per file, which was most of what the tests cost to build.
# Each batch still carried some 13 s of processor time of its own (two
# batches of six cost 48.8 s, the same twelve files in one 34.2 s), so
# twelve halves that again; a changed test file rebuilds its dozen.
# An unnamed namespace is shared by the whole batch, so each file keeps its
# helpers in a namespace named after the file; the test run reads what each
# of a program's files declares at namespace scope to show two files that
# would clash in some batch (tests/CMakeLists.txt). g++ flags a file's
# helper used as a test's base class once the file is no longer the main
# file of its unit, which says nothing about a test program.
function(kelto_unity_tests target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
  set_property(GLOBAL APPEND PROPERTY KELTO_UNITY_TEST_PROGRAMS ${target})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# One GoogleTest executable per library; every test runs headless, one
# CTest test per suite (kelto_discover_suites). OWN_MAIN: the test program
# brings its own main (one that creates the QApplication, say). UNITY: the
# test files compile in batches (kelto_unity_tests).
function(kelto_add_test name)
  cmake_parse_arguments(ARG "OWN_MAIN;UNITY" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kelto_warnings(${name})
  kelto_test_code(${name})
  if(ARG_UNITY)
    kelto_unity_tests(${name})
  endif()
  target_link_libraries(${name} PRIVATE kelto_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  kelto_discover_suites(${name})
endfunction()

# CTest runs each GoogleTest suite of a program as one test: the program
# starts once per suite, not once per test (a widget test's start, its
# application and fonts, cost about 0.2 s of processor time, a core test's
# about 0.05 s, some 2,000 times over), and a suite's shared set-up runs
# once (the full sample report cost 39 s written for each of its eight
# tests, 9 s written once). The suites are listed when CTest runs, from the
# program as built; `ctest -R Suite` picks a suite, the program's own
# --gtest_filter a single test. A suite that never ends fails after fifteen
# minutes instead of holding up the run.
set(KELTO_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/gtest_suites.cmake)
function(kelto_discover_suites name)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"set(_kelto_exe \"$<TARGET_FILE:${name}>\")
set(_kelto_out \"${base}_suites.cmake\")
if(EXISTS \"\${_kelto_exe}\")
  if(NOT EXISTS \"\${_kelto_out}\" OR NOT \"\${_kelto_out}\" IS_NEWER_THAN \"\${_kelto_exe}\")
    set(EXE \"\${_kelto_exe}\")
    set(OUT \"\${_kelto_out}\")
    set(WORKDIR \"${CMAKE_CURRENT_BINARY_DIR}\")
    set(TIMEOUT 900)
    include(\"${KELTO_SUITES_SCRIPT}\")
  endif()
  include(\"\${_kelto_out}\")
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
