# corvane_write_test_fonts(<folder>): writes <folder>/fonts.conf, the font configuration every test program
# draws with (support/TestMain.cpp gives it to fontconfig before the first font is loaded). It names the font
# folders of the font packages scripts/packages.txt installs and nothing else, so a font that another package
# or a person added to the machine cannot change a drawn picture; the fonts compiled into the program
# (resources/fonts) are registered by the program itself, as the application registers them. The application
# keeps the machine's own configuration. <folder>/cache holds the configuration's font cache.
function(corvane_write_test_fonts folder)
  set(packages_file "${PROJECT_SOURCE_DIR}/scripts/packages.txt")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${packages_file}")
  file(STRINGS "${packages_file}" packages REGEX "^fonts-[^ #]+$")
  if(NOT packages)
    message(FATAL_ERROR "scripts/packages.txt names no font package: the drawing tests need one to draw text with.")
  endif()
  find_program(DPKG_QUERY dpkg-query REQUIRED)
  set(dirs "")
  foreach(package IN LISTS packages)
    execute_process(COMMAND "${DPKG_QUERY}" -L "${package}" RESULT_VARIABLE result OUTPUT_VARIABLE files
      ERROR_QUIET)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "The tests draw with the fonts of ${package}, which is not installed "
        "(scripts/install-deps.sh installs every package of scripts/packages.txt).")
    endif()
    string(REPLACE "\n" ";" files "${files}")
    foreach(file IN LISTS files)
      if(file MATCHES "\\.(otf|ttf|ttc|otc|pfb)$" AND EXISTS "${file}")
        get_filename_component(dir "${file}" DIRECTORY)
        list(APPEND dirs "${dir}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  list(SORT dirs)
  set(font_dirs "")
  foreach(dir IN LISTS dirs)
    string(APPEND font_dirs "  <dir>${dir}</dir>\n")
  endforeach()
  set(cache_dir "${folder}/cache")
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fonts.conf.in" "${folder}/fonts.conf" @ONLY)
endfunction()
