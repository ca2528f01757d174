# Only the application shell and the store itself may include the Folio document's header: every screen binds
# the facets it shows and reaches the Folio as a whole through FolioActions. Run as
#   cmake -DSOURCE_DIR=<tree holding src/> -P DocumentIncludeTest.cmake
# and fails, naming each file, when a file of src/ outside src/app and src/store includes "store/FolioDocument.h".
# With -DSELF_CHECK=<scratch folder> it first builds a small tree with one such file and fails unless that
# file is caught, so the check cannot quietly stop seeing anything.
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/SourceLines.cmake")

function(offending_files root out)
  corvane_files_with_line("${root}" "^[ \t]*#[ \t]*include[ \t]*[\"<]store/FolioDocument\\.h[\">]" "^src/(app|store)/"
                          found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

if(DEFINED SELF_CHECK)
  file(REMOVE_RECURSE "${SELF_CHECK}")
  file(WRITE "${SELF_CHECK}/src/app/Shell.cpp" "#include \"store/FolioDocument.h\"\n")
  file(WRITE "${SELF_CHECK}/src/store/Facet.cpp" "#include \"store/FolioDocument.h\"\n")
  file(WRITE "${SELF_CHECK}/src/buy/Pane.cpp" "#include \"store/OrderBook.h\"\n")
  file(WRITE "${SELF_CHECK}/src/cart/Sneaky.h" "  #  include <store/FolioDocument.h>\n")
  offending_files("${SELF_CHECK}" caught)
  if(NOT caught STREQUAL "src/cart/Sneaky.h")
    message(FATAL_ERROR "the check caught \"${caught}\" in its own small tree, not src/cart/Sneaky.h alone")
  endif()
endif()

offending_files("${SOURCE_DIR}" offenders)
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "These files include store/FolioDocument.h; bind the facets and FolioActions instead:\n  ${listed}")
endif()
