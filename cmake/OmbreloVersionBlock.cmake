# ombrelo_add_version_block(<target> FILE_VERSION a.b.c.d [PRODUCT_VERSION a.b.c.d]
#                           [TYPE APP|DLL] [LANGUAGE 0x0409] [CODE_PAGE 1252]
#                           STRINGS <key> <value> [<key> <value>...])
#
# Embeds a version block in <target> (a program or a shared library) as
# retained data, so the version services find it in the built file. The
# product version defaults to the file version; the language and code page to
# US English, 1252, which names the string table "040904E4".
function(ombrelo_add_version_block target)
  cmake_parse_arguments(ARG "" "FILE_VERSION;PRODUCT_VERSION;TYPE;LANGUAGE;CODE_PAGE" "STRINGS" ${ARGN})
  if(NOT ARG_FILE_VERSION)
    message(FATAL_ERROR "ombrelo_add_version_block(${target}): FILE_VERSION is required")
  endif()
  list(LENGTH ARG_STRINGS count)
  math(EXPR odd "${count} % 2")
  if(odd)
    message(FATAL_ERROR "ombrelo_add_version_block(${target}): STRINGS needs key and value pairs")
  endif()

  set(args --file-version ${ARG_FILE_VERSION})
  if(ARG_PRODUCT_VERSION)
    list(APPEND args --product-version ${ARG_PRODUCT_VERSION})
  endif()
  if(ARG_TYPE)
    string(TOLOWER ${ARG_TYPE} type)
    list(APPEND args --type ${type})
  endif()
  if(ARG_LANGUAGE)
    list(APPEND args --language ${ARG_LANGUAGE})
  endif()
  if(ARG_CODE_PAGE)
    list(APPEND args --code-page ${ARG_CODE_PAGE})
  endif()
  set(index 0)
  while(index LESS count)
    list(GET ARG_STRINGS ${index} key)
    math(EXPR index "${index} + 1")
    list(GET ARG_STRINGS ${index} value)
    math(EXPR index "${index} + 1")
    list(APPEND args --string "${key}=${value}")
  endwhile()

  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_block.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND ombrelo_verblock ${source} ${args}
    DEPENDS ombrelo_verblock
    COMMENT "Version block of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()
