# corvane_add_module(NAME <name> SOURCES <files...> [QT <components...>] [DEPENDS <targets...>] OPENED_BY <target>)
#
# Declares the module corvane_module_<name>: the shared library libcorvane-<name>.so in CORVANE_MODULE_DIR
# (beside the application), which the program opens the first time it needs it (platform/LazyModule.h).
# A module holds the code that needs a large stack of libraries of its own (Qt Quick 3D, FFmpeg with Qt
# Multimedia, Qt Pdf), so that starting the program loads none of that stack. It links none of the program's
# own libraries, so none of their state is duplicated: what it shares with them comes in as values through its
# entries, and the few small pure files it needs are compiled into it. Its symbols are hidden except its
# entries (CORVANE_MODULE_ENTRY), and every symbol it uses must resolve when it is linked.
#
# <target>, the library whose code opens the module, gets the module built before it, so every program that
# links it finds the module in place. Programs find modules through their run path: CORVANE_MODULE_DIR for
# everything built here, the application's own folder for the application in the build, and
# CORVANE_MODULE_INSTALL_DIR (relative to the install prefix) for the installed application (src/app).
include(GNUInstallDirs)
set(CORVANE_MODULE_DIR "${CMAKE_BINARY_DIR}/src/app")
set(CORVANE_MODULE_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/corvane-view")
set(CMAKE_BUILD_RPATH "${CORVANE_MODULE_DIR}")

function(corvane_add_module)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "NAME;OPENED_BY" "SOURCES;QT;DEPENDS")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "corvane_add_module: unknown arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_NAME OR NOT ARG_SOURCES OR NOT ARG_OPENED_BY)
    message(FATAL_ERROR "corvane_add_module: NAME, SOURCES and OPENED_BY are required")
  endif()
  list(TRANSFORM ARG_QT PREPEND "Qt6::" OUTPUT_VARIABLE qt_targets)

  set(target corvane_module_${ARG_NAME})
  add_library(${target} MODULE ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME corvane-${ARG_NAME}
    LIBRARY_OUTPUT_DIRECTORY "${CORVANE_MODULE_DIR}"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PRIVATE ${qt_targets} ${ARG_DEPENDS})
  target_link_options(${target} PRIVATE "LINKER:--no-undefined")
  corvane_automoc(${target} "${ARG_SOURCES}")
  add_dependencies(${ARG_OPENED_BY} ${target})
  install(TARGETS ${target} LIBRARY DESTINATION "${CORVANE_MODULE_INSTALL_DIR}")
endfunction()
