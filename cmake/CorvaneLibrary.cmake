# corvane_add_library(NAME <area> SOURCES <files...> [DEPENDS <targets...>] [QT <components...>])
#
# Declares the static library corvane_<area> for one folder of src/. Every area links through here so
# that the layering rules hold by themselves:
#  - unknown arguments are an error;
#  - only the widget areas may link Qt Widgets (the widget-free core is what lets tests, PDFs, PNGs and
#    videos share one drawing and model code).
set(CORVANE_WIDGET_AREAS ui render_display app show choose buy cart make designer settings)

function(corvane_add_library)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "NAME" "SOURCES;DEPENDS;QT")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "corvane_add_library: unknown arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_NAME)
    message(FATAL_ERROR "corvane_add_library: NAME is required")
  endif()
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "corvane_add_library(${ARG_NAME}): SOURCES is empty")
  endif()

  set(widgets_allowed FALSE)
  if(ARG_NAME IN_LIST CORVANE_WIDGET_AREAS)
    set(widgets_allowed TRUE)
  endif()
  set(qt_targets)
  foreach(component IN LISTS ARG_QT)
    if(component STREQUAL "Widgets" OR component STREQUAL "QuickWidgets" OR component STREQUAL "OpenGLWidgets")
      if(NOT widgets_allowed)
        message(FATAL_ERROR "corvane_add_library(${ARG_NAME}): area '${ARG_NAME}' may not link Qt ${component}")
      endif()
    endif()
    list(APPEND qt_targets Qt6::${component})
  endforeach()
  foreach(dep IN LISTS ARG_DEPENDS)
    if(NOT widgets_allowed AND dep MATCHES "^Qt6::(Widgets|QuickWidgets|OpenGLWidgets)$")
      message(FATAL_ERROR "corvane_add_library(${ARG_NAME}): area '${ARG_NAME}' may not link ${dep}")
    endif()
  endforeach()

  set(target corvane_${ARG_NAME})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${qt_targets} ${ARG_DEPENDS})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)

  # A widget-free area must not pick up Widgets through one of its dependencies either.
  if(NOT widgets_allowed)
    set_property(TARGET ${target} PROPERTY CORVANE_WIDGET_FREE TRUE)
  endif()
endfunction()

