# Declares the CTest tests of one test program, read by ctest when it starts (script mode). The program is
# asked for its tests once after each build; the declarations are kept beside it until it changes.
#
# One CTest test per GoogleTest suite (every case of the suite in one process), or with PER_CASE one per case
# for programs whose cases are long enough to be worth running side by side; PER_CASE_SUITES does so for the
# suites it names, whose cases would together outlast a suite's limit. Starting a test program costs more than
# most of its cases: it loads about 190 shared libraries, and many loading at once slow each other.
#
# Variables: PROGRAM, PREFIX, PLATFORM, PER_CASE (ON/OFF), PER_CASE_SUITES (a list of suites' full names),
# WORKING_DIR, SUITE_TIMEOUT and CASE_TIMEOUT (seconds a suite's and a case's test may take), DECLARATIONS (the
# file written), SETTINGS, CMAKE_PROGRAM (cmake itself), EMULATOR (optional: the command the program runs under).
if(NOT EXISTS "${PROGRAM}")
  return()
endif()
# Declared again when the program, its settings (SETTINGS: the file that sets these variables) or this
# script changed since.
set(current TRUE)
foreach(input "${PROGRAM}" "${SETTINGS}" "${CMAKE_CURRENT_LIST_FILE}")
  if(NOT EXISTS "${DECLARATIONS}" OR "${input}" IS_NEWER_THAN "${DECLARATIONS}")
    set(current FALSE)
  endif()
endforeach()
if(current)
  include("${DECLARATIONS}")
  return()
endif()

# Listing needs no window system, whatever the tests run on.
execute_process(COMMAND "${CMAKE_PROGRAM}" -E env QT_QPA_PLATFORM=offscreen "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors TIMEOUT 60)
if(NOT result EQUAL 0)
  # A program that cannot list its tests is one failing test (the listing again, with its errors), so the
  # run says so instead of running nothing.
  string(REPLACE "\n" " " errors "${errors}")
  add_test("${PREFIX}listing" "${PROGRAM}" --gtest_list_tests)
  set_tests_properties("${PREFIX}listing" PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  message(WARNING "${PROGRAM} could not list its tests (${result}): ${errors}")
  return()
endif()

set(command "")
if(EMULATOR)
  set(command "[==[${EMULATOR}]==] ")
endif()
string(APPEND command "[==[${PROGRAM}]==]")
set(properties "WORKING_DIRECTORY [==[${WORKING_DIR}]==] ENVIRONMENT [==[QT_QPA_PLATFORM=${PLATFORM}]==]")
# The test main exits with 77 when every case it ran was skipped.
string(APPEND properties " SKIP_RETURN_CODE 77")

set(out "")
set(suite "")
set(cases 0)
set(suite_per_case OFF)
macro(flush_suite)
  if(suite AND NOT suite_per_case AND cases GREATER 0)
    # Larger suites start first, so a fresh checkout with no timings yet does not end on a long one.
    string(APPEND out "add_test([==[${PREFIX}${suite}]==] ${command} [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${PREFIX}${suite}]==] PROPERTIES ${properties} TIMEOUT ${SUITE_TIMEOUT} "
      "COST ${cases})\n")
  endif()
endmacro()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Type- and value-parameterised tests carry a comment after the name.
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    flush_suite()
    set(suite "${CMAKE_MATCH_1}")
    set(cases 0)
    # (list(FIND): ctest reads this file with no policy set, so if(IN_LIST) is unknown here.)
    list(FIND PER_CASE_SUITES "${suite}" listed)
    set(suite_per_case ${PER_CASE})
    if(listed GREATER -1)
      set(suite_per_case ON)
    endif()
    # Suites named "…Child" are the second halves of tests that start their program again.
    if(suite MATCHES "Child$")
      set(suite "")
    endif()
  elseif(suite AND line MATCHES "^  ([^ ]+)$")
    math(EXPR cases "${cases} + 1")
    if(suite_per_case)
      set(name "${suite}.${CMAKE_MATCH_1}")
      string(APPEND out "add_test([==[${PREFIX}${name}]==] ${command} [==[--gtest_filter=${name}]==])\n"
        "set_tests_properties([==[${PREFIX}${name}]==] PROPERTIES ${properties} TIMEOUT ${CASE_TIMEOUT} COST 10)\n")
    endif()
  endif()
endforeach()
flush_suite()

file(WRITE "${DECLARATIONS}" "${out}")
include("${DECLARATIONS}")
