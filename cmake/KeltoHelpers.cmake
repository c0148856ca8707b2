# Shared build rules for every Kelto target.

# Our own code builds without a single warning.
function(kelto_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Core libraries (domain, analysis, engines, exchange) must stay free of Qt so
# they build and test headless. Fails the configure step when one links Qt.
function(kelto_core_library target)
  kelto_warnings(${target})
  get_target_property(_libs ${target} LINK_LIBRARIES)
  if(_libs)
    foreach(_lib IN LISTS _libs)
      if(_lib MATCHES "^Qt[0-9]*::")
        message(FATAL_ERROR "${target} is a core library and must not link ${_lib}")
      endif()
    endforeach()
  endif()
endfunction()

# One GoogleTest executable per library; every test runs headless, and a
# test that never ends (a layout loop that does not settle, say) fails after
# five minutes instead of holding up the suite. OWN_MAIN: the test program
# brings its own main (one that creates the QApplication, say).
function(kelto_add_test name)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kelto_warnings(${name})
  target_link_libraries(${name} PRIVATE kelto_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 300)
endfunction()
