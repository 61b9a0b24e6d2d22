# ombrelo_add_theme_icon(<target> RESOURCES <program library> ICON <id>
#                        NAME <icon name> THEME_DIR <dir> SIZES <sizes...>)
#
# Draws one of a program's icon resources as the PNG pictures of an icon
# theme at build time (platform/framework/tools/iconpng.cpp, linked with the
# library that holds the program's resources), so the desktop shows the icon
# the program carries: <dir>/<size>x<size>/apps/<icon name>.png for each size.
# <target> is a custom target of the default build.
function(ombrelo_add_theme_icon target)
  cmake_parse_arguments(ARG "" "RESOURCES;ICON;NAME;THEME_DIR" "SIZES" ${ARGN})
  if(NOT ARG_RESOURCES OR NOT ARG_ICON OR NOT ARG_NAME OR NOT ARG_THEME_DIR OR NOT ARG_SIZES)
    message(FATAL_ERROR "ombrelo_add_theme_icon(${target}): RESOURCES, ICON, NAME, THEME_DIR and SIZES are required")
  endif()
  set(tool ${target}_iconpng)
  add_executable(${tool} ${PROJECT_SOURCE_DIR}/platform/framework/tools/iconpng.cpp)
  target_link_libraries(${tool} PRIVATE ${ARG_RESOURCES} ombrelo_framework ombrelo_user Qt6::Gui)
  set(pictures)
  foreach(size IN LISTS ARG_SIZES)
    list(APPEND pictures ${ARG_THEME_DIR}/${size}x${size}/apps/${ARG_NAME}.png)
  endforeach()
  add_custom_command(OUTPUT ${pictures}
    COMMAND ${tool} ${ARG_ICON} ${ARG_NAME} ${ARG_THEME_DIR} ${ARG_SIZES}
    DEPENDS ${tool}
    COMMENT "Theme icon ${ARG_NAME}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${pictures})
endfunction()
