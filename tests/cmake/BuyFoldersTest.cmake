# The Buy screen's folders are layered: the widget-free product core at the bottom, then the screen's state,
# the control kit, the preview drawing, the Designs pane, the products (flat before framed, whose designer
# hosts the flat sizes), the photo strip, the customer display, and the screen that puts them together. A
# file may include its own folder and the folders below it, never one above. Run as
#   cmake -DSOURCE_DIR=<tree holding src/> -P BuyFoldersTest.cmake
# and fails naming each upward include. With -DSELF_CHECK=<scratch folder> it first checks itself on a small
# tree with one upward include, so the check cannot quietly stop seeing anything.
cmake_minimum_required(VERSION 3.25)

set(layers core state controls drawing designs preview flat framed album printbox digital strip display screen)

function(upward_includes root out)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${root}/src/buy" "${root}/src/buy/*.h"
       "${root}/src/buy/*.cpp")
  set(found "")
  foreach(path IN LISTS sources)
    string(REGEX MATCH "^[^/]+" folder "${path}")
    list(FIND layers "${folder}" level)
    if(level EQUAL -1)
      list(APPEND found "src/buy/${path} is in no layer (${folder}/)")
      continue()
    endif()
    file(STRINGS "${root}/src/buy/${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]buy/")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "buy/([^/\">]+)/" _ "${line}")
      list(FIND layers "${CMAKE_MATCH_1}" target)
      if(target GREATER level OR target EQUAL -1)
        string(REGEX MATCH "buy/[^\">]+" included "${line}")
        list(APPEND found "src/buy/${path} includes ${included}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

if(DEFINED SELF_CHECK)
  get_filename_component(SELF_CHECK "${SELF_CHECK}" ABSOLUTE)
  file(REMOVE_RECURSE "${SELF_CHECK}")
  file(WRITE "${SELF_CHECK}/src/buy/core/Price.h" "#pragma once\n")
  file(WRITE "${SELF_CHECK}/src/buy/screen/View.cpp" "#include \"buy/framed/Panel.h\"\n#include \"buy/core/Price.h\"\n")
  file(WRITE "${SELF_CHECK}/src/buy/framed/Panel.h" "#include \"buy/core/Price.h\"\n")
  file(WRITE "${SELF_CHECK}/src/buy/state/Sneaky.cpp" "  #  include <buy/designs/Pane.h>\n")
  upward_includes("${SELF_CHECK}" caught)
  if(NOT caught STREQUAL "src/buy/state/Sneaky.cpp includes buy/designs/Pane.h")
    message(FATAL_ERROR "the check caught \"${caught}\" in its own small tree, not state/Sneaky.cpp alone")
  endif()
endif()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
upward_includes("${SOURCE_DIR}" offenders)
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "Buy folders include upwards (order: ${layers}):\n  ${listed}")
endif()
