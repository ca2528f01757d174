# Configures a throwaway project that declares its areas through cmake/CorvaneLibrary.cmake and checks that
# the layer guard refuses it (or, for the case "allowed", accepts it). The guard runs while the project is
# configured and goes by target names and link lists, so the project compiles nothing (no compiler is looked
# for) and links stand-ins with the names and links of the Qt modules instead of finding Qt: each case takes
# a fraction of a second instead of seconds.
# Usage: cmake -DCASE=<name> -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -P LayerGuardTest.cmake

# Each case: the lines that make one widget-free area reach the widget layer.
set(case_allowed [[
corvane_add_library(NAME model SOURCES a.cpp QT Core Gui)
corvane_add_library(NAME ui SOURCES a.cpp QT Core Widgets DEPENDS corvane_model)
]])
set(case_qt_widgets_component [[
corvane_add_library(NAME model SOURCES a.cpp QT Core Widgets)
]])
set(case_versionless_alias [[
corvane_add_library(NAME model SOURCES a.cpp QT Core DEPENDS Qt::Widgets)
]])
set(case_print_support [[
corvane_add_library(NAME render SOURCES a.cpp QT Core Gui PrintSupport)
]])
set(case_widget_area [[
corvane_add_library(NAME ui SOURCES a.cpp QT Core)
corvane_add_library(NAME store SOURCES a.cpp QT Core DEPENDS corvane_ui)
]])
set(case_alias_of_widget_area [[
corvane_add_library(NAME ui SOURCES a.cpp QT Core)
add_library(corvane::ui ALIAS corvane_ui)
corvane_add_library(NAME services SOURCES a.cpp QT Core DEPENDS corvane::ui)
]])
set(case_link_after_the_call [[
corvane_add_library(NAME platform SOURCES a.cpp QT Core)
target_link_libraries(corvane_platform PRIVATE Qt6::SvgWidgets)
]])
set(case_through_a_plain_library [[
add_library(helpers INTERFACE)
target_link_libraries(helpers INTERFACE Qt6::OpenGLWidgets)
corvane_add_library(NAME model SOURCES a.cpp QT Core DEPENDS helpers)
]])

if(NOT DEFINED case_${CASE})
  message(FATAL_ERROR "unknown case '${CASE}'")
endif()
set(project "${WORK_DIR}/${CASE}")
file(REMOVE_RECURSE "${project}")
file(WRITE "${project}/a.cpp" "int corvaneLayerGuardProbe() { return 0; }\n")
# A deferred call runs after those queued before it, so the last one reports that the guard's checks (queued by
# corvane_add_library) all passed. It then ends the configuration: there is nothing to generate.
set(passed_marker "the layer guard accepted every area")
file(WRITE "${project}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(LayerGuardProbe LANGUAGES NONE)
foreach(module Core Gui Widgets PrintSupport SvgWidgets OpenGLWidgets)
  add_library(Qt6::\${module} SHARED IMPORTED)
  add_library(Qt::\${module} INTERFACE IMPORTED)
  set_target_properties(Qt::\${module} PROPERTIES INTERFACE_LINK_LIBRARIES Qt6::\${module})
endforeach()
set_target_properties(Qt6::Gui PROPERTIES INTERFACE_LINK_LIBRARIES Qt6::Core)
set_target_properties(Qt6::Widgets PROPERTIES INTERFACE_LINK_LIBRARIES \"Qt6::Core;Qt6::Gui\")
set_target_properties(Qt6::PrintSupport PROPERTIES INTERFACE_LINK_LIBRARIES \"Qt6::Core;Qt6::Gui;Qt6::Widgets\")
set_target_properties(Qt6::SvgWidgets PROPERTIES INTERFACE_LINK_LIBRARIES \"Qt::Core;Qt::Gui;Qt::Widgets\")
set_target_properties(Qt6::OpenGLWidgets PROPERTIES INTERFACE_LINK_LIBRARIES Qt6::Widgets)
include(\"${SOURCE_DIR}/cmake/CorvaneLibrary.cmake\")
${case_${CASE}}
cmake_language(DEFER CALL message FATAL_ERROR \"${passed_marker}\")
")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${project}" -B "${project}/build" -G Ninja
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

set(refused "is widget-free but links the widget layer")
if(CASE STREQUAL "allowed")
  if(NOT output MATCHES "${passed_marker}" OR output MATCHES "${refused}")
    message(FATAL_ERROR "a project within the rules was refused:\n${output}")
  endif()
elseif(output MATCHES "${passed_marker}")
  message(FATAL_ERROR "the guard let a widget-free area reach the widget layer (${CASE})")
elseif(NOT output MATCHES "${refused}")
  message(FATAL_ERROR "the configuration failed for another reason:\n${output}")
else()
  string(REGEX MATCH "corvane_[a-z]+ is widget-free[^\n]*" reason "${output}")
  message(STATUS "refused as it should be: ${reason}")
endif()
