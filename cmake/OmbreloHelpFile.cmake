# ombrelo_add_help_file(<target> PROJECT <project file> OUTPUT <help file>
#                       [SOURCES <topic files...>])
#
# Compiles a help project (its format is in platform/help/tools/helpc.cpp)
# into a help file at build time; <target> is a custom target that is part
# of the default build. List the topic files in SOURCES so that editing one
# rebuilds the help file.
function(ombrelo_add_help_file target)
  cmake_parse_arguments(ARG "" "PROJECT;OUTPUT" "SOURCES" ${ARGN})
  if(NOT ARG_PROJECT OR NOT ARG_OUTPUT)
    message(FATAL_ERROR "ombrelo_add_help_file(${target}): PROJECT and OUTPUT are required")
  endif()
  get_filename_component(project ${ARG_PROJECT} ABSOLUTE)
  set(sources)
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(absolute ${source} ABSOLUTE)
    list(APPEND sources ${absolute})
  endforeach()
  add_custom_command(OUTPUT ${ARG_OUTPUT}
    COMMAND ombrelo_helpc ${project} ${ARG_OUTPUT}
    DEPENDS ombrelo_helpc ${project} ${sources}
    COMMENT "Help file ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${ARG_OUTPUT})
endfunction()
