# Batches: each library and program compiles its C++ files in groups of CORVANE_UNITY_BATCH, one compiler
# run per group, instead of one run per file. Most of a file's compile is spent on the headers it shares with
# its neighbours (Qt, the standard library, nlohmann, the store); a batch reads them once.
#
# CMake's own unity build is not used because the files it generates name every member by its absolute
# path: a clone in another folder would generate other text and miss the compiler cache every time. Here a
# batch names its members by their path inside the checkout ("src/store/Folio.cpp") and finds them through
# the checkout's root on its include path, which ccache rewrites to a relative path like any other.
#
# A file stays out of the batches, compiled alone as before, when it has compile definitions or options of
# its own, includes the meta-object code moc writes for it, or is marked with the source property
# SKIP_UNITY_BUILD_INCLUSION. Files of one batch share one translation unit, so their file-local names
# (anonymous namespaces, static functions, macros) must not clash: a name a file keeps to itself is named for
# what it does there, not "helper" or "kSize".
set(CORVANE_UNITY_BATCH 8 CACHE STRING
    "C++ files compiled together in one compiler run (0 or 1: each file on its own)")

# Every target defined in `dir` and the folders below it.
function(_corvane_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _corvane_targets_below("${sub}" below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# TRUE when the source `file` (absolute) of `target` can join a batch.
function(_corvane_unity_candidate target file out)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT file MATCHES "\\.(cpp|cc|cxx)$")
    return()
  endif()
  cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${file}" NORMALIZE inside_source)
  cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${file}" NORMALIZE inside_build)
  if(NOT inside_source OR inside_build OR NOT EXISTS "${file}")
    return()
  endif()
  get_target_property(target_dir ${target} SOURCE_DIR)
  # A file several programs compile (a shared test fixture) joins a batch of each; it is only marked a header
  # because an earlier target's batch took it.
  get_property(member SOURCE "${file}" DIRECTORY "${target_dir}" PROPERTY CORVANE_UNITY_MEMBER)
  set(properties COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES SKIP_UNITY_BUILD_INCLUSION
                 GENERATED)
  if(NOT member)
    list(APPEND properties HEADER_FILE_ONLY)
  endif()
  foreach(property IN LISTS properties)
    get_property(value SOURCE "${file}" DIRECTORY "${target_dir}" PROPERTY ${property})
    if(value)
      return()
    endif()
  endforeach()
  file(STRINGS "${file}" moc_includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](moc_[^\">]*|[^\">]*\\.moc)[\">]")
  if(moc_includes)
    return()
  endif()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# The meta-object code moc writes for `target` is one more file of its last batch instead of a compile of its
# own: that compile read Qt and the target's headers once more only to hold the generated code (a tenth of a
# cold build). Sets `out` to the line that includes it, by a path relative to the batch's folder so that the
# batch reads the same in every checkout; empty when the target has no moc step.
function(_corvane_unity_take_moc_unit target folder out)
  set(${out} "" PARENT_SCOPE)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
  if(NOT autogen_dir)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(autogen_dir "${binary_dir}/${target}_autogen")
  endif()
  set(moc_unit "${autogen_dir}/mocs_compilation.cpp")
  get_target_property(target_dir ${target} SOURCE_DIR)
  set_source_files_properties("${moc_unit}" DIRECTORY "${target_dir}" PROPERTIES HEADER_FILE_ONLY ON)
  cmake_path(RELATIVE_PATH moc_unit BASE_DIRECTORY "${folder}" OUTPUT_VARIABLE relative)
  set(${out} "#include \"${relative}\"\n" PARENT_SCOPE)
endfunction()

function(_corvane_unity_build target size)
  get_target_property(type ${target} TYPE)
  get_target_property(imported ${target} IMPORTED)
  if(imported OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(target_dir ${target} SOURCE_DIR)
  set(members)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${target_dir}" NORMALIZE OUTPUT_VARIABLE file)
    _corvane_unity_candidate(${target} "${file}" candidate)
    if(candidate)
      list(APPEND members "${file}")
    endif()
  endforeach()
  list(LENGTH members count)
  if(count LESS 2)
    return()
  endif()

  set(folder "${CMAKE_BINARY_DIR}/unity/${target}")
  file(GLOB stale "${folder}/batch*.cpp")
  set(batches)
  set(index 0)
  while(members)
    set(text "// Generated by the build: compiles these files together (cmake/CorvaneUnity.cmake).\n")
    set(taken 0)
    while(members AND taken LESS size)
      list(POP_FRONT members file)
      cmake_path(RELATIVE_PATH file BASE_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE relative)
      string(APPEND text "#include \"${relative}\"\n")
      set_property(SOURCE "${file}" DIRECTORY "${target_dir}" PROPERTY HEADER_FILE_ONLY ON)
      set_property(SOURCE "${file}" DIRECTORY "${target_dir}" PROPERTY CORVANE_UNITY_MEMBER ON)
      math(EXPR taken "${taken} + 1")
    endwhile()
    if(NOT members)
      _corvane_unity_take_moc_unit(${target} "${folder}" moc_include)
      string(APPEND text "${moc_include}")
    endif()
    set(batch "${folder}/batch${index}.cpp")
    # Written only when it changes, so a new configuration does not rebuild every batch.
    file(CONFIGURE OUTPUT "${batch}" CONTENT "${text}" @ONLY)
    list(REMOVE_ITEM stale "${batch}")
    list(APPEND batches "${batch}")
    math(EXPR index "${index} + 1")
  endwhile()
  if(stale)
    file(REMOVE ${stale})
  endif()
  # A class in one member may hold a type another member declared in its anonymous namespace; in one
  # translation unit that is harmless, and GCC's warning about it says nothing here.
  set_source_files_properties(${batches} DIRECTORY "${target_dir}" PROPERTIES
    INCLUDE_DIRECTORIES "${CMAKE_SOURCE_DIR}"
    COMPILE_OPTIONS "-Wno-subobject-linkage"
    SKIP_AUTOMOC ON)
  target_sources(${target} PRIVATE ${batches})
endfunction()

# Puts the files of every target of the project into batches. Called once, at the end of the top-level
# CMakeLists.txt, when every target has its sources.
function(corvane_unity_build_all)
  if(CORVANE_UNITY_BATCH LESS 2)
    file(REMOVE_RECURSE "${CMAKE_BINARY_DIR}/unity")
    return()
  endif()
  _corvane_targets_below("${CMAKE_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    _corvane_unity_build(${target} ${CORVANE_UNITY_BATCH})
  endforeach()
endfunction()
