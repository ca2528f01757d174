# Every text painted elided goes through platform::elidedText, which measures only the part of a text its line can
# show: a name from a record may be far longer than any line, and the font metrics' own elision measures it whole.
# Run as
#   cmake -DSOURCE_DIR=<tree holding src/> -P ElisionTest.cmake
# and fails, naming each file, when a file of src/ other than src/platform/ShownText.cpp calls a font metrics'
# elidedText itself. With -DSELF_CHECK=<scratch folder> it first builds a small tree with such calls and fails unless
# exactly those are caught, so the check cannot quietly stop seeing anything.
cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/SourceLines.cmake")

function(offending_files root out)
  # A member call (metrics.elidedText, metrics->elidedText, fontMetrics().elidedText), spaces allowed.
  corvane_files_with_line("${root}" "(\\.|->)[ \t]*elidedText[ \t]*\\(" "^src/platform/ShownText\\.cpp$" found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

if(DEFINED SELF_CHECK)
  file(REMOVE_RECURSE "${SELF_CHECK}")
  file(WRITE "${SELF_CHECK}/src/platform/ShownText.cpp" "return metrics.elidedText(part, mode, width);\n")
  file(WRITE "${SELF_CHECK}/src/show/Card.cpp" "draw(platform::elidedText(metrics, name, Qt::ElideRight, 80));\n")
  file(WRITE "${SELF_CHECK}/src/ui/Label.cpp" "setText(fontMetrics() . elidedText(name, Qt::ElideMiddle, 80));\n")
  file(WRITE "${SELF_CHECK}/src/buy/Cell.h" "auto shown = metrics->elidedText (name, Qt::ElideRight, 80);\n")
  offending_files("${SELF_CHECK}" caught)
  if(NOT caught STREQUAL "src/buy/Cell.h;src/ui/Label.cpp")
    message(FATAL_ERROR "the check caught \"${caught}\" in its own small tree, not src/buy/Cell.h and src/ui/Label.cpp")
  endif()
endif()

offending_files("${SOURCE_DIR}" offenders)
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "These files elide text with the font metrics' own elidedText; use platform::elidedText:\n  ${listed}")
endif()
