# corvane_files_with_line(<root> <regex> <skip> <out>): the files of <root>/src (.h and .cpp), named relative to
# <root>, that hold a line matching <regex>, leaving out the paths matching <skip> (a regular expression). The
# checks of the source tree that forbid a line outside its one home (DocumentIncludeTest, ElisionTest) read it so.
function(corvane_files_with_line root regex skip out)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${root}" "${root}/src/*.h" "${root}/src/*.cpp")
  set(found "")
  foreach(path IN LISTS sources)
    if(path MATCHES "${skip}")
      continue()
    endif()
    file(STRINGS "${root}/${path}" hits REGEX "${regex}")
    if(hits)
      list(APPEND found "${path}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
