# ombrelo_add_test(<name> SOURCES <files...> LIBS <targets...> [QT] [THREADS])
#
# One GoogleTest executable, registered test by test with CTest. Every test runs
# through tests/support/isolated-home.sh with fresh home, config, data and
# runtime directories under the build tree, so no test reads or writes the real
# user's files and tests running in parallel share none. QT suites get a main
# that creates the application object on the offscreen platform. THREADS marks
# a suite whose code runs on more than one thread (label "threads", which the
# tsan test preset runs).
#
# The executable is registered once more whole, its tests in a random order
# (<name>_shuffled, label "shuffled", which only the shuffle test preset runs),
# so that a test that needs another to have run first shows. The order's seed
# is printed; --gtest_random_seed=<seed> repeats it.
function(ombrelo_add_test name)
  cmake_parse_arguments(ARG "QT;THREADS" "" "SOURCES;LIBS" ${ARGN})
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
  set(properties)
  if(ARG_THREADS)
    set(properties PROPERTIES LABELS threads)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    ${properties})
  add_test(NAME ${name}_shuffled COMMAND ${name} --gtest_shuffle)
  set_tests_properties(${name}_shuffled PROPERTIES LABELS shuffled)
endfunction()
