# Read by cpack (CPACK_PROJECT_CONFIG_FILE): the Debian package's dependencies
# on shared libraries. dpkg-shlibdeps reads the programs and libraries of the
# distribution directory and also the modules they carry inside and load at
# run time (OMBRELO_EMBEDDED_MODULES: the sound driver, which alone links the
# sound libraries), which no file of the package shows.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(binaries ${OMBRELO_EMBEDDED_MODULES})
  file(GLOB files "${OMBRELO_DISK_DIR}/*")
  foreach(file IN LISTS files)
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      list(APPEND binaries "${file}")
    endif()
  endforeach()
  # dpkg-shlibdeps wants a source package around it.
  file(WRITE "${OMBRELO_SHLIBDEPS_DIR}/debian/control" "")
  execute_process(COMMAND dpkg-shlibdeps -O ${binaries}
    WORKING_DIRECTORY "${OMBRELO_SHLIBDEPS_DIR}"
    OUTPUT_VARIABLE found ERROR_VARIABLE warnings RESULT_VARIABLE status
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps failed: ${warnings}")
  endif()
  string(REGEX REPLACE "^shlibs:Depends=" "" found "${found}")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${found}")
endif()
