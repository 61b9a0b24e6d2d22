# ombrelo_add_test(<name> SOURCES <files...> LIBS <targets...> [QT])
#
# One GoogleTest executable, registered test by test with CTest. Every test runs
# with its own home, config, data and runtime directories under the build tree,
# so no test ever reads or writes the real user's files. QT suites get a main
# that creates the application object on the offscreen platform.
function(ombrelo_add_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE ombrelo_qt_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()

  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${home}/config/ombrelo ${home}/data ${home}/run)
  file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(environment
    HOME=${home}
    XDG_CONFIG_HOME=${home}/config
    XDG_DATA_HOME=${home}/data
    XDG_RUNTIME_DIR=${home}/run
    OMBRELO_PLATFORM_INI=${home}/config/ombrelo/platform.ini
    QT_QPA_PLATFORM=offscreen
    OMBRELO_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
    OMBRELO_DISK_DIR=${OMBRELO_DISK_DIR})
  # Test discovery passes properties on as a flat list, which would split a
  # list-valued ENVIRONMENT; running each test (and the discovery itself)
  # through env keeps every variable.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "env;${environment}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${home}
    DISCOVERY_TIMEOUT 60)
endfunction()
