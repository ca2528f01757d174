# The folders of a layered area of src/ each have a place in the area's order, from the bottom up; a file may
# include its own folder and the folders below it, never one above. Run as
#   cmake -DSOURCE_DIR=<tree holding src/> -DAREA=<buy|settings> -P FolderLayersTest.cmake
# and fails naming each upward include. With -DSELF_CHECK=<scratch folder> it first checks itself on a small
# tree with one upward include, so the check cannot quietly stop seeing anything.
cmake_minimum_required(VERSION 3.25)

# The Buy screen: the widget-free product core at the bottom, then the screen's state, the control kit, the
# preview drawing, the Designs pane, the products (flat before framed, whose designer hosts the flat sizes),
# the photo strip, the customer display, and the screen that puts them together.
set(buy_layers core state controls drawing designs preview flat framed album printbox digital strip display screen)
# The settings page: the bound number and length fields, the kit every section is built from (section card,
# form, list section and row list, the page's context, sheets and the base its sections see), the
# customer-screen calibration, the catalogue editors, the sections, the custom layouts and the rooms; on top,
# in src/settings itself ("."), the page that lays the sections out by tab, with its table of sections.
set(settings_layers fields kit calibration catalogue sections layouts rooms .)

# The upward includes under <root>/src/<area> for the folder order <layers>; a file directly in the area is
# in the layer ".", and one in a folder of no layer is named as such.
function(upward_includes root area layers out)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${root}/src/${area}" "${root}/src/${area}/*.h"
       "${root}/src/${area}/*.cpp")
  set(found "")
  foreach(path IN LISTS sources)
    set(folder ".")
    if(path MATCHES "/")
      string(REGEX MATCH "^[^/]+" folder "${path}")
    endif()
    list(FIND layers "${folder}" level)
    if(level EQUAL -1)
      list(APPEND found "src/${area}/${path} is in no layer (${folder}/)")
      continue()
    endif()
    file(STRINGS "${root}/src/${area}/${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${area}/")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "${area}/[^\">]+" included "${line}")
      set(into ".")
      if(included MATCHES "^${area}/([^/]+)/")
        set(into "${CMAKE_MATCH_1}")
      endif()
      list(FIND layers "${into}" into_level)
      if(into_level GREATER level OR into_level EQUAL -1)
        list(APPEND found "src/${area}/${path} includes ${included}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

if(DEFINED SELF_CHECK)
  get_filename_component(SELF_CHECK "${SELF_CHECK}" ABSOLUTE)
  file(REMOVE_RECURSE "${SELF_CHECK}")
  file(WRITE "${SELF_CHECK}/src/demo/core/Price.h" "#pragma once\n")
  file(WRITE "${SELF_CHECK}/src/demo/Page.cpp" "#include \"demo/framed/Panel.h\"\n#include \"demo/Page.h\"\n")
  file(WRITE "${SELF_CHECK}/src/demo/Page.h" "#include \"demo/core/Price.h\"\n")
  file(WRITE "${SELF_CHECK}/src/demo/framed/Panel.h" "#include \"demo/core/Price.h\"\n")
  file(WRITE "${SELF_CHECK}/src/demo/state/Sneaky.cpp" "  #  include <demo/framed/Pane.h>\n")
  file(WRITE "${SELF_CHECK}/src/demo/core/Upward.cpp" "#include \"demo/Page.h\"\n")
  upward_includes("${SELF_CHECK}" demo "core;state;framed;." caught)
  if(NOT caught STREQUAL "src/demo/core/Upward.cpp includes demo/Page.h;src/demo/state/Sneaky.cpp includes demo/framed/Pane.h")
    message(FATAL_ERROR "the check caught \"${caught}\" in its own small tree, not core/Upward.cpp and state/Sneaky.cpp alone")
  endif()
endif()

if(NOT DEFINED ${AREA}_layers)
  message(FATAL_ERROR "no folder order for the area \"${AREA}\"")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
upward_includes("${SOURCE_DIR}" "${AREA}" "${${AREA}_layers}" offenders)
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "${AREA} folders include upwards (order: ${${AREA}_layers}):\n  ${listed}")
endif()
