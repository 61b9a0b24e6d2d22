# ombrelo_add_test(<name> SOURCES <files...> LIBS <targets...> [QT])
#
# One GoogleTest executable, registered test by test with CTest. Every test runs
# through tests/support/isolated-home.sh with fresh home, config, data and
# runtime directories under the build tree, so no test reads or writes the real
# user's files and tests running in parallel share none. QT suites get a main
# that creates the application object on the offscreen platform.
function(ombrelo_add_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE ombrelo_qt_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()

  # Test discovery hands PROPERTIES on as a flat list, which splits a
  # list-valued ENVIRONMENT so that only its first variable arrives; the
  # variables therefore go through env in front of the home script.
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "env;OMBRELO_TEST_HOME_BASE=${CMAKE_BINARY_DIR}/test-home;QT_QPA_PLATFORM=offscreen;OMBRELO_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR};OMBRELO_DISK_DIR=${OMBRELO_DISK_DIR};${PROJECT_SOURCE_DIR}/tests/support/isolated-home.sh")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60)
endfunction()
