# corvane_add_library(NAME <area> SOURCES <files...> [DEPENDS <targets...>] [QT <components...>])
#
# Declares the static library corvane_<area> for one folder of src/. Every area links through here so
# that the layering rules hold by themselves:
#  - unknown arguments are an error;
#  - only the widget areas may link Qt Widgets (the widget-free core is what lets tests, PDFs, PNGs and
#    videos share one drawing and model code). The rule covers the whole link graph: Qt modules built on
#    Widgets (PrintSupport, SvgWidgets, QuickWidgets, …), aliases, libraries that link Widgets themselves,
#    the widget areas' own libraries, and links added by a plain target_link_libraries after this call.
set(CORVANE_WIDGET_AREAS ui render_display app show show_panels choose buy cart make designer settings)

# A link item that is the widget layer itself: a Qt module built on Qt Widgets (named, so that it is caught
# even where its imported target is not visible) or the library of a widget area.
function(_corvane_is_widget_item item out)
  set(result FALSE)
  if(item MATCHES "^Qt[0-9]*::([A-Za-z]*Widgets|PrintSupport)(Private)?$")
    set(result TRUE)
  elseif(item MATCHES "^corvane_(.+)$" AND CMAKE_MATCH_1 IN_LIST CORVANE_WIDGET_AREAS)
    set(result TRUE)
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The target names one link item may stand for: itself, or every name-like word inside a generator
# expression (so "$<LINK_ONLY:Qt::Widgets>" and conditional links count too).
function(_corvane_link_names item out)
  if(item MATCHES "^::@")  # directory markers that target_link_libraries from another folder leaves
    set(${out} "" PARENT_SCOPE)
  elseif(item MATCHES "\\$<")
    string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)?" words "${item}")
    set(${out} ${words} PARENT_SCOPE)
  else()
    set(${out} "${item}" PARENT_SCOPE)
  endif()
endfunction()

# Fails the configuration when the widget-free `target` reaches Qt Widgets or a widget area anywhere in
# its link graph, naming the chain of links that got there. Runs once configuration is complete, so that
# links added after corvane_add_library count as well.
function(corvane_check_widget_free target)
  get_target_property(direct ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  set(seen ${target})
  set(queue)
  set(parent ${target})
  set(items ${direct} ${interface})
  while(TRUE)
    # Queue the names behind `items`, each remembering the name it was reached from.
    foreach(item IN LISTS items)
      _corvane_link_names("${item}" names)
      foreach(name IN LISTS names)
        if(NOT name IN_LIST seen AND NOT name MATCHES "-NOTFOUND$")
          list(APPEND seen ${name})
          list(APPEND queue ${name})
          set(parent_of_${name} ${parent})
        endif()
      endforeach()
    endforeach()
    if(NOT queue)
      break()
    endif()
    list(POP_FRONT queue name)
    _corvane_is_widget_item("${name}" widget)
    if(widget)
      set(chain ${name})
      set(step ${name})
      while(DEFINED parent_of_${step})
        set(step ${parent_of_${step}})
        string(PREPEND chain "${step} -> ")
      endwhile()
      message(FATAL_ERROR "${target} is widget-free but links the widget layer: ${chain}")
    endif()
    set(parent ${name})
    set(items)
    if(TARGET ${name})
      get_target_property(aliased ${name} ALIASED_TARGET)
      if(aliased)
        set(items ${aliased})
      else()
        get_target_property(items ${name} INTERFACE_LINK_LIBRARIES)
      endif()
    endif()
  endwhile()
endfunction()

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

  list(TRANSFORM ARG_QT PREPEND "Qt6::" OUTPUT_VARIABLE qt_targets)

  set(target corvane_${ARG_NAME})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${qt_targets} ${ARG_DEPENDS})
  corvane_automoc(${target} "${ARG_SOURCES}")

  if(NOT ARG_NAME IN_LIST CORVANE_WIDGET_AREAS)
    set_property(TARGET ${target} PROPERTY CORVANE_WIDGET_FREE TRUE)
    # Checked at the end of the top-level folder: by then every target_link_libraries has run. (A deferred
    # call expands its arguments when it runs, so the name is put in literally.)
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL corvane_check_widget_free [[${target}]])")
  endif()
endfunction()


# Turns on moc for `target`, whose files are `sources`, and has it look at every file again when that list
# changed since the last configuration: by itself the moc step reruns only for the files it saw last time,
# so a new Q_OBJECT header picked up by a glob would stay without its meta-object code (and fail to link)
# in an existing build folder.
function(corvane_automoc target sources)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(list_file "${binary_dir}/CMakeFiles/${target}_autogen_sources.txt")
  list(SORT sources)
  set(previous "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" previous)
  endif()
  if(NOT previous STREQUAL "${sources}")
    file(REMOVE "${binary_dir}/${target}_autogen/timestamp")
    file(WRITE "${list_file}" "${sources}")
  endif()
endfunction()

# corvane_add_resources(<target> <name> <qt_add_resources arguments...>)
#
# qt_add_resources for `target`, with every file's modification time written as one fixed time. rcc records
# each file's time, which in a fresh clone is the time of the checkout: the generated code differed in every
# checkout, so no clone found it in the compiler cache (15 s of compiling for the fonts alone). Nothing reads
# the times of compiled-in files. The setting reaches rcc through the launcher of the folder's custom
# commands (the Ninja generator has no such launcher per target); the folder's other commands ignore it.
function(corvane_add_resources target name)
  qt_add_resources(${target} ${name} ${ARGN})
  set_property(DIRECTORY PROPERTY RULE_LAUNCH_CUSTOM "env QT_RCC_SOURCE_DATE_OVERRIDE=1")
endfunction()
